/*
 * Runs a quiz in a dock pane: it hands the explorer's run to the session, puts one question at a
 * time to the student and passes the answer back for marking. After Start(), control goes round
 * ShowQuestion(), SubmitAnswer() and NextQuestion() until ShowScore(). Give() sends the part of
 * the run that may be seen to the explorer, whose ShowRun() calls back into OnRunShown();
 * Revealing_ tells the pane's own run from a foreign one there. Stop(), OnRunShown() and
 * ShowScore() end the session first and reset the toggle after it.
 */
#include "ui/explorer/CQuizPane.h"

#include <algorithm>

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/CWhyPane.h"
#include "ui/explorer/ExplorerRun.h"

namespace vorlik {

namespace {

// The values are page indexes of Inputs_, so they have to match the order of the addWidget() calls
// in the constructor.
enum Input { kChoice, kNumber, kSegments };

QString FromStd(const std::string& s) {
  return QString::fromStdString(s);
}

} // namespace

CQuizPane::CQuizPane(CRunExplorer& explorer)
    : QDockWidget(tr("Quiz"), &explorer), Explorer_(explorer),
      Toggle_(new QAction(tr("&Quiz"), this)), Count_(new QSpinBox), Question_(new QLabel),
      Inputs_(new QStackedWidget), Choice_(new QComboBox), Number_(new QLineEdit),
      Segments_(new QListWidget), AnswerButton_(new QPushButton(tr("&Answer"))),
      NextButton_(new QPushButton(tr("&Next question"))), Result_(new QLabel),
      Explanation_(new QLabel) {
  setObjectName("quizPane");
  toggleViewAction()->setText(tr("Quiz &pane"));
  Toggle_->setObjectName("quizAction");
  Toggle_->setCheckable(true);
  Toggle_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
  // Stop(), OnRunShown() and ShowScore() uncheck the action themselves, which runs this slot
  // again; they end the session before that, so the slot finds no active quiz and does nothing.
  connect(Toggle_, &QAction::toggled, this, [this](bool on) {
    if (on && !Active() && !Start()) {
      Toggle_->setChecked(false);
    } else if (!on && Active()) {
      Stop();
    }
  });

  auto* body = new QWidget;
  auto* layout = new QVBoxLayout(body);
  // The number of questions, beside the toggle.
  auto* countRow = new QHBoxLayout;
  Count_->setObjectName("quizCount");
  Count_->setRange(static_cast<int>(trace::kMinQuestions), static_cast<int>(trace::kMaxQuestions));
  Count_->setValue(10);
  auto* countLabel = new QLabel(tr("&Questions:"));
  countLabel->setBuddy(Count_);
  countRow->addWidget(countLabel);
  countRow->addWidget(Count_);
  auto* toggle = new QToolButton;
  toggle->setObjectName("quizToggle");
  toggle->setDefaultAction(Toggle_);
  toggle->setToolButtonStyle(Qt::ToolButtonTextOnly);
  countRow->addWidget(toggle);
  countRow->addStretch(1);
  layout->addLayout(countRow);
  Question_->setObjectName("quizQuestion");
  Question_->setWordWrap(true);
  layout->addWidget(Question_);
  Choice_->setObjectName("quizChoice");
  Choice_->setPlaceholderText(tr("Choose an answer"));
  Number_->setObjectName("quizNumber");
  Segments_->setObjectName("quizSegments");
  Inputs_->addWidget(Choice_);
  Inputs_->addWidget(Number_);
  Inputs_->addWidget(Segments_);
  layout->addWidget(Inputs_);
  connect(Segments_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    // Erasing first keeps an item in the list at most once and moves a re-ticked one to the end:
    // tick A, tick B, untick A, tick A gives B, A.
    std::erase(Ticked_, item);
    if (item->checkState() == Qt::Checked) {
      Ticked_.push_back(item);
    }
  });
  connect(Number_, &QLineEdit::returnPressed, this, [this] { SubmitAnswer(); });
  auto* buttons = new QHBoxLayout;
  AnswerButton_->setObjectName("quizAnswer");
  NextButton_->setObjectName("quizNext");
  buttons->addWidget(AnswerButton_);
  buttons->addWidget(NextButton_);
  layout->addLayout(buttons);
  connect(AnswerButton_, &QPushButton::clicked, this, [this] { SubmitAnswer(); });
  connect(NextButton_, &QPushButton::clicked, this, [this] { NextQuestion(); });
  Result_->setObjectName("quizResult");
  Result_->setWordWrap(true);
  layout->addWidget(Result_);
  Explanation_->setObjectName("quizExplanation");
  Explanation_->setWordWrap(true);
  Explanation_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(Explanation_, 1);
  setWidget(body);
  hide();
  Inputs_->setEnabled(false);
  AnswerButton_->setEnabled(false);
  NextButton_->setEnabled(false);
}

