/*
 * Checks the decimal writers against std::to_string, which serves as the reference for both the
 * unsigned and the signed form. Each result goes into a fresh string, so a failure points to one
 * number.
 */
#include "trace/Decimal.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace vorlik::trace::detail {
namespace {

// Every change in the number of digits, where a digit count or a digit pair can be off.
TEST(Decimal, WritesEveryLengthOfNumber) {
  const std::uint64_t powers[] = {1,
                                  10,
                                  100,
                                  1000,
                                  10000,
                                  100000,
                                  1000000,
                                  10000000,
                                  100000000,
                                  1000000000,
                                  10000000000,
                                  100000000000000000u,
                                  10000000000000000000u};
  for (const std::uint64_t p : powers) {
    // For p = 1 the first value is 0, the shortest input. For the last power p * 5 + 55 wraps
    // modulo 2^64 to 13106511852580896823, which is well defined for unsigned numbers and still
    // has 20 digits.
    for (const std::uint64_t v : {p - 1, p, p + 1, p * 5 + 55}) {
      std::string out;
      AppendUnsigned(out, v);
      EXPECT_EQ(out, std::to_string(v));
    }
  }
  std::string top;
  AppendUnsigned(top, UINT64_MAX);
  EXPECT_EQ(top, "18446744073709551615");
  // INT32_MIN is here because its magnitude, 2147483648, does not fit in an int32.
  for (const std::int32_t v : {0, 7, -7, 99, -100, INT32_MAX, INT32_MIN}) {
    std::string out;
    AppendSigned(out, v);
    EXPECT_EQ(out, std::to_string(v));
  }
}

} // namespace
} // namespace vorlik::trace::detail
