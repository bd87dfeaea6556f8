/*
 * Turns the text of a sweep into a grid of points, reduces the runs played at a point to summary
 * figures and writes those as CSV. ParseSweepGrid cuts the text into axes and checks each through
 * ParseAxis; SweepModelError then holds the grid against a base model. Point and PointModel decode
 * the same point number, one into run parameters and the other into policies. Run totals enter a
 * PointAccumulator through Add, Merge or MergeState, and PointSummary::From draws the figures from
 * its integer sums, with a factor from StudentT975. Header and row must be given the same grid,
 * dialect and models flag, or their columns do not line up.
 */
#include "trace/Sweep.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "cmdline/Printable.h"
#include "trace/Csv.h"
#include "trace/Decimal.h"

namespace vorlik::trace {
namespace {

/// The parameters in SweepParam order, which is that of the table.
constexpr const std::array<ParamSpec, 4>& kParams = kParamSpecs;
// Info indexes the table by the enum's value and ParseAxis casts a table index back to SweepParam,
// so a reordering of either must fail to compile.
static_assert(kParams[static_cast<std::size_t>(SweepParam::Processes)].Letter == 'n' &&
              kParams[static_cast<std::size_t>(SweepParam::Duration)].Letter == 'd' &&
              kParams[static_cast<std::size_t>(SweepParam::Memory)].Letter == 'm' &&
              kParams[static_cast<std::size_t>(SweepParam::Segment)].Letter == 's');

// For the run's four parameters only: a policy's value lies past the end of the table, so callers
// test IsPolicyParam first.
const ParamSpec& Info(SweepParam p) {
  return kParams[static_cast<std::size_t>(p)];
}

/// The policies' names in a sweep's text and its columns, from SweepParam::Scheduler on.
constexpr std::string_view kPolicyNames[] = {"scheduler", "quantum", "fit"};

// The mirror of Info, for policies only: Fit is 6 and Scheduler 4, which gives index 2, "fit".
std::string_view PolicyName(SweepParam p) {
  return kPolicyNames[static_cast<std::size_t>(p) -
                      static_cast<std::size_t>(SweepParam::Scheduler)];
}

/// A list axis's values: "rr,sjf" into axis.Choices, as indexes of names.
template <std::size_t N>
std::string ParseChoices(std::string_view text, const std::array<std::string_view, N>& names,
                         SweepAxis& axis, SweepGridResult& result) {
  // One name per pass. A trailing comma leaves an empty text for a last pass, so "rr," is refused
  // with "names nothing" rather than read as "rr".
  for (;;) {
    const std::size_t comma = text.find(',');
    const std::string_view name = text.substr(0, comma);
    std::size_t i = 0;
    while (i < N && names[i] != name) {
      ++i;
    }
    // The failure is recorded before the name is judged, so both error returns below carry it; the
    // end of the loop's success path clears Kind and Number again.
    result.Kind = SweepGridError::BadChoice;
    result.Number = std::string(name);
    std::string error = "names ";
    if (i == N) {
      if (name.empty()) {
        error.append("nothing");
      } else {
        // Shown on a terminal: its control bytes and invalid UTF-8 escaped.
        error.append("'").append(Printable(name)).append("'");
      }
      error.append(", which is not ");
      for (std::size_t k = 0; k < N; ++k) {
        // Joins the names as a phrase: with four of them, "rr, fcfs, sjf or srtf".
        error.append(k == 0 ? "" : k + 1 == N ? " or " : ", ").append(names[k]);
      }
      return error;
    }
    if (std::find(axis.Choices.begin(), axis.Choices.end(), i) != axis.Choices.end()) {
      return error.append(name).append(" twice");
    }
    // The index in the names' table doubles as the enum's value: PointModel casts it straight to
    // Scheduler or FitRule, so table and enum must keep one order.
    axis.Choices.push_back(static_cast<std::uint32_t>(i));
    if (comma == std::string_view::npos) {
      break;
    }
    text.remove_prefix(comma + 1);
  }
  result.Kind = SweepGridError::None;
  result.Number.clear();
  return {};
}

/// A decimal of digits only that fills text exactly; one beyond 64 bits reads as the
/// largest 64-bit value, which is beyond every parameter's values too.
bool ParseNumber(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.front() < '0' || text.front() > '9') {
    return false;
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars leaves value untouched on overflow, hence the explicit maximum. The end is not
  // compared on this path, so the digits are checked here: twenty nines pass, twenty nines and an
  // "x" do not.
  if (ec == std::errc::result_out_of_range) {
    value = std::numeric_limits<std::uint64_t>::max();
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  }
  // from_chars stops at the first character that is no digit; "12x" converts to 12 but ends short
  // of the text, and is refused.
  return ec == std::errc() && end == text.data() + text.size();
}

/// "P=FROM:TO:STEP" into axis; an error phrase, or empty, with its kind in result.
std::string ParseAxis(std::string_view text, SweepAxis& axis, SweepGridResult& result) {
  // Preset so that the plain returns of the malformed phrase need not set it; later checks replace
  // it with their own kind.
  result.Kind = SweepGridError::Malformed;
  const std::string_view malformed =
      "is not P=FROM:TO:STEP, with P one of n, d, m, s and quantum and three whole numbers, "
      "nor scheduler=LIST or fit=LIST";
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    return std::string(malformed);
  }
  const std::string_view name = text.substr(0, equals);
  std::string_view rest = text.substr(equals + 1);
  if (name == PolicyName(SweepParam::Scheduler)) {
    axis.Param = SweepParam::Scheduler;
    return ParseChoices(rest, kSchedulerNames, axis, result);
  }
  if (name == PolicyName(SweepParam::Fit)) {
    axis.Param = SweepParam::Fit;
    return ParseChoices(rest, kFitNames, axis, result);
  }
  // The quantum takes the values of --quantum.
  static constexpr ParamSpec kQuantum{nullptr, '\0', "quantum", kMinQuantum, kMaxQuantum, 0};
  // Ends at the table's size when no letter matches. The length is tested before name[0] is read,
  // which matters for an empty name as in "=1:2:3".
  std::size_t p = 0;
  while (p < std::size(kParams) && (name.size() != 1 || kParams[p].Letter != name[0])) {
    ++p;
  }
  const bool quantum = name == PolicyName(SweepParam::Quantum);
  if (p == std::size(kParams) && !quantum) {
    return std::string(malformed);
  }
  axis.Param = quantum ? SweepParam::Quantum : static_cast<SweepParam>(p);
  std::string_view typed[3];
  std::uint64_t values[3] = {};
  for (std::size_t i = 0; i < 3; ++i) {
    // The third field takes all that is left, so a surplus one is caught as a bad number:
    // "1:2:3:4" leaves "3:4" for STEP.
    const std::size_t colon = i < 2 ? rest.find(':') : rest.size();
    if (colon == std::string_view::npos) {
      return std::string(malformed);
    }
    typed[i] = rest.substr(0, colon);
    if (!ParseNumber(typed[i], values[i])) {
      return std::string(malformed);
    }
    // After the last field colon is already the size, and substr from one past it would throw.
    rest = rest.substr(colon == rest.size() ? colon : colon + 1);
  }
  const auto [from, to, step] = values;
  constexpr std::uint64_t kU32 = std::numeric_limits<std::uint32_t>::max();
  // Checked first because SweepAxis::Count divides by the step.
  if (step == 0) {
    result.Kind = SweepGridError::ZeroStep;
    return "has a step of 0";
  }
  // The axis keeps its step in 32 bits, so a larger one must be refused before the cast below
  // would cut it.
  if (step > kU32) {
    result.Kind = SweepGridError::LargeStep;
    result.Number = std::string(typed[2]);
    return "has a step of " + result.Number + ", more than " + std::to_string(kU32);
  }
  // Count subtracts From from To unsigned, so a reversed range would wrap to a huge count. The
  // range check below also relies on this order.
  if (from > to) {
    result.Kind = SweepGridError::Empty;
    return "is an empty range";
  }
  const ParamSpec& info = quantum ? kQuantum : kParams[p];
  // With FROM <= TO known, these two comparisons bound both ends.
  if (from < info.Min || to > info.Max) {
    result.Kind = SweepGridError::OutOfRange;
    result.Param = axis.Param;
    result.Min = info.Min;
    result.Max = info.Max;
    // When both ends are out of range, FROM is the one reported.
    const bool low = from < info.Min;
    // The typed text is quoted rather than the parsed value, since a number beyond 64 bits was
    // replaced by the maximum.
    result.Number = std::string(typed[low ? 0 : 1]);
    return std::string("goes beyond the values of ") +
           (quantum ? std::string("--quantum") : std::string("-") + info.Letter) + ", " +
           std::to_string(info.Min) + " to " + std::to_string(info.Max) + ": " + result.Number +
           (low ? " is less than " + std::to_string(info.Min)
                : " is more than " + std::to_string(info.Max));
  }
  axis.From = static_cast<std::uint32_t>(from);
  axis.To = static_cast<std::uint32_t>(to);
  axis.Step = static_cast<std::uint32_t>(step);
  result.Kind = SweepGridError::None;
  return {};
}

} // namespace

