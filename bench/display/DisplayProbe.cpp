// Drives a running vorlik from outside, on a real X server, and times what a person sees:
// from the X server's time of a key press to the last repaint that follows it, as the
// server's damage notifications report them. run-display-bench.py starts the server, the
// window manager and the program, and sums the figures up.
//
//   vorlik-display-probe wait-wm [--timeout-ms T]
//   vorlik-display-probe measure --pid P [--fields N,D,M,S] [--starts K] [--steps K]
//                                [--quiet-ms Q] [--timeout-ms T]
//
// measure prints one line per sample on standard output:
//   start TOTAL_MS EXPLORER_MS CPU_MS    (Enter on the main window's Start button)
//   step TOTAL_MS EXPLORER_MS CPU_MS     (Right in the run explorer)
// TOTAL_MS ends at the last damage anywhere on the screen, EXPLORER_MS at the explorer's
// last damage; CPU_MS is the program's processor time over the sample. A sample ends when
// the screen has had no damage for Q ms.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XInput2.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <dirent.h>
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr const char* kMainTitle = "Vorlik";
constexpr const char* kExplorerTitle = "Vorlik run explorer";

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

/// Processor time of every thread of pid, in ms (the scheduler's own count, in ns).
double CpuMs(long pid) {
  const std::string dir = "/proc/" + std::to_string(pid) + "/task";
  DIR* tasks = opendir(dir.c_str());
  if (tasks == nullptr) {
    throw Failure("the program (pid " + std::to_string(pid) + ") is gone");
  }
  double ns = 0;
  while (const dirent* entry = readdir(tasks)) {
    if (entry->d_name[0] == '.') {
      continue;
    }
    std::ifstream stat(dir + "/" + entry->d_name + "/schedstat");
    double onCpu = 0;
    if (stat >> onCpu) {
      ns += onCpu;
    }
  }
  closedir(tasks);
  return ns / 1e6;
}

/// Xlib's own handler, which reports an error and ends the process.
XErrorHandler DefaultErrorHandler = nullptr;

/// A window can go between the listing of a tree and a question about it (another program's
/// window closing, or one of the programs that the benchmark started before): its BadWindow
/// is no failure, the window is simply not there any more. Any other error is Xlib's.
int IgnoreGoneWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) {
    return 0;
  }
  return DefaultErrorHandler(display, error);
}

/// Server times are 32-bit milliseconds that wrap.
long Elapsed(Time from, Time to) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(to - from));
}

