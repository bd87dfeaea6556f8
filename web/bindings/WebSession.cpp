// The engine, the log, the trace library and the explorers' layer (explore/) behind a small C
// interface for the web page. It takes plain numbers and hands back plain data: the exact
// bytes of the exports, texts in UTF-8 and a few JSON documents for the views. Each result
// lives in one buffer until the next call, at vk_result() with vk_result_size() bytes. The
// numbers that cross are named in web/bindings/Abi.h. The page keeps no rule of its own: the
// shown run, stepping, find and the quiz are explore's, as in the window.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cmdline/FieldRule.h"
#include "engine/Model.h"
#include "engine/SimContext.h"
#include "engine/SimParams.h"
#include "engine/Trace.h"
#include "engine/Variant.h"
#include "log/Cp1251.h"
#include "log/EventLog.h"
#include "explore/ExportNames.h"
#include "explore/Compare.h"
#include "explore/Glossary.h"
#include "explore/ModelLink.h"
#include "explore/QuizSession.h"
#include "explore/RunSession.h"
#include "explore/Stepper.h"
#include "explore/TimelineStyle.h"
#include "trace/AddressMap.h"
#include "trace/ChartTicks.h"
#include "trace/English.h"
#include "trace/EventFields.h"
#include "trace/Explain.h"
#include "trace/Handout.h"
#include "trace/MemoryMap.h"
#include "trace/Quiz.h"
#include "trace/Replay.h"
#include "trace/RunNumbering.h"
#include "trace/Stats.h"
#include "trace/Summary.h"
#include "trace/Sweep.h"
#include "trace/Timeline.h"
#include "web/bindings/Abi.h"