// Looks for a conflict that the sweep itself brings in. A fit axis is judged inside the loop and
// so is reported ahead of any quantum conflict.
std::string SweepModelError(const SweepGrid& grid, const Model& base) {
  const SweepAxis* schedulers = nullptr;
  const SweepAxis* quanta = nullptr;
  std::string fitAxis;
  for (const SweepAxis& a : grid.Axes) {
    schedulers = a.Param == SweepParam::Scheduler ? &a : schedulers;
    quanta = a.Param == SweepParam::Quantum ? &a : quanta;
    if (a.Param == SweepParam::Fit && !KeepsAddresses(base.Memory)) {
      return "sweeps the fit, which only --memory-model sound has";
    }
  }
  // A quantum, chosen or swept, against a scheduler that keeps the processor to the end.
  const bool quantum = quanta != nullptr || base.Quantum.has_value();
  const auto wholeTurn = [](std::uint32_t s) { return !UsesQuantum(static_cast<Scheduler>(s)); };
  if (!quantum) {
    return {};
  }
  // Swept schedulers replace the base's at each point, so base.Sched does not count here. One
  // whole-turn scheduler in the list is enough to refuse it: "scheduler=rr,sjf" with a quantum
  // fails on sjf.
  if (schedulers != nullptr) {
    for (const std::uint32_t s : schedulers->Choices) {
      if (wholeTurn(s)) {
        return "sweeps " + std::string(kSchedulerNames[s]) + ", which keeps the processor until " +
               "the process ends and takes no quantum";
      }
    }
    return {};
  }
  // Reached without a scheduler axis, so the base's scheduler plays at every point. A quantum and
  // scheduler that both come from base are not reported, as the sweep has no part in that pair.
  if (quanta != nullptr && wholeTurn(static_cast<std::uint32_t>(base.Sched))) {
    return "sweeps the quantum, which --scheduler " + std::string(NameOf(base.Sched)) +
           " does not use: it keeps the processor until the process ends";
  }
  return {};
}

