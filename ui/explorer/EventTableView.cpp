#include "ui/explorer/EventTableView.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextOption>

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

} // namespace

const CachedTextDelegate::Shaped& CachedTextDelegate::ShapedText(const QStyleOptionViewItem& option,
                                                                 const QRect& rect) const {
  if (option.font != Font_) {
    Cache_.clear();
    Font_ = option.font;
  }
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

EventTableView::EventTableView(QWidget* parent) : QTableView(parent) {
  setHorizontalHeader(new PlainHeaderView(this));
  setItemDelegate(new CachedTextDelegate(this));
}

} // namespace vorlik::ui
