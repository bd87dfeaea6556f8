#pragma once

#include <string>
#include <string_view>

/// Case-insensitive search in the explorers' texts (English and Russian, UTF-8).
namespace vorlik::explore {

/// The lower-case form of a code point, for the letters that the lines hold: Latin A-Z,
/// and Cyrillic А-Я, Ё and the other letters of U+0400 to U+040F. Anything else is itself.
constexpr char32_t FoldCase(char32_t c) {
  if (c >= U'A' && c <= U'Z') {
    return c + (U'a' - U'A');
  }
  if (c >= 0x0410 && c <= 0x042F) { // А..Я -> а..я
    return c + 0x20;
  }
  if (c >= 0x0400 && c <= 0x040F) { // Ѐ..Џ (Ё among them) -> ѐ..џ
    return c + 0x50;
  }
  return c;
}

/// The code points of utf8, each folded by FoldCase. A byte that does not start a valid
/// sequence stands for itself (as U+FFFD), so that no text is refused.
std::u32string FoldedCodePoints(std::string_view utf8);

/// Finds one needle in texts, ignoring case as FoldCase does. An empty needle matches
/// nothing.
class CaseInsensitiveMatcher {
public:
  explicit CaseInsensitiveMatcher(std::string_view needle) : Needle_(FoldedCodePoints(needle)) {}

  bool Empty() const { return Needle_.empty(); }
  /// True when text (UTF-8) holds the needle.
  bool Matches(std::string_view text) const;

private:
  std::u32string Needle_;
  mutable std::u32string Scratch_;
};

} // namespace vorlik::explore
