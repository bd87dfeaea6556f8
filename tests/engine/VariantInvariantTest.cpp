// Invariants that every variant keeps at every event of many random runs.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Variant.h"
#include "engine/Workload.h"
#include "tests/support/ModelCases.h"
#include "tests/support/VariedParams.h"

namespace vorlik::test {
namespace {

// Every model: the four schedulers (rr and srtf with their own quantum and two chosen ones),
// both dispatch rules, the standard memory and the sound one with each fit.
std::vector<Model> AllModels() {
  // Two sliced schedulers with three quanta, two dispatch rules and five memory choices give 60
  // models; the other two schedulers with one quantum give 20, so the list holds 80.
  std::vector<Model> models;
  for (const Scheduler sched :
       {Scheduler::RoundRobin, Scheduler::Fcfs, Scheduler::Sjf, Scheduler::Srtf}) {
    const bool sliced = sched == Scheduler::RoundRobin || sched == Scheduler::Srtf;
    std::vector<std::optional<std::uint32_t>> quanta{std::nullopt};
    if (sliced) {
      quanta.insert(quanta.end(), {7u, 60u});
    }
    for (const auto quantum : quanta) {
      for (const DispatchRule dispatch : {DispatchRule::Design, DispatchRule::Sound}) {
        // The fit varies only under sound memory: the design rule gets a single entry, whose First
        // is a filler, and the four fits follow it.
        models.push_back({sched, quantum, dispatch, MemoryRule::Design, FitRule::First});
        for (const FitRule fit : {FitRule::First, FitRule::Next, FitRule::Best, FitRule::Worst}) {
          models.push_back({sched, quantum, dispatch, MemoryRule::Sound, fit});
        }
      }
    }
  }
  return models;
}

// Labels a model in failure messages; a model without a quantum of its own prints as "q-".
std::string NameOfModel(const Model& m) {
  return std::string(NameOf(m.Sched)) + " q" +
         (m.Quantum ? std::to_string(*m.Quantum) : std::string("-")) + " " +
         std::string(NameOf(m.Dispatch)) + " " + std::string(NameOf(m.Memory)) + " " +
         std::string(NameOf(m.Fit));
}

struct Hole {
  std::uint32_t Base;
  std::uint32_t Size;
};

// Walks the ranges once and collects the gaps between them, then the tail up to memory. The ranges
// must be in ascending order of base and must not overlap. With memory 10 and ranges of 3 KB at 0
// and 1 KB at 5, the holes are 2 KB at 3 and 4 KB at 6. Without ranges the whole memory is one
// hole, and memory 0 gives none.
std::vector<Hole> HolesOf(const std::vector<MemoryRange>& used, std::uint32_t memory) {
  std::vector<Hole> holes;
  std::uint32_t at = 0;
  for (const MemoryRange& r : used) {
    if (r.BaseKb > at) {
      holes.push_back({at, r.BaseKb - at});
    }
    at = r.BaseKb + r.SizeKb;
  }
  if (memory > at) {
    holes.push_back({at, memory - at});
  }
  return holes;
}

// The base each fit rule must give a segment of size, from the holes before the placement;
// worked out here apart from the engine's search.
std::optional<std::uint32_t> ExpectedBase(FitRule fit, const std::vector<Hole>& holes,
                                          std::uint32_t size, std::uint32_t nextFrom) {
  // Filtering keeps the address order, which the front, find and tie rules below rely on. A hole
  // of exactly the wanted size fits.
  std::vector<Hole> fitting;
  std::copy_if(holes.begin(), holes.end(), std::back_inserter(fitting),
               [&](const Hole& h) { return h.Size >= size; });
  if (fitting.empty()) {
    return std::nullopt;
  }
  switch (fit) {
  case FitRule::First:
    return fitting.front().Base;
  case FitRule::Next: {
    // Next fit takes the first fitting hole that begins at or after nextFrom and wraps to the
    // lowest one if there is none. For holes at 3 and 6 that both fit, nextFrom 4 gives 6 and
    // nextFrom 7 gives 3. A hole that begins before nextFrom is passed over even if it reaches
    // beyond it.
    const auto after = std::find_if(fitting.begin(), fitting.end(),
                                    [&](const Hole& h) { return h.Base >= nextFrom; });
    return after != fitting.end() ? after->Base : fitting.front().Base;
  }
  case FitRule::Best:
    // Among equally small holes min_element returns the first, so the lowest address wins a tie.
    return std::min_element(fitting.begin(), fitting.end(),
                            [](const Hole& a, const Hole& b) { return a.Size < b.Size; })
        ->Base;
  case FitRule::Worst:
    // max_element also returns the first of equal elements, so worst fit breaks ties towards the
    // lowest address too.
    return std::max_element(fitting.begin(), fitting.end(),
                            [](const Hole& a, const Hole& b) { return a.Size < b.Size; })
        ->Base;
  }
  return std::nullopt;
}

// Looks at the context after every event and records each failure once per kind.
class InvariantChecker final : public TraceObserver {
public:
  // Keeps a reference and reads the live state at each event, so the context must outlive the
  // checker.
  explicit InvariantChecker(const VariantContext& ctx) : Ctx_(ctx) {}