// Call it with no quiz active, as the toggle does: during a quiz the explorer holds a cut run, and
// the new quiz would be about that part alone. A run that yields no question still returns true
// and goes straight to the score.
bool CQuizPane::Start() {
  const ui::ExplorerRun* shown = Explorer_.Run();
  if (shown == nullptr || shown->Events.empty()) {
    return false;
  }
  Run_.SetRun(shown->Origin, shown->Events);
  if (!Session_.Start(Run_, static_cast<std::uint32_t>(Count_->value()))) {
    return false;
  }
  // Locked so that the number beside the toggle stays the one this quiz was started with.
  Count_->setEnabled(false);
  show();
  Toggle_->setChecked(true);
  if (Session_.Current()) {
    ShowQuestion();
  } else {
    ShowScore(); // a run that gives no question
  }
  return true;
}

int CQuizPane::Current() const {
  return Session_.Current() ? static_cast<int>(*Session_.Current()) : -1;
}

// False both when no question is open and when the open one has no mark yet. SubmitAnswer() uses
// it to refuse a second answer to the same question.
bool CQuizPane::Answered() const {
  return Session_.Current() && Session_.MarkOf(*Session_.Current()) != explore::Mark::Unanswered;
}

void CQuizPane::Stop() {
  if (!Active()) {
    return;
  }
  // The session stops before Give(), which sends whatever part of the run the session shows at
  // that moment; in the other order the explorer would keep the cut run.
  Session_.Stop();
  Give();
  Count_->setEnabled(true);
  Inputs_->setEnabled(false);
  AnswerButton_->setEnabled(false);
  NextButton_->setEnabled(false);
  Toggle_->setChecked(false);
}

void CQuizPane::Give() {
  const std::span<const TraceEvent> shown = Run_.Shown();
  // ShowRun() calls OnRunShown() before it returns, so the flag has to cover the whole call, or
  // the quiz would end itself.
  Revealing_ = true;
  Explorer_.ShowRun(
      ui::MakeExplorerRun(Run_.Origin(), std::vector<TraceEvent>(shown.begin(), shown.end())),
      Session_.Mask());
  Revealing_ = false;
  // ShowRun() has selected the first event, so the last one is selected after it: with 12 events
  // that is index 11. An empty run is skipped because size() - 1 would wrap around.
  if (!shown.empty()) {
    Explorer_.Selection().Select(shown.size() - 1);
  }
}

// Unlike Stop() this makes no call to Give(), which would replace the run that has just arrived
// with the quiz's own.
void CQuizPane::OnRunShown() {
  if (Revealing_ || !Active()) {
    return;
  }
  // Another run came from the main window: the quiz is over, and that run stays.
  Session_.Abandon();
  Question_->setText(tr("The quiz ended: another run is shown."));
  Result_->clear();
  Explanation_->clear();
  Count_->setEnabled(true);
  Inputs_->setEnabled(false);
  AnswerButton_->setEnabled(false);
  NextButton_->setEnabled(false);
  Toggle_->setChecked(false);
}

void CQuizPane::NextQuestion() {
  if (!Active() || !Session_.Next()) {
    return;
  }
  if (Session_.Finished()) {
    ShowScore();
    return;
  }
  ShowQuestion();
}

