<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU" sourcelanguage="en">
<context>
    <name>vorlik::CExperimentWindow</name>
    <message>
        <source>Experiment</source>
        <translation>Эксперимент</translation>
    </message>
    <message>
        <source>Double-click a row to open its first seed in the run explorer</source>
        <translation>Двойной щелчок по строке открывает её первое зерно в обзоре прогона</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>Save the &amp;summary...</source>
        <translation>Сохранить &amp;сводку...</translation>
    </message>
    <message>
        <source>Save the &amp;chart...</source>
        <translation>Сохранить &amp;график...</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Закрыть</translation>
    </message>
    <message>
        <source>Processes</source>
        <translation>Процессы</translation>
    </message>
    <message>
        <source>Max duration, ms</source>
        <translation>Макс. длительность, мс</translation>
    </message>
    <message>
        <source>Memory, KB</source>
        <translation>Память, КБ</translation>
    </message>
    <message>
        <source>Max segment, KB</source>
        <translation>Макс. сегмент, КБ</translation>
    </message>
    <message>
        <source>S&amp;weep</source>
        <translation>Пере&amp;бирать</translation>
    </message>
    <message>
        <source>fr&amp;om</source>
        <translation>&amp;от</translation>
    </message>
    <message>
        <source>&amp;to</source>
        <translation>&amp;до</translation>
    </message>
    <message>
        <source>st&amp;ep</source>
        <translation>&amp;шаг</translation>
    </message>
    <message>
        <source>&amp;Processes</source>
        <translation>П&amp;роцессы</translation>
    </message>
    <message>
        <source>&amp;Duration, ms</source>
        <translation>Д&amp;лительность, мс</translation>
    </message>
    <message>
        <source>&amp;Memory, KB</source>
        <translation>&amp;Память, КБ</translation>
    </message>
    <message>
        <source>Se&amp;gment, KB</source>
        <translation>&amp;Сегмент, КБ</translation>
    </message>
    <message>
        <source>Seeds &amp;K</source>
        <translation>&amp;Зёрен K</translation>
    </message>
    <message>
        <source>f&amp;irst seed</source>
        <translation>п&amp;ервое зерно</translation>
    </message>
    <message>
        <source>(none)</source>
        <translation>(нет)</translation>
    </message>
    <message>
        <source>P&amp;lot</source>
        <translation>Показ&amp;атель</translation>
    </message>
    <message>
        <source>rig&amp;ht axis</source>
        <translation>пра&amp;вая ось</translation>
    </message>
    <message>
        <source>&amp;Run</source>
        <translation>Зап&amp;устить</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>Отмен&amp;ить</translation>
    </message>
    <message>
        <source>%1, mean</source>
        <translation>%1, среднее</translation>
    </message>
    <message>
        <source>%1, 95% interval</source>
        <translation>%1, 95% интервал</translation>
    </message>
    <message>
        <source>%1 = %2
%3: mean %4, sd %5
95% interval: %4 ± %6
runs: %7</source>
        <translation>%1 = %2
%3: среднее %4, ст. откл. %5
95% интервал: %4 ± %6
прогонов: %7</translation>
    </message>
    <message>
        <source>%1 must be a whole number from %2 to %3.</source>
        <translation>%1: нужно целое число от %2 до %3.</translation>
    </message>
    <message>
        <source>Duration</source>
        <translation>Длительность</translation>
    </message>
    <message>
        <source>Memory</source>
        <translation>Память</translation>
    </message>
    <message>
        <source>Segment</source>
        <translation>Сегмент</translation>
    </message>
    <message>
        <source>From</source>
        <translation>От</translation>
    </message>
    <message>
        <source>To</source>
        <translation>До</translation>
    </message>
    <message>
        <source>Step</source>
        <translation>Шаг</translation>
    </message>
    <message>
        <source>Seeds</source>
        <translation>Зёрен</translation>
    </message>
    <message>
        <source>First seed</source>
        <translation>Первое зерно</translation>
    </message>
    <message>
        <source>Playing %1 runs...</source>
        <translation>Выполняется прогонов: %1...</translation>
    </message>
    <message>
        <source>Out of memory.</source>
        <translation>Недостаточно памяти.</translation>
    </message>
    <message numerus="yes">
        <source>%n point(s) done</source>
        <translation>
            <numerusform>Готова %n точка</numerusform>
            <numerusform>Готовы %n точки</numerusform>
            <numerusform>Готово %n точек</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Cancelled after %n point(s)</source>
        <translation>
            <numerusform>Отменено после %n точки</numerusform>
            <numerusform>Отменено после %n точек</numerusform>
            <numerusform>Отменено после %n точек</numerusform>
        </translation>
    </message>
    <message>
        <source>There is nothing to save yet: run a sweep first.</source>
        <translation>Сохранять пока нечего: сначала запустите эксперимент.</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>Сохранено: %1</translation>
    </message>
    <message>
        <source>Save the summary</source>
        <translation>Сохранить сводку</translation>
    </message>
    <message>
        <source>Save the chart</source>
        <translation>Сохранить график</translation>
    </message>
    <message>
        <source>Images (*.png *.svg)</source>
        <translation>Изображения (*.png *.svg)</translation>
    </message>
    <message>
        <source>Please choose a name that ends in .png or .svg: %1</source>
        <translation>Выберите имя, оканчивающееся на .png или .svg: %1</translation>
    </message>
    <message>
        <source>The range %1 is empty: from must not be greater than to.</source>
        <translation>Диапазон %1 пуст: «от» не может быть больше «до».</translation>
    </message>
    <message>
        <source>The range %1 goes beyond the values of %2, %3 to %4.</source>
        <translation>Диапазон %1 выходит за допустимые значения параметра «%2», от %3 до %4.</translation>
    </message>
    <message>
        <source>The range %1 has %2 points; a sweep may have %3 at most.</source>
        <translation>В диапазоне %1 точек: %2; допускается не более %3.</translation>
    </message>
    <message>
        <source>The range %1 cannot be swept.</source>
        <translation>Диапазон %1 нельзя перебрать.</translation>
    </message>
    <message>
        <source>&amp;Sweep</source>
        <translation>&amp;Эксперимент</translation>
    </message>
    <message>
        <source>%1 = %2
