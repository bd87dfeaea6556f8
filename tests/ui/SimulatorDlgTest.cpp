// The main window driven the way a user drives it: fields, Start, keys, and the About
// commands, on the offscreen platform. Each test gets a fresh window, a seeded simulation
// state and its own working directory.
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWhatsThis>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "engine/SimContext.h"
#include "ui/CAboutDlg.h"
#include "ui/explorer/CRunExplorer.h"
#include "ui/CSimulatorDlg.h"
#include "ui/experiment/CExperimentWindow.h"
#include "ui/UIntSpinBox.h"

using vorlik::CAboutDlg;
using vorlik::CSimulatorDlg;
using vorlik::test::DecodeLog;
using vorlik::test::ModalAnswerer;
using vorlik::test::ReadFile;
using vorlik::ui::UIntSpinBox;

namespace {

// init() seeds the simulation state with this before each test; matchesTheRunner() seeds again
// with the value of its row.
constexpr std::uint32_t kSeed = 20240611u;

// One message the window wanted to show, recorded in its place so that a test can check it
// afterwards.
struct Message {
  QMessageBox::Icon Icon;
  QString Text;
};

// Expected for a text that is no unsigned 32-bit number at all. A number outside its field's range
// gets a message naming the limits instead.
const QString kPositive = QStringLiteral("Please enter a positive integer.");

/// Below the size of a run's log with the default parameters.
constexpr int kFileSizeLimit = 1024;

/// Lowers the size limit of the files this process writes, as a full disk would stop them,
/// for its lifetime. SIGXFSZ is ignored meanwhile, so that a write beyond the limit fails
/// with EFBIG instead of ending the process.
class FileSizeLimit {
public:
  // The signal is ignored before the limit drops, so no write can meet the low limit with the
  // default action in force. If the limit cannot be read, Lowered_ stays false and the destructor
  // puts back the handler alone.
  explicit FileSizeLimit(rlim_t bytes) : OldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    if (::getrlimit(RLIMIT_FSIZE, &Saved_) != 0) {
      return;
    }
    rlimit lower = Saved_;
    // Only the soft limit moves, and never above the hard one, which setrlimit() would refuse. The
    // hard limit stays as it was because an unprivileged process could not raise it again.
    lower.rlim_cur = std::min(bytes, Saved_.rlim_max);
    Lowered_ = ::setrlimit(RLIMIT_FSIZE, &lower) == 0;
  }
  // Undone in reverse: the limit rises first, while SIGXFSZ is still ignored, and the handler
  // returns last.
  ~FileSizeLimit() {
    if (Lowered_) {
      ::setrlimit(RLIMIT_FSIZE, &Saved_);
    }
    std::signal(SIGXFSZ, OldHandler_);
  }
  // A copy would put the limit and the handler back a second time, the first time while the other
  // object still counts on them.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  // To be checked before relying on a failing write: when false, the limit is unchanged and a run
  // would simply succeed.
  bool Lowered() const noexcept { return Lowered_; }

private:
  void (*OldHandler_)(int);
  // Holds the limits to go back to; the destructor uses it only when Lowered_ is true.
  rlimit Saved_{};
  bool Lowered_ = false;
};

} // namespace

class SimulatorDlgTest : public QObject {
  Q_OBJECT

private:
  // Declared first so that it would also be destroyed last, after the window that writes into the
  // directory.
  std::unique_ptr<vorlik::test::ScratchDirectory> Dir_;
  // The window is built on a reference to this object, so it has to outlive the window.
  std::unique_ptr<vorlik::SimContext> Context_;
  std::unique_ptr<CSimulatorDlg> Window_;
  // Not emptied within a test. After one reported failure, a size that is still 1 means that the
  // later Start succeeded without a message.
  std::vector<Message> Messages_;

