#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vorlik::trace {

/// Decodes UTF-8 into code points; false for anything that is not valid UTF-8 (an
/// overlong form, a surrogate, a code point beyond U+10FFFF, a cut sequence).
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

/// Appends the UTF-8 form of cp (a scalar value).
void AppendUtf8(std::string& out, char32_t cp);

/// The canonical composition (Unicode normalisation form C) of valid UTF-8 text, from the
/// tables of the Unicode data files the build was made with. Text already in NFC comes back
/// byte for byte; invalid UTF-8 comes back unchanged.
std::string ToNfc(std::string_view utf8);

/// The noncharacters: U+FDD0 to U+FDEF and the last two code points of every plane
/// (U+FFFE, U+FFFF, U+1FFFE, ...).
constexpr bool IsNoncharacter(char32_t cp) {
  return (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE;
}

/// The controls: C0, DEL, C1, and the line and paragraph separators U+2028 and U+2029.
constexpr bool IsControl(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || cp == 0x2028 || cp == 0x2029;
}

/// The marks that show nothing or only steer the direction of text: the soft hyphen, the
/// zero-width space, joiners and word joiner, the byte-order mark, the invisible operators,
/// and every bidirectional mark, embedding, override and isolate.
constexpr bool IsInvisibleMark(char32_t cp) {
  return cp == 0x00AD || cp == 0x061C || cp == 0x180E || (cp >= 0x200B && cp <= 0x200F) ||
         (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2060 && cp <= 0x2064) ||
         (cp >= 0x2066 && cp <= 0x206F) || cp == 0xFEFF;
}

/// The blanks that are trimmed from both ends of a name: space, tab, no-break space and the
/// other spaces of Unicode (White_Space without the line ends).
constexpr bool IsBlank(char32_t cp) {
  return cp == ' ' || cp == '\t' || cp == 0xA0 || cp == 0x1680 || (cp >= 0x2000 && cp <= 0x200A) ||
         cp == 0x202F || cp == 0x205F || cp == 0x3000;
}

} // namespace vorlik::trace
