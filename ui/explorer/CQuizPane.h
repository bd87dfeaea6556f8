#pragma once

#include <vector>

#include <QDockWidget>

#include "explore/QuizSession.h"
#include "explore/RunSession.h"
#include "trace/Quiz.h"

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QStackedWidget;

namespace vorlik {

class CRunExplorer;

/// Quiz mode of the explorer, a view of explore::QuizSession: it asks the questions that
/// "vorlik-cli --quiz N" asks about the shown run, one at a time. While a question is open
/// the explorer shows the run only through the question's line: it is given the session's
/// run cut there, so its timeline, table, memory map, find, statistics and exports know
/// nothing later. The student answers here (a process from a list, a number, or segments to
/// tick); the pane says right or wrong, gives the explanation and reveals the run up to the
/// next question. At the end it shows the score and the whole run returns.
class CQuizPane : public QDockWidget {
  Q_OBJECT

public:
  explicit CQuizPane(CRunExplorer& explorer);

  /// The checkable "Quiz" action (Ctrl+Q) that starts and stops the quiz.
  QAction* ToggleAction() const { return Toggle_; }

  /// Starts a quiz of the number of questions chosen beside the toggle (10 by default)
  /// about the run the explorer shows; false when it shows none.
  bool Start();
  /// Ends the quiz; the whole run returns to the explorer.
  void Stop();
  bool Active() const { return Session_.Active(); }

  /// The number of questions chosen beside the toggle: a quiz's --quiz N.
  std::uint32_t ChosenCount() const;

  /// The quiz being asked; its questions equal the runner's --quiz-json for the run.
  const trace::Quiz& Quiz() const { return Session_.Quiz(); }
  /// The open question's index, or -1 when none is open (before the start, or at the end).
  int Current() const;
  bool Answered() const;
  int Score() const { return Session_.Score(); }

  /// Checks the answer given in the pane's widgets; true when it is right.
  bool SubmitAnswer();
  /// Goes on to the next question, or to the score after the last.
  void NextQuestion();

  /// The explorer showed a run that the quiz did not give it: the quiz ends.
  void OnRunShown();

private:
  void ShowQuestion();
  /// Gives the explorer the run as the session shows it and selects its last line.
  void Give();
  /// The answer as the widgets hold it, typed as the runner's answers are.
  QString TypedAnswer() const;
  void ShowScore();

  CRunExplorer& Explorer_;
  QAction* Toggle_;
  QSpinBox* Count_;
  QLabel* Question_;
  QStackedWidget* Inputs_;
  QComboBox* Choice_;
  QLineEdit* Number_;
  QListWidget* Segments_;
  QPushButton* AnswerButton_;
  QPushButton* NextButton_;
  QLabel* Result_;
  QLabel* Explanation_;

  explore::RunSession Run_; ///< the run asked about
  explore::QuizSession Session_;
  bool Revealing_ = false;               ///< the explorer is being given a run by the quiz
  std::vector<QListWidgetItem*> Ticked_; ///< the segments in the order they were ticked
};

} // namespace vorlik
