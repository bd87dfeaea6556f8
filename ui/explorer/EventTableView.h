#pragma once

#include <array>
#include <memory>
#include <vector>

#include <QCache>
#include <QFont>
#include <QHeaderView>
#include <QImage>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QTimer>
#include <QWidget>

#include "ui/explorer/PaintAhead.h"

namespace vorlik::ui {

/// Paints the cells of a text-only table as QStyledItemDelegate does, pixel for pixel, but
/// keeps the laid-out text of the cells it painted: a repainted row, as at each step of the
/// selection, draws its glyphs again and shapes nothing. The style draws the cell's panel
/// (background, selection) as it always does.
///
/// Within a view whose background is one plain colour, Warm() also paints ahead the finished
/// pixels of a cell in a look it is about to take, with the row's panel under them, keyed by
/// all that they show (text, size, state, colours): a cell painted in a look painted ahead is
/// one copy of an image. Other cells are painted as they come, as fast as ever.
///
/// A cell the fast path does not cover (a check box, an icon, wrapped text, an editor, a style
/// other than Fusion or one that draws the selection around the text alone) goes to
/// QStyledItemDelegate.
class CachedTextDelegate : public QStyledItemDelegate {
  Q_OBJECT

public:
  explicit CachedTextDelegate(QObject* parent = nullptr);
  ~CachedTextDelegate() override;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;

  /// Paints index into the kept cells as the view would paint it with option (its state and
  /// features as the view gives them, its rect the cell's), unless it is kept already.
  void Warm(const QStyleOptionViewItem& option, const QModelIndex& index) const;

  /// The option with which the view last painted a cell of column that was selected (or not
  /// selected), and that cell's row; none before the first.
  const QStyleOptionViewItem* LastLook(int column, bool selected, int* row) const;

  /// How many cells were painted ahead into the kept cells so far.
  int CellsPainted() const noexcept { return CellsPainted_; }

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

  /// What a finished cell shows besides its text and size: its state, features and layout,
  /// the colours that the row's panel, the style and the text take, and the format of the
  /// device it is drawn on.
  struct CellKey {
    Key Text;
    int State = 0;
    int Features = 0;
    int Format = 0;
    QRgb Background = 0;
    int BackgroundStyle = 0;
    QRgb ViewBackground = 0;
    std::array<QRgb, 24> Colours{};

    friend bool operator==(const CellKey&, const CellKey&) = default;
    friend size_t qHash(const CellKey& key, size_t seed = 0) {
      seed = qHashMulti(seed, key.Text, key.State, key.Features, key.Format, key.Background,
                        key.BackgroundStyle, key.ViewBackground);
      return qHashRange(key.Colours.begin(), key.Colours.end(), seed);
    }
  };

  /// The text of option laid out as the style lays it out in rect, from the cache.
  const Shaped& ShapedText(const QStyleOptionViewItem& option, const QRect& rect) const;
  /// Paints the initialised opt as the fast path does, straight onto painter.
  void PaintCell(QPainter* painter, const QStyleOptionViewItem& opt) const;
  /// The finished cell for the view's option and the initialised opt, on a device of format,
  /// painted now when it is not kept and paint says so; null when it is not kept or the view's
  /// background is not one plain colour.
  const QImage* FinishedCell(const QStyleOptionViewItem& option, const QStyleOptionViewItem& opt,
                             QImage::Format format, bool paint) const;
  void ForgetOnFontChange(const QFont& font) const;

  /// Room for the cells of a tall table several times over; the cells shown are few.
  mutable QCache<Key, Shaped> Cache_{2048};
  /// The finished cells, by their bytes.
  mutable QCache<CellKey, QImage> Cells_{24 * 1024 * 1024};
  /// The texts of the cells painted ahead (and perhaps of some gone since): a cell of another
  /// text is painted as it comes without looking for it.
  mutable QSet<QString> WarmTexts_;
  mutable QFont Font_;
  struct Look {
    QStyleOptionViewItem Option;
    int Row = -1;
  };
  mutable std::vector<Look> SelectedLooks_;
  mutable std::vector<Look> PlainLooks_;
  /// Paints a finished cell through QWidget::render, so that its text is drawn for a widget,
  /// with the glyphs (subpixel or grey) that the screen gets. Made at the first use.
  class Canvas;
  mutable std::unique_ptr<Canvas> Canvas_;
  /// The format of the device last painted on, for Warm().
  mutable QImage::Format Format_ = QImage::Format_Invalid;
  mutable int CellsPainted_ = 0;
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

/// A scroll bar that repaints when its value changes only if the slider moves by a pixel: a
/// step that scrolls a long table by a row leaves it where it was most of the time.
class StepScrollBar : public QScrollBar {
  Q_OBJECT

public:
  explicit StepScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

  /// Where the style puts the slider for the value.
  QRect SliderRect() const;

protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

private:
  /// The slider as the last paint drew it.
  QRect Painted_;
};

/// The explorer's event table: a table view with CachedTextDelegate for its cells and
/// PlainHeaderView above them, so that a step repaints the two rows whose look changes and
/// lays out no text that it laid out before. A while after its last paint, it paints ahead the
/// looks that a step of the selection up or down gives the rows (the selected row's look for the
/// rows beside it, a plain look for it), so that the step copies the cells that it repaints. Its
/// vertical scroll bar is a StepScrollBar.
class EventTableView : public QTableView {
  Q_OBJECT

public:
  explicit EventTableView(QWidget* parent = nullptr);

protected:
  void paintEvent(QPaintEvent* event) override;

private:
  void WarmNeighbours();

  /// Started at each paint: the rows are painted ahead once no paint has come for
  /// kAheadDelayMs, so that the work holds up no paint (a Start repaints several windows).
  QTimer WarmTimer_;
};

} // namespace vorlik::ui
