// The explorer's quiz mode and "Why?" pane, offscreen: the questions are the runner's, each
// kind is answered right and wrong through the pane's widgets, nothing after the open
// question's line can be reached, and the whole run returns at the end.
#include <string>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTranslator>

#include "TestSupport.h"
#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "trace/Explain.h"
#include "trace/Quiz.h"
#include "ui/explorer/CQuizPane.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/explorer/CWhyPane.h"
#include "ui/explorer/MemoryMapView.h"
#include "ui/explorer/TimelinePainter.h"
#include "ui/explorer/ExplorerRun.h"
#include "ui/Translation.h"

using vorlik::CQuizPane;
using vorlik::CRunExplorer;

namespace {

const vorlik::SimParams kParams{2, 500, 30, 16};
constexpr std::uint32_t kSeed = 138; // a shortage, swaps, a fault, both ends

/// Fills the pane's widgets with typed (as the runner's answers are typed) and answers.
bool AnswerWith(CQuizPane& pane, const vorlik::trace::Question& q, const std::string& typed) {
  auto* choice = pane.findChild<QComboBox*>("quizChoice");
  auto* number = pane.findChild<QLineEdit*>("quizNumber");
  auto* segments = pane.findChild<QListWidget*>("quizSegments");
  if (!q.PidChoices.empty() || q.Kind == vorlik::trace::QuestionKind::End) {
    const int at = choice->findData(QString::fromStdString(typed));
    choice->setCurrentIndex(at < 0 ? (choice->currentIndex() + 1) % choice->count() : at);
  } else if (q.Type == vorlik::trace::AnswerType::Segments) {
    for (const QString& item : QString::fromStdString(typed).split(' ', Qt::SkipEmptyParts)) {
      for (int i = 0; i < segments->count(); ++i) {
        if (segments->item(i)->data(Qt::UserRole).toString() == item) {
          segments->item(i)->setCheckState(Qt::Checked);
        }
      }
    }
  } else {
    number->setText(QString::fromStdString(typed));
  }
  QTest::mouseClick(pane.findChild<QPushButton*>("quizAnswer"), Qt::LeftButton);
  return pane.Answered();
}

/// A wrong answer of q's shape.
std::string WrongAnswer(const vorlik::trace::Question& q) {
  for (const std::int32_t pid : q.PidChoices) {
    if (pid != q.Value) {
      return std::to_string(pid);
    }
  }
  switch (q.Type) {
  case vorlik::trace::AnswerType::Number:
    return std::to_string(q.Value + 1);
  case vorlik::trace::AnswerType::Text:
    return q.Text == "finished" ? "removed" : "finished";
  case vorlik::trace::AnswerType::Segments:
    break;
  }
  for (const vorlik::trace::SegmentRef& r : q.SegmentChoices) {
    if (r != q.Segments[0]) {
      return std::to_string(r.Pid) + ":" + std::to_string(r.Segment);
    }
  }
  return ""; // nothing ticked is wrong too
}

} // namespace

class QuizPaneTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void init() { vorlik::test::UseScratchSettings(); }

  void questionsAreTheRunnersAndEachKindIsChecked_data() {
    QTest::addColumn<bool>("right");
    QTest::newRow("right") << true;
    QTest::newRow("wrong") << false;
  }

  void questionsAreTheRunnersAndEachKindIsChecked() {
    QFETCH(bool, right);
    CRunExplorer explorer;
    explorer.ShowRun(vorlik::test::PlayExplorerRun(kSeed, kParams));
    explorer.show();
    CQuizPane& pane = *explorer.QuizPane();
    pane.findChild<QSpinBox*>("quizCount")->setValue(50);
    pane.ToggleAction()->trigger();
    QVERIFY(pane.Active());

    // The same questions as the runner's --quiz-json for the run.
    const vorlik::ui::ExplorerRun full = vorlik::test::PlayExplorerRun(kSeed, kParams);
    std::string mine, runner;
    vorlik::trace::AppendQuizJson(mine, pane.Quiz());
    vorlik::trace::AppendQuizJson(runner,
                                  vorlik::trace::MakeQuiz({1, kSeed, kParams}, full.Events, 50));
    QCOMPARE(QString::fromStdString(mine), QString::fromStdString(runner));
    QCOMPARE(vorlik::test::RunRunner({"--seed", "138", "-n", "2", "-m", "30", "--quiz", "50",
                                      "--quiz-json", "q.json", "-o", "q.out"}),
             0);
    QCOMPARE(vorlik::test::ReadFile("q.json"), QByteArray::fromStdString(runner));

    QSet<int> kinds;
    int expected = 0;
    for (const vorlik::trace::Question& q : pane.Quiz().Questions) {
      QCOMPARE(pane.Current(), static_cast<int>(q.Number) - 1);
      kinds.insert(static_cast<int>(q.Kind));
      // A list of one process cannot be answered wrong.
      const bool givesRight = right || q.PidChoices.size() == 1;
      const std::string typed = givesRight ? vorlik::trace::AnswerText(q) : WrongAnswer(q);
      QVERIFY(AnswerWith(pane, q, typed));
      expected += givesRight ? 1 : 0;
      QCOMPARE(pane.Score(), expected);
      const QString result = pane.findChild<QLabel*>("quizResult")->text();
      QVERIFY2(result.startsWith(givesRight ? "Right" : "Wrong"), qPrintable(result));
      QCOMPARE(pane.findChild<QLabel*>("quizExplanation")->text(),
               QString::fromStdString(q.ExplanationEn));
      QTest::mouseClick(pane.findChild<QPushButton*>("quizNext"), Qt::LeftButton);
    }
    QCOMPARE(kinds.size(), static_cast<qsizetype>(vorlik::trace::kStandardQuestionKindCount));
    // The score, and the whole run again.
    QVERIFY(!pane.Active());
    QVERIFY(pane.findChild<QLabel*>("quizQuestion")
                ->text()
                .startsWith(QString("Score: %1 of ").arg(expected)));
    QCOMPARE(explorer.Run()->Events.size(), full.Events.size());
  }

  // While a question is open, the explorer holds the run through its line only: stepping,
  // End, the table's last row, find and the exports stop there.
  void nothingLaterIsReachable() {
    CRunExplorer explorer;
    explorer.ShowRun(vorlik::test::PlayExplorerRun(kSeed, kParams));
    explorer.show();
    QVERIFY(QTest::qWaitForWindowExposed(&explorer));
    CQuizPane& pane = *explorer.QuizPane();
    QTest::keyClick(&explorer, Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(pane.Active());
    const vorlik::trace::Question& q = pane.Quiz().Questions[0];
    QVERIFY(q.Line > 0 && q.Line < 76);
    const std::size_t shown = q.Line;
    QCOMPARE(explorer.Run()->Events.size(), shown);

    auto* table = explorer.findChild<QTableView*>("eventTable");
    QVERIFY(table != nullptr);
    QCOMPARE(table->model()->rowCount(), static_cast<int>(shown));
    table->setFocus();
    QTest::keyClick(table, Qt::Key_End);
    QCOMPARE(explorer.Selection().Current(), std::optional<std::size_t>(shown - 1));
    QTest::keyClick(table, Qt::Key_Right);
    QCOMPARE(explorer.Selection().Current(), std::optional<std::size_t>(shown - 1));
    QTest::keyClick(table, Qt::Key_PageDown);
    QCOMPARE(explorer.Selection().Current(), std::optional<std::size_t>(shown - 1));

    // The run's last line is not to be found.
    auto* find = explorer.findChild<QLineEdit*>("findEdit");
    QVERIFY(find != nullptr);
    find->setText("All processes have finished");
    QTest::keyClick(find, Qt::Key_Return);
    QCOMPARE(explorer.Selection().Current(), std::optional<std::size_t>(shown - 1));

    // The exports hold the lines shown and no more.
    const QByteArray events = QByteArray::fromStdString(explorer.EventsJsonLines());
    QCOMPARE(events.count("\"type\":\"event\""), static_cast<qsizetype>(shown));
    QVERIFY(!events.contains("\"kind\":\"all-finished\""));
    QVERIFY(!QByteArray::fromStdString(explorer.StatsCsv()).isEmpty());

    // The "Why?" pane explains the selected line, and nothing later.
    const QString why = explorer.WhyPane()->Text();
    QVERIFY2(why.startsWith(QString("Line %1: ").arg(shown)), qPrintable(why));

    // Stopping brings the whole run back.
    pane.ToggleAction()->trigger();
    QVERIFY(!pane.Active());
    QCOMPARE(explorer.Run()->Events.size(), std::size_t{76});
  }

  // With the Russian catalogue the pane and the explanations speak Russian.
  void speaksTheProgramsLanguage() {
    QTranslator* russian =
        vorlik::ui::InstallTranslation(*QCoreApplication::instance(), QLocale(QLocale::Russian));
    QVERIFY(russian != nullptr);
    {
      CRunExplorer explorer;
      explorer.ShowRun(vorlik::test::PlayExplorerRun(kSeed, kParams));
      explorer.Selection().Select(20);
      const QString why = explorer.WhyPane()->Text();
      QVERIFY2(why.startsWith(QString::fromUtf8("Строка 21: Процесс 2 просит 6 Кбайт")),
               qPrintable(why));
      QCOMPARE(explorer.QuizPane()->ToggleAction()->text(), QString::fromUtf8("&Опрос"));
      QVERIFY(explorer.QuizPane()->Start());
      QVERIFY(explorer.QuizPane()
                  ->findChild<QLabel*>("quizQuestion")
                  ->text()
                  .startsWith(QString::fromUtf8("Вопрос 1 из 10")));
    }
    QCoreApplication::removeTranslator(russian);
    delete russian;
  }

  // While a question waits for its answer, no view shows it: through every kind, the stats
  // table is empty and the totals hidden; for free-after the map's caption, the memory
  // lane's tooltip and the Why text of the line hold no counter; for a question about a
  // process, no Why text of its events states its totals. No choice starts selected. At the
  // end the statistics return.
  void answersStayHiddenUntilAnswered() {
    CRunExplorer explorer;
    explorer.ShowRun(vorlik::test::PlayExplorerRun(kSeed, kParams));
    explorer.show();
    CQuizPane& pane = *explorer.QuizPane();
    pane.findChild<QSpinBox*>("quizCount")->setValue(50);
    QVERIFY(pane.Start());
    auto* stats = explorer.findChild<QTableView*>("statsTable");
    auto* totals = explorer.findChild<QLabel*>("totalsLabel");
    auto* map = explorer.findChild<vorlik::ui::MemoryMapView*>("memoryMap");
    auto* choice = pane.findChild<QComboBox*>("quizChoice");
    QVERIFY(stats != nullptr && totals != nullptr && map != nullptr && choice != nullptr);
    QSet<int> kinds;
    for (const vorlik::trace::Question& q : pane.Quiz().Questions) {
      const QString where = QString("question %1 (%2)")
                                .arg(q.Number)
                                .arg(QString::fromLatin1(vorlik::trace::QuestionKindName(q.Kind)));
      kinds.insert(static_cast<int>(q.Kind));
      QVERIFY2(stats->model()->rowCount() == 0, qPrintable(where));
      QVERIFY2(!totals->text().contains("finished"), qPrintable(where + ": " + totals->text()));
      QCOMPARE(choice->currentIndex(), -1);
      const vorlik::ui::ExplorerRun& run = *explorer.Run();
      if (q.Kind == vorlik::trace::QuestionKind::FreeAfter) {
        const std::size_t at = q.Line - 1;
        explorer.Selection().Select(at);
        const QString kb = QString("%1 KB").arg(q.Value);
        QVERIFY2(!map->Caption().contains(kb), qPrintable(where + ": " + map->Caption()));
        const QString tip = vorlik::ui::EventToolTip(run, at, true);
        QVERIFY2(!tip.contains("Free-memory counter"), qPrintable(where + ": " + tip));
        const QString why = explorer.WhyPane()->Text();
        QVERIFY2(!why.contains(QString::number(q.Value)) || q.Value == q.Line,
                 qPrintable(where + ": " + why));
        QVERIFY2(why.endsWith("Hidden until the question is answered."), qPrintable(why));
        // The line before still shows its own counter.
        explorer.Selection().Select(at - 1);
        QVERIFY2(map->Caption().contains(" KB"), qPrintable(map->Caption()));
      } else if (!vorlik::trace::IsLineQuestion(q.Kind)) {
        for (std::size_t j = 0; j < run.Events.size(); ++j) {
          if (run.Events[j].Pid != q.Pid || !vorlik::KindHasPid(run.Events[j].Kind)) {
            continue;
          }
          explorer.Selection().Select(j);
          const QString why = explorer.WhyPane()->Text();
          for (const char* phrase :
               {"turnaround is", "its total of", "has now used", "used so far"}) {
            QVERIFY2(!why.contains(phrase), qPrintable(where + ": " + why));
          }
        }
      }
      QVERIFY(AnswerWith(pane, q, vorlik::trace::AnswerText(q)));
      QTest::mouseClick(pane.findChild<QPushButton*>("quizNext"), Qt::LeftButton);
    }
    QCOMPARE(kinds.size(), static_cast<qsizetype>(vorlik::trace::kStandardQuestionKindCount));
    QVERIFY(!pane.Active());
    QCOMPARE(stats->model()->rowCount(), 2);
    QVERIFY2(totals->text().contains("finished"), qPrintable(totals->text()));
    explorer.Selection().Select(explorer.Run()->Events.size() - 1);
    QVERIFY2(map->Caption().contains(" KB"), qPrintable(map->Caption()));
  }

  // A run from the main window ends the quiz and stays.
  void aNewRunEndsTheQuiz() {
    CRunExplorer explorer;
    explorer.ShowRun(vorlik::test::PlayExplorerRun(kSeed, kParams));
    CQuizPane& pane = *explorer.QuizPane();
    QVERIFY(pane.Start());
    explorer.ShowRun(vorlik::test::PlayExplorerRun(1, vorlik::SimParams{}));
    QVERIFY(!pane.Active());
    QVERIFY(!pane.ToggleAction()->isChecked());
    QCOMPARE(explorer.Run()->Origin.Info.Seed, 1u);
  }
};

QTEST_MAIN(QuizPaneTest)
#include "QuizPaneTest.moc"
