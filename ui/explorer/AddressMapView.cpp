/*
 * Draws a simulated memory as one horizontal bar of segments and holes, and finds the block under
 * a point. Painting and hit testing both take their geometry from BarRect and BlockRect, so a
 * tooltip names the block that was drawn as long as both get the same area and line height. The
 * widget keeps a map, its marks and an empty flag; SetMap and Clear switch between a map and a
 * plain note, and each asks for a repaint.
 */
#include "ui/explorer/AddressMapView.h"

#include <algorithm>
#include <string>

#include <QCoreApplication>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QToolTip>

#include "explore/Glossary.h"
#include "explore/TimelineStyle.h"
#include "trace/ChartTicks.h"
#include "ui/explorer/TimelineStyle.h"

namespace vorlik::ui {

namespace {

constexpr int kMargin = 6;
constexpr int kBarHeight = 34;
constexpr int kTick = 4;

QString Words(explore::AddressWord word) {
  const explore::Term& term = explore::AddressTerm(word);
  // translate takes C strings, so the term's texts are copied into temporaries that live until the
  // call returns.
  return QCoreApplication::translate(std::string(term.Context).c_str(),
                                     std::string(term.English).c_str());
}

/// The bar's rectangle inside area, below the caption.
QRectF BarRect(const QRect& area, int lineHeight) {
  // The offset of margin, one caption line and 2 pixels must match the sum in AddressMapHeight, or
  // the axis labels run out of the widget. The width is at least 1, even in an area narrower than
  // its margins.
  return QRectF(area.left() + kMargin, area.top() + kMargin + lineHeight + 2,
                std::max(1, area.width() - 2 * kMargin), kBarHeight);
}

/// x of address kb on bar, for a memory of memoryKb (a block past the end stops there).
double XOf(const QRectF& bar, std::uint64_t kb, std::uint32_t memoryKb) {
  // A memory of size 0 would divide by zero below, so every address falls on the left end.
  if (memoryKb == 0) {
    return bar.left();
  }
  // On a bar 300 pixels wide with memoryKb 100, kb 25 lands 75 pixels from the left, while kb 120
  // is cut to a share of 1 and lands on the right end.
  const double share = std::min(1.0, static_cast<double>(kb) / memoryKb);
  return bar.left() + share * bar.width();
}

QRectF BlockRect(const QRectF& bar, const trace::AddressBlock& b, std::uint32_t memoryKb) {
  const double left = XOf(bar, b.BaseKb, memoryKb);
  // The end is added up in 64 bits, so a block near the top of the 32-bit range cannot wrap round
  // to a small address.
  const double right = XOf(bar, std::uint64_t{b.BaseKb} + b.SizeKb, memoryKb);
  // A block narrower than a pixel is widened to 1 so that it still shows; it may then overlap its
  // neighbour.
  return QRectF(left, bar.top(), std::max(1.0, right - left), bar.height());
}

QString Kb(std::uint64_t kb) {
  return QString::number(kb);
}

} // namespace

QString AddressMapCaption(const trace::AddressMap& map) {
  return Words(explore::AddressWord::Free).arg(map.FreeKb).arg(map.LargestHoleKb);
}

QString AddressBlockText(const trace::AddressMap& map, std::size_t index) {
  const trace::AddressBlock& b = map.Blocks.at(index);
  const std::uint64_t end = std::uint64_t{b.BaseKb} + b.SizeKb;
  if (!b.Hole()) {
    // The process and segment fill the two lowest place markers, and the last call fills the next
    // three in one pass.
    return Words(explore::AddressWord::Segment)
        .arg(b.Pid)
        .arg(b.Segment)
        .arg(Kb(b.BaseKb), Kb(end), Kb(b.SizeKb));
  }
  QString text = Words(explore::AddressWord::Hole).arg(Kb(b.BaseKb), Kb(end), Kb(b.SizeKb));
  // LargestHole is optional, and an empty one equals no index, so a map without a largest hole
  // never adds the remark.
  if (map.LargestHole == index) {
    text += QStringLiteral(", ") + Words(explore::AddressWord::LargestHole);
  }
  return text;
}

int AddressMapHeight(int lineHeight) {
  // Adds up the rows from top to bottom: a line height of 16 gives 12 + 16 + 2 + 34 + 4 + 16 + 2 =
  // 86 pixels.
  return 2 * kMargin + lineHeight + 2 + kBarHeight + kTick + lineHeight + 2;
}

void PaintAddressMap(QPainter& p, const trace::AddressMap& map, const QRect& area,
                     const AddressMarks& marks) {
  using explore::timeline::kAddressColours;
  const QFontMetrics metrics = p.fontMetrics();
  const int line = metrics.height();
  p.save();
  p.setPen(p.pen().color());
  p.drawText(QRect(area.left() + kMargin, area.top() + kMargin, area.width() - 2 * kMargin, line),
             Qt::AlignLeft | Qt::AlignVCenter, AddressMapCaption(map));

  const QRectF bar = BarRect(area, line);
  const QColor edge = timeline::ToQColor(kAddressColours.Edge);
  std::optional<QRectF> selected;
  for (std::size_t i = 0; i < map.Blocks.size(); ++i) {
    const trace::AddressBlock& b = map.Blocks[i];
    const QRectF r = BlockRect(bar, b, map.MemoryKb);
    // The hole test comes first, so the process number of a hole is never compared with the
    // running one.
    QColor fill = timeline::ToQColor(b.Hole()                 ? kAddressColours.Hole
                                     : b.Pid == marks.Running ? kAddressColours.Running
                                                              : kAddressColours.Segment);
    p.setPen(QPen(edge, 1));
    p.setBrush(fill);
    p.drawRect(r);
    if (!b.Hole()) {
      const QString label = Words(explore::AddressWord::Block).arg(b.Pid).arg(b.Segment);
      if (metrics.horizontalAdvance(label) + 4 <= r.width()) {
        p.setPen(Qt::black);
        p.drawText(r, Qt::AlignCenter, label);
      }
      // An empty SelectedPid equals no process, so default marks select nothing although
      // SelectedSegment is 0.
      if (marks.SelectedPid == b.Pid && marks.SelectedSegment == b.Segment) {
        // Only remembered here: drawn at once, its outline could be covered by the fill of the
        // next block.
        selected = r;
      }
    }
  }
  // The outlines follow once all blocks are filled, and lie a pixel inside their block. The
  // selected segment comes last and so stays on top.
  if (map.LargestHole) {
    const QRectF r = BlockRect(bar, map.Blocks[*map.LargestHole], map.MemoryKb);
    p.setPen(QPen(timeline::ToQColor(kAddressColours.Largest), 2, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(1, 1, -1, -1));
  }
  if (selected) {
    p.setPen(QPen(timeline::ToQColor(kAddressColours.Selected), 3));
    p.setBrush(Qt::NoBrush);
    p.drawRect(selected->adjusted(1, 1, -1, -1));
  }

  // The axis of addresses, on round ticks.
  p.setPen(edge);
  // Allows about one interval per 70 pixels so that labels have room; a bar of 308 pixels gets at
  // most 4.
  const int maxIntervals = std::max(1, static_cast<int>(bar.width()) / 70);
  const trace::AxisTicks ticks = trace::NiceTicks(0, map.MemoryKb, maxIntervals, true);
  const int labelTop = static_cast<int>(bar.bottom()) + kTick + 1;
  // The half step of tolerance lets a last tick slightly past the end be drawn at the end. With
  // steps of 20, a memory of 90 KB turns the tick at 100 into one at 90, while a memory of 85 KB
  // stops at 80. A step of 0 would loop forever, hence the test.
  for (double v = ticks.Min; v <= map.MemoryKb + ticks.Step / 2 && ticks.Step > 0;
       v += ticks.Step) {
    const double value = std::min<double>(v, map.MemoryKb);
    const double x = XOf(bar, static_cast<std::uint64_t>(value), map.MemoryKb);
    p.drawLine(QPointF(x, bar.bottom()), QPointF(x, bar.bottom() + kTick));
    const QString label = Kb(static_cast<std::uint64_t>(value));
    const int w = metrics.horizontalAdvance(label);
    const int left = std::clamp(static_cast<int>(x) - w / 2, area.left(), area.right() - w);
    p.drawText(QRect(left, labelTop, w + 1, line), Qt::AlignCenter, label);
  }
  p.restore();
}

std::optional<std::size_t> AddressBlockAt(const trace::AddressMap& map, const QRect& area,
                                          int lineHeight, QPointF pos) {
  const QRectF bar = BarRect(area, lineHeight);
  if (!bar.contains(pos)) {
    return std::nullopt;
  }
  // The last block drawn under pos is the one on top.
  std::optional<std::size_t> hit;
  for (std::size_t i = 0; i < map.Blocks.size(); ++i) {
    // Edges count as inside, so on a shared border both neighbours match and the later one wins.
    if (BlockRect(bar, map.Blocks[i], map.MemoryKb).contains(pos)) {
      hit = i;
    }
  }
  return hit;
}

AddressMapView::AddressMapView(QWidget* parent) : QWidget(parent) {
  setObjectName("addressMap");
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void AddressMapView::SetMap(trace::AddressMap map, const AddressMarks& marks) {
  Map_ = std::move(map);
  Marks_ = marks;
  Empty_ = false;
  Note_.clear();
  update();
}

void AddressMapView::Clear(const QString& note) {
  // Dropping the old map keeps Map() from handing out data that is no longer shown.
  Map_ = {};
  Empty_ = true;
  Note_ = note;
  update();
}

QString AddressMapView::Caption() const {
  return Empty_ ? Note_ : AddressMapCaption(Map_);
}

QSize AddressMapView::sizeHint() const {
  return {320, AddressMapHeight(fontMetrics().height())};
}

QSize AddressMapView::minimumSizeHint() const {
  return {120, AddressMapHeight(fontMetrics().height())};
}

bool AddressMapView::event(QEvent* e) {
  // Everything else must reach QWidget::event, which dispatches painting, mouse and the other
  // handlers.
  if (e->type() != QEvent::ToolTip) {
    return QWidget::event(e);
  }
  const auto* help = static_cast<QHelpEvent*>(e);
  const std::optional<std::size_t> hit =
      Empty_ ? std::nullopt : AddressBlockAt(Map_, rect(), fontMetrics().height(), help->pos());
  if (!hit) {
    QToolTip::hideText();
    // An ignored tooltip event can still be answered by a parent widget.
    e->ignore();
    return true;
  }
  QToolTip::showText(help->globalPos(), AddressBlockText(Map_, *hit), this);
  return true;
}

void AddressMapView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  if (Empty_) {
    p.drawText(rect().adjusted(kMargin, kMargin, -kMargin, -kMargin), Qt::AlignLeft | Qt::AlignTop,
               Note_);
    return;
  }
  PaintAddressMap(p, Map_, rect(), Marks_);
}

} // namespace vorlik::ui
