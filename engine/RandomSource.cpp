/*
 * Derives the start-up seed from the current UTC time: hour 10, second 30 on day 5 gives 1500.
 */
#include "engine/RandomSource.h"

#include <ctime>

namespace vorlik {

std::uint32_t SeedFromClock() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  return SeedFromUtc(static_cast<std::uint32_t>(utc.tm_hour),
                     static_cast<std::uint32_t>(utc.tm_sec),
                     static_cast<std::uint32_t>(utc.tm_mday));
}

} // namespace vorlik
