/*
 * Turns one explorer run into the bytes of its exports and suggests a path for saving them. The
 * text and PDF exports hand the run's origin, events or statistics to the explore, trace and
 * handout code, while the timeline picture is painted here into memory. Nothing in these functions
 * writes a file: the caller gets the bytes and the path separately.
 */
#include "ui/explorer/ExplorerExports.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "explore/ExportNames.h"
#include "explore/RunSession.h"
#include "handout/HandoutPdf.h"
#include "trace/Handout.h"
#include "trace/Quiz.h"
#include "ui/explorer/TimelinePainter.h"

namespace vorlik::ui::exports {

std::string StatsCsv(const ExplorerRun& run, const trace::CsvDialect& dialect) {
  return explore::StatsCsv(run.Stats, dialect);
}

std::string EventsJsonLines(const ExplorerRun& run) {
  return explore::EventsJsonLines(run.Origin.Info, run.Events);
}

std::string HandoutPdf(const ExplorerRun& run, std::uint32_t count, trace::Language lang) {
  // The quiz and the handout must be made from the same events, since the handout is built from
  // the quiz and those events together.
  const trace::Quiz quiz = trace::MakeQuiz(run.Origin.Info, run.Events, count);
  return handout::HandoutPdf(trace::MakeHandout(quiz, run.Events, lang));
}

QByteArray TimelineImage(const ExplorerRun& run, const TimelineImageOptions& options) {
  const int height = TimelineFullHeight(run);
  TimelineFrame frame;
  // Area has to be set before PlotWidth() is asked for, because the scale that fits the whole run
  // is worked out from the frame.
  frame.Area = QRect(0, 0, options.Width, height);
  frame.PxPerTime = FitAllPxPerTime(run, frame.PlotWidth());
  QFont font = options.Font;
  font.setFamily(QString::fromLatin1(kImageFontFamily));
  font.setStyleHint(QFont::SansSerif);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (options.Svg) {
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(frame.Area.size());
    // The view box equals the size, so one painter unit is one unit of the picture: a Width of
    // 1600 gives 1600 units across.
    generator.setViewBox(frame.Area);
    generator.setTitle(options.Title);
    generator.setDescription(options.Description);
    QPainter painter(&generator);
    painter.setFont(font);
    PaintTimelineBase(painter, run, frame);
    // QSvgGenerator completes the document when painting ends, so the painter must end before
    // bytes is returned.
    painter.end();
    return bytes;
  }
  QImage image(frame.Area.size(), QImage::Format_RGB32);
  if (image.isNull()) {
    return {}; // too large to hold
  }
  // A new QImage holds uninitialised pixels, so the background is filled before anything is
  // painted.
  image.fill(Qt::white);
  {
    // The inner scope ends the painter before the image is saved.
    QPainter painter(&image);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintTimelineBase(painter, run, frame);
  }
  if (!image.save(&buffer, "PNG")) {
    return {};
  }
  return bytes;
}

QString SuggestedPath(const trace::RunInfo& info, const QString& suffix) {
  return QDir::current().absoluteFilePath(
      QString::fromStdString(explore::ExportName(info, suffix.toStdString())));
}

} // namespace vorlik::ui::exports