char SweepParamLetter(SweepParam p) {
  return IsPolicyParam(p) ? '\0' : Info(p).Letter;
}

std::string_view SweepParamColumn(SweepParam p) {
  return IsPolicyParam(p) ? PolicyName(p) : Info(p).CsvName;
}

// Returns a reference into params, through which Point writes the swept value; it lives no longer
// than params does.
std::uint32_t& SweepParamField(SimParams& params, SweepParam p) {
  assert(!IsPolicyParam(p));
  return params.*Info(p).Member;
}

std::uint32_t SweepParamValue(const SimParams& params, SweepParam p) {
  assert(!IsPolicyParam(p));
  return params.*Info(p).Member;
}

// A grid without axes counts as one point, the empty product.
std::uint64_t SweepGrid::PointCount() const {
  std::uint64_t n = 1;
  for (const SweepAxis& a : Axes) {
    n *= a.Count();
  }
  return n;
}

// Reads point as a number whose digits are the axes' value indexes, the last axis being the lowest
// digit. With n=10:20:5 (3 values) and m=100:400:100 (4 values), point 6 gives m index 6 % 4 = 2,
// which is 300, then n index 6 / 4 = 1, which is 15.
SimParams SweepGrid::Point(const SimParams& base, std::uint64_t point) const {
  SimParams params = base;
  for (std::size_t i = Axes.size(); i-- > 0;) {
    const std::uint64_t count = Axes[i].Count();
    if (!IsPolicyParam(Axes[i].Param)) {
      SweepParamField(params, Axes[i].Param) = Axes[i].Value(point % count);
    }
    // Divides for a policy axis too, though its value is skipped above; otherwise the axis before
    // it would get the wrong index.
    point /= count;
  }
  return params;
}

