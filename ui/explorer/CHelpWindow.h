#pragma once

#include <QString>
#include <QWidget>

class QTextBrowser;
class QUrl;

namespace vorlik::ui {

/// "How the simulation works": the document that explains the simulated system, in the
/// explorer's language, beside a legend of every mark and colour of the timeline, drawn by
/// the timeline's own painting code. A window of its own, read-only; Escape closes it, and
/// the text zooms (Ctrl and + or -, Ctrl and the wheel) for a projector.
class CHelpWindow : public QWidget {
  Q_OBJECT

public:
  explicit CHelpWindow(QWidget* parent = nullptr);

  /// The resource of the document in the language of the texts (model.md, or its
  /// translation such as model.ru.md).
  static QString DocumentPath();

  QTextBrowser* Text() const noexcept { return Text_; }

  /// Scrolls to the heading whose anchor is fragment (the anchor GitHub gives a heading:
  /// its text in lower case, blanks as hyphens, other punctuation dropped); false if none.
  bool GoToAnchor(const QString& fragment);

  /// The anchor of a heading's text.
  static QString AnchorOf(const QString& heading);

private:
  void OpenLink(const QUrl& url);

  QTextBrowser* Text_;
};

} // namespace vorlik::ui
