#pragma once

#include <cstdint>

namespace vorlik {

/// The one source of random draws: a 32-bit linear congruential generator whose values are
/// bits 16 to 30 of the state, 0 to 32767.
class RandomSource {
public:
  void Seed(std::uint32_t value) noexcept { State_ = value; }

  std::uint32_t Next() noexcept {
    State_ = State_ * 214013u + 2531011u;
    return (State_ >> 16) & 0x7FFFu;
  }

  std::uint32_t State() const noexcept { return State_; }

private:
  std::uint32_t State_ = 0;
};

/// The start-up seed from a UTC time: hour (0-23) x second (0-59) x day of the month (1-31).
constexpr std::uint32_t SeedFromUtc(std::uint32_t hour, std::uint32_t second,
                                    std::uint32_t day) noexcept {
  return hour * second * day;
}

/// SeedFromUtc of the system clock now.
std::uint32_t SeedFromClock();

} // namespace vorlik