class Probe {
public:
  Probe() : Display_(XOpenDisplay(nullptr)) {
    if (Display_ == nullptr) {
      throw Failure("cannot open the X display (DISPLAY is \"" +
                    std::string(std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "") + "\")");
    }
    Root_ = DefaultRootWindow(Display_);
    DefaultErrorHandler = XSetErrorHandler(IgnoreGoneWindows);
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XDamageQueryExtension(Display_, &DamageEvent_, &error)) {
      throw Failure("the X server has no DAMAGE extension");
    }
    XDamageQueryVersion(Display_, &major, &minor);
    int event = 0;
    if (!XTestQueryExtension(Display_, &event, &error, &major, &minor)) {
      throw Failure("the X server has no XTEST extension");
    }
    if (!XQueryExtension(Display_, "XInputExtension", &XiOpcode_, &event, &error)) {
      throw Failure("the X server has no XInput extension");
    }
    major = 2;
    minor = 2;
    if (XIQueryVersion(Display_, &major, &minor) != Success) {
      throw Failure("the X server has no XInput 2");
    }
    // Raw key events reach the root whichever window has the focus, with the server's time.
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XIEventMask mask{XIAllDevices, sizeof bits, bits};
    XISelectEvents(Display_, Root_, &mask, 1);
    ScreenDamage_ = XDamageCreate(Display_, Root_, XDamageReportRawRectangles);
    XSync(Display_, False);
  }
  ~Probe() { XCloseDisplay(Display_); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  Atom Intern(const char* name) { return XInternAtom(Display_, name, False); }

  bool HasWindowManager() {
    const auto check = CardinalProperty(Root_, Intern("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW);
    return check.has_value() && *check != 0;
  }

  /// The viewable client window of pid whose title is title, or 0.
  Window FindWindow(const std::string& title, long pid) {
    Window found = 0;
    Walk(Root_, [&](Window w) {
      if (found != 0 || Title(w) != title) {
        return;
      }
      const auto owner = CardinalProperty(w, Intern("_NET_WM_PID"), XA_CARDINAL);
      XWindowAttributes attributes{};
      if (owner && static_cast<long>(*owner) == pid &&
          XGetWindowAttributes(Display_, w, &attributes) && attributes.map_state == IsViewable) {
        found = w;
      }
    });
    return found;
  }

  Window WaitForWindow(const std::string& title, long pid, int timeoutMs) {
    const auto start = Clock::now();
    for (;;) {
      if (const Window w = FindWindow(title, pid)) {
        return w;
      }
      if (MsSince(start) > timeoutMs) {
        throw Failure("no window \"" + title + "\" of pid " + std::to_string(pid) + " appeared");
      }
      CpuMs(pid); // fails once the program has exited
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void WatchExplorer(Window explorer) {
    ExplorerDamage_ = XDamageCreate(Display_, explorer, XDamageReportRawRectangles);
  }

  /// Gives w the focus and waits until the screen is still with the focus there. The
  /// program activates its own windows as they open, so a request can be overtaken: it is
  /// repeated until the focus stays.
  void Focus(Window w, int quietMs, int timeoutMs) {
    const auto start = Clock::now();
    for (;;) {
      RequestActivation(w);
      const auto asked = Clock::now();
      while (!HasFocus(w) && MsSince(asked) < 250) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      if (HasFocus(w)) {
        WaitQuiet(quietMs, timeoutMs);
        if (HasFocus(w)) {
          return;
        }
      }
      if (MsSince(start) > timeoutMs) {
        throw Failure("the window manager did not give the focus to window " + std::to_string(w));
      }
    }
  }

  /// Whether the input focus is on w or inside it.
  bool HasFocus(Window w) {
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(Display_, &focus, &revert);
    // The focus may sit on a child of the client window.
    while (focus != 0 && focus != PointerRoot && focus != Root_) {
      if (focus == w) {
        return true;
      }
      Window root = 0;
      Window parent = 0;
      Window* children = nullptr;
      unsigned count = 0;
      if (!XQueryTree(Display_, focus, &root, &parent, &children, &count)) {
        return false;
      }
      if (children != nullptr) {
        XFree(children);
      }
      focus = parent;
    }
    return false;
  }

  void Tap(KeySym sym) {
    const KeyCode code = XKeysymToKeycode(Display_, sym);
    if (code == 0) {
      throw Failure("the keyboard map has no key for keysym " + std::to_string(sym));
    }
    XTestFakeKeyEvent(Display_, code, True, 0);
    XTestFakeKeyEvent(Display_, code, False, 0);
    XFlush(Display_);
  }

  void Type(std::string_view digits) {
    for (const char c : digits) {
      Tap(XK_0 + (c - '0'));
    }
  }

  struct Sample {
    long TotalMs = 0;
    long ExplorerMs = -1; // no explorer damage
  };

  /// Reads events until the screen has had no damage for quietMs.
  void WaitQuiet(int quietMs, int timeoutMs) { Collect(std::nullopt, quietMs, timeoutMs); }

  /// Taps sym and times it: from the server's time of its press to the last damage.
  Sample Measure(KeySym sym, int quietMs, int timeoutMs) {
    const KeyCode code = XKeysymToKeycode(Display_, sym);
    Tap(sym);
    return Collect(code, quietMs, timeoutMs);
  }

private:
  /// Asks the window manager to activate w, as a pager would.
  void RequestActivation(Window w) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = w;
    event.xclient.message_type = Intern("_NET_ACTIVE_WINDOW");
    event.xclient.format = 32;
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(Display_, Root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(Display_);
  }

  Sample Collect(std::optional<KeyCode> pressed, int quietMs, int timeoutMs) {
    const auto start = Clock::now();
    auto lastDamage = start;
    std::optional<Time> pressTime;
    std::optional<Time> lastScreen;
    std::optional<Time> lastExplorer;
    const int fd = ConnectionNumber(Display_);
    for (;;) {
      while (XPending(Display_) > 0) {
        XEvent event;
        XNextEvent(Display_, &event);
        if (event.type == DamageEvent_ + XDamageNotify) {
          const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
          // Damage that came before the press belongs to what went before.
          if (pressed && !pressTime) {
            continue;
          }
          lastDamage = Clock::now();
          if (damage.damage == ScreenDamage_) {
            lastScreen = damage.timestamp;
          } else if (damage.damage == ExplorerDamage_) {
            lastExplorer = damage.timestamp;
          }
          continue;
        }
        XGenericEventCookie& cookie = event.xcookie;
        if (cookie.type == GenericEvent && cookie.extension == XiOpcode_ &&
            XGetEventData(Display_, &cookie)) {
          const auto* raw = static_cast<const XIRawEvent*>(cookie.data);
          if (cookie.evtype == XI_RawKeyPress && pressed && !pressTime && raw->detail == *pressed) {
            pressTime = raw->time;
            lastDamage = Clock::now();
          }
          XFreeEventData(Display_, &cookie);
        }
      }
      const bool waiting = pressed && !pressTime;
      if (!waiting && MsSince(lastDamage) >= quietMs) {
        break;
      }
      if (MsSince(start) > timeoutMs) {
        throw Failure(waiting ? "the server never reported the key press"
                              : "the screen did not settle within " + std::to_string(timeoutMs) +
                                    " ms");
      }
      const double left = waiting ? 10.0 : quietMs - MsSince(lastDamage);
      pollfd p{fd, POLLIN, 0};
      poll(&p, 1, static_cast<int>(left) + 1);
    }
    Sample sample;
    if (!pressed) {
      return sample;
    }
    if (!lastScreen) {
      throw Failure("nothing was repainted after the key press");
    }
    sample.TotalMs = Elapsed(*pressTime, *lastScreen);
    if (lastExplorer) {
      sample.ExplorerMs = Elapsed(*pressTime, *lastExplorer);
    }
    return sample;
  }

  void Walk(Window w, const std::function<void(Window)>& visit) {
    visit(w);
    Window root = 0;
    Window parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(Display_, w, &root, &parent, &children, &count)) {
      return;
    }
    const std::vector<Window> list(children, children + count);
    if (children != nullptr) {
      XFree(children);
    }
    for (const Window child : list) {
      Walk(child, visit);
    }
  }

  std::string Title(Window w) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    std::string title;
    if (XGetWindowProperty(Display_, w, Intern("_NET_WM_NAME"), 0, 1024, False,
                           Intern("UTF8_STRING"), &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
      title.assign(reinterpret_cast<const char*>(data), count);
      XFree(data);
      return title;
    }
    char* name = nullptr;
    if (XFetchName(Display_, w, &name) && name != nullptr) {
      title = name;
      XFree(name);
    }
    return title;
  }

  std::optional<unsigned long> CardinalProperty(Window w, Atom property, Atom wanted) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(Display_, w, property, 0, 1, False, wanted, &type, &format, &count,
                           &after, &data) != Success ||
        data == nullptr) {
      return std::nullopt;
    }
    std::optional<unsigned long> value;
    if (type == wanted && format == 32 && count == 1) {
      value = *reinterpret_cast<const unsigned long*>(data);
    }
    XFree(data);
    return value;
  }

  Display* Display_;
  Window Root_ = 0;
  int DamageEvent_ = 0;
  int XiOpcode_ = 0;
  Damage ScreenDamage_ = 0;
  Damage ExplorerDamage_ = 0;
};

struct Options {
  std::string Command;
  long Pid = 0;
  std::vector<std::string> Fields; // processes, duration, memory, segment
  int Starts = 1;
  int Steps = 0;
  int QuietMs = 150;
  int TimeoutMs = 10000;
};

int ToInt(const std::string& text, const char* what) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || value < 0 || value > 1000000000) {
    throw Failure(std::string("bad ") + what + ": \"" + text + "\"");
  }
  return static_cast<int>(value);
}