namespace vorlik::web {
namespace {

/// Appends JSON: numbers, punctuation and escaped texts.
class Json {
public:
  explicit Json(std::string& out) : Out_(out) {}
  Json& Raw(std::string_view s) {
    Out_ += s;
    return *this;
  }
  Json& Num(std::uint64_t v) {
    Out_ += std::to_string(v);
    return *this;
  }
  Json& Signed(std::int64_t v) {
    Out_ += std::to_string(v);
    return *this;
  }
  /// A string of UTF-8 text, escaped.
  Json& Str(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    Out_ += '"';
    for (const char c : s) {
      const auto u = static_cast<unsigned char>(c);
      if (c == '"' || c == '\\') {
        Out_ += '\\';
        Out_ += c;
      } else if (u < 0x20) {
        Out_ += "\\u00";
        Out_ += kHex[u >> 4];
        Out_ += kHex[u & 0xF];
      } else {
        Out_ += c;
      }
    }
    Out_ += '"';
    return *this;
  }

private:
  std::string& Out_;
};

/// An interface enum as the plain number that crosses to the page.
template <typename E> constexpr int Num(E e) {
  return static_cast<int>(e);
}

/// The language of a field's message, from the page's abi::Lang.
constexpr cmdline::MessageLanguage MessageLang(int lang) {
  return lang == Num(abi::Lang::Russian) ? cmdline::MessageLanguage::Russian
                                         : cmdline::MessageLanguage::English;
}

static_assert(Num(abi::MarkKind::SegmentFault) == Num(trace::MarkKind::SegmentFault) &&
              Num(abi::MarkKind::Swap) == Num(trace::MarkKind::Swap) &&
              Num(abi::MarkKind::AddressError) == Num(trace::MarkKind::AddressError) &&
              Num(abi::MarkKind::Finished) == Num(trace::MarkKind::Finished) &&
              Num(abi::MarkKind::Removed) == Num(trace::MarkKind::Removed) &&
              Num(abi::MarkKind::Shortage) == Num(trace::MarkKind::Shortage) &&
              explore::timeline::kMarkKindCount == 6);
static_assert(Num(abi::SegmentState::InMemory) == Num(trace::SegmentState::InMemory) &&
              Num(abi::SegmentState::OnDisk) == Num(trace::SegmentState::OnDisk) &&
              Num(abi::SegmentState::Deleted) == Num(trace::SegmentState::Deleted));
static_assert(Num(abi::MarkShape::TriangleDown) ==
                  Num(explore::timeline::MarkShape::TriangleDown) &&
              Num(abi::MarkShape::Diamond) == Num(explore::timeline::MarkShape::Diamond) &&
              Num(abi::MarkShape::Cross) == Num(explore::timeline::MarkShape::Cross) &&
              Num(abi::MarkShape::Disc) == Num(explore::timeline::MarkShape::Disc) &&
              Num(abi::MarkShape::Square) == Num(explore::timeline::MarkShape::Square));
static_assert(
    Num(abi::LegendSymbol::Life) == Num(explore::timeline::LegendSymbol::Life) &&
    Num(abi::LegendSymbol::Turn) == Num(explore::timeline::LegendSymbol::Turn) &&
    Num(abi::LegendSymbol::SegmentFault) == Num(explore::timeline::LegendSymbol::SegmentFault) &&
    Num(abi::LegendSymbol::Swap) == Num(explore::timeline::LegendSymbol::Swap) &&
    Num(abi::LegendSymbol::AddressError) == Num(explore::timeline::LegendSymbol::AddressError) &&
    Num(abi::LegendSymbol::Finished) == Num(explore::timeline::LegendSymbol::Finished) &&
    Num(abi::LegendSymbol::Removed) == Num(explore::timeline::LegendSymbol::Removed) &&
    Num(abi::LegendSymbol::Shortage) == Num(explore::timeline::LegendSymbol::Shortage) &&
    Num(abi::LegendSymbol::Free) == Num(explore::timeline::LegendSymbol::Free) &&
    Num(abi::LegendSymbol::InMemory) == Num(explore::timeline::LegendSymbol::InMemory) &&
    Num(abi::LegendSymbol::MemorySize) == Num(explore::timeline::LegendSymbol::MemorySize) &&
    Num(abi::LegendSymbol::Wrapped) == Num(explore::timeline::LegendSymbol::Wrapped) &&
    Num(abi::LegendSymbol::Overfull) == Num(explore::timeline::LegendSymbol::Overfull) &&
    Num(abi::LegendSymbol::Selected) == Num(explore::timeline::LegendSymbol::Selected) &&
    explore::timeline::kLegendSymbolCount == 14);
static_assert(Num(abi::QuizWord::Quiz) == Num(explore::QuizWord::Quiz) &&
              Num(abi::QuizWord::QuizAction) == Num(explore::QuizWord::QuizAction) &&
              Num(abi::QuizWord::Questions) == Num(explore::QuizWord::Questions) &&
              Num(abi::QuizWord::Answer) == Num(explore::QuizWord::Answer) &&
              Num(abi::QuizWord::NextQuestion) == Num(explore::QuizWord::NextQuestion) &&
              Num(abi::QuizWord::AfterLine) == Num(explore::QuizWord::AfterLine) &&
              Num(abi::QuizWord::AboutWholeRun) == Num(explore::QuizWord::AboutWholeRun) &&
              Num(abi::QuizWord::Process) == Num(explore::QuizWord::Process) &&
              Num(abi::QuizWord::ProcessSegment) == Num(explore::QuizWord::ProcessSegment) &&
              Num(abi::QuizWord::Finished) == Num(explore::QuizWord::Finished) &&
              Num(abi::QuizWord::Removed) == Num(explore::QuizWord::Removed) &&
              Num(abi::QuizWord::Right) == Num(explore::QuizWord::Right) &&
              Num(abi::QuizWord::Wrong) == Num(explore::QuizWord::Wrong) &&
              Num(abi::QuizWord::Score) == Num(explore::QuizWord::Score) &&
              Num(abi::QuizWord::Ended) == Num(explore::QuizWord::Ended) &&
              Num(abi::QuizWord::Hidden) == Num(explore::QuizWord::Hidden) &&
              Num(abi::QuizWord::StatsHidden) == Num(explore::QuizWord::StatsHidden) &&
              Num(abi::QuizWord::Choose) == Num(explore::QuizWord::Choose));
static_assert(Num(abi::TimelineWord::ProcessLane) == Num(explore::TimelineWord::ProcessLane) &&
              Num(abi::TimelineWord::Memory) == Num(explore::TimelineWord::Memory) &&
              Num(abi::TimelineWord::Kb) == Num(explore::TimelineWord::Kb) &&
              Num(abi::TimelineWord::FreeCounter) == Num(explore::TimelineWord::FreeCounter) &&
              Num(abi::TimelineWord::InMemory) == Num(explore::TimelineWord::InMemory) &&
              Num(abi::TimelineWord::MemorySize) == Num(explore::TimelineWord::MemorySize) &&
              Num(abi::TimelineWord::CounterWrapped) ==
                  Num(explore::TimelineWord::CounterWrapped) &&
              Num(abi::TimelineWord::ClockAxis) == Num(explore::TimelineWord::ClockAxis));
static_assert(Num(abi::StepWord::FirstEvent) == Num(explore::StepWord::FirstEvent) &&
              Num(abi::StepWord::PreviousEvent) == Num(explore::StepWord::PreviousEvent) &&
              Num(abi::StepWord::NextEvent) == Num(explore::StepWord::NextEvent) &&
              Num(abi::StepWord::LastEvent) == Num(explore::StepWord::LastEvent) &&
              Num(abi::StepWord::PlaySpeed) == Num(explore::StepWord::PlaySpeed) &&
              Num(abi::StepWord::EventsPerSec) == Num(explore::StepWord::EventsPerSec) &&
              Num(abi::StepWord::Event) == Num(explore::StepWord::Event) &&
              Num(abi::StepWord::ZoomIn) == Num(explore::StepWord::ZoomIn) &&
              Num(abi::StepWord::ZoomOut) == Num(explore::StepWord::ZoomOut) &&
              Num(abi::StepWord::FitWholeRun) == Num(explore::StepWord::FitWholeRun));
static_assert(Num(abi::CompareWord::Compare) == Num(explore::CompareWord::Compare) &&
              Num(abi::CompareWord::Total) == Num(explore::CompareWord::Total) &&
              Num(abi::CompareWord::Difference) == Num(explore::CompareWord::Difference) &&
              Num(abi::CompareWord::Better) == Num(explore::CompareWord::Better) &&
              Num(abi::CompareWord::Side) == Num(explore::CompareWord::Side) &&
              Num(abi::CompareWord::Clock) == Num(explore::CompareWord::Clock) &&
              Num(abi::CompareWord::Totals) == Num(explore::CompareWord::Totals) &&
              Num(abi::CompareWord::Before) == Num(explore::CompareWord::Before));
static_assert(Num(abi::AddressWord::Title) == Num(explore::AddressWord::Title) &&
              Num(abi::AddressWord::Free) == Num(explore::AddressWord::Free) &&
              Num(abi::AddressWord::Segment) == Num(explore::AddressWord::Segment) &&
              Num(abi::AddressWord::Hole) == Num(explore::AddressWord::Hole) &&
              Num(abi::AddressWord::LargestHole) == Num(explore::AddressWord::LargestHole) &&
              Num(abi::AddressWord::Block) == Num(explore::AddressWord::Block) &&
              Num(abi::AddressWord::After) == Num(explore::AddressWord::After) &&
              Num(abi::AddressWord::Bar) == Num(explore::AddressWord::Bar));
static_assert(Num(abi::ModelWord::Title) == Num(explore::ModelWord::Title) &&
              Num(abi::ModelWord::SchedulerRr) == Num(explore::ModelWord::SchedulerRr) &&
              Num(abi::ModelWord::SchedulerFcfs) == Num(explore::ModelWord::SchedulerFcfs) &&
              Num(abi::ModelWord::SchedulerSjf) == Num(explore::ModelWord::SchedulerSjf) &&
              Num(abi::ModelWord::SchedulerSrtf) == Num(explore::ModelWord::SchedulerSrtf) &&
              Num(abi::ModelWord::OwnQuantum) == Num(explore::ModelWord::OwnQuantum) &&
              Num(abi::ModelWord::Ms) == Num(explore::ModelWord::Ms) &&
              Num(abi::ModelWord::Quantum) == Num(explore::ModelWord::Quantum) &&
              Num(abi::ModelWord::QuantumNote) == Num(explore::ModelWord::QuantumNote) &&
              Num(abi::ModelWord::DispatchDesign) == Num(explore::ModelWord::DispatchDesign) &&
              Num(abi::ModelWord::DispatchSound) == Num(explore::ModelWord::DispatchSound) &&
              Num(abi::ModelWord::MemoryDesign) == Num(explore::ModelWord::MemoryDesign) &&
              Num(abi::ModelWord::MemorySound) == Num(explore::ModelWord::MemorySound) &&
              Num(abi::ModelWord::FitFirst) == Num(explore::ModelWord::FitFirst) &&
              Num(abi::ModelWord::FitNext) == Num(explore::ModelWord::FitNext) &&
              Num(abi::ModelWord::FitBest) == Num(explore::ModelWord::FitBest) &&
              Num(abi::ModelWord::FitWorst) == Num(explore::ModelWord::FitWorst) &&
              Num(abi::ModelWord::Scheduler) == Num(explore::ModelWord::Scheduler) &&
              Num(abi::ModelWord::Dispatch) == Num(explore::ModelWord::Dispatch) &&
              Num(abi::ModelWord::Memory) == Num(explore::ModelWord::Memory) &&
              Num(abi::ModelWord::Fit) == Num(explore::ModelWord::Fit) &&
              Num(abi::ModelWord::StandardModel) == Num(explore::ModelWord::StandardModel) &&
              Num(abi::ModelWord::Standard) == Num(explore::ModelWord::Standard) &&
              Num(abi::ModelWord::Open) == Num(explore::ModelWord::Open) &&
              Num(abi::ModelWord::QuantumField) == Num(explore::ModelWord::QuantumField) &&
              Num(abi::ModelWord::Intro) == Num(explore::ModelWord::Intro) &&
              Num(abi::ModelWord::Apply) == Num(explore::ModelWord::Apply) &&
              Num(abi::ModelWord::Cancel) == Num(explore::ModelWord::Cancel) &&
              Num(abi::ModelWord::Following) == Num(explore::ModelWord::Following) &&
              Num(abi::ModelWord::BadModel) == Num(explore::ModelWord::BadModel));
static_assert(Num(abi::HistoryWord::Count) == Num(explore::HistoryWord::Count) &&
              Num(abi::HistoryWord::Empty) == Num(explore::HistoryWord::Empty) &&
              Num(abi::HistoryWord::Entry) == Num(explore::HistoryWord::Entry) &&
              Num(abi::HistoryWord::CompareTicked) == Num(explore::HistoryWord::CompareTicked) &&
              Num(abi::HistoryWord::CompareModel) == Num(explore::HistoryWord::CompareModel) &&
              Num(abi::HistoryWord::NeedTwo) == Num(explore::HistoryWord::NeedTwo) &&
              Num(abi::HistoryWord::NeedOtherModel) == Num(explore::HistoryWord::NeedOtherModel) &&
              Num(abi::HistoryWord::Tick) == Num(explore::HistoryWord::Tick));
static_assert(Num(abi::AidWord::Costs) == Num(explore::AidWord::Costs) &&
              Num(abi::AidWord::CostsWhy) == Num(explore::AidWord::CostsWhy) &&
              Num(abi::AidWord::InMemory) == Num(explore::AidWord::InMemory) &&
              Num(abi::AidWord::OnDisk) == Num(explore::AidWord::OnDisk) &&
              Num(abi::AidWord::Deleted) == Num(explore::AidWord::Deleted) &&
              Num(abi::AidWord::UnitClock) == Num(explore::AidWord::UnitClock) &&
              Num(abi::AidWord::UnitCount) == Num(explore::AidWord::UnitCount));
static_assert(Num(abi::StatsUnit::None) == Num(explore::StatsUnit::None) &&
              Num(abi::StatsUnit::Clock) == Num(explore::StatsUnit::Clock) &&
              Num(abi::StatsUnit::Count) == Num(explore::StatsUnit::Count));
static_assert(Num(abi::AnswerInput::Choice) == Num(explore::AnswerInput::Choice) &&
              Num(abi::AnswerInput::Segments) == Num(explore::AnswerInput::Segments) &&
              Num(abi::AnswerInput::Number) == Num(explore::AnswerInput::Number));
static_assert(Num(abi::QuizMark::Unanswered) == Num(explore::Mark::Unanswered) &&
              Num(abi::QuizMark::Wrong) == Num(explore::Mark::Wrong) &&
              Num(abi::QuizMark::Right) == Num(explore::Mark::Right));
static_assert(Num(abi::Field::Count) == kParamSpecs.size() + 1,
              "the four parameters, then a quiz's questions");

/// One side of a comparison (vk_compare): a run replayed from its record, with its timeline.
struct ComparedRun {
  trace::RunInfo Info;
  std::vector<TraceEvent> Events;
  trace::Timeline Timeline;
};

/// The page's one instance: the simulated system, whose random source goes on from Start to
/// Start as in the window, the shown run (explore::RunSession) with the stepper over the
/// events that the table's filter shows, and the quiz about it.
struct Session {
  SimContext Context;
  trace::RunNumbering Numbering;
  /// The shown run's log, whole; Run tells how much of it is shown.
  EventLog Log;
  TraceRecorder Recorder;
  explore::RunSession Run;
  explore::EventFilter Filter;
  explore::Stepper Stepper;
  explore::QuizSession Quiz;
  /// The model of the following runs (vk_model).
  Model Policy;
  /// The shown run's memory as addresses, made at the first vk_address_map of a run that
  /// has them; it reads the run's events, so it goes before they do.
  std::optional<trace::AddressReplayer> Addresses;
  /// The two runs that Compare shows, left and right.
  std::vector<ComparedRun> Compared;
  /// Text that the page hands in (vk_input), UTF-8.
  std::string Input;
  std::string Result;

