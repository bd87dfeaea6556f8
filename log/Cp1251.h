#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorlik {

/// Unicode code points of the bytes 0x80 to 0xFF of code page 1251 (Windows Cyrillic).
/// Byte 0x98 is unassigned and maps to 0.
inline constexpr std::array<char16_t, 128> kCp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, //
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, //
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, //
    0x0000, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, //
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, //
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, //
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, //
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, //
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, //
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, //
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, //
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, //
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, //
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, //
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, //
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, //
};

/// The code page 1251 byte of a code point. Meant for compile-time conversion: a code
/// point the code page lacks makes the constant expression fail to compile.
consteval char Cp1251FromCodePoint(char32_t cp) {
  if (cp < 0x80) {
    return static_cast<char>(cp);
  }
  for (std::size_t i = 0; i < kCp1251High.size(); ++i) {
    if (kCp1251High[i] != 0 && kCp1251High[i] == cp) {
      return static_cast<char>(static_cast<unsigned char>(0x80 + i));
    }
  }
  throw "code point has no code page 1251 byte";
}

/// A UTF-8 string literal usable as a template argument.
template <std::size_t N> struct Utf8Literal {
  char8_t Chars[N]{};
  consteval Utf8Literal(const char8_t (&s)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
      Chars[i] = s[i];
    }
  }
  /// Length in bytes without the terminating zero.
  static constexpr std::size_t Size = N - 1;
};

/// Decodes one UTF-8 sequence starting at s[i]; advances i past it.
consteval char32_t DecodeUtf8(const char8_t* s, std::size_t& i) {
  const char32_t b0 = s[i++];
  if (b0 < 0x80) {
    return b0;
  }
  int more = 0;
  char32_t cp = 0;
  if ((b0 & 0xE0) == 0xC0) {
    more = 1;
    cp = b0 & 0x1F;
  } else if ((b0 & 0xF0) == 0xE0) {
    more = 2;
    cp = b0 & 0x0F;
  } else if ((b0 & 0xF8) == 0xF0) {
    more = 3;
    cp = b0 & 0x07;
  } else {
    throw "invalid UTF-8";
  }
  for (int k = 0; k < more; ++k) {
    const char32_t b = s[i++];
    if ((b & 0xC0) != 0x80) {
      throw "invalid UTF-8";
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  return cp;
}

/// Number of code points (and so of code page 1251 bytes) in a UTF-8 literal.
template <Utf8Literal L> consteval std::size_t Cp1251Length() {
  std::size_t n = 0;
  for (std::size_t i = 0; i < L.Size;) {
    DecodeUtf8(L.Chars, i);
    ++n;
  }
  return n;
}

/// A fixed text held as code page 1251 bytes, converted from UTF-8 source at compile time.
template <std::size_t N> struct Cp1251Text {
  std::array<char, N> Bytes{};
  constexpr std::string_view View() const { return {Bytes.data(), N}; }
  constexpr operator std::string_view() const { return View(); }
};

/// Converts a UTF-8 literal to its code page 1251 bytes at compile time.
template <Utf8Literal L> consteval auto ToCp1251() {
  Cp1251Text<Cp1251Length<L>()> out;
  std::size_t n = 0;
  for (std::size_t i = 0; i < L.Size;) {
    out.Bytes[n++] = Cp1251FromCodePoint(DecodeUtf8(L.Chars, i));
  }
  return out;
}

/// A code page 1251 text constant: `Cp1251<u8"Процесс">` is CF F0 EE F6 E5 F1 F1.
template <Utf8Literal L> inline constexpr auto Cp1251 = ToCp1251<L>();

/// Room that Cp1251ToUtf8(text, out) needs at out for n bytes of text: three bytes each at
/// most, and one byte of slack.
constexpr std::size_t Utf8MaxSize(std::size_t n) {
  return 3 * n + 1;
}

/// Writes the UTF-8 form of code page 1251 bytes at out, which must hold
/// Utf8MaxSize(cp1251.size()) bytes; returns the bytes written. Byte 0x98, which the code
/// page leaves unassigned, becomes U+FFFD.
std::size_t Cp1251ToUtf8(std::string_view cp1251, char* out);

/// Appends the UTF-8 form of code page 1251 bytes to out. Byte 0x98, which the code page
/// leaves unassigned, becomes U+FFFD.
void AppendCp1251AsUtf8(std::string_view cp1251, std::string& out);

/// The UTF-8 form of code page 1251 bytes.
std::string Cp1251ToUtf8(std::string_view cp1251);

} // namespace vorlik