%3: %4
runs: %5</source>
        <translation>%1 = %2
%3: %4
прогонов: %5</translation>
    </message>
    <message>
        <source>%1 against %2</source>
        <translation>%1 в зависимости от параметра «%2»</translation>
    </message>
    <message>
        <source>%1 and %2 against %3</source>
        <translation>%1 и %2 в зависимости от параметра «%3»</translation>
    </message>
    <message>
        <source>processes: %1</source>
        <translation>процессов: %1</translation>
    </message>
    <message>
        <source>max duration: %1 ms</source>
        <translation>макс. длительность: %1 мс</translation>
    </message>
    <message>
        <source>memory: %1 KB</source>
        <translation>память: %1 КБ</translation>
    </message>
    <message>
        <source>max segment: %1 KB</source>
        <translation>макс. сегмент: %1 КБ</translation>
    </message>
    <message>
        <source>%1; %2; seeds: %3 from %4</source>
        <translation>%1; %2; зёрен: %3, начиная с %4</translation>
    </message>
    <message>
        <source>schedulers: rr, fcfs, sjf, srtf</source>
        <translation>планировщики: rr, fcfs, sjf, srtf</translation>
    </message>
    <message>
        <source>fits: first, next, best, worst (sound memory)</source>
        <translation>размещения: first, next, best, worst (память с адресами)</translation>
    </message>
    <message>
        <source>Plays each point under each policy, on the same workloads, and draws one series per policy</source>
        <translation>Проигрывает каждую точку при каждой политике на тех же нагрузках и рисует по ряду на политику</translation>
    </message>
    <message>
        <source>B&amp;y policy</source>
        <translation>По поли&amp;тике</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1; one series per scheduler</source>
        <translation>%1; по ряду на планировщик</translation>
    </message>
    <message>
        <source>%1; one series per fit, with sound memory</source>
        <translation>%1; по ряду на размещение, память с адресами</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::CHelpWindow</name>
    <message>
        <source>Timeline marks and colours</source>
        <translation>Значки и цвета временной диаграммы</translation>
    </message>
    <message>
        <source>How the simulation works</source>
        <translation>Как работает модель</translation>
    </message>
    <message>
        <source>The text of this window is missing from the program.</source>
        <translation>Текста этого окна в программе нет.</translation>
    </message>
    <message>
        <source>:/vorlik/docs/model.md</source>
        <translation>:/vorlik/docs/model.ru.md</translation>
    </message>
</context>
<context>
    <name>vorlik::CCompareWindow</name>
    <message>
        <source>&amp;Second model...</source>
        <translation>&amp;Вторая модель...</translation>
    </message>
    <message>
        <source>Clock</source>
        <translation>Время</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Слева</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Справа</translation>
    </message>
    <message>
        <source>Shown: %1</source>
        <translation>Показанный: %1</translation>
    </message>
    <message>
        <source>Second: %1</source>
        <translation>Второй: %1</translation>
    </message>
    <message>
        <source>Clock %1 ms</source>
        <translation>Время %1 мс</translation>
    </message>