  /// True while part of the run is hidden, or a quiz is open: the statistics and the events
  /// file then come out empty (and the page hides the replay command and the link), as they
  /// would give away the answers of the questions about whole processes, which are asked
  /// with every line shown.
  bool Partial() const { return Run.Limited() || Quiz.Active(); }

  /// The stepper follows the events shown now, through the filter.
  void Restep() {
    Stepper.SetRun(Run.Shown(), &Run);
    Stepper.SetFilter(Filter);
  }
};

Session& TheSession() {
  static Session session;
  return session;
}

/// The accepted range and the first value of each number field (abi::Field), as the
/// window's: the parameters' from their table, then a quiz's question count.
constexpr std::array<std::array<std::uint32_t, 3>, Num(abi::Field::Count)> kFieldBounds = {{
    {kParamSpecs[0].Min, kParamSpecs[0].Max, kParamSpecs[0].Default},
    {kParamSpecs[1].Min, kParamSpecs[1].Max, kParamSpecs[1].Default},
    {kParamSpecs[2].Min, kParamSpecs[2].Max, kParamSpecs[2].Default},
    {kParamSpecs[3].Min, kParamSpecs[3].Max, kParamSpecs[3].Default},
    {trace::kMinQuestions, trace::kMaxQuestions, trace::kDefaultQuestions},
}};
static_assert(kParamSpecs[0].Member == &SimParams::ProcessCount &&
              kParamSpecs[1].Member == &SimParams::MaxDuration &&
              kParamSpecs[2].Member == &SimParams::MemorySize &&
              kParamSpecs[3].Member == &SimParams::MaxSegmentSize);

void AppendTimelineStyle(std::string& out) {
  using namespace explore::timeline;
  Json j(out);
  j.Raw("{\"marks\":[");
  for (std::size_t i = 0; i < kMarkStyles.size(); ++i) {
    j.Raw(i == 0 ? "{" : ",{").Raw("\"shape\":").Num(static_cast<unsigned>(kMarkStyles[i].Shape));
    j.Raw(",\"colour\":").Str(CssColour(kMarkStyles[i].Colour)).Raw("}");
  }
  // In abi::LaneColour order.
  const Rgb lanes[Num(abi::LaneColour::Count)] = {
      kLaneColours.Turn,     kLaneColours.Life,         kLaneColours.Free,
      kLaneColours.InMemory, kLaneColours.Reference,    kLaneColours.Wrap,
      kLaneColours.Cursor,   kLaneColours.SelectedLane, kLaneColours.Overfull};
  j.Raw("],\"lanes\":[");
  for (std::size_t i = 0; i < std::size(lanes); ++i) {
    j.Raw(i == 0 ? "" : ",").Str(CssColour(lanes[i]));
  }
  // In abi::MapColour order.
  const Rgb map[Num(abi::MapColour::Count)] = {kMapColours.InMemory, kMapColours.OnDisk,
                                               kMapColours.Deleted, kMapColours.DeletedHatch,
                                               kMapColours.Running};
  j.Raw("],\"map\":[");
  for (std::size_t i = 0; i < std::size(map); ++i) {
    j.Raw(i == 0 ? "" : ",").Str(CssColour(map[i]));
  }
  // Per EventKind: its row's colour and the mark drawn beside it, or null.
  j.Raw("],\"rows\":[");
  for (std::size_t i = 0; i < kEventKindCount; ++i) {
    const auto kind = static_cast<EventKind>(i);
    const std::optional<Rgb> colour = KindRowColour(kind);
    const std::optional<trace::MarkKind> mark = KindRowMark(kind);
    j.Raw(i == 0 ? "" : ",");
    if (!colour) {
      j.Raw("null");
      continue;
    }
    j.Raw("{\"colour\":").Str(CssColour(*colour)).Raw(",\"mark\":");
    if (mark) {
      j.Num(static_cast<unsigned>(*mark));
    } else {
      j.Raw("null");
    }
    j.Raw("}");
  }
  j.Raw("]}");
}

void AppendTerm(Json& j, const explore::Term& term, bool first) {
  j.Raw(first ? "[" : ",[").Str(explore::PlainText(term.English)).Raw(",");
  j.Str(explore::PlainText(term.Russian)).Raw("]");
}

/// Appends the terms term(0), term(1), ... term(count - 1) of one glossary group as a list.
template <typename TermOf> void AppendTerms(Json& j, std::size_t count, TermOf term) {
  for (std::size_t i = 0; i < count; ++i) {
    AppendTerm(j, term(i), i == 0);
  }
}

/// The terms of a group whose enum runs from 0 through last.
template <typename E> auto TermsThrough(E last, const explore::Term& (*term)(E)) {
  return std::pair{
      static_cast<std::size_t>(Num(last)) + 1,
      [term](std::size_t i) -> const explore::Term& { return term(static_cast<E>(i)); }};
}

/// The glossary's groups, each a list of [English, Russian] in its enum's order (the metrics
/// in trace::kSweepMetrics', then the share); the window's shortcut marks dropped.
void AppendGlossary(std::string& out) {
  using namespace explore;
  Json j(out);
  bool first = true;
  const auto group = [&j, &first](std::string_view name, const auto& terms) {
    j.Raw(first ? "{\"" : "],\"").Raw(name).Raw("\":[");
    first = false;
    AppendTerms(j, terms.first, terms.second);
  };
  group("kinds", std::pair{kEventKindCount, [](std::size_t i) -> const Term& {
                             return KindTerm(static_cast<EventKind>(i));
                           }});
  group("legend", std::pair{timeline::kLegendSymbols.size(), [](std::size_t i) -> const Term& {
                              return LegendTerm(timeline::kLegendSymbols[i]);
                            }});
  group("quiz", TermsThrough(QuizWord::Choose, &QuizTerm));
  group("timeline", TermsThrough(TimelineWord::ClockAxis, &TimelineTerm));
  group("step", TermsThrough(StepWord::FitWholeRun, &StepTerm));
  group("experiment", TermsThrough(ExperimentWord::Close, &ExperimentTerm));
  group("compare", TermsThrough(CompareWord::Before, &CompareTerm));
  group("address", TermsThrough(AddressWord::Bar, &AddressTerm));
  group("model", TermsThrough(ModelWord::BadModel, &ModelTerm));
  group("history", TermsThrough(HistoryWord::Tick, &HistoryTerm));
  group("metrics", std::pair{trace::kSweepMetrics.size() + 1, &MetricTerm});
  group("aids", TermsThrough(AidWord::UnitCount, &AidTerm));
  group("statsHeaders", std::pair{kStatsColumnCount, [](std::size_t i) -> const Term& {
                                    return StatsHeaderTerm(static_cast<StatsColumn>(i));
                                  }});
  group("statsDefinitions", std::pair{kStatsColumnCount, [](std::size_t i) -> const Term& {
                                        return StatsDefinitionTerm(static_cast<StatsColumn>(i));
                                      }});
  j.Raw("],\"statsUnits\":[");
  for (std::size_t i = 0; i < kStatsColumnCount; ++i) {
    j.Raw(i == 0 ? "" : ",").Num(static_cast<unsigned>(UnitOf(static_cast<StatsColumn>(i))));
  }
  j.Raw("]}");
}

void AppendTimeline(std::string& out, const trace::Timeline& t) {
  Json j(out);
  j.Raw("{\"memoryKb\":").Num(t.MemoryKb).Raw(",\"endTime\":").Num(t.EndTime);
  j.Raw(",\"lanes\":[");
  for (std::size_t i = 0; i < t.Lanes.size(); ++i) {
    const trace::Lane& lane = t.Lanes[i];
    j.Raw(i == 0 ? "{" : ",{");
    j.Raw("\"pid\":").Signed(lane.Pid).Raw(",\"createEvent\":").Num(lane.CreateEvent);
    j.Raw(",\"endEvent\":").Num(lane.EndEvent).Raw(",\"created\":").Num(lane.Created);
    j.Raw(",\"ended\":").Num(lane.Ended).Raw(",\"end\":").Str(trace::EndName(lane.End));
    j.Raw(",\"turns\":[");
    for (std::size_t k = 0; k < lane.Turns.size(); ++k) {
      const trace::TurnSpan& turn = lane.Turns[k];
      j.Raw(k == 0 ? "[" : ",[").Num(turn.Start).Raw(",").Num(turn.End).Raw(",");
      j.Num(turn.Event).Raw(",").Num(turn.EndEvent).Raw("]");
    }
    j.Raw("],\"marks\":[");
    for (std::size_t k = 0; k < lane.Marks.size(); ++k) {
      const trace::Mark& mark = lane.Marks[k];
      j.Raw(k == 0 ? "[" : ",[").Num(static_cast<unsigned>(mark.Kind)).Raw(",");
      j.Num(mark.Event).Raw(",").Num(mark.Time).Raw("]");
    }
    j.Raw("]}");
  }
  // The memory lane as three parallel arrays, one entry per event.
  j.Raw("],\"memory\":{\"time\":[");
  for (std::size_t i = 0; i < t.Memory.size(); ++i) {
    j.Raw(i == 0 ? "" : ",").Num(t.Memory[i].Time);
  }
  j.Raw("],\"freeKb\":[");
  for (std::size_t i = 0; i < t.Memory.size(); ++i) {
    j.Raw(i == 0 ? "" : ",").Num(t.Memory[i].FreeKb);
  }
  j.Raw("],\"overcommitted\":[");
  for (std::size_t i = 0; i < t.Memory.size(); ++i) {
    j.Raw(i == 0 ? "" : ",").Num(t.Memory[i].Overcommitted ? 1 : 0);
  }
  j.Raw("]},\"shortages\":[");
  for (std::size_t i = 0; i < t.Shortages.size(); ++i) {
    j.Raw(i == 0 ? "[" : ",[").Num(t.Shortages[i].Event).Raw(",").Num(t.Shortages[i].Time);
    j.Raw("]");
  }
  j.Raw("],\"times\":[");
  for (std::size_t i = 0; i < t.Times.size(); ++i) {
    j.Raw(i == 0 ? "" : ",").Num(t.Times[i]);
  }
  j.Raw("]}");
}

void AppendStats(std::string& out, const trace::RunStats& st) {
  Json j(out);
  j.Raw("{\"meanTurnaround\":")
      .Str(trace::FormatMean(st.TurnaroundSum, st.Processes.size()))
      .Raw(",\"meanWaiting\":")
      .Str(trace::FormatMean(st.WaitingSum, st.Processes.size()));
  const trace::RunTotals& t = st.Totals;
  j.Raw(",\"totals\":{\"lines\":").Num(t.Lines).Raw(",\"endClock\":").Num(t.EndClock);
  j.Raw(",\"finished\":").Num(t.Finished).Raw(",\"removed\":").Num(t.Removed);
  j.Raw(",\"turns\":").Num(t.Turns).Raw(",\"faults\":").Num(t.Faults);
  j.Raw(",\"swaps\":").Num(t.Swaps).Raw(",\"shortages\":").Num(t.Shortages);
  j.Raw(",\"addressErrors\":").Num(t.AddressErrors).Raw(",\"peakUsedKb\":").Num(t.PeakUsedKb);
  j.Raw(",\"overcommitted\":").Raw(t.Overcommitted ? "true" : "false").Raw("},\"processes\":[");
  for (std::size_t i = 0; i < st.Processes.size(); ++i) {
    const trace::ProcessStats& p = st.Processes[i];
    j.Raw(i == 0 ? "[" : ",[").Signed(p.Pid);
    for (std::uint32_t v : {p.Created, p.Ended}) {
      j.Raw(",").Num(v);
    }
    j.Raw(",").Str(trace::EndName(p.End));
    for (std::uint32_t v : {p.Turns, p.Cpu, p.Waiting, p.Turnaround, p.Segments, p.Deleted, p.Reads,
                            p.Writes, p.Faults, p.Swapped, p.AddressErrors}) {
      j.Raw(",").Num(v);
    }
    j.Raw("]");
  }
  j.Raw("]}");
}

/// The map as JSON; with counterHidden (a quiz's QuizMask::HidesFree) its free-memory
/// counter and memory in use are null.
void AppendMemoryMap(std::string& out, const trace::MemoryMap& map, bool counterHidden) {
  Json j(out);
  j.Raw("{\"running\":").Signed(map.Running).Raw(",\"clock\":").Num(map.Clock);
  if (counterHidden) {
    j.Raw(",\"freeKb\":null,\"residentKb\":null");
  } else {
    j.Raw(",\"freeKb\":").Num(map.FreeKb).Raw(",\"residentKb\":").Num(map.ResidentKb);
  }
  j.Raw(",\"processes\":[");
  for (std::size_t i = 0; i < map.Processes.size(); ++i) {
    const trace::ProcessView& p = map.Processes[i];
    j.Raw(i == 0 ? "{" : ",{").Raw("\"pid\":").Signed(p.Pid);
    j.Raw(",\"queued\":").Raw(p.Queued ? "true" : "false").Raw(",\"segments\":[");
    for (std::size_t k = 0; k < p.Segments.size(); ++k) {
      j.Raw(k == 0 ? "[" : ",[").Num(p.Segments[k].SizeKb).Raw(",");
      j.Num(static_cast<unsigned>(p.Segments[k].State)).Raw("]");
    }
    j.Raw("]}");
  }
  j.Raw("]}");
}

/// A model as the page keeps it: each policy by its enum's number, the quantum null when
/// none is chosen.
void AppendModel(std::string& out, const Model& m) {
  Json j(out);
  j.Raw("{\"scheduler\":").Num(static_cast<unsigned>(m.Sched)).Raw(",\"quantum\":");
  if (m.Quantum) {
    j.Num(*m.Quantum);
  } else {
    j.Raw("null");
  }
  j.Raw(",\"dispatch\":").Num(static_cast<unsigned>(m.Dispatch));
  j.Raw(",\"memory\":").Num(static_cast<unsigned>(m.Memory));
  j.Raw(",\"fit\":").Num(static_cast<unsigned>(m.Fit)).Raw("}");
}

template <std::size_t N> void AppendNames(Json& j, const std::array<std::string_view, N>& names) {
  for (std::size_t i = 0; i < N; ++i) {
    j.Raw(i == 0 ? "[" : ",").Str(names[i]);
  }
  j.Raw("]");
}

void AppendPolicies(std::string& out) {
  Json j(out);
  j.Raw("{\"scheduler\":");
  AppendNames(j, kSchedulerNames);
  j.Raw(",\"dispatch\":");
  AppendNames(j, kRuleNames);
  j.Raw(",\"memory\":");
  AppendNames(j, kRuleNames);
  j.Raw(",\"fit\":");
  AppendNames(j, kFitNames);
  // Each policy's names in Russian, in the same order.
  const auto ru = [&j](auto first, std::size_t count) {
    using E = decltype(first);
    for (std::size_t i = 0; i < count; ++i) {
      j.Raw(i == 0 ? "[" : ",")
          .Str(explore::PolicyName(static_cast<E>(i), trace::Language::Russian));
    }
    j.Raw("]");
  };
  j.Raw(",\"ru\":{\"scheduler\":");
  ru(Scheduler{}, kSchedulerNames.size());
  j.Raw(",\"dispatch\":");
  ru(DispatchRule{}, kRuleNames.size());
  j.Raw(",\"memory\":");
  ru(MemoryRule{}, kRuleNames.size());
  j.Raw(",\"fit\":");
  ru(FitRule{}, kFitNames.size());
  j.Raw("}");
  // Which schedulers take a quantum and which memories have addresses for a fit, by the
  // engine's own rules, so that the dialog enables its fields as the runner checks them.
  j.Raw(",\"takesQuantum\":");
  for (std::size_t i = 0; i < kSchedulerNames.size(); ++i) {
    j.Raw(i == 0 ? "[" : ",").Raw(UsesQuantum(static_cast<Scheduler>(i)) ? "true" : "false");
  }
  j.Raw("],\"takesFit\":");
  for (std::size_t i = 0; i < kRuleNames.size(); ++i) {
    j.Raw(i == 0 ? "[" : ",").Raw(KeepsAddresses(static_cast<MemoryRule>(i)) ? "true" : "false");
  }
  j.Raw("]");
  j.Raw(",\"quantumMin\":").Num(kMinQuantum).Raw(",\"quantumMax\":").Num(kMaxQuantum).Raw("}");
}

constexpr trace::Language LanguageOf(int lang) {
  return lang == Num(abi::Lang::Russian) ? trace::Language::Russian : trace::Language::English;
}

void AppendAddressMap(std::string& out, const trace::AddressMap& map) {
  Json j(out);
  j.Raw("{\"memoryKb\":").Num(map.MemoryKb).Raw(",\"freeKb\":").Num(map.FreeKb);
  j.Raw(",\"largestHoleKb\":").Num(map.LargestHoleKb).Raw(",\"largestHole\":");
  if (map.LargestHole) {
    j.Num(*map.LargestHole);
  } else {
    j.Raw("null");
  }
  j.Raw(",\"blocks\":[");
  for (std::size_t i = 0; i < map.Blocks.size(); ++i) {
    const trace::AddressBlock& b = map.Blocks[i];
    j.Raw(i == 0 ? "[" : ",[").Num(b.BaseKb).Raw(",").Num(b.SizeKb).Raw(",").Signed(b.Pid);
    j.Raw(",").Num(b.Segment).Raw("]");
  }
  j.Raw("]}");
}

/// A run record from the page: run, seed, the four parameters, then the model's five numbers
/// (as vk_model takes them); none when one is out of its range.
std::optional<trace::RunInfo> RecordFrom(const double* v) {
  const auto whole = [](double x, double max) {
    return x >= 0 && x <= max && x == static_cast<double>(static_cast<std::uint64_t>(x));
  };
  constexpr double kU32 = 4294967295.0;
  for (int i = 0; i < 6; ++i) {
    if (!whole(v[i], kU32)) {
      return std::nullopt;
    }
  }
  const SimParams params{static_cast<std::uint32_t>(v[2]), static_cast<std::uint32_t>(v[3]),
                         static_cast<std::uint32_t>(v[4]), static_cast<std::uint32_t>(v[5])};
  if (v[0] < 1 || !ParamsInRange(params) || !whole(v[6], kSchedulerNames.size() - 1) ||
      !whole(v[8], kRuleNames.size() - 1) || !whole(v[9], kRuleNames.size() - 1) ||
      !whole(v[10], kFitNames.size() - 1) ||
      (v[7] >= 0 && !(whole(v[7], kMaxQuantum) && v[7] >= kMinQuantum))) {
    return std::nullopt;
  }
  Model m;
  m.Sched = static_cast<Scheduler>(v[6]);
  if (v[7] >= 0) {
    m.Quantum = static_cast<std::uint32_t>(v[7]);
  }
  m.Dispatch = static_cast<DispatchRule>(v[8]);
  m.Memory = static_cast<MemoryRule>(v[9]);
  m.Fit = static_cast<FitRule>(v[10]);
  trace::RunInfo info{static_cast<std::uint32_t>(v[0]), static_cast<std::uint32_t>(v[1]), params};
  if (!IsDesignModel(m, params)) {
    info.Variant = Normalized(m, params);
  }
  return info;
}

void AppendPair(Json& j, const explore::Term& term) {
  j.Raw("[").Str(explore::PlainText(term.English)).Raw(",");
  j.Str(explore::PlainText(term.Russian)).Raw("]");
}

/// An event index from the page: -1 (or anything negative) for none.
std::optional<std::size_t> EventIndex(double index) {
  if (!(index >= 0)) {
    return std::nullopt;
  }
  return static_cast<std::size_t>(index);
}

/// The name of a handout row's style, the class the page prints it with.
std::string_view StyleName(trace::HandoutStyle style) {
  switch (style) {
  case trace::HandoutStyle::Title:
    return "title";
  case trace::HandoutStyle::Text:
    return "text";
  case trace::HandoutStyle::Heading:
    return "heading";
  case trace::HandoutStyle::Log:
    return "log";
  case trace::HandoutStyle::Question:
    return "question";
  case trace::HandoutStyle::Answer:
    return "answer";
  case trace::HandoutStyle::Box:
    return "box";
  case trace::HandoutStyle::Blank:
    break;
  }
  return "blank";
}

/// The handout as JSON: {"title":T,"pages":[{"rows":[[style,height,text],...],"footer":F}]}.
void AppendHandout(std::string& out, const trace::Handout& handout) {
  Json j(out);
  j.Raw("{\"title\":").Str(handout.Title).Raw(",\"pages\":[");
  for (std::size_t p = 0; p < handout.Pages.size(); ++p) {
    const trace::HandoutPage& page = handout.Pages[p];
    j.Raw(p == 0 ? "{\"rows\":[" : ",{\"rows\":[");
    for (std::size_t r = 0; r < page.Rows.size(); ++r) {
      const trace::HandoutRow& row = page.Rows[r];
      j.Raw(r == 0 ? "[" : ",[").Str(StyleName(row.Style)).Raw(",").Num(row.Height).Raw(",");
      j.Str(row.Text).Raw("]");
    }
    j.Raw("],\"footer\":").Str(page.Footer).Raw("}");
  }
  j.Raw("]}");
}

} // namespace
} // namespace vorlik::web

