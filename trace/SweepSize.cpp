#include "trace/SweepSize.h"

#include "trace/Decimal.h"

namespace vorlik::trace {
namespace {

using detail::DecimalDigits;

/// The delimiters and the line end of a row of n fields.
constexpr std::uint64_t Separators(std::uint64_t fields) {
  return fields - 1 + kCsvLineEnd.size();
}

/// The totals' fields that no run can make wider than 10 digits: lines, end_clock, turns,
/// faults, swaps, shortages, address_errors and peak_used_kb.
constexpr std::uint64_t kWideTotals = 8;
constexpr std::uint64_t kTotalsFields = 17;
/// The widest figure of a summary: a mean or deviation below 2^32 has 10 digits before the
/// point, an interval (at most 12.71 times a deviation over 1.41) 11, then 5 more.
constexpr std::uint64_t kFigureMax = 11 + 5;
/// "1.0000".
constexpr std::uint64_t kShareMax = 6;

} // namespace

std::uint64_t TotalsCsvBound(const SweepPlan& plan, const CsvDialect& dialect) {
  // The seeds' digits are the same at every point.
  std::uint64_t seedDigits = 0;
  for (std::uint32_t k = 0; k < plan.Seeds; ++k) {
    seedDigits += DecimalDigits(static_cast<std::uint32_t>(plan.FirstSeed + k));
  }
  // One run of each point: the parameters, finished and removed (at most the process count
  // each), the run ("1"), the wide totals, overcommitted and the separators.
  std::uint64_t pointRows = 0;
  const std::uint64_t points = plan.Grid.PointCount();
  for (std::uint64_t p = 0; p < points; ++p) {
    const SimParams params = plan.Grid.Point(plan.Base, p);
    pointRows += 3 * DecimalDigits(params.ProcessCount) + DecimalDigits(params.MaxDuration) +
                 DecimalDigits(params.MemorySize) + DecimalDigits(params.MaxSegmentSize);
  }
  pointRows += points * (1 + kWideTotals * 10 + 1 + Separators(kTotalsFields));
  const bool models = SweepShowsModels(plan);
  if (models) {
    pointRows += points * kModelCsvFieldsMax;
  }
  return TotalsCsvHeader(dialect, models).size() + pointRows * plan.Seeds + points * seedDigits;
}

std::uint64_t SweepSummaryCsvBound(const SweepPlan& plan, const CsvDialect& dialect) {
  const bool models = SweepShowsModels(plan);
  std::uint64_t axes = 0;
  for (const SweepAxis& a : plan.Grid.Axes) {
    axes += IsPolicyParam(a.Param) ? 0 : 1;
  }
  // The model's fields bring their own delimiters.
  const std::uint64_t fields = axes + 1 + 3 * kSweepMetrics.size() + 1;
  const std::uint64_t points = plan.Grid.PointCount();
  std::uint64_t bytes = SweepSummaryCsvHeader(plan.Grid, dialect, models).size();
  for (std::uint64_t p = 0; p < points; ++p) {
    const SimParams params = plan.Grid.Point(plan.Base, p);
    for (const SweepAxis& a : plan.Grid.Axes) {
      if (!IsPolicyParam(a.Param)) {
        bytes += DecimalDigits(SweepParamValue(params, a.Param));
      }
    }
  }
  if (models) {
    bytes += points * kModelCsvFieldsMax;
  }
  return bytes + points * (DecimalDigits(plan.Seeds) + 3 * kSweepMetrics.size() * kFigureMax +
                           kShareMax + Separators(fields));
}

} // namespace vorlik::trace
