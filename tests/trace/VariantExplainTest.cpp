// The explanations of a variant's run: each policy's choice at a select, a chosen quantum,
// and the placements, the fragmentation and the swap-outs of sound memory, held to the
// engine's own state at each event.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Variant.h"
#include "engine/Workload.h"
#include "trace/Explain.h"
#include "tests/support/VariedParams.h"

namespace vorlik::test {
namespace {

using trace::Explainer;
using trace::Language;

Model With(Scheduler sched, std::optional<std::uint32_t> quantum = std::nullopt,
           MemoryRule memory = MemoryRule::Design, FitRule fit = FitRule::First,
           DispatchRule dispatch = DispatchRule::Design) {
  return Model{sched, quantum, dispatch, memory, fit};
}

// A process with empty segments that reads segment 0 count times.
WorkProcess Reader(std::int32_t pid, std::uint64_t arrival, std::uint32_t duration, int count) {
  WorkProcess p;
  p.Id = pid;
  p.Arrival = arrival;
  p.Duration = duration;
  p.Actions.assign(static_cast<std::size_t>(count), WorkAction{ProcessAction::Read, 0, 0});
  return p;
}

std::vector<TraceEvent> Events(const Workload& work, const Model& model) {
  TraceRecorder recorder;
  RunVariant(work, model, nullptr, &recorder);
  return recorder.Events;
}

/// The explanations of the selects that start a turn, in order.
std::vector<std::string> TurnSelects(const trace::RunInfo& info,
                                     const std::vector<TraceEvent>& events) {
  const Explainer explainer(info, events);
  std::vector<std::string> texts;
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    if (events[i].Kind == EventKind::Select && events[i + 1].Kind == EventKind::Turn) {
      texts.push_back(explainer.Explain(i, Language::English));
    }
  }
  return texts;
}

// Three processes of 40, 30 and 10 ms that only read (MaxDuration 500: a read costs 8, a
// select 8): each scheduler's choices in the run's own numbers.
TEST(VariantExplain, EachSchedulersChoiceInTheRunsNumbers) {
  const Workload work{{3, 500, 100, 16},
                      {Reader(1, 0, 40, 5), Reader(2, 50, 30, 4), Reader(3, 60, 10, 2)}};
  const struct {
    Model Policy;
    std::vector<std::string> Selects;
  } cases[] = {
      {With(Scheduler::Srtf, 10),
       {"The processor is free; srtf runs the process with the least time left (its duration "
        "less the time it has used), process 1 — shortest remaining: 40 ms, the only one in the "
        "ready queue. After a quantum of 10 it chooses again. Selecting costs 8.",
        "The processor is free; srtf runs the process with the least time left (its duration "
        "less the time it has used), process 3 — shortest remaining: 10 ms against 24 and 30. "
        "After a quantum of 10 it chooses again. Selecting costs 8.",
        "The processor is free; srtf runs the process with the least time left (its duration "
        "less the time it has used), process 1 — shortest remaining: 24 ms against 30. After a "
        "quantum of 10 it chooses again. Selecting costs 8.",
        "The processor is free; srtf runs the process with the least time left (its duration "
        "less the time it has used), process 1 — shortest remaining: 8 ms against 30. After a "
        "quantum of 10 it chooses again. Selecting costs 8.",
        "The processor is free; srtf runs the process with the least time left (its duration "
        "less the time it has used), process 2 — shortest remaining: 30 ms, the only one in the "
        "ready queue. After a quantum of 10 it chooses again. Selecting costs 8.",
        "The processor is free; srtf runs the process with the least time left (its duration "
        "less the time it has used), process 2 — shortest remaining: 14 ms, the only one in the "
        "ready queue. After a quantum of 10 it chooses again. Selecting costs 8."}},
      {With(Scheduler::Sjf),
       {"The processor is free; sjf runs the process of the shortest duration, process 1 — "
        "shortest job: 40 ms, the only one in the ready queue. It keeps the processor until it "
        "ends. Selecting costs 8.",
        "The processor is free; sjf runs the process of the shortest duration, process 3 — "
        "shortest job: 10 ms against 30. It keeps the processor until it ends. Selecting costs "
        "8.",
        "The processor is free; sjf runs the process of the shortest duration, process 2 — "
        "shortest job: 30 ms, the only one in the ready queue. It keeps the processor until it "
        "ends. Selecting costs 8."}},
  };
  for (const auto& c : cases) {
    trace::RunInfo info{1, 0, work.Params};
    info.Variant = c.Policy;
    EXPECT_EQ(TurnSelects(info, Events(work, c.Policy)), c.Selects) << NameOf(c.Policy.Sched);
  }
  // fcfs: the head of the queue, for the whole of its duration.
  const Model fcfs = With(Scheduler::Fcfs);
  trace::RunInfo info{1, 0, work.Params};
  info.Variant = fcfs;
  const std::vector<TraceEvent> events = Events(work, fcfs);
  const Explainer explainer(info, events);
  EXPECT_EQ(explainer.Explain(11, Language::English),
            "Process 1 starts its turn at time 56 (the select at line 11 cost 8). Under fcfs it "
            "keeps the processor until it reaches its duration 40 (0 used so far), or an address "
            "error removes it.");
  EXPECT_EQ(TurnSelects(info, events).at(1),
            "The processor is free; fcfs (first come, first served) takes the head of the ready "
            "queue, the earliest arrival there: process 2 (of 2 in the queue). It keeps the "
            "processor until it ends. Selecting costs 8.");
  // Process 2, due at 50, and 3, due at 60, are admitted once process 1 has left at 108.
  EXPECT_EQ(explainer.Explain(23, Language::English),
            "After the turn that ended at line 23 no process is left in the system. Processes "
            "arrive at the times at which the standard run admitted them, and this one has "
            "arrived already, so it is admitted at once. Process 2 is number 2 of 3. Its "
            "duration 30 was drawn below 500, its code 0 KB and data 0 KB below 16 KB, its stack "
            "0 KB below 2 KB.");
  EXPECT_EQ(explainer.Explain(31, Language::English).substr(0, 196),
            "Processes arrive at the times at which the standard run admitted them; this one's "
            "arrival had come by the end of the turn at line 23, so it is admitted after that "
            "turn. Process 3 is number 3 of 3.");
  // With the queue empty before its arrival, a process is admitted when it arrives.
  const Workload late{{2, 500, 100, 16}, {Reader(1, 0, 40, 5), Reader(2, 400, 10, 1)}};
  const std::vector<TraceEvent> lateEvents = Events(late, fcfs);
  trace::RunInfo lateInfo{1, 0, late.Params};
  lateInfo.Variant = fcfs;
  EXPECT_EQ(Explainer(lateInfo, lateEvents).Explain(23, Language::English).substr(0, 183),
            "After the turn that ended at line 23 no process is left in the system, so the "
            "processor waits for the next arrival: the process arrives at time 400, when the "
            "standard run admitted it.");
}

/// The engine's state at each event of a variant's run, as an observer sees it.
class Probe final : public TraceObserver {
public:
  explicit Probe(const VariantContext& ctx) : Ctx_(ctx) {}
  void OnEvent(const TraceEvent& e) override {
    Events.push_back(e);
    std::string want;
    if (e.Kind == EventKind::Select && Ctx_.Current != nullptr &&
        (Ctx_.Policy.Sched == Scheduler::Sjf || Ctx_.Policy.Sched == Scheduler::Srtf)) {
      // The chosen one's value, then the others' in the order of the queue.
      const auto value = [&](const VariantProcess& p) {
        return Ctx_.Policy.Sched == Scheduler::Sjf ? p.Duration : p.Duration - p.Elapsed;
      };
      want = ": " + std::to_string(value(*Ctx_.Current)) + " ms";
      std::vector<std::uint32_t> others;
      for (const auto& p : Ctx_.Queue) {
        if (p.get() != Ctx_.Current) {
          others.push_back(value(*p));
        }
      }
      for (std::size_t k = 0; k < others.size() && k < 8; ++k) {
        want += k == 0 ? " against " : k + 1 == others.size() ? " and " : ", ";
        want += std::to_string(others[k]);
      }
    }
    if (e.Kind == EventKind::Placed || e.Kind == EventKind::PlacedLoad) {
      // The hole the segment went into: from the end of the range below it to the start of
      // the one above, in the ranges in memory after its placement.
      std::uint32_t from = 0, to = Ctx_.Params.MemorySize;
      for (const MemoryRange& r : Ctx_.Used) {
        if (r.BaseKb + r.SizeKb <= e.BaseKb && !(r.Pid == e.Pid && r.Segment == e.Segment)) {
          from = r.BaseKb + r.SizeKb;
        }
        if (r.BaseKb > e.BaseKb) {
          to = std::min(to, r.BaseKb);
        }
      }
      const VariantProcess* owner = nullptr;
      for (const auto& p : Ctx_.Queue) {
        owner = p->Id == e.Pid ? p.get() : owner;
      }
      const bool empty = owner != nullptr ? owner->Segments[e.Segment].SizeKb == 0 : false;
      if (!empty && owner != nullptr) {
        want = std::to_string(to - from) + " KB at " + std::to_string(e.BaseKb) + " KB";
      }
    }
    Wanted.push_back(want);
  }
  std::vector<TraceEvent> Events;
  std::vector<std::string> Wanted; ///< what the explanation must say, or empty

private:
  const VariantContext& Ctx_;
};

// Over many runs of every scheduler and fit: a select of sjf and srtf names the values that
// the engine compared, a placement the hole the engine chose, a turn the quantum in force;
// and an explanation made from the events up to its own is the same as from the whole run.
TEST(VariantExplain, AgreesWithTheEngineAndNeverLooksAhead) {
  const Model models[] = {
      With(Scheduler::Sjf, std::nullopt, MemoryRule::Sound, FitRule::Best),
      With(Scheduler::Srtf, 7, MemoryRule::Sound, FitRule::Worst),
      With(Scheduler::RoundRobin, 13, MemoryRule::Sound, FitRule::Next, DispatchRule::Sound),
      With(Scheduler::Fcfs, std::nullopt, MemoryRule::Sound, FitRule::First),
  };
  int keptFromPassingOver = 0; // sound dispatch: a removal moved the position back
  for (const SimParams& params : kVariedParams) {
    for (const Model& model : models) {
      for (std::uint32_t seed = 0; seed < 4; ++seed) {
        SCOPED_TRACE(RunName(seed, params) + " " + std::string(NameOf(model.Sched)));
        VariantContext ctx;
        Probe probe(ctx);
        ctx.Run(RecordWorkload(seed, params), model, nullptr, &probe);
        trace::RunInfo info{1, seed, params};
        info.Variant = model;
        const Explainer explainer(info, probe.Events);
        for (std::size_t i = 0; i < probe.Events.size(); ++i) {
          const std::string text = explainer.Explain(i, Language::English);
          const bool turnSelect = probe.Events[i].Kind != EventKind::Select ||
                                  probe.Events[i + 1].Kind == EventKind::Turn;
          if (!probe.Wanted[i].empty() && turnSelect) {
            EXPECT_NE(text.find(probe.Wanted[i]), std::string::npos)
                << "line " << i + 1 << ": " << text << "\n  wants: " << probe.Wanted[i];
          }
          if (probe.Events[i].Kind == EventKind::Turn && model.Sched != Scheduler::Fcfs &&
              model.Sched != Scheduler::Sjf) {
            EXPECT_NE(text.find("quantum of " + std::to_string(QuantumOf(model, params))),
                      std::string::npos)
                << text;
          }
          EXPECT_EQ(text.find("passed over once"), std::string::npos) << text;
          keptFromPassingOver += text.find("is not passed over") != std::string::npos ? 1 : 0;
          if (i % 17 == 0) {
            const Explainer prefix(info, std::span(probe.Events).first(i + 1));
            EXPECT_EQ(prefix.Explain(i, Language::Russian),
                      explainer.Explain(i, Language::Russian));
          }
        }
      }
    }
  }
  EXPECT_GT(keptFromPassingOver, 0);
}

} // namespace
} // namespace vorlik::test
