// The page's texts in Russian and English: the page shows one language at a time. The terms
// that both explorers show (the kinds' names, the legend, the quiz's and the timeline's
// words) come from the engine's glossary, the desktop's; the form's Russian labels are the
// window's (ui/Strings.h), and the field messages come from the engine in either language.
import type { Glossary, TermGroup } from "./protocol";
export type Lang = "ru" | "en";

const en = {
  fieldProcessCount: "Number of processes",
  fieldMaxDuration: "Longest process duration (ms)",
  fieldMemorySize: "Main memory size (KB)",
  fieldMaxSegmentSize: "Largest segment size (KB)",
  start: "Start",
  logEmpty: "The run's log appears here when you press Start.",
  title: "Vorlik — segment manager and round-robin dispatcher",
  language: "Language",
  seedRun: "seed {0}, run {1}",
  seedOnly: "seed {0}, no run yet",
  seedFromState: "(the random state before this run: the parameters changed since the seed was set)",
  seedFromClock: "The seed comes from the clock (hour × second × day of the month, UTC).",
  replayCommand: "Replay with vorlik-cli",
  copy: "Copy",
  copied: "Copied.",
  copyFailed: "Could not copy; select the command and copy it by hand.",
  link: "Link to this run",
  log: "Log",
  downloads: "Downloads",
  dlLog: "Log (vorlik.out)",
  dlCsv: "Statistics (CSV)",
  dlJson: "Events (JSON Lines)",
  dlSvg: "Timeline (SVG)",
  dlPng: "Timeline (PNG)",
  explorer: "Run explorer",
  timeline: "Timeline",
  timelineLabel: "Timeline of the run: one lane per process and the memory lane. Left and Right step through the events.",
  legend: "Legend",
  why: "Why?",
  quizCount: "Questions ({0} to {1})",
  quizAnswer: "Answer",
  quizTick: "Tick the segments in the order they go",
  quizFinish: "Show the score",
  quizOrder: "Order of the ticked segments",
  quizEarlier: "{0}: earlier",
  quizLater: "{0}: later",
  quizEmpty: "Give an answer first: an empty one is not taken.",
  whyLine: "Line {0}: ",
  events: "Events",
  filterProcess: "Process",
  filterKind: "Kind",
  all: "all",
  find: "Find",
  findNext: "Find next",
  findPrevious: "Find previous",
  findHelp: "Enter jumps to the next shown event whose lines hold the text, Shift+Enter to the previous one.",
  findNone: "No shown event has \"{0}\" in its lines.",
  shown: "{0} of {1}",
  colSeq: "Seq",
  colClock: "Clock",
  colPid: "Process",
  colKind: "Kind",
  colSegment: "Segment",
  colSize: "Size, KB",
  colLine: "Line",
  memoryMap: "Memory map",
  mapAt: "After event {0}: clock {1}, free {2} KB, in memory {3} KB, running: {4}",
  mapAtHidden: "After event {0}: clock {1}, running: {2}; free-memory counter and memory in use: {3}",
  none: "none",
  mapProcess: "Process",
  mapState: "State",
  mapSegments: "Segments",
  stateRunning: "running",
  stateReady: "ready",
  stateCreating: "being created",
  segInMemory: "in memory",
  segOnDisk: "on disk",
  segDeleted: "deleted",
  segmentText: "segment {0}: {1} KB, {2}",
  stats: "Statistics",
  statsCols: "Process,Created,Ended,End,Turns,CPU,Waiting,Turnaround,Segments,Deleted,Reads,Writes,Faults,Swapped,Address errors",
  means: "Mean turnaround: {0}; mean waiting: {1}",
  totals: "{0}, end clock {1}; {2}, {3}; {4}, {5}, {6}, {7}; peak used {8} KB",
  endFinished: "finished",
  endRemoved: "removed",
  stepping: "Keys: F1 this help; in the timeline, the events and the step bar: Left/Right event, Page Up/Page Down turn, Home/End first/last, Space play/pause",
  play: "Play",
  pause: "Pause",
  replaying: "Replaying the link: run {0} of {1}",
  cancel: "Cancel",
  cancelled: "Replay cancelled after {0} of {1}.",
  badFragment: "This link cannot be played: {0} Nothing was played.",
  fragUnknownKey: "unknown key \"{0}\".",
  fragDuplicate: "the key \"{0}\" appears twice.",
  fragSeed: "the seed must be a whole number from 0 to 4294967295.",
  fragRunsNeedSeed: "runs need a seed.",
  fragTooMany: "more than 1000 runs ({0}).",
  fragRunShape: "run {0} needs four numbers separated by commas.",
  fragRunField: "run {0}, {1}: {2}",
  fragEmpty: "no runs given.",
  engineFailed: "The run failed inside the engine: {0}",
  noRun: "Press Start to play a run.",
  endQuiz: "This ends the quiz under way. Go on?",
  copyLink: "Copy link",
  linkCopied: "Link copied.",
  linkCopyFailed: "Could not copy; copy the link by hand from its menu.",
  fragmentCopied: "Copied {0}. The page is a file on this computer, so the link cannot name it: open the same file and add this to its address, or serve the page from a web address, to replay the run.",
  loading: "Loading the engine…",
  help: "Help",
  close: "Close",
  mapLegend: "Segment states",
  selectedRow: "Selected event {0} of {1}: {2}",
  stepBar: "Step",
  positionText: "event {0} of {1} shown",
  zoom: "Zoom",
};