</context>
<context>
    <name>vorlik::CModelDialog</name>
    <message>
        <source>Model of the next Starts</source>
        <translation>Модель следующих запусков</translation>
    </message>
    <message>
        <source>round robin: each in turn, a quantum at a time</source>
        <translation>круговой: по очереди, по кванту</translation>
    </message>
    <message>
        <source>first come, first served: the earliest arrival until it ends</source>
        <translation>в порядке поступления: раньше пришедший — до конца</translation>
    </message>
    <message>
        <source>shortest job first: the shortest duration until it ends</source>
        <translation>кратчайший первым: самый короткий по длительности — до конца</translation>
    </message>
    <message>
        <source>shortest remaining time, chosen again after every turn</source>
        <translation>кратчайший остаток времени, выбор заново после каждого кванта</translation>
    </message>
    <message>
        <source>&amp;Own quantum:</source>
        <translation>&amp;Свой квант:</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> мс</translation>
    </message>
    <message>
        <source>Quantum</source>
        <translation>Квант</translation>
    </message>
    <message>
        <source>Standard: the longest duration / 20, %1 ms. The costs of the operations stay as the duration gives them.</source>
        <translation>Стандартный: наибольшая длительность / 20, %1 мс. Затраты операций остаются такими, какими их даёт длительность.</translation>
    </message>
    <message>
        <source>one past the removed position: the process moved into it is passed over</source>
        <translation>на одну позицию дальше удалённой: процесс, сдвинутый на её место, пропускается</translation>
    </message>
    <message>
        <source>on to the process moved into the removed position</source>
        <translation>к процессу, сдвинутому на место удалённого</translation>
    </message>
    <message>
        <source>a count of free KB alone</source>
        <translation>только счётчик свободных Кбайт</translation>
    </message>
    <message>
        <source>a range of addresses with holes: removal and deletion free a segment&apos;s range</source>
        <translation>диапазон адресов с дырами: удаление процесса и сегмента освобождает его диапазон</translation>
    </message>
    <message>
        <source>the lowest hole that fits</source>
        <translation>первая подходящая дыра с младших адресов</translation>
    </message>
    <message>
        <source>the first that fits from the last placement on</source>
        <translation>первая подходящая после последнего размещения</translation>
    </message>
    <message>
        <source>the smallest hole that fits</source>
        <translation>наименьшая подходящая дыра</translation>
    </message>
    <message>
        <source>the largest hole</source>
        <translation>наибольшая дыра</translation>
    </message>
    <message>
        <source>&amp;Scheduler:</source>
        <translation>&amp;Планировщик:</translation>
    </message>
    <message>
        <source>&amp;Dispatch after a removal:</source>
        <translation>&amp;Выбор после удаления:</translation>
    </message>
    <message>
        <source>&amp;Memory:</source>
        <translation>П&amp;амять:</translation>
    </message>
    <message>
        <source>&amp;Placement:</source>
        <translation>&amp;Размещение:</translation>
    </message>
    <message>
        <source>S&amp;tandard model</source>
        <translation>Ста&amp;ндартная модель</translation>
    </message>
    <message>
        <source>standard model</source>
        <translation>стандартная модель</translation>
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
    <message>
        <source>Hidden until the question is answered.</source>
        <translation>Скрыто, пока нет ответа на вопрос.</translation>
    </message>
    <message>
        <source>The statistics are hidden until the quiz ends.</source>
        <translation>Статистика скрыта до конца опроса.</translation>
    </message>
    <message>
        <source>Choose an answer</source>
        <translation>Выберите ответ</translation>
    </message>
</context>
<context>
    <name>vorlik::CRunExplorer</name>
    <message>
        <source>Vorlik run explorer</source>
        <translation>Vorlik: обзор прогона</translation>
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
        <source>Save the &amp;handout as PDF...</source>
        <translation>Сохранить &amp;раздаточный лист в PDF...</translation>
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
        <source>The parameters changed since the seed was set, so this seed is the random state before this run: it replays this run as run 1.</source>
        <translation>Параметры менялись после задания зерна, поэтому здесь зерно — состояние генератора перед этим прогоном: с ним этот прогон повторяется как прогон 1.</translation>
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
        <source>Save the handout</source>
        <translation>Сохранить раздаточный лист</translation>
    </message>
    <message>
        <source>PDF files (*.pdf)</source>
        <translation>Файлы PDF (*.pdf)</translation>
    </message>
    <message>
        <source>The handout could not be drawn (%1); nothing was saved to %2.</source>
        <translation>Раздаточный лист не удалось нарисовать (%1); в %2 ничего не сохранено.</translation>
    </message>
    <message>
        <source>Images (*.png *.svg)</source>
        <translation>Изображения (*.png *.svg)</translation>
    </message>
    <message>
        <source>Please choose a name that ends in .png or .svg: %1</source>
        <translation>Выберите имя, оканчивающееся на .png или .svg: %1</translation>
    </message>
    <message>
        <source>This run was not saved: %1</source>
        <translation>Этот прогон не сохранён: %1</translation>
    </message>
    <message>
        <source>%1, longest duration %2 ms, memory %3 KB, largest segment %4 KB</source>
        <translation>%1, наибольшая длительность %2 мсек, память %3 Кбайт, наибольший сегмент %4 Кбайт</translation>
    </message>
    <message numerus="yes">
        <source>%n process</source>
        <translation>
            <numerusform>%n процесс</numerusform>
            <numerusform>%n процесса</numerusform>
            <numerusform>%n процессов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n processes</source>
        <translation>
            <numerusform>%n процесс</numerusform>
            <numerusform>%n процесса</numerusform>
            <numerusform>%n процессов</numerusform>
        </translation>
    </message>
    <message>
        <source>%1, end clock %2; %3 finished, %4 removed; %5, %6, %7, %8, %9; peak used %10 KB</source>
        <translation>%1, конечное время %2; завершились: %3, удалены: %4; %5, %6, %7, %8, %9; наибольшая занятость %10 Кбайт</translation>
    </message>
    <message numerus="yes">
        <source>%n line</source>
        <translation>
            <numerusform>%n строка</numerusform>
            <numerusform>%n строки</numerusform>
            <numerusform>%n строк</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n lines</source>
        <translation>
            <numerusform>%n строка</numerusform>
            <numerusform>%n строки</numerusform>
            <numerusform>%n строк</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n turn</source>
        <translation>
            <numerusform>%n квант</numerusform>
            <numerusform>%n кванта</numerusform>
            <numerusform>%n квантов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n turns</source>
        <translation>
            <numerusform>%n квант</numerusform>
            <numerusform>%n кванта</numerusform>
            <numerusform>%n квантов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n fault</source>
        <translation>
            <numerusform>%n отказ сегмента</numerusform>
            <numerusform>%n отказа сегментов</numerusform>
            <numerusform>%n отказов сегментов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n faults</source>
        <translation>
            <numerusform>%n отказ сегмента</numerusform>
            <numerusform>%n отказа сегментов</numerusform>
            <numerusform>%n отказов сегментов</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n swap</source>
        <translation>
            <numerusform>%n откачка</numerusform>
            <numerusform>%n откачки</numerusform>
            <numerusform>%n откачек</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n swaps</source>
        <translation>
            <numerusform>%n откачка</numerusform>
            <numerusform>%n откачки</numerusform>
            <numerusform>%n откачек</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n shortage</source>
        <translation>
            <numerusform>%n нехватка памяти</numerusform>
            <numerusform>%n нехватки памяти</numerusform>
            <numerusform>%n нехваток памяти</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n shortages</source>
        <translation>
            <numerusform>%n нехватка памяти</numerusform>
            <numerusform>%n нехватки памяти</numerusform>
            <numerusform>%n нехваток памяти</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n address error</source>
        <translation>
            <numerusform>%n ошибка адресации</numerusform>
            <numerusform>%n ошибки адресации</numerusform>
            <numerusform>%n ошибок адресации</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n address errors</source>
        <translation>
            <numerusform>%n ошибка адресации</numerusform>
            <numerusform>%n ошибки адресации</numerusform>
            <numerusform>%n ошибок адресации</numerusform>
        </translation>
    </message>
    <message>
        <source>No event of this run passes the filters: choose &quot;All processes&quot; or &quot;All kinds&quot; to see the events.</source>
        <translation>Ни одно событие этого прогона не проходит фильтры: выберите «Все процессы» или «Все виды», чтобы увидеть события.</translation>
    </message>
    <message>
        <source>The timeline could not be drawn into a picture; nothing was saved to %1.</source>
        <translation>Временную диаграмму не удалось нарисовать в изображение; в %1 ничего не сохранено.</translation>
    </message>
    <message>
        <source>No run yet.

