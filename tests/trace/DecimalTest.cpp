/*
 * Checks the helpers that write integers as decimal text and pick the noun form after a number.
 * Integer output is compared with std::to_string for values around powers of ten and at the limits
 * of the types, so it needs no table of expected texts. The plural forms have no such reference
 * and are listed by hand for both languages.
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
    // From 10 on, p - 1 has one digit less than p, so both sides of the step are tried. For the
    // largest power p * 5 + 55 wraps modulo 2^64; the comparison still holds, as both writers get
    // the same v.
    for (const std::uint64_t v : {p - 1, p, p + 1, p * 5 + 55}) {
      std::string out;
      AppendUnsigned(out, v);
      EXPECT_EQ(out, std::to_string(v));
    }
  }
  std::string top;
  AppendUnsigned(top, UINT64_MAX);
  EXPECT_EQ(top, "18446744073709551615");
  // INT32_MIN has no positive counterpart in 32 bits, so a plain negation of it would overflow.
  for (const std::int32_t v : {0, 7, -7, 99, -100, INT32_MAX, INT32_MIN}) {
    std::string out;
    AppendSigned(out, v);
    EXPECT_EQ(out, std::to_string(v));
  }
}

// The three Russian forms at each of their edges, and the English two.
TEST(Decimal, PluralForms) {
  struct Case {
    std::uint64_t N;
    std::string_view Russian;
    std::string_view English;
  };
  // Numbers ending in 11 to 14 take the third form whatever their last digit: 21 and 101 take the
  // first, but 11 and 111 the third.
  const Case cases[] = {
      {0, "мест", "places"},    {1, "место", "place"},           {2, "места", "places"},
      {4, "места", "places"},   {5, "мест", "places"},           {11, "мест", "places"},
      {12, "мест", "places"},   {14, "мест", "places"},          {20, "мест", "places"},
      {21, "место", "places"},  {22, "места", "places"},         {111, "мест", "places"},
      {101, "место", "places"}, {4294967294, "места", "places"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RussianPlural(c.N, "место", "места", "мест"), c.Russian) << c.N;
    EXPECT_EQ(EnglishPlural(c.N, "place", "places"), c.English) << c.N;
  }
}

} // namespace
} // namespace vorlik::trace::detail