type Key = keyof typeof en;

const ru: Record<Key, string> = {
  fieldProcessCount: "Количество процессов",
  fieldMaxDuration: "Максимальная длительность процесса (мсек)",
  fieldMemorySize: "Объем оперативной памяти (Кбайт)",
  fieldMaxSegmentSize: "Максимальный размер сегмента (Кбайт)",
  start: "Пуск",
  logEmpty: "Журнал появится здесь после нажатия кнопки «Пуск».",
  title: "Vorlik — менеджер сегментов и круговой диспетчер",
  language: "Язык",
  seedRun: "начальное число {0}, запуск {1}",
  seedOnly: "начальное число {0}, запусков ещё не было",
  seedFromState: "(состояние генератора перед этим запуском: параметры менялись после задания начального числа)",
  seedFromClock: "Начальное число взято из часов (час × секунда × день месяца, UTC).",
  replayCommand: "Повтор в vorlik-cli",
  copy: "Копировать",
  copied: "Скопировано.",
  copyFailed: "Не удалось скопировать; выделите команду и скопируйте её вручную.",
  link: "Ссылка на этот запуск",
  log: "Журнал",
  downloads: "Загрузки",
  dlLog: "Журнал (vorlik.out)",
  dlCsv: "Статистика (CSV)",
  dlJson: "События (JSON Lines)",
  dlSvg: "Диаграмма (SVG)",
  dlPng: "Диаграмма (PNG)",
  explorer: "Обозреватель запуска",
  timeline: "Диаграмма",
  timelineLabel: "Диаграмма запуска: по дорожке на процесс и дорожка памяти. Влево и Вправо — по событиям.",
  legend: "Обозначения",
  why: "Почему?",
  quizCount: "Вопросов (от {0} до {1})",
  quizAnswer: "Ответ",
  quizTick: "Отметьте сегменты в том порядке, в каком они идут",
  quizFinish: "Показать итог",
  quizOrder: "Порядок отмеченных сегментов",
  quizEarlier: "{0}: раньше",
  quizLater: "{0}: позже",
  quizEmpty: "Сначала дайте ответ: пустой ответ не принимается.",
  whyLine: "Строка {0}: ",
  events: "События",
  filterProcess: "Процесс",
  filterKind: "Вид",
  all: "все",
  find: "Найти",
  findNext: "Найти далее",
  findPrevious: "Найти ранее",
  findHelp: "Enter — к следующему показанному событию, в строках которого есть текст, Shift+Enter — к предыдущему.",
  findNone: "Ни в одной показанной строке нет «{0}».",
  shown: "{0} из {1}",
  colSeq: "№",
  colClock: "Время",
  colPid: "Процесс",
  colKind: "Вид",
  colSegment: "Сегмент",
  colSize: "Размер, КБ",
  colLine: "Строка журнала",
  memoryMap: "Карта памяти",
  mapAt: "После события {0}: время {1}, свободно {2} КБ, в памяти {3} КБ, на процессоре: {4}",
  mapAtHidden: "После события {0}: время {1}, на процессоре: {2}; счётчик свободной памяти и занятая память: {3}",
  none: "никого",
  mapProcess: "Процесс",
  mapState: "Состояние",
  mapSegments: "Сегменты",
  stateRunning: "выполняется",
  stateReady: "готов",
  stateCreating: "создаётся",
  segInMemory: "в памяти",
  segOnDisk: "на диске",
  segDeleted: "удалён",
  segmentText: "сегмент {0}: {1} КБ, {2}",
  stats: "Статистика",
  statsCols: "Процесс,Создан,Окончен,Исход,Кванты,Процессор,Ожидание,Оборот,Сегменты,Удалено,Чтения,Записи,Отказы,Откачано,Ошибки адресации",
  means: "Среднее время оборота: {0}; среднее ожидание: {1}",
  totals: "{0}, конечное время {1}; {2}, {3}; {4}, {5}, {6}, {7}; наибольшая занятость {8} КБ",
  endFinished: "завершён",
  endRemoved: "удалён",
  stepping: "Клавиши: F1 — эта справка; на диаграмме, в событиях и в полосе шагов: Влево/Вправо — событие, Page Up/Page Down — квант, Home/End — первое/последнее, Пробел — пуск/пауза",
  play: "Воспроизвести",
  pause: "Пауза",
  replaying: "Повтор по ссылке: запуск {0} из {1}",
  cancel: "Отмена",
  cancelled: "Повтор отменён после {0} из {1}.",
  badFragment: "Эту ссылку нельзя воспроизвести: {0} Ничего не запущено.",
  fragUnknownKey: "неизвестный ключ «{0}».",
  fragDuplicate: "ключ «{0}» указан дважды.",
  fragSeed: "начальное число должно быть целым от 0 до 4294967295.",
  fragRunsNeedSeed: "для запусков нужно начальное число.",
  fragTooMany: "больше 1000 запусков ({0}).",
  fragRunShape: "запуску {0} нужны четыре числа через запятую.",
  fragRunField: "запуск {0}, {1}: {2}",
  fragEmpty: "запуски не указаны.",
  engineFailed: "Запуск прервался внутри модели: {0}",
  noRun: "Нажмите «Пуск», чтобы выполнить запуск.",
  endQuiz: "Начатый опрос будет завершён. Продолжить?",
  copyLink: "Копировать ссылку",
  linkCopied: "Ссылка скопирована.",
  linkCopyFailed: "Не удалось скопировать; скопируйте ссылку вручную из её меню.",
  fragmentCopied: "Скопировано: {0}. Страница открыта как файл на этом компьютере, и ссылка не может на него указать: чтобы повторить запуск, откройте этот же файл и допишите это к его адресу или откройте страницу с веб-адреса.",
  loading: "Загрузка модели…",
  help: "Справка",
  close: "Закрыть",
  mapLegend: "Состояния сегментов",
  selectedRow: "Выбрано событие {0} из {1}: {2}",
  stepBar: "Шаг",
  positionText: "событие {0} из {1} показанных",
  zoom: "Масштаб",
};

