#pragma once

#include <QSize>
#include <QWidget>

class QLabel;

namespace vorlik::ui {

/// Holds one label that changes its text often (at each step of the selection), so that the
/// change repaints the label and lays out nothing else. A label in a layout tells the layout
/// at every new text, and each layout above it is done again up to the window; the holder
/// has no layout, keeps the label over its whole area and passes the label's size hints on
/// only as it is asked to:
/// - Follow: the hints are the label's own, and the layouts hear of them only when they
///   differ from the ones last passed on (a status line whose numbers keep their width).
/// - Steady: the hints are one line of the label's font and never change (a word-wrapped text
///   that is cut at the bottom of its pane; its size follows the pane, never its text).
///
/// The label becomes the holder's child; the holder owns it.
class LabelHolder : public QWidget {
  Q_OBJECT

public:
  enum class Hints { Follow, Steady };

  LabelHolder(QLabel* label, Hints hints, QWidget* parent = nullptr);

  QLabel* Label() const noexcept { return Label_; }

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

protected:
  bool event(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

private:
  QLabel* Label_;
  Hints Hints_;
  /// The label's hints as the layout last had them (Follow).
  mutable QSize SizeHint_;
  mutable QSize MinimumSizeHint_;
};

} // namespace vorlik::ui
