#include "ui/explorer/LabelHolder.h"

#include <QEvent>
#include <QLabel>

namespace vorlik::ui {

LabelHolder::LabelHolder(QLabel* label, Hints hints, QWidget* parent)
    : QWidget(parent), Label_(label), Hints_(hints) {
  Label_->setParent(this);
  setSizePolicy(Label_->sizePolicy().horizontalPolicy(), Label_->sizePolicy().verticalPolicy());
}

QSize LabelHolder::sizeHint() const {
  if (Hints_ == Hints::Steady) {
    return minimumSizeHint();
  }
  SizeHint_ = Label_->sizeHint();
  return SizeHint_;
}

QSize LabelHolder::minimumSizeHint() const {
  if (Hints_ == Hints::Steady) {
    return {0, Label_->fontMetrics().height()};
  }
  MinimumSizeHint_ = Label_->minimumSizeHint();
  return MinimumSizeHint_;
}

bool LabelHolder::event(QEvent* event) {
  // The label asks its parent for a layout when its text changes; without a layout of its
  // own, the holder passes the request on only when the hints that it gives have changed.
  if (event->type() == QEvent::LayoutRequest && Hints_ == Hints::Follow) {
    if (Label_->sizeHint() != SizeHint_ || Label_->minimumSizeHint() != MinimumSizeHint_) {
      updateGeometry();
    }
    return true;
  }
  return QWidget::event(event);
}

void LabelHolder::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Label_->setGeometry(rect());
}

} // namespace vorlik::ui