/// The texts that hold a count, by the count's plural category (Intl.PluralRules): "{0}"
/// stands for the count. A category that a table lacks takes its "other".
type Plural = Partial<Record<Intl.LDMLPluralRule, string>> & { other: string };

const enPlurals = {
  lines: { one: "{0} line", other: "{0} lines" },
  finished: { other: "{0} finished" },
  removed: { other: "{0} removed" },
  faults: { one: "{0} fault", other: "{0} faults" },
  swaps: { one: "{0} swap", other: "{0} swaps" },
  shortages: { one: "{0} shortage", other: "{0} shortages" },
  addressErrors: { one: "{0} address error", other: "{0} address errors" },
  ofEvents: { one: "{0} event", other: "{0} events" },
  ofRuns: { one: "{0} run", other: "{0} runs" },
} satisfies Record<string, Plural>;

type PluralKey = keyof typeof enPlurals;

const ruPlurals: Record<PluralKey, Plural> = {
  lines: { one: "{0} строка", few: "{0} строки", many: "{0} строк", other: "{0} строки" },
  finished: { one: "{0} завершился", other: "{0} завершились" },
  removed: { one: "{0} удалён", other: "{0} удалены" },
  faults: { one: "{0} отказ сегмента", few: "{0} отказа сегмента", many: "{0} отказов сегмента", other: "{0} отказа сегмента" },
  swaps: { one: "{0} откачка", few: "{0} откачки", many: "{0} откачек", other: "{0} откачки" },
  shortages: { one: "{0} нехватка", few: "{0} нехватки", many: "{0} нехваток", other: "{0} нехватки" },
  addressErrors: { one: "{0} ошибка адресации", few: "{0} ошибки адресации", many: "{0} ошибок адресации", other: "{0} ошибки адресации" },
  // after "из": the genitive
  ofEvents: { one: "{0} события", other: "{0} событий" },
  ofRuns: { one: "{0} запуска", other: "{0} запусков" },
};

