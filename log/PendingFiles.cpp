/*
 * Keeps a fixed table of directory descriptors and file names that a signal handler unlinks before
 * the process dies. Add claims a slot, fills it and publishes it; Remove frees it once the file is
 * renamed or gone. The slot's atomic state is all that coordinates them with the handler, which
 * takes no lock. A Guard should span both the file's creation and its Add.
 */
#include "log/PendingFiles.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace vorlik {
namespace {

constexpr int kSlots = 32;
constexpr std::size_t kMaxName = 256; // NAME_MAX and its terminator

// kFilling marks a slot that is claimed but whose name may be half copied; the handler skips it.
enum State : int { kFree, kFilling, kListed };

struct Slot {
  std::atomic<int> State{kFree};
  int DirFd = -1;
  char Name[kMaxName] = {};
};

static_assert(std::atomic<int>::is_always_lock_free, "read from a signal handler");

// The one list of the process: a signal handler can reach nothing else.
Slot Slots[kSlots];
// What the handler writes to standard error first.
std::atomic<const char*> Farewell{nullptr};

static_assert(std::atomic<const char*>::is_always_lock_free, "read from a signal handler");

void RemoveAndDie(int signal) {
  const int saved = errno;
  if (const char* bytes = Farewell.load(std::memory_order_acquire); bytes != nullptr) {
    (void)!::write(STDERR_FILENO, bytes, std::strlen(bytes));
  }
  for (Slot& s : Slots) {
    if (s.State.load(std::memory_order_acquire) == kListed) {
      (void)::unlinkat(s.DirFd, s.Name, 0);
    }
  }
  // The default action must be back before the raise, or the signal would enter this handler
  // again.
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  (void)::sigaction(signal, &dfl, nullptr);
  // Blocked while this handler runs, the signal ends the program as it returns.
  (void)::raise(signal);
  errno = saved;
}

} // namespace

PendingFiles::Guard::Guard() noexcept {
  sigset_t held;
  sigemptyset(&held);
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    sigaddset(&held, signal);
  }
  (void)::pthread_sigmask(SIG_BLOCK, &held, &Saved_);
}

// Restores the earlier mask instead of unblocking the four signals, so guards can nest.
PendingFiles::Guard::~Guard() {
  (void)::pthread_sigmask(SIG_SETMASK, &Saved_, nullptr);
}

int PendingFiles::Add(int dirFd, const char* name) noexcept {
  const std::size_t length = std::strlen(name);
  // 255 bytes still fit with the terminator; 256 are refused.
  if (length >= kMaxName) {
    return -1;
  }
  for (int i = 0; i < kSlots; ++i) {
    int expected = kFree;
    if (Slots[i].State.compare_exchange_strong(expected, kFilling, std::memory_order_acquire)) {
      // The descriptor is not duplicated, so it must stay open until Remove.
      Slots[i].DirFd = dirFd;
      std::memcpy(Slots[i].Name, name, length + 1);
      // Release pairs with the handler's acquire: whoever sees kListed sees the whole name.
      Slots[i].State.store(kListed, std::memory_order_release);
      return i;
    }
  }
  return -1;
}

void PendingFiles::Remove(int slot) noexcept {
  if (slot >= 0 && slot < kSlots) {
    Slots[slot].State.store(kFree, std::memory_order_release);
  }
}

void PendingFiles::RemoveOnSignals() noexcept {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) {
      continue;
    }
    struct sigaction on {};
    on.sa_handler = RemoveAndDie;
    sigfillset(&on.sa_mask); // no other of them interrupts the removal
    on.sa_flags = SA_RESTART;
    (void)::sigaction(signal, &on, nullptr);
  }
}

void PendingFiles::SetSignalFarewell(const char* bytes) noexcept {
  Farewell.store(bytes, std::memory_order_release);
}

} // namespace vorlik