Enter the four numbers in the main window and press Start (or Enter there): this window then shows the run, and every run after it.

Or open a trace that vorlik-cli --events or the web page saved: File &gt; Open (%1).</source>
        <translation>Прогона ещё не было.

Введите четыре числа в главном окне и нажмите Start (или Enter): это окно покажет прогон и каждый следующий.

Или откройте трассу, сохранённую vorlik-cli --events или веб-страницей: Файл &gt; Открыть (%1).</translation>
    </message>
    <message>
        <source>&amp;Open a trace...</source>
        <translation>&amp;Открыть трассу...</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;How the simulation works</source>
        <translation>&amp;Как работает модель</translation>
    </message>
    <message>
        <source>Open a trace</source>
        <translation>Открыть трассу</translation>
    </message>
    <message>
        <source>JSON Lines files (*.jsonl);;All files (*)</source>
        <translation>Файлы JSON Lines (*.jsonl);;Все файлы (*)</translation>
    </message>
    <message>
        <source>This file cannot be shown: it is not a trace that Vorlik writes.

%1</source>
        <translation>Этот файл нельзя показать: это не трасса, которую пишет Vorlik.

%1</translation>
    </message>
    <message>
        <source>%1 - Vorlik run explorer</source>
        <translation>%1 — Обозреватель прогонов Vorlik</translation>
    </message>
    <message>
        <source>Run %1 of %2</source>
        <translation>Прогон %1 из %2</translation>
    </message>
    <message>
        <source>Segment %1 of P%2 was deleted, and the log swaps it out all the same: the swap-out takes every table position whatever its state, so the segment stays deleted and its size goes back to the counter once more.</source>
        <translation>Сегмент %1 процесса П%2 удалён, но журнал всё равно откачивает его: откачка берёт каждую позицию таблицы, в каком бы состоянии она ни была, поэтому сегмент остаётся удалённым, а его размер ещё раз возвращается счётчику.</translation>
    </message>
    <message>
        <source>none: the file&apos;s seed does not replay this run</source>
        <translation>нет: зерно из файла не повторяет этот прогон</translation>
    </message>
    <message>
        <source>&amp;Model</source>
        <translation>&amp;Модель</translation>
    </message>
    <message>
        <source>&amp;Model of the next Starts...</source>
        <translation>&amp;Модель следующих запусков...</translation>
    </message>
    <message>
        <source>&amp;Compare with another model...</source>
        <translation>&amp;Сравнить с другой моделью...</translation>
    </message>
    <message>
        <source>The second model</source>
        <translation>Вторая модель</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <translation>%1; %2</translation>
    </message>
</context>
<context>
    <name>vorlik::CSimulatorDlg</name>
    <message>
        <source>Run &amp;explorer...</source>
        <translation>&amp;Обзор прогона...</translation>
    </message>
    <message>
        <source>&amp;Experiment...</source>
        <translation>&amp;Эксперимент...</translation>
    </message>
    <message>
        <source>&amp;Model...</source>
        <translation>&amp;Модель...</translation>
    </message>
    <message>
        <source>%1 — %2</source>
        <translation>%1 — %2</translation>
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
        <source>Clock %1: free-memory counter and memory in use: %2</source>
        <translation>Время %1: счётчик свободной памяти и занятая память: %2</translation>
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
    <message>
        <source>+%1 more</source>
        <translation>ещё %1</translation>
    </message>
    <message>
        <source>⚠ %1 (see the tooltip)</source>
        <translation>⚠ %1 (см. подсказку)</translation>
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
    <name>vorlik::ui::StepControls</name>
    <message>
        <source>Drag to move through the events that the filters show</source>
        <translation>Перетащите, чтобы пройти по событиям, которые показывают фильтры</translation>
    </message>
    <message>
        <source>Event</source>
        <translation>Событие</translation>
    </message>
    <message>
        <source>%1 (%2)</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>Pause (%1)</source>
        <translation>Пауза (%1)</translation>
    </message>
    <message>
        <source>Play (%1)</source>
        <translation>Воспроизвести (%1)</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::TraceOpener</name>
    <message>
        <source>Playing the replay of the run to compare it with the file...</source>
        <translation>Прогон повторяется, чтобы сверить его с файлом...</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>an unknown error</source>
        <translation>неизвестная ошибка</translation>
    </message>
    <message>
        <source>Reading %1...</source>
        <translation>Чтение %1...</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Reading run %1 of %2...</source>
        <translation>Чтение прогона %1 из %2...</translation>
    </message>