using vorlik::web::TheSession;

extern "C" {

/// The result of the last call that produced one.
const char* vk_result() {
  return TheSession().Result.data();
}
std::size_t vk_result_size() {
  return TheSession().Result.size();
}

/// Seeds the random source (as vorlik --seed); the next run is run 1 of seed.
void vk_seed(std::uint32_t seed) {
  vorlik::web::Session& s = TheSession();
  s.Context.Random.Seed(seed);
  s.Numbering.Seeded(seed);
}

/// The random source's state now.
std::uint32_t vk_random_state() {
  return TheSession().Context.Random.State();
}

/// The seed by the clock rule for a UTC time, so that the page seeds as the window does.
std::uint32_t vk_seed_from_utc(std::uint32_t hour, std::uint32_t second, std::uint32_t day) {
  return vorlik::SeedFromUtc(hour, second, day);
}

/// Sets the model of the following runs (vk_run): each policy by its enum's number, quantum
/// negative for none. Returns 1, or 0 for a number outside its enum or the quantum's range,
/// which leaves the model as it was.
int vk_model(int scheduler, double quantum, int dispatch, int memory, int fit) {
  using namespace vorlik;
  const auto in = [](int v, std::size_t count) {
    return v >= 0 && static_cast<std::size_t>(v) < count;
  };
  if (!in(scheduler, kSchedulerNames.size()) || !in(dispatch, kRuleNames.size()) ||
      !in(memory, kRuleNames.size()) || !in(fit, kFitNames.size()) ||
      (quantum >= 0 && !(quantum >= kMinQuantum && quantum <= kMaxQuantum))) {
    return 0;
  }
  Model m;
  m.Sched = static_cast<Scheduler>(scheduler);
  if (quantum >= 0) {
    m.Quantum = static_cast<std::uint32_t>(quantum);
  }
  m.Dispatch = static_cast<DispatchRule>(dispatch);
  m.Memory = static_cast<MemoryRule>(memory);
  m.Fit = static_cast<FitRule>(fit);
  TheSession().Policy = m;
  return 1;
}

/// Reads the model's link form given through vk_input (explore::ParseModelLink): returns 1
/// with the model as the result (JSON: each policy's number, the quantum or null), or -1 with
/// the reason in lang (abi::Lang).
int vk_parse_model(int lang) {
  using namespace vorlik;
  web::Session& s = TheSession();
  const explore::ModelLinkResult r = explore::ParseModelLink(s.Input, web::LanguageOf(lang));
  s.Result.clear();
  if (!r.Policy) {
    s.Result = r.Error;
    return -1;
  }
  web::AppendModel(s.Result, *r.Policy);
  return 1;
}

/// Plays one run with the given parameters under the model set last (vk_model) and shows it
/// whole, with every event shown by the filter; a quiz about the run before ends. Returns an
/// abi::RunStatus; on a failure the message is the result. (The page's module is built without
/// exception catching, so there a throw stops the module instead, and the page's worker goes on in
/// a fresh one.)
int vk_run(std::uint32_t n, std::uint32_t d, std::uint32_t m, std::uint32_t g) {
  using namespace vorlik;
  using web::Num;
  using web::abi::RunStatus;
  web::Session& s = TheSession();
  const SimParams params{n, d, m, g};
  if (!ParamsInRange(params)) {
    s.Result = "The parameters lie outside the accepted ranges.";
    return Num(RunStatus::BadParams);
  }
  try {
    trace::RunOrigin origin = s.Numbering.Next(params, s.Context.Random.State());
    if (!IsDesignModel(s.Policy, params)) {
      origin.Info.Variant = Normalized(s.Policy, params);
    }
    s.Quiz.Abandon();
    s.Addresses.reset();
    s.Run.Clear();
    s.Filter = {};
    s.Restep();
    s.Log.Clear();
    s.Recorder.Events.clear();
    PlayRun(s.Context, params, s.Policy, &s.Log, &s.Recorder);
    s.Run.SetRun(origin, std::move(s.Recorder.Events));
    s.Recorder.Events = {};
    s.Restep();
    s.Result.clear();
    return Num(RunStatus::Ok);
  } catch (const std::bad_alloc&) {
    s.Result = "Out of memory.";
    return Num(RunStatus::OutOfMemory);
  } catch (const std::exception& e) {
    s.Result = e.what();
    return Num(RunStatus::Failed);
  }
}

/// Plays one run with the given parameters as vk_run does, for the numbering and the random
/// source, but shows nothing of it: no line is formatted and no event kept, as the runner
/// plays the runs before the last of --runs K; the shown run and a quiz about it end.
/// Returns an abi::RunStatus; on a failure the message is the result.
int vk_run_unshown(std::uint32_t n, std::uint32_t d, std::uint32_t m, std::uint32_t g) {
  using namespace vorlik;
  using web::Num;
  using web::abi::RunStatus;
  web::Session& s = TheSession();
  const SimParams params{n, d, m, g};
  if (!ParamsInRange(params)) {
    s.Result = "The parameters lie outside the accepted ranges.";
    return Num(RunStatus::BadParams);
  }
  try {
    s.Numbering.Next(params, s.Context.Random.State());
    s.Quiz.Abandon();
    if (s.Run.HasRun()) {
      s.Run.Clear();
      s.Filter = {};
      s.Restep();
      s.Log.Clear();
    }
    s.Context.RunWithoutLog(params);
    s.Result.clear();
    return Num(RunStatus::Ok);
  } catch (const std::bad_alloc&) {
    s.Result = "Out of memory.";
    return Num(RunStatus::OutOfMemory);
  } catch (const std::exception& e) {
    s.Result = e.what();
    return Num(RunStatus::Failed);
  }
}

/// Plays runs with the given parameters into a log without observer, as the runner does: the
/// engine's speed, for the benchmark. With count, also counts the lines they wrote (which
/// takes time of its own: time a run without it) and returns that number; else 0.
double vk_bench(std::uint32_t runs, std::uint32_t n, std::uint32_t d, std::uint32_t m,
                std::uint32_t g, int count) {
  using namespace vorlik;
  web::Session& s = TheSession();
  EventLog scratch;
  double lines = 0;
  for (std::uint32_t i = 0; i < runs; ++i) {
    scratch.Clear();
    s.Context.RunSimulation(SimParams{n, d, m, g}, scratch);
    if (count != 0) {
      const std::string_view text = scratch.Text();
      lines += static_cast<double>(std::count(text.begin(), text.end(), '\n'));
    }
  }
  return lines;
}

/// A fact of the shown run (abi::RunInfo); 0 for an unknown one.
double vk_run_info(int what) {
  using vorlik::web::abi::RunInfo;
  const vorlik::web::Session& s = TheSession();
  if (!s.Run.HasRun()) {
    return 0;
  }
  switch (static_cast<RunInfo>(what)) {
  case RunInfo::Run:
    return s.Run.Info().Run;
  case RunInfo::Seed:
    return s.Run.Info().Seed;
  case RunInfo::FromState:
    return s.Run.Origin().FromState ? 1 : 0;
  case RunInfo::EventCount:
    return static_cast<double>(s.Run.ShownSize());
  case RunInfo::LargestTableKb:
    return static_cast<double>(s.Run.Timeline().LargestTableKb);
  case RunInfo::Partial:
    return s.Partial() ? 1 : 0;
  case RunInfo::Addresses:
    return vorlik::trace::HasAddresses(s.Run.Info()) ? 1 : 0;
  default:
    break;
  }
  // The costs come from the longest duration; a variant's model may set its own quantum.
  const vorlik::trace::RunInfo& info = s.Run.Info();
  const std::uint32_t duration = info.Params.MaxDuration;
  vorlik::TimeCosts c = vorlik::TimeCosts::FromMaxDuration(duration);
  if (info.Variant) {
    c.Quantum = vorlik::QuantumOf(*info.Variant, info.Params);
  }
  switch (static_cast<RunInfo>(what)) {
  case RunInfo::Quantum:
    return c.Quantum;
  case RunInfo::CreateCost:
    return c.CreateCost;
  case RunInfo::KillCost:
    return c.KillCost;
  case RunInfo::SelectCost:
    return c.SelectCost;
  case RunInfo::DeattachCost:
    return c.DeattachCost;
  case RunInfo::LoadSegmCost:
    return c.LoadSegmCost;
  case RunInfo::SwapSegmCost:
    return c.SwapSegmCost;
  case RunInfo::SegCreateCost:
    return c.SegCreateCost;
  case RunInfo::SegDeleteCost:
    return c.SegDeleteCost;
  case RunInfo::ReadCost:
    return c.ReadCost;
  case RunInfo::WriteCost:
    return c.WriteCost;
  case RunInfo::MaxDuration:
    return duration;
  default:
    return 0;
  }
}

/// Makes one of the shown run's texts (abi::Text) the result; returns its size.
std::size_t vk_text(int what) {
  using namespace vorlik;
  using web::abi::Text;
  web::Session& s = TheSession();
  std::string& out = s.Result;
  out.clear();
  const Text text = static_cast<Text>(what);
  // The texts that need no run.
  switch (text) {
  case Text::Glossary:
    web::AppendGlossary(out);
    return out.size();
  case Text::TimelineStyle:
    web::AppendTimelineStyle(out);
    return out.size();
  case Text::Policies:
    web::AppendPolicies(out);
    return out.size();
  default:
    break;
  }
  const explore::RunSession& run = s.Run;
  if (!run.HasRun()) {
    return 0;
  }
  const bool whole = !s.Partial();
  switch (text) {
  case Text::Log:
    out.assign(run.ShownLog(s.Log.Text()));
    break;
  case Text::LogUtf8:
    AppendCp1251AsUtf8(run.ShownLog(s.Log.Text()), out);
    break;
  case Text::English:
    trace::AppendEnglishLog(out, run.Shown(), "\n");
    break;
  case Text::RussianLines:
    for (const TraceEvent& e : run.Shown()) {
      trace::AppendLogLine(out, e, trace::Language::Russian);
      out += "\r\n";
    }
    break;
  case Text::StatsCsv:
    if (whole) {
      out = run.StatsCsv();
    }
    break;
  case Text::EventsJsonl:
    if (whole) {
      out = run.EventsJsonLines();
    }
    break;
  case Text::Stats:
    if (whole) {
      web::AppendStats(out, run.Stats());
    }
    break;
  case Text::ReplayCommand:
    out = trace::ReplayCommand(run.Info());
    break;
  case Text::Timeline: {
    // Without what the quiz hides: the memory lane ends before a hidden counter.
    const explore::QuizMask mask = s.Quiz.Mask();
    if (mask.Free) {
      trace::Timeline timeline = run.Timeline();
      explore::HideMasked(timeline, mask);
      web::AppendTimeline(out, timeline);
    } else {
      web::AppendTimeline(out, run.Timeline());
    }
    break;
  }
  case Text::StatsCsvName:
    out = explore::ExportName(run.Info(), explore::kStatsSuffix);
    break;
  case Text::EventsJsonlName:
    out = explore::ExportName(run.Info(), explore::kEventsSuffix);
    break;
  case Text::TimelineSvgName:
    out = explore::ExportName(run.Info(), explore::kTimelineSvgSuffix);
    break;
  case Text::TimelinePngName:
    out = explore::ExportName(run.Info(), explore::kTimelinePngSuffix);
    break;
  case Text::ModelLink:
    if (run.Info().Variant) {
      out = explore::FormatModelLink(*run.Info().Variant, run.Info().Params);
    }
    break;
  case Text::ModelCaptionEn:
  case Text::ModelCaptionRu:
    if (run.Info().Variant) {
      out = explore::ModelCaption(*run.Info().Variant, run.Info().Params,
                                  text == Text::ModelCaptionRu ? trace::Language::Russian
                                                               : trace::Language::English);
    }
    break;
  case Text::Model:
    if (run.Info().Variant) {
      web::AppendModel(out, *run.Info().Variant);
    }
    break;
  case Text::Glossary:
  case Text::TimelineStyle:
  case Text::Policies:
    break;
  }
  return out.size();
}

/// The shown run's events as a table of 32-bit columns (abi::Column), one row per event.
/// Where the quiz hides the counter (QuizMask::HidesFree) the row carries no FreeKb, so that
/// the answer is not in the page's data either. Returns the result's size in bytes.
std::size_t vk_event_table() {
  using namespace vorlik;
  using web::Num;
  using web::abi::Column;
  using web::abi::EventFlag;
  web::Session& s = TheSession();
  std::string& out = s.Result;
  out.clear();
  std::vector<std::uint32_t> row(Num(Column::Count));
  const auto flag = [](bool has, EventFlag f) { return has ? static_cast<std::uint32_t>(f) : 0u; };
  const explore::QuizMask mask = s.Quiz.Mask();
  const std::span<const TraceEvent> shown = s.Run.Shown();
  for (std::size_t i = 0; i < shown.size(); ++i) {
    const TraceEvent& e = shown[i];
    const bool free = !mask.HidesFree(i);
    row[Num(Column::Kind)] = static_cast<std::uint32_t>(e.Kind);
    row[Num(Column::Flags)] = flag(KindHasPid(e.Kind), EventFlag::Pid) |
                              flag(trace::KindHasSegment(e.Kind), EventFlag::Segment) |
                              flag(trace::KindHasSize(e.Kind), EventFlag::Size) |
                              flag(free, EventFlag::Free);
    row[Num(Column::Clock)] = e.Clock;
    row[Num(Column::FreeKb)] = free ? e.FreeKb : 0;
    row[Num(Column::Pid)] = static_cast<std::uint32_t>(e.Pid);
    row[Num(Column::Segment)] = e.Segment;
    row[Num(Column::SizeKb)] = e.SizeKb;
    out.append(reinterpret_cast<const char*>(row.data()), row.size() * sizeof(std::uint32_t));
  }
  return out.size();
}

/// Shows, of the shown run's events, those of process pid and of kind kind (explore's
/// EventFilter; a negative number for any) to the stepper, and makes their indices the
/// result, as 32-bit numbers. Returns how many are shown.
std::size_t vk_filter(double pid, int kind) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Filter = {};
  if (pid >= 0 && pid <= static_cast<double>(std::numeric_limits<std::int32_t>::max())) {
    s.Filter.Pid = static_cast<std::int32_t>(pid);
  }
  if (kind >= 0 && static_cast<std::size_t>(kind) < kEventKindCount) {
    s.Filter.Kind = static_cast<EventKind>(kind);
  }
  s.Stepper.SetFilter(s.Filter);
  const std::size_t count = s.Stepper.ShownCount();
  s.Result.resize(count * sizeof(std::uint32_t));
  for (std::size_t row = 0; row < count; ++row) {
    const auto event = static_cast<std::uint32_t>(s.Stepper.ShownEvent(row));
    std::memcpy(s.Result.data() + row * sizeof(std::uint32_t), &event, sizeof event);
  }
  return count;
}

