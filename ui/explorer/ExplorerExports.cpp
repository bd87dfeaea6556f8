/*
 * Turns one run into bytes in memory, ready for saving: statistics as CSV, events as JSON Lines,
 * the timeline as an image. The text formats come from the trace library, and both image formats
 * go through PaintTimeline with the same frame.
 */
#include "ui/explorer/ExplorerExports.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "trace/Csv.h"
#include "trace/JsonLines.h"
#include "ui/explorer/TimelinePainter.h"

namespace vorlik::ui::exports {

std::string StatsCsv(const ExplorerRun& run) {
  std::string out(trace::StatsCsvHeader());
  trace::AppendStatsCsvRows(out, run.Stats);
  return out;
}

std::string EventsJsonLines(const ExplorerRun& run) {
  std::string out;
  trace::AppendJsonLines(out, run.Origin.Info, run.Events);
  return out;
}

QByteArray TimelineImage(const ExplorerRun& run, const TimelineImageOptions& options) {
  const int height = TimelineFullHeight(run);
  TimelineFrame frame;
  frame.Area = QRect(0, 0, options.Width, height);
  frame.PxPerTime = FitAllPxPerTime(run, frame.PlotWidth());
  frame.Selected = options.Selected;
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (options.Svg) {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(frame.Area.size());
    generator.setViewBox(frame.Area);
    generator.setTitle(options.Title);
    generator.setDescription(options.Description);
    QPainter painter(&generator);
    painter.setFont(options.Font);
    PaintTimeline(painter, run, frame);
    // QSvgGenerator completes the document when painting ends, so this must come before bytes is
    // returned.
    painter.end();
    return bytes;
  }
  QImage image(frame.Area.size(), QImage::Format_RGB32);
  // A new QImage holds uninitialised pixels.
  image.fill(Qt::white);
  {
    // The enclosing block ends the painter before the image is saved.
    QPainter painter(&image);
    painter.setFont(options.Font);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintTimeline(painter, run, frame);
  }
  image.save(&buffer, "PNG");
  return bytes;
}

QString SuggestedPath(const trace::RunInfo& info, const QString& suffix) {
  // Seed 5, run 2 and suffix "stats.csv" give "vorlik-seed5-run2-stats.csv". The suffix is filled
  // in last, so a % in it is not taken for a marker.
  return QDir::current().absoluteFilePath(
      QStringLiteral("vorlik-seed%1-run%2-%3").arg(info.Seed).arg(info.Run).arg(suffix));
}

} // namespace vorlik::ui::exports
