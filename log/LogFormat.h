#pragma once

#include <array>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "log/Cp1251.h"

namespace vorlik {

/// A printf-style format string of the log, held as code page 1251 bytes and split at
/// compile time into literal runs and placeholders. Only two placeholders exist: "%i", a
/// 32-bit integer shown as a signed decimal number, and "%s", a text inserted unchanged
/// (a '%' inside the text is not interpreted).
template <std::size_t Bytes, std::size_t Slots> struct LogFormat {
  /// The literal runs, concatenated, without the placeholders.
  std::array<char, Bytes> Text{};
  /// Offset in Text where literal run k begins; run k ends where run k + 1 begins.
  std::array<std::uint16_t, Slots + 2> RunStart{};
  /// 'i' or 's' for each placeholder, in order.
  std::array<char, Slots> Kinds{};

  static constexpr std::size_t kSlots = Slots;
  static constexpr std::size_t kLiteralBytes = Bytes;

  constexpr std::string_view Run(std::size_t k) const {
    return {Text.data() + RunStart[k], static_cast<std::size_t>(RunStart[k + 1] - RunStart[k])};
  }
};

namespace detail {

template <Utf8Literal L> consteval std::size_t CountSlots() {
  std::size_t slotCount = 0;
  for (std::size_t i = 0; i < L.Size; ++i) {
    if (L.Chars[i] != u8'%') {
      continue;
    }
    if (i + 1 >= L.Size || (L.Chars[i + 1] != u8'i' && L.Chars[i + 1] != u8's')) {
      throw "only %i and %s are allowed in a log format";
    }
    ++slotCount;
    ++i;
  }
  return slotCount;
}

} // namespace detail

/// Builds the LogFormat of a UTF-8 literal at compile time.
template <Utf8Literal L> consteval auto MakeLogFormat() {
  constexpr std::size_t slotCount = detail::CountSlots<L>();
  constexpr std::size_t bytes = Cp1251Length<L>() - 2 * slotCount;
  LogFormat<bytes, slotCount> f;
  std::size_t n = 0;
  std::size_t slot = 0;
  f.RunStart[0] = 0;
  for (std::size_t i = 0; i < L.Size;) {
    if (L.Chars[i] == u8'%') {
      f.Kinds[slot] = static_cast<char>(L.Chars[i + 1]);
      ++slot;
      f.RunStart[slot] = static_cast<std::uint16_t>(n);
      i += 2;
      continue;
    }
    f.Text[n++] = Cp1251FromCodePoint(DecodeUtf8(L.Chars, i));
  }
  f.RunStart[slotCount + 1] = static_cast<std::uint16_t>(n);
  return f;
}

/// The log format of a UTF-8 literal: `LogFmt<u8"Процесс %i%s">`.
template <Utf8Literal L> inline constexpr auto LogFmt = MakeLogFormat<L>();

/// An argument of a log format: a 32-bit integer for "%i" or a text for "%s".
template <class T>
concept LogArgument = std::same_as<T, std::int32_t> || std::same_as<T, std::uint32_t> ||
    std::convertible_to<const T&, std::string_view>;

namespace detail {

inline constexpr std::size_t kMaxIntChars = 11; // "-2147483648"

template <class T> constexpr std::size_t MaxChars(const T& a) {
  if constexpr (std::integral<T>) {
    return kMaxIntChars;
  } else {
    return std::string_view(a).size();
  }
}

/// Writes v as a signed decimal number at out; returns the end.
inline char* WriteInt(char* out, std::int32_t v) {
  // Work on the magnitude as unsigned, so that -2147483648 needs no special case.
  std::uint32_t m = static_cast<std::uint32_t>(v);
  if (v < 0) {
    *out++ = '-';
    m = 0u - m;
  }
  char tmp[10];
  char* t = tmp + sizeof tmp;
  do {
    *--t = static_cast<char>('0' + m % 10);
    m /= 10;
  } while (m != 0);
  const std::size_t len = static_cast<std::size_t>(tmp + sizeof tmp - t);
  std::memcpy(out, t, len);
  return out + len;
}

template <class T> inline char* WriteArg(char* out, char kind, const T& a) {
  if constexpr (std::integral<T>) {
    assert(kind == 'i');
    (void)kind;
    // A 32-bit value shows as signed: 2^31 and above render negative.
    return WriteInt(out, static_cast<std::int32_t>(a));
  } else {
    assert(kind == 's');
    (void)kind;
    const std::string_view s(a);
    if (!s.empty()) {
      std::memcpy(out, s.data(), s.size());
    }
    return out + s.size();
  }
}

inline char* WriteRun(char* out, std::string_view run) {
  if (!run.empty()) {
    std::memcpy(out, run.data(), run.size());
  }
  return out + run.size();
}

} // namespace detail

/// Upper bound of the bytes that formatting f with args produces.
template <std::size_t B, std::size_t S, LogArgument... Args>
constexpr std::size_t FormattedMaxSize(const LogFormat<B, S>&, const Args&... args) {
  return B + (std::size_t{0} + ... + detail::MaxChars(args));
}

/// Formats f with args into out, which must hold FormattedMaxSize bytes; returns the end.
template <std::size_t B, std::size_t S, LogArgument... Args>
char* FormatInto(char* out, const LogFormat<B, S>& f, const Args&... args) {
  static_assert(sizeof...(Args) == S, "argument count differs from the format's placeholders");
  std::size_t k = 0;
  out = detail::WriteRun(out, f.Run(0));
  ((out = detail::WriteArg(out, f.Kinds[k], args), out = detail::WriteRun(out, f.Run(k + 1)), ++k),
   ...);
  return out;
}

} // namespace vorlik
