#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include "ui/CSimulatorApp.h"

namespace vorlik {
class CSimulatorDlg;
struct SimParams;
namespace ui {
struct ExplorerRun;
}
} // namespace vorlik

namespace vorlik::test {

/// Run 1 after seeding with seed, with params, as the explorer shows a run of the main
/// window.
ui::ExplorerRun PlayExplorerRun(std::uint32_t seed, const SimParams& params);

/// Answers modal windows and popup menus as they open, from a timer, so that a test can
/// drive code that runs a modal loop. Each new modal or popup gets the next answer, which
/// must close it; answers run from a timer of their own, so that a box that an answer
/// opens is answered too. One that opens when no answer is left is closed and counted as
/// unexpected. One that is still open kStuckAfterMs after its answer is counted as stuck,
/// fails the running test and is closed, so that a wait that would never end fails
/// instead of hanging. Answers must not use QCOMPARE and the like (a failed check would
/// leave the window open): record what they see and check after the modal loop has returned.
class ModalAnswerer : public QObject {
public:
  using Answer = std::function<void(QWidget*)>;

  static constexpr int kStuckAfterMs = 5000;

  explicit ModalAnswerer(std::deque<Answer> answers = {});

  void Add(Answer answer) { Answers_.push_back(std::move(answer)); }
  int Answered() const noexcept { return Answered_; }
  int Unexpected() const noexcept { return Unexpected_; }
  int Stuck() const noexcept { return Stuck_; }

  /// Closes w the ordinary way for its kind (reject for a dialog, close for a menu).
  static void Close(QWidget* w);

private:
  void Poll();

  QTimer Timer_;
  std::deque<Answer> Answers_;
  QPointer<QWidget> Last_;
  QElapsedTimer SinceAnswer_;
  int Answered_ = 0;
  int Unexpected_ = 0;
  int Stuck_ = 0;
};

/// Guards a wait on an event loop that the test cannot reach (the program's own), so that
/// it fails instead of hanging: if the watchdog still lives after its time, it fails the
/// running test and closes every visible top-level window; if the wait still has not
/// returned a second later, it ends the test program with a message.
class Watchdog : public QObject {
public:
  explicit Watchdog(int ms = 10000);

  bool Fired() const noexcept { return Fired_; }

private:
  void Fire();

  QTimer Timer_;
  bool Fired_ = false;
};

/// Makes a fresh temporary directory the current one for its lifetime, since the window
/// writes "vorlik.out" into the current directory.
class ScratchDirectory {
public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  QString Path() const { return Dir_.path(); }

private:
  QString Previous_;
  QTemporaryDir Dir_;
};

/// The bytes of a file; a null array when it does not exist.
QByteArray ReadFile(const QString& path);

/// A code page 1251 log decoded with CR LF turned into LF, as the log box shows it. Decodes
/// with Qt's own codec, independently of the log library.
QString DecodeLog(const QByteArray& cp1251);

/// Runs vorlik-cli with args in the current directory and waits for it, two minutes at the
/// most. Its exit code; -1 when it did not start, did not end in time or was killed. A
/// failed run's standard error goes to the test's output.
int RunRunner(const QStringList& args);

/// The runner's arguments that replay the window's K-th Start (runs K) from seed with the
/// four fields (processes, duration, memory, segment), the log into "runner.out".
QStringList RunnerArguments(quint32 seed, quint32 runs, const QStringList& fields);

/// Runs the program as main() does: app.InitInstance(), under a Watchdog. Once the main
/// window is shown and exposed, visit gets it, once; visit must close it. What went wrong
/// (InitInstance returned true, the wait timed out, the window never showed), or an empty
/// string.
QString RunProgram(CSimulatorApp& app, const std::function<void(CSimulatorDlg*)>& visit);

/// Points QSettings at a fresh temporary directory for the test program's life, so that no
/// test reads or leaves the user's settings (the run explorer keeps its own there).
void UseScratchSettings();

} // namespace vorlik::test

/// main() for a window test: the program's own application object, then the test class.
#define VORLIK_TEST_MAIN(TestClass)                                                                \
  int main(int argc, char** argv) {                                                                \
    vorlik::CSimulatorApp app(argc, argv);                                                         \
    vorlik::test::UseScratchSettings();                                                            \
    TestClass test;                                                                                \
    return QTest::qExec(&test, argc, argv);                                                        \
  }
