#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace vorlik::fuzz {

/// Stops the process when an invariant fails, so that libFuzzer keeps the input as a crash
/// (and the corpus replay fails).
inline void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz invariant failed: %s\n", what);
    std::abort();
  }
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
