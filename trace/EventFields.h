#pragma once

#include "engine/Trace.h"

namespace vorlik::trace {

/// True for the kinds whose events name a segment, a size (KindHasPid, in the engine, for a
/// process): the members "segment" and "size_kb" of their JSON Lines records, and the
/// explorer's columns.
constexpr bool KindHasSegment(EventKind kind) {
  switch (kind) {
  case EventKind::SegmentCreated:
  case EventKind::SegmentLoaded:
  case EventKind::SegmentSwapped:
  case EventKind::DeleteRequest:
  case EventKind::SegmentDeleted:
  case EventKind::Read:
  case EventKind::Write:
  case EventKind::SegmentFault:
  case EventKind::AddressError:
  case EventKind::Placed:
  case EventKind::PlacedLoad:
    return true;
  default:
    return false;
  }
}

constexpr bool KindHasSize(EventKind kind) {
  return kind == EventKind::Shortage || kind == EventKind::SegmentCreated ||
         kind == EventKind::SegmentSwapped || kind == EventKind::SegmentDeleted ||
         kind == EventKind::Fragmentation;
}

} // namespace vorlik::trace
