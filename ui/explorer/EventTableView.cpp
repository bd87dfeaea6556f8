#include "ui/explorer/EventTableView.h"

#include <algorithm>
#include <functional>
#include <optional>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QFontMetrics>
#include <QPaintEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>
#include <QTextOption>
#include <QTimer>

namespace vorlik::ui {

namespace {

/// Lays text out in lines of width, one under the other, as the styles lay out an item's
/// text.
void LayOutLines(QTextLayout& layout, int width) {
  qreal height = 0;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(width);
    line.setPosition(QPointF(0, height));
    height += line.height();
  }
  layout.endLayout();
}

/// Whether the style draws a text-only cell as QCommonStyle does: the panel across the whole
/// cell, then the text in it.
bool DrawsPlainCells(const QStyle& style, const QStyleOptionViewItem& option,
                     const QWidget* widget) {
  constexpr auto kOther = QStyleOptionViewItem::HasCheckIndicator |
                          QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::WrapText;
  return style.name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 &&
         !(option.features & kOther) && !(option.state & QStyle::State_Editing) &&
         (option.decorationPosition == QStyleOptionViewItem::Left ||
          option.decorationPosition == QStyleOptionViewItem::Right) &&
         option.showDecorationSelected &&
         style.styleHint(QStyle::SH_ItemView_ShowDecorationSelected, &option, widget) != 0 &&
         !option.text.contains(QChar::LineSeparator) && !option.text.contains(QLatin1Char('\n'));
}

/// The plain colour behind the cells of the view that widget is, when it is one.
std::optional<QColor> PlainBackground(const QWidget* widget) {
  const auto* view = qobject_cast<const QAbstractScrollArea*>(widget);
  if (view == nullptr || !view->viewport()->autoFillBackground()) {
    return std::nullopt;
  }
  const QWidget* viewport = view->viewport();
  const QBrush& brush = viewport->palette().brush(viewport->backgroundRole());
  if (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255) {
    return std::nullopt;
  }
  return brush.color();
}

/// The roles that the row's panel, the cell's panel, its text and its focus frame take.
constexpr QPalette::ColorRole kCellRoles[] = {QPalette::Base,      QPalette::AlternateBase,
                                              QPalette::Highlight, QPalette::HighlightedText,
                                              QPalette::Text,      QPalette::Window};
constexpr QPalette::ColorGroup kCellGroups[] = {QPalette::Active, QPalette::Inactive,
                                                QPalette::Disabled, QPalette::Current};

/// Whether every brush that paints a cell's panel is one plain colour, the same at every
/// place: then a cell painted elsewhere and copied looks the same.
bool PlainPanels(const QStyleOptionViewItem& opt) {
  for (const QPalette::ColorGroup group : kCellGroups) {
    for (const QPalette::ColorRole role : {QPalette::AlternateBase, QPalette::Highlight}) {
      if (opt.palette.brush(group, role).style() != Qt::SolidPattern) {
        return false;
      }
    }
  }
  return opt.backgroundBrush.style() == Qt::NoBrush ||
         opt.backgroundBrush.style() == Qt::SolidPattern;
}

/// The format of the image that painter paints on, when it paints as a copy of a kept cell
/// would: an opaque 32-bit image at scale 1, moved by whole pixels, drawing over what is there.
QImage::Format CopyableTarget(const QPainter& painter) {
  QPaintEngine* engine = painter.paintEngine();
  if (engine == nullptr || engine->type() != QPaintEngine::Raster ||
      engine->paintDevice() == nullptr || engine->paintDevice()->devType() != QInternal::Image ||
      painter.device() == nullptr || painter.device()->devicePixelRatio() != 1.0 ||
      painter.opacity() != 1.0 ||
      painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
    return QImage::Format_Invalid;
  }
  const QTransform& transform = painter.worldTransform();
  if (transform.type() > QTransform::TxTranslate || transform.dx() != qRound(transform.dx()) ||
      transform.dy() != qRound(transform.dy())) {
    return QImage::Format_Invalid;
  }
  const auto* image = static_cast<const QImage*>(engine->paintDevice());
  if (image->devicePixelRatio() != 1.0 ||
      (image->format() != QImage::Format_RGB32 &&
       image->format() != QImage::Format_ARGB32_Premultiplied)) {
    return QImage::Format_Invalid;
  }
  return image->format();
}

} // namespace

