/*
 * Turns a trace into prose: for an event it tells, in English or Russian, why it happened, with
 * the run's own numbers. Explainer's constructor makes one forward pass (Gather) that replays the
 * memory map beside the events and stores one Facts record per event; Append then reads that
 * record, so events can be explained in any order. The general fields of Facts (A, B, C, D, Ref
 * and so on) change meaning with the event's kind, so a case of Gather and the same case of Append
 * must change together. Lines count from 1, and 0 stands for "no such line". The functions at the
 * end pair log lines with these explanations.
 */
#include "trace/Explain.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <unordered_map>

#include "engine/TraceText.h"
#include "engine/Variant.h"
#include "log/Cp1251.h"
#include "log/EventLog.h"
#include "trace/Decimal.h"
#include "trace/English.h"
#include "trace/MemoryMap.h"

namespace vorlik::trace {

namespace {

using detail::EnglishPlural;
using detail::RussianPlural;
using detail::Say;

// Variants of the events whose cause depends on what came before.
enum : std::uint8_t {
  // The enums here reuse the same small numbers, so a stored value means something only together
  // with the kind of its event: 1 is kEmpty for a create, kAgain for a select and kRequested for a
  // segment's creation.
  kFirst = 0, // create: the first process of the run
  kEmpty = 1, // create: no process was left; select: a new turn
  kEven = 2,  // create: the draw after a turn was even
};
// For a select: kAgain when the process resumes a turn that it interrupted, kNewTurn when the
// dispatcher had to choose. The explanation's whole shape depends on this, since a resumption has
// no choice to justify.
enum : std::uint8_t { kNewTurn = 0, kAgain = 1 };
// Why a process left the processor. Gather stores the value twice: as the variant of the deattach,
// and, for a request, a deletion or a fault, in C of the select that resumes the turn, so that the
// select can name the same reason.
enum : std::uint8_t {
  kForQuantum = 0,
  kForRequest = 1,
  kForDelete = 2,
  kForFault = 3,
  kForRemoval = 4,
  kForOther = 5,
};
// These two are bits and can be set together. A shortage while a process is being created and no
// other process is queued gives 1 | 2 = 3, and the standard text then adds both sentences.
enum : std::uint8_t { kCreating = 1, kNothingQueued = 2 }; // shortage, bits
enum : std::uint8_t { kAtCreation = 0, kRequested = 1 };   // segment-created
enum : std::uint8_t { kOwnSegment = 1 };                   // segment-swapped, bit
enum : std::uint8_t { kPlain = 0, kAfterFault = 1 };       // read, write, address-error, load
enum : std::uint8_t { kByFinish = 0, kByRemoval = 1 };     // kill-dequeued
// These bits and kWrapped go into Flags, not into Variant, so a new turn can be a tie or a kept
// position without losing its variant.
enum : std::uint8_t { kTie = 1, kMovedBack = 2 };          // select, bits
enum : std::uint8_t { kWrapped = 1 };                      // placed (next fit), bit

// Packs the pair into one map key, the pid in the high half: pid 3 and segment 4 give 3 × 2^32 + 4
// = 12884901892. The pid is first made unsigned 32-bit, so that a negative one is not
// sign-extended and each pair keeps a key of its own.
std::uint64_t Key(std::int32_t pid, std::uint32_t segment) {
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(pid)) << 32) | segment;
}

/// What the pass keeps per process.
struct ProcessFacts {
  // The duration drawn at creation. Together with Elapsed it gives the remaining time that srtf
  // compares and the totals that the ends of turns quote.
  std::uint32_t Duration = 0;
  // The process's own time so far. Gather rebuilds it by adding the cost of each action, so a
  // changed cost rule in the engine must be repeated there, or the totals, the turn lengths and
  // srtf's comparisons in the text will disagree with the log.
  std::uint32_t Elapsed = 0;
  // The four line fields of this record hold 1-based trace lines, with 0 for an event that has not
  // happened to this process.
  std::uint32_t CreateLine = 0;
  std::uint32_t CreatedClock = 0;
  std::uint32_t FinishedLine = 0;
  std::uint32_t ErrorLine = 0;
  // Besides being quoted, this decides how an exit is told: nonzero means a forced removal, 0
  // means that the process finished by itself.
  std::uint32_t RemovalLine = 0;
  std::uint32_t ResidentKb = 0; ///< in memory when it left the queue
  // Positions in its segment table when it left the queue, deleted segments included, because a
  // deleted segment keeps its number.
  std::uint32_t TableSize = 0;
};

// Looks a segment up in the replayed map and gives nullptr for an unknown pid or a number beyond
// the table, which is what an address error may well name. The pointer leads into the map, so use
// it before the replay takes its next step.
const SegmentView* SegmentOf(const MemoryMap& map, std::int32_t pid, std::uint32_t segment) {
  const ProcessView* p = map.Find(pid);
  if (p == nullptr || segment >= p->Segments.size()) {
    return nullptr;
  }
  return &p->Segments[segment];
}

// Counts the ready queue. The map also holds a process that is still being created, with Queued
// unset, so the size of Processes would be one too high at such a moment.
std::uint32_t QueuedCount(const MemoryMap& map) {
  std::uint32_t n = 0;
  for (const ProcessView& p : map.Processes) {
    n += p.Queued ? 1 : 0;
  }
  return n;
}

/// The 1-based position of pid in the ready queue; 0 when it is not queued.
std::uint32_t QueuePosition(const MemoryMap& map, std::int32_t pid) {
  std::uint32_t at = 0;
  for (const ProcessView& p : map.Processes) {
    if (!p.Queued) {
      // A process that is not queued holds no position and must be skipped before the count goes
      // up: with pids 1 and 4 queued and pid 3 still being created between them, pid 4 is at
      // position 2, not 3.
      continue;
    }
    ++at;
    if (p.Pid == pid) {
      return at;
    }
  }
  return 0;
}

/// The pid at the 1-based position at of the ready queue; 0 when there is none.
std::int32_t QueuedAt(const MemoryMap& map, std::uint32_t at) {
  std::uint32_t k = 0;
  for (const ProcessView& p : map.Processes) {
    // The order of the two tests matters: k goes up for queued processes alone. The first
    // comparison is made with k = 1, so a position of 0 matches nothing and the result is 0, the
    // same answer as for a position beyond the end.
    if (p.Queued && ++k == at) {
      return p.Pid;
    }
  }
  return 0;
}

// Ends the sentence about a swap under the standard memory rule, whose walk also takes segments
// that are on disk or deleted and counts their size once more. The state must be the one before
// the swap. A value outside the enum gives an empty text.
std::string_view StateText(std::uint8_t state, Language lang) {
  const bool ru = lang == Language::Russian;
  switch (static_cast<SegmentState>(state)) {
  case SegmentState::InMemory:
    return ru ? "который был в памяти" : "which was in memory";
  case SegmentState::OnDisk:
    return ru ? "который уже был на диске; он откачивается снова, и его размер засчитывается ещё "
                "раз"
              : "which was already on disk; it is swapped out again and its size counts again";
  case SegmentState::Deleted:
    return ru ? "который уже удалён; он откачивается всё равно, и его размер засчитывается снова"
              : "which was already deleted; it is swapped out all the same and its size counts "
                "again";
  }
  return {};
}

// Names the three fixed segments by table position: 0, 1, and anything higher as the stack. It
// therefore suits only segments made while a process is created; a segment requested later stands
// at position 3 or above and would be called a stack too.
std::string_view RoleWord(std::uint32_t segment, Language lang) {
  const bool ru = lang == Language::Russian;
  switch (segment) {
  case 0:
    return ru ? "сегмент кода" : "code segment";
  case 1:
    return ru ? "сегмент данных" : "data segment";
  default:
    return ru ? "сегмент стека" : "stack segment";
  }
}

/// "12, 40 and 55" ("12, 40 и 55"): at most eight numbers, then how many more.
void SayList(std::string& out, std::span<const std::uint32_t> values, Language lang) {
  // Bounds the sentence: a long ready queue would otherwise put the value of every waiting process
  // into one select's explanation.
  constexpr std::size_t kShown = 8;
  const bool ru = lang == Language::Russian;
  const std::size_t shown = std::min(values.size(), kShown);
  for (std::size_t k = 0; k < shown; ++k) {
    if (k != 0) {
      // The word "and" stands before the last number only when the list is complete. In a cut list
      // the commas go on, because the closing "and 2 more" supplies the word: ten values give
      // eight numbers and then that ending, three give "12, 40 and 55". A single value gets no
      // separator.
      Say(out, k + 1 == shown && shown == values.size() ? (ru ? " и " : " and ") : ", ");
    }
    Say(out, values[k]);
  }
  if (shown < values.size()) {
    Say(out, ru ? " и ещё " : " and ", static_cast<std::uint32_t>(values.size() - shown),
        ru ? "" : " more");
  }
}

// Groups the causes by the action that was tried, not by what went wrong with it, because the
// failed action is charged the same cost as a successful one.
bool IsRead(AddressErrorCause c) {
  return c == AddressErrorCause::ReadOffset || c == AddressErrorCause::ReadMissing;
}
bool IsWrite(AddressErrorCause c) {
  return c == AddressErrorCause::WriteOffset || c == AddressErrorCause::WriteMissing;
}

} // namespace

// Costs_ must be complete before Gather runs, since the pass adds those costs up to rebuild each
// process's time. They follow from the maximum duration alone, so params that do not belong to the
// trace would give wrong totals without any error.
Explainer::Explainer(const RunInfo& info, std::span<const TraceEvent> events)
    : Info_(info), Costs_(TimeCosts::FromMaxDuration(info.Params.MaxDuration)), Events_(events) {
  // A standard run keeps the quantum that the maximum duration gives; only a variant can replace
  // it.
  if (Info_.Variant) {
    // A chosen quantum; the costs stay what the duration gives them.
    Costs_.Quantum = QuantumOf(*Info_.Variant, Info_.Params);
  }
  Gather();
}

// A record keeps a start and a length instead of a span, because Lists_ still grows during the
// pass and may move its storage. An event that stored no list has length 0 and gets an empty span.
std::span<const std::uint32_t> Explainer::ListOf(const Facts& f) const {
  return std::span(Lists_).subspan(f.ListAt, f.ListSize);
}

