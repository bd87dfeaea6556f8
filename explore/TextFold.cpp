/*
 * Turns UTF-8 into case-folded code points, so that a search compares letters and not bytes.
 * Needle and searched text take the same path, so case and invalid bytes fold alike on both sides.
 * The needle is folded once, the text at each search.
 */
#include "explore/TextFold.h"

namespace vorlik::explore {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

/// Decodes the sequence at text[i], moving i past it.
char32_t Decode(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  std::size_t length = 0;
  char32_t c = 0;
  char32_t least = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
    least = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
    least = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
    least = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  if (i + length > text.size()) {
    ++i;
    return kReplacement;
  }
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) {
      // Passing only the lead byte keeps what follows: E0 41 42 gives U+FFFD, then A and B.
      ++i;
      return kReplacement;
    }
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  // Overlong forms fail too: C0 80 decodes to 0, below its least of 0x80.
  if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += length;
  return c;
}

void AppendFolded(std::string_view utf8, std::u32string& out) {
  for (std::size_t i = 0; i < utf8.size();) {
    out += FoldCase(Decode(utf8, i));
  }
}

} // namespace

std::u32string FoldedCodePoints(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  AppendFolded(utf8, out);
  return out;
}

bool CaseInsensitiveMatcher::Matches(std::string_view text) const {
  if (Needle_.empty()) {
    return false;
  }
  // Calls reuse this buffer to spare allocations, so one matcher serves one thread at a time.
  Scratch_.clear();
  AppendFolded(text, Scratch_);
  return Scratch_.find(Needle_) != std::u32string::npos;
}

} // namespace vorlik::explore