/// A widget never shown, whose paint event paints what it is given: QWidget::render() paints it
/// into an image as it would paint it on the screen.
class CachedTextDelegate::Canvas : public QWidget {
public:
  Canvas() {
    setAttribute(Qt::WA_DontShowOnScreen);
    resize(1, 1);
  }
  std::function<void(QPainter&)> Paint;

protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    Paint(painter);
  }
};

CachedTextDelegate::CachedTextDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

CachedTextDelegate::~CachedTextDelegate() = default;

void CachedTextDelegate::ForgetOnFontChange(const QFont& font) const {
  if (font != Font_) {
    Cache_.clear();
    Cells_.clear();
    WarmTexts_.clear();
    Font_ = font;
  }
}

const CachedTextDelegate::Shaped& CachedTextDelegate::ShapedText(const QStyleOptionViewItem& option,
                                                                 const QRect& rect) const {
  ForgetOnFontChange(option.font);
  Key key{option.text,
          rect.width(),
          rect.height(),
          static_cast<int>(option.displayAlignment),
          static_cast<int>(option.textElideMode),
          static_cast<int>(option.direction)};
  if (const Shaped* cached = Cache_.object(key)) {
    return *cached;
  }
  QTextOption textOption;
  textOption.setWrapMode(QTextOption::ManualWrap);
  textOption.setTextDirection(option.direction);
  textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));

  // The whole text places the line: its height aligned in the rectangle as the item's text
  // is; a line too wide for the rectangle is elided at the end the item asks for.
  auto* shaped = new Shaped;
  shaped->Layout.setFont(option.font);
  shaped->Layout.setTextOption(textOption);
  shaped->Layout.setText(option.text);
  LayOutLines(shaped->Layout, rect.width());
  const QSize size = shaped->Layout.boundingRect().size().toSize();
  shaped->Top =
      QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment, size, rect).top() -
      rect.top();
  const QTextLine line = shaped->Layout.lineAt(0);
  if (line.height() + shaped->Top <= 0) {
    shaped->Layout.setText(QString()); // above the rectangle: nothing of it shows
  } else if (line.naturalTextWidth() > rect.width()) {
    shaped->Layout.setText(
        QFontMetrics(option.font).elidedText(option.text, option.textElideMode, rect.width()));
    LayOutLines(shaped->Layout, rect.width());
  }
  Cache_.insert(std::move(key), shaped);
  return *shaped;
}

void CachedTextDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  if (!DrawsPlainCells(*style, opt, widget)) {
    QStyledItemDelegate::paint(painter, option, index);
    return;
  }
  if (index.column() >= 0) {
    std::vector<Look>& looks = opt.state & QStyle::State_Selected ? SelectedLooks_ : PlainLooks_;
    if (looks.size() <= static_cast<std::size_t>(index.column())) {
      looks.resize(index.column() + 1);
    }
    looks[index.column()] = {option, index.row()};
  }
  if (const QImage::Format format = CopyableTarget(*painter); format != QImage::Format_Invalid) {
    Format_ = format;
    if (const QImage* cell = FinishedCell(option, opt, format, false)) {
      painter->drawImage(opt.rect.topLeft(), *cell);
      return;
    }
  }
  PaintCell(painter, opt);
}

void CachedTextDelegate::Warm(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  QStyleOptionViewItem opt = option;
  initStyleOption(&opt, index);
  const QWidget* widget = opt.widget;
  const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  if (Format_ != QImage::Format_Invalid && DrawsPlainCells(*style, opt, widget)) {
    FinishedCell(option, opt, Format_, true);
  }
}

const QStyleOptionViewItem* CachedTextDelegate::LastLook(int column, bool selected,
                                                         int* row) const {
  const std::vector<Look>& looks = selected ? SelectedLooks_ : PlainLooks_;
  if (column < 0 || static_cast<std::size_t>(column) >= looks.size() || looks[column].Row < 0) {
    return nullptr;
  }
  *row = looks[column].Row;
  return &looks[column].Option;
}