  // The checks compare the current ranges with those of the previous event, so the snapshots are
  // taken last; taken earlier, they would hide every change.
  void OnEvent(const TraceEvent& e) override {
    CheckMemory(e);
    CheckSchedule(e);
    PrevUsed_ = Ctx_.Used;
    PrevNextFit_ = Ctx_.NextFitKb;
  }

  std::vector<std::string> Failures;

private:
  void Fail(const std::string& what) {
    // Keeps the first five messages in order and drops later ones, so that a broken run does not
    // add strings at every event.
    if (Failures.size() < 5) {
      Failures.push_back(what);
    }
  }

  void CheckMemory(const TraceEvent& e) {
    if (Ctx_.Policy.Memory != MemoryRule::Sound) {
      return;
    }
    const std::uint32_t memory = Ctx_.Params.MemorySize;
    // The sums are 64-bit because a base plus a size, or the total held, could pass 2^32 - 1 and
    // wrap into a value that looks valid.
    std::uint64_t held = 0;
    std::uint64_t end = 0;
    for (const MemoryRange& r : Ctx_.Used) {
      // Comparing with the end of the previous range checks order and overlap together; ranges
      // that only touch are allowed.
      if (r.BaseKb < end || r.SizeKb == 0) {
        Fail("ranges overlap or are empty at " + std::string(KindName(e.Kind)));
      }
      end = std::uint64_t{r.BaseKb} + r.SizeKb;
      held += r.SizeKb;
    }
    if (end > memory) {
      Fail("a range lies beyond the memory");
    }
    // Checks the free counter twice: against the ranges actually held, and against the figure that
    // the event reports.
    if (held + Ctx_.FreeMemory != memory || e.FreeKb != Ctx_.FreeMemory) {
      Fail("free plus in memory is not the memory size at " + std::string(KindName(e.Kind)));
    }
    // Every segment in memory of a queued process holds its range, and nothing else does.
    std::size_t inMemory = 0;
    for (const auto& p : Ctx_.Queue) {
      for (std::uint32_t n = 0; n < p->Segments.size(); ++n) {
        const VariantSegment& s = p->Segments[n];
        // An empty segment may be marked as in memory but has no range to look for.
        if (s.InMemory == 0 || s.SizeKb == 0) {
          continue;
        }
        ++inMemory;
        const bool found = std::any_of(Ctx_.Used.begin(), Ctx_.Used.end(), [&](const auto& r) {
          return r.Pid == p->Id && r.Segment == n && r.BaseKb == s.BaseKb && r.SizeKb == s.SizeKb;
        });
        if (!found) {
          Fail("an in-memory segment holds no range");
        }
      }
    }
    // During Create the new process's segments are in memory but not yet queued.
    if (inMemory > Ctx_.Used.size() ||
        (Ctx_.LiveCount == static_cast<std::int32_t>(Ctx_.Queue.size()) &&
         inMemory != Ctx_.Used.size())) {
      Fail("a range belongs to no segment in memory");
    }
    // The ranges of the previous event are searched because the swapped segment's own range may
    // already be gone. Empty segments never had one.
    if (e.Kind == EventKind::SegmentSwapped && e.SizeKb != 0 &&
        std::none_of(PrevUsed_.begin(), PrevUsed_.end(), [&](const MemoryRange& r) {
          return r.Pid == e.Pid && r.Segment == e.Segment;
        })) {
      Fail("a swap-out took a segment that was not in memory");
    }
    // A placement is checked only if exactly one range was added; an empty segment adds none.
    if ((e.Kind == EventKind::SegmentCreated || e.Kind == EventKind::SegmentLoaded) &&
        Ctx_.Used.size() == PrevUsed_.size() + 1) {
      CheckPlacement();
    }
  }

