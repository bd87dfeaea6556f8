// Code page 1251 to UTF-8 on any bytes: the output fits Utf8MaxSize, is valid UTF-8 and
// decodes to the code page's table, byte for byte.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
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
    const std::optional<char32_t> cp = vorlik::fuzz::NextCodePoint(out, i);
    Check(cp.has_value(), "valid UTF-8");
    Check(*cp == Expected(static_cast<unsigned char>(c)), "the code page's table");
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
