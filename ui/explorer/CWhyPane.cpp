#include "ui/explorer/CWhyPane.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QVBoxLayout>

#include "ui/explorer/ExplorerTexts.h"

namespace vorlik {

namespace {

/// The explanation's text: a read-only plain text whose size hints are one line of its font
/// and never change, so a new text at each step lays out the text alone and nothing around
/// it. It lays a new text out once (a selectable label does so several times).
class WhyText : public QPlainTextEdit {
public:
  WhyText() {
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The pane's own background shows through, as it did behind a label.
    viewport()->setAutoFillBackground(false);
    document()->setDocumentMargin(0);
  }

  QSize sizeHint() const override { return {0, fontMetrics().height()}; }
  QSize minimumSizeHint() const override { return sizeHint(); }
};

} // namespace

CWhyPane::CWhyPane(QWidget* parent) : QWidget(parent), Text_(new WhyText) {
  setObjectName("whyPane");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(tr("Why?"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);
  Text_->setObjectName("whyText");
  layout->addWidget(Text_, 1);
}

trace::Language CWhyPane::ExplanationLanguage() {
  // The Russian catalogue translates this word to "ru".
  return tr("en", "the language of the explanations: en or ru") == QLatin1String("ru")
             ? trace::Language::Russian
             : trace::Language::English;
}

void CWhyPane::SetRun(std::shared_ptr<const ui::ExplorerRun> run) {
  Explainer_.reset();
  Run_ = std::move(run);
  if (Run_ != nullptr) {
    Explainer_ = std::make_unique<trace::Explainer>(Run_->Origin.Info, Run_->Events);
  }
  Text_->clear();
}

void CWhyPane::ShowEvent(std::optional<std::size_t> event) {
  if (Explainer_ == nullptr || !event || *event >= Explainer_->Size()) {
    Text_->clear();
    return;
  }
  if (Mask_.HidesWhy(*event, Run_->Events[*event])) {
    Text_->setPlainText(tr("Line %1: %2").arg(*event + 1).arg(ui::texts::QuizHidden()));
    return;
  }
  // The new text takes the place of the old one in the document, in one edit: it goes in after
  // the old text, which then goes. The edit's cursor at the start of the text stays there, so
  // the text is not laid out for the cursor's place (a new cursor is laid out at once); the
  // text is laid out once, where it is painted. The cursor and the view end at the start, as
  // they do after setPlainText.
  QTextDocument* document = Text_->document();
  const int old = document->characterCount() - 1;
  QTextCursor edit(document);
  edit.beginEditBlock();
  edit.movePosition(QTextCursor::End);
  edit.insertText(
      tr("Line %1: %2")
          .arg(*event + 1)
          .arg(QString::fromStdString(Explainer_->Explain(*event, ExplanationLanguage()))));
  edit.setPosition(0);
  edit.setPosition(old, QTextCursor::KeepAnchor);
  edit.removeSelectedText();
  edit.endEditBlock();
  if (const QTextCursor cursor = Text_->textCursor();
      cursor.position() != 0 || cursor.anchor() != 0) {
    Text_->setTextCursor(QTextCursor(document));
  }
  Text_->verticalScrollBar()->setValue(0);
}

QString CWhyPane::Text() const {
  return Text_->toPlainText();
}

} // namespace vorlik