  void CheckPlacement() {
    // The one range that the placement added.
    std::size_t i = 0;
    // Both lists are in address order and differ by one insertion, so the first mismatch is the
    // new range. If all earlier entries match, the new range is the last one. The caller must have
    // made sure that Used is longer by one.
    while (i < PrevUsed_.size() && PrevUsed_[i].Pid == Ctx_.Used[i].Pid &&
           PrevUsed_[i].Segment == Ctx_.Used[i].Segment) {
      ++i;
    }
    const MemoryRange& placed = Ctx_.Used[i];
    const auto expected = ExpectedBase(Ctx_.Policy.Fit, HolesOf(PrevUsed_, Ctx_.Params.MemorySize),
                                       placed.SizeKb, PrevNextFit_);
    // An empty optional differs from every base, so a placement where no hole was large enough
    // also fails.
    if (expected != placed.BaseKb) {
      Fail("placement at " + std::to_string(placed.BaseKb) + " KB, the fit gives " +
           (expected ? std::to_string(*expected) : std::string("none")));
    }
  }

  void CheckSchedule(const TraceEvent& e) {
    const Scheduler sched = Ctx_.Policy.Sched;
    const bool sliced = sched == Scheduler::RoundRobin || sched == Scheduler::Srtf;
    if (e.Kind == EventKind::Turn) {
      // Must run before LastSelected_ is overwritten below, since the round robin check needs the
      // previous choice.
      CheckSelection();
      // Turns are counted only for the schedulers without slices, where a process keeps the
      // processor until it ends.
      if (!sliced && ++Turns_[e.Pid] > 1) {
        Fail("a second turn under " + std::string(NameOf(sched)));
      }
      TurnStart_ = Ctx_.Current->Elapsed;
      LastSeen_ = TurnStart_;
      LastSelected_ = e.Pid;
      return;
    }
    if (e.Kind == EventKind::QuantumUsed) {
      const std::uint32_t used = Ctx_.Current->Elapsed - TurnStart_;
      // A turn must end at the first action that reaches the quantum. With quantum 25 and reads of
      // 8, the fourth read begins at 24 used and ends at 32: 32 is enough and 24 was not. Without
      // slices this event is itself a failure.
      if (!sliced || used < Ctx_.Quantum || LastSeen_ - TurnStart_ >= Ctx_.Quantum) {
        Fail("a turn ended with " + std::to_string(used) + " of quantum " +
             std::to_string(Ctx_.Quantum) + " used, " + std::to_string(LastSeen_ - TurnStart_) +
             " before its last action");
      }
      return;
    }
    // Events about other processes, such as a swap-out of their segment, say nothing about the
    // progress of this turn.
    if (Ctx_.Current != nullptr && KindHasPid(e.Kind) && e.Pid == Ctx_.Current->Id) {
      LastSeen_ = Ctx_.Current->Elapsed;
    }
  }

  // Right after the Select of a turn: the scheduler's choice.
  void CheckSelection() {
    const auto& queue = Ctx_.Queue;
    const VariantProcess& chosen = *Ctx_.Current;
    // Stays null for round robin with the design dispatch, whose choice is therefore not checked
    // here.
    const VariantProcess* expected = nullptr;
    switch (Ctx_.Policy.Sched) {
    case Scheduler::RoundRobin:
      // Sound dispatch: the first process after the last one chosen, among those queued
      // then (in arrival order), or else the head: none is passed over.
      if (Ctx_.Policy.Dispatch == DispatchRule::Sound) {
        expected = queue.front().get();
        for (const auto& p : queue) {
          // Ids rise along the queue, so the first one above the last choice is next in turn. If
          // process 1 ran alone and 2 was admitted after its Select, both bounds are 1, process 2
          // is excluded and the head, 1, is expected again.
          if (p->Id > LastSelected_ && p->Id <= LastQueuedAtSelect_) {
            expected = p.get();
            break;
          }
        }
      }
      break;
    case Scheduler::Fcfs:
      expected = queue.front().get();
      break;
    case Scheduler::Sjf:
    case Scheduler::Srtf:
      for (const auto& p : queue) {
        const auto key = [&](const VariantProcess& q) {
          return Ctx_.Policy.Sched == Scheduler::Sjf ? q.Duration : q.Duration - q.Elapsed;
        };
        // The strict comparison leaves a tie with the process queued earlier. Under srtf, 40 with
        // 16 elapsed counts as 24 and beats a fresh 30; sjf would compare 40 with 30.
        if (expected == nullptr || key(*p) < key(*expected)) {
          expected = p.get();
        }
      }
      break;
    }
    if (expected != nullptr && expected != &chosen) {
      Fail(std::string(NameOf(Ctx_.Policy.Sched)) + " chose process " + std::to_string(chosen.Id) +
           ", not " + std::to_string(expected->Id));
    }
    // Recorded after the check, which needs the value from the previous turn. The queue must not
    // be empty here.
    LastQueuedAtSelect_ = queue.back()->Id;
  }

