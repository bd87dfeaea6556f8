#pragma once

#include <array>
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
/// (a '%' inside the text is not interpreted). IntMask has bit k set when placeholder k is
/// "%i", so that the kinds of the arguments are checked against it at compile time.
template <std::size_t Bytes, std::size_t Slots, std::uint64_t IntMask> struct LogFormat {
  /// The literal runs, concatenated, without the placeholders.
  std::array<char, Bytes> Text{};
  /// Offset in Text where literal run k begins; run k ends where run k + 1 begins.
  std::array<std::uint16_t, Slots + 2> RunStart{};
  static_assert(Slots <= 64, "IntMask holds 64 placeholders");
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

template <Utf8Literal L> consteval std::uint64_t IntSlotMask() {
  std::uint64_t mask = 0;
  std::size_t slot = 0;
  for (std::size_t i = 0; i + 1 < L.Size; ++i) {
    if (L.Chars[i] == u8'%') {
      if (L.Chars[i + 1] == u8'i') {
        mask |= std::uint64_t{1} << slot;
      }
      ++slot;
      ++i;
    }
  }
  return mask;
}

} // namespace detail

/// Builds the LogFormat of a UTF-8 literal at compile time.
template <Utf8Literal L> consteval auto MakeLogFormat() {
  constexpr std::size_t slotCount = detail::CountSlots<L>();
  constexpr std::size_t bytes = Cp1251Length<L>() - 2 * slotCount;
  LogFormat<bytes, slotCount, detail::IntSlotMask<L>()> f;
  std::size_t n = 0;
  std::size_t slot = 0;
  f.RunStart[0] = 0;
  for (std::size_t i = 0; i < L.Size;) {
    if (L.Chars[i] == u8'%') {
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

template <class T> inline char* WriteArg(char* out, const T& a) {
  if constexpr (std::integral<T>) {
    // A 32-bit value shows as signed: 2^31 and above render negative.
    return WriteInt(out, static_cast<std::int32_t>(a));
  } else {
    const std::string_view s(a);
    if (!s.empty()) {
      std::memcpy(out, s.data(), s.size());
    }
    return out + s.size();
  }
}

/// True when every argument has the kind of its placeholder: an integer for "%i", a text for
/// "%s", and as many arguments as placeholders.
template <std::size_t Slots, std::uint64_t IntMask, class... Args> consteval bool KindsMatch() {
  if (sizeof...(Args) != Slots) {
    return false;
  }
  std::size_t k = 0;
  bool match = true;
  ((match = match && (((IntMask >> k) & 1) != 0) == std::integral<Args>, ++k), ...);
  return match;
}

inline char* WriteRun(char* out, std::string_view run) {
  if (!run.empty()) {
    std::memcpy(out, run.data(), run.size());
  }
  return out + run.size();
}

} // namespace detail

/// Upper bound of the bytes that formatting f with args produces.
template <std::size_t B, std::size_t S, std::uint64_t M, LogArgument... Args>
requires(detail::KindsMatch<S, M, Args...>()) constexpr std::size_t
    FormattedMaxSize(const LogFormat<B, S, M>&, const Args&... args) {
  return B + (std::size_t{0} + ... + detail::MaxChars(args));
}

/// Formats f with args into out, which must hold FormattedMaxSize bytes; returns the end.
/// Arguments of the wrong kind or number do not compile.
template <std::size_t B, std::size_t S, std::uint64_t M, LogArgument... Args>
requires(detail::KindsMatch<S, M, Args...>()) char* FormatInto(char* out,
                                                               const LogFormat<B, S, M>& f,
                                                               const Args&... args) {
  std::size_t k = 0;
  out = detail::WriteRun(out, f.Run(0));
  ((out = detail::WriteArg(out, args), out = detail::WriteRun(out, f.Run(k + 1)), ++k), ...);
  return out;
}

} // namespace vorlik
