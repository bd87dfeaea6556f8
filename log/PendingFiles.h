#pragma once

#include <csignal>

namespace vorlik {

/// The named pending files of OutputFile that exist at this moment, so that a signal that
/// ends the program can remove them: without O_TMPFILE (some FUSE file systems, no
/// /proc/self/fd) the new content is a hidden file ".NAME.xxxxxxxxxx.tmp" beside the target,
/// which would otherwise stay. The list is the process's own, fixed in size and written
/// without locks, as a signal handler must read it; a file that finds it full is still
/// removed on every other way out.
class PendingFiles {
public:
  /// Holds back the signals that RemoveOnSignals handles while it lives, so that a file is
  /// created and listed as one step: a signal between the two would leave it behind.
  class Guard {
  public:
    Guard() noexcept;
    ~Guard();
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;

  private:
    sigset_t Saved_;
  };

  /// Adds name in the directory dirFd; returns the slot for Remove, or -1 when the list is
  /// full or the name too long.
  static int Add(int dirFd, const char* name) noexcept;
  /// Takes the slot out of the list (the file has been renamed or removed); -1 is ignored.
  static void Remove(int slot) noexcept;

  /// Installs handlers for SIGTERM, SIGINT, SIGHUP and SIGQUIT that remove every listed file
  /// with async-signal-safe calls and then end the program by the signal's default action,
  /// so that the exit status still names the signal. A signal that the program was started
  /// with ignored (nohup) stays ignored. SIGKILL cannot be caught: it can leave one such file,
  /// while the previous target stays whole.
  static void RemoveOnSignals() noexcept;

  /// Bytes that those handlers write to standard error before the program ends, such as
  /// the sequence that erases a progress line (a terminated C string that stays valid while
  /// set), or null for none, the default. Safe to call at any time from any thread.
  static void SetSignalFarewell(const char* bytes) noexcept;
};

} // namespace vorlik
