/*
 * Builds a deterministic list of simulation cases: fixed boundary cases first, then sweeps and
 * repeated runs, then random mixtures up to the requested size. One generator with a constant
 * starting state supplies the random seeds and parameters, so two calls with the same total return
 * equal lists. Its state is shared by all the sections, which makes the order of draws part of the
 * result: adding, dropping or moving one draw changes the random values after it.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/SimParams.h"

namespace vorlik::test {

/// One case of the cross-check against the reference model (tests/model/crosscheck.py):
/// a seed, the parameters and the number of runs, of which the last is compared.
struct ModelCase {
  // The table builder fills these fields by position, so their order matters.
  std::string Label;
  std::uint32_t Seed = 0;
  SimParams Params;
  std::uint32_t Runs = 1;
};

/// The case table of tests/model/crosscheck.py, built by the same generator in the same
/// order, so that the engine's own tests cover the very cases the model checks.
inline std::vector<ModelCase> BuildModelCases(std::size_t total) {
  constexpr std::uint32_t kU32 = 0xFFFFFFFFu;
  constexpr std::uint32_t kHeavySeed = 3790209704u;
  struct SplitMix64 {
    std::uint64_t State;
    std::uint64_t Next() {
      // Unsigned addition wraps modulo 2^64. Only this step advances the state; the mixing below
      // works on a copy.
      State += 0x9E3779B97F4A7C15ull;
      std::uint64_t z = State;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      return z ^ (z >> 31);
    }
    std::uint64_t Below(std::uint64_t n) { return Next() % n; }
    std::uint32_t Between(std::uint32_t lo, std::uint32_t hi) {
      // The width is computed in 64 bits, since the full 32-bit range would otherwise wrap to 0
      // and divide by zero. Both ends are included: Between(40, 100) adds 0 to 60 to 40.
      return lo + static_cast<std::uint32_t>(Below(std::uint64_t{hi} - lo + 1));
    }
    std::uint32_t U32() { return static_cast<std::uint32_t>(Next() & kU32); }
    // Python's g.choice((...)): every element is evaluated first, then one is drawn.
    std::uint32_t Choice(const std::vector<std::uint32_t>& values) {
      // Costs one draw whatever is picked; a value listed twice is twice as likely. The list must
      // not be empty.
      return values[Below(values.size())];
    }
  } g{0x566F726C696Bull};
  const SimParams defaults{5, 500, 100, 16};
  std::vector<ModelCase> cases;
  const auto add = [&](const char* label, std::uint32_t seed, SimParams params = {5, 500, 100, 16},
                       std::uint32_t runs = 1) {
    cases.push_back({label, seed, params, runs});
  };
  // Each call consumes 19 draws, whichever options are picked: 3 for the process count, 6 for the
  // duration and 5 each for the memory and segment sizes.
  const auto randomParams = [&] {
    SimParams p;
    {
      const std::uint32_t a = g.Between(1, 50);
      const std::uint32_t b = g.Between(1, 50);
      p.ProcessCount = g.Choice({1, 2, 3, 5, 8, 10, 20, 50, a, b});
    }
    {
      const std::uint32_t a = g.Between(40, 100);
      const std::uint32_t b = g.Between(100, 1000);
      const std::uint32_t c = g.Between(1000, 40000);
      const std::uint32_t d = g.Between(40, 4000);
      // Setting bit 6 keeps this at 64 or more, so no duration drawn here is below 40.
      const std::uint32_t e = g.U32() | 0x40u;
      p.MaxDuration = g.Choice({a, b, c, d, 500, kU32, e});
    }
    {
      const std::uint32_t a = g.Between(1, 40);
      const std::uint32_t b = g.Between(40, 400);
      const std::uint32_t c = g.Between(400, 5000);
      const std::uint32_t d = g.U32();
      p.MemorySize = g.Choice({0, 1, a, b, 100, c, d, kU32});
    }
    {
      const std::uint32_t a = g.Between(8, 64);
      const std::uint32_t b = g.Between(8, 64);
      const std::uint32_t c = g.Between(64, 1024);
      const std::uint32_t d = g.Between(8, 33000);
      p.MaxSegmentSize = g.Choice({8, 9, 16, a, b, c, d, kU32});
    }
    return p;
  };

  // Constant seeds take nothing from the generator; its first draw comes with the random seeds
  // further down.
  for (const std::uint32_t seed : {0u, 1u, 2u, kU32, 0x7FFFFFFFu, 0x80000000u}) {
    add("defaults, boundary seed", seed);
  }
  add("heavy run, tiny memory", kHeavySeed, {50, 41, 10, 9});
  add("heavy run params, defaults seed 1", 1, {50, 41, 10, 9});
  for (const std::uint32_t seed : {3u, 7u, 60u, 23u * 59u * 31u, 12u * 30u * 15u}) {
    add("defaults, clock-like seed", seed);
  }
  for (int i = 0; i < 50; ++i) {
    add("defaults, random seed", g.U32());
  }
  const std::uint32_t n0 = 5, d0 = 500, m0 = 100, s0 = 16;
  const SimParams extremes[] = {
      {n0, kU32, m0, s0},     {n0, d0, kU32, s0},        {n0, d0, m0, kU32},
      {n0, d0, 0, s0},        {n0, d0, 1, s0},           {n0, d0, 4194304, s0},
      {n0, d0, 2097152, s0},  {n0, d0, 0x80000000u, s0}, {n0, 40, m0, s0},
      {n0, 59, m0, s0},       {n0, d0, m0, 8},           {n0, d0, m0, 64},
      {n0, d0, m0, 65},       {n0, d0, m0, 128},         {n0, d0, m0, 32768},
      {n0, kU32, kU32, kU32}, {50, kU32, kU32, kU32},    {50, kU32, 0, kU32},
      {50, d0, 0, s0},        {n0, d0, 0, kU32},         {50, d0, 10, kU32},
      {n0, 40000, m0, s0},    {n0, 0x80000000u, m0, s0},
  };
  for (const SimParams& params : extremes) {
    // Two seeds for each of the 23 sets give 46 cases.
    for (int i = 0; i < 2; ++i) {
      add("one parameter at an extreme", g.U32(), params);
    }
  }
  for (std::uint32_t d = 40; d <= 80; ++d) {
    const std::uint32_t seed = g.U32();
    const std::uint32_t n = g.Between(1, 50);
    const std::uint32_t m = g.Choice({0, 10, 50, 100, 1000});
    const std::uint32_t s = g.Choice({8, 16, 33});
    add("duration sweep", seed, {n, d, m, s});
  }
  for (std::uint32_t s = 8; s <= 64; ++s) {
    const std::uint32_t seed = g.U32();
    const std::uint32_t n = g.Between(1, 50);
    const std::uint32_t d = g.Choice({40, 100, 500, 2000});
    const std::uint32_t m = g.Choice({0, 10, 100, 1000});
    add("segment sweep", seed, {n, d, m, s});
  }
  const SimParams counts[] = {{1, d0, m0, s0},  {1, 40, 0, 8},    {1, kU32, 10, 64},
                              {50, d0, m0, s0}, {50, 40, 50, 16}, {50, 2000, 300, 32}};
  for (const SimParams& params : counts) {
    for (int i = 0; i < 3; ++i) {
      add("process count", g.U32(), params);
    }
  }
  for (const std::uint32_t runs : {2u, 3u}) {
    add("repeated runs, defaults seed 1", 1, defaults, runs);
    add("repeated runs, heavy", kHeavySeed, {50, 41, 10, 9}, runs);
    for (int i = 0; i < 5; ++i) {
      // Drawn in its own statement, so the seed comes before the 19 parameter draws; C++ leaves
      // the order of function arguments open.
      const std::uint32_t seed = g.U32();
      add("repeated runs", seed, randomParams(), runs);
    }
  }
  // The sections above give 239 cases, so this loop adds something only for a larger total: 300
  // gets 61 mixed cases.
  while (cases.size() < total) {
    const std::uint32_t seed = g.U32();
    const SimParams params = randomParams();
    // Four of the six entries are 1, so about two thirds of these cases run once.
    add("mixed", seed, params, g.Choice({1, 1, 1, 1, 2, 3}));
  }
  // A total below 239 cuts the tail: 100 keeps the first 63 cases and 37 of the extremes.
  cases.resize(std::min(cases.size(), total));
  return cases;
}

} // namespace vorlik::test