/// Moves the selection (selected: an event index, negative for none) over the events that
/// the filter shows (explore::Stepper; abi::Move, with arg its delta or direction). Returns
/// the event to select, or -1 to leave the selection as it is.
double vk_move(int move, double selected, int arg) {
  using vorlik::web::abi::Move;
  vorlik::web::Session& s = TheSession();
  const std::optional<std::size_t> from = vorlik::web::EventIndex(selected);
  std::optional<std::size_t> to;
  switch (static_cast<Move>(move)) {
  case Move::Step:
    to = s.Stepper.Step(from, arg);
    break;
  case Move::Turn:
    to = s.Stepper.StepTurn(from, arg);
    break;
  case Move::First:
    to = s.Stepper.First();
    break;
  case Move::Last:
    to = s.Stepper.Last();
    break;
  case Move::Find:
    to = s.Stepper.Find(from, s.Input, arg >= 0);
    break;
  }
  return to ? static_cast<double>(*to) : -1.0;
}

/// The memory map after events[0] to events[index] of the shown run (JSON), without the
/// counter while a quiz hides it there.
std::size_t vk_memory_map(double index) {
  vorlik::web::Session& s = TheSession();
  s.Result.clear();
  const vorlik::trace::MemoryMap* map =
      s.Run.MapAfter(index < 0 ? 0 : static_cast<std::size_t>(index));
  if (map == nullptr) {
    return 0;
  }
  // The event whose map it is: MapAfter clamps to the shown events.
  const std::size_t event =
      std::min(index < 0 ? 0 : static_cast<std::size_t>(index), s.Run.ShownSize() - 1);
  // The replayer keeps checkpoints, so a jump back costs at most 64 steps.
  vorlik::web::AppendMemoryMap(s.Result, *map, s.Quiz.Mask().HidesFree(event));
  return s.Result.size();
}

