#include "engine/SimContext.h"

#include "engine/LogFormats.h"

namespace vorlik {

using namespace formats;

void SimContext::MRead(Process& process, std::uint32_t n, std::uint32_t offset) {
  if (n >= process.Segments.size() || process.Segments[n].Valid == 0) {
    INT_AdrErr(process, kReadMissingError);
    return;
  }
  const Segment& segment = process.Segments[n];
  if (segment.InMemory == 0) {
    process.Pending = static_cast<std::int32_t>(ProcessAction::Read);
    INT_SegmErr(process, n);
    return;
  }
  // An offset equal to the size in bytes is still inside.
  if (segment.SizeKb * 1024u >= offset) {
    Line(kMRead, process.Id, n, offset, kCrLf);
    process.Pending = -1;
    return;
  }
  INT_AdrErr(process, kReadOffsetError);
}

void SimContext::MWrite(Process& process, std::uint32_t n, std::uint32_t offset) {
  if (n >= process.Segments.size() || process.Segments[n].Valid == 0) {
    INT_AdrErr(process, kWriteMissingError);
    return;
  }
  const Segment& segment = process.Segments[n];
  if (segment.InMemory == 0) {
    process.Pending = static_cast<std::int32_t>(ProcessAction::Write);
    INT_SegmErr(process, n);
    return;
  }
  if (segment.SizeKb * 1024u >= offset) {
    Line(kMWrite, process.Id, n, offset, kCrLf);
    process.Pending = -1;
    return;
  }
  INT_AdrErr(process, kWriteOffsetError);
}

void SimContext::INT_SegmErr(Process& process, std::uint32_t n) {
  Quiet(kSegmErr, process.Id, n, kCrLf);
  Deattach();
  LoadSegm(process, n, {});
  NextIndex = CurrentIndex;
  Select();
  Line(kSegmErrResumed, process.Id, kCrLf);
  process.Step(*this);
}

} // namespace vorlik
