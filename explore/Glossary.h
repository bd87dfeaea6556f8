#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/Trace.h"
#include "explore/TimelineStyle.h"
#include "trace/Explain.h"

/// The terms that both explorers show, in English and Russian: the kinds' names, the
/// timeline's legend and lane labels and the quiz's words. The window's Russian catalogue
/// (ui/translations/vorlik_ru.ts) translates the same English texts the same way, which a
/// test holds; the web page takes its words from here. "%1", "%2", ... stand for the
/// arguments, and "&" before a letter marks the window's shortcut (PlainText drops it).
namespace vorlik::explore {

/// One term: its English text, as the window's sources hold it, its Russian text, and the
/// part of the window that shows it (the context of the catalogue that translates it).
struct Term {
  std::string_view Context;
  std::string_view English;
  std::string_view Russian;

  std::string_view In(trace::Language lang) const {
    return lang == trace::Language::Russian ? Russian : English;
  }
};

/// The words of the quiz.
enum class QuizWord : std::uint8_t {
  Quiz,           ///< "Quiz": the mode and its pane
  QuizAction,     ///< "&Quiz": its toggle
  Questions,      ///< "&Questions:": the number asked
  Answer,         ///< "&Answer": the button
  NextQuestion,   ///< "&Next question"
  AfterLine,      ///< "Question %1 of %2, after line %3"
  AboutWholeRun,  ///< "Question %1 of %2, about the whole run"
  Process,        ///< "Process %1": a choice
  ProcessSegment, ///< "Process %1, segment %2": a choice
  Finished,       ///< "finished": a choice
  Removed,        ///< "removed": a choice
  Right,          ///< "Right."
  Wrong,          ///< "Wrong: the answer is %1."
  Score,          ///< "Score: %1 of %2."
  Ended,          ///< "The quiz ended: another run is shown."
  Hidden,         ///< "Hidden until the question is answered.": what a QuizMask hides
  StatsHidden,    ///< "The statistics are hidden until the quiz ends."
  Choose,         ///< "Choose an answer": the list of choices, none chosen
};

/// The labels of the timeline's lanes and axes.
enum class TimelineWord : std::uint8_t {
  ProcessLane,    ///< "P%1"
  Memory,         ///< "Memory": the memory lane
  Kb,             ///< "%1 KB"
  FreeCounter,    ///< "free (counter)"
  InMemory,       ///< "in memory"
  MemorySize,     ///< "memory size %1 KB"
  CounterWrapped, ///< "counter wrapped"
  ClockAxis,      ///< "Clock, ms"
};

/// The words of the step bar and the timeline's zoom.
enum class StepWord : std::uint8_t {
  FirstEvent,    ///< "&First event"
  PreviousEvent, ///< "&Previous event"
  NextEvent,     ///< "&Next event"
  LastEvent,     ///< "&Last event"
  PlaySpeed,     ///< "Pla&y speed:"
  EventsPerSec,  ///< "%1 events/s": a speed
  Event,         ///< "Event": the slider over the shown events
  ZoomIn,        ///< "Zoom &in"
  ZoomOut,       ///< "Zoom &out"
  FitWholeRun,   ///< "&Fit the whole run"
};

/// The columns of the statistics table, as both explorers show them.
enum class StatsColumn : std::uint8_t {
  Pid,
  Created,
  Ended,
  End,
  Turns,
  Cpu,
  Waiting,
  Turnaround,
  Segments,
  Deleted,
  Reads,
  Writes,
  Faults,
  Swapped,
  AddressErrors,
};

inline constexpr std::size_t kStatsColumnCount =
    static_cast<std::size_t>(StatsColumn::AddressErrors) + 1;

/// The unit of a statistics column's values.
enum class StatsUnit : std::uint8_t {
  None,  ///< a name or a number that counts nothing (the process, its end)
  Clock, ///< ms of the simulated clock
  Count, ///< how many times
};

/// The words that explain the simulated system beside the views: the quantum and the costs,
/// the memory map's legend and the statistics' units.
enum class AidWord : std::uint8_t {
  Costs,     ///< "Quantum %1 ms; costs, ms:\ncreate %2, ..., write %11"
  CostsWhy,  ///< where the quantum and the costs come from (%1: the longest duration)
  InMemory,  ///< "in memory": a segment of the memory map
  OnDisk,    ///< "on disk"
  Deleted,   ///< "deleted"
  UnitClock, ///< "Unit: ms of the simulated clock"
  UnitCount, ///< "Unit: a count"
};

/// The totals that two runs are compared by, in the order of CompareTotals
/// (explore/Compare.h): the ten of a sweep's summary, then three of one run.
enum class TotalWord : std::uint8_t {
  Lines,          ///< "log lines"
  EndClock,       ///< "end clock, ms"
  Finished,       ///< "processes finished"
  Removed,        ///< "processes removed"
  Turns,          ///< "turns"
  Faults,         ///< "segment faults"
  Swaps,          ///< "swaps"
  Shortages,      ///< "memory shortages"
  AddressErrors,  ///< "address errors"
  PeakUsed,       ///< "peak memory used, KB"
  Overcommitted,  ///< "free counter overcommitted (1: yes)"
  MeanTurnaround, ///< "mean turnaround, ms"
  MeanWaiting,    ///< "mean waiting time, ms"
};

/// The words of a comparison of two runs.
enum class CompareWord : std::uint8_t {
  Compare,    ///< "Compare": the view
  Total,      ///< "Total": the column of the captions
  Difference, ///< "Difference": right minus left
  Better,     ///< "better": marks the better value
  Side,       ///< "%1: seed %2, run %3; %4": a side's timeline (A or B, its model)
  Clock,      ///< "Clock of the memory maps, ms": the page's common clock field
  Totals,     ///< "Totals": the heading of the totals side by side
  Before,     ///< "Before its first event (%1 ms).": a side's map before its run began
};

/// The words of the address map of a sound memory.
enum class AddressWord : std::uint8_t {
  Title,       ///< "Memory by address"
  Free,        ///< "free %1 KB, largest hole %2 KB"
  Segment,     ///< "process %1, segment %2: %3–%4 KB (%5 KB)": a block's tooltip
  Hole,        ///< "hole: %1–%2 KB (%3 KB)"
  LargestHole, ///< "the largest hole"
  Block,       ///< "P%1.%2": a segment's label in its block
  After,       ///< "After event %1: %2": the map's caption at an event (%2: Free's words)
  Bar,         ///< "Main memory from 0 to %1 KB": the bar's name for a screen reader
};

/// The words of the Model dialog, the window's and the page's: its fields, each policy's
/// choices in its enum's order, and the caption of the standard model; from Open on,
/// the main window's control that opens it, then the page's own words (in explore's context).
enum class ModelWord : std::uint8_t {
  Title,          ///< "Model of the next Starts": the dialog
  SchedulerRr,    ///< "round robin: each in turn, a quantum at a time"
  SchedulerFcfs,  ///< "first come, first served: the earliest arrival until it ends"
  SchedulerSjf,   ///< "shortest job first: the shortest duration until it ends"
  SchedulerSrtf,  ///< "shortest remaining time, chosen again after every turn"
  OwnQuantum,     ///< "&Own quantum:"
  Ms,             ///< " ms": the quantum's suffix
  Quantum,        ///< "Quantum": the quantum's field
  QuantumNote,    ///< "Standard: the longest duration / 20, %1 ms. ..."
  DispatchDesign, ///< "one past the removed position: ..."
  DispatchSound,  ///< "on to the process moved into the removed position"
  MemoryDesign,   ///< "a count of free KB alone"
  MemorySound,    ///< "a range of addresses with holes: ..."
  FitFirst,       ///< "the lowest hole that fits"
  FitNext,        ///< "the first that fits from the last placement on"
  FitBest,        ///< "the smallest hole that fits"
  FitWorst,       ///< "the largest hole"
  Scheduler,      ///< "&Scheduler:"
  Dispatch,       ///< "&Dispatch after a removal:"
  Memory,         ///< "&Memory:"
  Fit,            ///< "&Placement:"
  StandardModel,  ///< "S&tandard model": the button
  Standard,       ///< "standard model": the caption of the standard model
  Open,           ///< "&Model...": the control that opens the dialog
  QuantumField,   ///< "&Quantum, ms (%1 to %2; empty: the longest duration / 20):": the page's
  Intro,          ///< what the dialog sets, on the page
  Apply,          ///< "&Apply": the page's button
  Cancel,         ///< "&Cancel": the page's button
  Following,      ///< "Next Starts: %1.": the page's line of the chosen model
  BadModel,       ///< "the model: %1.": a link's model that cannot be read
};

/// The words of the page's history of runs.
enum class HistoryWord : std::uint8_t {
  Count,          ///< "History (%1)"
  Empty,          ///< "No run yet."
  Entry,          ///< "seed %1, run %2: %3"
  CompareTicked,  ///< "Compare the two ticked runs"
  CompareModel,   ///< "Compare the shown run under the chosen model"
  NeedTwo,        ///< "Tick two runs to compare them."
  NeedOtherModel, ///< "Choose another model (Model...) to compare the shown run under it."
  Tick,           ///< "Compare": a run's tick, before its entry
};

/// The words of the experiment, the window's and the page's sweep.
enum class ExperimentWord : std::uint8_t {
  Experiment,     ///< "Experiment": the window, and the page's control that opens it
  Run,            ///< "&Run"
  Cancel,         ///< "&Cancel"
  SweepProcesses, ///< "Processes": the parameter to sweep
  SweepDuration,  ///< "Max duration, ms"
  SweepMemory,    ///< "Memory, KB"
  SweepSegment,   ///< "Max segment, KB"
  Sweep,          ///< "S&weep": the parameter's field
  From,           ///< "fr&om"
  To,             ///< "&to"
  Step,           ///< "st&ep"
  Processes,      ///< "&Processes": the fields of the parameters that stay
  Duration,       ///< "&Duration, ms"
  Memory,         ///< "&Memory, KB"
  Segment,        ///< "Se&gment, KB"
  Seeds,          ///< "Seeds &K"
  FirstSeed,      ///< "f&irst seed"
  Plot,           ///< "P&lot": the metric charted
  Mean,           ///< "%1, mean": the chart's line
  Interval,       ///< "%1, 95% interval": its band
  NotANumber,     ///< "%1 must be a whole number from %2 to %3."
  NameDuration,   ///< "Duration": a field in a message (Processes is SweepProcesses)
  NameMemory,     ///< "Memory"
  NameSegment,    ///< "Segment"
  NameFrom,       ///< "From"
  NameTo,         ///< "To"
  NameStep,       ///< "Step"
  NameSeeds,      ///< "Seeds"
  NameFirstSeed,  ///< "First seed"
  EmptyRange,     ///< "The range %1 is empty: from must not be greater than to."
  RangeBeyond,    ///< "The range %1 goes beyond the values of %2, %3 to %4."
  TooManyPoints,  ///< "The range %1 has %2 points; a sweep may have %3 at most."
  CannotSweep,    ///< "The range %1 cannot be swept."
  Playing,        ///< "Playing %1 runs..."
  OutOfMemory,    ///< "Out of memory."
  Against,        ///< "%1 against %2": the chart's title
  FixedProcesses, ///< "processes: %1"
  FixedDuration,  ///< "max duration: %1 ms"
  FixedMemory,    ///< "memory: %1 KB"
  FixedSegment,   ///< "max segment: %1 KB"
  Title,          ///< "%1; %2; seeds: %3 from %4"
  Close,          ///< "&Close"
};

/// The name of kind: in English the exports' own name ("segment-swapped", kEventKindNames),
/// in Russian its display name ("откачка сегмента").
const Term& KindTerm(EventKind kind);
/// What symbol stands for, as the legend says it.
const Term& LegendTerm(timeline::LegendSymbol symbol);
const Term& QuizTerm(QuizWord word);
const Term& TimelineTerm(TimelineWord word);
const Term& StepTerm(StepWord word);
const Term& AidTerm(AidWord word);
/// A statistics column's header, and its definition (the header's tooltip).
const Term& StatsHeaderTerm(StatsColumn column);
const Term& StatsDefinitionTerm(StatsColumn column);
/// The unit of column's values; the glossary says it by UnitTerm.
StatsUnit UnitOf(StatsColumn column);
/// "Unit: ...", for a unit other than None (which has no words: null).
const Term* UnitTerm(StatsUnit unit);
const Term& TotalTerm(TotalWord word);
const Term& CompareTerm(CompareWord word);
const Term& AddressTerm(AddressWord word);
const Term& ModelTerm(ModelWord word);
const Term& HistoryTerm(HistoryWord word);

const Term& ExperimentTerm(ExperimentWord word);
/// The words of metric number metric of trace::kSweepMetrics ("swaps"), or with
/// kSweepMetrics.size() of the share of runs overcommitted.
const Term& MetricTerm(std::size_t metric);

/// Every term of the glossary.
std::span<const Term> Glossary();

/// text without its shortcut marks: "&Quiz" gives "Quiz", "&&" gives "&".
std::string PlainText(std::string_view text);

/// text with "%1" to "%9" replaced by args[0] to args[8] (a missing one by nothing), as Qt's
/// QString::arg fills the window's texts.
std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

} // namespace vorlik::explore
