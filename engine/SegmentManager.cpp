#include "engine/SimContext.h"

#include "engine/LogFormats.h"

namespace vorlik {

using namespace formats;

void SimContext::MAlloc(Process& process, std::uint32_t size, bool atCreation) {
  if (!atCreation) {
    Quiet(kMAllocRequest, process.Id, kCrLf);
    Deattach();
    NextIndex = CurrentIndex;
  }
  if (FreeMemory < size) {
    Line(kMAllocShortage, kCrLf);
    SwapOut(size);
  }
  process.Segments.push_back(Segment{1, 1, size});
  process.SegCount += 1;
  FreeMemory -= size;
  // The number shown is SegCount - 1, which lags the position once a segment was deleted.
  Line(kMAllocCreated, process.SegCount - 1, process.Id, size, kCrLf);
  if (!atCreation) {
    Select();
  }
}

void SimContext::SwapOut(std::uint32_t size) {
  // From the head of the queue, each table from its last position down, until enough is
  // free. Every position counts, even one already on disk or deleted.
  for (const auto& queued : Queue) {
    for (std::size_t n = queued->Segments.size(); n-- > 0;) {
      if (FreeMemory >= size) {
        return;
      }
      SwapSegm(*queued, static_cast<std::uint32_t>(n));
    }
  }
}

void SimContext::MFree(Process& process, std::uint32_t n) {
  char detail[FormattedMaxSize(kMFreeNoPosition, std::uint32_t{})];
  if (n >= process.Segments.size()) {
    const char* end = FormatInto(detail, kMFreeNoPosition, n);
    INT_AdrErr(process, {detail, static_cast<std::size_t>(end - detail)});
    return;
  }
  Segment& segment = process.Segments[n];
  if (segment.Valid == 0) {
    const char* end = FormatInto(detail, kMFreeDeleted, n);
    INT_AdrErr(process, {detail, static_cast<std::size_t>(end - detail)});
    return;
  }
  Quiet(kMFreeRequest, process.Id, n, kCrLf);
  Deattach();
  NextIndex = CurrentIndex;
  segment.InMemory = 0;
  segment.Valid = 0;
  FreeMemory += segment.SizeKb;
  process.SegCount -= 1;
  Line(kMFreeDone, n, process.Id, kCrLf);
  Select();
}

void SimContext::LoadSegm(Process& process, std::uint32_t n, std::string_view suffix) {
  if (n >= process.Segments.size()) {
    return;
  }
  process.Segments[n].InMemory = 1;
  Line(kLoadSegm, n, process.Id, suffix, kCrLf);
  Clock += Costs.LoadSegmCost;
}

void SimContext::SwapSegm(Process& process, std::uint32_t n) {
  if (n >= process.Segments.size()) {
    return;
  }
  Segment& segment = process.Segments[n];
  segment.InMemory = 0;
  FreeMemory += segment.SizeKb;
  Line(kSwapSegm, n, process.Id, kCrLf);
  Clock += Costs.SwapSegmCost;
}

} // namespace vorlik
