/*
 * Puts five stepping buttons and a slider on one bar and keeps them in step with the explorer. The
 * buttons take their behaviour from the actions given to SetActions, while Sync sets the slider
 * from the stepper's shown events. A move of the slider goes the other way: its row is turned into
 * an event and emitted as EventChosen. Syncing_ tells the two directions apart, so Sync never
 * emits a choice.
 */
#include "ui/explorer/StepControls.h"

#include <algorithm>

#include <QAction>
#include <QHBoxLayout>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QToolButton>

#include "ui/explorer/ExplorerStepper.h"

namespace vorlik::ui {

EventSlider::EventSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {}

// Asks the style with the slider's present state, so the result follows the value, the range and
// the size.
QRect EventSlider::HandleRect() const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  return style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
}

void EventSlider::sliderChange(SliderChange change) {
  // The picture is the groove and the handle where the value puts it: a new value that leaves
  // the handle on the pixels of the last paint shows nothing new (and a repaint on its way
  // paints the value of its time).
  if (change == SliderValueChange && HandleRect() == Painted_) {
    return;
  }
  QSlider::sliderChange(change);
}

void EventSlider::paintEvent(QPaintEvent* event) {
  // Recorded at the paint and not in sliderChange, so the comparison is with what is on screen.
  Painted_ = HandleRect();
  QSlider::paintEvent(event);
}

// The stepper is kept by reference and must outlive this widget.
StepControls::StepControls(const ExplorerStepper& stepper, QWidget* parent)
    : QWidget(parent), Stepper_(stepper), Slider_(new EventSlider(this)) {
  setObjectName("stepControls");
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  const char* names[] = {"firstButton", "previousButton", "playButton", "nextButton", "lastButton"};
  for (int i = 0; i < 5; ++i) {
    Buttons_[i] = new QToolButton(this);
    Buttons_[i]->setObjectName(names[i]);
    Buttons_[i]->setFocusPolicy(Qt::NoFocus);
    Buttons_[i]->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Buttons_[i]->setAutoRaise(true);
    Buttons_[i]->setIconSize(QSize(16, 16));
    layout->addWidget(Buttons_[i]);
  }
  Slider_->setObjectName("eventSlider");
  Slider_->setFocusPolicy(Qt::NoFocus);
  Slider_->setToolTip(tr("Drag to move through the events that the filters show"));
  Slider_->setAccessibleName(tr("Event"));
  Slider_->setRange(0, 0);
  Slider_->setEnabled(false);
  Slider_->setMinimumWidth(160);
  layout->addWidget(Slider_, 1);
  connect(Slider_, &QSlider::valueChanged, this, [this](int row) {
    // The row is checked against the present count, as the shown events may have changed since the
    // range was set.
    if (!Syncing_ && row >= 0 && row < Stepper_.ShownCount()) {
      Q_EMIT EventChosen(Stepper_.ShownEvent(row));
    }
  });
}

void StepControls::SetActions(QAction* first, QAction* previous, QAction* play, QAction* next,
                              QAction* last) {
  const QStyle::StandardPixmap icons[] = {QStyle::SP_MediaSkipBackward,
                                          QStyle::SP_MediaSeekBackward, QStyle::SP_MediaPlay,
                                          QStyle::SP_MediaSeekForward, QStyle::SP_MediaSkipForward};
  QAction* actions[] = {first, previous, play, next, last};
  // The icons, the actions and the buttons made in the constructor share one order. None of the
  // actions may be null.
  for (int i = 0; i < 5; ++i) {
    actions[i]->setIcon(style()->standardIcon(icons[i]));
    actions[i]->setToolTip(
        tr("%1 (%2)").arg(actions[i]->text().remove(QLatin1Char('&')),
                          actions[i]->shortcut().toString(QKeySequence::NativeText)));
    Buttons_[i]->setDefaultAction(actions[i]);
  }
  Play_ = play;
  connect(play, &QAction::toggled, this, &StepControls::ShowPlaying);
  // The signal reports only later changes, so the present state is shown once by hand. Play_ must
  // be set by then, and this replaces the tooltip that the loop gave to play.
  ShowPlaying(play->isChecked());
}

void StepControls::ShowPlaying(bool playing) {
  Play_->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
  const QString key = Play_->shortcut().toString(QKeySequence::NativeText);
  Play_->setToolTip(playing ? tr("Pause (%1)").arg(key) : tr("Play (%1)").arg(key));
}

void StepControls::Sync(std::optional<std::size_t> selected) {
  // Raised before setRange, which can itself clamp the value and so emit valueChanged.
  Syncing_ = true;
  const int shown = Stepper_.ShownCount();
  Slider_->setEnabled(shown > 1);
  Slider_->setRange(0, std::max(0, shown - 1));
  // A page is a twentieth of the events, 20 of 400, and at least one.
  Slider_->setPageStep(std::max(1, shown / 20));
  if (selected) {
    // The selection can lie after the last shown event; the slider then rests on the last row, or
    // on 0 when none is shown.
    Slider_->setValue(std::min(Stepper_.ShownLowerBound(*selected), std::max(0, shown - 1)));
  } else {
    Slider_->setValue(0);
  }
  Syncing_ = false;
}

} // namespace vorlik::ui
