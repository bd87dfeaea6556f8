// The Model dialog and the main window's runs under a model: the fields that each policy
// needs, the model the fields give, and Starts that write what the runner writes for the
// same options, while the standard model keeps the window as it was.
#include <memory>
#include <utility>
#include <vector>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "TestSupport.h"
#include "engine/SimContext.h"
#include "explore/Glossary.h"
#include "ui/CModelDialog.h"
#include "ui/CSimulatorDlg.h"
#include "ui/UIntSpinBox.h"
#include "ui/explorer/CRunExplorer.h"

using vorlik::CModelDialog;
using vorlik::CSimulatorDlg;
using vorlik::DispatchRule;
using vorlik::FitRule;
using vorlik::MemoryRule;
using vorlik::Model;
using vorlik::Scheduler;
using vorlik::test::DecodeLog;
using vorlik::test::ModalAnswerer;
using vorlik::test::ReadFile;

// Qt carries a Model through QTest::addColumn and QFETCH only as a registered metatype. The macro
// specializes a Qt template, so it stands at global scope, ahead of the first test that has a
// Model column.
Q_DECLARE_METATYPE(Model)

namespace {

// Finds a control by object name and type; one with the right name but another type counts as
// missing. qFatal ends the program, so callers use the result without a null check.
template <class T> T* Child(QWidget* parent, const char* name) {
  T* w = parent->findChild<T*>(QString::fromLatin1(name));
  if (w == nullptr) {
    qFatal("no control named %s", name);
  }
  return w;
}

// Selects an item by the data it carries, not by its position. A value that no item carries makes
// findData() return -1, which leaves the box with no choice at all.
void Choose(QWidget* dialog, const char* box, int value) {
  auto* combo = Child<QComboBox>(dialog, box);
  combo->setCurrentIndex(combo->findData(value));
}

// Fills the five policy fields of a Model. std::nullopt as the quantum means that none was chosen:
// the run then takes the standard one, 25 ms at a duration of 500.
Model MakeModel(Scheduler sched, std::optional<std::uint32_t> quantum, DispatchRule dispatch,
                MemoryRule memory, FitRule fit) {
  Model m;
  m.Sched = sched;
  m.Quantum = quantum;
  m.Dispatch = dispatch;
  m.Memory = memory;
  m.Fit = fit;
  return m;
}

} // namespace

// The tests work at two levels: some build a CModelDialog directly on a model and a duration, the
// others drive the whole window through Start and its menus. QtTest runs a test once for each row
// of its _data function, with init() and cleanup() around every row, so no row sees the model or
// the random state of another. Since Q_OBJECT stands in a .cpp file, the .moc include at the end
// is needed for the slots to be found.
class ModelDialogTest : public QObject {
  Q_OBJECT

private:
  // Members are destroyed in reverse order, so the window goes before the context it was built on,
  // even without cleanup().
  std::unique_ptr<vorlik::test::ScratchDirectory> Dir_;
  std::unique_ptr<vorlik::SimContext> Context_;
  std::unique_ptr<CSimulatorDlg> Window_;

