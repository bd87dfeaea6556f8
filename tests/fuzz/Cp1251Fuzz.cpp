// Code page 1251 to UTF-8 on any bytes: the output fits Utf8MaxSize, is valid UTF-8 and
// decodes to the code page's table, byte for byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "log/Cp1251.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using vorlik::fuzz::Check;

char32_t Expected(unsigned char b) {
  if (b < 0x80) {
    return b;
  }
  const char32_t cp = vorlik::kCp1251High[b - 0x80];
  return cp == 0 ? 0xFFFD : cp;
}

// Decodes one well-formed UTF-8 sequence (shortest form, no surrogates, at most U+10FFFF)
// at s[i] and advances i; fails on anything else.
char32_t Decode(std::string_view s, std::size_t& i) {
  const auto byte = [&](std::size_t k) {
    Check(k < s.size(), "a UTF-8 sequence is cut off");
    return static_cast<unsigned char>(s[k]);
  };
  const unsigned char b0 = byte(i);
  std::size_t more = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  if ((b0 & 0xE0) == 0xC0) {
    more = 1, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    more = 2, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    more = 3, cp = b0 & 0x07, min = 0x10000;
  } else {
    Check(false, "a valid UTF-8 lead byte");
  }
  for (std::size_t k = 1; k <= more; ++k) {
    const unsigned char b = byte(i + k);
    Check((b & 0xC0) == 0x80, "a UTF-8 continuation byte");
    cp = cp << 6 | (b & 0x3F);
  }
  Check(cp >= min, "shortest UTF-8 form");
  Check(cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF), "a Unicode scalar value");
  i += more + 1;
  return cp;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  // Exactly the room the interface promises, on the heap, so that AddressSanitizer sees a
  // write past it.
  const std::size_t room = vorlik::Utf8MaxSize(size);
  const std::unique_ptr<char[]> buffer(new char[room]);
  const std::size_t n = vorlik::Cp1251ToUtf8(in, buffer.get());
  Check(n <= room, "output within Utf8MaxSize");
  const std::string_view out(buffer.get(), n);

  std::size_t i = 0;
  for (const char c : in) {
    Check(i < out.size(), "one code point per input byte");
    Check(Decode(out, i) == Expected(static_cast<unsigned char>(c)), "the code page's table");
  }
  Check(i == out.size(), "nothing after the last code point");

  Check(vorlik::Cp1251ToUtf8(in) == out, "the string form agrees");
  std::string appended = "x";
  vorlik::AppendCp1251AsUtf8(in, appended);
  Check(appended.size() == n + 1 && appended[0] == 'x' &&
            std::string_view(appended).substr(1) == out,
        "appending keeps what was there");
  return 0;
}
