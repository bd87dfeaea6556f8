/*
 * Drives a window program from inside its own event loop, since the call that runs the loop
 * returns only once the loop ends. RunProgram polls for the main window, hands it to the visitor
 * while InitInstance is still running, and turns a fired Watchdog into a returned message.
 * ModalAnswerer polls in the same way for boxes opened meanwhile, and the Watchdog closes windows
 * through its Close. The other helpers compare the window's log with the runner's, both written
 * into the current directory.
 */
#include "TestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSettings>
#include <QStringDecoder>
#include <QTest>
#include <QWindow>

#include "trace/Replay.h"
#include "ui/CSimulatorDlg.h"
#include "ui/explorer/ExplorerRun.h"

namespace vorlik::test {

ui::ExplorerRun PlayExplorerRun(std::uint32_t seed, const SimParams& params) {
  const trace::RunInfo info{1, seed, params};
  return ui::MakeExplorerRun({info, false}, trace::RecordRun(info));
}

ModalAnswerer::ModalAnswerer(std::deque<Answer> answers) : Answers_(std::move(answers)) {
  Timer_.setInterval(10);
  connect(&Timer_, &QTimer::timeout, this, &ModalAnswerer::Poll);
  Timer_.start();
}

void ModalAnswerer::Close(QWidget* w) {
  if (auto* dialog = qobject_cast<QDialog*>(w)) {
    dialog->reject();
    return;
  }
  w->close();
}

void ModalAnswerer::Poll() {
  // A popup comes first: a menu opened over a modal dialog takes the input, while
  // activeModalWidget would still name the dialog beneath.
  QWidget* w = QApplication::activePopupWidget();
  if (w == nullptr) {
    w = QApplication::activeModalWidget();
  }
  if (w == nullptr || !w->isVisible()) {
    return;
  }
  if (w == Last_) {
    if (SinceAnswer_.elapsed() < kStuckAfterMs) {
      return;
    }
    ++Stuck_;
    const QByteArray what = "a " + QByteArray(w->metaObject()->className()) + " was still open " +
                            QByteArray::number(kStuckAfterMs) + " ms after its answer";
    QTest::qFail(what.constData(), __FILE__, __LINE__);
    // Cleared so that, if the window survives Close, the next poll takes it for a new one instead
    // of waiting on the old time.
    Last_ = nullptr;
    Close(w);
    return;
  }
  // Recorded before the answer runs, so that polls during a slow answer do not hand the same
  // window a second one.
  Last_ = w;
  SinceAnswer_.start();
  if (Answers_.empty()) {
    ++Unexpected_;
    Close(w);
    return;
  }
  // The answer runs from a timer of its own: if it runs a modal loop (a key that opens
  // another box), this timer, which a timer's own handler would block, answers in there.
  QTimer::singleShot(0, this, [answer = std::move(Answers_.front()), target = QPointer(w)] {
    // The window may be destroyed before the zero timer fires; the answer is then dropped, though
    // it has been counted.
    if (target != nullptr) {
      answer(target);
    }
  });
  Answers_.pop_front();
  ++Answered_;
}

Watchdog::Watchdog(int ms) {
  Timer_.setSingleShot(true);
  connect(&Timer_, &QTimer::timeout, this, &Watchdog::Fire);
  Timer_.start(ms);
}

void Watchdog::Fire() {
  // The second stage: with the default 10000 ms the test fails at about 10 s and the process
  // aborts at about 11 s, unless the wait returns and destroys the watchdog first.
  if (Fired_) {
    qFatal("a wait guarded by a watchdog did not end after its windows were closed");
  }
  Fired_ = true;
  QTest::qFail("a wait guarded by a watchdog did not end in time", __FILE__, __LINE__);
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (w->isVisible()) {
      ModalAnswerer::Close(w);
    }
  }
  Timer_.start(1000);
}

ScratchDirectory::ScratchDirectory() : Previous_(QDir::currentPath()) {
  QDir::setCurrent(Dir_.path());
}

ScratchDirectory::~ScratchDirectory() {
  // This runs before Dir_ is destroyed, so the process has left the directory by the time it is
  // removed.
  QDir::setCurrent(Previous_);
}

namespace {

CSimulatorDlg* ShownMainWindow() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* window = qobject_cast<CSimulatorDlg*>(w);
    // windowHandle() is null until the native window exists, so it is tested before isExposed().
    if (window != nullptr && window->isVisible() && window->windowHandle() != nullptr &&
        window->windowHandle()->isExposed()) {
      return window;
    }
  }
  return nullptr;
}

} // namespace

QString RunProgram(CSimulatorApp& app, const std::function<void(CSimulatorDlg*)>& visit) {
  bool visited = false;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    CSimulatorDlg* window = ShownMainWindow();
    if (window == nullptr) {
      return;
    }
    // Stopped before the visit, so that a window still visible at a later tick is not visited
    // again.
    poll.stop();
    visited = true;
    visit(window);
  });
  poll.start();
  const Watchdog watchdog;
  if (app.InitInstance()) {
    return QStringLiteral("InitInstance returned true: the program would run on");
  }
  // Tested before visited: the watchdog closes the windows, after which InitInstance can return
  // false as after an ordinary exit.
  if (watchdog.Fired()) {
    return QStringLiteral("the program did not end in time");
  }
  if (!visited) {
    return QStringLiteral("the main window was never shown");
  }
  return {};
}

void UseScratchSettings() {
  // Static, so the directory lasts until the program exits; setPath affects only QSettings objects
  // made after it.
  static QTemporaryDir settings;
  QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
}

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return {};
  }
  QByteArray bytes = file.readAll();
  // An empty file can read as a null array; making it non-null keeps null for a file that could
  // not be opened.
  if (bytes.isNull()) {
    bytes = QByteArray("");
  }
  return bytes;
}

int RunRunner(const QStringList& args) {
  QProcess runner;
  runner.start(QStringLiteral(VORLIK_CLI_PATH), args);
  if (!runner.waitForFinished(120000) || runner.exitStatus() != QProcess::NormalExit) {
    // Killed and waited for, so that a runner past its two minutes is not still running when the
    // QProcess is destroyed.
    runner.kill();
    runner.waitForFinished();
    qWarning("vorlik-cli %s did not end normally: %s", qPrintable(args.join(' ')),
             qPrintable(runner.errorString()));
    return -1;
  }
  if (runner.exitCode() != 0) {
    qWarning("vorlik-cli %s exited %d: %s", qPrintable(args.join(' ')), runner.exitCode(),
             runner.readAllStandardError().constData());
  }
  return runner.exitCode();
}

QStringList RunnerArguments(quint32 seed, quint32 runs, const QStringList& fields) {
  // Reads fields at 0 to 3, so the list needs at least four entries.
  return {"--seed", QString::number(seed),
          "--runs", QString::number(runs),
          "-n",     fields[0],
          "-d",     fields[1],
          "-m",     fields[2],
          "-s",     fields[3],
          "-o",     "runner.out"};
}

QString DecodeLog(const QByteArray& cp1251) {
  QStringDecoder decoder("windows-1251");
  if (!decoder.isValid()) {
    qFatal("Qt has no windows-1251 codec here");
  }
  QString text = decoder(cp1251);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

} // namespace vorlik::test
