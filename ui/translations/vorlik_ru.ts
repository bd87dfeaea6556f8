<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>vorlik::CRunExplorer</name>
    <message>
        <source>Vorlik run explorer</source>
        <translation>Vorlik: обзор прогона</translation>
    </message>
    <message>
        <source>No run yet.

Enter the four numbers in the main window and press Start (or Enter there): this window then shows the run, and every run after it.</source>
        <translation>Прогона ещё не было.

Введите четыре числа в главном окне и нажмите Start (или Enter): это окно покажет прогон и каждый следующий.</translation>
    </message>
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Copy the command that replays this run</source>
        <translation>Скопировать команду, повторяющую этот прогон</translation>
    </message>
    <message>
        <source>&amp;Replay:</source>
        <translation>Повто&amp;р:</translation>
    </message>
    <message>
        <source>Find in the lines (%1)</source>
        <translation>Найти в строках (%1)</translation>
    </message>
    <message>
        <source>%1 events/s</source>
        <translation>%1 событий/с</translation>
    </message>
    <message>
        <source>&amp;Process:</source>
        <translation>Пр&amp;оцесс:</translation>
    </message>
    <message>
        <source>&amp;Kind:</source>
        <translation>&amp;Вид:</translation>
    </message>
    <message>
        <source>Pla&amp;y speed:</source>
        <translation>&amp;Скорость:</translation>
    </message>
    <message>
        <source>Events</source>
        <translation>События</translation>
    </message>
    <message>
        <source>Memory map at the selected event</source>
        <translation>Карта памяти на выбранном событии</translation>
    </message>
    <message>
        <source>Statistics</source>
        <translation>Статистика</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>Save &amp;statistics as CSV...</source>
        <translation>Сохранить &amp;статистику в CSV...</translation>
    </message>
    <message>
        <source>Save &amp;events as JSON Lines...</source>
        <translation>Сохранить &amp;события в JSON Lines...</translation>
    </message>
    <message>
        <source>Save the &amp;timeline as PNG or SVG...</source>
        <translation>Сохранить &amp;временную диаграмму в PNG или SVG...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Просмотр</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>&amp;Найти...</translation>
    </message>
    <message>
        <source>Find &amp;next</source>
        <translation>Найти &amp;следующее</translation>
    </message>
    <message>
        <source>Find pre&amp;vious</source>
        <translation>Найти &amp;предыдущее</translation>
    </message>
    <message>
        <source>Zoom &amp;in</source>
        <translation>&amp;Увеличить</translation>
    </message>
    <message>
        <source>Zoom &amp;out</source>
        <translation>У&amp;меньшить</translation>
    </message>
    <message>
        <source>&amp;Fit the whole run</source>
        <translation>&amp;Весь прогон</translation>
    </message>
    <message>
        <source>&amp;Step</source>
        <translation>&amp;Шаг</translation>
    </message>
    <message>
        <source>&amp;Previous event</source>
        <translation>&amp;Предыдущее событие</translation>
    </message>
    <message>
        <source>&amp;Next event</source>
        <translation>&amp;Следующее событие</translation>
    </message>
    <message>
        <source>Previous &amp;turn</source>
        <translation>Предыдущий &amp;квант</translation>
    </message>
    <message>
        <source>Next t&amp;urn</source>
        <translation>Следующий к&amp;вант</translation>
    </message>
    <message>
        <source>&amp;First event</source>
        <translation>П&amp;ервое событие</translation>
    </message>
    <message>
        <source>&amp;Last event</source>
        <translation>П&amp;оследнее событие</translation>
    </message>
    <message>
        <source>P&amp;lay / pause</source>
        <translation>&amp;Воспроизвести / пауза</translation>
    </message>
    <message>
        <source>Play &amp;speed</source>
        <translation>С&amp;корость воспроизведения</translation>
    </message>
    <message>
        <source>%1 events per second</source>
        <translation>%1 событий в секунду</translation>
    </message>
    <message>
        <source>Seed %1, run %2</source>
        <translation>Зерно %1, прогон %2</translation>
    </message>
    <message>
        <source>%1 processes, longest duration %2 ms, memory %3 KB, largest segment %4 KB</source>
        <translation>процессов: %1, наибольшая длительность %2 мсек, память %3 Кбайт, наибольший сегмент %4 Кбайт</translation>
    </message>
    <message>
        <source>The parameters changed since the seed was set, so this seed is the random state before this run: it replays this run as run 1.</source>
        <translation>Параметры менялись после задания зерна, поэтому здесь зерно — состояние генератора перед этим прогоном: с ним этот прогон повторяется как прогон 1.</translation>
    </message>
    <message>
        <source>%1 lines, end clock %2; %3 finished, %4 removed; %5 turns, %6 faults, %7 swaps, %8 shortages, %9 address errors; peak used %10 KB</source>
        <translation>строк: %1, конечное время %2; завершились: %3, удалены: %4; квантов: %5, отказов сегментов: %6, откачек: %7, нехваток памяти: %8, ошибок адресации: %9; наибольшая занятость %10 Кбайт</translation>
    </message>
    <message>
        <source>; the free-memory counter wrapped past zero (overcommitted)</source>
        <translation>; счётчик свободной памяти перешёл через ноль (перерасход)</translation>
    </message>
    <message>
        <source>Mean turnaround %1, mean waiting time %2.</source>
        <translation>Среднее время оборота %1, среднее время ожидания %2.</translation>
    </message>
    <message>
        <source>All processes</source>
        <translation>Все процессы</translation>
    </message>
    <message>
        <source>P%1</source>
        <translation>П%1</translation>
    </message>
    <message>
        <source>All kinds</source>
        <translation>Все виды</translation>
    </message>
    <message>
        <source>Event %1 of %2, clock %3</source>
        <translation>Событие %1 из %2, время %3</translation>
    </message>
    <message>
        <source> (hidden by the filter)</source>
        <translation> (скрыто фильтром)</translation>
    </message>
    <message>
        <source> - playing</source>
        <translation> — воспроизведение</translation>
    </message>
    <message>
        <source>No shown event has &quot;%1&quot; in its lines.</source>
        <translation>Ни в одной показанной строке нет «%1».</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Сохранено: %1</translation>
    </message>
    <message>
        <source>Save the statistics</source>
        <translation>Сохранить статистику</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>Save the events</source>
        <translation>Сохранить события</translation>
    </message>
    <message>
        <source>JSON Lines files (*.jsonl)</source>
        <translation>Файлы JSON Lines (*.jsonl)</translation>
    </message>
    <message>
        <source>Save the timeline</source>
        <translation>Сохранить временную диаграмму</translation>
    </message>
    <message>
        <source>Images (*.png *.svg)</source>
        <translation>Изображения (*.png *.svg)</translation>
    </message>
    <message>
        <source>Please choose a name that ends in .png or .svg: %1</source>
        <translation>Выберите имя, оканчивающееся на .png или .svg: %1</translation>
    </message>
