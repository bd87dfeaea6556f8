/*
 * Runs a quiz on a private copy of the explorer's run, handing the explorer longer and longer
 * prefixes of it. Start copies the run, makes the questions and calls NextQuestion, which opens a
 * question through ShowQuestion or ends the quiz through ShowScore. SubmitAnswer scores the open
 * question once and reveals more of the run, and Stop hands the whole copy back. The explorer
 * calls OnRunShown after each run it shows, so Give raises Revealing_ around its own calls to tell
 * them from a run that came from elsewhere. A non-null Full_ is what makes the quiz active.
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

#include "engine/TraceText.h"
#include "log/EventLog.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/CWhyPane.h"

namespace vorlik {

namespace {

// The values are page indexes of Inputs_, so their order must match the order of the addWidget
// calls in the constructor.
enum Input { kChoice, kNumber, kSegments };

/// The run through its first count events, as if it had ended there.
ui::ExplorerRun Prefix(const ui::ExplorerRun& full, std::size_t count) {
  // The log text is written anew from the kept events, so that it ends where they end.
  EventLog log;
  // count must not exceed the number of events, which Give ensures; a count of 3 copies events 0,
  // 1 and 2.
  std::vector<TraceEvent> events(full.Events.begin(),
                                 full.Events.begin() + static_cast<std::ptrdiff_t>(count));
  for (const TraceEvent& e : events) {
    AppendRussianLine(log, e);
  }
  // events is moved away here, so the loop that reads it has to come first.
  return ui::MakeExplorerRun(full.Origin, std::move(events), log.Text());
}

QString FromStd(const std::string& s) {
  return QString::fromStdString(s);
}

} // namespace

// The widgets are created without a parent; the layouts and the stack of body take them over, and
// setWidget hands body to the dock.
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
  // setChecked in Start and Stop raises this signal too. The tests of Active() keep that from
  // starting or stopping the quiz a second time, and a failed Start unticks the action without
  // reaching Stop.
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
  Number_->setObjectName("quizNumber");
  Segments_->setObjectName("quizSegments");
  Inputs_->addWidget(Choice_);
  Inputs_->addWidget(Number_);
  Inputs_->addWidget(Segments_);
  layout->addWidget(Inputs_);
  // The item is erased before it is added again, so it stands in the list once, at its latest
  // tick: ticking A, then B, then unticking and ticking A gives B, A.
  connect(Segments_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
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
  // The inputs stay disabled until ShowQuestion opens a question.
  Inputs_->setEnabled(false);
  AnswerButton_->setEnabled(false);
  NextButton_->setEnabled(false);
}

bool CQuizPane::Start() {
  const ui::ExplorerRun* shown = Explorer_.Run();
  if (shown == nullptr || shown->Events.empty()) {
    return false;
  }
  // The copy is needed because the first Give replaces the explorer's run, and the later questions
  // still need all the events.
  Full_ = std::make_shared<const ui::ExplorerRun>(*shown);
  Quiz_ = trace::MakeQuiz(Full_->Origin.Info, Full_->Events,
                          static_cast<std::uint32_t>(Count_->value()));
  Score_ = 0;
  // NextQuestion adds one before it looks, so -1 leads to question 0.
  Current_ = -1;
  Count_->setEnabled(false);
  show();
  Toggle_->setChecked(true);
  NextQuestion();
  return true;
}

void CQuizPane::Stop() {
  if (!Active()) {
    return;
  }
  // Full_ is emptied before the run is given back and the toggle unticked, so the signals that
  // follow find the quiz inactive; the local pointer keeps the run alive for Give.
  const std::shared_ptr<const ui::ExplorerRun> full = std::move(Full_);
  Full_.reset();
  Current_ = -1;
  Answered_ = false;
  Give(*full, static_cast<std::uint32_t>(full->Events.size()));
  Count_->setEnabled(true);
  Inputs_->setEnabled(false);
  AnswerButton_->setEnabled(false);
  NextButton_->setEnabled(false);
  Toggle_->setChecked(false);
}

void CQuizPane::Give(const ui::ExplorerRun& run, std::uint32_t count) {
  // A count past the end means the whole run, which is then handed over as it is, without a cut
  // copy.
  count = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(run.Events.size()));
  Revealing_ = true;
  Explorer_.ShowRun(count == run.Events.size() ? run : Prefix(run, count));
  Revealing_ = false;
  // ShowRun selects the first event it can, so the last revealed one is selected afterwards: a
  // count of 5 selects index 4. A count of 0 has no event to select.
  if (count > 0) {
    Explorer_.Selection().Select(count - 1);
  }
}

void CQuizPane::OnRunShown() {
  // Stop is not used below, since it would put the quiz's own run over the new one.
  if (Revealing_ || !Active()) {
    return;
  }
  // Another run came from the main window: the quiz is over, and that run stays.
  Full_.reset();
  Current_ = -1;
  Answered_ = false;
  Question_->setText(tr("The quiz ended: another run is shown."));
  Result_->clear();
  Explanation_->clear();
  Count_->setEnabled(true);
  Inputs_->setEnabled(false);
  AnswerButton_->setEnabled(false);
  NextButton_->setEnabled(false);
  Toggle_->setChecked(false);
}

// With 10 questions the indexes run from 0 to 9, and the call after the tenth question brings
// Current_ to 10 and so the score. The method does not ask for an answer first; the disabled Next
// button does that.
void CQuizPane::NextQuestion() {
  if (!Active()) {
    return;
  }
  ++Current_;
  Answered_ = false;
  if (Current_ >= static_cast<int>(Quiz_.Questions.size())) {
    ShowScore();
    return;
  }
  ShowQuestion();
}

void CQuizPane::ShowQuestion() {
  const trace::Question& q = Quiz_.Questions[static_cast<std::size_t>(Current_)];
  const trace::Language lang = CWhyPane::ExplanationLanguage();
  // This comes before the focus is set at the end, because ShowRun may move the focus to the event
  // table.
  Give(*Full_, q.ShownThrough);
  QString where =
      trace::IsLineQuestion(q.Kind)
          ? tr("Question %1 of %2, after line %3")
                .arg(q.Number)
                .arg(Quiz_.Questions.size())
                .arg(q.Line)
          : tr("Question %1 of %2, about the whole run").arg(q.Number).arg(Quiz_.Questions.size());
  Question_->setText(where + "\n" + FromStd(q.TextIn(lang)));
  Result_->clear();
  Explanation_->clear();
  Choice_->clear();
  Number_->clear();
  Segments_->clear();
  // Segments_->clear() has deleted the items, so the pointers to them must go as well.
  Ticked_.clear();
  if (!q.PidChoices.empty()) {
    for (const std::int32_t pid : q.PidChoices) {
      // The visible text is translated, while the item's data holds the bare answer that
      // TypedAnswer returns.
      Choice_->addItem(tr("Process %1").arg(pid), QString::number(pid));
    }
    Inputs_->setCurrentIndex(kChoice);
  } else if (q.Kind == trace::QuestionKind::End) {
    Choice_->addItem(tr("finished"), QStringLiteral("finished"));
    Choice_->addItem(tr("removed"), QStringLiteral("removed"));
    Inputs_->setCurrentIndex(kChoice);
  } else if (q.Type == trace::AnswerType::Segments) {
    for (const trace::SegmentRef& r : q.SegmentChoices) {
      auto* item = new QListWidgetItem(tr("Process %1, segment %2").arg(r.Pid).arg(r.Segment));
      // Process 3, segment 2 is stored as "3:2".
      item->setData(Qt::UserRole, QStringLiteral("%1:%2").arg(r.Pid).arg(r.Segment));
      item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
      item->setCheckState(Qt::Unchecked);
      Segments_->addItem(item);
    }
    Ticked_.clear();
    Inputs_->setCurrentIndex(kSegments);
  } else {
    Inputs_->setCurrentIndex(kNumber);
  }
  Inputs_->setEnabled(true);
  AnswerButton_->setEnabled(true);
  NextButton_->setEnabled(false);
  Inputs_->currentWidget()->setFocus(Qt::OtherFocusReason);
}

// Ticked segments are joined by blanks in the order of ticking, for example "3:2 1:0"; a typed
// number is passed on as it stands.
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

bool CQuizPane::SubmitAnswer() {
  // False means a wrong answer or no open question. Answered_ keeps a second Enter or click from
  // scoring the same question twice.
  if (!Active() || Current_ < 0 || Answered_ ||
      Current_ >= static_cast<int>(Quiz_.Questions.size())) {
    return false;
  }
  const trace::Question& q = Quiz_.Questions[static_cast<std::size_t>(Current_)];
  const bool right = trace::IsRightAnswer(q, TypedAnswer().toStdString());
  Answered_ = true;
  Score_ += right ? 1 : 0;
  Result_->setText(right ? tr("Right.")
                         : tr("Wrong: the answer is %1.").arg(FromStd(trace::AnswerText(q))));
  Explanation_->setText(FromStd(q.ExplanationIn(CWhyPane::ExplanationLanguage())));
  Inputs_->setEnabled(false);
  AnswerButton_->setEnabled(false);
  NextButton_->setEnabled(true);
  // The run up to the next question, or the whole run after the last one.
  const std::size_t next = static_cast<std::size_t>(Current_) + 1;
  Give(*Full_, next < Quiz_.Questions.size() ? Quiz_.Questions[next].ShownThrough
                                             : static_cast<std::uint32_t>(Full_->Events.size()));
  // The focus is set after Give for the same reason as in ShowQuestion; Space then presses Next.
  NextButton_->setFocus(Qt::OtherFocusReason);
  return right;
}

void CQuizPane::ShowScore() {
  const int total = static_cast<int>(Quiz_.Questions.size());
  const int score = Score_;
  // Stop leaves Quiz_ and the label texts alone, so the score can replace the last question once
  // the whole run is back.
  Stop();
  Question_->setText(tr("Score: %1 of %2.").arg(score).arg(total));
  Result_->clear();
  Explanation_->clear();
  Score_ = score;
}

} // namespace vorlik
