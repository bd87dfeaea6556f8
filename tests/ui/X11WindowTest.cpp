// The main window as an X11 window manager sees it (run under Xvfb on the xcb platform):
// a normal window, transient for nothing and not modal, so that the task bar shows it.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPushButton>
#include <QTest>

#include <xcb/xcb.h>

#include "TestSupport.h"
#include "ui/CSimulatorDlg.h"

namespace {

// xcb allocates replies with malloc and leaves them to the caller, so they need free, not delete;
// the unique_ptr does this on every return path.
struct FreeReply {
  void operator()(void* p) const { std::free(p); }
};

// Sends the request and waits for its reply. The 0 means the atom is created if the name is new,
// so XCB_ATOM_NONE comes back only when there is no reply.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
      c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

/// The 32-bit values of a window's property; empty when the window does not have it.
std::vector<std::uint32_t> Property(xcb_connection_t* c, xcb_window_t window, const char* name) {
  // The length 64 counts 32-bit units, so at most 64 values are read.
  const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, Atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64), nullptr));
  // A missing property still gets a reply, with format 0, so the format test covers that case as
  // well.
  if (!reply || reply->format != 32) {
    return {};
  }
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  // The length is in bytes: a single window id gives 4, and 4 / 4 is one value. The values are
  // copied out before the reply is freed.
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

/// A window's text property (such as _NET_WM_NAME); empty when the window does not have it.
QString TextProperty(xcb_connection_t* c, xcb_window_t window, const char* name) {
  // Here 256 units of 32 bits allow up to 1024 bytes of text.
  const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, Atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
      nullptr));
  if (!reply || reply->format != 8) {
    return {};
  }
  // The length is passed on because the property's data has no terminating zero.
  return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                           xcb_get_property_value_length(reply.get()));
}

bool Contains(const std::vector<std::uint32_t>& values, xcb_atom_t atom) {
  return std::find(values.begin(), values.end(), atom) != values.end();
}

} // namespace

// Each test records what it sees inside the visit and compares after RunProgram has returned: a
// failed check in the lambda would leave only the lambda, with the window still open.
class X11WindowTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() {
    // A skip in initTestCase skips the test functions too, so they can rely on an X11 connection.
    if (QGuiApplication::platformName() != QStringLiteral("xcb")) {
      QSKIP("needs the xcb platform (run under xvfb-run with QT_QPA_PLATFORM=xcb)");
    }
  }

  void mainWindowIsANormalWindow() {
    const vorlik::test::ScratchDirectory dir;
    auto* app = static_cast<vorlik::CSimulatorApp*>(QCoreApplication::instance());
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    QVERIFY(x11 != nullptr);
    xcb_connection_t* c = x11->connection();

    std::vector<std::uint32_t> transientFor;
    std::vector<std::uint32_t> state;
    std::vector<std::uint32_t> type;
    const QString failure = vorlik::test::RunProgram(*app, [&](vorlik::CSimulatorDlg* window) {
      const auto id = static_cast<xcb_window_t>(window->winId());
      // Read before Exit is clicked, since the X server drops a window's properties when the
      // window is destroyed.
      transientFor = Property(c, id, "WM_TRANSIENT_FOR");
      state = Property(c, id, "_NET_WM_STATE");
      type = Property(c, id, "_NET_WM_WINDOW_TYPE");
      window->findChild<QPushButton*>("exitButton")->click();
    });
    QCOMPARE(failure, QString());
    // An empty list means the property is absent, so the window is transient for nothing.
    QCOMPARE(transientFor, std::vector<std::uint32_t>{});
    QVERIFY(!Contains(state, Atom(c, "_NET_WM_STATE_MODAL")));
    QVERIFY(!type.empty());
    // The type property lists atoms in order of preference, so the first must be the normal type;
    // the check after it rules out a dialog type further down.
    QCOMPARE(type.front(), Atom(c, "_NET_WM_WINDOW_TYPE_NORMAL"));
    QVERIFY(!Contains(type, Atom(c, "_NET_WM_WINDOW_TYPE_DIALOG")));
  }

  // A failed Start's box, as the window manager sees it: titled with the program's name.
  void theErrorBoxHasTheProgramsName() {
    // Made before the mkdir below, which acts on the current directory.
    const vorlik::test::ScratchDirectory dir;
    QVERIFY(QDir().mkdir("vorlik.out")); // Start cannot open it
    auto* app = static_cast<vorlik::CSimulatorApp*>(QCoreApplication::instance());
    xcb_connection_t* c = app->nativeInterface<QNativeInterface::QX11Application>()->connection();
    QString title;
    QString netTitle;
    QString qtTitle;
    const QString failure = vorlik::test::RunProgram(*app, [&](vorlik::CSimulatorDlg* window) {
      // Must exist before Start is clicked: the click runs the box's modal loop and returns only
      // after this answer has closed the box.
      vorlik::test::ModalAnswerer answerer({[&](QWidget* box) {
        // Lets the event loop run while the titles reach the X server. At 200 ms it stays well
        // under the answerer's 5000 ms limit for a stuck box.
        QTest::qWait(200);
        const auto id = static_cast<xcb_window_t>(box->winId());
        qtTitle = box->windowTitle();
        title = TextProperty(c, id, "WM_NAME");
        netTitle = TextProperty(c, id, "_NET_WM_NAME");
        vorlik::test::ModalAnswerer::Close(box);
      }});
      window->findChild<QPushButton*>("startButton")->click();
      window->findChild<QPushButton*>("exitButton")->click();
    });
    QCOMPARE(failure, QString());
    // Taken from the running executable, because here the program is the test binary;
    // completeBaseName drops only the last suffix.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    QCOMPARE(qtTitle, name);
    QCOMPARE(netTitle, name);
    QCOMPARE(title, name);
  }
};

// The static_casts to CSimulatorApp above hold because this main() creates that application
// object.
VORLIK_TEST_MAIN(X11WindowTest)

#include "X11WindowTest.moc"