</context>
<context>
    <name>vorlik::CSimulatorDlg</name>
    <message>
        <source>Run &amp;explorer...</source>
        <translation>&amp;Обзор прогона...</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::EventTableModel</name>
    <message>
        <source>Seq</source>
        <translation>№</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Процесс</translation>
    </message>
    <message>
        <source>Kind</source>
        <translation>Вид</translation>
    </message>
    <message>
        <source>Segment</source>
        <translation>Сегмент</translation>
    </message>
    <message>
        <source>Size, KB</source>
        <translation>Размер, Кбайт</translation>
    </message>
    <message>
        <source>English</source>
        <translation>По-английски</translation>
    </message>
    <message>
        <source>Russian</source>
        <translation>По-русски</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::MemoryMapView</name>
    <message>
        <source>Clock %1: free-memory counter %2 KB, in memory %3 KB</source>
        <translation>Время %1: счётчик свободной памяти %2 Кбайт, в памяти %3 Кбайт</translation>
    </message>
    <message>
        <source>Ready queue:</source>
        <translation>Очередь на выполнение:</translation>
    </message>
    <message>
        <source>empty</source>
        <translation>пуста</translation>
    </message>
    <message>
        <source>▶ P%1</source>
        <translation>▶ П%1</translation>
    </message>
    <message>
        <source>P%1</source>
        <translation>П%1</translation>
    </message>
    <message>
        <source>in memory</source>
        <translation>в памяти</translation>
    </message>
    <message>
        <source>on disk</source>
        <translation>на диске</translation>
    </message>
    <message>
        <source>deleted</source>
        <translation>удалён</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::StatsTableModel</name>
    <message>
        <source>removed</source>
        <translation>удалён</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>завершён</translation>
    </message>
    <message>
        <source>Process</source>
        <translation>Процесс</translation>
    </message>
    <message>
        <source>Created</source>
        <translation>Создан</translation>
    </message>
    <message>
        <source>Ended</source>
        <translation>Окончен</translation>
    </message>
    <message>
        <source>End</source>
        <translation>Исход</translation>
    </message>
    <message>
        <source>Turns</source>
        <translation>Кванты</translation>
    </message>
    <message>
        <source>CPU</source>
        <translation>Процессор</translation>
    </message>
    <message>
        <source>Waiting</source>
        <translation>Ожидание</translation>
    </message>
    <message>
        <source>Turnaround</source>
        <translation>Оборот</translation>
    </message>
    <message>
        <source>Segments</source>
        <translation>Сегменты</translation>
    </message>
    <message>
        <source>Deleted</source>
        <translation>Удалено</translation>
    </message>
    <message>
        <source>Reads</source>
        <translation>Чтения</translation>
    </message>
    <message>
        <source>Writes</source>
        <translation>Записи</translation>
    </message>
    <message>
        <source>Faults</source>
        <translation>Отказы</translation>
    </message>
    <message>
        <source>Swapped</source>
        <translation>Откачано</translation>
    </message>
    <message>
        <source>Address errors</source>
        <translation>Ошибки адресации</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::Timeline</name>
    <message>
        <source>Clock</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>P%1</source>
        <translation>П%1</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Память</translation>
    </message>
    <message>
        <source>%1 KB</source>
        <translation>%1 Кбайт</translation>
    </message>
    <message>
        <source>free (counter)</source>
        <translation>свободно (счётчик)</translation>
    </message>
    <message>
        <source>in memory</source>
        <translation>в памяти</translation>
    </message>
    <message>
        <source>memory size %1 KB</source>
        <translation>объём памяти %1 Кбайт</translation>
    </message>
    <message>
        <source>counter wrapped</source>
        <translation>переход через ноль</translation>
    </message>
    <message>
        <source>Event %1, clock %2</source>
        <translation>Событие %1, время %2</translation>
    </message>
    <message>
        <source>Free-memory counter %1 KB: wrapped past zero</source>
        <translation>Счётчик свободной памяти %1 Кбайт: перешёл через ноль</translation>
    </message>
    <message>
        <source>Free-memory counter %1 KB</source>
        <translation>Счётчик свободной памяти %1 Кбайт</translation>
    </message>
    <message>
        <source>, in memory %1 KB</source>
        <translation>, в памяти %1 Кбайт</translation>
    </message>
