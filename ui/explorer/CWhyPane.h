#pragma once

#include <cstddef>
#include <memory>
#include <optional>

#include <QTimer>
#include <QWidget>

#include "explore/QuizSession.h"
#include "trace/Explain.h"
#include "ui/explorer/ExplorerRun.h"

class QPlainTextEdit;

namespace vorlik {

/// The "Why?" pane: why the selected event happened, in the run's own numbers, as the
/// trace library explains it (in Russian when the program speaks Russian). It uses only
/// the event and those before it, so it tells nothing of what comes later.
///
/// A while after a new text is painted, it paints ahead the texts of the events before and
/// after the one shown: a step to either copies their picture, and lays out its
/// text only when something asks where its characters are.
class CWhyPane : public QWidget {
  Q_OBJECT

public:
  explicit CWhyPane(QWidget* parent = nullptr);

  /// The run whose events are explained; null clears the pane.
  void SetRun(std::shared_ptr<const ui::ExplorerRun> run);
  /// Explains event (an index into the run's events); none clears the text.
  void ShowEvent(std::optional<std::size_t> event);
  /// What a quiz hides: an event whose Why text it hides shows that it is hidden.
  void SetMask(const explore::QuizMask& mask) { Mask_ = mask; }

  /// The text shown.
  QString Text() const;
  /// How many paints of the text were copies of a picture painted ahead.
  int PicturesShown() const;
  /// How many times the texts beside the one shown were painted ahead.
  int PaintedAhead() const noexcept { return PaintedAhead_; }

  /// The language of the explanations: the one the translation of the program's texts
  /// chose.
  static trace::Language ExplanationLanguage();

private:
  /// The text shown for event.
  QString TextOf(std::size_t event) const;
  void PaintAhead();

  std::shared_ptr<const ui::ExplorerRun> Run_;
  std::unique_ptr<trace::Explainer> Explainer_;
  explore::QuizMask Mask_;
  QPlainTextEdit* Text_;
  std::optional<std::size_t> ShownEvent_;
  /// A new text is shown whose neighbours are not painted ahead yet.
  bool AheadWanted_ = false;
  QTimer AheadTimer_;
  int PaintedAhead_ = 0;
};

} // namespace vorlik
