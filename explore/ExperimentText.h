#pragma once

#include <cstddef>
#include <string>

#include "trace/Explain.h"
#include "trace/SweepPlay.h"

/// The texts of a sweep that the window and the page share: the chart's title, in the
/// experiment window's words. Standard library only.
namespace vorlik::explore {

/// "Swaps against memory, KB; processes: 5, max duration: 500 ms, max segment: 16 KB; seeds:
/// 100 from 1": the metric charted (metric number metric of trace::kSweepMetrics, or the share
/// of runs overcommitted after them), the parameter swept (the first axis), the parameters
/// that stay and the seeds, in lang, with the glossary's terms.
std::string SweepChartTitle(const trace::SweepPlan& plan, std::size_t metric, trace::Language lang);

/// The glossary's name of the parameter that a sweep varies, as its choice offers it
/// ("Memory, KB").
std::string SweepParamTitle(trace::SweepParam param, trace::Language lang);

} // namespace vorlik::explore
