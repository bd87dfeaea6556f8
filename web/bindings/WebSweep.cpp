// A sweep for the web page's workers, over trace's sweep code: each worker holds one plan and
// plays the pieces of points (runs of a point) that the page hands it, on its one thread;
// the sums of a point's pieces meet in one worker, which writes the point's row, and the page
// puts the rows together in grid order, as the runner's pool does.
// Each result lives in one buffer until the next call, at vk_sweep_result().
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/SimParams.h"
#include "explore/ExperimentText.h"
#include "explore/Glossary.h"
#include "trace/ChartTicks.h"
#include "trace/Sweep.h"
#include "trace/SweepPlay.h"
#include "web/bindings/Abi.h"

namespace vorlik::web {
namespace {

template <typename E> constexpr int Num(E e) {
  return static_cast<int>(e);
}

static_assert(Num(abi::SweepError::Malformed) == Num(trace::SweepGridError::Malformed) &&
              Num(abi::SweepError::ZeroStep) == Num(trace::SweepGridError::ZeroStep) &&
              Num(abi::SweepError::Empty) == Num(trace::SweepGridError::Empty) &&
              Num(abi::SweepError::OutOfRange) == Num(trace::SweepGridError::OutOfRange) &&
              Num(abi::SweepError::LargeStep) == Num(trace::SweepGridError::LargeStep) &&
              Num(abi::SweepError::SameParam) == Num(trace::SweepGridError::SameParam) &&
              Num(abi::SweepError::TooManyPoints) == Num(trace::SweepGridError::TooManyPoints));
static_assert(Num(abi::ExperimentWord::Experiment) == Num(explore::ExperimentWord::Experiment) &&
              Num(abi::ExperimentWord::SweepProcesses) ==
                  Num(explore::ExperimentWord::SweepProcesses) &&
              Num(abi::ExperimentWord::NotANumber) == Num(explore::ExperimentWord::NotANumber) &&
              Num(abi::ExperimentWord::NameDuration) ==
                  Num(explore::ExperimentWord::NameDuration) &&
              Num(abi::ExperimentWord::EmptyRange) == Num(explore::ExperimentWord::EmptyRange) &&
              Num(abi::ExperimentWord::Playing) == Num(explore::ExperimentWord::Playing) &&
              Num(abi::ExperimentWord::Title) == Num(explore::ExperimentWord::Title) &&
              Num(abi::ExperimentWord::Close) == Num(explore::ExperimentWord::Close));

/// A worker's one sweep: the plan, the storage of its runs and the point under way.
struct SweepSession {
  trace::SweepPlan Plan;
  bool Planned = false;
  trace::SweepWorkspace Work;
  trace::PointAccumulator Runs;
  double T975 = 0;
  std::string Input;
  std::string Result;
};

SweepSession& TheSweep() {
  // The workspace is large (the engine's event batch): on the heap, made once.
  static const auto sweep = std::make_unique<SweepSession>();
  return *sweep;
}

/// Appends text as a JSON string (the grid's parts are the page's own text).
void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      out += "\\u00";
      out += kHex[u >> 4];
      out += kHex[u & 0xF];
    } else {
      out += c;
    }
  }
  out += '"';
}

/// The ticks as four doubles, Min, Max, Step and Decimals; answers their size.
std::size_t TicksResult(const trace::AxisTicks& ticks) {
  const double values[] = {ticks.Min, ticks.Max, ticks.Step, static_cast<double>(ticks.Decimals)};
  TheSweep().Result.assign(reinterpret_cast<const char*>(values), sizeof values);
  return TheSweep().Result.size();
}

} // namespace
} // namespace vorlik::web

