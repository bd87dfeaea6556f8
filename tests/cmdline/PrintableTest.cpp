/*
 * Runs Printable over a table of named inputs and compares each result with the exact expected
 * text. Control characters, a direction override and malformed UTF-8 must come out as one
 * lowercase \xNN per byte, a backslash is doubled, and other well-formed text passes unchanged.
 */
#include "cmdline/Printable.h"

#include <string>

#include <gtest/gtest.h>

namespace vorlik {
namespace {

TEST(Printable, EscapesWhatATerminalWouldActOnAndKeepsTheRest) {
  // Some literals are split because a hex escape takes in every hex digit after it: \x9B directly
  // before 2J would read the 2 as well.
  const struct {
    const char* Name;
    // The row with a NUL byte passes its length, 7, or the string would end before the NUL.
    std::string In;
    std::string Out;
  } cases[] = {
      {"plain text", "vorlik.out -n 5", "vorlik.out -n 5"},
      {"C0 controls", std::string("a\x01\tb\n\0c", 7), "a\\x01\\x09b\\x0a\\x00c"},
      {"an escape sequence", "\x1b[31mred", "\\x1b[31mred"},
      {"DEL", "\x7f", "\\x7f"},
      {"a backslash, so escapes stay unambiguous", "C:\\x01", "C:\\\\x01"},
      {"Cyrillic UTF-8", "Процесс", "Процесс"},
      {"a four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      {"C1 CSI as UTF-8",
       "\xC2\x9B"
       "2J",
       "\\xc2\\x9b2J"},
      {"a right-to-left override",
       "a\xE2\x80\xAE"
       "b",
       "a\\xe2\\x80\\xaeb"},
      {"a lone code page 1251 byte", "\xCF\xF0", "\\xcf\\xf0"},
      {"an overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
      {"an overlong three-byte form", "\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
      {"a surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
      {"a cut-off sequence at the end", "ok\xE2\x82", "ok\\xe2\\x82"},
      {"a cut-off sequence before ASCII", "\xE2\x82x", "\\xe2\\x82x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Printable(c.In), c.Out) << c.Name;
  }
}

} // namespace
} // namespace vorlik