/// As vk_memory_map, by a full replay from the first event (trace::MemoryMapAt), which the
/// tests compare the stepped map with.
std::size_t vk_memory_map_at(double index) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (!s.Run.HasRun() || index < 0 || index >= static_cast<double>(s.Run.ShownSize())) {
    return 0;
  }
  const auto event = static_cast<std::size_t>(index);
  web::AppendMemoryMap(s.Result, trace::MemoryMapAt(s.Run.Shown(), event),
                       s.Quiz.Mask().HidesFree(event));
  return s.Result.size();
}

/// Main memory as addresses after events[0] to events[index] of the shown run (JSON:
/// memoryKb, freeKb, largestHoleKb, largestHole, the index of the largest hole among the
/// blocks or null, and blocks, each [base KB, size KB, pid, segment], pid 0 for a hole), by
/// trace::AddressReplayer; empty for a run whose memory has no addresses.
std::size_t vk_address_map(double index) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (!s.Run.HasRun() || !trace::HasAddresses(s.Run.Info()) || s.Run.ShownSize() == 0) {
    return 0;
  }
  if (!s.Addresses || s.Addresses->Size() != s.Run.ShownSize()) {
    s.Addresses.emplace(s.Run.Info().Params.MemorySize, s.Run.Shown());
  }
  const std::size_t last = s.Run.ShownSize() - 1;
  s.Addresses->SeekTo(index < 0 ? 0 : std::min(static_cast<std::size_t>(index), last));
  web::AppendAddressMap(s.Result, s.Addresses->Map());
  return s.Result.size();
}

