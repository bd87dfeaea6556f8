#pragma once

#include <string>

#include "trace/RunInfo.h"
#include "trace/Stats.h"

namespace vorlik::trace {

/// The runner's command that replays the run of info:
/// "vorlik-cli --seed S --runs K -n N -d D -m M -s G", followed for a variant by the options
/// of its policies that are not the standard ones ("--scheduler sjf --memory-model sound
/// --fit best").
std::string ReplayCommand(const RunInfo& info);

/// The runner's options that name model's policies other than the standard ones, each with
/// a blank before it: " --scheduler sjf --memory-model sound --fit best".
std::string ModelOptions(const Model& model);

/// Appends a readable summary of a run (ASCII, lines ending in LF): the seed, run and
/// parameters, the replay command, the per-process table, the totals and the mean
/// turnaround and waiting time.
void AppendSummary(std::string& out, const RunStats& stats);

/// A mean of sum over count with two decimals, rounded half up ("12.50"); "0.00" for count 0.
/// Independent of the C locale.
std::string FormatMean(std::uint64_t sum, std::uint64_t count);

} // namespace vorlik::trace