// Walks the trace once, oldest event first. For each event it reads the map as it stood before the
// event, fills the event's record, updates the running state that later events will refer back to,
// and only then steps the replay.
void Explainer::Gather() {
  Facts_.assign(Events_.size(), Facts{});
  MemoryReplayer replay(Events_);
  std::vector<ProcessFacts> procs;
  ProcessFacts scratch; // for a pid that no run hands out
  // Finds the record of a pid and grows the table when needed. Growing can move the records, so a
  // pointer from an earlier call may dangle; the loop below calls it once per event for that
  // reason.
  const auto proc = [&procs, &scratch](std::int32_t pid) -> ProcessFacts* {
    // Pids of a run count from 1 and stay small; anything else keeps no facts.
    if (pid <= 0 || pid > (1 << 20)) {
      // Cleared at each use, so that what one such event wrote is not read back as the history of
      // the next. The limit of 2^20 = 1048576 keeps a stray large pid from making the table huge.
      scratch = {};
      return &scratch;
    }
    const std::size_t i = static_cast<std::size_t>(pid);
    if (procs.size() <= i) {
      // The pid itself is the index, hence one element more than the highest pid; element 0 stays
      // unused.
      procs.resize(i + 1);
    }
    return &procs[i];
  };
  // A segment can be swapped out several times. A later swap overwrites the earlier line, so a
  // fault refers to the swap that put the segment on disk last.
  std::unordered_map<std::uint64_t, std::uint32_t> swapLine;   // (pid, segment) -> line
  std::unordered_map<std::uint64_t, std::uint32_t> deleteLine; // (pid, segment) -> line
  std::unordered_map<std::uint32_t, std::int32_t> swapFor;     // shortage line -> requester
  // The turn in progress: its first line, or 0 when no turn is open, and the process's time when
  // it began. The difference to the current time is what the turn has used. A turn stays open
  // across requests, deletions and faults.
  std::uint32_t turnLine = 0, turnElapsed = 0;
  // The line that ended the most recent turn, either a deattach after a used quantum or the last
  // step of an exit. Admissions happen after a turn, so the next create refers to it.
  std::uint32_t lastTurnEnd = 0;
  // The interruption that the next select will resume, with its reason and segment. The select
  // uses it up, so a later select cannot be tied to an old interruption.
  std::uint32_t giveUpLine = 0;
  std::uint8_t giveUpFor = kForOther;
  std::uint32_t giveUpSegment = 0;
  std::uint32_t faultLine = 0; // the fault whose repeated access is still to come
  std::uint32_t requestLine = 0;
  // The latest shortage. A swap event names the segment that is moved, not who needed the room, so
  // the swaps that follow take the line, the size and the requester from here.
  std::uint32_t shortLine = 0, shortSize = 0;
  std::int32_t shortPid = 0;
  std::uint32_t admitted = 0, finished = 0, removed = 0;
  // The dispatcher's next position in the ready queue (1-based; beyond the end after a
  // removal it takes the last), and the process a removal made it pass over, with that
  // removal.
  std::uint32_t nextPosition = 1;
  std::int32_t passedOver = 0, passedFor = 0;
  std::uint32_t passedLine = 0;
  // A variant's policies (the standard ones for the standard model).
  const Model model = Info_.Variant.value_or(Model{});
  const bool sound = model.Memory == MemoryRule::Sound;
  // The ready-queue position matters to round robin alone; the other schedulers choose by arrival
  // or by time. Under the design rule a removal leaves that position as it is, which is what can
  // make a process lose its place once.
  const bool passesOver =
      model.Sched == Scheduler::RoundRobin && model.Dispatch == DispatchRule::Design;
  // Sound dispatch: the process that a removal's moving the position back keeps from being
  // passed over, with that removal.
  std::int32_t keptPid = 0, keptFor = 0;
  std::uint32_t keptLine = 0;
  // Sound memory: the ranges in memory by base, where each segment lies, and the end of the
  // last placement.
  struct Range {
    std::uint32_t Size;
    std::int32_t Pid;
    std::uint32_t Segment;
  };
  // Ordered by base address, because both the search for holes and the release of a range look at
  // neighbours. The ranges do not overlap. They come from placement events, so a trace without
  // such events leaves this map empty.
  std::map<std::uint32_t, Range> used;
  // The way back from a segment to its base. It must be kept in step with the map above: release
  // removes from both, a placement adds to both.
  std::unordered_map<std::uint64_t, std::uint32_t> baseOf;
  // Where next fit begins its search. It is 0 until something has been placed, so the first search
  // starts at the bottom of memory.
  std::uint32_t lastEnd = 0;
  const std::uint32_t memory = Info_.Params.MemorySize;
  // Calls each(base, size) for every gap between the ranges, from the lowest up. With 100 KB of
  // memory and ranges of 20 KB at 10 and 50 KB at 50, it reports 10 KB at 0 and 20 KB at 30; the
  // last range ends at 100, so there is no gap after it.
  const auto eachHole = [&](const auto& each) {
    std::uint32_t at = 0;
    for (const auto& [base, r] : used) {
      if (base > at) {
        each(at, base - at);
      }
      at = base + r.Size;
    }
    // The gap above the last range, or the whole memory when nothing is placed.
    if (memory > at) {
      each(at, memory - at);
    }
  };
  // Gives the size of the largest hole and the number of holes, in this order; both are 0 when
  // memory is full.
  const auto largestHole = [&] {
    std::uint32_t largest = 0, count = 0;
    eachHole([&](std::uint32_t, std::uint32_t size) {
      largest = std::max(largest, size);
      ++count;
    });
    return std::pair{largest, count};
  };
  // Frees the range of (pid, segment): the size of the hole around it, 0 when it held none.
  const auto release = [&](std::int32_t pid, std::uint32_t segment) -> std::uint32_t {
    // A segment without a range is a normal case, not an error: it may be on disk, have a size of
    // 0 KB, or belong to a run whose trace names no addresses. The 0 returned then tells that no
    // hole grew.
    const auto where = baseOf.find(Key(pid, segment));
    if (where == baseOf.end()) {
      return 0;
    }
    const auto it = used.find(where->second);
    baseOf.erase(where);
    if (it == used.end()) {
      return 0;
    }
    // The freed range joins the free space on both sides, so the hole runs from the end of the
    // range below to the base of the range above. With ranges at 0 to 10, 10 to 30 and 50 to 100,
    // freeing the middle 20 KB gives a hole from 10 to 50, that is 40 KB.
    const std::uint32_t from =
        it == used.begin() ? 0 : std::prev(it)->first + std::prev(it)->second.Size;
    const auto next = std::next(it);
    const std::uint32_t to = next == used.end() ? memory : next->first;
    // Only after both neighbours have been read, since erasing makes the iterator invalid.
    used.erase(it);
    return to - from;
  };
  // Pids count from 1 to the process count; the facts of every one exist from the start, so
  // that looking at another process never moves the current one's.
  procs.resize(std::size_t{Info_.Params.ProcessCount} + 1);
  // The number by which the scheduler compares processes: the duration for sjf, and what is left
  // of it for srtf, so a duration of 100 with 40 used gives 60. It asks for other processes than
  // the event's own and so reads procs without growing it; an unknown pid gives 0.
  const auto policyValue = [&](std::int32_t pid) -> std::uint32_t {
    if (pid <= 0 || static_cast<std::size_t>(pid) >= procs.size()) {
      return 0;
    }
    const ProcessFacts& q = procs[static_cast<std::size_t>(pid)];
    return model.Sched == Scheduler::Sjf ? q.Duration : q.Duration - q.Elapsed;
  };

  for (std::size_t i = 0; i < Events_.size(); ++i) {
    const TraceEvent& e = Events_[i];
    // Events count from 0 and lines from 1. The explanations quote lines, which also leaves 0 free
    // to mean "none".
    const std::uint32_t line = static_cast<std::uint32_t>(i + 1);
    // The state before this event. Positions, sizes and segment states read here would be
    // different after it: a process about to leave the queue still has its position, and a segment
    // about to be swapped out still shows where it was.
    const MemoryMap& before = replay.Map();
    Facts& f = Facts_[i];
    ProcessFacts& p = *proc(e.Pid);
    // The cost of an access, twice after a fault: the repeat inside the fault's handling
    // charges it, and so does the interrupted step.
    const auto charge = [&](std::uint32_t cost) {
      // With a read cost of 5, a plain read adds 5 and the read repeated after a fault adds 10.
      // Without the doubling, the turn and total times quoted later would fall short.
      p.Elapsed += faultLine != 0 ? 2 * cost : cost;
      if (faultLine != 0) {
        f.Variant = kAfterFault;
        f.Ref2 = faultLine;
      }
      // The repeated access has come, so the fault is over. Left set, it would double the cost of
      // the next access as well and tie it to the wrong fault.
      faultLine = 0;
    };
    switch (e.Kind) {
    case EventKind::MemoryInit:
    case EventKind::WorkArea:
      break;
    case EventKind::Create:
      ++admitted;
      f.A = admitted;
      f.Ref = lastTurnEnd;
      // The test for the first process must come first: no process is in the system then either,
      // and it would otherwise be described as arriving after a turn that never took place.
      f.Variant = admitted == 1 ? kFirst : before.Processes.empty() ? kEmpty : kEven;
      // A variant's admission into an empty system: the clock at which the last removal
      // left the processor free.
      f.B = i > 0 ? Events_[i - 1].Clock + Costs_.KillCost : 0;
      // Starts from zero, so that times and lines of an earlier process with the same pid do not
      // leak into this one. The error and removal lines above all must be 0, since they decide how
      // its exit is told.
      p = {};
      p.Duration = e.Duration;
      p.CreateLine = line;
      p.CreatedClock = e.Clock;
      break;
    case EventKind::Queued:
      // The map does not show it as queued yet, so its place is one behind those already there:
      // with two queued it gets position 3.
      f.A = QueuedCount(before) + 1;
      break;
    case EventKind::Select:
      // Both conditions are needed. An interruption inside an open turn means that the same turn
      // goes on; once a used quantum, a finish or a removal has closed the turn, the select is a
      // real choice and has to be explained as one.
      if (turnLine != 0 && giveUpLine != 0) {
        f.Variant = kAgain;
        f.Ref = giveUpLine;
        f.C = giveUpFor;
        f.B = giveUpSegment;
      } else {
        f.Variant = kNewTurn;
        f.A = QueuePosition(before, e.Pid);
        f.B = QueuedCount(before);
        // Told only if the process really lost its place: it must still be queued, and it must not
        // be the one chosen now. The second case arises when the position lay beyond the end of
        // the queue and the dispatcher took the last process.
        if (passedOver != 0 && passedOver != e.Pid && QueuePosition(before, passedOver) != 0) {
          f.Other = passedOver;
          f.C = static_cast<std::uint32_t>(passedFor);
          f.Ref2 = passedLine;
        }
        // Dropped whether it was told or not, because the effect concerns the first new turn after
        // the removal and no later one.
        passedOver = 0;
        // Mentioned only when the process that was kept from being skipped is the one chosen,
        // because the sentence explains this choice.
        if (keptPid != 0 && keptPid == e.Pid) {
          f.Flags |= kMovedBack;
          f.C = static_cast<std::uint32_t>(keptFor);
          f.Ref2 = keptLine;
        }
        keptPid = 0;
        if (model.Sched == Scheduler::Sjf || model.Sched == Scheduler::Srtf) {
          // The chosen one's duration (sjf) or remaining time (srtf), and the others', in the
          // order of the queue.
          f.D = policyValue(e.Pid);
          // The list begins where the shared array ends now, and its length is taken after the
          // loop. Nothing else may append to Lists_ in between.
          f.ListAt = static_cast<std::uint32_t>(Lists_.size());
          for (const ProcessView& v : before.Processes) {
            if (v.Queued && v.Pid != e.Pid) {
              Lists_.push_back(policyValue(v.Pid));
              // One equal value is enough, and the bit stays set for the rest of the loop. A
              // chosen value of 40 against 55 and 40 is a tie, so the text adds that the earliest
              // arrival wins.
              f.Flags |= Lists_.back() == f.D ? kTie : 0;
            }
          }
          f.ListSize = static_cast<std::uint32_t>(Lists_.size()) - f.ListAt;
        }
      }
      // This select has answered the interruption, if there was one.
      giveUpLine = 0;
      // Every select, a turn's first or its resumption, moves the position on cyclically.
      nextPosition = QueuePosition(before, e.Pid) >= QueuedCount(before)
                         ? 1
                         : QueuePosition(before, e.Pid) + 1;
      break;
    case EventKind::Turn:
      // The select stands on the line directly before the turn that it starts, so its line needs
      // no search.
      f.Ref = line - 1;
      f.A = p.Elapsed;
      f.B = p.Duration;
      turnLine = line;
      // Remembered so that the end of the turn can tell this turn's share from the total: starting
      // at 40 and ending at 65 makes 25 for the turn.
      turnElapsed = p.Elapsed;
      break;
    case EventKind::QuantumUsed:
    case EventKind::Finished:
      f.Ref = turnLine;
      // All interruptions of the turn are included, because a resumption by select does not reset
      // the starting value.
      f.A = p.Elapsed - turnElapsed;
      f.B = p.Elapsed;
      f.C = p.Duration;
      if (e.Kind == EventKind::Finished) {
        p.FinishedLine = line;
      }
      // Closes the turn. The next select is then a new choice, even for the same process.
      turnLine = 0;
      break;
    case EventKind::Deattach: {
      const EventKind prev = i > 0 ? Events_[i - 1].Kind : EventKind::AllFinished;
      f.Ref = line - 1;
      f.Variant = prev == EventKind::QuantumUsed      ? kForQuantum
                  : prev == EventKind::SegmentRequest ? kForRequest
                  : prev == EventKind::DeleteRequest  ? kForDelete
                  : prev == EventKind::SegmentFault   ? kForFault
                  : prev == EventKind::RemovalMarked  ? kForRemoval
                                                      : kForOther;
      // Useful after a deletion request or a fault, whose events name the segment. For the other
      // reasons the text does not use it.
      f.A = i > 0 ? Events_[i - 1].Segment : 0;
      // Here the turn really ends. A request, a deletion or a fault merely interrupts it, and a
      // removal goes on to the last step of the exit, which sets this line itself.
      if (f.Variant == kForQuantum) {
        lastTurnEnd = line;
      }
      // Points past the marking line to the address error, which is the cause the reader wants to
      // find.
      if (f.Variant == kForRemoval) {
        f.Ref = p.ErrorLine;
      }
      // These three leave the turn open. They are noted for the select that follows once the
      // segment manager has done its work.
      if (f.Variant == kForRequest || f.Variant == kForDelete || f.Variant == kForFault) {
        giveUpLine = line - 1;
        giveUpFor = f.Variant;
        giveUpSegment = f.A;
      }
      break;
    }
    case EventKind::SegmentRequest:
      requestLine = line;
      // Only the process's own actions count toward its duration and quantum. Selecting,
      // deattaching, loading and creation have costs as well, but this pass does not charge them
      // to the process.
      p.Elapsed += Costs_.SegCreateCost;
      break;
    case EventKind::Shortage: {
      const ProcessView* requester = before.Find(e.Pid);
      // A requester that is in the map but not queued is still being created. This matters to the
      // reader because the swap-out walk follows the ready queue and so does not meet that
      // process's own segments there.
      f.Variant = (requester != nullptr && !requester->Queued ? kCreating : 0) |
                  (QueuedCount(before) == 0 ? kNothingQueued : 0);
      shortLine = line;
      shortSize = e.SizeKb;
      shortPid = e.Pid;
      swapFor[line] = e.Pid;
      if (sound) {
        // The largest hole goes to A. Under this rule a request can fail with plenty of memory
        // free in all, so the total alone would not explain the shortage.
        std::tie(f.A, f.B) = largestHole();
      }
      break;
    }
    case EventKind::SegmentCreated: {
      const ProcessView* owner = before.Find(e.Pid);
      // The two kinds of creation look alike in the trace; whether the owner is queued tells them
      // apart. A process joins the queue after its three fixed segments exist, so an owner in the
      // queue must have asked for this one.
      f.Variant = owner != nullptr && !owner->Queued ? kAtCreation : kRequested;
      f.Ref = f.Variant == kRequested ? requestLine : 0;
      // The counter before the event, taken from the event before it, so that the text can show
      // the subtraction. At the very start the whole memory is free.
      f.A = i > 0 ? Events_[i - 1].FreeKb : Info_.Params.MemorySize;
      // The table position less the number that the line prints, which is the count of deleted
      // segments: position 5 printed as 3 means that two were deleted.
      f.C = e.Segment - e.Shown;
      // The request is served, so a later swap must not quote this shortage's line.
      shortLine = 0;
      break;
    }
    case EventKind::SegmentLoaded:
      // A load without a role is taken as the answer to a fault; one with a role follows a
      // creation and has no fault to refer to.
      if (e.Role == SegmentRole::None && i > 0) {
        f.Variant = kAfterFault;
        // Fault, deattach, load: the fault is two lines up.
        f.Ref = i >= 2 && Events_[i - 2].Kind == EventKind::SegmentFault ? line - 2 : 0;
      }
      break;
    case EventKind::SegmentSwapped: {
      f.Ref = shortLine;
      f.Other = shortPid;
      f.A = shortSize;
      // 0 here means that the owner is not in the queue, which the text reads as a process still
      // being created. C, the length of the queue, is stored beside it.
      f.B = QueuePosition(before, e.Pid);
      f.C = QueuedCount(before);
      if (const SegmentView* s = SegmentOf(before, e.Pid, e.Segment)) {
        f.State = static_cast<std::uint8_t>(s->State);
      }
      f.Variant = e.Pid == shortPid ? kOwnSegment : 0;
      swapLine[Key(e.Pid, e.Segment)] = line;
      // The range must be given up at the swap itself, or the holes shown for later shortages and
      // placements would be too small. The size returned is that of the whole joined hole, which
      // decides whether the swap-out may stop.
      f.D = release(e.Pid, e.Segment);
      break;
    }
    case EventKind::DeleteRequest: {
      p.Elapsed += Costs_.SegDeleteCost;
      if (const ProcessView* v = before.Find(e.Pid)) {
        for (const SegmentView& s : v->Segments) {
          // Deleted segments keep their position, so the table size would be too high. The count
          // of valid ones is what the process draws its number from.
          f.A += s.State != SegmentState::Deleted ? 1 : 0;
        }
      }
      break;
    }
    case EventKind::SegmentDeleted:
      if (const SegmentView* s = SegmentOf(before, e.Pid, e.Segment)) {
        // Kept because a segment deleted while on disk is told differently: under the sound rule
        // it frees nothing, and under the standard one the counter grows all the same.
        f.State = static_cast<std::uint8_t>(s->State);
      }
      f.A = i > 0 ? Events_[i - 1].FreeKb : 0;
      deleteLine[Key(e.Pid, e.Segment)] = line;
      // Does nothing for a segment on disk, whose range went when it was swapped out.
      release(e.Pid, e.Segment);
      break;
    case EventKind::Read:
    case EventKind::Write:
      if (const SegmentView* s = SegmentOf(before, e.Pid, e.Segment)) {
        f.A = s->SizeKb;
      }
      // Also marks the access as a repeat when a fault is pending, and ends that fault.
      charge(e.Kind == EventKind::Read ? Costs_.ReadCost : Costs_.WriteCost);
      break;
    case EventKind::SegmentFault: {
      const auto at = swapLine.find(Key(e.Pid, e.Segment));
      if (at != swapLine.end()) {
        f.Ref = at->second;
        // The shortage that swapped it out is the last one before that swap.
        for (std::size_t j = at->second; j-- > 0;) {
          if (Events_[j].Kind == EventKind::Shortage) {
            f.Other = Events_[j].Pid;
            f.Ref2 = static_cast<std::uint32_t>(j + 1);
            break;
          }
        }
      }
      // Stays set across the deattach, the load and the resumption until the repeated access is
      // charged.
      faultLine = line;
      break;
    }
    case EventKind::Resumed:
      f.Ref = faultLine;
      // The resumed event is explained with the segment from the fault's own event; the line less
      // 1 is its index. The fault stays pending here, since the repeat is yet to come.
      f.A = faultLine != 0 ? Events_[faultLine - 1].Segment : 0;
      break;
    case EventKind::AddressError: {
      const ProcessView* v = before.Find(e.Pid);
      // The text quotes this for a segment that does not exist, to show how far the table reaches.
      f.B = v != nullptr ? static_cast<std::uint32_t>(v->Segments.size()) : 0;
      if (const SegmentView* s = SegmentOf(before, e.Pid, e.Segment)) {
        f.A = s->SizeKb;
        f.State = static_cast<std::uint8_t>(s->State);
        const auto at = deleteLine.find(Key(e.Pid, e.Segment));
        // Tells the two missing cases apart: a line here means that the process deleted the
        // segment itself earlier, and 0 leads to the wording for a number beyond the table.
        f.Ref = at != deleteLine.end() ? at->second : 0;
      }
      // A variant's segment larger than the memory: a request's, or none at all while the
      // process is being admitted.
      const bool admitting = v != nullptr && !v->Queued;
      // A failed action still takes its time, so it is charged as if it had succeeded. Causes
      // other than a read, a write or a too-large request are deletions. A too-large segment
      // during admission costs nothing, as the process has not acted yet, but the call still runs
      // and clears a pending fault.
      charge(IsRead(e.Cause)                          ? Costs_.ReadCost
             : IsWrite(e.Cause)                       ? Costs_.WriteCost
             : e.Cause != AddressErrorCause::TooLarge ? Costs_.SegDeleteCost
             : admitting                              ? 0
                                                      : Costs_.SegCreateCost);
      // Read by the next three steps of the process's end: the removal mark, the deattach and the
      // exit from the queue.
      p.ErrorLine = line;
      break;
    }
    case EventKind::RemovalMarked:
      f.Ref = p.ErrorLine;
      p.RemovalLine = line;
      break;
    case EventKind::KillDequeued: {
      f.Variant = p.RemovalLine != 0 ? kByRemoval : kByFinish;
      f.Ref = p.RemovalLine != 0 ? p.RemovalLine : p.FinishedLine;
      f.Ref2 = p.ErrorLine;
      // The map still shows the leaver in the queue, so it is taken off the count: three queued
      // leave two.
      f.A = QueuedCount(before) - (QueuePosition(before, e.Pid) != 0 ? 1 : 0);
      // The later processes move down one place, but the dispatcher's position stays: the
      // one that stood at that position now stands before it and is passed over once. (Unless
      // the position lies beyond the end at the next select, which then takes the last.)
      if (const std::uint32_t at = QueuePosition(before, e.Pid); at != 0 && at < nextPosition) {
        // Read from the queue before the exit, when the position still pointed at the process that
        // was due. It is 0 when the position lies beyond the end, and then nobody is due there.
        const std::int32_t next = QueuedAt(before, nextPosition);
        if (next != 0 && passesOver) {
          passedOver = next;
          passedFor = e.Pid;
          passedLine = line;
        }
        // In the same example the position goes from 3 to 2, where process 3 now stands, and
        // process 3 is remembered as the one that was kept. The process due was read beforehand,
        // because the lowered position must not be applied to the old queue.
        if (model.Sched == Scheduler::RoundRobin && !passesOver) {
          // Sound dispatch: the position moves back with the queue.
          nextPosition -= 1;
          keptPid = next;
          keptFor = e.Pid;
          keptLine = line;
        }
      }
      // The steps of the exit that follow read these totals from the process's facts instead of
      // from the map, so they are taken now, while the map still has its segments. Segments on
      // disk do not count as resident.
      p.ResidentKb = 0;
      p.TableSize = 0;
      if (const ProcessView* v = before.Find(e.Pid)) {
        for (const SegmentView& s : v->Segments) {
          p.ResidentKb += s.State == SegmentState::InMemory ? s.SizeKb : 0;
        }
        p.TableSize = static_cast<std::uint32_t>(v->Segments.size());
      }
      // Goes over the whole table, including deleted and swapped-out positions, which hold no
      // range and are passed by.
      for (std::uint32_t n = 0; n < p.TableSize; ++n) {
        release(e.Pid, n);
      }
      (p.RemovalLine != 0 ? removed : finished) += 1;
      // A removal ends the turn without a quantum or finish event, so it must be closed here.
      // Otherwise the next process's select could look like a resumption.
      turnLine = 0;
      break;
    }
    case EventKind::KillSegments:
    case EventKind::KillTable:
      f.A = p.ResidentKb;
      f.B = p.TableSize;
      break;
    case EventKind::KillRemoval:
      break;
    case EventKind::KillDone:
      // The creation line and time, for the turnaround that the text works out from the clock of
      // this last step.
      f.Ref = p.CreateLine;
      f.A = p.CreatedClock;
      // The exit is complete, so a process admitted next is described as coming after this line.
      lastTurnEnd = line;
      break;
    case EventKind::AllFinished:
      f.A = finished;
      f.B = removed;
      f.C = admitted;
      break;
    case EventKind::Placed:
    case EventKind::PlacedLoad: {
      // The holes before the placement: the chosen one, how many would hold the segment, and
      // the sizes of the others that would.
      const SegmentView* s = SegmentOf(before, e.Pid, e.Segment);
      // A segment that the map does not know counts as 0 KB, which then takes no range.
      const std::uint32_t size = s != nullptr ? s->SizeKb : 0;
      f.A = size;
      f.D = lastEnd;
      // Compared with the end of the previous placement, so it must come before lastEnd is
      // updated. With a last end of 60, a placement at 10 has gone round, and one at 60 or above
      // has not.
      f.Flags = e.BaseKb < lastEnd ? kWrapped : 0;
      f.ListAt = static_cast<std::uint32_t>(Lists_.size());
      // The holes must be listed before this placement takes its range, because the choice was
      // made among those.
      eachHole([&](std::uint32_t at, std::uint32_t hole) {
        if (hole < size || hole == 0) {
          return;
        }
        ++f.C;
        // The chosen hole is the one that contains the new base; its size goes to B, and the other
        // fitting holes go to the list. C counts them all, the chosen one included.
        if (at <= e.BaseKb && e.BaseKb < at + hole) {
          f.B = hole;
        } else {
          Lists_.push_back(hole);
        }
      });
      f.ListSize = static_cast<std::uint32_t>(Lists_.size()) - f.ListAt;
      // An empty segment holds no addresses. Stored, its range of size 0 could replace a real
      // segment's entry at the same base, because the map is keyed by base.
      if (size != 0) {
        used[e.BaseKb] = {size, e.Pid, e.Segment};
        baseOf[Key(e.Pid, e.Segment)] = e.BaseKb;
      }
      // The end of the segment, not of the hole: 20 KB placed at 10 make the next search begin at
      // 30.
      lastEnd = e.BaseKb + size;
      break;
    }
    case EventKind::Fragmentation:
      // The number of holes among which the free memory is divided; the event itself carries the
      // size of the largest.
      f.A = largestHole().second;
      break;
    }
    // Must stay last: all cases above rely on the map as it was before the event, and the next
    // round relies on this event having been applied.
    replay.Step();
  }
}