</context>
<context>
    <name>vorlik::CQuizPane</name>
    <message>
        <source>Quiz &amp;pane</source>
        <translation>Панель о&amp;проса</translation>
    </message>
    <message>
        <source>Quiz</source>
        <translation>Опрос</translation>
    </message>
    <message>
        <source>&amp;Quiz</source>
        <translation>&amp;Опрос</translation>
    </message>
    <message>
        <source>&amp;Answer</source>
        <translation>&amp;Ответить</translation>
    </message>
    <message>
        <source>&amp;Next question</source>
        <translation>&amp;Следующий вопрос</translation>
    </message>
    <message>
        <source>&amp;Questions:</source>
        <translation>&amp;Вопросов:</translation>
    </message>
    <message>
        <source>The quiz ended: another run is shown.</source>
        <translation>Опрос окончен: показан другой прогон.</translation>
    </message>
    <message>
        <source>Question %1 of %2, after line %3</source>
        <translation>Вопрос %1 из %2, после строки %3</translation>
    </message>
    <message>
        <source>Question %1 of %2, about the whole run</source>
        <translation>Вопрос %1 из %2, обо всём прогоне</translation>
    </message>
    <message>
        <source>Process %1</source>
        <translation>Процесс %1</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>завершил работу (finished)</translation>
    </message>
    <message>
        <source>removed</source>
        <translation>удалён принудительно (removed)</translation>
    </message>
    <message>
        <source>Process %1, segment %2</source>
        <translation>Процесс %1, сегмент %2</translation>
    </message>
    <message>
        <source>Right.</source>
        <translation>Верно.</translation>
    </message>
    <message>
        <source>Wrong: the answer is %1.</source>
        <translation>Неверно: ответ — %1.</translation>
    </message>
    <message>
        <source>Score: %1 of %2.</source>
        <translation>Итог: %1 из %2.</translation>
    </message>
</context>
<context>
    <name>vorlik::CWhyPane</name>
    <message>
        <source>Why?</source>
        <translation>Почему?</translation>
    </message>
    <message>
        <source>en</source>
        <comment>the language of the explanations: en or ru</comment>
        <translation>ru</translation>
    </message>
    <message>
        <source>Line %1: %2</source>
        <translation>Строка %1: %2</translation>
    </message>
</context>
</TS>
