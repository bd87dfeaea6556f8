/*
 * Lays out and paints the memory picture of one event: a caption, the ready queue's chips, a row
 * of segment blocks per process and a legend. LayOutMemoryMap is the one source of the geometry,
 * and the widget's height, its painting and the search for changed bands all go through it, so
 * they agree for the same map, scale, font and width. SetMap compares the stored map with the new
 * one and invalidates only the bands that differ; paintEvent then draws only the bands that the
 * exposed region touches. The band helpers serve both sides, so a part drawn outside its band
 * would be left stale.
 */
#include "ui/explorer/MemoryMapView.h"

#include <algorithm>

#include <QPaintEvent>
#include <QPainter>

#include "ui/explorer/ExplorerTexts.h"
#include "ui/explorer/TimelineStyle.h"

namespace vorlik::ui {

namespace {

constexpr int kMargin = 6;
constexpr int kLineHeight = 20;
constexpr int kRowHeight = 22;
constexpr int kLabelWidth = 44;
constexpr int kMinBlock = 18;

const QColor kInMemory = timeline::ToQColor(explore::timeline::kMapColours.InMemory);
const QColor kOnDisk = timeline::ToQColor(explore::timeline::kMapColours.OnDisk);
const QColor kDeleted = timeline::ToQColor(explore::timeline::kMapColours.Deleted);
const QColor kDeletedHatch = timeline::ToQColor(explore::timeline::kMapColours.DeletedHatch);
const QColor kRunning = timeline::ToQColor(explore::timeline::kMapColours.Running);

QColor StateColour(trace::SegmentState state) {
  return timeline::ToQColor(explore::timeline::SegmentColour(state));
}

// The layout measures this text and paintEvent draws it, so a chip's width takes in the running
// marker.
QString ChipText(std::int32_t pid, bool running) {
  return running ? MemoryMapView::tr("\u25B6 P%1").arg(pid) : MemoryMapView::tr("P%1").arg(pid);
}

QString MoreText(int more) {
  return MemoryMapView::tr("+%1 more").arg(more);
}

} // namespace

MemoryMapLayout LayOutMemoryMap(const trace::MemoryMap& map, std::uint64_t scaleKb,
                                const QFontMetrics& metrics, int width) {
  MemoryMapLayout layout;
  // The floor is 6 + 44 + 40 = 90, so at least 40 pixels are left for blocks and the usable width
  // stays positive even when width is 0.
  const int right = std::max(width - kMargin, kMargin + kLabelWidth + 40);
  int y = kMargin + kLineHeight; // below the clock line

  // The ready queue, wrapped under its label.
  layout.QueueTop = y;
  // Measures the same translated label that paintEvent draws, so the first chip starts 6 pixels
  // after it in any language.
  const int chipsLeft = kMargin + metrics.horizontalAdvance(MemoryMapView::tr("Ready queue:")) + 6;
  int x = chipsLeft;
  for (const trace::ProcessView& process : map.Processes) {
    const int w = metrics.horizontalAdvance(ChipText(process.Pid, process.Pid == map.Running)) + 10;
    // The second condition keeps a chip wider than the line on a line of its own, instead of
    // wrapping again and leaving an empty line.
    if (x + w > right && x > chipsLeft) {
      x = chipsLeft;
      y += kLineHeight;
    }
    layout.Chips.emplace_back(x, y + 2, w, kLineHeight - 4);
    x += w + 4;
  }
  // Runs without processes too, which leaves one line for the word "empty".
  y += kLineHeight;

  // One row per live process: its segment table, wrapped.
  const int blocksLeft = kMargin + kLabelWidth;
  const double usable = right - blocksLeft;
  // At least 1, as the block widths are divided by it.
  const double scale = static_cast<double>(std::max<std::uint64_t>(scaleKb, 1));
  for (const trace::ProcessView& process : map.Processes) {
    MemoryMapLayout::Row row;
    row.Top = y;
    double bx = blocksLeft;
    int line = 0;
    for (std::size_t i = 0; i < process.Segments.size(); ++i) {
      // Proportional to size, but at least kMinBlock and at most a full line. With 300 usable
      // pixels and a scale of 600 KB, 100 KB gives 50 pixels, 10 KB gives 5 and is raised to 18,
      // and 900 KB gives 450 and is cut to 300. Because of the minimum, a table of many small
      // segments can wrap although its sizes add up to less than the scale.
      const double w = std::min(
          usable, std::max<double>(kMinBlock, usable * process.Segments[i].SizeKb / scale));
      // The half pixel absorbs rounding in the summed widths, so blocks that fill the line exactly
      // do not wrap. A block at the line's start stays there whatever its width.
      if (bx + w > right + 0.5 && bx > blocksLeft) {
        // The last allowed line is full: segment i and all after it are counted, not placed.
        // Stopping at i = 22 of 30 leaves 8.
        if (line + 1 == MemoryMapLayout::kMaxBlockLines) {
          row.More = static_cast<int>(process.Segments.size() - i);
          break;
        }
        ++line;
        bx = blocksLeft;
      }
      // The block is drawn 2 pixels narrower than the step to the next one, which makes the gap
      // between them.
      row.Blocks.emplace_back(bx, y + line * kRowHeight + 2, w - 2, kRowHeight - 4);
      bx += w;
    }
    if (row.More > 0) {
      // "+N more" takes the last line's end, in place of the blocks it needs room for.
      const double textWidth = metrics.horizontalAdvance(MoreText(row.More)) + 8;
      // Blocks of the last line have their top 2 pixels below the line's top, and those of earlier
      // lines lie above it, so the first comparison confines the removal to the last line. Each
      // block removed moves into the count, which keeps Blocks.size() + More equal to the number
      // of segments.
      while (!row.Blocks.empty() && row.Blocks.back().top() > y + line * kRowHeight &&
             row.Blocks.back().right() + textWidth > right) {
        row.Blocks.pop_back();
        row.More += 1;
      }
      const double moreLeft = row.Blocks.empty() ? blocksLeft : row.Blocks.back().right() + 6;
      row.MoreRect = QRectF(moreLeft, y + line * kRowHeight, right - moreLeft, kRowHeight);
    }
    // A process without segments still gets one line, for its label.
    row.Height = (line + 1) * kRowHeight;
    y += row.Height;
    layout.Rows.push_back(std::move(row));
  }
  layout.LegendTop = y + 4;
  layout.Height = layout.LegendTop + kLineHeight + kMargin;
  return layout;
}

namespace {

QRect CaptionBand(int width) {
  return {0, kMargin, width, kLineHeight};
}

// Reaches down to the first row, so it takes in every line of wrapped chips. Without rows it ends
// at the legend's gap, the 4 pixels that the layout adds before LegendTop.
QRect QueueBand(const MemoryMapLayout& layout, int width) {
  const int bottom = layout.Rows.empty() ? layout.LegendTop - 4 : layout.Rows.front().Top;
  return {0, layout.QueueTop, width, bottom - layout.QueueTop};
}

QRect RowBand(const MemoryMapLayout::Row& row, int width) {
  return {0, row.Top, width, row.Height};
}

QRect LegendBand(const MemoryMapLayout& layout, int width) {
  return {0, layout.LegendTop, width, kLineHeight};
}

// Compares what a chip shows: the pid, the dashed or solid outline, and whether this process runs.
// Comparing the two Running pids instead would mark every chip as changed when only two are. k
// must be valid in both maps.
bool SameChip(const trace::MemoryMap& before, const trace::MemoryMap& after, std::size_t k) {
  const trace::ProcessView& a = before.Processes[k];
  const trace::ProcessView& b = after.Processes[k];
  return a.Pid == b.Pid && a.Queued == b.Queued &&
         (a.Pid == before.Running) == (b.Pid == after.Running);
}

} // namespace

QRegion MemoryMapChangedRegion(const trace::MemoryMap& before, const trace::MemoryMap& after,
                               std::uint64_t scaleKb, const QFontMetrics& metrics, int width) {
  const MemoryMapLayout was = LayOutMemoryMap(before, scaleKb, metrics, width);
  const MemoryMapLayout is = LayOutMemoryMap(after, scaleKb, metrics, width);
  // As tall as the taller layout, so the area that a shrinking map gives up is repainted too.
  const QRect whole(0, 0, width, std::max(was.Height, is.Height));
  // This must come before the loops: there is one chip and one row per process, so past this point
  // both maps have equally many processes and k indexes either.
  if (was.Height != is.Height || was.Chips != is.Chips || was.Rows.size() != is.Rows.size()) {
    return whole;
  }
  QRegion changed = CaptionBand(width); // the clock moves at nearly every step
  for (std::size_t k = 0; k < after.Processes.size(); ++k) {
    if (!SameChip(before, after, k)) {
      changed |= QueueBand(is, width);
      break;
    }
  }
  for (std::size_t k = 0; k < after.Processes.size(); ++k) {
    // Equal totals can hide moved rows: if one row grows from 22 to 44 pixels while the next
    // shrinks from 44 to 22, the height stays but the second row's top moves.
    if (was.Rows[k].Top != is.Rows[k].Top || was.Rows[k].Height != is.Rows[k].Height) {
      return whole;
    }
    // The chip is compared again for the row, because the row's label also shows the pid and the
    // running marker.
    if (!SameChip(before, after, k) ||
        before.Processes[k].Segments != after.Processes[k].Segments) {
      changed |= RowBand(is.Rows[k], width);
    }
  }
  return changed;
}

MemoryMapView::MemoryMapView(QWidget* parent) : QWidget(parent) {
  setObjectName("memoryMap");
  setBackgroundRole(QPalette::Base);
  setAutoFillBackground(true);
}

void MemoryMapView::SetMap(const trace::MemoryMap& map, std::uint64_t scaleKb) {
  // Raised to 1 before the comparison, so that a repeated 0 matches the stored scale.
  const std::uint64_t scale = std::max<std::uint64_t>(scaleKb, 1);
  if (!Empty_ && scale == ScaleKb_ && map == Map_) {
    return; // a step to an event that leaves the memory as it was
  }
  // Only the bands that differ are repainted: text is the costly part of a paint.
  const QRegion changed = Empty_ || scale != ScaleKb_
                              ? QRegion(rect())
                              : MemoryMapChangedRegion(Map_, map, scale, fontMetrics(), width());
  // Assigned only now, since the changed region above needs the old map. FitHeight reads all three
  // members, so they are set before it.
  Map_ = map;
  ScaleKb_ = scale;
  Empty_ = false;
  FitHeight();
  update(changed);
}

void MemoryMapView::SetStateNote(const QString& note) {
  if (note == StateNote_) {
    return;
  }
  StateNote_ = note;
  setToolTip(note);
  update();
}

// The scale and the hidden-counter setting survive; the next SetMap sees Empty_ and repaints the
// whole widget.
void MemoryMapView::Clear() {
  SetStateNote({});
  Map_ = {};
  Empty_ = true;
  FitHeight();
  update();
}

// The minimum height doubles as the stored result, which both size hints read. Acting only on a
// difference ends the cycle in which a new height causes a resize and the resize calls this again.
void MemoryMapView::FitHeight() {
  const int height = Empty_ ? 0 : LayOutMemoryMap(Map_, ScaleKb_, fontMetrics(), width()).Height;
  if (height != minimumHeight()) {
    setMinimumHeight(height);
    updateGeometry();
  }
}

void MemoryMapView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The width decides how chips and blocks wrap, so a new width can need a new height.
  FitHeight();
}