std::string Explainer::Explain(std::size_t index, Language lang) const {
  std::string out;
  Append(out, index, lang);
  return out;
}

// The index must be below the number of events; it is not checked. Say yields no value, so
// "return" before a choice of two calls just ends the case. Cases that build a text from several
// sentences return after the last one.
void Explainer::Append(std::string& out, std::size_t index, Language lang) const {
  const TraceEvent& e = Events_[index];
  const Facts& f = Facts_[index];
  const bool ru = lang == Language::Russian;
  const std::int32_t pid = e.Pid;
  const SimParams& par = Info_.Params;
  const TimeCosts& c = Costs_;
  const Model model = Info_.Variant.value_or(Model{});
  const bool sound = model.Memory == MemoryRule::Sound;
  // Such schedulers have no quantum, and a turn's description must then leave it out.
  const bool wholeTurn = !UsesQuantum(model.Sched);
  const std::string_view sched = NameOf(model.Sched);
  switch (e.Kind) {
  case EventKind::MemoryInit:
    return ru ? Say(out,
                    "Прогон начинается со всей оперативной памятью свободной: счётчик "
                    "свободной памяти равен её объёму, ",
                    e.MemoryKb, " Кбайт.")
              : Say(out,
                    "A run begins with all of main memory free: the free-memory counter "
                    "starts at the memory size, ",
                    e.MemoryKb, " KB.");
  case EventKind::WorkArea:
    return ru ? Say(out, "Рабочая область — это объём памяти в байтах: ", par.MemorySize,
                    " Кбайт × 1024 = ", e.AreaBytes, " (по модулю 2^32).")
              : Say(out, "The work area is the memory size in bytes: ", par.MemorySize,
                    " KB × 1024 = ", e.AreaBytes, " (modulo 2^32).");
  case EventKind::Create:
    // A variant admits processes by arrival time, the standard run by a draw. The branches that
    // test for a variant therefore stand before the one for an empty standard system, which would
    // otherwise speak of a draw that a variant does not make.
    if (f.Variant == kFirst) {
      ru ? Say(out, "Первый процесс прогона создаётся сразу после заголовка.")
         : Say(out, "The run admits its first process right after the header.");
    } else if (Info_.Variant && f.Variant == kEmpty && e.Clock > f.B) {
      // The arrival lies after the moment the processor became free: freed at 500 with an arrival
      // at 620, it stood idle until 620. If the arrival is not later, the next branch says that
      // the process was already due.
      ru ? Say(out, "После хода, закончившегося в строке ", f.Ref,
               ", в системе не осталось ни одного процесса, и процессор ждёт следующего: "
               "процесс приходит во время ",
               e.Clock, ", когда его создал стандартный прогон.")
         : Say(out, "After the turn that ended at line ", f.Ref,
               " no process is left in the system, so the processor waits for the next arrival: "
               "the process arrives at time ",
               e.Clock, ", when the standard run admitted it.");
    } else if (Info_.Variant && f.Variant == kEmpty) {
      ru ? Say(out, "После хода, закончившегося в строке ", f.Ref,
               ", в системе не осталось ни одного процесса. Процессы приходят в те моменты, "
               "когда их создал стандартный прогон, и этот уже пришёл, поэтому он создаётся "
               "сразу.")
         : Say(out, "After the turn that ended at line ", f.Ref,
               " no process is left in the system. Processes arrive at the times at which the "
               "standard run admitted them, and this one has arrived already, so it is admitted "
               "at once.");
    } else if (Info_.Variant) {
      ru ? Say(out,
               "Процессы приходят в те моменты, когда их создал стандартный прогон; приход "
               "этого процесса наступил к концу хода в строке ",
               f.Ref, ", поэтому он создаётся после этого хода.")
         : Say(out,
               "Processes arrive at the times at which the standard run admitted them; this "
               "one's arrival had come by the end of the turn at line ",
               f.Ref, ", so it is admitted after that turn.");
    } else if (f.Variant == kEmpty) {
      ru ? Say(out, "После хода, закончившегося в строке ", f.Ref,
               ", в системе не осталось ни одного процесса, а созданы ещё не все, поэтому новый "
               "процесс создаётся при любом случайном числе.")
         : Say(out, "After the turn that ended at line ", f.Ref,
               " no process is left in the system and not all have been admitted, so a new "
               "process is admitted whatever the draw.");
    } else {
      ru ? Say(out, "После хода, закончившегося в строке ", f.Ref,
               ", случайное число, которое вытягивается после каждого хода, оказалось чётным, "
               "поэтому создаётся новый процесс.")
         : Say(out, "After the turn that ended at line ", f.Ref,
               ", the draw made after every turn came out even, so a new process is admitted.");
    }
    // Common to all the reasons above. The stack's bound is an eighth of the segment bound, in
    // whole numbers: a bound of 100 KB gives 12 KB.
    return ru ? Say(out, " Процесс ", pid, " — ", f.A, "-й из ", par.ProcessCount,
                    ". Его длительность ", e.Duration, " вытянута меньше ", par.MaxDuration,
                    ", размеры кода ", e.CodeKb, " и данных ", e.DataKb, " Кбайт — меньше ",
                    par.MaxSegmentSize, ", стека ", e.StackKb, " Кбайт — меньше ",
                    par.MaxSegmentSize / 8, ".")
              : Say(out, " Process ", pid, " is number ", f.A, " of ", par.ProcessCount,
                    ". Its duration ", e.Duration, " was drawn below ", par.MaxDuration,
                    ", its code ", e.CodeKb, " KB and data ", e.DataKb, " KB below ",
                    par.MaxSegmentSize, " KB, its stack ", e.StackKb, " KB below ",
                    par.MaxSegmentSize / 8, " KB.");
  case EventKind::Queued:
    return ru ? Say(out, "Сегменты кода, данных и стека процесса ", pid,
                    " созданы, поэтому он встаёт в конец очереди на выполнение, на место ", f.A,
                    ". Создание обходится в ", c.CreateCost, ".")
              : Say(out, "Its code, data and stack segments exist, so process ", pid,
                    " joins the end of the ready queue, at position ", f.A, ". Creating it costs ",
                    c.CreateCost, ".");
  case EventKind::Select:
    if (f.Variant == kAgain) {
      if (ru) {
        Say(out, "Процесс ", pid, " отдал процессор в строке ", f.Ref, " ");
        // C holds the reason for the interruption here. The last branch stands for a fault, since
        // a request, a deletion and a fault are the reasons that Gather passes on.
        f.C == kForRequest  ? Say(out, "ради запроса сегмента")
        : f.C == kForDelete ? Say(out, "ради удаления сегмента ", f.B)
                            : Say(out, "из-за обращения к сегменту ", f.B, " на диске");
        return Say(out,
                   "; когда это сделано, диспетчер сразу снова выбирает его, и ход "
                   "продолжается. Выбор стоит ",
                   c.SelectCost, ".");
      }
      Say(out, "Process ", pid, " gave up the processor at line ", f.Ref, " for ");
      f.C == kForRequest  ? Say(out, "its segment request")
      : f.C == kForDelete ? Say(out, "the deletion of segment ", f.B)
                          : Say(out, "the fault on segment ", f.B);
      return Say(out,
                 "; once that is done, the dispatcher selects it again at once and its "
                 "turn goes on. Selecting costs ",
                 c.SelectCost, ".");
    }
    if (model.Sched == Scheduler::Fcfs) {
      return ru ? Say(out,
                      "Процессор свободен; fcfs («первым пришёл — первым обслужен») берёт "
                      "первый процесс очереди на выполнение, пришедший раньше всех, — процесс ",
                      pid, " (в очереди процессов: ", f.B,
                      "). Он держит процессор, пока не завершится. Выбор стоит ", c.SelectCost, ".")
                : Say(out,
                      "The processor is free; fcfs (first come, first served) takes the head "
                      "of the ready queue, the earliest arrival there: process ",
                      pid, " (of ", f.B,
                      " in the queue). It keeps the processor until it ends. "
                      "Selecting costs ",
                      c.SelectCost, ".");
    }
    if (model.Sched == Scheduler::Sjf || model.Sched == Scheduler::Srtf) {
      const bool sjf = model.Sched == Scheduler::Sjf;
      if (ru) {
        Say(out, "Процессор свободен; ", sched,
            sjf ? " запускает процесс с самой короткой длительностью — процесс "
                : " запускает процесс, которому осталось меньше всего работы (длительность минус "
                  "набранное), — процесс ",
            pid, sjf ? ": " : ": осталось ", f.D, " мс");
        // The comma joins two calls inside one branch. An empty list means that no other process
        // was waiting, so there was nothing to compare with.
        f.ListSize == 0 ? Say(out, ", он единственный в очереди")
                        : (Say(out, " против "), SayList(out, ListOf(f), lang));
        if ((f.Flags & kTie) != 0) {
          Say(out, " (из равных берётся пришедший раньше)");
        }
        return sjf ? Say(out, ". Он держит процессор, пока не завершится. Выбор стоит ",
                         c.SelectCost, ".")
                   : Say(out, ". Через квант ", c.Quantum, " выбор повторяется. Выбор стоит ",
                         c.SelectCost, ".");
      }
      Say(out, "The processor is free; ", sched,
          sjf ? " runs the process of the shortest duration, process "
              : " runs the process with the least time left (its duration less the time it has "
                "used), process ",
          pid, sjf ? " — shortest job: " : " — shortest remaining: ", f.D, " ms");
      f.ListSize == 0 ? Say(out, ", the only one in the ready queue")
                      : (Say(out, " against "), SayList(out, ListOf(f), lang));
      if ((f.Flags & kTie) != 0) {
        Say(out, " (of equal ones, the earliest arrival)");
      }
      return sjf ? Say(out, ". It keeps the processor until it ends. Selecting costs ",
                       c.SelectCost, ".")
                 : Say(out, ". After a quantum of ", c.Quantum,
                       " it chooses again. Selecting costs ", c.SelectCost, ".");
    }
    // No return here: a removal earlier in the run may add one of the two sentences below to the
    // round-robin choice.
    ru ? Say(out, "Процессор свободен, и циклический порядок диспетчера дошёл до процесса ", pid,
             ": место ", f.A, " из ", f.B, " в очереди на выполнение. Выбор стоит ", c.SelectCost,
             ".")
       : Say(out, "The processor is free, and the dispatcher's round-robin order reaches process ",
             pid, ", at position ", f.A, " of ", f.B, " in the ready queue. Selecting costs ",
             c.SelectCost, ".");
    // In a new turn C is the pid of the process that left the queue, no longer a reason as in a
    // resumed turn. Other is nonzero only if Gather found that a waiting process lost its place.
    if (f.Other != 0) {
      // The quirk of removals: the position is not moved back when the queue closes up.
      ru ? Say(out, " Процесс ", f.Other, " пропущен один раз: когда процесс ", f.C,
               " вышел из очереди (строка ", f.Ref2, "), процесс ", f.Other,
               " сдвинулся на его место, а позиция диспетчера осталась прежней и уже прошла это "
               "место.")
         : Say(out, " Process ", f.Other, " is passed over once: when process ", f.C,
               " left the queue (line ", f.Ref2, "), process ", f.Other,
               " moved down into its place, but the dispatcher's position stayed where it was, "
               "already past that place.");
    }
    // The counterpart for the sound dispatch rule. It names the same kind of exit but explains why
    // nobody was skipped.
    if ((f.Flags & kMovedBack) != 0) {
      ru ? Say(out, " Когда процесс ", f.C, " вышел из очереди (строка ", f.Ref2,
               "), позиция диспетчера сдвинулась назад вместе с очередью (выбор после удаления "
               "sound), поэтому процесс ",
               pid, ", занявший его место, не пропущен.")
         : Say(out, " When process ", f.C, " left the queue (line ", f.Ref2,
               "), the dispatcher's position moved back with the queue (sound dispatch), so "
               "process ",
               pid, ", which moved into its place, is not passed over.");
    }
    return;
  case EventKind::Turn:
    // Without a quantum two things end a turn, the full duration or an address error; the general
    // text below names the quantum as a third.
    if (wholeTurn) {
      return ru ? Say(out, "Процесс ", pid, " начинает ход во время ", e.Clock, " (выбор в строке ",
                      f.Ref, " стоил ", c.SelectCost, "). При ", sched,
                      " он держит процессор, пока не наберёт длительность ", f.B, " (набрано ", f.A,
                      ") или пока ошибка адресации не снимет его.")
                : Say(out, "Process ", pid, " starts its turn at time ", e.Clock,
                      " (the select at line ", f.Ref, " cost ", c.SelectCost, "). Under ", sched,
                      " it keeps the processor until it reaches its duration ", f.B, " (", f.A,
                      " used so far), or an address error removes it.");
    }
    return ru ? Say(out, "Процесс ", pid, " начинает ход во время ", e.Clock, " (выбор в строке ",
                    f.Ref, " стоил ", c.SelectCost,
                    "). Он работает, пока его действия не израсходуют квант ", c.Quantum,
                    ", пока он не наберёт длительность ", f.B, " (набрано ", f.A,
                    ") или пока ошибка адресации не снимет его.")
              : Say(out, "Process ", pid, " starts its turn at time ", e.Clock,
                    " (the select at line ", f.Ref, " cost ", c.SelectCost,
                    "). It runs until its actions have used the quantum of ", c.Quantum,
                    ", it reaches its duration ", f.B, " (", f.A,
                    " used so far), or an address error removes it.");
  case EventKind::QuantumUsed:
    return ru ? Say(out, "С начала хода в строке ", f.Ref, " действия процесса ", pid, " заняли ",
                    f.A, " его времени, не меньше кванта ", c.Quantum, ", а всего набрано ", f.B,
                    " — меньше длительности ", f.C,
                    ". Поэтому ход кончается, и процесс ждёт следующего.")
              : Say(out, "Since its turn began at line ", f.Ref, ", process ", pid,
                    "'s actions have used ", f.A, " of its time, at least the quantum of ",
                    c.Quantum, ", while its total of ", f.B, " is still below its duration ", f.C,
                    ". So the turn ends and it waits for the next one.");
  case EventKind::Finished:
    return ru ? Say(out, "Процесс ", pid, " набрал ", f.B, " из длительности ", f.C, " (", f.B,
                    " ≥ ", f.C, "), поэтому он завершается; этот ход со строки ", f.Ref, " занял ",
                    f.A, " его времени.")
              : Say(out, "Process ", pid, " has now used ", f.B, " of its duration ", f.C, " (",
                    f.B, " ≥ ", f.C, "), so it ends; this turn, from line ", f.Ref, ", took ", f.A,
                    " of its time.");
  case EventKind::Deattach:
    switch (f.Variant) {
    case kForQuantum:
      return ru ? Say(out, "Квант израсходован (строка ", f.Ref, "): процесс ", pid,
                      " снимается с процессора и остаётся на своём месте в очереди. Это стоит ",
                      c.DeattachCost, ".")
                : Say(out, "Its quantum is used up (line ", f.Ref, "): process ", pid,
                      " leaves the processor and keeps its place in the ready queue. This costs ",
                      c.DeattachCost, ".");
    case kForRequest:
      return ru ? Say(out, "Процесс ", pid,
                      " отдаёт процессор, пока менеджер сегментов выполняет его запрос (строка ",
                      f.Ref, "). Это стоит ", c.DeattachCost, ".")
                : Say(out, "Process ", pid,
                      " gives up the processor while the segment manager serves its request "
                      "(line ",
                      f.Ref, "). This costs ", c.DeattachCost, ".");
    case kForDelete:
      return ru ? Say(out, "Процесс ", pid, " отдаёт процессор, пока удаляется его сегмент ", f.A,
                      " (строка ", f.Ref, "). Это стоит ", c.DeattachCost, ".")
                : Say(out, "Process ", pid, " gives up the processor while its segment ", f.A,
                      " is deleted (line ", f.Ref, "). This costs ", c.DeattachCost, ".");
    case kForFault:
      return ru ? Say(out, "Процесс ", pid, " отдаёт процессор, пока его сегмент ", f.A,
                      " загружается с диска (строка ", f.Ref, "). Это стоит ", c.DeattachCost, ".")
                : Say(out, "Process ", pid, " gives up the processor while its segment ", f.A,
                      " is loaded from disk (line ", f.Ref, "). This costs ", c.DeattachCost, ".");
    case kForRemoval:
      return ru ? Say(out, "Ошибка адресации (строка ", f.Ref, ") кончает ход процесса ", pid,
                      ": он снимается с процессора, чтобы быть удалённым. Это стоит ",
                      c.DeattachCost, ".")
                : Say(out, "The address error (line ", f.Ref, ") ends process ", pid,
                      "'s turn: it leaves the processor to be removed. This costs ", c.DeattachCost,
                      ".");
    // Reached when the event before gives no known reason; the text then claims no cause and no
    // cost.
    default:
      return ru ? Say(out, "Процесс ", pid, " снимается с процессора.")
                : Say(out, "Process ", pid, " leaves the processor.");
    }
  case EventKind::SegmentRequest:
    return ru ? Say(out, "Следующее действие процесса ", pid,
                    ", вытянутое случайно, — создать сегмент; его размер вытягивается меньше ",
                    par.MaxSegmentSize,
                    " Кбайт. На время запроса процесс отдаёт процессор. Действие стоит ",
                    c.SegCreateCost, ".")
              : Say(out, "Process ", pid,
                    "'s next action, drawn at random, is to create a segment; its size is drawn "
                    "below ",
                    par.MaxSegmentSize,
                    " KB. The process gives up the processor while the request is served. The "
                    "action costs ",
                    c.SegCreateCost, ".");
  case EventKind::Shortage:
    // Under this rule the test is whether one hole can hold the segment, not whether enough is
    // free in all. With holes of 30 and 25 KB, 55 KB are free and a request for 40 still falls
    // short.
    if (sound) {
      ru ? Say(out, "Процесс ", pid, " просит ", e.SizeKb,
               " Кбайт, а ни одна дыра оперативной памяти их не вмещает: наибольшая — ", f.A,
               " Кбайт (всего свободно ", e.FreeKb,
               "). Поэтому сначала откачиваются сегменты, которые в памяти, обычным обходом — "
               "процессы очереди с первого места, у каждого от последнего сегмента к нулевому, "
               "минуя лежащие на диске, — пока какая-нибудь дыра не вместит ",
               e.SizeKb, " Кбайт.")
         : Say(out, "Process ", pid, " asks for ", e.SizeKb,
               " KB, and no hole of main memory holds them: the largest is ", f.A, " KB (",
               e.FreeKb,
               " KB free in all). So segments in memory are swapped out first, by the standard "
               "walk (the processes of the ready queue from its first position on, each one's "
               "segments from the last down, skipping those on disk), until a hole holds ",
               e.SizeKb, " KB.");
      // The rules differ here: the sound walk turns to the new process's own earlier segments once
      // the queue has nothing more to give, while the standard walk never reaches them.
      if ((f.Variant & kCreating) != 0) {
        ru ? Say(out, " Процесс ", pid,
                 " ещё создаётся и в очереди его нет: его собственные прежние сегменты идут в "
                 "ход только после всей очереди.")
           : Say(out, " Process ", pid,
                 " is being created and is not in the queue yet: its own earlier segments are "
                 "taken only after the whole queue.");
      }
      return;
    }
    ru ? Say(out, "Процесс ", pid, " просит ", e.SizeKb,
             " Кбайт, а счётчик свободной памяти показывает только ", e.FreeKb, " (", e.FreeKb,
             " < ", e.SizeKb,
             "). Поэтому сначала откачиваются сегменты: процессы очереди с первого места, у "
             "каждого — от последнего сегмента к нулевому, пока счётчик не достигнет ",
             e.SizeKb, ".")
       : Say(out, "Process ", pid, " asks for ", e.SizeKb,
             " KB, but the free-memory counter shows only ", e.FreeKb, " (", e.FreeKb, " < ",
             e.SizeKb,
             "). So segments are swapped out first: the processes of the ready queue from its "
             "first position on, each one's segments from the last down, until the counter "
             "reaches ",
             e.SizeKb, ".");
    if ((f.Variant & kCreating) != 0) {
      ru ? Say(out, " Процесс ", pid,
               " ещё создаётся и в очереди его нет, поэтому его собственные сегменты не трогают.")
         : Say(out, " Process ", pid,
               " is being created and is not in the queue yet, so its own segments are spared.");
    }
    // Can follow the sentence on creation. With nothing to swap out the request is still granted,
    // and the creation's own explanation then shows the wrapped counter.
    if ((f.Variant & kNothingQueued) != 0) {
      ru ? Say(out, " Очередь пуста, откачивать нечего: сегмент создаётся всё равно, и счётчик "
                    "уходит ниже нуля.")
         : Say(out, " The ready queue is empty, so there is nothing to swap out: the segment is "
                    "created all the same and the counter goes below zero.");
    }
    return;
  case EventKind::SegmentCreated: {
    if (f.Variant == kAtCreation) {
      ru ? Say(out, "Создание процесса ", pid, " заводит его ", RoleWord(e.Segment, lang), " ",
               e.SizeKb, " Кбайт, размер вытянут при создании.")
         : Say(out, "Creating process ", pid, " makes its ", RoleWord(e.Segment, lang), " of ",
               e.SizeKb, " KB, drawn at its creation.");
    } else {
      ru ? Say(out, "Это сегмент, который процесс ", pid, " запросил в строке ", f.Ref, ": ",
               e.SizeKb, " Кбайт, место ", e.Segment, " в его таблице.")
         : Say(out, "This is the segment that process ", pid, " requested at line ", f.Ref, ": ",
               e.SizeKb, " KB, at position ", e.Segment, " of its table.");
    }
    // Compares the counter before the creation with the size, because the result alone does not
    // show a wrap. A counter of 40 and a size of 25 give the plain subtraction 40 − 25 = 15.
    if (f.A >= e.SizeKb) {
      ru ? Say(out, " Счётчик свободной памяти уменьшается на ", e.SizeKb, ": ", f.A, " − ",
               e.SizeKb, " = ", e.FreeKb, ".")
         : Say(out, " The free-memory counter goes down by ", e.SizeKb, ": ", f.A, " − ", e.SizeKb,
               " = ", e.FreeKb, ".");
    } else {
      // The subtraction is unsigned: a counter of 10 less 25 gives 2^32 − 15 = 4294967281. The
      // text has to say so, because the number in the line looks absurd otherwise.
      ru ? Say(out, " В счётчике было только ", f.A,
               ", поэтому он уходит ниже нуля и по модулю 2^32 становится ", e.FreeKb, ".")
         : Say(out, " The counter held only ", f.A,
               ", so it goes below zero and wraps, modulo 2^32, to ", e.FreeKb, ".");
    }
    // Needed when the number in the log line differs from the table position used elsewhere in the
    // explanations.
    if (f.C != 0) {
      ru ? Say(out, " В строке стоит номер ", e.Shown,
               " — число действующих сегментов минус 1, потому что удалено сегментов: ", f.C, ".")
         : Say(out, " The line prints ", e.Shown,
               ", the number of its valid segments minus 1, since ", f.C,
               EnglishPlural(f.C, " of its segments was deleted.",
                             " of its segments were deleted."));
    }
    return;
  }
  case EventKind::SegmentLoaded:
    // The two memory rules count a reload differently. Here it takes memory again, so the free
    // amount goes down; in the standard branch below the counter stays the same.
    if (f.Variant == kAfterFault && sound) {
      return ru ? Say(out, "Сегмент ", e.Segment, " процесса ", pid,
                      " был на диске, когда процесс к нему обратился (строка ", f.Ref,
                      "); он загружается обратно в дыру, которую называет следующая строка, и "
                      "свободная память уменьшается на его размер до ",
                      e.FreeKb, ". Загрузка стоит ", c.LoadSegmCost, ".")
                : Say(out, "Segment ", e.Segment, " of process ", pid,
                      " was on disk when the process accessed it (line ", f.Ref,
                      "); it is loaded back into the hole that the next line names, and the free "
                      "memory goes down by its size to ",
                      e.FreeKb, ". It costs ", c.LoadSegmCost, ".");
    }
    if (f.Variant == kAfterFault) {
      return ru ? Say(out, "Сегмент ", e.Segment, " процесса ", pid,
                      " был на диске, когда процесс к нему обратился (строка ", f.Ref,
                      "); он загружается обратно. Загрузка не меняет счётчик свободной памяти (",
                      e.FreeKb, "): его меняют только создание, удаление и откачка. Она стоит ",
                      c.LoadSegmCost, ".")
                : Say(out, "Segment ", e.Segment, " of process ", pid,
                      " was on disk when the process accessed it (line ", f.Ref,
                      "); it is loaded back. Loading does not change the free-memory counter (",
                      e.FreeKb, "), which only creations, deletions and swaps change. It costs ",
                      c.LoadSegmCost, ".");
    }
    return ru ? Say(out,
                    "Новый сегмент загружается сразу после создания; он уже в памяти, "
                    "поэтому счётчик остаётся ",
                    e.FreeKb, ". Загрузка стоит ", c.LoadSegmCost, ".")
              : Say(out,
                    "The new segment is loaded right after its creation; it is in memory "
                    "already, so the counter stays at ",
                    e.FreeKb, ". The load costs ", c.LoadSegmCost, ".");
  case EventKind::SegmentSwapped:
    if (ru) {
      // Each language has its full branch, since the parts of the sentence are ordered
      // differently. A change to the conditions must be made in both.
      Say(out, "Чтобы освободить ", f.A, " Кбайт для процесса ", f.Other, " (строка ", f.Ref,
          "), откачка идёт по очереди с первого места и по таблице каждого процесса от "
          "последнего сегмента вниз. ");
      f.B == 0   ? Say(out, "Процесс ", pid,
                       " ещё создаётся, и вся очередь уже отдала свои сегменты в памяти")
      : f.B <= 1 ? Say(out, "Процесс ", pid, " стоит в очереди первым")
                 : Say(out, "Процесс ", pid, " стоит в очереди на месте ", f.B,
                       ", и процессы перед ним уже отдали все свои сегменты");
      if ((f.Variant & kOwnSegment) != 0) {
        Say(out, " (это сам запросивший: он в очереди, и его сегменты тоже идут в ход)");
      }
      if (sound) {
        Say(out, "; дошла очередь до сегмента ", e.Segment, " в памяти. Его ", e.SizeKb,
            " Кбайт освобождаются: свободно ", e.FreeKb, " Кбайт, дыра вокруг него — ", f.D,
            " Кбайт");
        // Decided by the hole, not by the total. With 40 KB wanted, a hole of 30 KB lets the walk
        // go on even if 60 KB are free in all.
        return f.D >= f.A ? Say(out, ", она вмещает ", f.A, ", и откачка кончается.")
                          : Say(out, ", этого ещё мало для ", f.A, ".");
      }
      Say(out, "; дошла очередь до сегмента ", e.Segment, ", ", StateText(f.State, lang),
          ". Счётчик растёт на ", e.SizeKb, " Кбайт до ", e.FreeKb);
      // Decided by the counter: with 50 wanted, a swap that raises it to 45 is not enough, and the
      // next one that brings it to 50 or more ends the walk.
      return e.FreeKb >= f.A ? Say(out, ", это покрывает ", f.A, ", и откачка кончается.")
                             : Say(out, ", это всё ещё меньше ", f.A, ".");
    }
    Say(out, "To make room for the ", f.A, " KB that process ", f.Other, " asked for (line ", f.Ref,
        "), the swap-out walks the ready queue from its first position, and each process's "
        "table from the last segment down. ");
    // Shows how far the walk has come. Position 0 is the process still being created, whose turn
    // comes after the queue; from position 2 on, the processes in front have nothing left to give.
    f.B == 0   ? Say(out, "Process ", pid,
                     " is being created, and the whole queue has given up its segments in memory")
    : f.B <= 1 ? Say(out, "Process ", pid, " stands first in the queue")
               : Say(out, "Process ", pid, " stands at position ", f.B,
                     " of the queue, and the processes before it have given up all their "
                     "segments");
    if ((f.Variant & kOwnSegment) != 0) {
      Say(out, " (it is the requester itself: it is in the queue, so its segments count too)");
    }
    if (sound) {
      Say(out, "; the walk has come to its segment ", e.Segment, ", in memory. Freeing its ",
          e.SizeKb, " KB leaves ", e.FreeKb, " KB free and a hole of ", f.D, " KB around it");
      return f.D >= f.A ? Say(out, ", which holds the ", f.A, " KB, so the swap-out stops.")
                        : Say(out, ", still too small for ", f.A, " KB.");
    }
    Say(out, "; the walk has come to its segment ", e.Segment, ", ", StateText(f.State, lang),
        ". The counter grows by its ", e.SizeKb, " KB to ", e.FreeKb);
    return e.FreeKb >= f.A ? Say(out, ", which covers ", f.A, ", so the swap-out stops.")
                           : Say(out, ", still below ", f.A, ".");
  case EventKind::DeleteRequest:
    // With five valid segments the number is drawn from 0 to 4 and anything below 3 becomes 3, so
    // segment 3 or 4 is deleted. This spares the code, data and stack segments.
    return ru ? Say(out, "Следующее действие процесса ", pid,
                    ", вытянутое случайно, — удалить сегмент. У него ", f.A,
                    RussianPlural(f.A, " действующий сегмент", " действующих сегмента",
                                  " действующих сегментов"),
                    ", больше трёх постоянных, поэтому номер тянется меньше ", f.A,
                    " (меньше 3 поднимается до 3): сегмент ", e.Segment,
                    " есть и ещё не удалён, так что удаление идёт, а процесс на это время отдаёт "
                    "процессор. Действие стоит ",
                    c.SegDeleteCost, ".")
              : Say(out, "Process ", pid,
                    "'s next action, drawn at random, is to delete a segment. It has ", f.A,
                    " valid segments, more than its three fixed ones, so it draws a number below ",
                    f.A, " (raised to 3 if below 3): segment ", e.Segment,
                    " exists and is not deleted yet, so the deletion goes ahead, and the process "
                    "gives up the processor meanwhile. The action costs ",
                    c.SegDeleteCost, ".");
  case EventKind::SegmentDeleted:
    // A segment on disk has given its addresses back already, so nothing is added. The sum shown
    // below would be wrong for this case.
    if (sound && f.State == static_cast<std::uint8_t>(SegmentState::OnDisk)) {
      return ru ? Say(out, "Сегмент ", e.Segment, " процесса ", pid, " (", e.SizeKb,
                      " Кбайт) помечен удалённым и сохраняет свой номер; он был на диске и "
                      "адресов не занимал, поэтому свободная память остаётся ",
                      e.FreeKb, ".")
                : Say(out, "Segment ", e.Segment, " of process ", pid, " (", e.SizeKb,
                      " KB) is marked deleted and keeps its number; it was on disk and held no "
                      "addresses, so the free memory stays at ",
                      e.FreeKb, ".");
    }
    ru ? Say(out, "Сегмент ", e.Segment, " процесса ", pid, " (", e.SizeKb,
             " Кбайт) помечен удалённым и сохраняет свой номер; счётчик свободной памяти растёт "
             "на ",
             e.SizeKb, ": ", f.A, " + ", e.SizeKb, " = ", e.FreeKb)
       : Say(out, "Segment ", e.Segment, " of process ", pid, " (", e.SizeKb,
             " KB) is marked deleted and keeps its number; the free-memory counter grows by ",
             e.SizeKb, ": ", f.A, " + ", e.SizeKb, " = ", e.FreeKb);
    // The standard counter grows wherever the segment lay, and the text points this out, as a
    // reader would not expect it.
    if (f.State == static_cast<std::uint8_t>(SegmentState::OnDisk)) {
      ru ? Say(out, ", хотя сегмент был на диске") : Say(out, ", although the segment was on disk");
    }
    return Say(out, ".");
  case EventKind::Read:
  case EventKind::Write: {
    const bool read = e.Kind == EventKind::Read;
    // The limit in bytes, which the offset may reach but not exceed: for 4 KB the limit is 4096,
    // so offset 4096 passes and 4097 is an address error.
    const std::uint32_t bytes = f.A * 1024u;
    ru ? Say(out, "Сегмент ", e.Segment, " процесса ", pid,
             " существует и находится в памяти, а смещение ", e.Offset, " не больше его ", f.A,
             " Кбайт × 1024 = ", bytes, " байт, поэтому ", read ? "чтение" : "запись", " проходит.")
       : Say(out, "Segment ", e.Segment, " of process ", pid,
             " exists and is in memory, and offset ", e.Offset, " is within its ", f.A,
             " KB × 1024 = ", bytes, " bytes, so the ", read ? "read" : "write", " succeeds.");
    const std::uint32_t cost = read ? c.ReadCost : c.WriteCost;
    // The doubled cost is stated because the process's later totals contain it twice and would not
    // add up for the reader otherwise.
    if (f.Variant == kAfterFault) {
      return ru ? Say(out, " Это то обращение, которое прервала ошибка сегмента в строке ", f.Ref2,
                      ", повторённое теперь, когда сегмент в памяти; его цена ", cost,
                      " засчитывается дважды.")
                : Say(out, " It is the access that the fault at line ", f.Ref2,
                      " interrupted, repeated now that the segment is in memory; its cost of ",
                      cost, " is charged twice.");
    }
    return ru ? Say(out, " Действие стоит ", cost, ".") : Say(out, " The action costs ", cost, ".");
  }
  case EventKind::SegmentFault:
    ru ? Say(out, "Процесс ", pid, " обращается к сегменту ", e.Segment,
             ", который существует, но лежит на диске")
       : Say(out, "Process ", pid, " accesses segment ", e.Segment,
             ", which exists but is on disk");
    // Left out when no swap of this segment was seen; the sentence then ends with the fact that it
    // is on disk.
    if (f.Ref != 0) {
      ru ? Say(out, ": он был откачан в строке ", f.Ref,
               ", чтобы освободить место для запроса "
               "процесса ",
               f.Other, " (строка ", f.Ref2, ")")
         : Say(out, ": it was swapped out at line ", f.Ref, " to make room for process ", f.Other,
               "'s request (line ", f.Ref2, ")");
    }
    return ru ? Say(out, ". Обращение прерывается: сегмент загружается, и обращение повторяется.")
              : Say(out, ". The access is interrupted; the segment is loaded and the access "
                         "repeated.");
  case EventKind::Resumed:
    return ru ? Say(out, "Ошибка сегмента из строки ", f.Ref, " обработана, сегмент ", f.A,
                    " снова в памяти, и процесс ", pid,
                    " получает процессор обратно в том же ходе, чтобы повторить обращение (время "
                    "в этой строке не печатается).")
              : Say(out, "The fault of line ", f.Ref, " is handled and segment ", f.A,
                    " is in memory again, so process ", pid,
                    " gets the processor back within the same turn to repeat its access (this "
                    "line prints no time).");
  case EventKind::AddressError: {
    // An access that faulted can still fail after the load: the fault checks that the segment is
    // present, and the offset is found too large at the repeat. The sentence gives this order
    // before the error itself.
    if (f.Variant == kAfterFault) {
      ru ? Say(out, "Ошибка сегмента в строке ", f.Ref2,
               " сначала загрузила сегмент; повторённое обращение не проходит. ")
         : Say(out, "The fault at line ", f.Ref2,
               " loaded the segment first; the repeated access fails. ");
    }
    const std::uint32_t bytes = f.A * 1024u;
    switch (e.Cause) {
    case AddressErrorCause::ReadOffset:
    case AddressErrorCause::WriteOffset: {
      const bool read = e.Cause == AddressErrorCause::ReadOffset;
      ru ? Say(out, "Процесс ", pid, read ? " читает сегмент " : " пишет в сегмент ", e.Segment,
               " по смещению ", e.Offset, ", а в сегменте только ", f.A, " Кбайт × 1024 = ", bytes,
               " байт (", e.Offset, " > ", bytes, ").")
         : Say(out, "Process ", pid, read ? " reads" : " writes", " segment ", e.Segment,
               " at offset ", e.Offset, ", but the segment has only ", f.A, " KB × 1024 = ", bytes,
               " bytes (", e.Offset, " > ", bytes, ").");
      break;
    }
    case AddressErrorCause::ReadMissing:
    case AddressErrorCause::WriteMissing: {
      const bool read = e.Cause == AddressErrorCause::ReadMissing;
      ru ? Say(out, "Процесс ", pid, read ? " читает сегмент " : " пишет в сегмент ", e.Segment)
         : Say(out, "Process ", pid, read ? " reads" : " writes", " segment ", e.Segment);
      // The segment may be missing because the process deleted it, or because the number lies
      // beyond the table. The recorded deletion line decides which.
      if (f.Ref != 0) {
        ru ? Say(out, ", который он удалил в строке ", f.Ref, ".")
           : Say(out, ", which it deleted at line ", f.Ref, ".");
      } else {
        ru ? Say(out, ", которого нет: в его таблице ", f.B,
                 RussianPlural(f.B, " место.", " места.", " мест."))
           : Say(out, ", which does not exist: its table has ", f.B,
                 EnglishPlural(f.B, " position.", " positions."));
      }
      break;
    }
    case AddressErrorCause::DeleteDeleted:
      ru ? Say(out, "Процесс ", pid, " пытается удалить сегмент ", e.Segment)
         : Say(out, "Process ", pid, " tries to delete segment ", e.Segment);
      f.Ref != 0 ? (ru ? Say(out, ", который уже удалил в строке ", f.Ref, ".")
                       : Say(out, ", which it already deleted at line ", f.Ref, "."))
                 : (ru ? Say(out, ", который уже удалён.") : Say(out, ", already deleted."));
      break;
    case AddressErrorCause::TooLarge:
      ru ? Say(out, "Процесс ", pid, " просит сегмент в ", e.SizeKb, " Кбайт, больше всей памяти.")
         : Say(out, "Process ", pid, " asks for a segment of ", e.SizeKb,
               " KB, larger than the whole memory.");
      break;
    // An event without a cause gets the same wording as a deletion beyond the table, since it
    // claims no more than the segment number and the table's size.
    case AddressErrorCause::DeleteMissing:
    case AddressErrorCause::None:
      ru ? Say(out, "Процесс ", pid, " обращается к сегменту ", e.Segment,
               ", а в его таблице только ", f.B, RussianPlural(f.B, " место.", " места.", " мест."))
         : Say(out, "Process ", pid, " addresses segment ", e.Segment, ", but its table has only ",
               f.B, EnglishPlural(f.B, " position.", " positions."));
      break;
    }
    // Shared by the causes above, which leave the switch by break instead of returning.
    return ru ? Say(out, " Это ошибка адресации: процесс будет удалён в конце хода.")
              : Say(out, " That is an address error: the process will be removed at the end of "
                         "its turn.");
  }
  case EventKind::RemovalMarked:
    return ru ? Say(out, "Из-за ошибки адресации в строке ", f.Ref, " процесс ", pid,
                    " помечается для принудительного удаления: прерывание снимает его с "
                    "процессора, и вместо следующего действия диспетчер его удаляет.")
              : Say(out, "Because of the address error at line ", f.Ref, ", process ", pid,
                    " is marked for forced removal: the interrupt takes it off the processor, "
                    "and the dispatcher removes it instead of letting it act again.");
  case EventKind::KillDequeued:
    if (f.Variant == kByRemoval) {
      return ru ? Say(out, "Процесс ", pid, " помечен для удаления в строке ", f.Ref,
                      " (ошибка адресации в строке ", f.Ref2,
                      "), поэтому его ход кончается удалением: он выходит из очереди на "
                      "выполнение, в ней остаётся процессов: ",
                      f.A, ".")
                : Say(out, "Process ", pid, " was marked for removal at line ", f.Ref,
                      " (the address error at line ", f.Ref2,
                      "), so its turn ends with its removal: it leaves the ready queue, where ",
                      f.A, EnglishPlural(f.A, " process remains.", " processes remain."));
    }
    return ru ? Say(out, "Процесс ", pid, " завершил работу (строка ", f.Ref,
                    "), поэтому он выходит из очереди на выполнение; в ней остаётся процессов: ",
                    f.A, ".")
              : Say(out, "Process ", pid, " has finished (line ", f.Ref,
                    "), so it leaves the ready queue, where ", f.A,
                    EnglishPlural(f.A, " process remains.", " processes remain."));
  case EventKind::KillSegments:
    // The rules part again: the sound one gives the resident memory back, while the standard
    // counter stays as it was, and the text says so in case the reader expects it to rise.
    if (sound) {
      return ru ? Say(out, "Все сегменты процесса ", pid, " освобождаются вместе с ним, и ", f.A,
                      " Кбайт из них, что были в памяти, снова свободны: теперь свободно ",
                      e.FreeKb, " Кбайт.")
                : Say(out, "All segments of process ", pid, " are released with it, and the ", f.A,
                      " KB of them that were in memory are free again: ", e.FreeKb,
                      " KB are free now.");
    }
    return ru ? Say(out, "Все сегменты процесса ", pid,
                    " освобождаются вместе с ним (в памяти из "
                    "них было ",
                    f.A, " Кбайт). Счётчик свободной памяти остаётся ", e.FreeKb,
                    ": удаление процесса память в счётчик не возвращает.")
              : Say(out, "All segments of process ", pid, " are released with it (", f.A,
                    " KB of them were in memory). The free-memory counter stays at ", e.FreeKb,
                    ": removing a process gives no memory back to it.");
  case EventKind::KillTable:
    return ru ? Say(out, "Удаляется таблица сегментов процесса ", pid, " со всеми её ", f.B,
                    RussianPlural(f.B, " местом", " местами", " местами"), ", удалённые тоже.")
              : Say(out, "The segment table of process ", pid, " is deleted with all its ", f.B,
                    EnglishPlural(f.B, " entry", " entries"), ", deleted ones included.");
  case EventKind::KillRemoval:
    return ru ? Say(out, "Процесс ", pid,
                    " уходит из очереди на удаление: предпоследний шаг его удаления.")
              : Say(out, "Process ", pid,
                    " leaves the queue of processes being removed: the last step but one of its "
                    "removal.");
  case EventKind::KillDone:
    // The turnaround is the time of leaving less the time of creation: created at 250 and gone at
    // 900 makes 650.
    return ru ? Say(out, "Процесс ", pid, " покинул систему во время ", e.Clock,
                    "; он создан во время ", f.A, " (строка ", f.Ref,
                    "), так что его время оборота ", e.Clock, " − ", f.A, " = ", e.Clock - f.A,
                    ". Удаление стоит ", c.KillCost, ".")
              : Say(out, "Process ", pid, " has left the system at time ", e.Clock,
                    "; it was created at time ", f.A, " (line ", f.Ref, "), so its turnaround is ",
                    e.Clock, " − ", f.A, " = ", e.Clock - f.A, ". Removing it costs ", c.KillCost,
                    ".");
  case EventKind::AllFinished:
    return ru ? Say(out, "Все процессы созданы (всего ", f.C,
                    ") и покинули систему (завершили работу: ", f.A,
                    ", удалены принудительно: ", f.B, "), поэтому прогон кончается во время ",
                    e.Clock, ".")
              : Say(out, "All ", f.C, " processes have been admitted and have left the system (",
                    f.A, " finished, ", f.B, " removed), so the run ends at time ", e.Clock, ".");
  case EventKind::Placed:
  case EventKind::PlacedLoad: {
    const bool load = e.Kind == EventKind::PlacedLoad;
    ru ? Say(out, load ? "Сегмент " : "Новый сегмент ", e.Segment, " процесса ", pid, " (", f.A,
             load ? " Кбайт) возвращается в память: " : " Кбайт) получает адреса: ")
       : Say(out, load ? "Segment " : "New segment ", e.Segment, " of process ", pid, " (", f.A,
             load ? " KB) goes back into memory: " : " KB) gets its addresses: ");
    // Must come before the placement rules: an empty segment fits any hole, so naming one as
    // chosen for its size would be misleading.
    if (f.A == 0) {
      return ru ? Say(out, "сегмент в 0 Кбайт адресов не занимает и ставится на ", e.BaseKb,
                      " Кбайт, куда указывает правило размещения.")
                : Say(out, "a segment of 0 KB holds no addresses and is put at ", e.BaseKb,
                      " KB, where the placement rule points.");
    }
    // std::find: the page's libc++ 14 has no std::ranges::find.
    const std::span<const std::uint32_t> others = ListOf(f);
    // True if another fitting hole has the same size as the chosen one. Best and worst fit then
    // settle on the lowest address, which the text adds; first and next fit go by address and do
    // not use it.
    const bool tie = std::find(others.begin(), others.end(), f.B) != others.end();
    switch (model.Fit) {
    case FitRule::First:
      ru ? Say(out, "first берёт самую нижнюю дыру, которая его вмещает, — дыру в ", f.B,
               " Кбайт с адреса ", e.BaseKb)
         : Say(out, "first fit takes the lowest hole that holds it, the hole of ", f.B, " KB at ",
               e.BaseKb, " KB");
      // C includes the chosen hole, so a value of 1 means that there was no alternative.
      f.C > 1 ? (ru ? Say(out, " (вместили бы его дыр: ", f.C, ")")
                    : Say(out, " (", f.C, " holes would hold it)"))
              : (ru ? Say(out, " (другой такой нет)") : Say(out, " (the only one that would)"));
      break;
    case FitRule::Next:
      ru ? Say(out, "next ищет с адреса ", f.D, " Кбайт, где кончилось последнее размещение")
         : Say(out, "next fit searches from ", f.D, " KB, where the last placement ended");
      // The placement landed below the point where the search began, so the upper part of memory
      // had no hole large enough.
      if ((f.Flags & kWrapped) != 0) {
        ru ? Say(out, ", выше подходящей дыры не находит и начинает с самой нижней")
           : Say(out, ", finds no hole from there on that holds it and goes round to the lowest "
                      "that does");
      }
      ru ? Say(out, ": дыра в ", f.B, " Кбайт с адреса ", e.BaseKb)
         : Say(out, ": the hole of ", f.B, " KB at ", e.BaseKb, " KB");
      break;
    case FitRule::Best:
    case FitRule::Worst: {
      const bool best = model.Fit == FitRule::Best;
      ru ? Say(out, best ? "best берёт самую маленькую" : "worst берёт самую большую",
               " дыру, которая его вмещает: ", f.B, " Кбайт с адреса ", e.BaseKb)
         : Say(out, best ? "best fit takes the smallest" : "worst fit takes the largest",
               " hole that holds it: ", f.B, " KB at ", e.BaseKb, " KB");
      // The list holds the other holes that fit, without the chosen one, so it can be set against
      // that one directly.
      if (f.ListSize == 0) {
        ru ? Say(out, ", другой такой нет") : Say(out, ", the only one that would");
      } else {
        Say(out, ru ? ", против " : ", against ");
        SayList(out, ListOf(f), lang);
        if (tie) {
          Say(out, ru ? " (из равных — нижняя)" : " (of equal ones, the lowest)");
        }
      }
      break;
    }
    }
    // The upper address is the first one after the segment: 20 KB at 10 are given as 10 to 30, and
    // the next segment may begin at 30.
    return ru ? Say(out, ". Он занимает адреса от ", e.BaseKb, " до ", e.BaseKb + f.A,
                    " Кбайт; свободно ", e.FreeKb, " Кбайт.")
              : Say(out, ". It takes the addresses from ", e.BaseKb, " to ", e.BaseKb + f.A,
                    " KB; ", e.FreeKb, " KB stay free.");
  }
  case EventKind::Fragmentation:
    return ru ? Say(out, "Всего свободно ", e.FreeKb, " Кбайт, больше запрошенных ", e.SizeKb,
                    ", но они разбросаны по ", f.A,
                    " дырам между сегментами в памяти, и наибольшая — ", e.HoleKb,
                    " Кбайт: это внешняя фрагментация. Откачка идёт, пока одна дыра не вместит ",
                    e.SizeKb, " Кбайт.")
              : Say(out, e.FreeKb, " KB are free in all, more than the ", e.SizeKb,
                    " KB asked for, but they lie in ", f.A,
                    " holes between the segments in memory, the largest of ", e.HoleKb,
                    " KB: that is external fragmentation. The swap-out goes on until one hole "
                    "holds ",
                    e.SizeKb, " KB.");
  }
}