/// Replays the two runs whose records (RecordFrom's 11 numbers each, left then right) come
/// through vk_input as doubles, for Compare. Returns 1 with the comparison as the result
/// (JSON: range, the common clock range [begin, end]; sides, each with run, seed, its model's
/// caption [English, Russian], addresses and its timeline; words, the view's words; rows, the
/// totals from explore::CompareTotals, each with id, caption, left, right, difference,
/// differs and better, 0 none, 1 left, 2 right), or 0 for a record out of range.
int vk_compare() {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  s.Compared.clear();
  if (s.Input.size() != 22 * sizeof(double)) {
    return 0;
  }
  double v[22];
  std::memcpy(v, s.Input.data(), sizeof v);
  const std::optional<trace::RunInfo> left = web::RecordFrom(v);
  const std::optional<trace::RunInfo> right = web::RecordFrom(v + 11);
  if (!left || !right) {
    return 0;
  }
  std::vector<trace::RunStats> stats;
  for (const trace::RunInfo& info : {*left, *right}) {
    web::ComparedRun side{info, trace::RecordRun(info), {}};
    side.Timeline = trace::BuildTimeline(info.Params.MemorySize, side.Events);
    stats.push_back(trace::ComputeStats(info, side.Events));
    s.Compared.push_back(std::move(side));
  }
  const explore::ClockRange range =
      explore::CommonClockRange(s.Compared[0].Timeline, s.Compared[1].Timeline);
  web::Json j(s.Result);
  j.Raw("{\"range\":[").Num(range.Begin).Raw(",").Num(range.End).Raw("],\"sides\":[");
  for (std::size_t i = 0; i < 2; ++i) {
    const web::ComparedRun& side = s.Compared[i];
    j.Raw(i == 0 ? "{" : ",{")
        .Raw("\"run\":")
        .Num(side.Info.Run)
        .Raw(",\"seed\":")
        .Num(side.Info.Seed);
    j.Raw(",\"caption\":[");
    for (const trace::Language lang : {trace::Language::English, trace::Language::Russian}) {
      j.Raw(lang == trace::Language::English ? "" : ",");
      j.Str(side.Info.Variant ? explore::ModelCaption(*side.Info.Variant, side.Info.Params, lang)
                              : "");
    }
    j.Raw("],\"addresses\":").Raw(trace::HasAddresses(side.Info) ? "true" : "false");
    j.Raw(",\"timeline\":");
    web::AppendTimeline(s.Result, side.Timeline);
    j.Raw("}");
  }
  j.Raw("],\"words\":{\"compare\":");
  web::AppendPair(j, explore::CompareTerm(explore::CompareWord::Compare));
  j.Raw(",\"total\":");
  web::AppendPair(j, explore::CompareTerm(explore::CompareWord::Total));
  j.Raw(",\"difference\":");
  web::AppendPair(j, explore::CompareTerm(explore::CompareWord::Difference));
  j.Raw(",\"better\":");
  web::AppendPair(j, explore::CompareTerm(explore::CompareWord::Better));
  j.Raw("},\"rows\":[");
  bool first = true;
  for (const explore::CompareRow& row : explore::CompareTotals(stats[0], stats[1])) {
    j.Raw(first ? "{" : ",{").Raw("\"id\":").Str(row.Id).Raw(",\"caption\":");
    web::AppendPair(j, row.Caption);
    j.Raw(",\"left\":").Str(row.LeftText).Raw(",\"right\":").Str(row.RightText);
    j.Raw(",\"difference\":").Str(row.DifferenceText);
    j.Raw(",\"differs\":").Raw(row.Differs ? "true" : "false");
    j.Raw(",\"better\":").Num(static_cast<unsigned>(row.BetterSide)).Raw("}");
    first = false;
  }
  j.Raw("]}");
  return 1;
}

/// The memory of Compare's side (0 left, 1 right) at a time of the common clock (JSON):
/// event, the last event at or before it, or null before its first; map, the memory map
/// after it (as vk_memory_map's); addresses, the address map after it for a run whose memory
/// has addresses (as vk_address_map's), else null.
std::size_t vk_compare_map(int side, double time) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (side < 0 || static_cast<std::size_t>(side) >= s.Compared.size() || !(time >= 0)) {
    return 0;
  }
  const web::ComparedRun& run = s.Compared[static_cast<std::size_t>(side)];
  const std::optional<std::size_t> event =
      explore::EventAtClock(run.Timeline, static_cast<std::uint64_t>(time));
  web::Json j(s.Result);
  if (!event) {
    j.Raw("{\"event\":null,\"map\":null,\"addresses\":null}");
    return s.Result.size();
  }
  j.Raw("{\"event\":").Num(*event).Raw(",\"map\":");
  web::AppendMemoryMap(s.Result, trace::MemoryMapAt(run.Events, *event), false);
  j.Raw(",\"addresses\":");
  if (!trace::HasAddresses(run.Info)) {
    j.Raw("null}");
    return s.Result.size();
  }
  const trace::AddressMap map = trace::AddressMapAt(run.Info.Params.MemorySize, run.Events, *event);
  web::AppendAddressMap(s.Result, map);
  j.Raw("}");
  return s.Result.size();
}

