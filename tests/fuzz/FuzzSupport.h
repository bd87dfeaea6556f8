#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlik::fuzz {

/// Stops the process when an invariant fails, so that libFuzzer keeps the input as a crash
/// (and the corpus replay fails).
inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz invariant failed: %s\n", what);
    std::abort();
  }
}

/// A command line from a fuzzer's input: program, then the input's bytes split into
/// arguments, each ending at a NUL byte or at the end; at most maxArgs of them.
inline std::vector<std::string> SplitArguments(std::string_view program, std::string_view bytes,
                                               std::size_t maxArgs = 64) {
  std::vector<std::string> args = {std::string(program)};
  for (std::size_t start = 0; start < bytes.size() && args.size() <= maxArgs;) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    args.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }
  return args;
}

/// Decodes the well-formed UTF-8 sequence at s[i] (shortest form, no surrogate, at most
/// U+10FFFF) and moves i past it; none, with i unchanged, for anything else.
inline std::optional<char32_t> NextCodePoint(std::string_view s, std::size_t& i) {
  if (i >= s.size()) {
    return std::nullopt;
  }
  const auto lead = static_cast<unsigned char>(s[i]);
  std::size_t more = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if (lead < 0x80) {
    ++i;
    return lead;
  }
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    cp = lead & 0x1F;
    min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    cp = lead & 0x0F;
    min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    cp = lead & 0x07;
    min = 0x10000;
  } else {
    return std::nullopt;
  }
  if (s.size() - i <= more) {
    return std::nullopt;
  }
  for (std::size_t k = 1; k <= more; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) {
      return std::nullopt;
    }
    cp = cp << 6 | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    return std::nullopt;
  }
  i += more + 1;
  return cp;
}

/// True when text is valid UTF-8 without a code point that a terminal acts on or that
/// reorders what follows: C0 controls, DEL, C1 controls, the line and paragraph separators,
/// the bidirectional embeddings, overrides and isolates.
inline bool SafeToShow(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::optional<char32_t> c = NextCodePoint(text, i);
    if (!c || *c < 0x20 || (*c >= 0x7F && *c <= 0x9F) || (*c >= 0x2028 && *c <= 0x202E) ||
        (*c >= 0x2066 && *c <= 0x2069)) {
      return false;
    }
  }
  return true;
}

/// Takes values from the front of a fuzzer's input; once it is used up, every value is 0.
class FuzzInput {
public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : Data_(data), Size_(size) {}

  std::uint8_t U8() {
    if (Size_ == 0) {
      return 0;
    }
    --Size_;
    return *Data_++;
  }

  std::uint32_t U32() {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
      v = v << 8 | U8();
    }
    return v;
  }

  /// A value from lo to hi, both included.
  std::uint32_t InRange(std::uint32_t lo, std::uint32_t hi) {
    const std::uint64_t span = std::uint64_t{hi} - lo + 1;
    return static_cast<std::uint32_t>(lo + U32() % span);
  }

  /// A value from lo to hi, both included, spread over the orders of magnitude: one byte
  /// chooses how many low bits the value has, so that small values come up as often as
  /// large ones.
  std::uint32_t Scaled(std::uint32_t lo, std::uint32_t hi) {
    const unsigned shift = U8() % 32;
    const std::uint64_t span = std::uint64_t{hi} - lo + 1;
    return static_cast<std::uint32_t>(lo + (U32() >> shift) % span);
  }

  /// The bytes not taken yet.
  std::string_view Rest() const { return {reinterpret_cast<const char*>(Data_), Size_}; }

private:
  const std::uint8_t* Data_;
  std::size_t Size_;
};

} // namespace vorlik::fuzz