void AppendLogLine(std::string& out, const TraceEvent& event, Language lang) {
  if (lang == Language::English) {
    AppendEnglishLine(out, event);
    return;
  }
  // The Russian text comes from the engine's own writer through a temporary log, so it has the
  // log's wording and code page. It is cut first and turned into UTF-8 afterwards.
  EventLog log;
  AppendRussianLine(log, event);
  std::string_view text = log.Text();
  // The English line has no line end, so the Russian one loses its own here and callers can treat
  // both alike. The test for an empty text keeps back() valid.
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  AppendCp1251AsUtf8(text, out);
}

std::string LogLineText(const TraceEvent& event, Language lang) {
  std::string out;
  AppendLogLine(out, event, lang);
  return out;
}

// A standard run has no model line, so out is left as it was. A caller that adds a line end must
// check for a variant itself, as AppendExplainedLog does.
void AppendModelLineText(std::string& out, const RunInfo& info, Language lang) {
  if (!info.Variant) {
    return;
  }
  if (lang == Language::English) {
    AppendEnglishModelLine(out, *info.Variant, info.Params);
    return;
  }
  EventLog log;
  AppendModelLine(log, *info.Variant, info.Params);
  std::string_view text = log.Text();
  // Relies on the line ending in exactly CR LF. If the writer's line end changes, this count must
  // change too, or letters are lost; a text shorter than two bytes is not allowed here.
  text.remove_suffix(2); // CR LF
  AppendCp1251AsUtf8(text, out);
}

