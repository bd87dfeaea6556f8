#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <QByteArray>
#include <QFont>
#include <QString>

#include "trace/RunInfo.h"
#include "ui/explorer/ExplorerRun.h"

/// The bytes of the explorer's exports of one run, and the names it suggests for them.
namespace vorlik::ui::exports {

/// The statistics CSV (header and the run's rows) and the events as JSON Lines (the run
/// record and its events), as the runner writes them for that run alone.
std::string StatsCsv(const ExplorerRun& run);
std::string EventsJsonLines(const ExplorerRun& run);

/// How the timeline is drawn into a file.
struct TimelineImageOptions {
  bool Svg = false; ///< SVG; otherwise PNG
  int Width = 1600;
  std::optional<std::size_t> Selected; ///< the event drawn as selected
  QFont Font;
  QString Title;       ///< the SVG's title
  QString Description; ///< the SVG's description
};

/// The timeline of the whole run as PNG or SVG bytes.
QByteArray TimelineImage(const ExplorerRun& run, const TimelineImageOptions& options);

/// The suggested export file: "vorlik-seedS-runK-" and suffix, in the current directory.
QString SuggestedPath(const trace::RunInfo& info, const QString& suffix);

} // namespace vorlik::ui::exports
