/*
 * Replays a recorded workload through the simulated system under a chosen model of scheduling,
 * dispatch and memory, and decides for a run whether that replay or the standard engine plays it.
 * Run admits processes as their arrival times come and alternates Select and Execute until
 * LiveCount is 0; Execute drives Step, whose operations may give up and retake the processor
 * within the turn. Queue and Keys_ run in parallel, position by position. Under sound memory,
 * Used, FreeMemory and each process's Resident count describe the same placements, and Place and
 * Release change them together. Operations report through Line, which serves both observer and
 * log.
 */
#include "engine/Variant.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "engine/SimContext.h"
#include "engine/TraceLines.h"
#include "engine/VariantFormats.h"

namespace vorlik {

using enum EventKind;

// The event holds 32 bits of time, so it carries Clock modulo 2^32.
void VariantContext::Stamp(TraceEvent& e) const {
  e.Clock = static_cast<std::uint32_t>(Clock);
  e.FreeKb = FreeMemory;
}

// The observer gets each event singly through OnEvent, without its BatchSize being asked, so there
// is no batch to flush when a run ends or throws.
template <EventKind K> [[gnu::always_inline]] inline void VariantContext::Line(TraceEvent e) {
  e.Kind = K;
  Stamp(e);
  if (Observer_ != nullptr) {
    Observer_->OnEvent(e);
  }
  if (Log_ != nullptr) {
    AppendLineOf<K>(*Log_, e);
    Log_->Refresh();
  }
}

// Processes still queued come from a run that was cut short. Their records go to Spare_ with
// emptied tables, which is the state Create expects of a spare record.
void VariantContext::Reset(const Workload& work, const Model& model) {
  for (auto& left : Queue) {
    left->Segments.clear();
    Spare_.push_back(std::move(left));
  }
  Queue.clear();
  Keys_.clear();
  Current = nullptr;
  LiveCount = 0;
  KillPending = 0;
  NextIndex = 0;
  CurrentIndex = 0;
  Clock = 0;
  Policy = model;
  Params = work.Params;
  FreeMemory = Params.MemorySize;
  Used.clear();
  NextFitKb = 0;
  Costs = TimeCosts::FromMaxDuration(Params.MaxDuration);
  Quantum = QuantumOf(model, Params);
}

// The workload must outlive the run, since the processes point into it, and must be in order of
// arrival, since admission stops at the first process that is not due. The first process is
// admitted at clock 0 whatever its Arrival.
void VariantContext::Run(const Workload& work, const Model& model, EventLog* log,
                         TraceObserver* observer) {
  assert(!work.Processes.empty());
  Log_ = log;
  Observer_ = observer;
  Reset(work, model);
  if (Log_ != nullptr) {
    AppendModelLine(*Log_, Policy, Params);
  }
  Line<MemoryInit>({.MemoryKb = Params.MemorySize});
  Line<WorkArea>({.AreaBytes = Params.MemorySize * 1024u});
  std::size_t next = 0;
  Create(work.Processes[next++]);
  while (LiveCount != 0) {
    Select();
    Execute();
    // Every process whose arrival has come; an idle processor waits for the next one.
    while (next < work.Processes.size()) {
      const WorkProcess& arriving = work.Processes[next];
      // With nobody live the next process is admitted even if it is not due, and the clock jumps
      // forward to it: at Clock 900 an arrival at 1000 sets Clock to 1000. So the outer loop
      // cannot end while the workload still has processes. Create itself advances Clock, which may
      // make the following arrival due in the same pass.
      if (arriving.Arrival > Clock && LiveCount != 0) {
        break;
      }
      Clock = std::max(Clock, arriving.Arrival);
      Create(arriving);
      ++next;
    }
  }
  Line<AllFinished>({});
  Observer_ = nullptr;
  if (Log_ != nullptr) {
    Log_->WriteOutput();
  }
}

void VariantContext::Create(const WorkProcess& script) {
  assert(KillPending == 0);
  // A record of a process that left, with the room of its table, or a new one.
  std::unique_ptr<VariantProcess> process;
  if (Spare_.empty()) {
    process = std::make_unique<VariantProcess>();
  } else {
    process = std::move(Spare_.back());
    Spare_.pop_back();
    // The table is taken out before the record is overwritten with a fresh one and put back after,
    // because the assignment would otherwise replace it and lose its capacity.
    std::vector<VariantSegment> segments = std::move(process->Segments);
    *process = VariantProcess{};
    process->Segments = std::move(segments);
  }
  VariantProcess& p = *process;
  p.Id = script.Id;
  p.Duration = script.Duration;
  p.CodeSize = script.CodeSize;
  p.DataSize = script.DataSize;
  p.StackSize = script.StackSize;
  p.Arrival = script.Arrival;
  p.Script = &script;
  p.Extension.Seed(script.ExtensionSeed);
  // From here until the push into Queue, LiveCount is one ahead of the queue's length, so Select
  // must not run in between.
  LiveCount += 1;
  Line<EventKind::Create>({.Pid = p.Id,
                           .Duration = p.Duration,
                           .CodeKb = p.CodeSize,
                           .DataKb = p.DataSize,
                           .StackKb = p.StackSize});
  p.Segments.reserve(4);
  const std::uint32_t sizes[3] = {p.CodeSize, p.DataSize, p.StackSize};
  const SegmentRole roles[3] = {SegmentRole::Code, SegmentRole::Data, SegmentRole::Stack};
  for (std::uint32_t n = 0; n < 3; ++n) {
    MAlloc(p, sizes[n], true);
    // A segment refused as too large has Valid 0 and is not loaded, but it still fills its
    // position, so code, data and stack stay at 0, 1 and 2. For the others MAlloc has already
    // claimed the memory; LoadSegm here reports the load and charges its time.
    if (p.Segments[n].Valid != 0) {
      LoadSegm(p, n, roles[n]);
    }
  }
  Queue.push_back(std::move(process));
  // The key is the time still to run, which at admission is the whole Duration. Execute lowers it
  // after a turn under Srtf; under Sjf it stays.
  Keys_.push_back(p.Duration);
  Line<Queued>({.Pid = p.Id});
  Clock += Costs.CreateCost;
}

void VariantContext::Select() {
  assert(LiveCount >= 1 && Queue.size() == static_cast<std::size_t>(LiveCount));
  std::int32_t i = 0;
  switch (Policy.Sched) {
  case Scheduler::RoundRobin:
    i = NextIndex;
    // NextIndex can lie past the end after a removal: with three processes, killing the one at 1
    // leaves NextIndex 2 and LiveCount 2, so the entry at 1 is taken.
    if (i >= LiveCount) {
      i = LiveCount - 1;
      NextIndex = i;
    }
    break;
  case Scheduler::Fcfs:
    i = 0; // the queue is in the order of arrival
    break;
  case Scheduler::Sjf:
  case Scheduler::Srtf:
    // The first of the shortest: ties go to the earlier arrival.
    for (std::int32_t k = 1; k < LiveCount; ++k) {
      if (Keys_[static_cast<std::size_t>(k)] < Keys_[static_cast<std::size_t>(i)]) {
        i = k;
      }
    }
    break;
  }
  CurrentIndex = i;
  Current = Queue[static_cast<std::size_t>(i)].get();
  Line<EventKind::Select>({.Pid = Current->Id});
  NextIndex = i == LiveCount - 1 ? 0 : i + 1;
  Clock += Costs.SelectCost;
}

// Returns the processor to the process that gave it up in mid-turn, without consulting the
// scheduler. CurrentIndex is still right because the queue does not change during a turn. The
// reselection costs SelectCost again.
void VariantContext::SelectSame() {
  // The standard NextIndex = CurrentIndex before its Select.
  NextIndex = CurrentIndex;
  CurrentIndex = NextIndex;
  Current = Queue[static_cast<std::size_t>(CurrentIndex)].get();
  Line<EventKind::Select>({.Pid = Current->Id});
  NextIndex = NextIndex == LiveCount - 1 ? 0 : NextIndex + 1;
  Clock += Costs.SelectCost;
}

// Current and CurrentIndex stay set: the operations that call this go on working for the same
// process, and MakeRoom reads Current afterwards.
void VariantContext::Deattach() {
  Line<EventKind::Deattach>({.Pid = Current->Id});
  Clock += Costs.DeattachCost;
}

void VariantContext::Kill() {
  const auto at = Queue.begin() + CurrentIndex;
  std::unique_ptr<VariantProcess> removed = std::move(*at);
  // The ranges must be released while the segment table still exists; cleared first, their entries
  // would stay in Used and occupy memory for the rest of the run.
  if (Sound()) {
    for (std::uint32_t n = 0; n < removed->Segments.size(); ++n) {
      Release(*removed, n);
    }
  }
  // The Id is copied now because the record moves to Spare_ before the lines are written.
  const TraceEvent of{.Pid = removed->Id};
  removed->Segments.clear();
  Spare_.push_back(std::move(removed));
  Queue.erase(at);
  Keys_.erase(Keys_.begin() + CurrentIndex);
  LiveCount -= 1;
  // The entries behind the removed one move down by one, so NextIndex follows them. With A, B, C,
  // D and B killed at 1, NextIndex 2 would now mean D; lowered to 1 it means C. A NextIndex that
  // has wrapped to 0 needs no change.
  if (Policy.Dispatch == DispatchRule::Sound && NextIndex > CurrentIndex) {
    NextIndex -= 1;
  }
  Line<KillDequeued>(of);
  Line<KillSegments>(of);
  Line<KillTable>(of);
  Line<KillRemoval>(of);
  Line<KillDone>(of);
  Clock += Costs.KillCost;
  Current = nullptr;
}

// Only marks the process. The Step in progress still adds its cost, then the loop in Execute stops
// on KillPending and removes it there.
void VariantContext::INT_AdrErr(VariantProcess& p, AddressErrorCause cause, std::uint32_t n,
                                std::uint32_t offset) {
  Line<AddressError>({.Cause = cause, .Pid = p.Id, .Segment = n, .Offset = offset});
  Line<RemovalMarked>({.Pid = p.Id});
  KillPending = p.Id;
  Deattach();
}

// Leaves the removal to the caller, since a process still being created is not Current and cannot
// be killed through KillPending.
void VariantContext::TooLarge(VariantProcess& p, std::uint32_t size) {
  // Segment: the number the segment would have had.
  Line<AddressError>({.Cause = AddressErrorCause::TooLarge,
                      .Pid = p.Id,
                      .Segment = static_cast<std::uint32_t>(p.Segments.size()),
                      .SizeKb = size});
  Line<RemovalMarked>({.Pid = p.Id});
}

void VariantContext::MAlloc(VariantProcess& p, std::uint32_t size, bool atCreation) {
  // Swapping out cannot help a request larger than the whole memory. Turning it away here is what
  // lets the later search after MakeRoom count on finding a hole.
  if (Sound() && size > Params.MemorySize) {
    TooLarge(p, size);
    if (atCreation) {
      // Admitted all the same, to be removed at its first turn; the segment is no segment.
      p.Doomed = true;
      p.Segments.push_back(VariantSegment{0, 0, size, 0});
      p.SegCount += 1;
      return;
    }
    KillPending = p.Id;
    Deattach();
    return;
  }
  if (!atCreation) {
    Line<SegmentRequest>({.Pid = p.Id});
    Deattach();
    NextIndex = CurrentIndex;
  }
  const auto position = static_cast<std::uint32_t>(p.Segments.size());
  if (Sound()) {
    std::uint32_t base = 0;
    if (!FindHole(size, base)) {
      // A process being created is in no queue, so it is passed on for its own earlier segments to
      // be reachable. Otherwise the process is queued and the walk meets it there.
      MakeRoom(size, atCreation ? &p : nullptr);
      [[maybe_unused]] const bool found = FindHole(size, base);
      assert(found);
    }
    // The entry must be in the table before Place, which reads the size from it.
    p.Segments.push_back(VariantSegment{1, 1, size, 0});
    p.SegCount += 1;
    Place(p, position, base);
  } else {
    if (FreeMemory < size) {
      Line<Shortage>({.Pid = p.Id, .SizeKb = size});
      SwapOutDesign(size);
    }
    p.Segments.push_back(VariantSegment{1, 1, size, 0});
    p.SegCount += 1;
    FreeMemory -= size;
  }
  // Segment is the table position and Shown follows the count of undeleted segments. With five
  // entries of which one is deleted, the next segment has position 5, while SegCount goes from 4
  // to 5 and Shown is 4.
  Line<SegmentCreated>({.Pid = p.Id,
                        .Segment = position,
                        .Shown = p.SegCount - 1,
                        .SizeKb = size,
                        .BaseKb = p.Segments[position].BaseKb});
  if (Sound()) {
    Line<Placed>({.Pid = p.Id, .Segment = position, .BaseKb = p.Segments[position].BaseKb});
  }
  if (!atCreation) {
    SelectSame();
  }
}

// Goes from the front of the queue, through each table from its last entry down, and stops once
// FreeMemory covers the request. The state of an entry is not examined. For 20 KB with 5 free and
// a table of 16, 8 and 10, entries 2 and 1 go out, giving 15 and then 23.
void VariantContext::SwapOutDesign(std::uint32_t size) {
  for (const auto& queued : Queue) {
    for (std::size_t n = queued->Segments.size(); n-- > 0;) {
      if (FreeMemory >= size) {
        return;
      }
      SwapSegm(*queued, static_cast<std::uint32_t>(n));
    }
  }
}

// Call only after FindHole has failed, with a size no larger than the memory. At worst everything
// is swapped out and the whole memory becomes one hole.
void VariantContext::MakeRoom(std::uint32_t size, VariantProcess* creating) {
  const std::int32_t pid = creating != nullptr ? creating->Id : Current->Id;
  Line<Shortage>({.Pid = pid, .SizeKb = size});
  // Enough is free in total, but not in one piece: with ranges 20 to 60 and 80 to 100 in a memory
  // of 100, 40 KB are free, yet a request for 30 finds holes of only 20.
  if (FreeMemory >= size) {
    Line<Fragmentation>({.Pid = pid, .SizeKb = size, .HoleKb = LargestHole()});
  }
  // The standard walk, over what is in memory only; a segment being admitted may also take
  // the new process's own earlier segments, which are in no queue yet.
  // No hole fits before the first swap-out, and each swap-out makes one new hole, the one
  // around the range it freed: that one alone needs looking at.
  const auto walk = [&](VariantProcess& owner) {
    // Resident lets the walk leave a process as soon as none of its segments is in memory.
    for (std::size_t n = owner.Segments.size(); owner.Resident != 0 && n-- > 0;) {
      if (owner.Segments[n].InMemory != 0) {
        SwapSegm(owner, static_cast<std::uint32_t>(n));
        if (FreedHoleKb_ >= size) {
          return true;
        }
      }
    }
    return false;
  };
  for (const auto& queued : Queue) {
    if (walk(*queued)) {
      return;
    }
  }
  if (creating != nullptr) {
    walk(*creating);
  }
}

// Relies on Used being sorted by base without overlaps: at is the end of the previous range, so
// each difference is the gap before the next one. An empty Used gives the whole memory.
std::uint32_t VariantContext::LargestHole() const {
  std::uint32_t largest = 0;
  std::uint32_t at = 0;
  for (const MemoryRange& r : Used) {
    largest = std::max(largest, r.BaseKb - at);
    at = r.BaseKb + r.SizeKb;
  }
  return std::max(largest, Params.MemorySize - at);
}

// Writes base only when it returns true and reserves nothing; the caller must follow with Place.
bool VariantContext::FindHole(std::uint32_t size, std::uint32_t& base) const {
  if (size > FreeMemory) {
    return false; // no hole holds more than all that is free
  }
  std::uint32_t at = 0;
  if (Policy.Fit == FitRule::First) {
    // The lowest that fits: the first of the walk up the ranges.
    for (const MemoryRange& r : Used) {
      // Ranges that touch leave a gap of 0, which a zero-sized request would otherwise accept as a
      // hole.
      if (r.BaseKb - at >= size && r.BaseKb != at) {
        base = at;
        return true;
      }
      at = r.BaseKb + r.SizeKb;
    }
    if (Params.MemorySize - at >= size && Params.MemorySize != at) {
      base = at;
      return true;
    }
  } else {
    bool chosen = false;
    std::uint32_t chosenSize = 0;
    bool wrapped = false; // Next: the first fit below NextFitKb
    std::uint32_t wrappedBase = 0;
    // Returns true when the search may end at this hole.
    const auto consider = [&](std::uint32_t hole) {
      if (hole == 0 || hole < size) {
        return false;
      }
      switch (Policy.Fit) {
      case FitRule::First:
      case FitRule::Next:
        // Next compares where a hole starts, so one that begins below NextFitKb and reaches past
        // it counts as below. With NextFitKb 50, holes of 30 at 40 and 20 at 80, a request for 15
        // goes to 80; one for 25 finds nothing above and falls back to 40.
        if (at >= NextFitKb || Policy.Fit == FitRule::First) {
          base = at;
          chosen = true;
          return true;
        }
        if (!wrapped) {
          wrapped = true;
          wrappedBase = at;
        }
        return false;
      case FitRule::Best:
      case FitRule::Worst:
        // The comparisons are strict, so equal holes go to the lower address. For 10 KB among
        // holes of 20 at 10, 12 at 40 and 30 at 60, Best takes 40 and Worst takes 60.
        if (!chosen || (Policy.Fit == FitRule::Best ? hole < chosenSize : hole > chosenSize)) {
          base = at;
          chosen = true;
          chosenSize = hole;
        }
        return false;
      }
      return false;
    };
    for (const MemoryRange& r : Used) {
      if (consider(r.BaseKb - at)) {
        return true;
      }
      at = r.BaseKb + r.SizeKb;
    }
    // The result can be dropped, as this is the last hole and chosen and wrapped keep the outcome.
    consider(Params.MemorySize - at);
    if (chosen) {
      return true;
    }
    if (wrapped) {
      base = wrappedBase;
      return true;
    }
  }
  // A zero-sized segment needs no room: with no hole at all it goes at the end.
  if (size == 0) {
    base = Params.MemorySize;
    return true;
  }
  return false;
}

// The range from base must lie in a hole given by FindHole, with no change to Used in between.
void VariantContext::Place(VariantProcess& p, std::uint32_t n, std::uint32_t base) {
  VariantSegment& s = p.Segments[n];
  s.BaseKb = base;
  s.InMemory = 1;
  p.Resident += 1;
  NextFitKb = s.BaseKb + s.SizeKb;
  FreeMemory -= s.SizeKb;
  // Empty segments count as resident but get no range: one could share its base with another
  // range, and Release finds ranges by base alone.
  if (s.SizeKb == 0) {
    return;
  }
  const MemoryRange range{s.BaseKb, s.SizeKb, p.Id, n};
  const auto at = std::upper_bound(
      Used.begin(), Used.end(), range,
      [](const MemoryRange& a, const MemoryRange& b) { return a.BaseKb < b.BaseKb; });
  Used.insert(at, range);
}

void VariantContext::Release(VariantProcess& p, std::uint32_t n) {
  VariantSegment& s = p.Segments[n];
  // A segment that is already out is left alone, so Kill and MFree can call this for any entry
  // without returning its size twice.
  if (s.InMemory == 0) {
    return;
  }
  s.InMemory = 0;
  p.Resident -= 1;
  FreeMemory += s.SizeKb;
  FreedHoleKb_ = 0;
  if (s.SizeKb == 0) {
    return;
  }
  const auto at =
      std::lower_bound(Used.begin(), Used.end(), s.BaseKb,
                       [](const MemoryRange& r, std::uint32_t base) { return r.BaseKb < base; });
  assert(at != Used.end() && at->Pid == p.Id && at->Segment == n);
  // The new hole runs from the end of the range before to the start of the range after, so
  // neighbouring gaps are included. Releasing 30 to 50 between ranges ending at 20 and starting at
  // 70 gives 50 KB. It is measured before the erase, while both neighbours are still next to at.
  const std::uint32_t from = at == Used.begin() ? 0 : (at - 1)->BaseKb + (at - 1)->SizeKb;
  const std::uint32_t to = at + 1 == Used.end() ? Params.MemorySize : (at + 1)->BaseKb;
  FreedHoleKb_ = to - from;
  Used.erase(at);
}

void VariantContext::MFree(VariantProcess& p, std::uint32_t n) {
  if (n >= p.Segments.size()) {
    INT_AdrErr(p, AddressErrorCause::DeleteMissing, n);
    return;
  }
  VariantSegment& segment = p.Segments[n];
  if (segment.Valid == 0) {
    INT_AdrErr(p, AddressErrorCause::DeleteDeleted, n);
    return;
  }
  Line<DeleteRequest>({.Pid = p.Id, .Segment = n});
  Deattach();
  NextIndex = CurrentIndex;
  if (Sound()) {
    Release(p, n);
  } else {
    FreeMemory += segment.SizeKb;
  }
  segment.InMemory = 0;
  // The entry stays in the table, marked deleted, so the numbers of later segments do not shift.
  // SegCount falls while the table keeps its length.
  segment.Valid = 0;
  p.SegCount -= 1;
  Line<SegmentDeleted>({.Pid = p.Id, .Segment = n, .SizeKb = segment.SizeKb});
  SelectSame();
}

void VariantContext::LoadSegm(VariantProcess& p, std::uint32_t n, SegmentRole role) {
  if (n >= p.Segments.size()) {
    return;
  }
  // Right after MAlloc the segment is already placed, and only a swapped-out one needs a new hole.
  // Its base may differ from the one it had before.
  const bool placed = Sound() && p.Segments[n].InMemory == 0;
  if (placed) {
    const std::uint32_t size = p.Segments[n].SizeKb;
    std::uint32_t base = 0;
    if (!FindHole(size, base)) {
      MakeRoom(size, nullptr);
      [[maybe_unused]] const bool found = FindHole(size, base);
      assert(found);
    }
    Place(p, n, base);
  }
  p.Segments[n].InMemory = 1;
  Line<SegmentLoaded>({.Role = role, .Pid = p.Id, .Segment = n, .BaseKb = p.Segments[n].BaseKb});
  if (placed) {
    Line<PlacedLoad>({.Pid = p.Id, .Segment = n, .BaseKb = p.Segments[n].BaseKb});
  }
  Clock += Costs.LoadSegmCost;
}

void VariantContext::SwapSegm(VariantProcess& p, std::uint32_t n) {
  if (n >= p.Segments.size()) {
    return;
  }
  VariantSegment& segment = p.Segments[n];
  if (Sound()) {
    Release(p, n);
  } else {
    segment.InMemory = 0;
    FreeMemory += segment.SizeKb;
  }
  Line<SegmentSwapped>({.Pid = p.Id, .Segment = n, .SizeKb = segment.SizeKb});
  Clock += Costs.SwapSegmCost;
}

void VariantContext::Access(ProcessAction action, VariantProcess& p, std::uint32_t n,
                            std::uint32_t offset) {
  const bool read = action == ProcessAction::Read;
  if (n >= p.Segments.size() || p.Segments[n].Valid == 0) {
    INT_AdrErr(p, read ? AddressErrorCause::ReadMissing : AddressErrorCause::WriteMissing, n,
               offset);
    return;
  }
  const VariantSegment& segment = p.Segments[n];
  // Tested before the offset, so a bad offset into a swapped-out segment first causes the fault
  // and the load, and is reported when the access is repeated. Pending keeps the action, while
  // SegArg and Offset stay in the process for that repeat.
  if (segment.InMemory == 0) {
    p.Pending = static_cast<std::int32_t>(action);
    INT_SegmErr(p, n);
    return;
  }
  if (segment.SizeKb * 1024u < offset) {
    INT_AdrErr(p, read ? AddressErrorCause::ReadOffset : AddressErrorCause::WriteOffset, n, offset);
    return;
  }
  const TraceEvent access{.Pid = p.Id, .Segment = n, .Offset = offset};
  if (read) {
    Line<EventKind::Read>(access);
  } else {
    Line<EventKind::Write>(access);
  }
  p.Pending = -1;
}

// Step finds Pending set and repeats the access instead of taking a new action. The segment is in
// memory by then, so the nesting goes no deeper. Both the inner and the outer Step add the
// action's cost: a read costing 8 adds 16 to Elapsed.
void VariantContext::INT_SegmErr(VariantProcess& p, std::uint32_t n) {
  Line<SegmentFault>({.Pid = p.Id, .Segment = n});
  Deattach();
  LoadSegm(p, n);
  SelectSame();
  Line<Resumed>({.Pid = p.Id});
  Step(p);
}

ProcessAction VariantContext::NextActionOf(VariantProcess& p) {
  if (p.NextAction < p.Script->Actions.size()) {
    const WorkAction& a = p.Script->Actions[p.NextAction++];
    p.SegArg = a.SegArg;
    p.Offset = a.Offset;
    return a.Kind;
  }
  // Past the recorded script: the standard draws of a fresh step, from the process's own
  // stream.
  RandomSource& random = p.Extension;
  ProcessAction kind;
  // With three segments left, a deletion is drawn again. The order and number of draws determine
  // the rest of the process's stream.
  do {
    kind = static_cast<ProcessAction>(random.Next() % 4);
  } while (kind == ProcessAction::DeleteSegment && p.SegCount == 3);
  switch (kind) {
  case ProcessAction::NewSegment:
    p.SegArg = random.Next() % Params.MaxSegmentSize;
    break;
  case ProcessAction::DeleteSegment:
    // Draws below 3 are raised to 3, which spares code, data and stack: with SegCount 5, draws 0
    // to 3 give segment 3 and 4 gives segment 4.
    p.SegArg = std::max(random.Next() % p.SegCount, 3u);
    break;
  case ProcessAction::Read:
  case ProcessAction::Write:
    // The draw is bounded by SegCount, which does not exceed the table's length, so the lookup of
    // the size stays inside the table. It may hit a deleted entry: with entry 3 of five deleted,
    // SegCount is 4 and a draw of 3 ends in an address error.
    p.SegArg = random.Next() % p.SegCount;
    p.Offset = DrawOffset(p.Segments[p.SegArg].SizeKb, random);
    break;
  }
  return kind;
}

void VariantContext::Step(VariantProcess& p) {
  // Pending is -1 unless a segment fault interrupted an access.
  const bool fresh = p.Pending == -1;
  auto action = static_cast<ProcessAction>(p.Pending);
  if (fresh) {
    action = NextActionOf(p);
  }
  std::uint32_t cost = 0;
  switch (action) {
  case ProcessAction::NewSegment:
    MAlloc(p, p.SegArg, false);
    cost = Costs.SegCreateCost;
    break;
  case ProcessAction::DeleteSegment:
    MFree(p, p.SegArg);
    cost = Costs.SegDeleteCost;
    break;
  case ProcessAction::Read:
    Access(action, p, p.SegArg, p.Offset);
    cost = Costs.ReadCost;
    break;
  case ProcessAction::Write:
    Access(action, p, p.SegArg, p.Offset);
    cost = Costs.WriteCost;
    break;
  }
  // Elapsed grows by the action's cost alone; the time of swaps, loads and reselections goes to
  // Clock only and does not use up the quantum.
  p.Elapsed += cost;
  Clock += cost;
}

void VariantContext::Execute() {
  VariantProcess& p = *Current;
  const std::uint32_t start = p.Elapsed;
  Line<Turn>({.Pid = p.Id});
  // Marked before the loop, so the process takes no step and is removed at once.
  if (p.Doomed) {
    KillPending = p.Id;
  }
  // Fcfs and Sjf turns run until the process finishes or is marked for removal. In a sliced turn
  // the quantum is tested between steps, so the last step may run past it.
  const bool sliced = Policy.Sched == Scheduler::RoundRobin || Policy.Sched == Scheduler::Srtf;
  while ((!sliced || p.Elapsed - start < Quantum) && KillPending == 0 && p.Elapsed < p.Duration) {
    Step(p);
  }
  // Tested before completion: a process whose failing step also reaches its Duration is removed
  // without a Finished line.
  if (KillPending != 0) {
    Kill();
    KillPending = 0;
    return;
  }
  if (p.Elapsed < p.Duration) {
    if (Policy.Sched == Scheduler::Srtf) {
      // The key becomes the remaining time, so a process with Duration 300 and Elapsed 120
      // competes with 180 at the next Select.
      Keys_[static_cast<std::size_t>(CurrentIndex)] = p.Duration - p.Elapsed;
    }
    Line<QuantumUsed>({.Pid = p.Id});
    Deattach();
    return;
  }
  Line<Finished>({.Pid = p.Id});
  Kill();
}

// The fit rule has no effect without sound memory, so a dash stands in its place.
void AppendModelLine(EventLog& log, const Model& model, const SimParams& params) {
  const std::string_view fit =
      model.Memory == MemoryRule::Sound ? NameOf(model.Fit) : std::string_view("-");
  log.AppendFormat(formats::kModelHeader, NameOf(model.Sched), QuantumOf(model, params),
                   NameOf(model.Dispatch), NameOf(model.Memory), fit, formats::kCrLf);
}

void RunVariant(const Workload& work, const Model& model, EventLog* log, TraceObserver* observer) {
  auto ctx = std::make_unique<VariantContext>();
  ctx->Run(work, model, log, observer);
}

// Every path plays the standard run once on ctx, so its random source advances alike whatever the
// model, and a later run starts from the same state. Variants draw from their processes' own
// streams instead.
void PlayRun(SimContext& ctx, const SimParams& params, const Model& model, EventLog* log,
             TraceObserver* observer) {
  if (IsDesignModel(model, params)) {
    if (log != nullptr) {
      ctx.RunSimulation(params, *log, observer);
    } else {
      ctx.RunWithoutLog(params, observer);
    }
    return;
  }
  if (log == nullptr && observer == nullptr) {
    // Nothing reads the variant's run: only the random sequence must move on.
    ctx.RunWithoutLog(params);
    return;
  }
  // The generator's state must be taken before the standard run moves it on. That run is then
  // observed to obtain the workload which the variant replays.
  WorkloadRecorder recorder(params, ctx.Random.State());
  ctx.RunWithoutLog(params, &recorder);
  RunVariant(recorder.Result(), model, log, observer);
}

} // namespace vorlik