  // click() runs the button's handler before it returns, so the tests read the file and the log
  // box right after it.
  void Start() { Child<QPushButton>(Window_.get(), "startButton")->click(); }
  QString BoxText() { return Child<QPlainTextEdit>(Window_.get(), "logBox")->toPlainText(); }

private Q_SLOTS:
  void init() {
    Dir_ = std::make_unique<vorlik::test::ScratchDirectory>();
    Context_ = std::make_unique<vorlik::SimContext>();
    // This must stay the seed that startsPlayTheModel passes to the runner, or the two outputs
    // differ.
    Context_->Random.Seed(77);
    Window_ = std::make_unique<CSimulatorDlg>(*Context_);
    // No test here expects a message. QFAIL leaves only the lambda, so the test is marked as
    // failed but runs on to its end.
    Window_->SetMessageBoxes([](QWidget*, QMessageBox::Icon, const QString& text) {
      QFAIL(qPrintable(QStringLiteral("unexpected message: ") + text));
    });
    Window_->InstallDisplayHook();
    Window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window_.get()));
  }
  void cleanup() {
    // The window goes first because it was built on *Context_, and the directory last, once
    // nothing uses the files in it.
    Window_.reset();
    Context_.reset();
    Dir_.reset();
  }

  // A quantum is for rr and srtf, a fit for the sound memory; the fields say so.
  void fieldsFollowThePolicies_data() {
    // The numbers are the item data of the boxes: schedulers 0 rr, 1 fcfs, 2 sjf, 3 srtf; memory 0
    // design, 1 sound.
    QTest::addColumn<int>("scheduler");
    QTest::addColumn<int>("memory");
    QTest::addColumn<bool>("own");
    QTest::addColumn<bool>("quantumCheck");
    QTest::addColumn<bool>("quantumEdit");
    QTest::addColumn<bool>("fit");
    QTest::newRow("rr, standard quantum") << 0 << 0 << false << true << false << false;
    QTest::newRow("rr, own quantum") << 0 << 0 << true << true << true << false;
    // The tick stays set here, yet both quantum fields are disabled: the scheduler decides before
    // the check box does.
    QTest::newRow("fcfs keeps the processor") << 1 << 0 << true << false << false << false;
    QTest::newRow("sjf, sound memory") << 2 << 1 << true << false << false << true;
    QTest::newRow("srtf, own quantum, sound") << 3 << 1 << true << true << true << true;
  }
  void fieldsFollowThePolicies() {
    QFETCH(int, scheduler);
    QFETCH(int, memory);
    QFETCH(bool, own);
    CModelDialog dialog(Model{}, 500);
    Choose(&dialog, "schedulerBox", scheduler);
    Choose(&dialog, "memoryBox", memory);
    // setChecked() ticks the box even when the chosen scheduler has disabled it, as in the fcfs
    // and sjf rows; a click would do nothing there.
    Child<QCheckBox>(&dialog, "ownQuantumCheck")->setChecked(own);
    // QTEST compares with the column of the given name in the current row, so the three expected
    // values need no QFETCH.
    QTEST(Child<QCheckBox>(&dialog, "ownQuantumCheck")->isEnabled(), "quantumCheck");
    QTEST(Child<QSpinBox>(&dialog, "quantumEdit")->isEnabled(), "quantumEdit");
    QTEST(Child<QComboBox>(&dialog, "fitBox")->isEnabled(), "fit");
  }

  // The fields give the model, a quantum only where one applies; "Standard model" puts
  // them back.
  void givesTheModelOfItsFields_data() {
    QTest::addColumn<int>("scheduler");
    QTest::addColumn<bool>("own");
    QTest::addColumn<int>("quantum");
    QTest::addColumn<int>("dispatch");
    QTest::addColumn<int>("memory");
    QTest::addColumn<int>("fit");
    QTest::addColumn<Model>("expected");
    QTest::newRow("untouched") << 0 << false << 25 << 0 << 0 << 0 << Model{};
    QTest::newRow("srtf with its own quantum")
        << 3 << true << 10 << 1 << 0 << 0
        << MakeModel(Scheduler::Srtf, 10u, DispatchRule::Sound, MemoryRule::Design, FitRule::First);
    // The quantum equal to the standard one stays chosen, for a duration changed later.
    QTest::newRow("rr with the standard quantum chosen")
        << 0 << true << 25 << 0 << 0 << 0
        << MakeModel(Scheduler::RoundRobin, 25u, DispatchRule::Design, MemoryRule::Design,
                     FitRule::First);
    // The ticked quantum of 10 must not reach the model, while fit 2 must come out as Best,
    // because memory 1 is the sound one.
    QTest::newRow("fcfs takes no quantum")
        << 1 << true << 10 << 0 << 1 << 2
        << MakeModel(Scheduler::Fcfs, std::nullopt, DispatchRule::Design, MemoryRule::Sound,
                     FitRule::Best);
    // Fit 3 is set in the box, but under memory 0 it must leave the model equal to the standard
    // one.
    QTest::newRow("a fit without addresses is no fit")
        << 0 << false << 25 << 0 << 0 << 3 << Model{};
  }
  void givesTheModelOfItsFields() {
    QFETCH(int, scheduler);
    QFETCH(bool, own);
    QFETCH(int, quantum);
    QFETCH(int, dispatch);
    QFETCH(int, memory);
    QFETCH(int, fit);
    QFETCH(Model, expected);
    CModelDialog dialog(Model{}, 500);
    // For a duration of 500 the field opens at 25, the standard quantum that the rows with 25 rely
    // on.
    QCOMPARE(Child<QSpinBox>(&dialog, "quantumEdit")->value(), 25);
    Choose(&dialog, "schedulerBox", scheduler);
    Child<QCheckBox>(&dialog, "ownQuantumCheck")->setChecked(own);
    Child<QSpinBox>(&dialog, "quantumEdit")->setValue(quantum);
    Choose(&dialog, "dispatchBox", dispatch);
    Choose(&dialog, "memoryBox", memory);
    Choose(&dialog, "fitBox", fit);
    QVERIFY(dialog.Chosen() == expected);

    // Whatever the row has set, one click must bring all of it back to the standard model.
    Child<QPushButton>(&dialog, "standardModelButton")->click();
    QVERIFY(dialog.Chosen() == Model{});
    // Opened on a model, the dialog shows it.
    CModelDialog again(expected, 500);
    // This is the round trip: for the srtf row the new dialog must open with its own quantum
    // ticked and at 10, or it could not give the same model back.
    QVERIFY(again.Chosen() == expected);
  }

  // A standard quantum past the field's range opens at the field's largest value.
  // The dialog says the glossary's words, which the page's Model dialog shows too.
  void saysTheGlossarysWords() {
    using vorlik::explore::ModelTerm;
    using vorlik::explore::ModelWord;
    const auto words = [](ModelWord w) { return QString::fromUtf8(ModelTerm(w).English); };
    CModelDialog dialog(Model{}, 500);
    QCOMPARE(dialog.windowTitle(), words(ModelWord::Title));
    const std::pair<const char*, std::vector<ModelWord>> boxes[] = {
        {"schedulerBox",
         {ModelWord::SchedulerRr, ModelWord::SchedulerFcfs, ModelWord::SchedulerSjf,
          ModelWord::SchedulerSrtf}},
        {"dispatchBox", {ModelWord::DispatchDesign, ModelWord::DispatchSound}},
        {"memoryBox", {ModelWord::MemoryDesign, ModelWord::MemorySound}},
        {"fitBox",
         {ModelWord::FitFirst, ModelWord::FitNext, ModelWord::FitBest, ModelWord::FitWorst}},
    };
    for (const auto& [name, choices] : boxes) {
      auto* box = Child<QComboBox>(&dialog, name);
      // The count is compared first, since the loop below looks only at the expected items and
      // would miss a surplus one.
      QCOMPARE(box->count(), static_cast<int>(choices.size()));
      for (std::size_t i = 0; i < choices.size(); ++i) {
        const QString text = box->itemText(static_cast<int>(i));
        // Only the end of the item is compared, so whatever stands before the dash is left open.
        QVERIFY2(text.endsWith(QStringLiteral(" — ") + words(choices[i])), qPrintable(text));
      }
    }
    QCOMPARE(Child<QCheckBox>(&dialog, "ownQuantumCheck")->text(), words(ModelWord::OwnQuantum));
    QCOMPARE(Child<QPushButton>(&dialog, "standardModelButton")->text(),
             words(ModelWord::StandardModel));
    // The note has a placeholder for the standard quantum, which is 25 for the duration of 500
    // given above.
    QCOMPARE(Child<QLabel>(&dialog, "quantumNote")->text(), words(ModelWord::QuantumNote).arg(25));
    auto* form = dialog.findChild<QFormLayout*>();
    QVERIFY(form != nullptr);
    const std::pair<const char*, ModelWord> labels[] = {{"schedulerBox", ModelWord::Scheduler},
                                                        {"dispatchBox", ModelWord::Dispatch},
                                                        {"memoryBox", ModelWord::Memory},
                                                        {"fitBox", ModelWord::Fit}};
    for (const auto& [name, label] : labels) {
      // labelForField() gives the widget that the form pairs with the box, so this also checks
      // that each label stands at its own field.
      auto* buddy = qobject_cast<QLabel*>(form->labelForField(Child<QComboBox>(&dialog, name)));
      QVERIFY(buddy != nullptr);
      QCOMPARE(buddy->text(), words(label));
    }
  }

  // 4294967295 is the largest 32-bit duration. Its standard quantum lies beyond the field, which
  // stops at 1000000. As the quantum is not ticked, the capped number must not get into the model.
  void aLongDurationsQuantumStaysInRange() {
    CModelDialog dialog(Model{}, 4294967295u);
    QCOMPARE(Child<QSpinBox>(&dialog, "quantumEdit")->value(), 1000000);
    QVERIFY(dialog.Chosen() == Model{});
  }

  // A Start under a model writes the runner's bytes for the same options, header line
  // included, and the title names the model; the standard model writes the standard run
  // with the template's title.
  void startsPlayTheModel_data() {
    QTest::addColumn<Model>("model");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("title");
    QTest::newRow("sjf") << MakeModel(Scheduler::Sjf, std::nullopt, DispatchRule::Design,
                                      MemoryRule::Design, FitRule::First)
                         << QStringList{"--scheduler", "sjf"}
                         << "Vorlik — model: scheduler sjf, dispatch after a removal design, "
                            "memory design";
    QTest::newRow("rr with a quantum of 7, sound dispatch")
        << MakeModel(Scheduler::RoundRobin, 7u, DispatchRule::Sound, MemoryRule::Design,
                     FitRule::First)
        << QStringList{"--quantum", "7", "--dispatch", "sound"}
        << "Vorlik — model: scheduler rr, quantum 7 ms, dispatch after a removal sound, memory "
           "design";
    QTest::newRow("sound memory, best fit")
        << MakeModel(Scheduler::RoundRobin, std::nullopt, DispatchRule::Design, MemoryRule::Sound,
                     FitRule::Best)
        << QStringList{"--memory-model", "sound", "--fit", "best"}
        << "Vorlik — model: scheduler rr, quantum 25 ms, dispatch after a removal design, memory "
           "sound, fit best";
    // At a duration of 500, a chosen quantum of 25 changes nothing, so the runner gets no options
    // and the title stays plain.
    QTest::newRow("the standard quantum chosen is the standard run")
        << MakeModel(Scheduler::RoundRobin, 25u, DispatchRule::Design, MemoryRule::Design,
                     FitRule::First)
        << QStringList{} << "Vorlik";
  }
  void startsPlayTheModel() {
    QFETCH(Model, model);
    QFETCH(QStringList, options);
    QFETCH(QString, title);
    const QStringList fields{"5", "500", "40", "16"};
    // The runner is asked for its second run from seed 77, which is why Start is pressed twice
    // below.
    QCOMPARE(vorlik::test::RunRunner(vorlik::test::RunnerArguments(77, 2, fields) + options), 0);
    Child<vorlik::ui::UIntSpinBox>(Window_.get(), "memoryEdit")->lineEdit()->setText("40");
    Window_->SetModel(model);
    QCOMPARE(Window_->windowTitle(), title);
    Start();
    Start();
    const QByteArray expected = ReadFile("runner.out");
    // Without this check, two empty files would compare as equal.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(ReadFile("vorlik.out"), expected);
    QCOMPARE(BoxText(), DecodeLog(expected));
    // The model line heads the log exactly in the rows that give the runner options.
    QCOMPARE(BoxText().startsWith(QStringLiteral("Модель: ")), !options.isEmpty());

    // Back to the standard model: the title and the next run are the standard ones.
    Window_->SetModel(Model{});
    QCOMPARE(Window_->windowTitle(), QStringLiteral("Vorlik"));
    // The runner plays three standard runs, the window two under the model and then a standard
    // one. The third runs match only if a run under a model leaves the random state where a
    // standard run would.
    QCOMPARE(vorlik::test::RunRunner(vorlik::test::RunnerArguments(77, 3, fields)), 0);
    Start();
    QCOMPARE(ReadFile("vorlik.out"), ReadFile("runner.out"));
  }

  // The explorer shows a variant's run with its model in the run record.
  void theExplorerKnowsTheModel() {
    const Model sjf = MakeModel(Scheduler::Sjf, std::nullopt, DispatchRule::Design,
                                MemoryRule::Design, FitRule::First);
    Window_->SetModel(sjf);
    Start();
    // The explorer is opened after the Start, so it must pick up a run that has already ended.
    Window_->OpenExplorer();
    const vorlik::ui::ExplorerRun* run = Window_->Explorer().Explorer()->Run();
    QVERIFY(run != nullptr);
    QVERIFY(run->Origin.Info.Variant == sjf);
    QCOMPARE(run->Origin.Info.Run, 1u);
  }

  // The context menu's Model... and the explorer's Model > Model of the next Starts open
  // the dialog; what it is left with on OK sets the model, Cancel leaves it.
  void theDialogOpensFromTheMenus_data() {
    QTest::addColumn<bool>("fromExplorer");
    QTest::addColumn<bool>("accept");
    QTest::newRow("context menu, OK") << false << true;
    QTest::newRow("context menu, Cancel") << false << false;
    QTest::newRow("explorer, OK") << true << true;
  }
  void theDialogOpensFromTheMenus() {
    QFETCH(bool, fromExplorer);
    QFETCH(bool, accept);
    // Set by the dialog's handler, it shows both that a modal window came up and which window it
    // belongs to.
    QWidget* parentSeen = nullptr;
    ModalAnswerer answerer;
    // The context menu is a popup of its own and needs an answer before the dialog's. The
    // explorer's action is triggered directly, so no popup comes up there.
    if (!fromExplorer) {
      answerer.Add([&](QWidget* popup) {
        auto* menu = qobject_cast<QMenu*>(popup);
        for (QAction* action : menu->actions()) {
          if (action->text() == QStringLiteral("&Model...")) {
            menu->setActiveAction(action);
          }
        }
        QTest::keyClick(menu, Qt::Key_Return);
      });
    }
    answerer.Add([&](QWidget* modal) {
      parentSeen = modal->parentWidget();
      auto* dialog = qobject_cast<CModelDialog*>(modal);
      if (dialog == nullptr) {
        ModalAnswerer::Close(modal);
        return;
      }
      // The choice is made before Cancel too, so the Cancel row proves that a changed field is
      // thrown away.
      Choose(dialog, "schedulerBox", static_cast<int>(Scheduler::Fcfs));
      if (accept) {
        dialog->accept();
      } else {
        dialog->reject();
      }
    });
    if (fromExplorer) {
      Window_->OpenExplorer();
      vorlik::CRunExplorer* explorer = Window_->Explorer().Explorer();
      QAction* entry = nullptr;
      for (QAction* menu : explorer->menuBar()->actions()) {
        for (QAction* action : menu->menu()->actions()) {
          if (action->text() == QStringLiteral("&Model of the next Starts...")) {
            entry = action;
          }
        }
      }
      // trigger() does nothing on a disabled action, so the state is checked first.
      QVERIFY(entry != nullptr && entry->isEnabled());
      entry->trigger();
      QCOMPARE(parentSeen, static_cast<QWidget*>(explorer));
    } else {
      const QPoint pos(2, 2);
      QContextMenuEvent event(QContextMenuEvent::Mouse, pos, Window_->mapToGlobal(pos));
      QApplication::sendEvent(Window_.get(), &event);
      // The dialog may open only after sendEvent() has returned, so this waits, unlike the
      // explorer's branch.
      QTRY_VERIFY(parentSeen != nullptr);
      QCOMPARE(parentSeen, static_cast<QWidget*>(Window_.get()));
    }
    QCOMPARE(answerer.Unexpected(), 0);
    QCOMPARE(answerer.Stuck(), 0);
    QCOMPARE(Window_->CurrentModel().Sched, accept ? Scheduler::Fcfs : Scheduler::RoundRobin);
    // The fcfs title names no quantum, since that scheduler takes none.
    QCOMPARE(
        Window_->windowTitle(),
        accept
            ? QStringLiteral(
                  "Vorlik — model: scheduler fcfs, dispatch after a removal design, memory design")
            : QStringLiteral("Vorlik"));
  }
};

VORLIK_TEST_MAIN(ModelDialogTest)
#include "ModelDialogTest.moc"
