#include "ui/explorer/CWhyPane.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/explorer/LabelHolder.h"

namespace vorlik {

CWhyPane::CWhyPane(QWidget* parent) : QWidget(parent), Text_(new QLabel) {
  setObjectName("whyPane");
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* title = new QLabel(tr("Why?"));
  QFont bold = title->font();
  bold.setBold(true);
  title->setFont(bold);
  layout->addWidget(title);
  Text_->setObjectName("whyText");
  Text_->setWordWrap(true);
  Text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  Text_->setTextFormat(Qt::PlainText);
  Text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // A new text at each step repaints the text alone; the pane's size never follows it.
  layout->addWidget(new ui::LabelHolder(Text_, ui::LabelHolder::Hints::Steady), 1);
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
  Text_->setText(
      tr("Line %1: %2")
          .arg(*event + 1)
          .arg(QString::fromStdString(Explainer_->Explain(*event, ExplanationLanguage()))));
}

QString CWhyPane::Text() const {
  return Text_->text();
}

} // namespace vorlik