extern "C" {

/// Room for size bytes from the page: UTF-8 text for the next vk_sweep_plan, or a state for
/// vk_sweep_merge.
char* vk_sweep_input(std::size_t size) {
  std::string& input = vorlik::web::TheSweep().Input;
  input.assign(size, '\0');
  return input.data();
}

/// The result of the last sweep call that produced one.
const char* vk_sweep_result() {
  return vorlik::web::TheSweep().Result.data();
}

/// The size of the last sweep call's result.
std::size_t vk_sweep_result_size() {
  return vorlik::web::TheSweep().Result.size();
}

/// A sweep's limit (abi::SweepLimit); -1 for an unknown one.
double vk_sweep_limit(int which) {
  using vorlik::web::abi::SweepLimit;
  switch (static_cast<SweepLimit>(which)) {
  case SweepLimit::MaxPoints:
    return vorlik::trace::kMaxSweepPoints;
  case SweepLimit::MaxSeeds:
    return vorlik::trace::kMaxSweepSeeds;
  case SweepLimit::DefaultSeeds:
    return vorlik::trace::SweepPlan{}.Seeds;
  case SweepLimit::Metrics:
    return vorlik::trace::kSweepMetrics.size();
  }
  return -1;
}

/// The letter of parameter p (in kParamSpecs' order) in a sweep's text: 'n', 'd', 'm' or
/// 's'; 0 for none.
int vk_sweep_letter(int p) {
  return p >= 0 && static_cast<std::size_t>(p) < vorlik::kParamSpecs.size()
             ? vorlik::kParamSpecs[static_cast<std::size_t>(p)].Letter
             : 0;
}

/// Reads the grid given through vk_sweep_input as vorlik-cli --sweep does (one parameter),
/// with n, d, m and g as the parameters that stay and seeds seeds from firstSeed, and makes
/// it the worker's plan. Answers the number of points; or the negative abi::SweepError, with
/// the result a JSON object of the details: "part" (the text at fault), "param" (its
/// parameter's number, for OutOfRange), "min", "max" and "points".
double vk_sweep_plan(std::uint32_t n, std::uint32_t d, std::uint32_t m, std::uint32_t g,
                     std::uint32_t seeds, std::uint32_t firstSeed) {
  using namespace vorlik;
  using web::abi::SweepError;
  web::SweepSession& s = web::TheSweep();
  s.Planned = false;
  s.Result.clear();
  const trace::SweepGridResult grid = trace::ParseSweepGrid(s.Input);
  auto error = static_cast<SweepError>(grid.Kind);
  if (error == SweepError::None && grid.Grid.Axes.size() != 1) {
    error = SweepError::TwoAxes;
  } else if (error == SweepError::None && (seeds < 1 || seeds > trace::kMaxSweepSeeds)) {
    error = SweepError::Seeds;
  } else if (error == SweepError::None && !ParamsInRange(grid.Grid.Point({n, d, m, g}, 0))) {
    error = SweepError::Params;
  }
  if (error != SweepError::None) {
    s.Result = "{\"part\":";
    web::AppendJsonString(s.Result, grid.Part.empty() ? s.Input : grid.Part);
    s.Result += ",\"param\":" + std::to_string(static_cast<int>(grid.Param)) +
                ",\"min\":" + std::to_string(grid.Min) + ",\"max\":" + std::to_string(grid.Max) +
                ",\"points\":" + std::to_string(grid.Points) + "}";
    return -web::Num(error);
  }
  s.Plan.Grid = grid.Grid;
  s.Plan.Base = {n, d, m, g};
  s.Plan.Seeds = seeds;
  s.Plan.FirstSeed = firstSeed;
  s.T975 = s.Plan.T975();
  s.Planned = true;
  return static_cast<double>(s.Plan.Grid.PointCount());
}

/// The summary CSV's header for the plan (RFC 4180), as vorlik-cli --sweep-summary begins.
std::size_t vk_sweep_header() {
  vorlik::web::SweepSession& s = vorlik::web::TheSweep();
  s.Result = s.Planned ? vorlik::trace::SweepSummaryCsvHeader(s.Plan.Grid) : std::string();
  return s.Result.size();
}

/// Empties the runs of the point under way.
void vk_sweep_clear() {
  vorlik::web::TheSweep().Runs = {};
}

/// Plays the runs first to first + count - 1 of the plan's point (from 0) and adds them to the
/// runs under way. Returns 0, or -1 for a point or runs outside the plan.
int vk_sweep_play(double point, std::uint32_t first, std::uint32_t count) {
  vorlik::web::SweepSession& s = vorlik::web::TheSweep();
  if (!s.Planned || !(point >= 0) || point >= static_cast<double>(s.Plan.Grid.PointCount()) ||
      first > s.Plan.Seeds || count > s.Plan.Seeds - first) {
    return -1;
  }
  vorlik::trace::PlaySweepRuns(s.Work, s.Plan, static_cast<std::uint64_t>(point), first, count,
                               s.Runs);
  return 0;
}

/// The runs under way as bytes (trace::PointAccumulator::State), for another worker's
/// vk_sweep_merge; answers their size.
std::size_t vk_sweep_state() {
  vorlik::web::SweepSession& s = vorlik::web::TheSweep();
  s.Result = s.Runs.State();
  return s.Result.size();
}

/// Adds the runs of the bytes given through vk_sweep_input (a vk_sweep_state of the same
/// point) to the runs under way. Returns 0, or -1 for bytes that are not such a state.
int vk_sweep_merge() {
  vorlik::web::SweepSession& s = vorlik::web::TheSweep();
  return s.Runs.MergeState(s.Input) ? 0 : -1;
}

/// The summary row (RFC 4180) of the point whose runs are under way, followed by its
/// figures as doubles from the next multiple of 8 bytes on, to vk_sweep_result_size(): the
/// mean, sd and ci95 of each of trace::kSweepMetrics, then the share of runs overcommitted.
/// Answers the row's size.
std::size_t vk_sweep_row(double point) {
  using namespace vorlik;
  web::SweepSession& s = web::TheSweep();
  s.Result.clear();
  if (!s.Planned || !(point >= 0) || point >= static_cast<double>(s.Plan.Grid.PointCount())) {
    return 0;
  }
  const auto index = static_cast<std::uint32_t>(point);
  const trace::PointSummary summary = trace::PointSummary::From(
      index, s.Plan.Grid.Point(s.Plan.Base, index), s.Plan.FirstSeed, s.Runs, s.T975);
  trace::AppendSweepSummaryCsvRow(s.Result, s.Plan.Grid, summary);
  const std::size_t rowSize = s.Result.size();
  s.Result.resize((rowSize + 7) / 8 * 8, '\0');
  for (const trace::MetricSummary& m : summary.Metrics) {
    for (const double v : {m.Mean, m.Sd, m.Ci95}) {
      s.Result.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
  }
  s.Result.append(reinterpret_cast<const char*>(&summary.OvercommittedShare),
                  sizeof summary.OvercommittedShare);
  return rowSize;
}

/// The chart's title for metric (of trace::kSweepMetrics; their count for the share) in lang
/// (abi::Lang), UTF-8. Answers its size.
std::size_t vk_sweep_title(int metric, int lang) {
  using namespace vorlik;
  web::SweepSession& s = web::TheSweep();
  s.Result = s.Planned ? explore::SweepChartTitle(s.Plan, metric < 0 ? 0 : metric,
                                                  lang == web::Num(web::abi::Lang::Russian)
                                                      ? trace::Language::Russian
                                                      : trace::Language::English)
                       : std::string();
  return s.Result.size();
}

/// The swept parameter's axis (trace::SweptTicks) for the plan, as four doubles; answers
/// their size.
std::size_t vk_swept_ticks(int maxIntervals) {
  using namespace vorlik;
  web::SweepSession& s = web::TheSweep();
  if (!s.Planned) {
    return 0;
  }
  const trace::SweepAxis& axis = s.Plan.Grid.Axes[0];
  return web::TicksResult(trace::SweptTicks(axis.From, axis.Step,
                                            static_cast<std::uint32_t>(axis.Count()),
                                            maxIntervals < 1 ? 1 : maxIntervals));
}

} // extern "C"
