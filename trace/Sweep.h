#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Model.h"
#include "engine/SimParams.h"
#include "trace/Csv.h"
#include "trace/Stats.h"

/// Parameter sweeps: the grid of parameter points that `--sweep` names, and the summary
/// statistics of the runs played at each point. Standard library only.
namespace vorlik::trace {

/// A parameter that a sweep can vary: one of the run's four, by its short option letter, or
/// a policy of the model (engine/Model.h).
enum class SweepParam : std::uint8_t {
  Processes,
  Duration,
  Memory,
  Segment,
  Scheduler, ///< a list of schedulers (Scheduler values)
  Quantum,   ///< a range of quanta, ms
  Fit,       ///< a list of fits (FitRule values)
};

/// True for the parameters of the model (scheduler, quantum, fit) rather than of the run.
constexpr bool IsPolicyParam(SweepParam p) {
  return p >= SweepParam::Scheduler;
}

/// 'n', 'd', 'm' or 's'; 0 for a policy.
char SweepParamLetter(SweepParam p);
/// The totals' column of the parameter: "processes", "max_duration", "memory_kb",
/// "max_segment_kb", "scheduler", "quantum" or "fit".
std::string_view SweepParamColumn(SweepParam p);
/// The parameter's field of params; one of the run's four only.
std::uint32_t& SweepParamField(SimParams& params, SweepParam p);
std::uint32_t SweepParamValue(const SimParams& params, SweepParam p);

/// One swept parameter: From, From + Step, ... up to To, inclusive; or, for a list (the
/// scheduler, the fit), the values of Choices in their order.
struct SweepAxis {
  SweepParam Param = SweepParam::Memory;
  std::uint32_t From = 0;
  std::uint32_t To = 0;
  std::uint32_t Step = 1;
  std::vector<std::uint32_t> Choices = {}; ///< a list's values (as Scheduler or FitRule), or empty

  /// The number of values, 1 to 2^32: counted in 64 bits, since m=0:4294967295:1 has 2^32.
  std::uint64_t Count() const {
    return Choices.empty() ? (std::uint64_t{To} - From) / Step + 1 : Choices.size();
  }
  /// The value number i (from 0, below Count) of the axis.
  std::uint32_t Value(std::uint64_t i) const {
    return Choices.empty() ? static_cast<std::uint32_t>(From + i * Step)
                           : Choices[static_cast<std::size_t>(i)];
  }

  friend bool operator==(const SweepAxis&, const SweepAxis&) = default;
};

/// The most points a sweep may have.
inline constexpr std::uint32_t kMaxSweepPoints = 10000;
/// The most seeds a point may have.
inline constexpr std::uint32_t kMaxSweepSeeds = 1000000;

/// One or two swept parameters. The grid's points come in row order: the first axis's
/// values in turn, and for each of them every value of the second.
struct SweepGrid {
  std::vector<SweepAxis> Axes; ///< 1 or 2, of different parameters

  /// The product of the axes' counts; below 2^64, as no two parameters both take 2^32
  /// values (-n takes 50 at most, -d and -s fewer than 2^32).
  std::uint64_t PointCount() const;
  /// base with the swept parameters set to the values of point (from 0).
  SimParams Point(const SimParams& base, std::uint64_t point) const;
  /// base with the swept policies set to the values of point (from 0).
  Model PointModel(const Model& base, std::uint64_t point) const;
  /// True when an axis sweeps a policy.
  bool SweepsPolicy() const;

