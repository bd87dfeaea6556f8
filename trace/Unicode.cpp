/*
 * Converts between UTF-8 and code points and composes text into normalisation form C. ToNfc leads
 * the way: it decodes, decomposes each character, orders the combining marks, then composes within
 * the same vector and encodes the result. Hangul syllables are computed, while other characters
 * are found by binary search in the included tables, which must therefore stay sorted by the keys
 * searched for.
 */
#include "trace/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace vorlik::trace {

namespace {

struct CombiningClass {
  char32_t Cp;
  std::uint8_t Class;
};

// Offset and Length cut a slice out of kDecompositionData. Decompose copies the slice without
// looking its characters up again, so an entry must hold the full decomposition, not a first step.
struct Decomposition {
  char32_t Cp;
  std::uint16_t Offset;
  std::uint8_t Length;
};

struct Composition {
  char32_t First;
  char32_t Second;
  char32_t Composite;
};

#include "trace/UnicodeTables.inc"

// Hangul syllables compose and decompose by arithmetic (Unicode, section 3.12).
constexpr char32_t kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
// The 28 trailing positions include "none" as position 0, so kTBase lies one below the first real
// trailing consonant.
constexpr char32_t kLCount = 19, kVCount = 21, kTCount = 28;
// 21 * 28 = 588 syllables for each leading consonant, and 19 * 588 = 11172 in all.
constexpr char32_t kNCount = kVCount * kTCount, kSCount = kLCount * kNCount;

// A code point missing from the table has class 0, which ToNfc treats as a starter.
std::uint8_t ClassOf(char32_t cp) {
  const auto* it = std::lower_bound(std::begin(kCombiningClasses), std::end(kCombiningClasses), cp,
                                    [](const CombiningClass& c, char32_t v) { return c.Cp < v; });
  return it != std::end(kCombiningClasses) && it->Cp == cp ? it->Class : 0;
}

void Decompose(char32_t cp, std::vector<char32_t>& out) {
  if (cp >= kSBase && cp < kSBase + kSCount) {
    // For U+D55C, s is 10588: 10588 / 588 = 18 gives U+1112, the remainder 4 / 28 = 0 gives
    // U+1161, and 10588 % 28 = 4 gives U+11AB.
    const char32_t s = cp - kSBase;
    out.push_back(kLBase + s / kNCount);
    out.push_back(kVBase + (s % kNCount) / kTCount);
    if (s % kTCount != 0) {
      out.push_back(kTBase + s % kTCount);
    }
    return;
  }
  const auto* it = std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), cp,
                                    [](const Decomposition& d, char32_t v) { return d.Cp < v; });
  if (it == std::end(kDecompositions) || it->Cp != cp) {
    out.push_back(cp);
    return;
  }
  out.insert(out.end(), kDecompositionData + it->Offset,
             kDecompositionData + it->Offset + it->Length);
}

/// The primary composite of the pair, or 0.
char32_t Compose(char32_t first, char32_t second) {
  // A leading consonant and a vowel: U+1112 and U+1161 give (18 * 21 + 0) * 28 = 10584, which is
  // U+D558.
  if (first >= kLBase && first < kLBase + kLCount && second >= kVBase &&
      second < kVBase + kVCount) {
    return kSBase + ((first - kLBase) * kVCount + (second - kVBase)) * kTCount;
  }
  // Only a syllable without a trailing consonant, a multiple of 28 from kSBase, can take one:
  // U+D558 and U+11AB give U+D55C. kTBase itself is excluded because it stands for "none".
  if (first >= kSBase && first < kSBase + kSCount && (first - kSBase) % kTCount == 0 &&
      second > kTBase && second < kTBase + kTCount) {
    return first + (second - kTBase);
  }
  // The table must be sorted by First, then by Second, as this comparison orders the pairs.
  const auto* it =
      std::lower_bound(std::begin(kCompositions), std::end(kCompositions), std::pair{first, second},
                       [](const Composition& c, const std::pair<char32_t, char32_t>& v) {
                         return c.First != v.first ? c.First < v.first : c.Second < v.second;
                       });
  return it != std::end(kCompositions) && it->First == first && it->Second == second ? it->Composite
                                                                                     : 0;
}

} // namespace

