#pragma once

#include <QCache>
#include <QFont>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>

namespace vorlik::ui {

/// Paints the cells of a text-only table as QStyledItemDelegate does, pixel for pixel, but
/// keeps the laid-out text of the cells it painted: a repainted row, as at each step of the
/// selection, draws its glyphs again and shapes nothing. The style draws the cell's panel
/// (background, selection) as it always does.
///
/// A cell the fast path does not cover (a check box, an icon, wrapped text, an editor, a style
/// other than Fusion or one that draws the selection around the text alone) goes to
/// QStyledItemDelegate.
class CachedTextDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

private:
  struct Key {
    QString Text;
    int Width = 0;
    int Height = 0;
    int Alignment = 0;
    int Elide = 0;
    int Direction = 0;

    friend bool operator==(const Key&, const Key&) = default;
    friend size_t qHash(const Key& key, size_t seed = 0) {
      return qHashMulti(seed, key.Text, key.Width, key.Height, key.Alignment, key.Elide,
                        key.Direction);
    }
  };
  /// A cell's text as the style draws it: the line, elided where it is too wide, and its
  /// top below the text rectangle's.
  struct Shaped {
    QTextLayout Layout;
    int Top = 0;
  };

  /// The text of option laid out as the style lays it out in rect, from the cache.
  const Shaped& ShapedText(const QStyleOptionViewItem& option, const QRect& rect) const;

  /// Room for the cells of a tall table several times over; the cells shown are few.
  mutable QCache<Key, Shaped> Cache_{2048};
  mutable QFont Font_;
};

/// The header of the event table: with its sections never highlighted, it repaints
/// nothing when the selection moves (a header view repaints the width of every selected
/// row's columns otherwise, whether it highlights them or not).
class PlainHeaderView : public QHeaderView {
  Q_OBJECT

public:
  explicit PlainHeaderView(QWidget* parent = nullptr);

protected:
  QRegion visualRegionForSelection(const QItemSelection& selection) const override;
};

/// The explorer's event table: a table view with CachedTextDelegate for its cells and
/// PlainHeaderView above them, so that a step repaints the two rows whose look changes and
/// lays out no text that it laid out before.
class EventTableView : public QTableView {
  Q_OBJECT

public:
  explicit EventTableView(QWidget* parent = nullptr);
};

} // namespace vorlik::ui