</context>
<context>
    <name>vorlik::CSimulatorApp</name>
    <message>
        <source>standard input</source>
        <translation>стандартный ввод</translation>
    </message>
</context>
<context>
    <name>vorlik::explore::AddressMap</name>
    <message>
        <source>Memory by address</source>
        <translation>Память по адресам</translation>
    </message>
    <message>
        <source>free %1 KB, largest hole %2 KB</source>
        <translation>свободно %1 Кбайт, наибольшая дыра %2 Кбайт</translation>
    </message>
    <message>
        <source>process %1, segment %2: %3–%4 KB (%5 KB)</source>
        <translation>процесс %1, сегмент %2: %3–%4 Кбайт (%5 Кбайт)</translation>
    </message>
    <message>
        <source>hole: %1–%2 KB (%3 KB)</source>
        <translation>дыра: %1–%2 Кбайт (%3 Кбайт)</translation>
    </message>
    <message>
        <source>the largest hole</source>
        <translation>наибольшая дыра</translation>
    </message>
    <message>
        <source>P%1.%2</source>
        <translation>П%1.%2</translation>
    </message>
    <message>
        <source>After event %1: %2</source>
        <translation>После события %1: %2</translation>
    </message>
    <message>
        <source>Main memory from 0 to %1 KB</source>
        <translation>Оперативная память от 0 до %1 Кбайт</translation>
    </message>
</context>
<context>
    <name>vorlik::explore::Compare</name>
    <message>
        <source>Compare</source>
        <translation>Сравнение</translation>
    </message>
    <message>
        <source>Difference</source>
        <translation>Разница</translation>
    </message>
    <message>
        <source>Total</source>
        <translation>Показатель</translation>
    </message>
    <message>
        <source>better</source>
        <translation>лучше</translation>
    </message>
    <message>
        <source>free counter overcommitted (1: yes)</source>
        <translation>перерасход счётчика свободной памяти (1 — да)</translation>
    </message>
    <message>
        <source>mean turnaround, ms</source>
        <translation>среднее время оборота, мс</translation>
    </message>
    <message>
        <source>mean waiting time, ms</source>
        <translation>среднее время ожидания, мс</translation>
    </message>
    <message>
        <source>%1: seed %2, run %3; %4</source>
        <translation>%1: начальное число %2, запуск %3; %4</translation>
    </message>
    <message>
        <source>Clock of the memory maps, ms</source>
        <translation>Время карт памяти, мс</translation>
    </message>
    <message>
        <source>Totals</source>
        <translation>Итоги</translation>
    </message>
    <message>
        <source>Before its first event (%1 ms).</source>
        <translation>До первого события (%1 мс).</translation>
    </message>
</context>
<context>
    <name>vorlik::explore::History</name>
    <message>
        <source>History (%1)</source>
        <translation>История (%1)</translation>
    </message>
    <message>
        <source>No run yet.</source>
        <translation>Запусков ещё не было.</translation>
    </message>
    <message>
        <source>seed %1, run %2: %3</source>
        <translation>начальное число %1, запуск %2: %3</translation>
    </message>
    <message>
        <source>Compare the two ticked runs</source>
        <translation>Сравнить два отмеченных запуска</translation>
    </message>
    <message>
        <source>Compare the shown run under the chosen model</source>
        <translation>Сравнить показанный запуск с выбранной моделью</translation>
    </message>
    <message>
        <source>Tick two runs to compare them.</source>
        <translation>Отметьте два запуска, чтобы сравнить их.</translation>
    </message>
    <message>
        <source>Choose another model (Model...) to compare the shown run under it.</source>
        <translation>Выберите другую модель («Модель...»), чтобы сравнить с ней показанный запуск.</translation>
    </message>
    <message>
        <source>Compare</source>
        <translation>Сравнить</translation>
    </message>
</context>
<context>
    <name>vorlik::explore::Model</name>
    <message>
        <source>&amp;Quantum, ms (%1 to %2; empty: the longest duration / 20):</source>
        <translation>&amp;Квант, мс (от %1 до %2; пусто — наибольшая длительность / 20):</translation>
    </message>
    <message>
        <source>The next Starts play the workload of the standard run under these policies. The standard model is rr with the quantum of the longest duration / 20, design dispatch and design memory.</source>
        <translation>Следующие запуски играют нагрузку стандартного запуска по этим правилам. Стандартная модель — круговой планировщик с квантом в наибольшую длительность / 20, исходный выбор после удаления и память-счётчик.</translation>
    </message>
    <message>
        <source>&amp;Apply</source>
        <translation>&amp;Применить</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Отмена</translation>
    </message>
    <message>
        <source>Next Starts: %1.</source>
        <translation>Следующие запуски: %1.</translation>
    </message>
    <message>
        <source>the model: %1.</source>
        <translation>модель: %1.</translation>
    </message>
