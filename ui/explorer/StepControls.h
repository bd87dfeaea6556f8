#pragma once

#include <cstddef>
#include <optional>

#include <QRect>
#include <QSlider>
#include <QWidget>

class QAction;
class QToolButton;

namespace vorlik::ui {

class ExplorerStepper;

/// The slider over the shown events: a step repaints it only when the handle moves by a
/// pixel, as it does every few dozen events on a long run.
class EventSlider : public QSlider {
  Q_OBJECT

public:
  explicit EventSlider(QWidget* parent = nullptr);

  /// Where the style puts the handle for the value.
  QRect HandleRect() const;

protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

private:
  /// The handle as the last paint drew it.
  QRect Painted_;
};

/// The stepping commands on screen, for those who do not know the keys: first, previous,
/// play or pause, next and last, each a button for the explorer's own action (so that the
/// button and the key do one thing), and a slider over the events that the filter shows.
/// None takes the keyboard focus, which stays with the table and its keys.
class StepControls : public QWidget {
  Q_OBJECT

public:
  explicit StepControls(const ExplorerStepper& stepper, QWidget* parent = nullptr);

  /// The explorer's stepping actions; play is checkable, checked while playing.
  void SetActions(QAction* first, QAction* previous, QAction* play, QAction* next, QAction* last);

  /// Brings the slider to the shown events and to selected (the first shown event at or
  /// after it, when the filter hides it).
  void Sync(std::optional<std::size_t> selected);

  QSlider* Slider() const noexcept { return Slider_; }

Q_SIGNALS:
  /// The slider was moved to event.
  void EventChosen(std::size_t event);

private:
  void ShowPlaying(bool playing);

  const ExplorerStepper& Stepper_;
  QToolButton* Buttons_[5] = {};
  QAction* Play_ = nullptr;
  QSlider* Slider_;
  bool Syncing_ = false;
};

} // namespace vorlik::ui