  // Looks a control up by object name and type. A wrong name, or a right name with another type,
  // ends the whole test program through qFatal(), so callers need no null check.
  template <class T = QWidget> T* Find(const char* name) {
    T* w = Window_->findChild<T*>(QString::fromLatin1(name));
    if (w == nullptr) {
      qFatal("no control named %s", name);
    }
    return w;
  }
  UIntSpinBox* Field(const char* name) { return Find<UIntSpinBox>(name); }
  // toPlainText() separates lines by "\n" alone while the file has "\r\n", so file bytes go
  // through DecodeLog() before they are compared with this.
  QString BoxText() { return Find<QPlainTextEdit>("logBox")->toPlainText(); }
  QString FileText() { return DecodeLog(ReadFile("vorlik.out")); }
  // QLineEdit::setText() does not ask the validator, so texts that could not be typed, such as
  // "-5" or "7\n", still reach the check made by Start.
  void SetFields(const QString& count, const QString& duration, const QString& memory,
                 const QString& segment) {
    Field("processCountEdit")->lineEdit()->setText(count);
    Field("durationEdit")->lineEdit()->setText(duration);
    Field("memoryEdit")->lineEdit()->setText(memory);
    Field("segmentEdit")->lineEdit()->setText(segment);
  }
  // Same order as the parameters of SetFields(): count, duration, memory, segment.
  QStringList FieldTexts() {
    return {Field("processCountEdit")->text(), Field("durationEdit")->text(),
            Field("memoryEdit")->text(), Field("segmentEdit")->text()};
  }
  // click() emits its signal before it returns, and the tests rely on the run being over, and any
  // message recorded, by the next line.
  void Start() { Find<QPushButton>("startButton")->click(); }

private Q_SLOTS:
  // QtTest calls this before every test function and, for those with data, before every row.
  void init() {
    Dir_ = std::make_unique<vorlik::test::ScratchDirectory>();
    Context_ = std::make_unique<vorlik::SimContext>();
    Context_->Random.Seed(kSeed);
    Window_ = std::make_unique<CSimulatorDlg>(*Context_);
    Messages_.clear();
    // A real message box would hold Start() until somebody answered it. The recorder returns at
    // once; tests that need the real box or more detail install their own function.
    Window_->SetMessageBoxes([this](QWidget*, QMessageBox::Icon icon, const QString& text) {
      Messages_.push_back({icon, text});
    });
    // A test that sets its own hook on the log replaces this one and has to pass the text on to
    // DisplayHook() itself, or the box stops following the log.
    Window_->InstallDisplayHook();
    Window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(Window_.get()));
  }

  // The window goes first because it refers to the context; the directory goes last, when nothing
  // is left to write into it.
  void cleanup() {
    Window_.reset();
    Context_.reset();
    Dir_.reset();
  }

  void opensWithDefaults() {
    QCOMPARE(Window_->windowTitle(), QStringLiteral("Vorlik"));
    QCOMPARE(FieldTexts(), (QStringList{"5", "500", "100", "16"}));
    QVERIFY(BoxText().isEmpty());
    QVERIFY(Find<QPlainTextEdit>("logBox")->isReadOnly());
    QVERIFY(Find<QPushButton>("startButton")->isDefault());
    // This is the focus within the window, which is defined even while the window is not the
    // active one.
    QCOMPARE(Window_->focusWidget(), Find("startButton"));
    QVERIFY(Window_->windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
    QVERIFY(!Window_->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    // Equal minimum and maximum sizes mean that the user cannot resize the window.
    QCOMPARE(Window_->minimumSize(), Window_->maximumSize());
    QVERIFY(!Window_->windowIcon().isNull());
    // Opening the window must not touch the file; only a Start may create it.
    QVERIFY(!QFile::exists("vorlik.out"));

    // Tab order: Start, Exit, log box, memory, segment, process count, duration, and round.
    Window_->activateWindow();
    // QApplication::focusWidget() is null while no window of the program is active, and the key
    // clicks below need a receiver.
    QVERIFY(QTest::qWaitForWindowActive(Window_.get()));
    const std::vector<QWidget*> order = {
        Find("startButton"), Find("exitButton"),       Find("logBox"),       Find("memoryEdit"),
        Find("segmentEdit"), Find("processCountEdit"), Find("durationEdit"), Find("startButton")};
    order[0]->setFocus();
    // Eight entries make seven steps. The Start button stands at both ends, so the last step shows
    // that the order closes into a ring.
    for (std::size_t i = 0; i + 1 < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), order[i + 1]);
    }
  }

  void defaultStartShowsTheWholeFile() {
    Start();
    QVERIFY(Messages_.empty());
    QCOMPARE(FieldTexts(), (QStringList{"5", "500", "100", "16"}));
    const QByteArray file = ReadFile("vorlik.out");
    QVERIFY(file.endsWith("\r\n"));
    QCOMPARE(BoxText(), DecodeLog(file));
    // The comparison above uses DecodeLog() on the file, so a readable Cyrillic word is the
    // separate proof that the bytes were decoded with the right encoding.
    QVERIFY(BoxText().contains(QStringLiteral("Процесс")));
    // A "\r\n" taken for two line breaks would leave an empty line after each line of the log.
    QVERIFY(!BoxText().contains(QStringLiteral("\n\n")));
    // Override cursors form a stack, so null means that every wait cursor set for the run has been
    // taken off again.
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  // After every refresh the box holds the whole log so far, while the wait cursor shows.
  void everyRefreshShowsTheWholeLog() {
    int refreshes = 0;
    int mismatches = 0;
    int withoutWaitCursor = 0;
    // Wraps the window's own hook: the text is shown first, then compared. Results are counted
    // here and checked after the runs, because a failing QCOMPARE would only leave the lambda, not
    // the test.
    Window_->Log().SetDisplayHook([&](std::string_view text) {
      Window_->DisplayHook(text);
      ++refreshes;
      const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
      mismatches += BoxText() != DecodeLog(bytes);
      // The run's lines come under the wait cursor; the emptied box just before it.
      const QCursor* cursor = QApplication::overrideCursor();
      withoutWaitCursor +=
          !text.empty() && (cursor == nullptr || cursor->shape() != Qt::WaitCursor);
    });
    Start();
    Start(); // the second run starts over from an empty box
    // Without this the two checks below would also pass if the hook had never been called.
    QVERIFY(refreshes > 20);
    QCOMPARE(mismatches, 0);
    QCOMPARE(withoutWaitCursor, 0);
    QCOMPARE(BoxText(), FileText());
  }

  // The window's own display takes a run's lines once, at its end: the box's text, its
  // scroll position and the fields come out as showing every refresh leaves them, from a
  // box scrolled anywhere.
  void aRunShowsAsEveryRefreshWould_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<int>("scroll");
    const QStringList defaults{"5", "500", "100", "16"};
    const QStringList heavy{"50", "41", "10", "9"};
    QTest::newRow("defaults, at the end") << defaults << 1;
    QTest::newRow("defaults, at the top") << defaults << 0;
    QTest::newRow("heaviest known, at the end") << heavy << 1;
    QTest::newRow("heaviest known, at the top") << heavy << 0;
    QTest::newRow("heaviest known, in the middle") << heavy << 2;
  }
  void aRunShowsAsEveryRefreshWould() {
    QFETCH(QStringList, fields);
    QFETCH(int, scroll);
    QScrollBar* bar = Find<QPlainTextEdit>("logBox")->verticalScrollBar();
    const auto start = [&] {
      Context_->Random.Seed(kSeed);
      SetFields(fields[0], fields[1], fields[2], fields[3]);
      bar->setValue(scroll == 0 ? 0 : scroll == 1 ? bar->maximum() : bar->maximum() / 2);
      Start();
      QApplication::processEvents();
      return QVariantList{BoxText(), bar->value(), bar->maximum(), FieldTexts()};
    };
    start(); // the box holds a run, as before each of the two Starts below
    Window_->Log().SetDisplayHook([&](std::string_view text) { Window_->DisplayHook(text); });
    const QVariantList everyRefresh = start();
    Window_->InstallDisplayHook();
    const QVariantList once = start();
    QVERIFY(Messages_.empty());
    QCOMPARE(once, everyRefresh);
    QCOMPARE(BoxText(), FileText());
  }

  // The window's K-th Start writes the same bytes as the runner's K-th run from the seed.
  void matchesTheRunner_data() {
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QStringList>("fields");
    QTest::newRow("defaults") << 1u << 1 << QStringList{"5", "500", "100", "16"};
    // The random state is to carry over from run to run, so the third Start from seed 12345 must
    // equal the runner's third run, not its first.
    QTest::newRow("third run") << 12345u << 3 << QStringList{"5", "500", "100", "16"};
    QTest::newRow("lowest limits") << 7u << 2 << QStringList{"1", "40", "0", "8"};
    QTest::newRow("heaviest known") << 3790209704u << 1 << QStringList{"50", "41", "10", "9"};
  }
  void matchesTheRunner() {
    QFETCH(quint32, seed);
    QFETCH(int, runs);
    QFETCH(QStringList, fields);
    // The runner goes first and has to succeed; its log is read from runner.out further down.
    QCOMPARE(vorlik::test::RunRunner(
                 vorlik::test::RunnerArguments(seed, static_cast<quint32>(runs), fields)),
             0);

    // Replaces the seed from init(). It is set once, before the loop: seeding inside it would make
    // each Start repeat the first run.
    Context_->Random.Seed(seed);
    SetFields(fields[0], fields[1], fields[2], fields[3]);
    for (int i = 0; i < runs; ++i) {
      Start();
    }
    QVERIFY(Messages_.empty());
    const QByteArray expected = ReadFile("runner.out");
    // Two empty results would otherwise count as a match.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(ReadFile("vorlik.out"), expected);
    QCOMPARE(BoxText(), DecodeLog(expected));
  }

  // A field that fails reports once, takes the focus with its text selected, and leaves
  // the last run's file and log as they were.
  void rejectsABadField_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // The limits are part of the expected texts, so a changed range in the window needs a change
    // here as well.
    const QString count = QStringLiteral("Please enter an integer between 1 and 50.");
    const QString duration = QStringLiteral("Please enter an integer between 40 and 4294967295.");
    const QString segment = QStringLiteral("Please enter an integer between 8 and 4294967295.");
    QTest::newRow("empty") << "processCountEdit"
                           << "" << kPositive;
    QTest::newRow("blanks only") << "durationEdit"
                                 << " \t " << kPositive;
    QTest::newRow("minus") << "processCountEdit"
                           << "-5" << kPositive;
    QTest::newRow("plus") << "memoryEdit"
                          << "+5" << kPositive;
    QTest::newRow("letter") << "segmentEdit"
                            << "16k" << kPositive;
    QTest::newRow("inner blank") << "memoryEdit"
                                 << "1 0" << kPositive;
    // Cut to 32 bits this would be 0, which is a valid memory size, so a wrap would go unnoticed
    // by the range check.
    QTest::newRow("2^32 does not wrap") << "memoryEdit"
                                        << "4294967296" << kPositive;
    // Likewise 4294967301 - 4294967296 = 5, a valid process count.
    QTest::newRow("2^32+5 does not wrap") << "processCountEdit"
                                          << "4294967301" << kPositive;
    QTest::newRow("count 0") << "processCountEdit"
                             << "0" << count;
    QTest::newRow("count 51") << "processCountEdit"
                              << "51" << count;
    QTest::newRow("duration 39") << "durationEdit"
                                 << "39" << duration;
    // The blanks are dropped and 0 is read as a number, hence the range message and not the one
    // for bad text.
    QTest::newRow("duration 0") << "durationEdit"
                                << " 0 " << duration;
    QTest::newRow("segment 7") << "segmentEdit"
                               << "7" << segment;
    // The field shows control characters as blanks; the exchange reads what is there.
    QTest::newRow("newline after") << "processCountEdit"
                                   << "7\n"
                                   << kPositive;
    QTest::newRow("newline before") << "durationEdit"
                                    << "\n500" << kPositive;
    QTest::newRow("carriage return") << "memoryEdit"
                                     << "100\r" << kPositive;
    // Qt counts U+2028 as white space, so QString::trimmed() would drop it and accept the 5; the
    // field must refuse it.
    QTest::newRow("line separator") << "processCountEdit" << QStringLiteral("5\u2028") << kPositive;
  }
  void rejectsABadField() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // A good run comes first, so that there is a file and a log which the refused Start could
    // damage.
    Start();
    const QByteArray file = ReadFile("vorlik.out");
    const QString box = BoxText();
    QVERIFY(!file.isEmpty());

    UIntSpinBox* edit = Field(field.toLatin1().constData());
    edit->lineEdit()->setText(text);
    Start();
    QCOMPARE(Messages_.size(), std::size_t{1});
    QCOMPARE(Messages_[0].Icon, QMessageBox::Warning);
    QCOMPARE(Messages_[0].Text, message);
    // The cast gives both sides the same type, which QCOMPARE requires.
    QCOMPARE(Window_->focusWidget(), static_cast<QWidget*>(edit));
    QCOMPARE(edit->lineEdit()->selectedText(), text);
    // The refused text stays exactly as entered, so the user can correct it instead of typing it
    // anew.
    QCOMPARE(edit->EnteredText(), text);
    QCOMPARE(ReadFile("vorlik.out"), file);
    QCOMPARE(BoxText(), box);
  }

  // No run comes before this one, unlike in rejectsABadField(), so a file created ahead of the
  // field check would show up here.
  void rejectedStartCreatesNoFile() {
    SetFields("0", "500", "100", "16");
    Start();
    QCOMPARE(Messages_.size(), std::size_t{1});
    QVERIFY(!QFile::exists("vorlik.out"));
  }

  // Only the first bad field in the order count, duration, memory, segment is reported.
  void reportsOnlyTheFirstBadField_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("focus");
    // Both 99 and "x" are bad. Each row holds two bad fields, and the focus must land on the
    // earlier one.
    QTest::newRow("count before segment")
        << QStringList{"99", "500", "100", "x"} << "processCountEdit";
    QTest::newRow("duration before memory") << QStringList{"5", "", "-1", "16"} << "durationEdit";
    QTest::newRow("memory before segment") << QStringList{"5", "500", "a", "1"} << "memoryEdit";
  }
  void reportsOnlyTheFirstBadField() {
    QFETCH(QStringList, fields);
    QFETCH(QString, focus);
    SetFields(fields[0], fields[1], fields[2], fields[3]);
    Start();
    QCOMPARE(Messages_.size(), std::size_t{1});
    // The same message can come from several fields, so the focus tells which one was reported.
    QCOMPARE(Window_->focusWidget(), Find(focus.toLatin1().constData()));
  }

  // Limits and blanks are accepted; the run shows the bare numbers afterwards.
  void acceptsLimitsAndBlanks_data() {
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("blanks and tabs")
        << QStringList{" 7", "\t300 ", " 100\t", "  16  "} << QStringList{"7", "300", "100", "16"};
    QTest::newRow("lowest") << QStringList{"1", "40", "0", "8"} << QStringList{"1", "40", "0", "8"};
    // Leading zeros do not mean octal: "050" is 50. Read as octal it would be 40, also a valid
    // count, and only the text shown afterwards would give it away.
    QTest::newRow("highest count, leading zeros") << QStringList{"050", "0041", "4294967295", "9"}
                                                  << QStringList{"50", "41", "4294967295", "9"};
  }
  void acceptsLimitsAndBlanks() {
    QFETCH(QStringList, fields);
    QFETCH(QStringList, shown);
    SetFields(fields[0], fields[1], fields[2], fields[3]);
    Start();
    QVERIFY(Messages_.empty());
    // A successful Start writes the parsed numbers back into the fields, so "\t300 " becomes
    // "300".
    QCOMPARE(FieldTexts(), shown);
    QCOMPARE(Window_->Params().ProcessCount, shown[0].toUInt());
    QCOMPARE(Window_->Params().MemorySize, shown[2].toUInt());
    QVERIFY(!BoxText().isEmpty());
    QCOMPARE(BoxText(), FileText());
  }

  void secondStartReplacesTheFirst() {
    Start();
    const QByteArray first = ReadFile("vorlik.out");
    Start();
    const QByteArray second = ReadFile("vorlik.out");
    QVERIFY(!second.isEmpty());
    // The random state has moved on, so an equal file would mean that the second run was not
    // written.
    QVERIFY(second != first);
    // The box holds the second run alone, so this also rules out a file to which the run was
    // merely appended.
    QCOMPARE(BoxText(), DecodeLog(second));
  }

  // A directory named "vorlik.out" cannot be opened for writing, even by root.
  void unopenableFileIsReportedAndRunsNothing() {
    Start();
    const QString box = BoxText();
    // The file from the first run has to go, since mkdir() cannot take a name that is in use.
    QVERIFY(QFile::remove("vorlik.out"));
    QVERIFY(QDir().mkdir("vorlik.out"));
    // The leading blank is a probe: a run would rewrite the field as "7". Finding " 7" below shows
    // that the failure came before anything was changed.
    SetFields(" 7", "500", "100", "16");
    Start();
    QCOMPARE(Messages_.size(), std::size_t{1});
    QCOMPARE(Messages_[0].Icon, QMessageBox::Critical);
    QVERIFY2(Messages_[0].Text.contains("vorlik.out"), qPrintable(Messages_[0].Text));
    QCOMPARE(BoxText(), box);
    QCOMPARE(Field("processCountEdit")->text(), QStringLiteral(" 7"));
    QCOMPARE(QApplication::overrideCursor(), nullptr);

    // The window carries on once the way is clear.
    QVERIFY(QDir().rmdir("vorlik.out"));
    Start();
    // Still the one message from the failed attempt; this Start adds none.
    QCOMPARE(Messages_.size(), std::size_t{1});
    QCOMPARE(BoxText(), FileText());
    // The sequence of random numbers has gone on, so the new log differs from the one kept through
    // the failure.
    QVERIFY(BoxText() != box);
  }

  // Memory running out mid-run is reported; the file is closed (else the next Start could
  // not take its lock), the previous one stays as it was, and the cursor is restored.
  void outOfMemoryIsReportedAndTheWindowGoesOn() {
    Start();
    const QByteArray previous = ReadFile("vorlik.out");
    QVERIFY(!previous.isEmpty());
    int refreshes = 0;
    // Passes 29 refreshes on to the box and throws at the thirtieth, which puts the failure in the
    // middle of a run. It needs a run with at least 30 refreshes; with fewer, nothing is thrown
    // and the message check fails.
    Window_->Log().SetDisplayHook([&](std::string_view text) {
      if (++refreshes == 30) {
        throw std::bad_alloc();
      }
      Window_->DisplayHook(text);
    });
    Start();
    QCOMPARE(Messages_.size(), std::size_t{1});
    QCOMPARE(Messages_[0].Icon, QMessageBox::Warning);
    QCOMPARE(Messages_[0].Text, QStringLiteral("Out of memory."));
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    QCOMPARE(ReadFile("vorlik.out"), previous);

    // Puts the window's own hook back in place of the throwing one, whose counter belongs to this
    // test.
    Window_->InstallDisplayHook();
    Start();
    QCOMPARE(Messages_.size(), std::size_t{1});
    QVERIFY(!ReadFile("vorlik.out").isEmpty());
    QCOMPARE(BoxText(), FileText());
  }

  // A write that fails at the end of the run is reported then, after the run: the box
  // already shows the whole log and the wait cursor is gone. The previous file stays byte
  // for byte, nothing is left beside it, and the window carries on.
  void writeFailureIsReportedAfterTheRun_data() {
    QTest::addColumn<QString>("target");
    QTest::newRow("vorlik.out is /dev/full") << "/dev/full";
    QTest::newRow("no room for a regular file") << "file size limit";
  }
  void writeFailureIsReportedAfterTheRun() {
    QFETCH(QString, target);
    // The row's target doubles as a switch: a path means the device, any other text means the
    // lowered size limit.
    const bool device = target.startsWith('/');
    if (device && !QFileInfo::exists(target)) {
      QSKIP("this system has no /dev/full");
    }
    Start();
    const QByteArray previous = ReadFile("vorlik.out");
    // The limit only bites if a log is longer than 1024 bytes; this confirms it for the default
    // fields.
    QVERIFY(previous.size() > kFileSizeLimit);
    if (device) {
      // Puts a link to the device in the place of the file, so the run's output ends up in
      // /dev/full.
      QVERIFY(QFile::remove("vorlik.out"));
      QVERIFY(QFile::link(target, "vorlik.out"));
    }
    QString boxAtMessage;
    bool waitCursorAtMessage = true;
    // Also records what the user would see at the moment of the message. waitCursorAtMessage
    // starts as true, so the check below fails if this function is never called.
    Window_->SetMessageBoxes([&](QWidget*, QMessageBox::Icon icon, const QString& text) {
      Messages_.push_back({icon, text});
      boxAtMessage = BoxText();
      waitCursorAtMessage = QApplication::overrideCursor() != nullptr;
    });
    // The error the system gives for a write to /dev/full; going beyond a size limit gives EFBIG
    // instead.
    int code = ENOSPC;
    {
      // Optional because only the regular file needs it. The block ends right after Start(), so
      // the normal limit is back before the checks and the next run.
      std::optional<FileSizeLimit> limit;
      if (!device) {
        limit.emplace(kFileSizeLimit);
        QVERIFY(limit->Lowered());
        code = EFBIG;
      }
      Start();
    }
    QCOMPARE(Messages_.size(), std::size_t{1});
    QCOMPARE(Messages_[0].Icon, QMessageBox::Critical);
    const QString& message = Messages_[0].Text;
    QVERIFY2(message.contains("vorlik.out"), qPrintable(message));
    QVERIFY2(message.contains(QString::fromLocal8Bit(std::strerror(code))), qPrintable(message));
    const std::string_view log = Window_->Log().Text();
    // The failed run's own log has to exceed the limit too, or its write would have fitted.
    QVERIFY(log.size() > static_cast<std::size_t>(kFileSizeLimit));
    // Compared with the log in memory, since the file does not hold this run.
    QCOMPARE(boxAtMessage, DecodeLog(QByteArray(log.data(), static_cast<qsizetype>(log.size()))));
    QVERIFY(!waitCursorAtMessage);
    // Hidden and system entries are listed as well, so a leftover temporary file would be found;
    // the system flag also covers the link to a device.
    QCOMPARE(
        QDir().entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
        QStringList{"vorlik.out"});
    if (!device) {
      QCOMPARE(ReadFile("vorlik.out"), previous);
    }
    if (device) {
      // The link still leads to the device.
      QCOMPARE(QFileInfo("vorlik.out").symLinkTarget(), target);
      // Clears the name so that the next Start can create a regular file.
      QVERIFY(QFile::remove("vorlik.out"));
    }

    // The file was closed on the way out: the next Start takes it again.
    Start();
    QCOMPARE(Messages_.size(), std::size_t{1});
    QVERIFY(!ReadFile("vorlik.out").isEmpty());
    QCOMPARE(BoxText(), FileText());
  }

  // A FIFO as vorlik.out: a reader that never reads cannot freeze the window, and one that
  // quits cannot end the program (SIGPIPE); each is a write error in the usual box.
  void aFifoReaderCannotStopTheWindow_data() {
    QTest::addColumn<bool>("quits");
    QTest::addColumn<int>("code");
    // The writer has to give up by itself with ETIMEDOUT here. In the other row the read end is
    // closed, and a write then fails with EPIPE.
    QTest::newRow("a reader that never reads") << false << ETIMEDOUT;
    QTest::newRow("a reader that quits") << true << EPIPE;
  }
  void aFifoReaderCannotStopTheWindow() {
    QFETCH(bool, quits);
    QFETCH(int, code);
    QVERIFY(::mkfifo("vorlik.out", 0600) == 0);
    // Opened before Start, because opening a FIFO for writing waits for a reader or, without
    // blocking, fails. O_NONBLOCK lets this call return although there is no writer yet.
    const int reader = ::open("vorlik.out", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    QVERIFY(reader >= 0);
    // The smallest buffer, below the log's size, so that the writer must wait for the reader.
    (void)::fcntl(reader, F_SETPIPE_SZ, 4096);
    Window_->SetMessageBoxes([&](QWidget*, QMessageBox::Icon icon, const QString& text) {
      Messages_.push_back({icon, text});
    });
    // The program ignores SIGPIPE from its start (CSimulatorApp, checked by the command-line
    // tests); QtTest's crash handler has replaced that since, so it is ignored here again.
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    std::thread quitter;
    if (quits) {
      // Takes the first bytes, then goes away while the window is still writing.
      quitter = std::thread([reader] {
        char byte = 0;
        pollfd p{reader, POLLIN, 0};
        (void)::poll(&p, 1, 10000);
        (void)::read(reader, &byte, 1);
        ::close(reader);
      });
    }
    {
      const vorlik::test::Watchdog watchdog;
      Start();
    }
    // The descriptor is closed exactly once, by the thread if there is one and otherwise here. A
    // std::thread destroyed without join() would end the program.
    if (quitter.joinable()) {
      quitter.join();
    } else {
      ::close(reader);
    }
    // Only now, with all writing to the FIFO over, may the earlier handler return.
    std::signal(SIGPIPE, oldPipe);
    QCOMPARE(Messages_.size(), std::size_t{1});
    QCOMPARE(Messages_[0].Icon, QMessageBox::Critical);
    const QString& message = Messages_[0].Text;
    QVERIFY2(message.contains("\"vorlik.out\""), qPrintable(message));
    // The number is compared rather than the system's wording, which depends on the locale.
    QVERIFY2(message.contains(QStringLiteral("(error %1)").arg(code)), qPrintable(message));
    QVERIFY(Window_->isVisible());
    // The window goes on: the next Start, into a regular file, works.
    QVERIFY(QFile::remove("vorlik.out"));
    Start();
    QCOMPARE(Messages_.size(), std::size_t{1});
    QCOMPARE(BoxText(), FileText());
  }

  // F1 reaches the window's controls only: over a message box it opens no About box.
  void f1OverAMessageBoxOpensNoAbout() {
    // The recorder from init() opens no window, so the real function is needed to have a box that
    // F1 can be pressed over.
    Window_->SetMessageBoxes(vorlik::ui::ShowMessageBox);
    Field("processCountEdit")->lineEdit()->setText("0");
    QStringList seen;
    ModalAnswerer answerer({[&](QWidget* modal) {
      seen << QString::fromLatin1(modal->metaObject()->className());
      // Goes to the control that has the focus, as a real key press would, or to the box itself if
      // none has it.
      QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, Qt::Key_F1);
      // Runs the event loop for a moment, so that an About box, if F1 had asked for one, could
      // open before the box is closed.
      QTest::qWait(50);
      ModalAnswerer::Close(modal);
    }});
    Start();
    QCOMPARE(seen, QStringList{"QMessageBox"});
    QCOMPARE(answerer.Unexpected(), 0);
    QCOMPARE(answerer.Stuck(), 0);
  }

  // Enter starts from everywhere but Exit; Escape closes from everywhere.
  void routesEnterAndEscape_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<bool>("closes");
    QTest::newRow("Enter on Start") << "startButton" << int(Qt::Key_Return) << true << false;
    QTest::newRow("Enter on Exit") << "exitButton" << int(Qt::Key_Return) << false << true;
    QTest::newRow("Enter in log box") << "logBox" << int(Qt::Key_Return) << true << false;
    // Qt reports the keypad's Enter as Key_Enter and the main one as Key_Return, so both need a
    // row.
    QTest::newRow("keypad Enter in log box") << "logBox" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Enter in memory") << "memoryEdit" << int(Qt::Key_Return) << true << false;
    QTest::newRow("Enter in duration") << "durationEdit" << int(Qt::Key_Enter) << true << false;
    QTest::newRow("Escape on Start") << "startButton" << int(Qt::Key_Escape) << false << true;
    QTest::newRow("Escape on Exit") << "exitButton" << int(Qt::Key_Escape) << false << true;
    QTest::newRow("Escape in log box") << "logBox" << int(Qt::Key_Escape) << false << true;
    QTest::newRow("Escape in count") << "processCountEdit" << int(Qt::Key_Escape) << false << true;
  }
  void routesEnterAndEscape() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(bool, starts);
    QFETCH(bool, closes);
    QWidget* w = Find(control.toLatin1().constData());
    QSignalSpy rejected(Window_.get(), &QDialog::rejected);
    QSignalSpy accepted(Window_.get(), &QDialog::accepted);
    Window_->activateWindow();
    w->setFocus();
    QTest::keyClick(w, static_cast<Qt::Key>(key));
    // The directory starts empty, so the file exists only if the key started a run.
    QCOMPARE(QFile::exists("vorlik.out"), starts);
    QCOMPARE(!BoxText().isEmpty(), starts);
    QCOMPARE(rejected.size(), closes ? 1 : 0);
    QCOMPARE(Window_->isVisible(), !closes);
    // Exit and Escape both reject the dialog, and a Start leaves it open, so it is never accepted.
    QCOMPARE(accepted.size(), 0);
  }

  void spinArrowsStepWithinRange_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");
    const int up = Qt::Key_Up;
    const int down = Qt::Key_Down;
    QTest::newRow("count up") << "processCountEdit"
                              << "5" << up << "6";
    QTest::newRow("count down") << "processCountEdit"
                                << "5" << down << "4";
    QTest::newRow("count top") << "processCountEdit"
                               << "50" << up << "50";
    QTest::newRow("count bottom") << "processCountEdit"
                                  << "1" << down << "1";
    // 0 lies below the field's range of 1 to 50; one step up brings it to the lowest valid count.
    QTest::newRow("count 0 comes into range") << "processCountEdit"
                                              << "0" << up << "1";
    QTest::newRow("duration bottom") << "durationEdit"
                                     << "40" << down << "40";
    // 2147483647 is the largest signed 32-bit number, so a step computed in int would overflow
    // here.
    QTest::newRow("duration past INT_MAX") << "durationEdit"
                                           << "2147483647" << up << "2147483648";
    // In unsigned arithmetic 4294967295 + 1 is 0, so the step has to stop at the limit before
    // adding.
    QTest::newRow("duration top") << "durationEdit"
                                  << "4294967295" << up << "4294967295";
    QTest::newRow("memory to top") << "memoryEdit"
                                   << "4294967294" << up << "4294967295";
    // The opposite case: 0 - 1 would wrap to 4294967295.
    QTest::newRow("memory bottom") << "memoryEdit"
                                   << "0" << down << "0";
    QTest::newRow("segment bottom") << "segmentEdit"
                                    << "8" << down << "8";
    QTest::newRow("segment blanks") << "segmentEdit"
                                    << " 9 " << down << "8";
    // With no number to step from, the arrow gives the field's lowest value.
    QTest::newRow("no number yet") << "segmentEdit"
                                   << "" << up << "8";
    // The newline makes the text no number, so the step gives the lowest duration, 40, and not 71.
    QTest::newRow("a control character is no number") << "durationEdit"
                                                      << "70\n"
                                                      << up << "40";
  }
  void spinArrowsStepWithinRange() {
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, key);
    QFETCH(QString, after);
    UIntSpinBox* edit = Field(field.toLatin1().constData());
    // setText() puts in starting texts that lie outside the range or are no number, which the spin
    // box's own stepping then has to handle.
    edit->lineEdit()->setText(text);
    QTest::keyClick(edit, static_cast<Qt::Key>(key));
    QCOMPARE(edit->EnteredText(), after);
    // The arrows step the same way as the keys.
    edit->lineEdit()->setText(text);
    key == Qt::Key_Up ? edit->stepUp() : edit->stepDown();
    QCOMPARE(edit->EnteredText(), after);
  }

  void fieldsTakeDigitsOnly() {
    UIntSpinBox* edit = Field("memoryEdit");
    edit->lineEdit()->clear();
    edit->setFocus();
    // Unlike setText(), typed keys are filtered one by one: of "1a-2 +3." only 1, 2 and 3 get
    // through.
    QTest::keyClicks(edit, "1a-2 +3.");
    QCOMPARE(edit->text(), QStringLiteral("123"));
  }

  // F1 anywhere in the window opens the About box, exactly one.
  void f1OpensAbout_data() {
    QTest::addColumn<QString>("control");
    for (const char* name : {"startButton", "exitButton", "logBox", "memoryEdit", "segmentEdit",
                             "processCountEdit", "durationEdit"}) {
      QTest::newRow(name) << name;
    }
  }
  void f1OpensAbout() {
    QFETCH(QString, control);
    QWidget* w = Find(control.toLatin1().constData());
    QString seen;
    // Runs while the key click below is still inside the modal window, so seen is set by the time
    // that click returns.
    ModalAnswerer answerer({[&](QWidget* modal) {
      seen = QString::fromLatin1(modal->metaObject()->className());
      // F1 inside the About box opens no second one.
      QTest::keyClick(modal, Qt::Key_F1);
      QTest::qWait(50);
      ModalAnswerer::Close(modal);
    }});
    w->setFocus();
    QTest::keyClick(w, Qt::Key_F1);
    QCOMPARE(seen, QStringLiteral("vorlik::CAboutDlg"));
    QCOMPARE(answerer.Unexpected(), 0);
    QVERIFY(Window_->isVisible());
    QVERIFY(!QFile::exists("vorlik.out"));
  }

  // X11 window managers own the window menu, so the About entry lives in a context menu;
  // the run explorer's entry stands beneath it, and alone when there is no About entry.
  void contextMenuOpensAbout_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("choice");
    QTest::addColumn<QStringList>("entries");
    const QString explorer = QStringLiteral("Run &explorer...");
    const QString experiment = QStringLiteral("&Experiment...");
    const QString model = QStringLiteral("&Model...");
    const QStringList both{"&About Vorlik...", explorer, experiment, model};
    QTest::newRow("over the window") << "&About Vorlik..."
                                     << "" << 0 << both;
    QTest::newRow("over Start") << "&About Vorlik..."
                                << "startButton" << 0 << both;
    QTest::newRow("the explorer beneath") << "&About Vorlik..."
                                          << "logBox" << 1 << both;
    QTest::newRow("the experiment last") << "&About Vorlik..."
                                         << "" << 2 << both;
    QTest::newRow("no About entry") << ""
                                    << "" << 0 << QStringList{explorer, experiment, model};
  }
  void contextMenuOpensAbout() {
    QFETCH(QString, entry);
    QFETCH(QString, control);
    QFETCH(int, choice);
    QFETCH(QStringList, entries);
    const bool opensExplorer = entries.value(choice) == QStringLiteral("Run &explorer...");
    const bool opensExperiment = entries.value(choice) == QStringLiteral("&Experiment...");
    Window_->SetAboutMenuText(entry);
    QStringList menuEntries;
    QString about;
    ModalAnswerer answerer;
    answerer.Add([&](QWidget* popup) {
      auto* menu = qobject_cast<QMenu*>(popup);
      if (menu == nullptr) {
        ModalAnswerer::Close(popup);
        return;
      }
      for (QAction* action : menu->actions()) {
        menuEntries << action->text();
        // The entries beneath About are the window's own actions, with their shortcuts.
        if (action->text() != entry && !Window_->actions().contains(action)) {
          menuEntries << QStringLiteral("(not the window's action)");
        }
      }
      menu->setActiveAction(menu->actions().value(choice));
      QTest::keyClick(menu, Qt::Key_Return);
    });
    if (!opensExplorer && !opensExperiment) {
      answerer.Add([&](QWidget* modal) {
        about = QString::fromLatin1(modal->metaObject()->className());
        ModalAnswerer::Close(modal);
      });
    }
    QWidget* target = control.isEmpty() ? Window_.get() : Find(control.toLatin1().constData());
    const QPoint pos(2, 2);
    QContextMenuEvent event(QContextMenuEvent::Mouse, pos, target->mapToGlobal(pos));
    QApplication::sendEvent(target, &event);
    QTRY_COMPARE(menuEntries, entries);
    if (opensExplorer) {
      QTRY_VERIFY(Window_->Explorer().Explorer() != nullptr &&
                  Window_->Explorer().Explorer()->isVisible());
      QCOMPARE(answerer.Unexpected(), 0);
      return;
    }
    if (opensExperiment) {
      QTRY_VERIFY(Window_->Experiment() != nullptr && Window_->Experiment()->isVisible());
      QCOMPARE(answerer.Unexpected(), 0);
      QVERIFY(Window_->Explorer().Explorer() == nullptr);
      return;
    }
    QTRY_COMPARE(about, QStringLiteral("vorlik::CAboutDlg"));
    QCOMPARE(answerer.Unexpected(), 0);
    QVERIFY(Window_->Explorer().Explorer() == nullptr);
  }

  // The title bar's "?" opens the About box and leaves no What's This mode behind.
  void helpButtonOpensAbout() {
    QString seen;
    // Starts as true, so the check at the end fails if the handler never ran.
    bool inHelpMode = true;
    ModalAnswerer answerer({[&](QWidget* modal) {
      seen = QString::fromLatin1(modal->metaObject()->className());
      inHelpMode = QWhatsThis::inWhatsThisMode();
      ModalAnswerer::Close(modal);
    }});
    QWhatsThis::enterWhatsThisMode();
    // The mode must be over as soon as the call returns, before the About box is there.
    QVERIFY(!QWhatsThis::inWhatsThisMode());
    // The box comes up later, from the event loop, so this keeps processing events until it has
    // been seen or the time runs out.
    QTRY_COMPARE(seen, QStringLiteral("vorlik::CAboutDlg"));
    QVERIFY(!inHelpMode);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
  }

  // No label is cut off, whatever the desktop's font: labels grow and the fields make room.
  void labelsAreNotClipped_data() {
    QTest::addColumn<int>("pointSize");
    QTest::newRow("desktop font") << 0;
    QTest::newRow("12 pt") << 12;
    QTest::newRow("20 pt") << 20;
  }
  void labelsAreNotClipped() {
    QFETCH(int, pointSize);
    const QFont saved = QApplication::font();
    QFont font = saved;
    if (pointSize > 0) {
      font.setPointSize(pointSize);
    }
    // The font is set before the windows are built. The fixture's own window was already laid out
    // in init(), so the test makes new ones.
    QApplication::setFont(font);
    vorlik::SimContext context;
    CSimulatorDlg window(context);
    CAboutDlg about;
    // Put back before the checks, because a failing one leaves the function at once and later
    // tests would inherit the large font.
    QApplication::setFont(saved);
    for (QDialog* dialog : {static_cast<QDialog*>(&window), static_cast<QDialog*>(&about)}) {
      const QList<QLabel*> labels = dialog->findChildren<QLabel*>();
      // Keeps the loop below from passing merely because no labels were found.
      QVERIFY(labels.size() >= 2);
      for (QLabel* label : labels) {
        const QString what = dialog->windowTitle() + ": " + label->text();
        QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(what));
        QVERIFY2(label->height() >= label->fontMetrics().height(), qPrintable(what));
        // geometry() is relative to a widget's parent, so this and the overlap check hold for
        // controls placed directly on the dialog.
        QVERIFY2(dialog->rect().contains(label->geometry()), qPrintable(what));
        for (auto* field : dialog->findChildren<UIntSpinBox*>()) {
          QVERIFY2(!label->geometry().intersects(field->geometry()), qPrintable(what));
        }
      }
      for (auto* button : dialog->findChildren<QPushButton*>()) {
        QVERIFY2(dialog->rect().contains(button->geometry()), qPrintable(button->text()));
      }
    }
  }

  // The real message box: warning icon, the text, one OK, titled with the program's name.
  void messageBoxLooksRight() {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    // Copies the properties out while the box is open; they are compared after ShowMessageBox()
    // has returned, where a failure ends the test itself.
    ModalAnswerer answerer({[&](QWidget* modal) {
      auto* box = qobject_cast<QMessageBox*>(modal);
      if (box == nullptr) {
        ModalAnswerer::Close(modal);
        return;
      }
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      buttons = box->standardButtons();
      // Closes the box the way a user would, which lets the call below return.
      box->button(QMessageBox::Ok)->click();
    }});
    vorlik::ui::ShowMessageBox(Window_.get(), QMessageBox::Warning, kPositive);
    // completeBaseName() is the program's file name without its directory and last suffix.
    QCOMPARE(title, QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName());
    QCOMPARE(text, kPositive);
    QCOMPARE(icon, QMessageBox::Warning);
    QCOMPARE(buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  }
};

// The class uses Q_OBJECT in a .cpp file, so moc's output is included below, after the full class
// definition.
VORLIK_TEST_MAIN(SimulatorDlgTest)

#include "SimulatorDlgTest.moc"
