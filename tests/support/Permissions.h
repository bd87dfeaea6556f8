#pragma once

// Root passes over file permissions through three capabilities. A test of what permissions
// refuse takes them away, so that it runs as root as it does for any user, wherever the
// clone lies.
#include <cstdint>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace vorlik::test {

inline constexpr int kPermissionOverrides[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

struct CapabilitySets {
  __user_cap_header_struct Header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct Data[_LINUX_CAPABILITY_U32S_3]{};

  bool Get() { return ::syscall(SYS_capget, &Header, Data) == 0; }
  bool Set() { return ::syscall(SYS_capset, &Header, Data) == 0; }
  /// Clears cap in the effective set, and also in the permitted and inheritable ones when
  /// everywhere is set.
  void Clear(int cap, bool everywhere) {
    const auto bit = ~(std::uint32_t{1} << (cap % 32));
    Data[cap / 32].effective &= bit;
    if (everywhere) {
      Data[cap / 32].permitted &= bit;
      Data[cap / 32].inheritable &= bit;
    }
  }
};

/// For a child about to execute another program: takes the overrides out of all its sets
/// and its bounding set, so that the program does not get them back either. False when the
/// system does not let it (no CAP_SETPCAP, for one).
inline bool DropPermissionOverride() {
  CapabilitySets sets;
  if (!sets.Get()) {
    return false;
  }
  for (const int cap : kPermissionOverrides) {
    if (::prctl(PR_CAPBSET_DROP, cap, 0, 0, 0) != 0 && ::prctl(PR_CAPBSET_READ, cap) != 0) {
      return false;
    }
    sets.Clear(cap, true);
  }
  return sets.Set();
}

/// While it lives, this thread works without the overrides (their effective bits); they
/// come back when it ends. Active() is false when they could not be taken away.
class WithoutPermissionOverride {
public:
  WithoutPermissionOverride() {
    if (!Saved_.Get()) {
      return;
    }
    CapabilitySets reduced = Saved_;
    for (const int cap : kPermissionOverrides) {
      reduced.Clear(cap, false);
    }
    Active_ = reduced.Set();
  }
  ~WithoutPermissionOverride() {
    if (Active_) {
      Saved_.Set();
    }
  }
  WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
  WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

  bool Active() const { return Active_; }

private:
  CapabilitySets Saved_;
  bool Active_ = false;
};

} // namespace vorlik::test