// The same walk as Point and necessarily in the same axis order, so that one point number names a
// matching pair of parameters and model. Axes of the run's parameters fall to the default case.
Model SweepGrid::PointModel(const Model& base, std::uint64_t point) const {
  Model model = base;
  for (std::size_t i = Axes.size(); i-- > 0;) {
    const std::uint64_t count = Axes[i].Count();
    const std::uint32_t value = Axes[i].Value(point % count);
    point /= count;
    switch (Axes[i].Param) {
    case SweepParam::Scheduler:
      model.Sched = static_cast<Scheduler>(value);
      break;
    case SweepParam::Quantum:
      model.Quantum = value;
      break;
    case SweepParam::Fit:
      model.Fit = static_cast<FitRule>(value);
      break;
    default:
      break;
    }
  }
  return model;
}

bool SweepGrid::SweepsPolicy() const {
  return std::any_of(Axes.begin(), Axes.end(),
                     [](const SweepAxis& a) { return IsPolicyParam(a.Param); });
}

SweepGridResult ParseSweepGrid(std::string_view text) {
  SweepGridResult result;
  // The first axis ends at the first comma, unless it is a list, whose values go on up to
  // the comma before the next "NAME=".
  std::size_t comma = text.find(',');
  const std::string_view first = text.substr(0, text.find('='));
  if (first == PolicyName(SweepParam::Scheduler) || first == PolicyName(SweepParam::Fit)) {
    // Steps from comma to comma until the piece after one holds a "=". In
    // "scheduler=rr,sjf,n=10:20:5" the comma before "sjf" is passed over and the one before "n="
    // ends the axis.
    while (comma != std::string_view::npos) {
      // Without a further comma the length wraps to a very large number, which substr cuts to the
      // end of the text.
      const std::string_view next = text.substr(comma + 1, text.find(',', comma + 1) - comma - 1);
      if (next.find('=') != std::string_view::npos) {
        break;
      }
      comma = text.find(',', comma + 1);
    }
  }
  // The second part is all of the remaining text, so a list there keeps its commas. A third axis
  // is not split off: after two ranges it stays in the second one's STEP, which then fails as
  // malformed.
  const std::string_view parts[] = {text.substr(0, comma), comma == std::string_view::npos
                                                               ? std::string_view()
                                                               : text.substr(comma + 1)};
  // Counted by the comma, not by an empty second part, so "n=1:5:1," is parsed as two axes and
  // refused for the empty one.
  const std::size_t count = comma == std::string_view::npos ? 1 : 2;
  std::uint64_t points = 1;
  for (std::size_t i = 0; i < count; ++i) {
    SweepAxis axis;
    std::string error = ParseAxis(parts[i], axis, result);
    if (!error.empty()) {
      result.Error = std::move(error);
      result.Part = std::string(parts[i]);
      // Drops a first axis that was already accepted: a failed result carries an empty grid.
      result.Grid = {};
      return result;
    }
    // Axes[0] exists here, since a failure of the first part has already returned.
    if (i == 1 && axis.Param == result.Grid.Axes[0].Param) {
      result.Kind = SweepGridError::SameParam;
      result.Error = "sweeps one parameter twice";
      result.Part = std::string(text);
      result.Grid = {};
      return result;
    }
    points *= axis.Count();
    result.Grid.Axes.push_back(axis);
  }
  if (points > kMaxSweepPoints) {
    result.Kind = SweepGridError::TooManyPoints;
    result.Points = points;
    result.Error =
        "has " + std::to_string(points) + " points, more than " + std::to_string(kMaxSweepPoints);
    result.Part = std::string(text);
    result.Grid = {};
  }
  return result;
}

