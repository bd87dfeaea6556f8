// The texts of the model dialog, the history of runs and Compare, in Russian and English,
// in the page's language (i18n's lang). The policies' names are the engine's.
import { lang } from "./i18n";

const en = {
  modelButton: "Model…",
  modelTitle: "Model of the following runs",
  modelIntro: "The following Starts play the workload of the standard run under these policies. The standard model is rr with the quantum of the duration / 20, design dispatch and design memory.",
  modelScheduler: "Scheduler",
  schedulerRr: "round robin, a quantum per turn",
  schedulerFcfs: "the earliest arrival, until it ends",
  schedulerSjf: "the shortest duration, until it ends",
  schedulerSrtf: "the shortest remaining time, chosen again every turn",
  modelQuantum: "Quantum, ms ({0} to {1}; empty: the duration / 20)",
  modelDispatch: "Dispatch after a removal",
  dispatchDesign: "one past the removed position",
  dispatchSound: "the process moved into it",
  modelMemory: "Memory",
  memoryDesign: "a count of free KB",
  memorySound: "addresses with holes",
  modelFit: "Placement (sound memory)",
  fitFirst: "the lowest hole that fits",
  fitNext: "the first from the last placement on",
  fitBest: "the smallest hole that fits",
  fitWorst: "the largest hole",
  modelApply: "Apply",
  modelStandard: "Standard model",
  modelCancel: "Cancel",
  modelChosenStandard: "Following runs: the standard model.",
  modelChosen: "Following runs: {0}.",
  badModel: "the model: {0}.",
  historyTitle: "History",
  historyCount: "History ({0})",
  historyEmpty: "No run yet.",
  historyEntry: "seed {0}, run {1}: {2}",
  historyCompareTick: "Compare",
  historyCompare: "Compare the two ticked runs",
  historyCompareModel: "Compare the shown run under the chosen model",
  historyNeedTwo: "Tick two runs to compare them.",
  historyNeedOtherModel: "Choose another model (Model…) to compare the shown run under it.",
};

type Key = keyof typeof en;

const ru: Record<Key, string> = {
  modelButton: "Модель…",
  modelTitle: "Модель следующих запусков",
  modelIntro: "Следующие запуски играют нагрузку стандартного запуска по этим правилам. Стандартная модель — круговой планировщик с квантом в длительность / 20, исходный выбор после удаления и память-счётчик.",
  modelScheduler: "Планировщик",
  schedulerRr: "по кругу, квант на ход",
  schedulerFcfs: "первый пришедший, до завершения",
  schedulerSjf: "самый короткий, до завершения",
  schedulerSrtf: "выбирается заново на каждом ходу",
  modelQuantum: "Квант, мсек (от {0} до {1}; пусто — длительность / 20)",
  modelDispatch: "Выбор после удаления",
  dispatchDesign: "через одну позицию после удалённого",
  dispatchSound: "процесс, сдвинутый на его место",
  modelMemory: "Память",
  memoryDesign: "только число свободных Кбайт",
  memorySound: "адреса и дыры между сегментами",
  modelFit: "Размещение (память с адресами)",
  fitFirst: "самая нижняя дыра, в которую помещается",
  fitNext: "первая подходящая после последнего размещения",
  fitBest: "самая маленькая подходящая дыра",
  fitWorst: "самая большая дыра",
  modelApply: "Применить",
  modelStandard: "Стандартная модель",
  modelCancel: "Отмена",
  modelChosenStandard: "Следующие запуски: стандартная модель.",
  modelChosen: "Следующие запуски: {0}.",
  badModel: "модель: {0}.",
  historyTitle: "История",
  historyCount: "История ({0})",
  historyEmpty: "Запусков ещё не было.",
  historyEntry: "начальное число {0}, запуск {1}: {2}",
  historyCompareTick: "Сравнить",
  historyCompare: "Сравнить два отмеченных запуска",
  historyCompareModel: "Сравнить показанный запуск с выбранной моделью",
  historyNeedTwo: "Отметьте два запуска, чтобы сравнить их.",
  historyNeedOtherModel: "Выберите другую модель («Модель…»), чтобы сравнить с ней показанный запуск.",
};

/// The text of key in the page's language, with {0}, {1}, ... replaced by args.
export function vt(key: Key, ...args: (string | number)[]): string {
  const table: Record<Key, string> = lang() === "ru" ? ru : en;
  return table[key].replace(/\{(\d+)\}/g, (_, i: string) => String(args[Number(i)]));
}

export type VariantTextKey = Key;
