/*
 * Carries out the reads and writes of a process. Both go through Access, which tests in order that
 * the segment exists, is in memory and covers the offset. A missing segment or a bad offset ends
 * in INT_AdrErr; one on disk is loaded by INT_SegmErr, which runs Process::Step again and so comes
 * back into Access with the same segment and offset.
 */
#include "engine/SimContext.h"

#include <cassert>

#include "engine/TraceLines.h"

namespace vorlik {

void SimContext::MRead(Process& process, std::uint32_t n, std::uint32_t offset) {
  Access(ProcessAction::Read, process, n, offset);
}

void SimContext::MWrite(Process& process, std::uint32_t n, std::uint32_t offset) {
  Access(ProcessAction::Write, process, n, offset);
}

void SimContext::Access(ProcessAction action, Process& process, std::uint32_t n,
                        std::uint32_t offset) {
  const bool read = action == ProcessAction::Read;
  if (n >= process.Segments.size() || process.Segments[n].Valid == 0) {
    INT_AdrErr(process, read ? AddressErrorCause::ReadMissing : AddressErrorCause::WriteMissing, n,
               offset);
    return;
  }
  const Segment& segment = process.Segments[n];
  if (segment.InMemory == 0) {
    // Must be set before INT_SegmErr, whose Step call reads it to repeat this action instead of
    // drawing another.
    process.Pending = static_cast<std::int32_t>(action);
    INT_SegmErr(process, n);
    return;
  }
  // An offset equal to the size in bytes is still inside.
  if (segment.SizeKb * 1024u < offset) {
    INT_AdrErr(process, read ? AddressErrorCause::ReadOffset : AddressErrorCause::WriteOffset, n,
               offset);
    return;
  }
  const TraceEvent access{.Pid = process.Id, .Segment = n, .Offset = offset};
  if (read) {
    Line<EventKind::Read>(access);
  } else {
    Line<EventKind::Write>(access);
  }
  // Ends a repeated access, so that the next Step draws a new action.
  process.Pending = -1;
}

void SimContext::INT_SegmErr(Process& process, std::uint32_t n) {
  assert(&process == Current);
  Quiet<EventKind::SegmentFault>({.Pid = process.Id, .Segment = n});
  Deattach();
  LoadSegm(process, n);
  // Select takes NextIndex, which otherwise names the successor of the faulting process.
  NextIndex = CurrentIndex;
  Select();
  Line<EventKind::Resumed>({.Pid = process.Id});
  process.Step(*this);
}

} // namespace vorlik