Options Parse(int argc, char** argv) {
  if (argc < 2) {
    throw Failure("usage: vorlik-display-probe wait-wm|measure [options]");
  }
  Options o;
  o.Command = argv[1];
  for (int i = 2; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) {
      throw Failure("option " + arg + " needs a value");
    }
    const std::string value = argv[++i];
    if (arg == "--pid") {
      o.Pid = ToInt(value, "pid");
    } else if (arg == "--fields") {
      std::string field;
      for (const char c : value + ",") {
        if (c != ',') {
          if (c < '0' || c > '9') {
            throw Failure("fields are digits separated by commas: \"" + value + "\"");
          }
          field += c;
          continue;
        }
        o.Fields.push_back(field);
        field.clear();
      }
      if (o.Fields.size() != 4) {
        throw Failure("--fields takes four numbers: processes, duration, memory, segment");
      }
    } else if (arg == "--starts") {
      o.Starts = ToInt(value, "start count");
    } else if (arg == "--steps") {
      o.Steps = ToInt(value, "step count");
    } else if (arg == "--quiet-ms") {
      o.QuietMs = ToInt(value, "quiet time");
    } else if (arg == "--timeout-ms") {
      o.TimeoutMs = ToInt(value, "timeout");
    } else {
      throw Failure("unknown option " + arg);
    }
  }
  if (o.Command == "measure" && o.Pid == 0) {
    throw Failure("measure needs --pid");
  }
  return o;
}