double StudentT975(std::uint32_t df) {
  // P(|T| < t) by the finite series for integer degrees of freedom (Abramowitz and Stegun
  // 26.7.3 and 26.7.4), then bisection for the t where it reaches 0.95. The series' terms
  // are positive and fall, so the sum is stable; it stops once they no longer count.
  const auto central = [df](double t) {
    const double theta = std::atan(t / std::sqrt(static_cast<double>(df)));
    const double c2 = std::cos(theta) * std::cos(theta);
    double sum = 1;
    double term = 1;
    // Even df: sin(theta) times a sum that starts at 1. For df 2 the loop does not run; for df 4
    // it adds one term, cos^2(theta) / 2.
    if (df % 2 == 0) {
      for (std::uint32_t k = 2; k + 2 <= df; k += 2) {
        term *= c2 * (k - 1) / k;
        sum += term;
        // Such a term is below a double's precision next to the sum. Without the stop a large df
        // would cost up to df / 2 passes for each bisection step.
        if (term < sum * 1e-17) {
          break;
        }
      }
      return std::sin(theta) * sum;
    }
    // The general odd formula below adds a sine and cosine product that df 1 does not have.
    if (df == 1) {
      return 2 * theta / std::numbers::pi;
    }
    for (std::uint32_t k = 3; k + 2 <= df; k += 2) {
      term *= c2 * (k - 1) / k;
      sum += term;
      if (term < sum * 1e-17) {
        break;
      }
    }
    return 2 / std::numbers::pi * (theta + std::sin(theta) * std::cos(theta) * sum);
  };
  // The quantile lies between the normal's 1.96 and the Cauchy's 12.71.
  double lo = 1.9;
  double hi = 12.8;
  // central grows with t, so lo stays below the quantile and hi at or above it. The bracket of
  // 10.9 shrinks to 1e-13 in 47 halvings; the count of 64 is a firm bound on the loop.
  for (int i = 0; i < 64 && hi - lo > 1e-13; ++i) {
    const double mid = (lo + hi) / 2;
    (central(mid) < 0.95 ? lo : hi) = mid;
  }
  return (lo + hi) / 2;
}

// Sums stay in integers: a double would round along the way and make the result depend on the
// order of the runs.
void PointAccumulator::Add(const RunTotals& totals) {
  ++Runs_;
  Overcommitted_ += totals.Overcommitted ? 1 : 0;
  for (std::size_t m = 0; m < kSweepMetrics.size(); ++m) {
    const std::uint64_t v = totals.*kSweepMetrics[m].Field;
    Sum_[m] += v;
    Squares_[m] += static_cast<Wide>(v) * v;
  }
}

void PointAccumulator::Merge(const PointAccumulator& other) {
  Runs_ += other.Runs_;
  Overcommitted_ += other.Overcommitted_;
  for (std::size_t m = 0; m < kSweepMetrics.size(); ++m) {
    Sum_[m] += other.Sum_[m];
    Squares_[m] += other.Squares_[m];
  }
}

// Copies the members one after another, without padding: two counts of 4 bytes, then for each
// metric a sum of 8 and a sum of squares of 16, 248 bytes for ten metrics. MergeState reads the
// same sequence, so a changed member means changing both and kStateSize.
std::string PointAccumulator::State() const {
  std::string out(kStateSize, '\0');
  char* p = out.data();
  // memcpy, because the 16-byte sums do not fall on their alignment: the second one starts at
  // offset 40.
  const auto put = [&p](const auto& v) {
    std::memcpy(p, &v, sizeof v);
    p += sizeof v;
  };
  put(Runs_);
  put(Overcommitted_);
  for (std::size_t m = 0; m < kSweepMetrics.size(); ++m) {
    put(Sum_[m]);
    put(Squares_[m]);
  }
  return out;
}

// Decodes into a separate accumulator and merges that at the end, so a wrong size returns before a
// member has changed.
bool PointAccumulator::MergeState(std::string_view state) {
  if (state.size() != kStateSize) {
    return false;
  }
  PointAccumulator other;
  const char* p = state.data();
  const auto get = [&p](auto& v) {
    std::memcpy(&v, p, sizeof v);
    p += sizeof v;
  };
  get(other.Runs_);
  get(other.Overcommitted_);
  for (std::size_t m = 0; m < kSweepMetrics.size(); ++m) {
    get(other.Sum_[m]);
    get(other.Squares_[m]);
  }
  Merge(other);
  return true;
}

