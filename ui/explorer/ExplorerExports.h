#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include <QByteArray>
#include <QFont>
#include <QString>

#include "trace/Csv.h"
#include "trace/Explain.h"
#include "trace/RunInfo.h"
#include "ui/explorer/ExplorerRun.h"

/// The bytes of the explorer's exports of one run, and the names it suggests for them.
namespace vorlik::ui::exports {

/// The statistics CSV (header and the run's rows) and the events as JSON Lines (the run
/// record and its events), as the runner writes them for that run alone.
std::string StatsCsv(const ExplorerRun& run, const trace::CsvDialect& dialect = trace::kRfc4180Csv);
std::string EventsJsonLines(const ExplorerRun& run);

/// How the timeline is drawn into a file.
struct TimelineImageOptions {
  bool Svg = false; ///< SVG; otherwise PNG
  int Width = 1600;
  QFont Font;          ///< its size and weight; the family is always the generic sans-serif one
  QString Title;       ///< the SVG's title
  QString Description; ///< the SVG's description
};

/// The PDF handout of the run's quiz of count questions in lang, as "vorlik-cli --quiz count
/// --handout" writes it for that run (handout::HandoutPdf; throws its HandoutPdfError).
std::string HandoutPdf(const ExplorerRun& run, std::uint32_t count, trace::Language lang);

/// The font family that the pictures name: any viewer draws it in its own sans-serif face.
inline constexpr const char* kImageFontFamily = "sans-serif";

/// The timeline of the whole run as PNG or SVG bytes: a clean picture, without the screen's
/// selection or cursor. Null when the PNG cannot be encoded.
QByteArray TimelineImage(const ExplorerRun& run, const TimelineImageOptions& options);

/// The suggested export file: "vorlik-seedS-runK-" and suffix, in the current directory.
QString SuggestedPath(const trace::RunInfo& info, const QString& suffix);

} // namespace vorlik::ui::exports