void Print(const char* kind, const Probe::Sample& sample, double cpuMs) {
  std::printf("%s %ld %ld %.1f\n", kind, sample.TotalMs, sample.ExplorerMs, cpuMs);
  std::fflush(stdout);
}

void Measure(Probe& probe, const Options& o) {
  const Window main = probe.WaitForWindow(kMainTitle, o.Pid, o.TimeoutMs);
  const Window explorer = probe.WaitForWindow(kExplorerTitle, o.Pid, o.TimeoutMs);
  probe.WatchExplorer(explorer);
  probe.Focus(main, o.QuietMs, o.TimeoutMs);
  if (!o.Fields.empty()) {
    // The focus starts on Start; the tab order goes Start, Exit, the log, then memory,
    // segment, processes and duration, and back to Start. A field reached by Tab has its
    // text selected, so typing replaces it.
    for (int i = 0; i < 3; ++i) {
      probe.Tap(XK_Tab);
    }
    const std::string order[] = {o.Fields[2], o.Fields[3], o.Fields[0], o.Fields[1]};
    for (const std::string& value : order) {
      probe.Type(value);
      probe.Tap(XK_Tab);
    }
    probe.WaitQuiet(o.QuietMs, o.TimeoutMs);
  }
  for (int i = 0; i < o.Starts; ++i) {
    if (!probe.HasFocus(main)) {
      throw Failure("the main window lost the focus");
    }
    const double cpu = CpuMs(o.Pid);
    const Probe::Sample sample = probe.Measure(XK_Return, o.QuietMs, o.TimeoutMs);
    Print("start", sample, CpuMs(o.Pid) - cpu);
    if (sample.ExplorerMs < 0) {
      throw Failure("the run explorer did not repaint after Start");
    }
  }
  if (o.Steps == 0) {
    return;
  }
  // The explorer keeps its event table focused after each run.
  probe.Focus(explorer, o.QuietMs, o.TimeoutMs);
  for (int i = 0; i < o.Steps; ++i) {
    if (!probe.HasFocus(explorer)) {
      throw Failure("the run explorer lost the focus");
    }
    const double cpu = CpuMs(o.Pid);
    const Probe::Sample sample = probe.Measure(XK_Right, o.QuietMs, o.TimeoutMs);
    Print("step", sample, CpuMs(o.Pid) - cpu);
    if (sample.ExplorerMs < 0) {
      throw Failure("the run explorer did not repaint after Right");
    }
  }
}

} // namespace

int main(int argc, char** argv) {
  try {
    const Options o = Parse(argc, argv);
    Probe probe;
    if (o.Command == "wait-wm") {
      const auto start = Clock::now();
      while (!probe.HasWindowManager()) {
        if (MsSince(start) > o.TimeoutMs) {
          throw Failure("no window manager came up");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      return 0;
    }
    if (o.Command == "measure") {
      Measure(probe, o);
      return 0;
    }
    throw Failure("unknown command " + o.Command);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "vorlik-display-probe: %s\n", e.what());
    return 1;
  }
}