const QImage* CachedTextDelegate::FinishedCell(const QStyleOptionViewItem& option,
                                               const QStyleOptionViewItem& opt,
                                               QImage::Format format, bool paint) const {
  if (!paint && !WarmTexts_.contains(opt.text)) {
    return nullptr; // no look of this text was painted ahead
  }
  const std::optional<QColor> background = PlainBackground(opt.widget);
  if (!background || opt.rect.isEmpty() || !PlainPanels(opt)) {
    return nullptr;
  }
  ForgetOnFontChange(opt.font);
  CellKey key{{opt.text, opt.rect.width(), opt.rect.height(),
               static_cast<int>(opt.displayAlignment), static_cast<int>(opt.textElideMode),
               static_cast<int>(opt.direction)},
              static_cast<int>(opt.state),
              static_cast<int>(opt.features),
              static_cast<int>(format),
              opt.backgroundBrush.color().rgba(),
              static_cast<int>(opt.backgroundBrush.style()),
              background->rgba(),
              {}};
  std::size_t k = 0;
  for (const QPalette::ColorGroup group : kCellGroups) {
    for (const QPalette::ColorRole role : kCellRoles) {
      key.Colours[k++] = opt.palette.color(group, role).rgba();
    }
  }
  if (paint) {
    if (WarmTexts_.size() > 4 * Cells_.count() + 1024) {
      WarmTexts_.clear(); // of cells long gone; the ones kept come back as they are warmed
    }
    WarmTexts_.insert(opt.text);
  }
  if (const QImage* kept = Cells_.object(key)) {
    return kept;
  }
  if (!paint) {
    return nullptr;
  }
  // The cell as the view paints it: on the view's background, the row's panel, then the cell.
  auto image = std::make_unique<QImage>(opt.rect.size(), format);
  image->fill(*background);
  if (Canvas_ == nullptr) {
    Canvas_ = std::make_unique<Canvas>();
  }
  if (Canvas_->width() < opt.rect.width() || Canvas_->height() < opt.rect.height()) {
    Canvas_->resize(std::max(Canvas_->width(), opt.rect.width()),
                    std::max(Canvas_->height(), opt.rect.height()));
  }
  const QWidget* widget = opt.widget;
  const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  Canvas_->Paint = [&](QPainter& painter) {
    if (const auto* view = qobject_cast<const QAbstractScrollArea*>(widget)) {
      // As a painter on the view's viewport starts.
      const QWidget* viewport = view->viewport();
      painter.setFont(viewport->font());
      painter.setPen(viewport->palette().color(viewport->foregroundRole()));
      painter.setBrush(viewport->palette().brush(viewport->backgroundRole()));
    }
    painter.translate(-opt.rect.topLeft());
    style->drawPrimitive(QStyle::PE_PanelItemViewRow, &option, &painter, widget);
    PaintCell(&painter, opt);
  };
  Canvas_->render(image.get(), QPoint(), QRegion(0, 0, opt.rect.width(), opt.rect.height()),
                  QWidget::RenderFlags());
  Canvas_->Paint = nullptr;
  ++CellsPainted_;
  const qsizetype bytes = image->sizeInBytes();
  const QImage* kept = image.get();
  if (!Cells_.insert(std::move(key), image.release(), bytes)) {
    return nullptr; // larger than the whole cache, and gone
  }
  return kept;
}

void CachedTextDelegate::PaintCell(QPainter* painter, const QStyleOptionViewItem& opt) const {
  const QWidget* widget = opt.widget;
  const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
  // The style draws the cell without its text and its focus, then the text goes where the
  // style puts it, in the colour that it gives it, and the focus frame over it, as the style
  // draws them.
  const bool focused = opt.state & QStyle::State_HasFocus;
  QStyleOptionViewItem panel = opt;
  panel.text.clear();
  panel.state &= ~QStyle::State_HasFocus;
  style->drawControl(QStyle::CE_ItemViewItem, &panel, painter, widget);
  if (opt.text.isEmpty() && !focused) {
    return;
  }
  painter->save();
  painter->setClipRect(opt.rect);
  if (!opt.text.isEmpty()) {
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = opt.rect.adjusted(margin, 0, -margin, 0);
    QPalette::ColorGroup group =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(opt.state & QStyle::State_Active)) {
      group = QPalette::Inactive;
    }
    const Shaped& shaped = ShapedText(opt, textRect);
    painter->setPen(opt.palette.color(
        group, opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    shaped.Layout.draw(painter, QPointF(textRect.left(), textRect.top() + shaped.Top));
  }
  if (focused) {
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(opt);
    frame.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &opt, widget);
    frame.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    const QPalette::ColorGroup group =
        opt.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    frame.backgroundColor = opt.palette.color(
        group, opt.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, painter, widget);
  }
  painter->restore();
}

