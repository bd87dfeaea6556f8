/*
 * Creates, deletes, loads and swaps out the segments of processes. A request from the running
 * process takes it off the processor and ends with a Select that hands it straight back, whereas a
 * segment made during process creation causes no switch. Deletion clears the flags but keeps the
 * table entry, so a segment number stays valid as an index.
 */
#include "engine/SimContext.h"

#include <cassert>

#include "engine/TraceLines.h"

namespace vorlik {

using enum EventKind;

void SimContext::MAlloc(Process& process, std::uint32_t size, bool atCreation) {
  assert(atCreation || &process == Current);
  if (!atCreation) {
    Quiet<SegmentRequest>({.Pid = process.Id});
    Deattach();
    // Makes the closing Select pick this process again instead of its successor.
    NextIndex = CurrentIndex;
  }
  if (FreeMemory < size) {
    Line<Shortage>({.Pid = process.Id, .SizeKb = size});
    SwapOut(size);
  }
  // Read before the append, so it is the new entry's index: with five entries, one of them
  // deleted, it is 5 while the number shown is 4.
  const auto position = static_cast<std::uint32_t>(process.Segments.size());
  process.Segments.push_back(Segment{1, 1, size});
  process.SegCount += 1;
  FreeMemory -= size;
  // The number shown is SegCount - 1, which lags the position once a segment was deleted.
  Line<SegmentCreated>(
      {.Pid = process.Id, .Segment = position, .Shown = process.SegCount - 1, .SizeKb = size});
  if (!atCreation) {
    Select();
  }
}

void SimContext::SwapOut(std::uint32_t size) {
  // From the head of the queue, each table from its last position down, until enough is
  // free. Every position counts, even one already on disk or deleted.
  for (const auto& queued : Queue) {
    // The test comes before the decrement, so three entries give 2, 1, 0 and an empty table gives
    // no pass.
    for (std::size_t n = queued->Segments.size(); n-- > 0;) {
      if (FreeMemory >= size) {
        return;
      }
      SwapSegm(*queued, static_cast<std::uint32_t>(n));
    }
  }
}

void SimContext::MFree(Process& process, std::uint32_t n) {
  assert(&process == Current);
  if (n >= process.Segments.size()) {
    INT_AdrErr(process, AddressErrorCause::DeleteMissing, n);
    return;
  }
  Segment& segment = process.Segments[n];
  // Step draws n below SegCount, not below the table size, and raises it to at least 3. With
  // entries 0 to 4 and number 3 deleted, SegCount is 4, so the next deletion asks for 3 again and
  // ends here.
  if (segment.Valid == 0) {
    INT_AdrErr(process, AddressErrorCause::DeleteDeleted, n);
    return;
  }
  Quiet<DeleteRequest>({.Pid = process.Id, .Segment = n});
  Deattach();
  NextIndex = CurrentIndex;
  segment.InMemory = 0;
  // SizeKb stays as it was, for the lines below and for Step, which may still draw an offset from
  // a deleted entry.
  segment.Valid = 0;
  FreeMemory += segment.SizeKb;
  process.SegCount -= 1;
  Line<SegmentDeleted>({.Pid = process.Id, .Segment = n, .SizeKb = segment.SizeKb});
  Select();
}

void SimContext::LoadSegm(Process& process, std::uint32_t n, SegmentRole role) {
  if (n >= process.Segments.size()) {
    return;
  }
  process.Segments[n].InMemory = 1;
  Line<SegmentLoaded>({.Role = role, .Pid = process.Id, .Segment = n});
  Clock += Costs.LoadSegmCost;
}

void SimContext::SwapSegm(Process& process, std::uint32_t n) {
  if (n >= process.Segments.size()) {
    return;
  }
  Segment& segment = process.Segments[n];
  segment.InMemory = 0;
  FreeMemory += segment.SizeKb;
  Line<SegmentSwapped>({.Pid = process.Id, .Segment = n, .SizeKb = segment.SizeKb});
  Clock += Costs.SwapSegmCost;
}

} // namespace vorlik
