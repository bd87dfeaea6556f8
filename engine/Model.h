#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/SimParams.h"

namespace vorlik {

/// Who gets the processor at a Select that starts a turn.
enum class Scheduler : std::uint8_t {
  RoundRobin, ///< the standard one: cyclic through the queue, a quantum per turn
  Fcfs,       ///< the earliest arrival keeps the processor until it ends
  Sjf,        ///< the shortest Duration, kept until it ends
  Srtf,       ///< the shortest remaining time (Duration - Elapsed), re-chosen every turn
};

/// Where the round robin goes on after a removal.
enum class DispatchRule : std::uint8_t {
  Design, ///< NextIndex stays, so the process that moves down is passed over
  Sound,  ///< NextIndex moves back with the queue
};

/// How main memory is kept.
enum class MemoryRule : std::uint8_t {
  Design, ///< a counter of free KB alone (FreeMemory), with the standard swap-out
  Sound,  ///< a range of addresses with holes; segments placed by the fit rule
};

/// Which hole a segment goes into under MemoryRule::Sound.
enum class FitRule : std::uint8_t {
  First, ///< the lowest hole that fits
  Next,  ///< the first that fits from the end of the last placement on, wrapping around
  Best,  ///< the smallest hole that fits (the lowest of equals)
  Worst, ///< the largest hole (the lowest of equals)
};

inline constexpr std::array<std::string_view, 4> kSchedulerNames = {"rr", "fcfs", "sjf", "srtf"};
inline constexpr std::array<std::string_view, 2> kRuleNames = {"design", "sound"};
inline constexpr std::array<std::string_view, 4> kFitNames = {"first", "next", "best", "worst"};

/// The accepted range of a chosen quantum, ms.
inline constexpr std::uint32_t kMinQuantum = 1;
inline constexpr std::uint32_t kMaxQuantum = 1000000;

/// True when s ends a turn at the quantum (rr, srtf); fcfs and sjf keep the processor until
/// the process ends, so a chosen quantum means nothing to them.
constexpr bool UsesQuantum(Scheduler s) {
  return s == Scheduler::RoundRobin || s == Scheduler::Srtf;
}

/// True when memory kept by r has addresses, which a fit rule needs.
constexpr bool KeepsAddresses(MemoryRule r) {
  return r == MemoryRule::Sound;
}

/// The policies a workload is played under.
struct Model {
  Scheduler Sched = Scheduler::RoundRobin;
  std::optional<std::uint32_t> Quantum; ///< none: MaxDuration / 20; used by rr and srtf
  DispatchRule Dispatch = DispatchRule::Design;
  MemoryRule Memory = MemoryRule::Design;
  FitRule Fit = FitRule::First; ///< used only with MemoryRule::Sound

  friend bool operator==(const Model&, const Model&) = default;
};

/// The quantum that model uses with params.
constexpr std::uint32_t QuantumOf(const Model& model, const SimParams& params) {
  return model.Quantum.value_or(params.MaxDuration / 20);
}

/// True when every policy of model is the standard one (a chosen quantum equal to m / 20
/// included): such a model plays the standard run itself.
constexpr bool IsDesignModel(const Model& model, const SimParams& params) {
  return model.Sched == Scheduler::RoundRobin && model.Dispatch == DispatchRule::Design &&
         model.Memory == MemoryRule::Design && QuantumOf(model, params) == params.MaxDuration / 20;
}

/// model with what it leaves unsaid made plain: no chosen quantum where it is m / 20, the
/// first fit where the memory has no addresses. Two models play alike exactly when their
/// normal forms are equal.
constexpr Model Normalized(Model model, const SimParams& params) {
  if (model.Quantum == params.MaxDuration / 20) {
    model.Quantum.reset();
  }
  if (model.Memory == MemoryRule::Design) {
    model.Fit = FitRule::First;
  }
  return model;
}

constexpr std::string_view NameOf(Scheduler s) {
  return kSchedulerNames[static_cast<int>(s)];
}
constexpr std::string_view NameOf(DispatchRule r) {
  return kRuleNames[static_cast<int>(r)];
}
constexpr std::string_view NameOf(MemoryRule r) {
  return kRuleNames[static_cast<int>(r)];
}
constexpr std::string_view NameOf(FitRule f) {
  return kFitNames[static_cast<int>(f)];
}

/// The value whose name is text among names, or none.
template <typename E, std::size_t N>
constexpr std::optional<E> ByPolicyName(const std::array<std::string_view, N>& names,
                                        std::string_view text) {
  for (std::size_t i = 0; i < N; ++i) {
    if (names[i] == text) {
      return static_cast<E>(i);
    }
  }
  return std::nullopt;
}

} // namespace vorlik
