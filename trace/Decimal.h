#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

/// Decimal numbers written straight into a buffer, shared by the library's text writers.
namespace vorlik::trace::detail {

/// Room for any number WriteUnsigned or WriteSigned writes: "-2147483648" or "4294967295".
inline constexpr std::size_t kMaxDecimal = 11;

/// "00" to "99", for two digits at a time.
inline constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> pairs{};
  for (std::size_t i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

inline std::size_t DecimalDigits(std::uint64_t v) {
  std::size_t n = 1;
  for (; v >= 10000; v /= 10000) {
    n += 4;
  }
  return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

inline char* WriteUnsigned(char* out, std::uint64_t v) {
  // The digits go straight to their places, from the last one back, two at a time.
  const std::size_t n = DecimalDigits(v);
  char* p = out + n;
  while (v >= 100) {
    const std::size_t pair = static_cast<std::size_t>(v % 100) * 2;
    v /= 100;
    *--p = kDigitPairs[pair + 1];
    *--p = kDigitPairs[pair];
  }
  if (v >= 10) {
    const std::size_t pair = static_cast<std::size_t>(v) * 2;
    *--p = kDigitPairs[pair + 1];
    *--p = kDigitPairs[pair];
  } else {
    *--p = static_cast<char>('0' + v);
  }
  return out + n;
}

inline char* WriteSigned(char* out, std::int32_t v) {
  // The magnitude as unsigned, so that -2147483648 needs no special case.
  std::uint32_t m = static_cast<std::uint32_t>(v);
  if (v < 0) {
    *out++ = '-';
    m = 0u - m;
  }
  return WriteUnsigned(out, m);
}

inline char* WriteText(char* out, std::string_view s) {
  std::memcpy(out, s.data(), s.size());
  return out + s.size();
}

inline void AppendUnsigned(std::string& out, std::uint64_t v) {
  char buf[20];
  out.append(buf, WriteUnsigned(buf, v));
}

inline void AppendSigned(std::string& out, std::int32_t v) {
  char buf[kMaxDecimal];
  out.append(buf, WriteSigned(buf, v));
}

/// One part of a text that Say appends: texts as they are, 32-bit pids signed, every other
/// number unsigned (the log's own rule), and 64-bit differences signed.
inline void Put(std::string& out, std::string_view s) {
  out.append(s);
}
inline void Put(std::string& out, const char* s) {
  out.append(s);
}
inline void Put(std::string& out, std::int32_t v) {
  AppendSigned(out, v);
}
inline void Put(std::string& out, std::uint32_t v) {
  AppendUnsigned(out, v);
}
inline void Put(std::string& out, std::int64_t v) {
  if (v < 0) {
    out.push_back('-');
    AppendUnsigned(out, static_cast<std::uint64_t>(-(v + 1)) + 1);
    return;
  }
  AppendUnsigned(out, static_cast<std::uint64_t>(v));
}

/// Appends each part in turn, by Put's rules.
template <class... P> void Say(std::string& out, const P&... parts) {
  (Put(out, parts), ...);
}

/// Appends the number of a log line as the worksheet shows it: right-aligned in a column
/// one wider than width digits (the digits of the last line), then two blanks.
inline void AppendLineNumber(std::string& out, std::uint64_t line, std::size_t width) {
  out.append(width - DecimalDigits(line) + 1, ' ');
  AppendUnsigned(out, line);
  out.append("  ");
}

/// The form of a Russian noun after the number n: one after 1, 21, 31, ...; few after 2 to
/// 4, 22 to 24, ...; many after 0, 5 to 20, 25 to 30, ... ("1 сегмент", "4 сегмента",
/// "11 сегментов").
constexpr std::string_view RussianPlural(std::uint64_t n, std::string_view one,
                                         std::string_view few, std::string_view many) {
  const std::uint64_t last = n % 10, lastTwo = n % 100;
  if (lastTwo >= 11 && lastTwo <= 14) {
    return many;
  }
  return last == 1 ? one : last >= 2 && last <= 4 ? few : many;
}

/// The form of an English word after the number n: one after 1, other after any other.
constexpr std::string_view EnglishPlural(std::uint64_t n, std::string_view one,
                                         std::string_view other) {
  return n == 1 ? one : other;
}

} // namespace vorlik::trace::detail