MetricSummary PointAccumulator::Summary(std::size_t m, double t975) const {
  MetricSummary s;
  // A point without runs yields zeros instead of a division by zero.
  if (Runs_ == 0) {
    return s;
  }
  // At most 10^6 seeds of values below 2^32 give a sum below 4.3 * 10^15, under the 2^53 that the
  // next step relies on.
  const double n = Runs_;
  // Sums below 2^53 convert exactly, so the mean is the correctly rounded quotient.
  s.Mean = static_cast<double>(Sum_[m]) / n;
  // The deviation divides by n - 1, which is 0 here; Sd and Ci95 keep their zeros.
  if (Runs_ == 1) {
    return s;
  }
  // n * sum of squares - sum^2 is exact in 128 bits and never negative.
  const Wide spread = static_cast<Wide>(Runs_) * Squares_[m] - static_cast<Wide>(Sum_[m]) * Sum_[m];
  // For the values 2, 4 and 6 the spread is 3 * 56 - 12^2 = 24, and 24 / (3 * 2) = 4 gives a
  // deviation of 2.
  s.Sd = std::sqrt(static_cast<double>(spread) / (n * (n - 1)));
  s.Ci95 = t975 * s.Sd / std::sqrt(n);
  return s;
}

// One t975 serves all metrics, since they share the same number of runs. Policy is left at its
// default; AppendSweepSummaryCsvRow reads it when models is set, so it has to be filled in before
// that.
PointSummary PointSummary::From(std::uint32_t index, const SimParams& params,
                                std::uint32_t firstSeed, const PointAccumulator& runs,
                                double t975) {
  PointSummary p;
  p.Index = index;
  p.Params = params;
  p.FirstSeed = firstSeed;
  p.Runs = runs.Runs();
  for (std::size_t m = 0; m < kSweepMetrics.size(); ++m) {
    p.Metrics[m] = runs.Summary(m, t975);
  }
  p.OvercommittedShare =
      runs.Runs() == 0 ? 0 : static_cast<double>(runs.Overcommitted()) / runs.Runs();
  return p;
}

// Must name the columns in the order in which AppendSweepSummaryCsvRow writes them. A policy axis
// gets no column of its own and shows only through the model's columns.
std::string SweepSummaryCsvHeader(const SweepGrid& grid, const CsvDialect& dialect, bool models) {
  std::string h(CsvFileStart(dialect));
  for (const SweepAxis& a : grid.Axes) {
    if (!IsPolicyParam(a.Param)) {
      h.append(SweepParamColumn(a.Param)).push_back(dialect.Delimiter);
    }
  }
  if (models) {
    for (const std::string_view c : kModelColumns) {
      h.append(c).push_back(dialect.Delimiter);
    }
  }
  // The delimiter changes sides here: the optional columns before "runs" each end with one, the
  // columns after it each begin with one, so no combination leaves a stray delimiter.
  h.append("runs");
  for (const SweepMetric& m : kSweepMetrics) {
    for (const std::string_view suffix : {"_mean", "_sd", "_ci95"}) {
      h.push_back(dialect.Delimiter);
      h.append(m.Name).append(suffix);
    }
  }
  h.push_back(dialect.Delimiter);
  h.append("overcommitted_share").append(kCsvLineEnd);
  return h;
}

