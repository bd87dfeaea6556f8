#include "log/Cp1251.h"

#include <bit>
#include <cstring>

namespace vorlik {
namespace {

// The UTF-8 sequence of every code page 1251 byte, packed into one 32-bit value: the
// sequence's bytes from the low byte up, its length in the top byte.
struct Utf8Table {
  std::array<std::uint32_t, 256> Packed{};
  constexpr Utf8Table() {
    for (unsigned b = 0; b < 256; ++b) {
      char32_t cp = b < 0x80 ? b : kCp1251High[b - 0x80];
      if (b >= 0x80 && cp == 0) {
        cp = 0xFFFD;
      }
      if (cp < 0x80) {
        Packed[b] = cp | 1u << 24;
      } else if (cp < 0x800) {
        Packed[b] = (0xC0 | cp >> 6) | (0x80 | (cp & 0x3F)) << 8 | 2u << 24;
      } else {
        Packed[b] = (0xE0 | cp >> 12) | (0x80 | ((cp >> 6) & 0x3F)) << 8 |
                    (0x80 | (cp & 0x3F)) << 16 | 3u << 24;
      }
    }
  }
};

constexpr Utf8Table kUtf8;

} // namespace

std::size_t Cp1251ToUtf8(std::string_view cp1251, char* out) {
  char* p = out;
  for (const char c : cp1251) {
    const std::uint32_t packed = kUtf8.Packed[static_cast<unsigned char>(c)];
    const std::size_t len = packed >> 24;
    if constexpr (std::endian::native == std::endian::little) {
      // One four-byte store keeps as many bytes as the sequence has; hence the byte of slack.
      std::memcpy(p, &packed, 4);
    } else {
      for (std::size_t k = 0; k < 3; ++k) {
        p[k] = static_cast<char>(packed >> (8 * k));
      }
    }
    p += len;
  }
  return static_cast<std::size_t>(p - out);
}

void AppendCp1251AsUtf8(std::string_view cp1251, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + Utf8MaxSize(cp1251.size()));
  out.resize(start + Cp1251ToUtf8(cp1251, out.data() + start));
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  AppendCp1251AsUtf8(cp1251, out);
  return out;
}

} // namespace vorlik
