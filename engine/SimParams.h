#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vorlik {

/// The four parameters of a run, as the user enters them.
struct SimParams {
  std::uint32_t ProcessCount = 5;    ///< processes created in all; a run needs 1 to 50
  std::uint32_t MaxDuration = 500;   ///< exclusive bound of a process's Duration, ms; >= 40
  std::uint32_t MemorySize = 100;    ///< main memory, KB; any value
  std::uint32_t MaxSegmentSize = 16; ///< exclusive bound of segment sizes, KB; >= 8

  friend bool operator==(const SimParams&, const SimParams&) = default;
};

/// The accepted ranges of the parameters: outside them a run divides by zero or never ends.
inline constexpr std::uint32_t kMinProcessCount = 1;
inline constexpr std::uint32_t kMaxProcessCount = 50;
inline constexpr std::uint32_t kMinMaxDuration = 40;
inline constexpr std::uint32_t kMinMaxSegmentSize = 8;
/// The upper bound of every 32-bit parameter, seed and count.
inline constexpr std::uint32_t kU32Max = 0xFFFFFFFFu;

/// One of the four parameters, as every front end names and bounds it: the runner's option
/// letter, the column of the CSV exports and sweep grids, the accepted range and the value
/// of a fresh SimParams.
struct ParamSpec {
  std::uint32_t SimParams::*Member;
  char Letter;              ///< 'n', 'd', 'm' or 's': the runner's option and the grid's letter
  std::string_view CsvName; ///< "processes", "max_duration", "memory_kb" or "max_segment_kb"
  std::uint32_t Min;
  std::uint32_t Max;
  std::uint32_t Default;
};

/// The parameters in the order of SimParams (and of trace::SweepParam).
inline constexpr std::array<ParamSpec, 4> kParamSpecs = {{
    {&SimParams::ProcessCount, 'n', "processes", kMinProcessCount, kMaxProcessCount,
     SimParams{}.ProcessCount},
    {&SimParams::MaxDuration, 'd', "max_duration", kMinMaxDuration, kU32Max,
     SimParams{}.MaxDuration},
    {&SimParams::MemorySize, 'm', "memory_kb", 0, kU32Max, SimParams{}.MemorySize},
    {&SimParams::MaxSegmentSize, 's', "max_segment_kb", kMinMaxSegmentSize, kU32Max,
     SimParams{}.MaxSegmentSize},
}};

/// True when every parameter of p lies in its accepted range.
constexpr bool ParamsInRange(const SimParams& p) {
  for (const ParamSpec& spec : kParamSpecs) {
    if (p.*spec.Member < spec.Min || p.*spec.Member > spec.Max) {
      return false;
    }
  }
  return true;
}

/// The spec of the parameter with letter, or null.
constexpr const ParamSpec* FindParamSpec(char letter) {
  for (const ParamSpec& spec : kParamSpecs) {
    if (spec.Letter == letter) {
      return &spec;
    }
  }
  return nullptr;
}

/// The time slice and the cost of each operation, derived from MaxDuration.
struct TimeCosts {
  std::uint32_t Quantum = 0;
  std::uint32_t CreateCost = 0;
  std::uint32_t KillCost = 0;
  std::uint32_t SelectCost = 0;
  std::uint32_t DeattachCost = 0;
  std::uint32_t LoadSegmCost = 0;
  std::uint32_t SwapSegmCost = 0;
  std::uint32_t SegCreateCost = 0;
  std::uint32_t SegDeleteCost = 0;
  std::uint32_t ReadCost = 0;
  std::uint32_t WriteCost = 0;

  /// Quantum = m / 20, then each cost from Quantum by one more truncating division.
  static constexpr TimeCosts FromMaxDuration(std::uint32_t m) {
    TimeCosts c;
    c.Quantum = m / 20;
    c.CreateCost = c.Quantum / 2;
    c.KillCost = c.Quantum / 2;
    c.SelectCost = c.Quantum / 3;
    c.DeattachCost = c.Quantum / 3;
    c.LoadSegmCost = c.Quantum / 2;
    c.SwapSegmCost = c.Quantum / 2;
    c.SegCreateCost = c.Quantum / 4;
    c.SegDeleteCost = c.Quantum / 4;
    c.ReadCost = c.Quantum / 3;
    c.WriteCost = c.Quantum / 2;
    return c;
  }
};

} // namespace vorlik
