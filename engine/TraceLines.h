#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "engine/LogFormats.h"
#include "engine/SimContext.h"
#include "engine/Trace.h"
#include "engine/VariantFormats.h"
#include "log/EventLog.h"

/// The one funnel between the engine and its outputs: each kind of event has exactly one
/// Russian line, formatted from the event's own fields, so the log and the trace cannot
/// disagree. Included by the engine's sources only.
namespace vorlik {

namespace formats {

/// The load-line suffix of a segment that Create loads; empty for any other load.
constexpr std::string_view SuffixOf(SegmentRole role) {
  switch (role) {
  case SegmentRole::Code:
    return kCodeSuffix;
  case SegmentRole::Data:
    return kDataSuffix;
  case SegmentRole::Stack:
    return kStackSuffix;
  case SegmentRole::None:
    break;
  }
  return {};
}

/// Room for the detail text of either deletion error with its segment number; the other
/// details are fixed texts that need no room.
inline constexpr std::size_t kDetailMaxSize =
    std::max({FormattedMaxSize(kMFreeNoPosition, std::uint32_t{}),
              FormattedMaxSize(kMFreeDeleted, std::uint32_t{}),
              FormattedMaxSize(kTooLarge, std::uint32_t{})});

/// Writes the detail text of an address error into out (kDetailMaxSize bytes).
inline std::string_view DetailOf(const TraceEvent& e, char* out) {
  switch (e.Cause) {
  case AddressErrorCause::ReadOffset:
    return kReadOffsetError;
  case AddressErrorCause::ReadMissing:
    return kReadMissingError;
  case AddressErrorCause::WriteOffset:
    return kWriteOffsetError;
  case AddressErrorCause::WriteMissing:
    return kWriteMissingError;
  case AddressErrorCause::DeleteMissing:
    return {out, static_cast<std::size_t>(FormatInto(out, kMFreeNoPosition, e.Segment) - out)};
  case AddressErrorCause::DeleteDeleted:
    return {out, static_cast<std::size_t>(FormatInto(out, kMFreeDeleted, e.Segment) - out)};
  case AddressErrorCause::TooLarge:
    return {out, static_cast<std::size_t>(FormatInto(out, kTooLarge, e.SizeKb) - out)};
  case AddressErrorCause::None:
    break;
  }
  return {};
}

} // namespace formats

/// Appends the Russian line of an event of kind K.
template <EventKind K>
[[gnu::always_inline]] inline void AppendLineOf(EventLog& log, const TraceEvent& e) {
  using namespace formats;
  using enum EventKind;
  if constexpr (K == MemoryInit) {
    log.AppendFormat(kHeaderMemory, e.MemoryKb, kCrLf);
  } else if constexpr (K == WorkArea) {
    log.AppendFormat(kHeaderArea, e.AreaBytes, kCrLf);
  } else if constexpr (K == Create) {
    log.AppendFormat(kCreateStart, e.Pid, kCrLf);
  } else if constexpr (K == Queued) {
    log.AppendFormat(kCreateQueued, e.Pid, kCrLf);
  } else if constexpr (K == Select) {
    log.AppendFormat(kSelect, e.Pid, kCrLf);
  } else if constexpr (K == Turn) {
    log.AppendFormat(kExecuteStart, e.Pid, e.Clock, kCrLf);
  } else if constexpr (K == QuantumUsed) {
    log.AppendFormat(kExecuteQuantum, e.Pid, e.Clock, kCrLf);
  } else if constexpr (K == Finished) {
    log.AppendFormat(kExecuteFinished, e.Pid, e.Clock, kCrLf);
  } else if constexpr (K == Deattach) {
    log.AppendFormat(kDeattach, e.Pid, kCrLf);
  } else if constexpr (K == SegmentRequest) {
    log.AppendFormat(kMAllocRequest, e.Pid, kCrLf);
  } else if constexpr (K == Shortage) {
    log.AppendFormat(kMAllocShortage, kCrLf);
  } else if constexpr (K == SegmentCreated) {
    log.AppendFormat(kMAllocCreated, e.Shown, e.Pid, e.SizeKb, kCrLf);
  } else if constexpr (K == SegmentLoaded) {
    log.AppendFormat(kLoadSegm, e.Segment, e.Pid, SuffixOf(e.Role), kCrLf);
  } else if constexpr (K == SegmentSwapped) {
    log.AppendFormat(kSwapSegm, e.Segment, e.Pid, kCrLf);
  } else if constexpr (K == DeleteRequest) {
    log.AppendFormat(kMFreeRequest, e.Pid, e.Segment, kCrLf);
  } else if constexpr (K == SegmentDeleted) {
    log.AppendFormat(kMFreeDone, e.Segment, e.Pid, kCrLf);
  } else if constexpr (K == Read) {
    log.AppendFormat(kMRead, e.Pid, e.Segment, e.Offset, kCrLf);
  } else if constexpr (K == Write) {
    log.AppendFormat(kMWrite, e.Pid, e.Segment, e.Offset, kCrLf);
  } else if constexpr (K == SegmentFault) {
    log.AppendFormat(kSegmErr, e.Pid, e.Segment, kCrLf);
  } else if constexpr (K == Resumed) {
    log.AppendFormat(kSegmErrResumed, e.Pid, kCrLf);
  } else if constexpr (K == AddressError) {
    char detail[kDetailMaxSize];
    log.AppendFormat(kAdrErr, e.Pid, DetailOf(e, detail), kCrLf);
  } else if constexpr (K == RemovalMarked) {
    log.AppendFormat(kAdrErrRemoval, e.Pid, kCrLf);
  } else if constexpr (K == KillDequeued) {
    log.AppendFormat(kKillDequeued, e.Pid, kCrLf);
  } else if constexpr (K == KillSegments) {
    log.AppendFormat(kKillFreeAll, e.Pid, kCrLf);
  } else if constexpr (K == KillTable) {
    log.AppendFormat(kKillTable, e.Pid, kCrLf);
  } else if constexpr (K == KillRemoval) {
    log.AppendFormat(kKillRemoval, e.Pid, kCrLf);
  } else if constexpr (K == KillDone) {
    log.AppendFormat(kKillFinished, e.Pid, kCrLf);
  } else if constexpr (K == AllFinished) {
    log.AppendFormat(kAllFinished, kCrLf);
  } else if constexpr (K == Placed) {
    log.AppendFormat(kPlaced, e.Segment, e.Pid, e.BaseKb, kCrLf);
  } else if constexpr (K == PlacedLoad) {
    log.AppendFormat(kPlacedLoad, e.Segment, e.Pid, e.BaseKb, kCrLf);
  } else {
    static_assert(K == Fragmentation, "every kind has its line");
    log.AppendFormat(kFragmentation, e.FreeKb, e.HoleKb, kCrLf);
  }
}

template <EventKind K> [[gnu::always_inline]] inline void SimContext::Quiet(TraceEvent e) {
  e.Kind = K;
  e.Clock = Clock;
  e.FreeKb = FreeMemory;
  // The event is stored only for an observer; without one its fields stay in registers and
  // the run costs what the log alone costs. It is gathered before the append, so that
  // nothing of it stays live across the append.
  if (Observer != nullptr) [[unlikely]] {
    Batch_[BatchFill_] = e;
    if (++BatchFill_ >= BatchLimit_) {
      FlushEvents();
    }
  }
  if (Log != nullptr) {
    AppendLineOf<K>(*Log, e);
  }
}

template <EventKind K> [[gnu::always_inline]] inline void SimContext::Line(TraceEvent e) {
  Quiet<K>(e);
  if (Log != nullptr) {
    Log->Refresh();
  }
}

} // namespace vorlik
