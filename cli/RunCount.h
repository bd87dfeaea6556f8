#pragma once

#include <cstdint>

namespace vorlik::cli {

/// Counts the runs of one invocation up to a total that may be any 32-bit value, the
/// largest included: the count never passes the total, so it cannot wrap.
class RunCount {
public:
  /// done runs of total have been played already (0 for a fresh count).
  explicit constexpr RunCount(std::uint32_t total, std::uint32_t done = 0) noexcept
      : Total_(total), Done_(done) {}

  /// True once every run has been played.
  constexpr bool Finished() const noexcept { return Done_ >= Total_; }
  /// True while the run about to be played is the last one.
  constexpr bool IsLast() const noexcept { return Total_ - Done_ == 1; }
  constexpr void Next() noexcept { ++Done_; }
  /// The number of the run about to be played, from 1; valid while not Finished.
  constexpr std::uint32_t Number() const noexcept { return Done_ + 1; }

private:
  std::uint32_t Total_;
  std::uint32_t Done_;
};

} // namespace vorlik::cli
