/*
 * Composes the explorer's explanatory texts in the language of the installed translation. The cost
 * texts combine a translated pattern with figures taken from the run's parameters, while the
 * column texts are picked by the column numbers of StatsTableModel. Column units are not decided
 * here but asked of the glossary, which works only while both number their columns alike. A column
 * number out of range yields an empty text, not an error.
 */
#include "ui/explorer/ExplorerTexts.h"

#include <QCoreApplication>

#include "explore/Glossary.h"
#include "ui/explorer/StatsTableModel.h"

namespace vorlik::ui::texts {

namespace {

// QT_TRANSLATE_NOOP only marks a literal for extraction and hands it back unchanged; the lookup
// happens here. The context must therefore be spelled the same in both places, or the translation
// isn't found and the English source text is shown.
QString Tr(const char* text) {
  return QCoreApplication::translate("vorlik::ui::ExplorerTexts", text);
}

} // namespace

QString CostsText(const SimParams& params, std::optional<std::uint32_t> quantum) {
  TimeCosts c = TimeCosts::FromMaxDuration(params.MaxDuration);
  // Only the displayed quantum is replaced. The costs still come from MaxDuration, so a variant
  // with quantum 7 shows 7 beside the same costs as the run without it.
  c.Quantum = quantum.value_or(c.Quantum);
  // Each arg call fills the lowest-numbered marker left, so the calls must follow the numbering
  // from %1 to %11. A translation may move the markers about in its sentence, but must keep their
  // numbers.
  return Tr(QT_TRANSLATE_NOOP(
                "vorlik::ui::ExplorerTexts",
                "Quantum %1 ms; costs, ms:\ncreate %2, kill %3, select %4, deattach %5, load %6, "
                "swap %7, new segment %8, delete %9, read %10, write %11"))
      .arg(c.Quantum)
      .arg(c.CreateCost)
      .arg(c.KillCost)
      .arg(c.SelectCost)
      .arg(c.DeattachCost)
      .arg(c.LoadSegmCost)
      .arg(c.SwapSegmCost)
      .arg(c.SegCreateCost)
      .arg(c.SegDeleteCost)
      .arg(c.ReadCost)
      .arg(c.WriteCost);
}

// This text and the next are looked up in the quiz pane's context, not through Tr, so one
// catalogue entry serves that context's wording and the explorer's.
QString QuizHidden() {
  return QCoreApplication::translate("vorlik::CQuizPane", "Hidden until the question is answered.");
}

QString QuizStatsHidden() {
  return QCoreApplication::translate("vorlik::CQuizPane",
                                     "The statistics are hidden until the quiz ends.");
}

// The duration is inserted as it is and the division is left for the reader: 1010 shows as "1010 /
// 20", which by the text's own rule is a quantum of 50.
QString CostsToolTip(const SimParams& params) {
  return Tr(QT_TRANSLATE_NOOP(
                "vorlik::ui::ExplorerTexts",
                "The quantum is the longest duration / 20 (%1 / 20), rounded down; each cost is a "
                "fraction of the quantum, rounded down. Every operation adds its cost to the "
                "clock; only a process's own actions (new segment, delete, read, write) add theirs "
                "to its used time, which decides its turns and its end.\n"
                "Each action of a process is one of the four with odds 1/4 (a deletion is drawn "
                "again while the process has only its first three segments); after each turn a "
                "new process is admitted with odds 1/2, and always when the queue is empty.\n"
                "F1 explains the whole system."))
      .arg(params.MaxDuration);
}

// A new column needs a case here, since without one it falls to the default and its header gets no
// definition.
QString StatsColumnDefinition(int column) {
  switch (column) {
  case StatsTableModel::Pid:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts",
                                "The process's number, from 1 in order of admission"));
  case StatsTableModel::Created:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts",
                                "The clock at its admission (its create event)"));
  case StatsTableModel::Ended:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts",
                                "The clock at its end (its kill-done event)"));
  case StatsTableModel::End:
    return Tr(QT_TRANSLATE_NOOP(
        "vorlik::ui::ExplorerTexts",
        "\"removed\" if an address error marked it for removal, \"finished\" otherwise"));
  case StatsTableModel::Turns:
    return Tr(
        QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts", "How many turns it had on the processor"));
  case StatsTableModel::Cpu:
    return Tr(QT_TRANSLATE_NOOP(
        "vorlik::ui::ExplorerTexts",
        "The clock time inside its turns: from each turn's start to its end (quantum "
        "used up, finished, or removed), the costs paid during the turn included"));
  // For a process created at 100 and ended at 400 with 120 of CPU, turnaround is 300 and waiting
  // is 180.
  case StatsTableModel::Waiting:
    return Tr(QT_TRANSLATE_NOOP(
        "vorlik::ui::ExplorerTexts",
        "Turnaround − CPU: the clock time of its life outside its own turns, while "
        "others run, while processes are admitted and while it is taken off the "
        "processor"));
  case StatsTableModel::Turnaround:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts",
                                "Ended − Created: from its admission to its end, on the clock"));
  case StatsTableModel::Segments:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts",
                                "The segments it created, the three of its admission included"));
  case StatsTableModel::Deleted:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts", "The segments it deleted"));
  case StatsTableModel::Reads:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts", "Its successful reads"));
  case StatsTableModel::Writes:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts", "Its successful writes"));
  case StatsTableModel::Faults:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts",
                                "Its segment faults: accesses that met a segment on disk"));
  case StatsTableModel::Swapped:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts",
                                "How often one of its segments was swapped out, whoever asked"));
  case StatsTableModel::AddressErrors:
    return Tr(
        QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts",
                          "Its address errors (each removes the process at the end of the turn)"));
  default:
    return {};
  }
}

// The table's columns are the glossary's, in its order.
static_assert(StatsTableModel::Pid == static_cast<int>(explore::StatsColumn::Pid) &&
              StatsTableModel::Turnaround == static_cast<int>(explore::StatsColumn::Turnaround) &&
              StatsTableModel::AddressErrors ==
                  static_cast<int>(explore::StatsColumn::AddressErrors) &&
              StatsTableModel::ColumnCount == static_cast<int>(explore::kStatsColumnCount));

// The range check comes before the cast, so that UnitOf is asked only about columns within the
// table. The cast itself relies on the matching order asserted above: if the numbering shifted, a
// column would show another one's unit.
QString StatsColumnUnit(int column) {
  if (column < 0 || column >= StatsTableModel::ColumnCount) {
    return {};
  }
  switch (explore::UnitOf(static_cast<explore::StatsColumn>(column))) {
  case explore::StatsUnit::Clock:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts", "Unit: ms of the simulated clock"));
  case explore::StatsUnit::Count:
    return Tr(QT_TRANSLATE_NOOP("vorlik::ui::ExplorerTexts", "Unit: a count"));
  // Columns without a unit leave the switch and get the same empty text as a column out of range.
  case explore::StatsUnit::None:
    break;
  }
  return {};
}

} // namespace vorlik::ui::texts