QSize MemoryMapView::sizeHint() const {
  return {320, minimumHeight()};
}

QSize MemoryMapView::minimumSizeHint() const {
  return {200, minimumHeight()};
}

void MemoryMapView::SetCounterHidden(bool hidden) {
  if (hidden != CounterHidden_) {
    CounterHidden_ = hidden;
    update();
  }
}

QString MemoryMapView::Caption() const {
  if (Empty_) {
    return {};
  }
  if (CounterHidden_) {
    return tr("Clock %1: free-memory counter and memory in use: %2")
        .arg(Map_.Clock)
        .arg(texts::QuizHidden());
  }
  return tr("Clock %1: free-memory counter %2 KB, in memory %3 KB")
      .arg(Map_.Clock)
      .arg(Map_.FreeKb)
      .arg(Map_.ResidentKb);
}

void MemoryMapView::paintEvent(QPaintEvent* event) {
  QPainter p(this);
  if (Empty_) {
    return;
  }
  // Each band is drawn only where the paint reaches it; its parts stay inside it.
  const QRegion& exposed = event->region();
  // Taken before the row labels switch to bold, so the layout is measured in the plain font.
  const QFontMetrics metrics = p.fontMetrics();
  const int right = width() - kMargin;
  int y = kMargin;

  // An out-of-the-ordinary state is marked in the colour of the timeline's wrap band; its
  // note is the tooltip.
  if (exposed.intersects(CaptionBand(width()))) {
    const QString state = Caption();
    p.setPen(StateNote_.isEmpty() ? palette().text().color() : timeline::kWrapColour);
    Texts_.Draw(p, QRect(kMargin, y, right - kMargin, kLineHeight),
                Qt::AlignLeft | Qt::AlignVCenter,
                StateNote_.isEmpty() ? state : tr("\u26A0 %1 (see the tooltip)").arg(state));
  }
  p.setPen(palette().text().color());
  y += kLineHeight;

  const MemoryMapLayout layout = LayOutMemoryMap(Map_, ScaleKb_, metrics, width());
  const bool queueShown = exposed.intersects(QueueBand(layout, width()));

  // The ready queue in order; the process on the processor is filled and marked.
  y = layout.QueueTop;
  const QString queueLabel = tr("Ready queue:");
  if (queueShown) {
    Texts_.Draw(p, QRect(kMargin, y, right - kMargin, kLineHeight),
                Qt::AlignLeft | Qt::AlignVCenter, queueLabel);
  }
  if (queueShown && Map_.Processes.empty()) {
    const int x = kMargin + metrics.horizontalAdvance(queueLabel) + 6;
    Texts_.Draw(p, QRect(x, y, right - x, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                tr("empty"));
  }
  // Chip k belongs to process k, as the layout adds one per process in the same order.
  for (std::size_t k = 0; queueShown && k < Map_.Processes.size(); ++k) {
    const trace::ProcessView& process = Map_.Processes[k];
    const bool running = process.Pid == Map_.Running;
    const QRect& chip = layout.Chips[k];
    p.setPen(running ? kRunning.darker(150) : QColor(0x90, 0x90, 0x90));
    p.setBrush(running ? kRunning : QColor(0xF4, 0xF4, 0xF4));
    // Replaces only the pen, so a running process that is not queued keeps its fill under a dashed
    // outline.
    if (!process.Queued) {
      p.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DashLine));
    }
    p.drawRoundedRect(chip, 3, 3);
    p.setPen(Qt::black);
    Texts_.Draw(p, chip, Qt::AlignCenter, ChipText(process.Pid, running));
  }

  // One row per live process: its segment table.
  for (std::size_t k = 0; k < Map_.Processes.size(); ++k) {
    const trace::ProcessView& process = Map_.Processes[k];
    const MemoryMapLayout::Row& row = layout.Rows[k];
    if (!exposed.intersects(RowBand(row, width()))) {
      continue;
    }
    const bool running = process.Pid == Map_.Running;
    QFont font = p.font();
    font.setBold(running);
    p.setFont(font);
    p.setPen(palette().text().color());
    Texts_.Draw(p, QRect(kMargin, row.Top, kLabelWidth - 4, kRowHeight),
                Qt::AlignLeft | Qt::AlignVCenter, ChipText(process.Pid, running));
    // The painter keeps its font between draws, so without this the block numbers and the legend
    // would turn bold too.
    font.setBold(false);
    p.setFont(font);
    // Blocks hold the first segments of the table without gaps, so i indexes both and is also the
    // table position drawn.
    for (std::size_t i = 0; i < row.Blocks.size(); ++i) {
      const trace::SegmentView& segment = process.Segments[i];
      const QRectF& block = row.Blocks[i];
      p.setPen(StateColour(segment.State).darker(140));
      p.setBrush(StateColour(segment.State));
      p.drawRect(block);
      // The hatch goes over the solid fill, which shows between its lines.
      if (segment.State == trace::SegmentState::Deleted) {
        p.setBrush(QBrush(kDeletedHatch, Qt::BDiagPattern));
        p.drawRect(block);
      }
      p.setPen(Qt::black);
      Texts_.Draw(p, block, Qt::AlignCenter, QString::number(i));
    }
    if (row.More > 0) {
      p.setPen(palette().text().color());
      Texts_.Draw(p, row.MoreRect, Qt::AlignLeft | Qt::AlignVCenter, MoreText(row.More));
    }
  }
  y = layout.LegendTop;

  // The legend.
  if (!exposed.intersects(LegendBand(layout, width()))) {
    return;
  }
  int x = kMargin;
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
    // A swatch of 14 pixels and a gap of 4; the measured text and 12 more pixels then lead to the
    // next entry.
    x += 18;
    p.setPen(palette().text().color());
    Texts_.Draw(p, QRect(x, y, right - x, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                entry.Text);
    x += metrics.horizontalAdvance(entry.Text) + 12;
  }
}

} // namespace vorlik::ui
