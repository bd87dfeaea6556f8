// Code page 1251: the compile-time conversion of the log's texts and the conversion back
// to UTF-8 for display.
#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "log/Cp1251.h"

namespace vorlik {
namespace {

TEST(Cp1251, ProcessIsStoredAsItsSevenBytes) {
  EXPECT_EQ(Cp1251<u8"Процесс">.View(), "\xCF\xF0\xEE\xF6\xE5\xF1\xF1");
  EXPECT_EQ(Cp1251<u8"Ёё№€ Cz">.View(), "\xA8\xB8\xB9\x88\x20\x43z");
}

// Bytes 0x80 to 0xFF as Python's cp1251 codec decodes them (0x98, unassigned, as U+FFFD),
// sixteen to a row.
constexpr std::string_view kHighAsUtf8 = "ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏ"
                                         "ђ‘’“”•–—\uFFFD™љ›њќћџ"
                                         "\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї"
                                         "°±Ііґµ¶·ё№є»јЅѕї"
                                         "АБВГДЕЖЗИЙКЛМНОП"
                                         "РСТУФХЦЧШЩЪЫЬЭЮЯ"
                                         "абвгдежзийклмноп"
                                         "рстуфхцчшщъыьэюя";

TEST(Cp1251, EveryHighByteDecodesAsPythonsTable) {
  std::string all;
  for (unsigned b = 0x80; b <= 0xFF; ++b) {
    all.push_back(static_cast<char>(b));
  }
  EXPECT_EQ(Cp1251ToUtf8(all), kHighAsUtf8);
}

TEST(Cp1251, KnownCodePoints) {
  struct Case {
    unsigned char Byte;
    const char* Utf8;
  };
  const Case cases[] = {
      {0xC0, "\u0410"}, {0xFF, "\u044F"}, {0xA8, "\u0401"}, {0xB8, "\u0451"},
      {0xB9, "\u2116"}, {0x88, "\u20AC"}, {0x98, "\uFFFD"}, {0x41, "A"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Cp1251ToUtf8(std::string(1, static_cast<char>(c.Byte))), c.Utf8)
        << "byte " << static_cast<int>(c.Byte);
  }
}

// A high byte at every position among ASCII bytes: a conversion that works a word at a time
// or stores past each sequence must still give exactly the sequence, with nothing after it.
TEST(Cp1251, HighByteAtEveryPositionAroundTheAsciiRuns) {
  for (std::size_t length = 1; length <= 20; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      std::string in(length, 'a');
      in[at] = '\xFF'; // я
      std::string expected(length - 1, 'a');
      expected.insert(at, "я");
      ASSERT_EQ(Cp1251ToUtf8(in), expected) << "length " << length << ", at " << at;
    }
  }
}

TEST(Cp1251, AppendKeepsWhatIsThere) {
  std::string out = "x:";
  AppendCp1251AsUtf8("\xCF\xF0\xE8\xE2\xE5\xF2", out);
  EXPECT_EQ(out, "x:Привет");
  char buffer[Utf8MaxSize(3)];
  EXPECT_EQ(Cp1251ToUtf8("\x88z\xC0", buffer), 6u);
  EXPECT_EQ(std::string_view(buffer, 6), "€zА");
  EXPECT_EQ(Cp1251ToUtf8(""), "");
}

} // namespace
} // namespace vorlik
