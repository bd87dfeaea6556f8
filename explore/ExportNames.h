#pragma once

#include <string>
#include <string_view>

#include "trace/RunInfo.h"

/// The names that both explorers suggest for the exports of a run.
namespace vorlik::explore {

/// The ends of the export names, after "vorlik-seedS-runK-".
inline constexpr std::string_view kStatsSuffix = "stats.csv";
inline constexpr std::string_view kEventsSuffix = "events.jsonl";
inline constexpr std::string_view kTimelinePngSuffix = "timeline.png";
inline constexpr std::string_view kTimelineSvgSuffix = "timeline.svg";
inline constexpr std::string_view kHandoutSuffix = "handout.pdf";

/// "vorlik-seedS-runK-" and suffix: the file name (without a directory) suggested for an
/// export of run K of seed S.
std::string ExportName(const trace::RunInfo& info, std::string_view suffix);

} // namespace vorlik::explore
