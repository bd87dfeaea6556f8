#include "log/Cp1251.h"

#include <cstring>

namespace vorlik {
namespace {

// The UTF-8 bytes of every code page 1251 byte, packed for one 4-byte store, and their count.
struct Utf8Table {
  std::array<std::array<char, 4>, 256> Seq{};
  std::array<std::uint8_t, 256> Len{};
  constexpr Utf8Table() {
    for (unsigned b = 0; b < 256; ++b) {
      char32_t cp = b < 0x80 ? b : kCp1251High[b - 0x80];
      if (b >= 0x80 && cp == 0) {
        cp = 0xFFFD;
      }
      auto& s = Seq[b];
      if (cp < 0x80) {
        s = {static_cast<char>(cp), 0, 0, 0};
        Len[b] = 1;
      } else if (cp < 0x800) {
        s = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0, 0};
        Len[b] = 2;
      } else {
        s = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
             static_cast<char>(0x80 | (cp & 0x3F)), 0};
        Len[b] = 3;
      }
    }
  }
};

constexpr Utf8Table kUtf8;

} // namespace

std::size_t Cp1251ToUtf8(std::string_view cp1251, char* out) {
  char* p = out;
  const char* in = cp1251.data();
  const char* const end = in + cp1251.size();
  while (in != end) {
    // Eight ASCII bytes at a time pass unchanged.
    if (end - in >= 8) {
      std::uint64_t word;
      std::memcpy(&word, in, 8);
      if ((word & 0x8080808080808080ull) == 0) {
        std::memcpy(p, in, 8);
        p += 8;
        in += 8;
        continue;
      }
    }
    const auto b = static_cast<unsigned char>(*in++);
    // Stores four bytes and keeps as many as the sequence has; hence the one byte of slack.
    std::memcpy(p, kUtf8.Seq[b].data(), 4);
    p += kUtf8.Len[b];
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
