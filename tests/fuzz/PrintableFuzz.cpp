// The escaping of outside text for messages, on any bytes: the result is safe to show,
// gives back the input when the escapes are undone, and leaves a text alone that is safe
// already and has no backslash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cmdline/Printable.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using vorlik::fuzz::Check;

int HexDigit(char c) {
  if (c >= '0' && c <= '9') {
    return c - '0';
  }
  if (c >= 'a' && c <= 'f') {
    return c - 'a' + 10;
  }
  return -1;
}

// "\\" is a backslash, "\xNN" (lower-case hex) a byte; a backslash followed by anything
// else fails the check.
std::string Unescape(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '\\') {
      out += s[i];
      continue;
    }
    Check(i + 1 < s.size(), "an escape is complete");
    if (s[i + 1] == '\\') {
      out += '\\';
      ++i;
      continue;
    }
    Check(s[i + 1] == 'x' && i + 3 < s.size() && HexDigit(s[i + 2]) >= 0 && HexDigit(s[i + 3]) >= 0,
          "an escape is \\\\ or \\xNN");
    out += static_cast<char>(HexDigit(s[i + 2]) << 4 | HexDigit(s[i + 3]));
    i += 3;
  }
  return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view in(reinterpret_cast<const char*>(data), size);
  const std::string out = vorlik::Printable(in);
  Check(vorlik::fuzz::SafeToShow(out), "the result is safe to show");
  Check(Unescape(out) == in, "undoing the escapes gives back the input");
  if (vorlik::fuzz::SafeToShow(in) && in.find('\\') == std::string_view::npos) {
    Check(out == in, "a safe text is kept as it is");
  }
  return 0;
}
