#include "ui/explorer/MemoryMapView.h"

#include <algorithm>

#include <QPainter>

namespace vorlik::ui {

namespace {

constexpr int kMargin = 6;
constexpr int kLineHeight = 20;
constexpr int kRowHeight = 22;
constexpr int kLabelWidth = 44;
constexpr int kMinBlock = 18;

const QColor kInMemory(0x7B, 0xC4, 0x7F);
const QColor kOnDisk(0x9D, 0xB4, 0xD0);
const QColor kDeleted(0xE4, 0xE4, 0xE4);
const QColor kRunning(0xF0, 0x90, 0x30);

QColor StateColour(trace::SegmentState state) {
  switch (state) {
  case trace::SegmentState::InMemory:
    return kInMemory;
  case trace::SegmentState::OnDisk:
    return kOnDisk;
  case trace::SegmentState::Deleted:
    return kDeleted;
  }
  return kDeleted;
}

} // namespace

MemoryMapView::MemoryMapView(QWidget* parent) : QWidget(parent) {
  setObjectName("memoryMap");
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void MemoryMapView::SetMap(const trace::MemoryMap& map, std::uint64_t scaleKb) {
  const bool resized = Empty_ || map.Processes.size() != Map_.Processes.size();
  Map_ = map;
  ScaleKb_ = std::max<std::uint64_t>(scaleKb, 1);
  Empty_ = false;
  if (resized) {
    updateGeometry();
  }
  update();
}

void MemoryMapView::Clear() {
  Map_ = {};
  Empty_ = true;
  updateGeometry();
  update();
}

QSize MemoryMapView::sizeHint() const {
  const int rows = static_cast<int>(Map_.Processes.size());
  return {320, 2 * kMargin + 3 * kLineHeight + rows * kRowHeight};
}

QSize MemoryMapView::minimumSizeHint() const {
  return {200, sizeHint().height()};
}

void MemoryMapView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (Empty_) {
    return;
  }
  const QFontMetrics metrics = p.fontMetrics();
  const int right = width() - kMargin;
  int y = kMargin;

  p.setPen(palette().text().color());
  p.drawText(QRect(kMargin, y, right - kMargin, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
             tr("Clock %1: free-memory counter %2 KB, in memory %3 KB")
                 .arg(Map_.Clock)
                 .arg(Map_.FreeKb)
                 .arg(Map_.ResidentKb));
  y += kLineHeight;

  // The ready queue in order; the process on the processor is filled and marked.
  int x = kMargin;
  const QString queueLabel = tr("Ready queue:");
  p.drawText(QRect(x, y, right - x, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter, queueLabel);
  x += metrics.horizontalAdvance(queueLabel) + 6;
  if (Map_.Processes.empty()) {
    p.drawText(QRect(x, y, right - x, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter, tr("empty"));
  }
  for (const trace::ProcessView& process : Map_.Processes) {
    const bool running = process.Pid == Map_.Running;
    const QString text = running ? tr("\u25B6 P%1").arg(process.Pid) : tr("P%1").arg(process.Pid);
    const int w = metrics.horizontalAdvance(text) + 10;
    const QRect chip(x, y + 2, w, kLineHeight - 4);
    p.setPen(running ? kRunning.darker(150) : QColor(0x90, 0x90, 0x90));
    p.setBrush(running ? kRunning : QColor(0xF4, 0xF4, 0xF4));
    if (!process.Queued) {
      p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DashLine));
    }
    p.drawRoundedRect(chip, 3, 3);
    p.setPen(Qt::black);
    p.drawText(chip, Qt::AlignCenter, text);
    x += w + 4;
    if (x > right) {
      break;
    }
  }
  y += kLineHeight;

  // One row per live process: its segment table.
  const int blocksLeft = kMargin + kLabelWidth;
  const double usable = std::max(40, right - blocksLeft);
  for (const trace::ProcessView& process : Map_.Processes) {
    const bool running = process.Pid == Map_.Running;
    QFont font = p.font();
    font.setBold(running);
    p.setFont(font);
    p.setPen(palette().text().color());
    p.drawText(QRect(kMargin, y, kLabelWidth - 4, kRowHeight), Qt::AlignLeft | Qt::AlignVCenter,
               running ? tr("\u25B6 P%1").arg(process.Pid) : tr("P%1").arg(process.Pid));
    font.setBold(false);
    p.setFont(font);
    double bx = blocksLeft;
    for (std::size_t i = 0; i < process.Segments.size(); ++i) {
      const trace::SegmentView& segment = process.Segments[i];
      const double w = std::max<double>(kMinBlock, usable * static_cast<double>(segment.SizeKb) /
                                                       static_cast<double>(ScaleKb_));
      const QRectF block(bx, y + 2, w - 2, kRowHeight - 4);
      p.setPen(StateColour(segment.State).darker(140));
      p.setBrush(StateColour(segment.State));
      p.drawRect(block);
      if (segment.State == trace::SegmentState::Deleted) {
        p.setBrush(QBrush(QColor(0xA0, 0xA0, 0xA0), Qt::BDiagPattern));
        p.drawRect(block);
      }
      p.setPen(Qt::black);
      p.drawText(block, Qt::AlignCenter, QString::number(i));
      bx += w;
    }
    y += kRowHeight;
  }

  // The legend.
  y += 4;
  x = kMargin;
  struct Entry {
    QColor Colour;
    QString Text;
  };
  const Entry entries[] = {
      {kInMemory, tr("in memory")}, {kOnDisk, tr("on disk")}, {kDeleted, tr("deleted")}};
  for (const Entry& entry : entries) {
    p.setPen(entry.Colour.darker(140));
    p.setBrush(entry.Colour);
    p.drawRect(QRect(x, y + 5, 14, 10));
    x += 18;
    p.setPen(palette().text().color());
    p.drawText(QRect(x, y, right - x, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter, entry.Text);
    x += metrics.horizontalAdvance(entry.Text) + 12;
  }
}

} // namespace vorlik::ui