</context>
<context>
    <name>vorlik::trace::SweepMetric</name>
    <message>
        <source>log lines</source>
        <translation>строки журнала</translation>
    </message>
    <message>
        <source>end clock, ms</source>
        <translation>время окончания, мс</translation>
    </message>
    <message>
        <source>processes finished</source>
        <translation>завершившиеся процессы</translation>
    </message>
    <message>
        <source>processes removed</source>
        <translation>удалённые процессы</translation>
    </message>
    <message>
        <source>turns</source>
        <translation>кванты</translation>
    </message>
    <message>
        <source>segment faults</source>
        <translation>отказы сегментов</translation>
    </message>
    <message>
        <source>swaps</source>
        <translation>откачки</translation>
    </message>
    <message>
        <source>memory shortages</source>
        <translation>нехватки памяти</translation>
    </message>
    <message>
        <source>address errors</source>
        <translation>ошибки адресации</translation>
    </message>
    <message>
        <source>peak memory used, KB</source>
        <translation>наибольшая занятость памяти, КБ</translation>
    </message>
    <message>
        <source>share of runs overcommitted</source>
        <translation>доля прогонов с перерасходом</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::ExplorerTexts</name>
    <message>
        <source>The quantum is the longest duration / 20 (%1 / 20), rounded down; each cost is a fraction of the quantum, rounded down. Every operation adds its cost to the clock; only a process&apos;s own actions (new segment, delete, read, write) add theirs to its used time, which decides its turns and its end.
Each action of a process is one of the four with odds 1/4 (a deletion is drawn again while the process has only its first three segments); after each turn a new process is admitted with odds 1/2, and always when the queue is empty.
F1 explains the whole system.</source>
        <translation>Квант — наибольшая длительность / 20 (%1 / 20) с отбрасыванием остатка; каждая затрата — доля кванта, тоже с отбрасыванием остатка. Каждая операция прибавляет свою затрату ко времени системы; только собственные действия процесса (новый сегмент, удаление, чтение, запись) прибавляют свои затраты и к его использованному времени, по которому решается, когда кончается его квант и когда он завершается.
Каждое действие процесса — одно из четырёх с вероятностью 1/4 (удаление вытягивается заново, пока у процесса только первые три сегмента); после каждого кванта новый процесс допускается с вероятностью 1/2, а при пустой очереди — всегда.
F1 объясняет всю систему.</translation>
    </message>
    <message>
        <source>The process&apos;s number, from 1 in order of admission</source>
        <translation>Номер процесса, с 1 в порядке допуска</translation>
    </message>
    <message>
        <source>The clock at its admission (its create event)</source>
        <translation>Время его допуска (событие «создание процесса»)</translation>
    </message>
    <message>
        <source>The clock at its end (its kill-done event)</source>
        <translation>Время его окончания (событие «процесс удалён»)</translation>
    </message>
    <message>
        <source>&quot;removed&quot; if an address error marked it for removal, &quot;finished&quot; otherwise</source>
        <translation>«удалён», если ошибка адресации пометила его к удалению, иначе «завершён»</translation>
    </message>
    <message>
        <source>How many turns it had on the processor</source>
        <translation>Сколько квантов он получил на процессоре</translation>
    </message>
    <message>
        <source>The clock time inside its turns: from each turn&apos;s start to its end (quantum used up, finished, or removed), the costs paid during the turn included</source>
        <translation>Время внутри его квантов: от начала каждого кванта до его конца (квант исчерпан, работа завершена или процесс удалён), включая затраты, оплаченные во время кванта</translation>
    </message>
    <message>
        <source>Turnaround − CPU: the clock time of its life outside its own turns, while others run, while processes are admitted and while it is taken off the processor</source>
        <translation>Оборот − Процессор: время его жизни вне собственных квантов — пока работают другие, пока допускаются процессы и пока его снимают с процессора</translation>
    </message>
    <message>
        <source>Ended − Created: from its admission to its end, on the clock</source>
        <translation>Окончен − Создан: от допуска до окончания, по времени системы</translation>
    </message>
    <message>
        <source>The segments it created, the three of its admission included</source>
        <translation>Созданные им сегменты, включая три сегмента допуска</translation>
    </message>
    <message>
        <source>The segments it deleted</source>
        <translation>Удалённые им сегменты</translation>
    </message>
    <message>
        <source>Its successful reads</source>
        <translation>Его успешные чтения</translation>
    </message>
    <message>
        <source>Its successful writes</source>
        <translation>Его успешные записи</translation>
    </message>
    <message>
        <source>Its segment faults: accesses that met a segment on disk</source>
        <translation>Его отказы сегментов: обращения к сегменту на диске</translation>
    </message>
    <message>
        <source>How often one of its segments was swapped out, whoever asked</source>
        <translation>Сколько раз откачивали один из его сегментов, кто бы ни просил память</translation>
    </message>
    <message>
        <source>Its address errors (each removes the process at the end of the turn)</source>
        <translation>Его ошибки адресации (каждая удаляет процесс в конце кванта)</translation>
    </message>
    <message>
        <source>Unit: ms of the simulated clock</source>
        <translation>Единица: мс времени системы</translation>
    </message>
    <message>
        <source>Unit: a count</source>
        <translation>Единица: количество</translation>
    </message>
    <message>
        <source>Quantum %1 ms; costs, ms:
create %2, kill %3, select %4, deattach %5, load %6, swap %7, new segment %8, delete %9, read %10, write %11</source>
        <translation>Квант %1 мсек; затраты, мсек:
создание %2, удаление процесса %3, выбор %4, снятие %5, загрузка %6, откачка %7, новый сегмент %8, удаление сегмента %9, чтение %10, запись %11</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::FileDialogs</name>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>CSV for a Russian spreadsheet (;) (*.csv)</source>
        <translation>CSV для таблиц с русскими настройками (;) (*.csv)</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::KindNames</name>
    <message>
        <source>memory-init</source>
        <translation>инициализация памяти</translation>
    </message>
    <message>
        <source>work-area</source>
        <translation>рабочая область</translation>
    </message>
    <message>
        <source>create</source>
        <translation>создание процесса</translation>
    </message>
    <message>
        <source>queued</source>
        <translation>постановка в очередь</translation>
    </message>
    <message>
        <source>select</source>
        <translation>выбор</translation>
    </message>
    <message>
        <source>turn</source>
        <translation>начало кванта</translation>
    </message>
    <message>
        <source>quantum-used</source>
        <translation>квант исчерпан</translation>
    </message>
    <message>
        <source>finished</source>
        <translation>работа завершена</translation>
    </message>
    <message>
        <source>deattach</source>
        <translation>снятие с процессора</translation>
    </message>
    <message>
        <source>segment-request</source>
        <translation>запрос сегмента</translation>
    </message>
    <message>
        <source>shortage</source>
        <translation>нехватка памяти</translation>
    </message>
    <message>
        <source>segment-created</source>
        <translation>создание сегмента</translation>
    </message>
    <message>
        <source>segment-loaded</source>
        <translation>загрузка сегмента</translation>
    </message>
    <message>
        <source>segment-swapped</source>
        <translation>откачка сегмента</translation>
    </message>
    <message>
        <source>delete-request</source>
        <translation>запрос удаления</translation>
    </message>
    <message>
        <source>segment-deleted</source>
        <translation>удаление сегмента</translation>
    </message>
    <message>
        <source>read</source>
        <translation>чтение</translation>
    </message>
    <message>
        <source>write</source>
        <translation>запись</translation>
    </message>
    <message>
        <source>segment-fault</source>
        <translation>отказ сегмента</translation>
    </message>
    <message>
        <source>resumed</source>
        <translation>возврат процессора</translation>
    </message>
    <message>
        <source>address-error</source>
        <translation>ошибка адресации</translation>
    </message>
    <message>
        <source>removal-marked</source>
        <translation>пометка к удалению</translation>
    </message>
    <message>
        <source>kill-dequeued</source>
        <translation>удаление из очереди</translation>
    </message>
    <message>
        <source>kill-segments</source>
        <translation>освобождение сегментов</translation>
    </message>
    <message>
        <source>kill-table</source>
        <translation>удаление таблицы</translation>
    </message>
    <message>
        <source>kill-removal</source>
        <translation>выход из очереди удаления</translation>
    </message>
    <message>
        <source>kill-done</source>
        <translation>процесс удалён</translation>
    </message>
    <message>
        <source>all-finished</source>
        <translation>все процессы завершены</translation>
    </message>
    <message>
        <source>placed</source>
        <translation>размещение сегмента</translation>
    </message>
    <message>
        <source>placed-load</source>
        <translation>размещение при загрузке</translation>
    </message>
    <message>
        <source>fragmentation</source>
        <translation>фрагментация</translation>
    </message>
    <message>
        <source>en</source>
        <comment>the language of these texts, as an ISO 639 code</comment>
        <translation>ru</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::Timeline</name>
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
    <message>
        <source>0: the clock wrapped</source>
        <translation>0: время перешло через ноль</translation>
    </message>
    <message numerus="yes">
        <source> (after the 32-bit clock wrapped past zero %n time: %1 since the start)</source>
        <translation>
            <numerusform> (после %n перехода 32-битного времени через ноль: %1 от начала)</numerusform>
            <numerusform> (после %n переходов 32-битного времени через ноль: %1 от начала)</numerusform>
            <numerusform> (после %n переходов 32-битного времени через ноль: %1 от начала)</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source> (after the 32-bit clock wrapped past zero %n times: %1 since the start)</source>
        <translation>
            <numerusform> (после %n перехода 32-битного времени через ноль: %1 от начала)</numerusform>
            <numerusform> (после %n переходов 32-битного времени через ноль: %1 от начала)</numerusform>
            <numerusform> (после %n переходов 32-битного времени через ноль: %1 от начала)</numerusform>
        </translation>
    </message>
    <message>
        <source>Clock, ms</source>
        <translation>t, мс</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::TimelineLegend</name>
    <message>
        <source>A process&apos;s life, from its admission to its end (thin grey-blue bar)</source>
        <translation>Жизнь процесса от допуска до окончания (тонкая серо-синяя полоса)</translation>
    </message>
    <message>
        <source>A turn on the processor (blue bar)</source>
        <translation>Квант на процессоре (синяя полоса)</translation>
    </message>
    <message>
        <source>Segment fault: the process met one of its segments on disk (amber triangle)</source>
        <translation>Отказ сегмента: процесс обратился к своему сегменту на диске (янтарный треугольник)</translation>
    </message>
    <message>
        <source>One of the process&apos;s segments was swapped out to disk (orange diamond)</source>
        <translation>Один из сегментов процесса откачан на диск (оранжевый ромб)</translation>
    </message>
    <message>
        <source>Address error: the process will be removed (red cross)</source>
        <translation>Ошибка адресации: процесс будет удалён (красный крест)</translation>
    </message>
    <message>
        <source>The end of a process that finished its work (green disc)</source>
        <translation>Окончание процесса, завершившего работу (зелёный круг)</translation>
    </message>
    <message>
        <source>The end of a process removed by force (purple square)</source>
        <translation>Окончание процесса, удалённого принудительно (фиолетовый квадрат)</translation>
    </message>
    <message>
        <source>Memory shortage: a request found the counter too low (violet triangle, at the foot of the memory lane)</source>
        <translation>Нехватка памяти: запрос застал счётчик слишком низким (лиловый треугольник внизу полосы памяти)</translation>
    </message>
    <message>
        <source>Free (counter): the segment manager&apos;s free-memory counter (blue line)</source>
        <translation>Свободно (счётчик): счётчик свободной памяти менеджера сегментов (синяя линия)</translation>
    </message>
    <message>
        <source>In memory: the sizes of the live processes&apos; segments in memory (green line)</source>
        <translation>В памяти: сумма размеров сегментов живых процессов, находящихся в памяти (зелёная линия)</translation>
    </message>
    <message>
        <source>The machine&apos;s memory size (grey dashed line)</source>
        <translation>Объём памяти машины (серая пунктирная линия)</translation>
    </message>
    <message>
        <source>Counter wrapped: the counter is above the memory size, wrapped below zero or raised by swaps of segments already on disk or deleted (red hatched band)</source>
        <translation>Переход через ноль: счётчик выше объёма памяти — он ушёл ниже нуля или вырос от откачек сегментов, уже бывших на диске или удалённых (красная штриховка)</translation>
    </message>
    <message>
        <source>Overfull: more is in memory than the machine has, since creating a segment never fails (purple hatched band)</source>
        <translation>Переполнение: в памяти больше, чем есть у машины, ведь создание сегмента никогда не отказывает (фиолетовая штриховка)</translation>
    </message>
    <message>
        <source>The selected event: its lane tinted yellow, its mark outlined and its time marked by an orange-red line</source>
        <translation>Выбранное событие: его полоса подкрашена жёлтым, его значок обведён, а его время отмечено оранжево-красной линией</translation>
    </message>
    <message>
        <source>The counter is above the memory size of %1 KB. It is bookkeeping, not the memory in use: creating a segment never fails, so the counter wraps below zero when nothing is left to swap out, and the swap-out takes every table position whatever its state, giving back the size of a segment already on disk or deleted once more.</source>
        <translation>Счётчик выше объёма памяти %1 Кбайт. Это учёт, а не занятая память: создание сегмента никогда не отказывает, поэтому счётчик уходит ниже нуля, когда откачивать больше нечего, а откачка берёт каждую позицию таблицы, в каком бы состоянии она ни была, и ещё раз возвращает размер сегмента, уже бывшего на диске или удалённого.</translation>
    </message>
    <message>
        <source>More is in memory than the machine&apos;s %1 KB: only the counter decides whether memory is short, and creating a segment never fails.</source>
        <translation>В памяти больше, чем %1 Кбайт машины: нехватку памяти определяет только счётчик, а создание сегмента никогда не отказывает.</translation>
    </message>