const pluralRules: Record<Lang, Intl.PluralRules> = { en: new Intl.PluralRules("en"), ru: new Intl.PluralRules("ru") };

/// count with the words of key, in the form that the current language takes for it: "1 swap",
/// "2 swaps"; «1 откачка», «2 откачки», «5 откачек».
export function plural(key: PluralKey, count: number): string {
  const forms: Plural = current === "ru" ? ruPlurals[key] : enPlurals[key];
  const text = forms[pluralRules[current].select(count)] ?? forms.other;
  return text.replace("{0}", String(count));
}

const STORAGE_KEY = "vorlik.lang";
let current: Lang = initialLang();

function initialLang(): Lang {
  try {
    const stored = localStorage.getItem(STORAGE_KEY);
    if (stored === "ru" || stored === "en") {
      return stored;
    }
  } catch {
    // storage refused (a private window): follow the browser
  }
  return browserLang(navigator.languages?.length ? navigator.languages : [navigator.language]);
}

/// The first of the browser's languages that the page has, or English: a Ukrainian browser
/// that lists Russian after Ukrainian gets Russian.
export function browserLang(languages: readonly string[]): Lang {
  for (const tag of languages) {
    const primary = (tag ?? "").toLowerCase().split("-")[0];
    if (primary === "ru" || primary === "en") {
      return primary;
    }
  }
  return "en";
}

export function lang(): Lang {
  return current;
}

/// Switches the language and remembers the choice.
export function setLang(value: Lang): void {
  current = value;
  try {
    localStorage.setItem(STORAGE_KEY, value);
  } catch {
    // not remembered, but switched
  }
}

/// The text of key in the current language, with {0}, {1}, ... replaced by args.
export function t(key: Key, ...args: (string | number)[]): string {
  const table: Record<Key, string> = current === "ru" ? ru : en;
  return table[key].replace(/\{(\d+)\}/g, (_, i: string) => String(args[Number(i)]));
}

export type TextKey = Key;

let glossary: Glossary = {
  kinds: [], legend: [], quiz: [], timeline: [], step: [], experiment: [], metrics: [],
  aids: [], statsHeaders: [], statsDefinitions: [], statsUnits: [],
};

/// The engine's glossary, once it is loaded.
export function setGlossary(value: Glossary): void {
  glossary = value;
}

/// A term of the glossary's group in the current language, with %1, %2, ... replaced by
/// args, as Qt's arg() fills the window's texts (%10 is the tenth when there are ten);
/// empty until the glossary is loaded.
export function term(group: TermGroup, index: number, ...args: (string | number)[]): string {
  const entry = glossary[group][index];
  if (entry === undefined) {
    return "";
  }
  const text = entry[current === "ru" ? 1 : 0];
  return text.replace(/%(\d)(\d?)/g, (whole, a: string, b: string) => {
    if (b !== "" && Number(a + b) <= args.length) {
      return String(args[Number(a + b) - 1]);
    }
    return Number(a) >= 1 && Number(a) <= args.length ? String(args[Number(a) - 1]) + b : whole;
  });
}

/// The number of terms in the glossary's group; 0 until the glossary is loaded.
export function termCount(group: TermGroup): number {
  return glossary[group].length;
}

/// The unit (abi's StatsUnit) of statistics column column.
export function statsUnit(column: number): number {
  return glossary.statsUnits[column] ?? 0;
}

/// The name of event kind kind in the current language: in English the exports' own name,
/// in Russian the desktop's.
export function kindName(kind: number): string {
  return term("kinds", kind);
}
