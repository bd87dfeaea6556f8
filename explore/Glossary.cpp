/*
 * Keeps one constant table of terms in English and Russian and turns an enumerator into a row of
 * it. The table is a flat array cut into groups: each group's start is the sum of the sizes before
 * it, and a lookup adds the enumerator's number to that start, so the rows must stand in the order
 * of their enums. Compile-time checks hold the event kinds and the sweep's metrics to the names
 * used elsewhere. Two helpers prepare the texts for display: Fill puts arguments into the numbered
 * places, PlainText takes out the keyboard marks. The table is constant, so no call has to come
 * before another.
 */
#include "explore/Glossary.h"

#include <algorithm>
#include <array>

#include "trace/Sweep.h"

namespace vorlik::explore {
namespace {

// The contexts that the rows carry as their first field. One context may serve several groups and
// one group may mix several, so a context does not tell where a row sits. The rows written with
// VORLIK_TRANSLATE_NOOP spell their context out again as a literal; a change to one of these
// strings has to be made there too, or the row and its macro name different contexts.
constexpr std::string_view kKinds = "vorlik::ui::KindNames";
constexpr std::string_view kLegend = "vorlik::ui::TimelineLegend";
constexpr std::string_view kQuiz = "vorlik::CQuizPane";
constexpr std::string_view kTimeline = "vorlik::ui::Timeline";
constexpr std::string_view kExplorer = "vorlik::CRunExplorer";
// Serves a single row, the word Event, which stands among the explorer's rows because StepWord's
// order fixes its place, not its context.
constexpr std::string_view kStepControls = "vorlik::ui::StepControls";
// Shared by the two long aid texts, the two unit texts and the column definitions, which lie in
// two different groups.
constexpr std::string_view kTexts = "vorlik::ui::ExplorerTexts";
constexpr std::string_view kMap = "vorlik::ui::MemoryMapView";
constexpr std::string_view kStats = "vorlik::ui::StatsTableModel";
// Used in two places far apart: the ten metrics at the head of the totals, and the single share
// row after the experiment's words.
constexpr std::string_view kSweepMetric = "vorlik::trace::SweepMetric";
constexpr std::string_view kCompare = "vorlik::explore::Compare";
constexpr std::string_view kAddress = "vorlik::explore::AddressMap";
constexpr std::string_view kExperiment = "vorlik::CExperimentWindow";
constexpr std::string_view kModel = "vorlik::CModelDialog";
// Belongs to one row, &Model..., which stands inside the Model dialog's group, where ModelTerm
// reaches it.
constexpr std::string_view kMainWindow = "vorlik::CSimulatorDlg";
constexpr std::string_view kModelPage = "vorlik::explore::Model";
constexpr std::string_view kHistory = "vorlik::explore::History";

/// All terms, grouped: the kinds in EventKind order, the legend in LegendSymbol order, then
/// the quiz's, the timeline's, the step bar's and the aids' words in the order of their
/// enums, the statistics' headers and their definitions in StatsColumn order, and the
/// totals' and the comparison's words in the order of their enums.
constexpr std::size_t kLegendStart = kEventKindCount;
// Each start is the previous start plus the previous group's size, so a group that grows moves the
// later ones by itself and no index is written by hand. With the table's 31 kinds and 14 legend
// rows the quiz begins at 45, and its 18 rows put the timeline's words at 63. A new group needs a
// start and a count in this chain, and the start after it must build on them.
constexpr std::size_t kQuizStart = kLegendStart + timeline::kLegendSymbolCount;
// The size is the last enumerator's number plus one, which holds only while the enum counts up
// from 0 without gaps and Choose stays last. An enumerator added after Choose, with this line
// unchanged, would not be counted: its index would equal kTimelineStart, the first row of the next
// group. The other counts taken from an enumerator follow the same rule.
constexpr std::size_t kQuizCount = static_cast<std::size_t>(QuizWord::Choose) + 1;
constexpr std::size_t kTimelineStart = kQuizStart + kQuizCount;
constexpr std::size_t kTimelineCount = static_cast<std::size_t>(TimelineWord::ClockAxis) + 1;
constexpr std::size_t kStepStart = kTimelineStart + kTimelineCount;
constexpr std::size_t kStepCount = static_cast<std::size_t>(StepWord::FitWholeRun) + 1;
constexpr std::size_t kAidStart = kStepStart + kStepCount;
constexpr std::size_t kAidCount = static_cast<std::size_t>(AidWord::UnitCount) + 1;
constexpr std::size_t kHeaderStart = kAidStart + kAidCount;
constexpr std::size_t kDefinitionStart = kHeaderStart + kStatsColumnCount;
// The headers and the definitions are two runs of equal length in the same column order, so a
// column's definition stands exactly kStatsColumnCount rows after its header. A new column needs a
// row in both runs, at the same place in each.
constexpr std::size_t kTotalStart = kDefinitionStart + kStatsColumnCount;
// Thirteen rows belong here: the sweep's ten metrics, then the overcommitted flag, the mean
// turnaround and the mean waiting time. The metrics have to lead, because CompareTotals casts a
// metric's number straight to TotalWord.
constexpr std::size_t kTotalCount = static_cast<std::size_t>(TotalWord::MeanWaiting) + 1;
constexpr std::size_t kCompareStart = kTotalStart + kTotalCount;
constexpr std::size_t kCompareCount = static_cast<std::size_t>(CompareWord::Before) + 1;
constexpr std::size_t kAddressStart = kCompareStart + kCompareCount;
constexpr std::size_t kAddressCount = static_cast<std::size_t>(AddressWord::Bar) + 1;

constexpr std::size_t kExperimentStart = kAddressStart + kAddressCount;
constexpr std::size_t kExperimentCount = static_cast<std::size_t>(ExperimentWord::Close) + 1;
// The sweep's metrics are the first totals; the share of runs overcommitted follows the
// experiment's words, and the Model dialog's and the history's words follow it.
constexpr std::size_t kShareStart = kExperimentStart + kExperimentCount;
// The share is one row without an enum of its own, hence the plain 1.
constexpr std::size_t kModelStart = kShareStart + 1;
constexpr std::size_t kModelCount = static_cast<std::size_t>(ModelWord::BadModel) + 1;
constexpr std::size_t kHistoryStart = kModelStart + kModelCount;
// This group closes the table, so its start and count together also give the array's size.
constexpr std::size_t kHistoryCount = static_cast<std::size_t>(HistoryWord::Tick) + 1;

// The size comes from the enums, not from the rows. One row too many does not compile, but one too
// few can: the rows behind the gap move up by one, their lookups return a neighbour's text, and
// the last element is left as an empty Term. So an enumerator and its row have to be added
// together and at the same place. A row gives context, English, Russian; both languages need the
// same numbered places, since the same arguments fill either text.
constexpr std::array<Term, kHistoryStart + kHistoryCount> kTerms = {{
    {kKinds, "memory-init", "инициализация памяти"},
    {kKinds, "work-area", "рабочая область"},
    {kKinds, "create", "создание процесса"},
    {kKinds, "queued", "постановка в очередь"},
    {kKinds, "select", "выбор"},
    {kKinds, "turn", "начало кванта"},
    {kKinds, "quantum-used", "квант исчерпан"},
    {kKinds, "finished", "работа завершена"},
    {kKinds, "deattach", "снятие с процессора"},
    {kKinds, "segment-request", "запрос сегмента"},
    {kKinds, "shortage", "нехватка памяти"},
    {kKinds, "segment-created", "создание сегмента"},
    {kKinds, "segment-loaded", "загрузка сегмента"},
    {kKinds, "segment-swapped", "откачка сегмента"},
    {kKinds, "delete-request", "запрос удаления"},
    {kKinds, "segment-deleted", "удаление сегмента"},
    {kKinds, "read", "чтение"},
    {kKinds, "write", "запись"},
    {kKinds, "segment-fault", "отказ сегмента"},
    {kKinds, "resumed", "возврат процессора"},
    {kKinds, "address-error", "ошибка адресации"},
    {kKinds, "removal-marked", "пометка к удалению"},
    {kKinds, "kill-dequeued", "удаление из очереди"},
    {kKinds, "kill-segments", "освобождение сегментов"},
    {kKinds, "kill-table", "удаление таблицы"},
    {kKinds, "kill-removal", "выход из очереди удаления"},
    {kKinds, "kill-done", "процесс удалён"},
    {kKinds, "all-finished", "все процессы завершены"},
    {kKinds, "placed", "размещение сегмента"},
    {kKinds, "placed-load", "размещение при загрузке"},
    {kKinds, "fragmentation", "фрагментация"},

    {kLegend, "A process's life, from its admission to its end (thin grey-blue bar)",
     "Жизнь процесса от допуска до окончания (тонкая серо-синяя полоса)"},
    {kLegend, "A turn on the processor (blue bar)", "Квант на процессоре (синяя полоса)"},
    {kLegend, "Segment fault: the process met one of its segments on disk (amber triangle)",
     "Отказ сегмента: процесс обратился к своему сегменту на диске (янтарный треугольник)"},
    {kLegend, "One of the process's segments was swapped out to disk (orange diamond)",
     "Один из сегментов процесса откачан на диск (оранжевый ромб)"},
    {kLegend, "Address error: the process will be removed (red cross)",
     "Ошибка адресации: процесс будет удалён (красный крест)"},
    {kLegend, "The end of a process that finished its work (green disc)",
     "Окончание процесса, завершившего работу (зелёный круг)"},
    {kLegend, "The end of a process removed by force (purple square)",
     "Окончание процесса, удалённого принудительно (фиолетовый квадрат)"},
    {kLegend,
     "Memory shortage: a request found the counter too low (violet triangle, at the foot of "
     "the memory lane)",
     "Нехватка памяти: запрос застал счётчик слишком низким (лиловый треугольник внизу "
     "полосы памяти)"},
    {kLegend, "Free (counter): the segment manager's free-memory counter (blue line)",
     "Свободно (счётчик): счётчик свободной памяти менеджера сегментов (синяя линия)"},
    {kLegend, "In memory: the sizes of the live processes' segments in memory (green line)",
     "В памяти: сумма размеров сегментов живых процессов, находящихся в памяти (зелёная "
     "линия)"},
    {kLegend, "The machine's memory size (grey dashed line)",
     "Объём памяти машины (серая пунктирная линия)"},
    {kLegend,
     "Counter wrapped: the counter is above the memory size, wrapped below zero or raised by "
     "swaps of segments already on disk or deleted (red hatched band)",
     "Переход через ноль: счётчик выше объёма памяти — он ушёл ниже нуля или вырос от "
     "откачек сегментов, уже бывших на диске или удалённых (красная штриховка)"},
    {kLegend,
     "Overfull: more is in memory than the machine has, since creating a segment never fails "
     "(purple hatched band)",
     "Переполнение: в памяти больше, чем есть у машины, ведь создание сегмента никогда не "
     "отказывает (фиолетовая штриховка)"},
    {kLegend,
     "The selected event: its lane tinted yellow, its mark outlined and its time marked by an "
     "orange-red line",
     "Выбранное событие: его полоса подкрашена жёлтым, его значок обведён, а его время "
     "отмечено оранжево-красной линией"},

    {kQuiz, "Quiz", "Опрос"},
    {kQuiz, "&Quiz", "&Опрос"},
    {kQuiz, "&Questions:", "&Вопросов:"},
    {kQuiz, "&Answer", "&Ответить"},
    {kQuiz, "&Next question", "&Следующий вопрос"},
    {kQuiz, "Question %1 of %2, after line %3", "Вопрос %1 из %2, после строки %3"},
    {kQuiz, "Question %1 of %2, about the whole run", "Вопрос %1 из %2, обо всём прогоне"},
    {kQuiz, "Process %1", "Процесс %1"},
    {kQuiz, "Process %1, segment %2", "Процесс %1, сегмент %2"},
    {kQuiz, "finished", "завершил работу (finished)"},
    {kQuiz, "removed", "удалён принудительно (removed)"},
    {kQuiz, "Right.", "Верно."},
    {kQuiz, "Wrong: the answer is %1.", "Неверно: ответ — %1."},
    {kQuiz, "Score: %1 of %2.", "Итог: %1 из %2."},
    {kQuiz, "The quiz ended: another run is shown.", "Опрос окончен: показан другой прогон."},
    {kQuiz, "Hidden until the question is answered.", "Скрыто, пока нет ответа на вопрос."},
    {kQuiz, "The statistics are hidden until the quiz ends.", "Статистика скрыта до конца опроса."},
    {kQuiz, "Choose an answer", "Выберите ответ"},

    {kTimeline, "P%1", "П%1"},
    {kTimeline, "Memory", "Память"},
    {kTimeline, "%1 KB", "%1 Кбайт"},
    {kTimeline, "free (counter)", "свободно (счётчик)"},
    {kTimeline, "in memory", "в памяти"},
    {kTimeline, "memory size %1 KB", "объём памяти %1 Кбайт"},
    {kTimeline, "counter wrapped", "переход через ноль"},
    {kTimeline, "Clock, ms", "t, мс"},

    {kExplorer, "&First event", "П&ервое событие"},
    {kExplorer, "&Previous event", "&Предыдущее событие"},
    {kExplorer, "&Next event", "&Следующее событие"},
    {kExplorer, "&Last event", "П&оследнее событие"},
    {kExplorer, "Pla&y speed:", "&Скорость:"},
    {kExplorer, "%1 events/s", "%1 событий/с"},
    {kStepControls, "Event", "Событие"},
    {kExplorer, "Zoom &in", "&Увеличить"},
    {kExplorer, "Zoom &out", "У&меньшить"},
    {kExplorer, "&Fit the whole run", "&Весь прогон"},

    {kTexts,
     "Quantum %1 ms; costs, ms:\ncreate %2, kill %3, select %4, deattach %5, load %6, swap %7, "
     "new segment %8, delete %9, read %10, write %11",
     "Квант %1 мсек; затраты, мсек:\nсоздание %2, удаление процесса %3, выбор %4, снятие %5, "
     "загрузка %6, откачка %7, новый сегмент %8, удаление сегмента %9, чтение %10, запись %11"},
    {kTexts,
     "The quantum is the longest duration / 20 (%1 / 20), rounded down; each cost is a fraction "
     "of the quantum, rounded down. Every operation adds its cost to the clock; only a "
     "process's own actions (new segment, delete, read, write) add theirs to its used time, "
     "which decides its turns and its end.\nEach action of a process is one of the four with "
     "odds 1/4 (a deletion is drawn again while the process has only its first three "
     "segments); after each turn a new process is admitted with odds 1/2, and always when the "
     "queue is empty.\nF1 explains the whole system.",
     "Квант — наибольшая длительность / 20 (%1 / 20) с отбрасыванием остатка; каждая затрата — "
     "доля кванта, тоже с отбрасыванием остатка. Каждая операция прибавляет свою затрату ко "
     "времени системы; только собственные действия процесса (новый сегмент, удаление, чтение, "
     "запись) прибавляют свои затраты и к его использованному времени, по которому решается, "
     "когда кончается его квант и когда он завершается.\nКаждое действие процесса — одно из "
     "четырёх с вероятностью 1/4 (удаление вытягивается заново, пока у процесса только первые "
     "три сегмента); после каждого кванта новый процесс допускается с вероятностью 1/2, а при "
     "пустой очереди — всегда.\nF1 объясняет всю систему."},
    {kMap, "in memory", "в памяти"},
    {kMap, "on disk", "на диске"},
    {kMap, "deleted", "удалён"},
    {kTexts, "Unit: ms of the simulated clock", "Единица: мс времени системы"},
    {kTexts, "Unit: a count", "Единица: количество"},

    {kStats, "Process", "Процесс"},
    {kStats, "Created", "Создан"},
    {kStats, "Ended", "Окончен"},
    {kStats, "End", "Исход"},
    {kStats, "Turns", "Кванты"},
    {kStats, "CPU", "Процессор"},
    {kStats, "Waiting", "Ожидание"},
    {kStats, "Turnaround", "Оборот"},
    {kStats, "Segments", "Сегменты"},
    {kStats, "Deleted", "Удалено"},
    {kStats, "Reads", "Чтения"},
    {kStats, "Writes", "Записи"},
    {kStats, "Faults", "Отказы"},
    {kStats, "Swapped", "Откачано"},
    {kStats, "Address errors", "Ошибки адресации"},

    {kTexts, "The process's number, from 1 in order of admission",
     "Номер процесса, с 1 в порядке допуска"},
    {kTexts, "The clock at its admission (its create event)",
     "Время его допуска (событие «создание процесса»)"},
    {kTexts, "The clock at its end (its kill-done event)",
     "Время его окончания (событие «процесс удалён»)"},
    {kTexts, "\"removed\" if an address error marked it for removal, \"finished\" otherwise",
     "«удалён», если ошибка адресации пометила его к удалению, иначе «завершён»"},
    {kTexts, "How many turns it had on the processor", "Сколько квантов он получил на процессоре"},
    {kTexts,
     "The clock time inside its turns: from each turn's start to its end (quantum used up, "
     "finished, or removed), the costs paid during the turn included",
     "Время внутри его квантов: от начала каждого кванта до его конца (квант исчерпан, работа "
     "завершена или процесс удалён), включая затраты, оплаченные во время кванта"},
    {kTexts,
     "Turnaround − CPU: the clock time of its life outside its own turns, while others run, "
     "while processes are admitted and while it is taken off the processor",
     "Оборот − Процессор: время его жизни вне собственных квантов — пока работают другие, пока "
     "допускаются процессы и пока его снимают с процессора"},
    {kTexts, "Ended − Created: from its admission to its end, on the clock",
     "Окончен − Создан: от допуска до окончания, по времени системы"},
    {kTexts, "The segments it created, the three of its admission included",
     "Созданные им сегменты, включая три сегмента допуска"},
    {kTexts, "The segments it deleted", "Удалённые им сегменты"},
    {kTexts, "Its successful reads", "Его успешные чтения"},
    {kTexts, "Its successful writes", "Его успешные записи"},
    {kTexts, "Its segment faults: accesses that met a segment on disk",
     "Его отказы сегментов: обращения к сегменту на диске"},
    {kTexts, "How often one of its segments was swapped out, whoever asked",
     "Сколько раз откачивали один из его сегментов, кто бы ни просил память"},
    {kTexts, "Its address errors (each removes the process at the end of the turn)",
     "Его ошибки адресации (каждая удаляет процесс в конце кванта)"},

    {kSweepMetric, "log lines", "строки журнала"},
    {kSweepMetric, "end clock, ms", "время окончания, мс"},
    {kSweepMetric, "processes finished", "завершившиеся процессы"},
    {kSweepMetric, "processes removed", "удалённые процессы"},
    {kSweepMetric, "turns", "кванты"},
    {kSweepMetric, "segment faults", "отказы сегментов"},
    {kSweepMetric, "swaps", "откачки"},
    {kSweepMetric, "memory shortages", "нехватки памяти"},
    {kSweepMetric, "address errors", "ошибки адресации"},
    {kSweepMetric, "peak memory used, KB", "наибольшая занятость памяти, КБ"},
    {kCompare,
     VORLIK_TRANSLATE_NOOP("vorlik::explore::Compare", "free counter overcommitted (1: yes)"),
     "перерасход счётчика свободной памяти (1 — да)"},
    {kCompare, VORLIK_TRANSLATE_NOOP("vorlik::explore::Compare", "mean turnaround, ms"),
     "среднее время оборота, мс"},
    {kCompare, VORLIK_TRANSLATE_NOOP("vorlik::explore::Compare", "mean waiting time, ms"),
     "среднее время ожидания, мс"},

    {kCompare, VORLIK_TRANSLATE_NOOP("vorlik::explore::Compare", "Compare"), "Сравнение"},
    {kCompare, VORLIK_TRANSLATE_NOOP("vorlik::explore::Compare", "Total"), "Показатель"},
    {kCompare, VORLIK_TRANSLATE_NOOP("vorlik::explore::Compare", "Difference"), "Разница"},
    {kCompare, VORLIK_TRANSLATE_NOOP("vorlik::explore::Compare", "better"), "лучше"},
    {kCompare, VORLIK_TRANSLATE_NOOP("vorlik::explore::Compare", "%1: seed %2, run %3; %4"),
     "%1: начальное число %2, запуск %3; %4"},
    {kCompare, VORLIK_TRANSLATE_NOOP("vorlik::explore::Compare", "Clock of the memory maps, ms"),
     "Время карт памяти, мс"},
    {kCompare, VORLIK_TRANSLATE_NOOP("vorlik::explore::Compare", "Totals"), "Итоги"},
    {kCompare, VORLIK_TRANSLATE_NOOP("vorlik::explore::Compare", "Before its first event (%1 ms)."),
     "До первого события (%1 мс)."},

    {kAddress, VORLIK_TRANSLATE_NOOP("vorlik::explore::AddressMap", "Memory by address"),
     "Память по адресам"},
    {kAddress,
     VORLIK_TRANSLATE_NOOP("vorlik::explore::AddressMap", "free %1 KB, largest hole %2 KB"),
     "свободно %1 Кбайт, наибольшая дыра %2 Кбайт"},
    {kAddress,
     VORLIK_TRANSLATE_NOOP("vorlik::explore::AddressMap",
                           "process %1, segment %2: %3–%4 KB (%5 KB)"),
     "процесс %1, сегмент %2: %3–%4 Кбайт (%5 Кбайт)"},
    {kAddress, VORLIK_TRANSLATE_NOOP("vorlik::explore::AddressMap", "hole: %1–%2 KB (%3 KB)"),
     "дыра: %1–%2 Кбайт (%3 Кбайт)"},
    {kAddress, VORLIK_TRANSLATE_NOOP("vorlik::explore::AddressMap", "the largest hole"),
     "наибольшая дыра"},
    {kAddress, VORLIK_TRANSLATE_NOOP("vorlik::explore::AddressMap", "P%1.%2"), "П%1.%2"},
    {kAddress, VORLIK_TRANSLATE_NOOP("vorlik::explore::AddressMap", "After event %1: %2"),
     "После события %1: %2"},
    {kAddress, VORLIK_TRANSLATE_NOOP("vorlik::explore::AddressMap", "Main memory from 0 to %1 KB"),
     "Оперативная память от 0 до %1 Кбайт"},

    {kExperiment, "Experiment", "Эксперимент"},
    {kExperiment, "&Run", "Зап&устить"},
    {kExperiment, "&Cancel", "Отмен&ить"},
    {kExperiment, "Processes", "Процессы"},
    {kExperiment, "Max duration, ms", "Макс. длительность, мс"},
    {kExperiment, "Memory, KB", "Память, КБ"},
    {kExperiment, "Max segment, KB", "Макс. сегмент, КБ"},
    {kExperiment, "S&weep", "Пере&бирать"},
    {kExperiment, "fr&om", "&от"},
    {kExperiment, "&to", "&до"},
    {kExperiment, "st&ep", "&шаг"},
    {kExperiment, "&Processes", "П&роцессы"},
    {kExperiment, "&Duration, ms", "Д&лительность, мс"},
    {kExperiment, "&Memory, KB", "&Память, КБ"},
    {kExperiment, "Se&gment, KB", "&Сегмент, КБ"},
    {kExperiment, "Seeds &K", "&Зёрен K"},
    {kExperiment, "f&irst seed", "п&ервое зерно"},
    {kExperiment, "P&lot", "Показ&атель"},
    {kExperiment, "%1, mean", "%1, среднее"},
    {kExperiment, "%1, 95% interval", "%1, 95% интервал"},
    {kExperiment, "%1 must be a whole number from %2 to %3.", "%1: нужно целое число от %2 до %3."},
    {kExperiment, "Duration", "Длительность"},
    {kExperiment, "Memory", "Память"},
    {kExperiment, "Segment", "Сегмент"},
    {kExperiment, "From", "От"},
    {kExperiment, "To", "До"},
    {kExperiment, "Step", "Шаг"},
    {kExperiment, "Seeds", "Зёрен"},
    {kExperiment, "First seed", "Первое зерно"},
    {kExperiment, "The range %1 is empty: from must not be greater than to.",
     "Диапазон %1 пуст: «от» не может быть больше «до»."},
    {kExperiment, "The range %1 goes beyond the values of %2, %3 to %4.",
     "Диапазон %1 выходит за допустимые значения параметра «%2», от %3 до %4."},
    {kExperiment, "The range %1 has %2 points; a sweep may have %3 at most.",
     "В диапазоне %1 точек: %2; допускается не более %3."},
    {kExperiment, "The range %1 cannot be swept.", "Диапазон %1 нельзя перебрать."},
    {kExperiment, "Playing %1 runs...", "Выполняется прогонов: %1..."},
    {kExperiment, "Out of memory.", "Недостаточно памяти."},
    {kExperiment, "%1 against %2", "%1 в зависимости от параметра «%2»"},
    {kExperiment, "processes: %1", "процессов: %1"},
    {kExperiment, "max duration: %1 ms", "макс. длительность: %1 мс"},
    {kExperiment, "memory: %1 KB", "память: %1 КБ"},
    {kExperiment, "max segment: %1 KB", "макс. сегмент: %1 КБ"},
    {kExperiment, "%1; %2; seeds: %3 from %4", "%1; %2; зёрен: %3, начиная с %4"},
    {kExperiment, "&Close", "&Закрыть"},

    {kSweepMetric, "share of runs overcommitted", "доля прогонов с перерасходом"},

    {kModel, "Model of the next Starts", "Модель следующих запусков"},
    {kModel, "round robin: each in turn, a quantum at a time", "круговой: по очереди, по кванту"},
    {kModel, "first come, first served: the earliest arrival until it ends",
     "в порядке поступления: раньше пришедший — до конца"},
    {kModel, "shortest job first: the shortest duration until it ends",
     "кратчайший первым: самый короткий по длительности — до конца"},
    {kModel, "shortest remaining time, chosen again after every turn",
     "кратчайший остаток времени, выбор заново после каждого кванта"},
    {kModel, "&Own quantum:", "&Свой квант:"},
    {kModel, " ms", " мс"},
    {kModel, "Quantum", "Квант"},
    {kModel,
     "Standard: the longest duration / 20, %1 ms. The costs of the operations stay as the "
     "duration gives them.",
     "Стандартный: наибольшая длительность / 20, %1 мс. Затраты операций остаются такими, "
     "какими их даёт длительность."},
    {kModel, "one past the removed position: the process moved into it is passed over",
     "на одну позицию дальше удалённой: процесс, сдвинутый на её место, пропускается"},
    {kModel, "on to the process moved into the removed position",
     "к процессу, сдвинутому на место удалённого"},
    {kModel, "a count of free KB alone", "только счётчик свободных Кбайт"},
    {kModel, "a range of addresses with holes: removal and deletion free a segment's range",
     "диапазон адресов с дырами: удаление процесса и сегмента освобождает его диапазон"},
    {kModel, "the lowest hole that fits", "первая подходящая дыра с младших адресов"},
    {kModel, "the first that fits from the last placement on",
     "первая подходящая после последнего размещения"},
    {kModel, "the smallest hole that fits", "наименьшая подходящая дыра"},
    {kModel, "the largest hole", "наибольшая дыра"},
    {kModel, "&Scheduler:", "&Планировщик:"},
    {kModel, "&Dispatch after a removal:", "&Выбор после удаления:"},
    {kModel, "&Memory:", "П&амять:"},
    {kModel, "&Placement:", "&Размещение:"},
    {kModel, "S&tandard model", "Ста&ндартная модель"},
    {kModel, "standard model", "стандартная модель"},
    {kMainWindow, "&Model...", "&Модель..."},
    {kModelPage,
     VORLIK_TRANSLATE_NOOP("vorlik::explore::Model",
                           "&Quantum, ms (%1 to %2; empty: the longest duration / 20):"),
     "&Квант, мс (от %1 до %2; пусто — наибольшая длительность / 20):"},
    {kModelPage,
     VORLIK_TRANSLATE_NOOP("vorlik::explore::Model",
                           "The next Starts play the workload of the standard run under these "
                           "policies. The standard model is rr with the quantum of the longest "
                           "duration / 20, design dispatch and design memory."),
     "Следующие запуски играют нагрузку стандартного запуска по этим правилам. Стандартная "
     "модель — круговой планировщик с квантом в наибольшую длительность / 20, исходный выбор "
     "после удаления и память-счётчик."},
    {kModelPage, VORLIK_TRANSLATE_NOOP("vorlik::explore::Model", "&Apply"), "&Применить"},
    {kModelPage, VORLIK_TRANSLATE_NOOP("vorlik::explore::Model", "&Cancel"), "&Отмена"},
    {kModelPage, VORLIK_TRANSLATE_NOOP("vorlik::explore::Model", "Next Starts: %1."),
     "Следующие запуски: %1."},
    {kModelPage, VORLIK_TRANSLATE_NOOP("vorlik::explore::Model", "the model: %1."), "модель: %1."},

    {kHistory, VORLIK_TRANSLATE_NOOP("vorlik::explore::History", "History (%1)"), "История (%1)"},
    {kHistory, VORLIK_TRANSLATE_NOOP("vorlik::explore::History", "No run yet."),
     "Запусков ещё не было."},
    {kHistory, VORLIK_TRANSLATE_NOOP("vorlik::explore::History", "seed %1, run %2: %3"),
     "начальное число %1, запуск %2: %3"},
    {kHistory, VORLIK_TRANSLATE_NOOP("vorlik::explore::History", "Compare the two ticked runs"),
     "Сравнить два отмеченных запуска"},
    {kHistory,
     VORLIK_TRANSLATE_NOOP("vorlik::explore::History",
                           "Compare the shown run under the chosen model"),
     "Сравнить показанный запуск с выбранной моделью"},
    {kHistory, VORLIK_TRANSLATE_NOOP("vorlik::explore::History", "Tick two runs to compare them."),
     "Отметьте два запуска, чтобы сравнить их."},
    {kHistory,
     VORLIK_TRANSLATE_NOOP("vorlik::explore::History",
                           "Choose another model (Model...) to compare the shown run under it."),
     "Выберите другую модель («Модель...»), чтобы сравнить с ней показанный запуск."},
    {kHistory, VORLIK_TRANSLATE_NOOP("vorlik::explore::History", "Compare"), "Сравнить"},
}};

// Checks that the first totals are the sweep's metrics, word for word and in order, and that the
// lone share row sits at kShareStart. It also notices slips in earlier groups: if a quiz row were
// missing, the rows after it would stand one place early, kTotalStart would hold the end clock
// instead of the log lines, and the comparison would fail at i = 0.
constexpr bool MetricsAreTheSweepsWords() {
  for (std::size_t i = 0; i < trace::kSweepMetrics.size(); ++i) {
    if (kTerms[kTotalStart + i].English != trace::kSweepMetrics[i].Words) {
      return false;
    }
  }
  // Reached once the metrics match. This comparison covers the groups between the totals and the
  // share, where a missing comparison, address or experiment row would bring another term to this
  // index. The Model and history rows come after it, so their order has to be compared with the
  // enums by hand.
  return kTerms[kShareStart].English == trace::kOvercommittedShareWords;
}
// A mismatch stops the build, where otherwise a table or chart would show the wrong caption for a
// number.
static_assert(MetricsAreTheSweepsWords(), "the metrics' terms are the sweep's own words");

// Compares by position, so kEventKindNames fixes both the spelling and the order of the first
// rows: renaming or moving a kind there means the same change in the table. Only the English is
// compared; the Russian beside it can be reworded freely.
constexpr bool KindsAreTheExportsNames() {
  for (std::size_t i = 0; i < kEventKindCount; ++i) {
    // The kinds open the table, so i is the row's index with no start added.
    if (kTerms[i].English != kEventKindNames[i]) {
      return false;
    }
  }
  return true;
}
static_assert(KindsAreTheExportsNames(), "each kind's English term is its exports' name");

} // namespace

// The cast is the whole lookup, because this group starts at index 0. Like the other lookups by
// enum it does no range check, so the argument has to be a value that has a row. The reference
// points into a constant table that lives as long as the program, so a caller may keep it.
const Term& KindTerm(EventKind kind) {
  return kTerms[static_cast<std::size_t>(kind)];
}

// Symbol 0 gives the row right after the last kind, the thin bar of a process's life.
const Term& LegendTerm(timeline::LegendSymbol symbol) {
  return kTerms[kLegendStart + static_cast<std::size_t>(symbol)];
}

// The group holds Quiz and &Quiz as separate words, with and without the keyboard mark. Its last
// word has number 17 and so gives row 45 + 17 = 62, Choose an answer.
const Term& QuizTerm(QuizWord word) {
  return kTerms[kQuizStart + static_cast<std::size_t>(word)];
}

// Some of these short labels repeat words of other groups, such as in memory on the memory map,
// but they are rows of their own: changing one leaves the other as it was.
const Term& TimelineTerm(TimelineWord word) {
  return kTerms[kTimelineStart + static_cast<std::size_t>(word)];
}

// Apart from Event and %1 events/s, the words of this group carry an & mark, so they need
// PlainText wherever the mark should not be seen.
const Term& StepTerm(StepWord word) {
  return kTerms[kStepStart + static_cast<std::size_t>(word)];
}

// The first two rows are whole paragraphs with places to fill, the rest short words. The first
// paragraph numbers its places up to %11, while Fill reads one digit and would take %11 as %1
// followed by a 1.
const Term& AidTerm(AidWord word) {
  return kTerms[kAidStart + static_cast<std::size_t>(word)];
}

// The same column passed to StatsDefinitionTerm gives the matching explanation, so a header and
// its definition stay a pair.
const Term& StatsHeaderTerm(StatsColumn column) {
  return kTerms[kHeaderStart + static_cast<std::size_t>(column)];
}

// Some definitions name other columns by their headers, as Turnaround − CPU does for the waiting
// time, so a renamed header has to be renamed in these texts as well.
const Term& StatsDefinitionTerm(StatsColumn column) {
  return kTerms[kDefinitionStart + static_cast<std::size_t>(column)];
}

// Sorts the columns by what their numbers measure. A process's number and its outcome are not
// quantities and get no unit; the five clock columns hold either a moment or a span of the
// simulated clock.
StatsUnit UnitOf(StatsColumn column) {
  switch (column) {
  case StatsColumn::Pid:
  case StatsColumn::End:
    return StatsUnit::None;
  case StatsColumn::Created:
  case StatsColumn::Ended:
  case StatsColumn::Cpu:
  case StatsColumn::Waiting:
  case StatsColumn::Turnaround:
    return StatsUnit::Clock;
  // The remaining columns, from the turns to the address errors, are counts. A column added later
  // lands here silently, so one that holds a time has to be listed in the cases above.
  default:
    return StatsUnit::Count;
  }
}

// Returns a pointer where the other lookups return a reference, because None has no text; a caller
// has to test it for null. Fed from UnitOf, the waiting column gives the text about ms, the faults
// column the text about a count, and the outcome column null.
const Term* UnitTerm(StatsUnit unit) {
  switch (unit) {
  case StatsUnit::Clock:
    return &AidTerm(AidWord::UnitClock);
  case StatsUnit::Count:
    return &AidTerm(AidWord::UnitCount);
  // With no default in this switch, a compiler that checks switches over enums can point out a
  // unit that was added without a case.
  case StatsUnit::None:
    break;
  }
  // Reached for None, and also for a value that is none of the enumerators.
  return nullptr;
}

// A metric's number cast to TotalWord is a valid argument: 5 gives segment faults, the same row as
// MetricTerm(5). The two functions part at 10, where this one gives the overcommitted flag of a
// run and MetricTerm gives the share of runs overcommitted.
const Term& TotalTerm(TotalWord word) {
  return kTerms[kTotalStart + static_cast<std::size_t>(word)];
}

// The three totals just before this group have the same context, yet they are reached through
// TotalTerm.
const Term& CompareTerm(CompareWord word) {
  return kTerms[kCompareStart + static_cast<std::size_t>(word)];
}

// Several of these texts have more than one place, up to five for a segment's address range. Both
// languages number them alike, so one argument order serves both.
const Term& AddressTerm(AddressWord word) {
  return kTerms[kAddressStart + static_cast<std::size_t>(word)];
}

// The rows come from three contexts, the dialog, the main window and the page, but follow the
// single order of ModelWord.
const Term& ModelTerm(ModelWord word) {
  return kTerms[kModelStart + static_cast<std::size_t>(word)];
}

// As the last group it shows a gap first: with a Model or history row left out, Tick would reach
// the empty element at the end of the table.
const Term& HistoryTerm(HistoryWord word) {
  return kTerms[kHistoryStart + static_cast<std::size_t>(word)];
}

// One parameter has several words here: Memory, KB and the marked &Memory, KB, the bare Memory,
// and memory: %1 KB with a place for its value. A caller has to pick the form that fits the spot,
// as SweepChartTitle does with the Fixed words.
const Term& ExperimentTerm(ExperimentWord word) {
  return kTerms[kExperimentStart + static_cast<std::size_t>(word)];
}

// Takes a metric's number instead of an enumerator. The numbers 0 to 9 give the sweep's metrics;
// 10 stands for the share, which needs its own branch because the row after the metrics is the
// overcommitted flag. Any larger number gives the share too, so a wrong index stays inside the
// table but goes unnoticed.
const Term& MetricTerm(std::size_t metric) {
  return metric < trace::kSweepMetrics.size() ? kTerms[kTotalStart + metric] : kTerms[kShareStart];
}

// The span views the constant table itself, so nothing is copied and it stays valid for the whole
// program. The rows come in table order, with no sign of where one group ends and the next begins.
std::span<const Term> Glossary() {
  return kTerms;
}

// Drops each & that marks a keyboard shortcut and keeps the character after it: Pla&y speed:
// becomes Play speed:. A doubled && yields one &, and an & at the very end is kept, since it marks
// nothing. Working byte by byte is enough for the Russian texts, because in UTF-8 the byte of &
// does not occur inside another character.
std::string PlainText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // The length test comes before the skip, so that the read of text[i] below stays inside the
    // text.
    if (text[i] == '&' && i + 1 < text.size()) {
      ++i;
    }
    // After a skip this copies the marked character without testing it, which is how the second &
    // of a pair survives.
    out += text[i];
  }
  return out;
}

// Replaces %1 to %9 by the arguments in one pass from left to right. The places may stand in any
// order or repeat, so a translation can rearrange them. An inserted argument is not scanned again,
// so a % inside it stays as it is. Example: %1 against %2 with swaps and memory, KB gives swaps
// against memory, KB. The views in args have to live only until the call returns, because the
// result is a string of its own.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Only a % followed by a digit from 1 to 9 is a place. In %1, 95% interval the second % comes
    // before a space and is copied as text, as is a % that ends the text.
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
      // Places count from 1 and arguments from 0, so %1 gives n = 0.
      const std::size_t n = static_cast<std::size_t>(text[i + 1] - '1');
      // A place without an argument vanishes from the result: with two arguments, %3 leaves
      // nothing behind.
      if (n < args.size()) {
        out += args.begin()[n];
      }
      // Steps over the digit here and over the % in the loop's own increment, whether or not an
      // argument was inserted; without it the digit would be copied as text.
      ++i;
      continue;
    }
    out += text[i];
  }
  return out;
}

} // namespace vorlik::explore