  friend bool operator==(const SweepGrid&, const SweepGrid&) = default;
};

/// What is wrong with a sweep's text, for a front end that words it itself.
enum class SweepGridError : std::uint8_t {
  None,
  Malformed,     ///< not P=FROM:TO:STEP
  ZeroStep,      ///< STEP is 0
  Empty,         ///< FROM > TO
  OutOfRange,    ///< a value beyond Min to Max of Param (Number)
  LargeStep,     ///< STEP beyond 2^32 - 1 (Number)
  SameParam,     ///< two ranges of one parameter
  TooManyPoints, ///< Points > kMaxSweepPoints
  BadChoice,     ///< a list names what is not a value of its policy, or one twice (Number)
};

/// The outcome of parsing a sweep: the grid, or what is wrong with which part of the text.
struct SweepGridResult {
  SweepGrid Grid;
  std::string Error; ///< empty on success; else a phrase that follows Part: "is an empty range"
  std::string Part;  ///< the part of the text at fault (a range, or the whole text)
  SweepGridError Kind = SweepGridError::None;
  SweepParam Param = SweepParam::Memory; ///< for OutOfRange
  std::uint32_t Min = 0;                 ///< for OutOfRange: the parameter's values
  std::uint32_t Max = 0;
  std::string Number;       ///< for OutOfRange and LargeStep: the number at fault, as typed
  std::uint64_t Points = 0; ///< for TooManyPoints
};

/// Parses one axis or two joined by a comma, each "P=FROM:TO:STEP" where P is n, d, m, s or
/// quantum, or a list "scheduler=A,B,..." (of rr, fcfs, sjf, srtf) or "fit=A,B,..." (of
/// first, next, best, worst), whose own commas go on until the next "NAME=". A range must
/// not be empty (FROM <= TO, STEP >= 1), must stay within the parameter's accepted values,
/// a list names each value once, and the grid must have at most kMaxSweepPoints points. A
/// number beyond the parameter's values, 32 bits included, is named as typed.
SweepGridResult ParseSweepGrid(std::string_view text);

/// What makes grid unplayable with the model base (the model's options besides the sweep),
/// as a phrase after the axis at fault ("'fit=first,best' sweeps the fit, which only
/// --memory-model sound has"), or empty: a fit without sound memory, a quantum for fcfs or
/// sjf, either way round.
std::string SweepModelError(const SweepGrid& grid, const Model& base);

/// The 0.975 quantile of Student's t distribution with df degrees of freedom (df >= 1): the
/// factor of the half-width of a two-sided 95% confidence interval.
double StudentT975(std::uint32_t df);

/// Marks English words that the windows translate, in context: the words themselves here
/// (scripts/update-translations.sh has lupdate read it as QT_TRANSLATE_NOOP).
#define VORLIK_TRANSLATE_NOOP(context, words) words

/// The metrics of a sweep's summary: the totals of RunTotals that are counts.
struct SweepMetric {
  std::string_view Name; ///< the totals' column: "lines", "swaps", ...
  std::uint32_t RunTotals::*Field;
  /// What a chart or a list calls the metric's mean, with its unit: "end clock, ms".
  std::string_view Words;
};

inline constexpr std::array<SweepMetric, 10> kSweepMetrics = {{
    {"lines", &RunTotals::Lines, VORLIK_TRANSLATE_NOOP("vorlik::trace::SweepMetric", "log lines")},
    {"end_clock", &RunTotals::EndClock,
     VORLIK_TRANSLATE_NOOP("vorlik::trace::SweepMetric", "end clock, ms")},
    {"finished", &RunTotals::Finished,
     VORLIK_TRANSLATE_NOOP("vorlik::trace::SweepMetric", "processes finished")},
    {"removed", &RunTotals::Removed,
     VORLIK_TRANSLATE_NOOP("vorlik::trace::SweepMetric", "processes removed")},
    {"turns", &RunTotals::Turns, VORLIK_TRANSLATE_NOOP("vorlik::trace::SweepMetric", "turns")},
    {"faults", &RunTotals::Faults,
     VORLIK_TRANSLATE_NOOP("vorlik::trace::SweepMetric", "segment faults")},
    {"swaps", &RunTotals::Swaps, VORLIK_TRANSLATE_NOOP("vorlik::trace::SweepMetric", "swaps")},
    {"shortages", &RunTotals::Shortages,
     VORLIK_TRANSLATE_NOOP("vorlik::trace::SweepMetric", "memory shortages")},
    {"address_errors", &RunTotals::AddressErrors,
     VORLIK_TRANSLATE_NOOP("vorlik::trace::SweepMetric", "address errors")},
    {"peak_used_kb", &RunTotals::PeakUsedKb,
     VORLIK_TRANSLATE_NOOP("vorlik::trace::SweepMetric", "peak memory used, KB")},
}};

/// The summary's last column, the share of a point's runs that overcommitted, and its words.
inline constexpr std::string_view kOvercommittedShareName = "overcommitted_share";
inline constexpr std::string_view kOvercommittedShareWords =
    VORLIK_TRANSLATE_NOOP("vorlik::trace::SweepMetric", "share of runs overcommitted");

/// The mean, sample standard deviation and 95% half-width of one metric at one point.
struct MetricSummary {
  double Mean = 0;
  double Sd = 0;   ///< with n - 1; 0 for a single run
  double Ci95 = 0; ///< StudentT975(n - 1) * Sd / sqrt(n); 0 for a single run
};

/// The runs of one grid point, accumulated exactly (integer sums), so the figures do not
/// depend on the order in which runs are added.
class PointAccumulator {
public:
  void Add(const RunTotals& totals);
  /// Adds the runs of other, of the same point played apart (on another thread or worker).
  void Merge(const PointAccumulator& other);

