#pragma once

#include <cstdint>

#include "trace/Csv.h"
#include "trace/SweepRunner.h"

/// How much a sweep writes, known before it plays. Standard library only.
namespace vorlik::trace {

/// The most bytes that a sweep's --totals file takes in dialect: its header and one row per
/// run. The columns that the plan fixes (the run, the seed and the parameters) are counted
/// digit by digit; of the totals that the runs compute, finished and removed are at most the
/// point's process count and the others are taken at their widest, 10 digits.
std::uint64_t TotalsCsvBound(const SweepPlan& plan, const CsvDialect& dialect = kRfc4180Csv);

/// The most bytes that a sweep's --sweep-summary file takes in dialect: its header and one
/// row per point, each figure at its widest.
std::uint64_t SweepSummaryCsvBound(const SweepPlan& plan, const CsvDialect& dialect = kRfc4180Csv);

} // namespace vorlik::trace