/// Why events[index] of the shown run happened, in lang (abi::Lang), UTF-8 on one line; the
/// glossary's "Hidden until the question is answered." while a quiz hides it
/// (QuizMask::HidesWhy). Returns the result's size.
std::size_t vk_explain(double index, int lang) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (!s.Run.HasRun() || index < 0 || index >= static_cast<double>(s.Run.ShownSize())) {
    return 0;
  }
  const auto event = static_cast<std::size_t>(index);
  const trace::Language language = lang == web::Num(web::abi::Lang::Russian)
                                       ? trace::Language::Russian
                                       : trace::Language::English;
  if (s.Quiz.Mask().HidesWhy(event, s.Run.Shown()[event])) {
    s.Result = explore::QuizTerm(explore::QuizWord::Hidden).In(language);
  } else {
    s.Result = s.Run.Explain(event, language);
  }
  return s.Result.size();
}

/// A number field's (abi::Field) range or first value (abi::Bound), as the window's; -1
/// for an unknown field.
double vk_field_bound(int field, int which) {
  using vorlik::web::Num;
  using vorlik::web::abi::Bound;
  using vorlik::web::abi::Field;
  if (field < 0 || field >= Num(Field::Count) || which < Num(Bound::Min) ||
      which > Num(Bound::Default)) {
    return -1;
  }
  return vorlik::web::kFieldBounds[static_cast<std::size_t>(field)]
                                  [static_cast<std::size_t>(which)];
}

/// Play's speed number index (explore::kPlaySpeeds, events per second, slowest first); -1:
/// the one it starts with; 0 past the last.
int vk_play_speed(int index) {
  using namespace vorlik;
  if (index < 0) {
    return explore::kDefaultPlaySpeed;
  }
  return static_cast<std::size_t>(index) < std::size(explore::kPlaySpeeds)
             ? explore::kPlaySpeeds[static_cast<std::size_t>(index)]
             : 0;
}

/// A time axis's round ticks from low to high in at most maxIntervals intervals
/// (trace::NiceTicks, never below zero), as the result: four doubles, Min, Max, Step and
/// Decimals. Answers the result's size.
std::size_t vk_ticks(double low, double high, int maxIntervals) {
  using namespace vorlik;
  web::Session& s = TheSession();
  const trace::AxisTicks ticks = trace::NiceTicks(low, high, std::max(1, maxIntervals), false);
  const double values[] = {ticks.Min, ticks.Max, ticks.Step, static_cast<double>(ticks.Decimals)};
  s.Result.assign(reinterpret_cast<const char*>(values), sizeof values);
  return s.Result.size();
}

/// Reads the text given through vk_input (UTF-16 code units) as a number field's whose range
/// is min to max, by the window's rule (cmdline::FieldMessage): returns the value, or -1
/// with the window's message in lang (abi::Lang) as the result.
double vk_field(std::uint32_t min, std::uint32_t max, int lang) {
  using namespace vorlik;
  web::Session& s = TheSession();
  std::u16string text(s.Input.size() / 2, u'\0');
  std::memcpy(text.data(), s.Input.data(), text.size() * sizeof(char16_t));
  s.Result = cmdline::FieldMessage(text, min, max, web::MessageLang(lang));
  return s.Result.empty() ? static_cast<double>(*cmdline::ParseUIntField(text)) : -1.0;
}

/// Room for size bytes of text from the page (UTF-8, or UTF-16 for vk_field), for the next
/// call that reads it.
char* vk_input(std::size_t size) {
  std::string& input = TheSession().Input;
  input.assign(size, '\0');
  return input.data();
}

/// Opens a quiz of count questions about the shown run (explore::QuizSession, the questions
/// of vorlik-cli --quiz count), which shows the run through the first question's line.
/// Returns the number of questions; -1 for a count outside the range, no run or a variant's
/// run that has no questions of its own (trace::VariantHasQuiz; the runner refuses --quiz
/// for it too), with the message in lang (abi::Lang) as the result.
int vk_quiz(std::uint32_t count, int lang) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (s.Run.HasRun() && s.Run.Info().Variant && !trace::VariantHasQuiz(*s.Run.Info().Variant)) {
    s.Result = web::LanguageOf(lang) == trace::Language::Russian
                   ? "Вопросы о модели спрашивают, куда память с адресами ставит сегмент или кого "
                     "выберет планировщик, отличный от кругового: выберите такую модель или "
                     "стандартную, чтобы пройти опрос."
                   : "A model's questions ask where sound memory places a segment or whom a "
                     "scheduler other than rr runs next: choose such a model, or the standard "
                     "one, to take the quiz.";
    return -1;
  }
  if (!s.Quiz.Start(s.Run, count)) {
    s.Result =
        cmdline::RangeMessage(trace::kMinQuestions, trace::kMaxQuestions, web::MessageLang(lang));
    return -1;
  }
  s.Restep();
  return static_cast<int>(s.Quiz.QuestionCount());
}

/// Question i of the quiz without its answer (JSON): its number, kind, line, pid,
/// shown-through line, its heading in English and Russian, how it is answered
/// (abi::AnswerInput), whether it takes one choice only, and its choices, each with what it types
/// and its label in English and Russian.
std::size_t vk_quiz_question(std::uint32_t i) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (i >= s.Quiz.QuestionCount()) {
    return 0;
  }
  const trace::Question& q = s.Quiz.Quiz().Questions[i];
  web::Json j(s.Result);
  j.Raw("{\"number\":").Num(q.Number).Raw(",\"kind\":").Str(trace::QuestionKindName(q.Kind));
  j.Raw(",\"line\":").Num(q.Line).Raw(",\"pid\":").Signed(q.Pid);
  j.Raw(",\"shownThrough\":").Num(s.Quiz.ShownThrough(i));
  j.Raw(",\"headingEn\":").Str(s.Quiz.Heading(i, trace::Language::English));
  j.Raw(",\"headingRu\":").Str(s.Quiz.Heading(i, trace::Language::Russian));
  j.Raw(",\"input\":").Num(static_cast<unsigned>(s.Quiz.Input(i)));
  j.Raw(",\"oneChoice\":").Raw(s.Quiz.OneChoice(i) ? "true" : "false").Raw(",\"choices\":[");
  bool first = true;
  for (const explore::AnswerChoice& c : s.Quiz.Choices(i)) {
    j.Raw(first ? "{" : ",{").Raw("\"answer\":").Str(c.Answer);
    j.Raw(",\"labelEn\":").Str(explore::ChoiceLabel(c, trace::Language::English));
    j.Raw(",\"labelRu\":").Str(explore::ChoiceLabel(c, trace::Language::Russian)).Raw("}");
    first = false;
  }
  j.Raw("]}");
  return s.Result.size();
}

/// A text of question i (abi::QuizText); the explanations and the answer once it is
/// answered.
std::size_t vk_quiz_text(std::uint32_t i, int what) {
  using namespace vorlik;
  using web::abi::QuizText;
  web::Session& s = TheSession();
  s.Result.clear();
  if (i >= s.Quiz.QuestionCount()) {
    return 0;
  }
  const trace::Question& q = s.Quiz.Quiz().Questions[i];
  switch (static_cast<QuizText>(what)) {
  case QuizText::QuestionEn:
    s.Result = q.TextIn(trace::Language::English);
    break;
  case QuizText::QuestionRu:
    s.Result = q.TextIn(trace::Language::Russian);
    break;
  case QuizText::ExplanationEn:
    s.Result = s.Quiz.Explanation(i, trace::Language::English);
    break;
  case QuizText::ExplanationRu:
    s.Result = s.Quiz.Explanation(i, trace::Language::Russian);
    break;
  case QuizText::Answer:
    s.Result = s.Quiz.Key(i);
    break;
  }
  return s.Result.size();
}

/// Answers question i, the open one, with the text given through vk_input
/// (explore::QuizSession::Answer, which then shows the run through the next question's
/// line). Returns its abi::QuizMark: a question takes one answer, later ones give the first
/// one's mark.
int vk_quiz_answer(std::uint32_t i) {
  vorlik::web::Session& s = TheSession();
  const vorlik::explore::Mark mark = s.Quiz.Answer(i, s.Input);
  s.Restep();
  return static_cast<int>(mark);
}

/// Opens the question after the open one, once that is answered; after the last, the quiz
/// ends with the whole run shown. Returns 1 when it moved on, 0 when refused.
int vk_quiz_next() {
  vorlik::web::Session& s = TheSession();
  const bool moved = s.Quiz.Next();
  s.Restep();
  return moved ? 1 : 0;
}

/// The number of right answers so far.
int vk_quiz_score() {
  return TheSession().Quiz.Score();
}

/// The handout that the page prints, in lang (abi::Lang), as JSON (see AppendHandout):
/// explore's PrintHandout, with no answer in it: during a quiz, through the open question;
/// otherwise that of a quiz of count questions about the shown run. Returns its size; 0
/// without a run.
std::size_t vk_handout(std::uint32_t count, int lang) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (!s.Run.HasRun()) {
    return 0;
  }
  const trace::Language language = lang == web::Num(web::abi::Lang::Russian)
                                       ? trace::Language::Russian
                                       : trace::Language::English;
  web::AppendHandout(s.Result, explore::PrintHandout(s.Run, s.Quiz, count, language));
  return s.Result.size();
}

} // extern "C"