// Writes each event as two lines, the numbered log line and the indented explanation below it. One
// Explainer serves them all, so the trace is replayed once and not once per event.
void AppendExplainedLog(std::string& out, const RunInfo& info, std::span<const TraceEvent> events,
                        Language lang) {
  const Explainer explainer(info, events);
  // The width of the highest line number: 250 events need 3 digits. It is fixed in advance so that
  // the numbers share one column.
  const std::size_t width = detail::DecimalDigits(events.size());
  if (info.Variant) {
    // The model line gets an indent in place of a number. Numbering it would shift the events by
    // one, and the line numbers quoted in the explanations would no longer match.
    out.append(width + 3, ' ');
    AppendModelLineText(out, info, lang);
    out.push_back('\n');
  }
  for (std::size_t i = 0; i < events.size(); ++i) {
    detail::AppendLineNumber(out, i + 1, width);
    AppendLogLine(out, events[i], lang);
    out.push_back('\n');
    out.append(width + 3, ' ');
    explainer.Append(out, i, lang);
    out.push_back('\n');
  }
}

std::string Explain(const RunInfo& info, std::span<const TraceEvent> events, std::size_t index,
                    Language lang) {
  // Replays the whole trace to explain one event. For several events of the same run, build one
  // Explainer and ask it repeatedly.
  return Explainer(info, events).Explain(index, lang);
}

} // namespace vorlik::trace