  /// The sums as bytes, for a worker of the web page to hand to the one that merges them:
  /// the same machine's byte order, kStateSize bytes.
  std::string State() const;
  /// Merges the runs of State()'s bytes; false, and nothing merged, for bytes of another
  /// size.
  bool MergeState(std::string_view state);
  static constexpr std::size_t kStateSize = 8 + kSweepMetrics.size() * (8 + 16);

  std::uint32_t Runs() const { return Runs_; }
  std::uint32_t Overcommitted() const { return Overcommitted_; }
  /// Metric number m of kSweepMetrics; t975 is StudentT975(Runs() - 1) (unused for 1 run).
  MetricSummary Summary(std::size_t m, double t975) const;

private:
  std::uint32_t Runs_ = 0;
  std::uint32_t Overcommitted_ = 0;
  std::array<std::uint64_t, kSweepMetrics.size()> Sum_{};
  /// Sums of squares reach 10^6 * (2^32)^2, beyond 64 bits.
  __extension__ using Wide = unsigned __int128;
  std::array<Wide, kSweepMetrics.size()> Squares_{};
};

/// One finished grid point, as the summary CSV and the window show it.
struct PointSummary {
  std::uint32_t Index = 0; ///< the point's number in grid order, from 0
  SimParams Params;        ///< its parameters (the swept ones set)
  Model Policy;            ///< its model (the swept policies set)
  std::uint32_t FirstSeed = 0;
  std::uint32_t Runs = 0;
  std::array<MetricSummary, kSweepMetrics.size()> Metrics{};
  double OvercommittedShare = 0; ///< runs that overcommitted / Runs

  /// From the accumulated runs of the point; t975 as for PointAccumulator::Summary.
  static PointSummary From(std::uint32_t index, const SimParams& params, std::uint32_t firstSeed,
                           const PointAccumulator& runs, double t975);
};

/// The beginning of a sweep's summary file (a CSV as the others, in dialect): CsvFileStart,
/// then the header: the swept run parameters' columns in the grid's order, with models the
/// model's columns (kModelColumns: a swept policy is among them), "runs", then
/// "<metric>_mean", "<metric>_sd" and "<metric>_ci95" for each of kSweepMetrics, then
/// "overcommitted_share", with its line end.
std::string SweepSummaryCsvHeader(const SweepGrid& grid, const CsvDialect& dialect = kRfc4180Csv,
                                  bool models = false);

/// Appends the row of point: every figure but the counts with 4 decimals and the dialect's
/// decimal separator; with models, the point's model after its parameters.
void AppendSweepSummaryCsvRow(std::string& out, const SweepGrid& grid, const PointSummary& point,
                              const CsvDialect& dialect = kRfc4180Csv, bool models = false);

/// value with 4 decimals and decimalSeparator, whatever the locale: its exact binary value
/// rounded to the nearest, a tie to the even last digit, as printf's "%.4f" does; "-0.0000"
/// is written "0.0000". Integer arithmetic only, so that a C++ library without the
/// floating-point std::to_chars (the web page's) writes the same bytes.
void AppendFixed4(std::string& out, double value, char decimalSeparator = '.');

} // namespace vorlik::trace
