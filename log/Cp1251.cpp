#include "log/Cp1251.h"

namespace vorlik {
namespace {

// UTF-8 of every byte: up to three bytes and their count, built once.
struct Utf8Table {
  std::array<std::array<char, 4>, 256> Seq{};
  constexpr Utf8Table() {
    for (unsigned b = 0; b < 256; ++b) {
      char32_t cp = b < 0x80 ? b : kCp1251High[b - 0x80];
      if (b >= 0x80 && cp == 0) {
        cp = 0xFFFD;
      }
      auto& s = Seq[b];
      if (cp < 0x80) {
        s = {static_cast<char>(cp), 0, 0, 1};
      } else if (cp < 0x800) {
        s = {static_cast<char>(0xC0 | (cp >> 6)), static_cast<char>(0x80 | (cp & 0x3F)), 0, 2};
      } else {
        s = {static_cast<char>(0xE0 | (cp >> 12)), static_cast<char>(0x80 | ((cp >> 6) & 0x3F)),
             static_cast<char>(0x80 | (cp & 0x3F)), 3};
      }
    }
  }
};

constexpr Utf8Table kUtf8;

} // namespace

void AppendCp1251AsUtf8(std::string_view cp1251, std::string& out) {
  const std::size_t start = out.size();
  out.resize(start + cp1251.size() * 3);
  char* p = out.data() + start;
  for (const char c : cp1251) {
    const auto& s = kUtf8.Seq[static_cast<unsigned char>(c)];
    p[0] = s[0];
    p[1] = s[1];
    p[2] = s[2];
    p += s[3];
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
}

std::string Cp1251ToUtf8(std::string_view cp1251) {
  std::string out;
  AppendCp1251AsUtf8(cp1251, out);
  return out;
}

} // namespace vorlik