void AppendFixed4(std::string& out, double value, char decimalSeparator) {
  // NaN and infinity have no mantissa to scale, so they are written as words before frexp.
  if (std::isnan(value)) {
    out.append(std::signbit(value) ? "-nan" : "nan");
    return;
  }
  if (std::isinf(value)) {
    out.append(value < 0 ? "-inf" : "inf");
    return;
  }
  // |value| = mantissa * 2^exponent exactly, with a mantissa of 53 bits.
  int exponent = 0;
  // frexp gives a fraction from 0.5 up to 1, or 0 for zero, so 2^53 times it is a whole number and
  // the cast loses nothing. For 12.5 it is 0.78125 with exponent 4, which becomes -49 below.
  const double fraction = std::frexp(std::fabs(value), &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  __extension__ using Wide = unsigned __int128;
  std::string digits; // |value| * 10^4, rounded, in decimal
  // True from 2^52 on, where a double has no fractional bits left.
  if (exponent >= 0) {
    // A whole number: its digits by doubling a decimal of 9-digit limbs, then "0000".
    std::vector<std::uint32_t> limbs{static_cast<std::uint32_t>(mantissa % 1000000000),
                                     static_cast<std::uint32_t>(mantissa / 1000000000 % 1000000000),
                                     static_cast<std::uint32_t>(mantissa / 1000000000000000000)};
    // Limbs run from the lowest to the highest. Twice a limb plus the carry stays below 2 * 10^9
    // and so fits 32 bits.
    for (int i = 0; i < exponent; ++i) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs) {
        const std::uint32_t twice = limb * 2 + carry;
        carry = twice >= 1000000000 ? 1 : 0;
        limb = twice - carry * 1000000000;
      }
      // Grown after the inner loop, as push_back may move the limbs that loop walks over.
      if (carry != 0) {
        limbs.push_back(carry);
      }
    }
    // The third limb starts at 0, the mantissa being below 10^18; left in place it would print as
    // a leading zero.
    while (limbs.size() > 1 && limbs.back() == 0) {
      limbs.pop_back();
    }
    digits = std::to_string(limbs.back());
    for (std::size_t i = limbs.size() - 1; i-- > 0;) {
      const std::string limb = std::to_string(limbs[i]);
      // Limbs below the highest need all nine digits: 42 is written "000000042".
      digits.append(9 - limb.size(), '0').append(limb);
    }
    digits.append("0000");
  } else {
    // mantissa * 10^4 < 2^67; shifted right by -exponent and rounded to the nearest, a tie
    // to the even one, as the exact decimal of the double rounds.
    const Wide scaled = static_cast<Wide>(mantissa) * 10000;
    Wide q = 0;
    // A shift of 100 or more leaves far less than one half, so 0 is already the rounded result; it
    // also keeps the shift below the 128 bits of the type, past which it is undefined.
    if (-exponent < 100) {
      const int shift = -exponent;
      q = scaled >> shift;
      const Wide rest = scaled - (q << shift);
      const Wide half = static_cast<Wide>(1) << (shift - 1);
      // 0.03125 scales to 312.5 and stays at the even 312, "0.0312"; 0.09375 scales to 937.5 and
      // goes up to 938, "0.0938".
      if (rest > half || (rest == half && (q & 1) != 0)) {
        ++q;
      }
    }
    // Runs at least once, so that 0 yields the digit "0".
    do {
      digits.push_back(static_cast<char>('0' + static_cast<int>(q % 10)));
      q /= 10;
    } while (q != 0);
    std::reverse(digits.begin(), digits.end());
  }
  // Ensures one digit before the separator and four after it: "312" becomes "00312", written
  // "0.0312".
  if (digits.size() < 5) {
    digits.insert(0, 5 - digits.size(), '0');
  }
  // A negative value that rounds to zero is written "0.0000".
  if (std::signbit(value) && digits.find_first_not_of('0') != std::string::npos) {
    out.push_back('-');
  }
  out.append(digits, 0, digits.size() - 4).push_back(decimalSeparator);
  out.append(digits, digits.size() - 4, 4);
}

void AppendSweepSummaryCsvRow(std::string& out, const SweepGrid& grid, const PointSummary& point,
                              const CsvDialect& dialect, bool models) {
  // The same axes, order and policy test as in SweepSummaryCsvHeader.
  for (const SweepAxis& a : grid.Axes) {
    if (!IsPolicyParam(a.Param)) {
      detail::AppendUnsigned(out, SweepParamValue(point.Params, a.Param));
      out.push_back(dialect.Delimiter);
    }
  }
  if (models) {
    // The model's fields each follow a delimiter; here each comes before one.
    std::string fields;
    AppendModelCsvFields(fields, point.Policy, point.Params, dialect);
    out.append(fields, 1);
    out.push_back(dialect.Delimiter);
  }
  detail::AppendUnsigned(out, point.Runs);
  // Mean, Sd and Ci95 follow the order of the header's suffixes, and Metrics that of
  // kSweepMetrics, which ties each figure to its column.
  for (const MetricSummary& m : point.Metrics) {
    for (const double v : {m.Mean, m.Sd, m.Ci95}) {
      out.push_back(dialect.Delimiter);
      AppendFixed4(out, v, dialect.DecimalSeparator);
    }
  }
  out.push_back(dialect.Delimiter);
  AppendFixed4(out, point.OvercommittedShare, dialect.DecimalSeparator);
  out.append(kCsvLineEnd);
}

} // namespace vorlik::trace
