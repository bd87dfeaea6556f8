#pragma once

#include <cstddef>
#include <optional>

#include <QObject>

namespace vorlik::ui {

/// The selected event of the explorer's run, shared by its views: each view shows it and
/// may change it, and all of them follow. None while there is no run.
class ExplorerSelection : public QObject {
  Q_OBJECT

public:
  using QObject::QObject;

  std::optional<std::size_t> Current() const noexcept { return Current_; }

  /// Selects index (or none) and tells the views, unless it is selected already.
  void Select(std::optional<std::size_t> index) {
    if (index == Current_) {
      return;
    }
    Current_ = index;
    Q_EMIT Changed();
  }

Q_SIGNALS:
  void Changed();

private:
  std::optional<std::size_t> Current_;
};

} // namespace vorlik::ui