  const VariantContext& Ctx_;
  std::vector<MemoryRange> PrevUsed_;
  std::uint32_t PrevNextFit_ = 0;
  std::map<std::int32_t, int> Turns_;
  std::uint32_t TurnStart_ = 0;
  std::uint32_t LastSeen_ = 0;
  std::int32_t LastSelected_ = 0;
  std::int32_t LastQueuedAtSelect_ = 0; ///< the last Id queued at the last turn's Select
};

TEST(VariantInvariants, HoldAtEveryEventOfEveryModel) {
  const std::vector<Model> models = AllModels();
  for (const SimParams& params : kVariedParams) {
    for (std::uint32_t seed = 0; seed < 8; ++seed) {
      // One recording serves all models, so they differ only in policy and not in the work they
      // are given.
      const Workload work = RecordWorkload(seed * 7919u + 3u, params);
      for (const Model& model : models) {
        auto ctx = std::make_unique<VariantContext>();
        // A new checker for each run, because turn counts, last choices and snapshots must start
        // from zero.
        InvariantChecker checker(*ctx);
        ctx->Run(work, model, nullptr, &checker);
        ASSERT_TRUE(checker.Failures.empty())
            << RunName(seed * 7919u + 3u, params) << ", " << NameOfModel(model) << ": "
            << checker.Failures.front();
      }
    }
  }
}

// The parameters at their extremes (the model cross-check's cases: memory 0 and 2^32 - 1,
// durations to 2^32 - 1, segments larger than the memory) under a model of each kind, the
// smallest and largest quantum included: every run ends and keeps every invariant.
TEST(VariantInvariants, HoldOverTheModelCrossChecksCases) {
  std::vector<Model> models;
  for (const Scheduler sched :
       {Scheduler::RoundRobin, Scheduler::Fcfs, Scheduler::Sjf, Scheduler::Srtf}) {
    for (const FitRule fit : {FitRule::First, FitRule::Next, FitRule::Best, FitRule::Worst}) {
      models.push_back({sched, std::nullopt, DispatchRule::Sound, MemoryRule::Sound, fit});
    }
  }
  models.push_back(
      {Scheduler::Srtf, kMinQuantum, DispatchRule::Design, MemoryRule::Sound, FitRule::Best});
  // Under the design memory rule CheckMemory returns at once, so this model exercises the schedule
  // checks alone.
  models.push_back({Scheduler::RoundRobin, kMaxQuantum, DispatchRule::Sound, MemoryRule::Design,
                    FitRule::First});
  for (const ModelCase& c : BuildModelCases(600)) {
    const Workload work = RecordWorkload(c.Seed, c.Params, c.Runs);
    for (const Model& model : models) {
      auto ctx = std::make_unique<VariantContext>();
      InvariantChecker checker(*ctx);
      ctx->Run(work, model, nullptr, &checker);
      ASSERT_TRUE(checker.Failures.empty())
          << c.Label << ", " << RunName(c.Seed, c.Params) << ", " << NameOfModel(model) << ": "
          << checker.Failures.front();
    }
  }
}

// Each process meets the same script under every model: one model's actions of a process are
// a beginning of the other's, or the other way round.
TEST(VariantInvariants, EveryProcessActsAlikeUnderAnyTwoModels) {
  const std::vector<Model> models = AllModels();
  for (const SimParams& params : kVariedParams) {
    for (std::uint32_t seed = 0; seed < 4; ++seed) {
      const Workload work = RecordWorkload(seed + 100u, params);
      std::vector<Workload> played;
      for (const Model& model : models) {
        // Attached as the observer, the recorder turns the replay back into a workload of the
        // actions that were really carried out.
        WorkloadRecorder recorder(params, 0);
        RunVariant(work, model, nullptr, &recorder);
        played.push_back(recorder.Take());
      }
      for (std::size_t a = 0; a < models.size(); ++a) {
        ASSERT_EQ(played[a].Processes.size(), work.Processes.size());
        // Starting at a + 1 compares each pair once: 3160 pairs for 80 models.
        for (std::size_t b = a + 1; b < models.size(); ++b) {
          for (std::size_t p = 0; p < work.Processes.size(); ++p) {
            const auto& x = played[a].Processes[p].Actions;
            const auto& y = played[b].Processes[p].Actions;
            // Only the common length is compared, since a process may get further under one model
            // than under another; an empty list agrees with any other.
            const std::size_t both = std::min(x.size(), y.size());
            ASSERT_TRUE(
                std::equal(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(both), y.begin()))
                << RunName(seed + 100u, params) << ", process " << p + 1 << ": "
                << NameOfModel(models[a]) << " against " << NameOfModel(models[b]);
          }
        }
      }
    }
  }
}

} // namespace
} // namespace vorlik::test