</context>
<context>
    <name>vorlik::ui::TraceOpen</name>
    <message>
        <source>Open a run</source>
        <translation>Открыть прогон</translation>
    </message>
    <message>
        <source>Which run of the file?</source>
        <translation>Какой прогон файла показать?</translation>
    </message>
    <message>
        <source>Run %1: seed %2, %3 processes, longest duration %4 ms, memory %5 KB, largest segment %6 KB (%7 events)</source>
        <translation>Прогон %1: зерно %2, процессов: %3, наибольшая длительность %4 мсек, память %5 Кбайт, наибольший сегмент %6 Кбайт (событий: %7)</translation>
    </message>
    <message>
        <source>Incomplete: run %1 of %2 (seed %3)</source>
        <translation>Неполный: прогон %1 из %2 (зерно %3)</translation>
    </message>
    <message>
        <source>Not a run of Vorlik: run %1 of %2</source>
        <translation>Не прогон Vorlik: прогон %1 из %2</translation>
    </message>
    <message>
        <source>Run %1 of %2 (seed %3, not its replay)</source>
        <translation>Прогон %1 из %2 (зерно %3 его не повторяет)</translation>
    </message>
    <message>
        <source>%1:%2: %3</source>
        <translation>%1:%2: %3</translation>
    </message>
    <message>
        <source>The run is cut short and shown as far as it goes; its statistics count only that far, and no command replays it.
%1</source>
        <translation>Прогон оборван и показан до места обрыва; статистика учитывает только эту часть, и команды для его повтора нет.
%1</translation>
    </message>
    <message>
        <source>Its events break a rule that every run of the simulator keeps, so its statistics and explanations may contradict one another, and no command replays it.
%1</source>
        <translation>Его события нарушают правило, которое соблюдает любой прогон симулятора, поэтому статистика и пояснения могут противоречить друг другу, и команды для его повтора нет.
%1</translation>
    </message>
    <message>
        <source>Its seed and parameters replay to other events (from line %1 of %2 on), so no command replays this run.</source>
        <translation>Его зерно и параметры дают при повторе другие события (начиная со строки %1 файла %2), поэтому команды для повтора этого прогона нет.</translation>
    </message>
</context>
</TS>
