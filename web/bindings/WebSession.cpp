// The engine, the log and the trace library behind a small C interface for the web page.
// It takes plain numbers and hands back plain data: the exact bytes of the exports, texts in
// UTF-8 and a few JSON documents of numbers for the views. Each result lives in one buffer
// until the next call, at vk_result() with vk_result_size() bytes.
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
#include "engine/SimContext.h"
#include "engine/SimParams.h"
#include "engine/Trace.h"
#include "log/Cp1251.h"
#include "log/EventLog.h"
#include "trace/Csv.h"
#include "trace/English.h"
#include "trace/EventFields.h"
#include "trace/Explain.h"
#include "trace/JsonLines.h"
#include "trace/MemoryMap.h"
#include "trace/Quiz.h"
#include "trace/Stats.h"
#include "trace/Summary.h"
#include "trace/Timeline.h"
#include "trace/RunNumbering.h"
#include "web/bindings/Abi.h"

namespace vorlik::web {
namespace {

/// Appends decimal numbers and JSON punctuation; every value here is a number.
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
  Json& Str(std::string_view s) { // fixed ASCII texts only: no escapes needed
    Out_ += '"';
    Out_ += s;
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

static_assert(Num(abi::MarkKind::SegmentFault) == Num(trace::MarkKind::SegmentFault) &&
              Num(abi::MarkKind::Swap) == Num(trace::MarkKind::Swap) &&
              Num(abi::MarkKind::AddressError) == Num(trace::MarkKind::AddressError) &&
              Num(abi::MarkKind::Finished) == Num(trace::MarkKind::Finished) &&
              Num(abi::MarkKind::Removed) == Num(trace::MarkKind::Removed) &&
              Num(abi::MarkKind::Shortage) == Num(trace::MarkKind::Shortage));
static_assert(Num(abi::AnswerType::Number) == Num(trace::AnswerType::Number) &&
              Num(abi::AnswerType::Word) == Num(trace::AnswerType::Text) &&
              Num(abi::AnswerType::Segments) == Num(trace::AnswerType::Segments));
static_assert(Num(abi::SegmentState::InMemory) == Num(trace::SegmentState::InMemory) &&
              Num(abi::SegmentState::OnDisk) == Num(trace::SegmentState::OnDisk) &&
              Num(abi::SegmentState::Deleted) == Num(trace::SegmentState::Deleted));

/// The page's one instance: the simulated system, whose random source goes on from Start to
/// Start as in the window, and the last run with everything derived from its events.
struct Session {
  SimContext Context;
  trace::RunNumbering Numbering;
  EventLog Log;
  TraceRecorder Recorder;
  trace::RunOrigin Origin;
  trace::RunStats Stats;
  /// The timeline of the events shown (Shown).
  trace::Timeline Timeline;
  /// Replays the shown run's events for the memory map; reads Recorder.Events, so it is
  /// dropped before they change.
  std::unique_ptr<trace::MemoryReplayer> Replayer;
  /// The explanations of the shown run's events, made at the first one asked for; reads
  /// Recorder.Events too.
  std::unique_ptr<trace::Explainer> Explainer;
  bool HasRun = false;
  /// While a quiz is open, the run is shown only through this many lines (one per event);
  /// 0 shows it whole.
  std::size_t Limit = 0;
  std::optional<trace::Quiz> Quiz;
  /// Per question: -1 not answered yet, 0 wrong, 1 right.
  std::vector<int> Marks;
  /// Text that the page hands in (vk_input), UTF-8.
  std::string Input;

  /// The events shown: all of them, or the first Limit.
  std::span<const TraceEvent> Shown() const {
    const std::span<const TraceEvent> all(Recorder.Events);
    return Limit == 0 ? all : all.first(std::min(Limit, all.size()));
  }

  /// The log's bytes through the lines shown.
  std::string_view ShownLog() const {
    const std::string_view text = Log.Text();
    if (Limit == 0) {
      return text;
    }
    std::size_t end = 0;
    for (std::size_t line = 0; line < Limit && end < text.size(); ++line) {
      const std::size_t next = text.find('\n', end);
      end = next == std::string_view::npos ? text.size() : next + 1;
    }
    return text.substr(0, end);
  }

  /// Shows the run through lines (0: whole), with the timeline of what is shown.
  void ShowThrough(std::size_t lines) {
    Limit = lines;
    Timeline = trace::BuildTimeline(Origin.Info.Params.MemorySize, Shown());
  }
  std::string Error;
  std::string Result;
};

Session& TheSession() {
  static Session session;
  return session;
}

constexpr std::uint32_t kU32Max = std::numeric_limits<std::uint32_t>::max();

/// The accepted range of each number field (abi::Field), as the window's.
constexpr std::uint32_t kFieldBounds[Num(abi::Field::Count)][2] = {
    {kMinProcessCount, kMaxProcessCount},
    {kMinMaxDuration, kU32Max},
    {0, kU32Max},
    {kMinMaxSegmentSize, kU32Max},
    {trace::kMinQuestions, trace::kMaxQuestions}};

bool ParamsAccepted(const SimParams& p) {
  const std::uint32_t values[4] = {p.ProcessCount, p.MaxDuration, p.MemorySize, p.MaxSegmentSize};
  for (int i = 0; i < 4; ++i) {
    if (values[i] < kFieldBounds[i][0] || values[i] > kFieldBounds[i][1]) {
      return false;
    }
  }
  return true;
}

void AppendTimeline(std::string& out, const Session& s) {
  const trace::Timeline& t = s.Timeline;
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

void AppendStats(std::string& out, const Session& s) {
  const trace::RunStats& st = s.Stats;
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

void AppendMemoryMap(std::string& out, const trace::MemoryMap& map) {
  Json j(out);
  j.Raw("{\"running\":").Signed(map.Running).Raw(",\"clock\":").Num(map.Clock);
  j.Raw(",\"freeKb\":").Num(map.FreeKb).Raw(",\"residentKb\":").Num(map.ResidentKb);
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

/// Plays one run with the given parameters and keeps its log and events. Returns an
/// abi::RunStatus; on a failure the message is the result. (The page's module is built without
/// exception catching, so there a throw stops the module instead, and the page's worker
/// goes on in a fresh one.)
int vk_run(std::uint32_t n, std::uint32_t d, std::uint32_t m, std::uint32_t g) {
  using namespace vorlik;
  web::Session& s = TheSession();
  const SimParams params{n, d, m, g};
  if (!web::ParamsAccepted(params)) {
    s.Result = "The parameters lie outside the accepted ranges.";
    return web::Num(web::abi::RunStatus::BadParams);
  }
  try {
    const trace::RunOrigin origin = s.Numbering.Next(params, s.Context.Random.State());
    s.HasRun = false;
    s.Replayer.reset();
    s.Explainer.reset();
    s.Timeline = {};
    s.Limit = 0;
    s.Quiz.reset();
    s.Marks.clear();
    s.Log.Clear();
    s.Recorder.Events.clear();
    s.Context.RunSimulation(params, s.Log, &s.Recorder);
    s.Origin = origin;
    trace::ComputeStats(origin.Info, s.Recorder.Events, s.Stats);
    s.Timeline = trace::BuildTimeline(params.MemorySize, s.Recorder.Events);
    s.Replayer = std::make_unique<trace::MemoryReplayer>(s.Recorder.Events);
    s.HasRun = true;
    s.Result.clear();
    return web::Num(web::abi::RunStatus::Ok);
  } catch (const std::bad_alloc&) {
    s.Result = "Out of memory.";
    return web::Num(web::abi::RunStatus::OutOfMemory);
  } catch (const std::exception& e) {
    s.Result = e.what();
    return web::Num(web::abi::RunStatus::Failed);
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
  switch (static_cast<RunInfo>(what)) {
  case RunInfo::Run:
    return s.Origin.Info.Run;
  case RunInfo::Seed:
    return s.Origin.Info.Seed;
  case RunInfo::FromState:
    return s.Origin.FromState ? 1 : 0;
  case RunInfo::EventCount:
    return static_cast<double>(s.Shown().size());
  case RunInfo::LargestTableKb:
    return static_cast<double>(s.Timeline.LargestTableKb);
  case RunInfo::Partial:
    return s.Limit != 0 ? 1 : 0;
  }
  return 0;
}

/// Makes one of the shown run's texts (abi::Text) the result; returns its size.
std::size_t vk_text(int what) {
  using namespace vorlik;
  using web::abi::Text;
  web::Session& s = TheSession();
  std::string& out = s.Result;
  out.clear();
  const Text text = static_cast<Text>(what);
  if (!s.HasRun && text != Text::KindNames) {
    return 0;
  }
  // The statistics and the events file tell the whole run: none while part is hidden.
  const bool whole = s.Limit == 0;
  switch (text) {
  case Text::Log:
    out.assign(s.ShownLog());
    break;
  case Text::LogUtf8:
    AppendCp1251AsUtf8(s.ShownLog(), out);
    break;
  case Text::English:
    trace::AppendEnglishLog(out, s.Shown(), "\n");
    break;
  case Text::StatsCsv:
    if (whole) {
      out.assign(trace::StatsCsvHeader());
      trace::AppendStatsCsvRows(out, s.Stats);
    }
    break;
  case Text::EventsJsonl:
    if (whole) {
      trace::AppendJsonLines(out, s.Origin.Info, s.Recorder.Events);
    }
    break;
  case Text::Stats:
    if (whole) {
      web::AppendStats(out, s);
    }
    break;
  case Text::ReplayCommand:
    out = trace::ReplayCommand(s.Origin.Info);
    break;
  case Text::Timeline:
    web::AppendTimeline(out, s);
    break;
  case Text::KindNames:
    for (std::string_view name : kEventKindNames) {
      out += name;
      out += '\n';
    }
    break;
  }
  return out.size();
}

/// The shown run's events as a table of 32-bit columns (abi::Column), one row per event.
/// Returns the result's size in bytes.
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
  for (const TraceEvent& e : s.Shown()) {
    row[Num(Column::Kind)] = static_cast<std::uint32_t>(e.Kind);
    row[Num(Column::Flags)] = flag(KindHasPid(e.Kind), EventFlag::Pid) |
                              flag(trace::KindHasSegment(e.Kind), EventFlag::Segment) |
                              flag(trace::KindHasSize(e.Kind), EventFlag::Size);
    row[Num(Column::Clock)] = e.Clock;
    row[Num(Column::FreeKb)] = e.FreeKb;
    row[Num(Column::Pid)] = static_cast<std::uint32_t>(e.Pid);
    row[Num(Column::Segment)] = e.Segment;
    row[Num(Column::SizeKb)] = e.SizeKb;
    out.append(reinterpret_cast<const char*>(row.data()), row.size() * sizeof(std::uint32_t));
  }
  return out.size();
}

/// The memory map after events[0] to events[index] of the shown run (JSON).
std::size_t vk_memory_map(double index) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (!s.HasRun || s.Replayer == nullptr || s.Shown().empty()) {
    return 0;
  }
  const std::size_t last = s.Shown().size() - 1;
  const std::size_t i =
      index < 0 ? 0 : std::min<std::size_t>(static_cast<std::size_t>(index), last);
  // The replayer keeps checkpoints, so a jump back costs at most 64 steps.
  s.Replayer->SeekTo(i);
  web::AppendMemoryMap(s.Result, s.Replayer->Map());
  return s.Result.size();
}

/// As vk_memory_map, by a full replay from the first event (trace::MemoryMapAt), which the
/// tests compare the stepped map with.
std::size_t vk_memory_map_at(double index) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (!s.HasRun || index < 0 || index >= static_cast<double>(s.Shown().size())) {
    return 0;
  }
  web::AppendMemoryMap(s.Result,
                       trace::MemoryMapAt(s.Recorder.Events, static_cast<std::size_t>(index)));
  return s.Result.size();
}

/// Why events[index] of the shown run happened (trace::Explainer), in lang (abi::Lang),
/// UTF-8 on one line. Returns the result's size.
std::size_t vk_explain(double index, int lang) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (!s.HasRun || index < 0 || index >= static_cast<double>(s.Shown().size())) {
    return 0;
  }
  if (s.Explainer == nullptr) {
    s.Explainer = std::make_unique<trace::Explainer>(s.Origin.Info, s.Recorder.Events);
  }
  s.Explainer->Append(s.Result, static_cast<std::size_t>(index),
                      lang == web::Num(web::abi::Lang::Russian) ? trace::Language::Russian
                                                                : trace::Language::English);
  return s.Result.size();
}

/// The accepted range of a number field (abi::Field), as the window's: which (abi::Bound)
/// end of it; -1 for an unknown field.
double vk_field_bound(int field, int which) {
  using vorlik::web::Num;
  using vorlik::web::abi::Bound;
  using vorlik::web::abi::Field;
  if (field < 0 || field >= Num(Field::Count) || which < Num(Bound::Min) ||
      which > Num(Bound::Max)) {
    return -1;
  }
  return vorlik::web::kFieldBounds[field][which];
}

/// Reads the text given through vk_input (UTF-16 code units) as a number field's whose range
/// is min to max, by the window's rule (cmdline::FieldMessage): returns the value, or -1
/// with the window's message as the result.
double vk_field(std::uint32_t min, std::uint32_t max) {
  using namespace vorlik;
  web::Session& s = TheSession();
  std::u16string text(s.Input.size() / 2, u'\0');
  std::memcpy(text.data(), s.Input.data(), text.size() * sizeof(char16_t));
  s.Result = cmdline::FieldMessage(text, min, max);
  return s.Result.empty() ? static_cast<double>(*cmdline::ParseUIntField(text)) : -1.0;
}

/// Room for size bytes of text from the page (UTF-8, or UTF-16 for vk_field), for the next
/// call that reads it.
char* vk_input(std::size_t size) {
  std::string& input = TheSession().Input;
  input.assign(size, '\0');
  return input.data();
}

/// Opens a quiz of count questions about the shown run (trace::MakeQuiz, as vorlik-cli
/// --quiz count) and shows the run through the first question's line. Returns the number of
/// questions; -1 for a count outside 1 to 50 or no run, with the message as the result.
int vk_quiz(std::uint32_t count) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (!s.HasRun || count < trace::kMinQuestions || count > trace::kMaxQuestions) {
    s.Result = "Please enter an integer between " + std::to_string(trace::kMinQuestions) + " and " +
               std::to_string(trace::kMaxQuestions) + ".";
    return -1;
  }
  s.Quiz = trace::MakeQuiz(s.Origin.Info, s.Recorder.Events, count);
  s.Marks.assign(s.Quiz->Questions.size(), -1);
  s.ShowThrough(s.Quiz->Questions.empty() ? 0 : s.Quiz->Questions.front().ShownThrough);
  return static_cast<int>(s.Quiz->Questions.size());
}

/// Question i of the open quiz without its answer (JSON): kind, line, pid, shown-through
/// line, answer type (abi::AnswerType) and the choices it offers.
std::size_t vk_quiz_question(std::uint32_t i) {
  using namespace vorlik;
  web::Session& s = TheSession();
  s.Result.clear();
  if (!s.Quiz || i >= s.Quiz->Questions.size()) {
    return 0;
  }
  const trace::Question& q = s.Quiz->Questions[i];
  web::Json j(s.Result);
  j.Raw("{\"number\":").Num(q.Number).Raw(",\"kind\":").Str(trace::QuestionKindName(q.Kind));
  j.Raw(",\"line\":").Num(q.Line).Raw(",\"pid\":").Signed(q.Pid);
  j.Raw(",\"shownThrough\":").Num(q.ShownThrough);
  j.Raw(",\"type\":").Num(static_cast<unsigned>(q.Type)).Raw(",\"pidChoices\":[");
  for (std::size_t k = 0; k < q.PidChoices.size(); ++k) {
    j.Raw(k == 0 ? "" : ",").Signed(q.PidChoices[k]);
  }
  j.Raw("],\"segmentChoices\":[");
  for (std::size_t k = 0; k < q.SegmentChoices.size(); ++k) {
    j.Raw(k == 0 ? "[" : ",[").Signed(q.SegmentChoices[k].Pid).Raw(",");
    j.Num(q.SegmentChoices[k].Segment).Raw("]");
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
  const QuizText text = static_cast<QuizText>(what);
  const bool answerText = text != QuizText::QuestionEn && text != QuizText::QuestionRu;
  if (!s.Quiz || i >= s.Quiz->Questions.size() || (answerText && s.Marks[i] < 0)) {
    return 0;
  }
  const trace::Question& q = s.Quiz->Questions[i];
  switch (text) {
  case QuizText::QuestionEn:
    s.Result = q.TextEn;
    break;
  case QuizText::QuestionRu:
    s.Result = q.TextRu;
    break;
  case QuizText::ExplanationEn:
    s.Result = q.ExplanationEn;
    break;
  case QuizText::ExplanationRu:
    s.Result = q.ExplanationRu;
    break;
  case QuizText::Answer:
    s.Result = trace::AnswerText(q);
    break;
  }
  return s.Result.size();
}

/// Answers question i with the text given through vk_input (trace::IsRightAnswer) and
/// returns 1 when it is right, 0 when wrong; a question takes one answer, later ones give
/// the first one's mark. -1: no such question.
int vk_quiz_answer(std::uint32_t i) {
  vorlik::web::Session& s = TheSession();
  if (!s.Quiz || i >= s.Quiz->Questions.size()) {
    return -1;
  }
  if (s.Marks[i] < 0) {
    s.Marks[i] = vorlik::trace::IsRightAnswer(s.Quiz->Questions[i], s.Input) ? 1 : 0;
  }
  return s.Marks[i];
}

/// Shows the run through question i's line, or whole for i equal to the number of
/// questions (the quiz is over), once every question before i is answered. Returns 1 when
/// shown, 0 when refused.
int vk_quiz_show(std::uint32_t i) {
  vorlik::web::Session& s = TheSession();
  if (!s.Quiz || i > s.Quiz->Questions.size()) {
    return 0;
  }
  for (std::uint32_t k = 0; k < i; ++k) {
    if (s.Marks[k] < 0) {
      return 0;
    }
  }
  s.ShowThrough(i == s.Quiz->Questions.size() ? 0 : s.Quiz->Questions[i].ShownThrough);
  return 1;
}

/// The number of right answers so far.
int vk_quiz_score() {
  const vorlik::web::Session& s = TheSession();
  return static_cast<int>(std::count(s.Marks.begin(), s.Marks.end(), 1));
}

} // extern "C"