// Appends to out without clearing it. After a failure, the code points decoded before the bad
// sequence remain there.
bool DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const std::size_t n = c < 0x80             ? 1
                          : (c & 0xE0) == 0xC0 ? 2
                          : (c & 0xF0) == 0xE0 ? 3
                          : (c & 0xF8) == 0xF0 ? 4
                                               : 0;
    // The whole sequence must fit before its continuation bytes are read. A continuation byte in
    // the lead position has n = 0 and fails here too.
    if (n == 0 || i + n > text.size()) {
      return false;
    }
    // The shift leaves the lead byte's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for
    // four.
    char32_t cp = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
      const auto d = static_cast<unsigned char>(text[i + k]);
      if ((d & 0xC0) != 0x80) {
        return false;
      }
      cp = (cp << 6) | (d & 0x3F);
    }
    // The least code point that needs n bytes, indexed by n. The bytes C0 80 decode to 0, below
    // 0x80, and are refused as overlong.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kLeast[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      return false;
    }
    out.push_back(cp);
    i += n;
  }
  return true;
}

// The size of cp picks one to four bytes, the lead byte taking the highest bits: U+20AC becomes E2
// 82 AC. The value is not checked, so a surrogate would be encoded as it stands.
void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string ToNfc(std::string_view utf8) {
  // ASCII is in NFC already, and is most of what passes here.
  if (std::all_of(utf8.begin(), utf8.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::string(utf8);
  }
  std::vector<char32_t> cps;
  if (!DecodeUtf8(utf8, cps)) {
    return std::string(utf8);
  }
  // The full canonical decomposition, then the canonical order: each run of non-starters
  // sorted by combining class, stably.
  std::vector<char32_t> d;
  d.reserve(cps.size() * 2);
  for (const char32_t cp : cps) {
    Decompose(cp, d);
  }
  for (std::size_t i = 0; i < d.size();) {
    if (ClassOf(d[i]) == 0) {
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < d.size() && ClassOf(d[j]) != 0) {
      ++j;
    }
    // Marks of equal class must keep their order, as it carries meaning. After "e", U+0301 (class
    // 230) and U+0323 (class 220) change places.
    std::stable_sort(d.begin() + static_cast<std::ptrdiff_t>(i),
                     d.begin() + static_cast<std::ptrdiff_t>(j),
                     [](char32_t a, char32_t b) { return ClassOf(a) < ClassOf(b); });
    i = j;
  }
  // The canonical composition: each character joins the last starter unless a character
  // between them blocks it (one of the same or a higher class, or a starter).
  std::size_t starter = d.size();
  // Characters up to kept are finished. It never passes i, so writing there cannot destroy a
  // character that is still to be read.
  std::size_t kept = 0;
  // -1 means that nothing has been kept since the starter, so even another starter may join it, as
  // a Hangul vowel joins its leading consonant.
  int lastClass = -1;
  for (std::size_t i = 0; i < d.size(); ++i) {
    const char32_t cp = d[i];
    const int cls = ClassOf(cp);
    if (starter != d.size()) {
      const bool blocked = lastClass != -1 && (lastClass == 0 || lastClass >= cls);
      if (!blocked) {
        if (const char32_t c = Compose(d[starter], cp); c != 0) {
          // The composite takes the starter's place and lastClass stays as it was, so an absorbed
          // mark blocks nothing after it. In "e", U+0323, U+0301 the first mark gives U+1EB9; the
          // second finds no composite with that and is kept.
          d[starter] = c;
          continue;
        }
      }
    }
    if (cls == 0) {
      // The index is the starter's place after compaction, which is where the next composite must
      // be written.
      starter = kept;
      lastClass = -1;
    } else {
      lastClass = cls;
    }
    d[kept++] = cp;
  }
  d.resize(kept);
  std::string out;
  out.reserve(utf8.size());
  for (const char32_t cp : d) {
    AppendUtf8(out, cp);
  }
  return out;
}

} // namespace vorlik::trace
