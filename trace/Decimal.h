#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

/// Decimal numbers written straight into a buffer, shared by the library's text writers.
namespace vorlik::trace::detail {

/// Room for any number WriteUnsigned or WriteSigned writes: "-2147483648" or "4294967295".
inline constexpr std::size_t kMaxDecimal = 11;

inline char* WriteUnsigned(char* out, std::uint64_t v) {
  char tmp[20];
  char* t = tmp + sizeof tmp;
  do {
    *--t = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  const std::size_t n = static_cast<std::size_t>(tmp + sizeof tmp - t);
  std::memcpy(out, t, n);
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

} // namespace vorlik::trace::detail
