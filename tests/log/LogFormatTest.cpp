// The log's printf-style formats: "%i" as a signed 32-bit number, "%s" inserted unchanged.
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "log/Cp1251.h"
#include "log/EventLog.h"
#include "log/LogFormat.h"

namespace vorlik {
namespace {

template <std::size_t B, std::size_t S, std::uint64_t M, class... Args>
std::string Format(const LogFormat<B, S, M>& f, const Args&... args) {
  EventLog log;
  log.AppendFormat(f, args...);
  return std::string(log.Text());
}

/// True when f can be formatted with arguments of types Args.
template <class F, class... Args>
concept Formattable = requires(char* out, const F& f, const Args&... args) {
  FormatInto(out, f, args...);
};

// An argument of the wrong kind or number is refused when the code is compiled, not by a
// check that a release build leaves out.
constexpr auto kIntThenText = LogFmt<u8"Процесс %i%s">;
using IntThenText = decltype(kIntThenText);
static_assert(Formattable<IntThenText, std::uint32_t, std::string_view>);
static_assert(Formattable<IntThenText, std::int32_t, const char*>);
static_assert(!Formattable<IntThenText, std::string_view, std::uint32_t>);
static_assert(!Formattable<IntThenText, std::uint32_t, std::uint32_t>);
static_assert(!Formattable<IntThenText, std::string_view, std::string_view>);
static_assert(!Formattable<IntThenText, std::uint32_t>);
static_assert(!Formattable<IntThenText, std::uint32_t, std::string_view, std::uint32_t>);

TEST(LogFormat, IntegersRenderAsSigned32Bit) {
  constexpr auto f = LogFmt<u8"<%i>">;
  struct Case {
    std::uint32_t Value;
    const char* Text;
  };
  const Case cases[] = {
      {0, "<0>"},
      {7, "<7>"},
      {1000000, "<1000000>"},
      {2147483647u, "<2147483647>"},
      {2147483648u, "<-2147483648>"},
      {4294967295u, "<-1>"},
      {4294967291u, "<-5>"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Format(f, c.Value), c.Text);
  }
  EXPECT_EQ(Format(f, std::int32_t{-2147483647 - 1}), "<-2147483648>");
  EXPECT_EQ(Format(f, std::int32_t{-10}), "<-10>");
}

TEST(LogFormat, TextsAreInsertedUnchanged) {
  constexpr auto f = LogFmt<u8"Процесс %i%s|%s">;
  const std::string text = Format(f, 3u, std::string_view("%i%s%%%n"), std::string_view("\r\n"));
  EXPECT_EQ(Cp1251ToUtf8(text), "Процесс 3%i%s%%%n|\r\n");
  EXPECT_EQ(Format(f, 3u, std::string_view(), std::string_view()),
            "\xCF\xF0\xEE\xF6\xE5\xF1\xF1 3|");
  // Bytes of code page 1251 and a zero byte go in as they are.
  EXPECT_EQ(Format(f, 0u, std::string_view("\xFF\0\x98", 3), std::string_view("\r\n")),
            std::string("\xCF\xF0\xEE\xF6\xE5\xF1\xF1 0\xFF\0\x98|\r\n", 15));
}

TEST(LogFormat, FormattedMaxSizeBoundsTheWorstCase) {
  constexpr auto f = LogFmt<u8"а%iб%iв%s">;
  static constexpr std::string_view s = "xyz";
  char out[FormattedMaxSize(f, std::int32_t{}, std::int32_t{}, s)];
  const char* end = FormatInto(out, f, std::int32_t{-2147483647 - 1}, 4294967295u, s);
  EXPECT_EQ(std::string_view(out, static_cast<std::size_t>(end - out)),
            "\xE0-2147483648\xE1-1\xE2xyz");
  EXPECT_LE(static_cast<std::size_t>(end - out), sizeof out);
}

} // namespace
} // namespace vorlik