PlainHeaderView::PlainHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
  // As a table view's own header, but never highlighted.
  setSectionsClickable(true);
  setHighlightSections(false);
}

QRegion PlainHeaderView::visualRegionForSelection(const QItemSelection& selection) const {
  return highlightSections() ? QHeaderView::visualRegionForSelection(selection) : QRegion();
}

StepScrollBar::StepScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

QRect StepScrollBar::SliderRect() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void StepScrollBar::sliderChange(SliderChange change) {
  // The picture is the groove, the buttons and the slider where the value puts it: a new value
  // that leaves the slider on the pixels of the last paint shows nothing new (and a repaint on
  // its way paints the value of its time).
  if (change == SliderValueChange && SliderRect() == Painted_) {
    return;
  }
  QScrollBar::sliderChange(change);
}

void StepScrollBar::paintEvent(QPaintEvent* event) {
  Painted_ = SliderRect();
  QScrollBar::paintEvent(event);
}

EventTableView::EventTableView(QWidget* parent) : QTableView(parent) {
  WarmTimer_.setSingleShot(true);
  WarmTimer_.setInterval(kAheadDelayMs);
  connect(&WarmTimer_, &QTimer::timeout, this, &EventTableView::WarmNeighbours);
  setHorizontalHeader(new PlainHeaderView(this));
  setVerticalScrollBar(new StepScrollBar(Qt::Vertical, this));
  setItemDelegate(new CachedTextDelegate(this));
}

void EventTableView::paintEvent(QPaintEvent* event) {
  QTableView::paintEvent(event);
  WarmTimer_.start(); // again: the work waits until the paints have been over for a while
}

void EventTableView::WarmNeighbours() {
  const auto* delegate = qobject_cast<const CachedTextDelegate*>(itemDelegate());
  if (delegate == nullptr || model() == nullptr || !isVisible()) {
    return;
  }
  const int rows = model()->rowCount(rootIndex());
  const int columns = model()->columnCount(rootIndex());
  // A look of a cell moved to row: its place, and the alternate colour of that row.
  const auto warm = [&](const QStyleOptionViewItem& look, int lookRow, int row, int column) {
    if (row < 0 || row >= rows || isRowHidden(row)) {
      return;
    }
    QStyleOptionViewItem option = look;
    option.rect.translate(0, rowViewportPosition(row) - rowViewportPosition(lookRow));
    option.rect.setHeight(look.rect.height() + rowHeight(row) - rowHeight(lookRow));
    option.state &= ~QStyle::State_MouseOver;
    if (alternatingRowColors() && ((row - lookRow) & 1) != 0) {
      option.features ^= QStyleOptionViewItem::Alternate;
    }
    delegate->Warm(option, model()->index(row, column, rootIndex()));
  };
  // A step takes the selection from the row last painted selected to the one above or below
  // it: those two as they look selected, and that row as it looks when it is not.
  for (int column = 0; column < columns; ++column) {
    int selectedRow = -1;
    const QStyleOptionViewItem* selected = delegate->LastLook(column, true, &selectedRow);
    if (selected == nullptr || selectedRow >= rows || isColumnHidden(column)) {
      continue;
    }
    warm(*selected, selectedRow, selectedRow + 1, column);
    warm(*selected, selectedRow, selectedRow - 1, column);
    int plainRow = -1;
    if (const QStyleOptionViewItem* plain = delegate->LastLook(column, false, &plainRow);
        plain != nullptr && plainRow < rows) {
      warm(*plain, plainRow, selectedRow, column);
    }
  }
}

} // namespace vorlik::ui