// Needs an open question, since Session_.Current() is dereferenced unchecked. Start() and
// NextQuestion() test for that before they call.
void CQuizPane::ShowQuestion() {
  const std::size_t index = *Session_.Current();
  const trace::Question& q = Quiz().Questions[index];
  const trace::Language lang = CWhyPane::ExplanationLanguage();
  Give();
  const qsizetype count = static_cast<qsizetype>(Session_.QuestionCount());
  QString where = trace::IsLineQuestion(q.Kind)
                      ? tr("Question %1 of %2, after line %3").arg(q.Number).arg(count).arg(q.Line)
                      : tr("Question %1 of %2, about the whole run").arg(q.Number).arg(count);
  Question_->setText(where + "\n" + FromStd(q.TextIn(lang)));
  Result_->clear();
  Explanation_->clear();
  Choice_->clear();
  Number_->clear();
  Segments_->clear();
  // Segments_->clear() has deleted the items these pointers refer to, so they go before
  // TypedAnswer() could read them.
  Ticked_.clear();
  const explore::AnswerInput input = Session_.Input(index);
  for (const explore::AnswerChoice& c : Session_.Choices(index)) {
    // The visible label is translated, while this string is stored as the item's data and comes
    // back through TypedAnswer() for the session to mark.
    const QString answer = FromStd(c.Answer);
    switch (c.What) {
    case explore::AnswerChoice::Of::Process:
      Choice_->addItem(tr("Process %1").arg(c.Pid), answer);
      break;
    case explore::AnswerChoice::Of::End:
      Choice_->addItem(c.End == trace::EndKind::Removed ? tr("removed") : tr("finished"), answer);
      break;
    case explore::AnswerChoice::Of::Segment: {
      auto* item = new QListWidgetItem(tr("Process %1, segment %2").arg(c.Pid).arg(c.Segment));
      item->setData(Qt::UserRole, answer);
      // The item can be ticked but not selected, so a highlighted row cannot be mistaken for an
      // answer.
      item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
      item->setCheckState(Qt::Unchecked);
      Segments_->addItem(item);
      break;
    }
    }
  }
  Ticked_.clear();
  Choice_->setCurrentIndex(-1); // no choice is made for the student
  Inputs_->setCurrentIndex(input == explore::AnswerInput::Choice     ? kChoice
                           : input == explore::AnswerInput::Segments ? kSegments
                                                                     : kNumber);
  Inputs_->setEnabled(true);
  AnswerButton_->setEnabled(true);
  NextButton_->setEnabled(false);
  // Comes last because ShowRun(), called through Give() above, may put the focus on the event
  // table.
  Inputs_->currentWidget()->setFocus(Qt::OtherFocusReason);
}

// Reads the page on show. Ticked segments are joined with blanks in the order of ticking, not of
// the list: ticking the second item and then the first gives the second's string first.
QString CQuizPane::TypedAnswer() const {
  switch (Inputs_->currentIndex()) {
  case kChoice:
    return Choice_->currentData().toString();
  case kNumber:
    return Number_->text();
  default: {
    QStringList items;
    for (const QListWidgetItem* item : Ticked_) {
      items << item->data(Qt::UserRole).toString();
    }
    return items.join(' ');
  }
  }
}

// False means either a wrong answer or one that was not taken, so a caller that has to tell them
// apart needs Answered() as well.
bool CQuizPane::SubmitAnswer() {
  if (!Active() || !Session_.Current() || Answered()) {
    return false;
  }
  // The list alone is held back here. An empty number field or a list of segments without a tick
  // goes to the session as an empty string and is marked.
  if (Inputs_->currentIndex() == kChoice && Choice_->currentIndex() < 0) {
    return false; // nothing chosen yet
  }
  const std::size_t index = *Session_.Current();
  const bool right = Session_.Answer(index, TypedAnswer().toStdString()) == explore::Mark::Right;
  Result_->setText(right ? tr("Right.")
                         : tr("Wrong: the answer is %1.").arg(FromStd(Session_.Key(index))));
  Explanation_->setText(FromStd(Session_.Explanation(index, CWhyPane::ExplanationLanguage())));
  Inputs_->setEnabled(false);
  AnswerButton_->setEnabled(false);
  NextButton_->setEnabled(true);
  // The session now shows the run up to the next question, or whole after the last one.
  Give();
  NextButton_->setFocus(Qt::OtherFocusReason);
  return right;
}

void CQuizPane::ShowScore() {
  const int total = static_cast<int>(Session_.QuestionCount());
  Session_.Stop(); // at the end of the last question it has stopped already
  Give();
  Count_->setEnabled(true);
  Inputs_->setEnabled(false);
  AnswerButton_->setEnabled(false);
  NextButton_->setEnabled(false);
  Toggle_->setChecked(false);
  // Score() is read after the session has stopped, so this relies on the marks outliving Stop().
  Question_->setText(tr("Score: %1 of %2.").arg(Score()).arg(total));
  Result_->clear();
  Explanation_->clear();
}

} // namespace vorlik
