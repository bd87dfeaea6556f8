/*
 * Writes a run and its events as JSON Lines by copying literal keys and formatted numbers straight
 * into character buffers. The small helpers take the write position and return the new one, so a
 * record is a chain of such calls in output order. They do no bounds checks: the caller has to
 * guarantee kEventMax free bytes before a record starts. The run record goes first, as
 * ReadJsonLines refuses an event that precedes any run.
 */
#include "trace/JsonLines.h"

#include "trace/Decimal.h"

namespace vorlik::trace {

namespace {

using detail::WriteSigned;
using detail::WriteText;
using detail::WriteUnsigned;

// More than the longest record: the fixed words of a create record (about 130 bytes) and
// nine numbers of at most 11 characters.
constexpr std::size_t kEventMax = 320;

// The keys are literals, so that each copy has a size known at compile time.
template <std::size_t N> char* Key(char* p, const char (&key)[N]) {
  // N includes the literal's terminating zero, which must not reach the output.
  std::memcpy(p, key, N - 1);
  return p + N - 1;
}

// The key literal brings its own comma, quotes and colon, so the order of calls alone keeps the
// JSON well formed.
template <std::size_t N> char* Field(char* p, const char (&key)[N], std::uint32_t v) {
  return WriteUnsigned(Key(p, key), v);
}

// The opening quote of the value is part of key; only the closing one is added here. The name is
// not escaped, so it must hold no quote or backslash.
template <std::size_t N> char* Name(char* p, const char (&key)[N], std::string_view name) {
  p = Key(p, key);
  p = WriteText(p, name);
  *p++ = '"';
  return p;
}

// The members written per kind have to match EventKeys and TakeEvent in the reader, which reject a
// record with a missing or an extra member. Change both sides together.
char* WriteEvent(char* p, std::uint32_t run, std::uint32_t seq, const TraceEvent& e, bool bases) {
  p = Field(p, R"({"type":"event","run":)", run);
  p = Field(p, R"(,"seq":)", seq);
  p = Name(p, R"(,"kind":")", KindName(e.Kind));
  p = Field(p, R"(,"clock":)", e.Clock);
  p = Field(p, R"(,"free_kb":)", e.FreeKb);
  const EventKind k = e.Kind;
  if (k == EventKind::MemoryInit) {
    p = Field(p, R"(,"memory_kb":)", e.MemoryKb);
  } else if (k == EventKind::WorkArea) {
    p = Field(p, R"(,"area_bytes":)", e.AreaBytes);
  }
  if (KindHasPid(k)) {
    p = Key(p, R"(,"pid":)");
    p = WriteSigned(p, e.Pid);
  }
  switch (k) {
  case EventKind::Create:
    p = Field(p, R"(,"duration":)", e.Duration);
    p = Field(p, R"(,"code_kb":)", e.CodeKb);
    p = Field(p, R"(,"data_kb":)", e.DataKb);
    p = Field(p, R"(,"stack_kb":)", e.StackKb);
    break;
  case EventKind::Shortage:
    p = Field(p, R"(,"size_kb":)", e.SizeKb);
    break;
  case EventKind::SegmentCreated:
    p = Field(p, R"(,"segment":)", e.Segment);
    p = Field(p, R"(,"shown":)", e.Shown);
    p = Field(p, R"(,"size_kb":)", e.SizeKb);
    // Left out rather than written as 0: the reader requires base_kb here exactly when HasBases
    // holds for the run.
    if (bases) {
      p = Field(p, R"(,"base_kb":)", e.BaseKb);
    }
    break;
  case EventKind::SegmentLoaded:
    p = Field(p, R"(,"segment":)", e.Segment);
    // An ordinary load has no role member at all; the reader does not accept a name for None.
    if (e.Role != SegmentRole::None) {
      p = Name(p, R"(,"role":")", RoleName(e.Role));
    }
    if (bases) {
      p = Field(p, R"(,"base_kb":)", e.BaseKb);
    }
    break;
  case EventKind::SegmentSwapped:
  case EventKind::SegmentDeleted:
    p = Field(p, R"(,"segment":)", e.Segment);
    p = Field(p, R"(,"size_kb":)", e.SizeKb);
    break;
  case EventKind::DeleteRequest:
  case EventKind::SegmentFault:
    p = Field(p, R"(,"segment":)", e.Segment);
    break;
  case EventKind::Read:
  case EventKind::Write:
    p = Field(p, R"(,"segment":)", e.Segment);
    p = Field(p, R"(,"offset":)", e.Offset);
    break;
  // The base is written whatever bases says, since the reader takes these kinds only in runs that
  // have addresses.
  case EventKind::Placed:
  case EventKind::PlacedLoad:
    p = Field(p, R"(,"segment":)", e.Segment);
    p = Field(p, R"(,"base_kb":)", e.BaseKb);
    break;
  case EventKind::Fragmentation:
    p = Field(p, R"(,"size_kb":)", e.SizeKb);
    p = Field(p, R"(,"hole_kb":)", e.HoleKb);
    break;
  case EventKind::AddressError:
    p = Name(p, R"(,"cause":")", CauseName(e.Cause));
    p = Field(p, R"(,"segment":)", e.Segment);
    if (e.Cause == AddressErrorCause::TooLarge) {
      p = Field(p, R"(,"size_kb":)", e.SizeKb);
    }
    if (CauseHasOffset(e.Cause)) {
      p = Field(p, R"(,"offset":)", e.Offset);
    }
    break;
  default:
    break;
  }
  *p++ = '}';
  *p++ = '\n';
  return p;
}

} // namespace

void AppendRunRecord(std::string& out, const RunInfo& info) {
  // The event bound must hold this record too: with a model it has about 190 bytes of fixed text
  // and seven numbers of up to 10 digits, leaving some 60 bytes for the four names.
  char buf[kEventMax];
  char* p = Key(buf, R"({"type":"run","format":")");
  p = WriteText(p, kTraceFormat);
  // This key begins with the quote that closes the format's value.
  p = Field(p, R"(","run":)", info.Run);
  p = Field(p, R"(,"seed":)", info.Seed);
  p = Field(p, R"(,"processes":)", info.Params.ProcessCount);
  p = Field(p, R"(,"max_duration":)", info.Params.MaxDuration);
  p = Field(p, R"(,"memory_kb":)", info.Params.MemorySize);
  p = Field(p, R"(,"max_segment_kb":)", info.Params.MaxSegmentSize);
  if (info.Variant) {
    const Model& m = *info.Variant;
    p = Name(p, R"(,"model":{"scheduler":")", NameOf(m.Sched));
    p = Field(p, R"(,"quantum":)", QuantumOf(m, info.Params));
    p = Name(p, R"(,"dispatch":")", NameOf(m.Dispatch));
    p = Name(p, R"(,"memory":")", NameOf(m.Memory));
    if (m.Memory == MemoryRule::Sound) {
      p = Name(p, R"(,"fit":")", NameOf(m.Fit));
    } else {
      // The reader insists that fit is null exactly when memory is "design".
      p = Key(p, R"(,"fit":null)");
    }
    *p++ = '}';
  }
  *p++ = '}';
  *p++ = '\n';
  out.append(buf, p);
}

// Writer and reader both ask this function, which keeps them agreed on when base_kb appears.
bool HasBases(const RunInfo& info) {
  return info.Variant && info.Variant->Memory == MemoryRule::Sound;
}

void AppendEventRecord(std::string& out, std::uint32_t run, std::uint32_t seq,
                       const TraceEvent& event, bool bases) {
  char buf[kEventMax];
  out.append(buf, WriteEvent(buf, run, seq, event, bases));
}

void AppendJsonLines(std::string& out, const RunInfo& info, std::span<const TraceEvent> events) {
  AppendRunRecord(out, info);
  // Records are gathered in a local block and appended a block at a time.
  char block[16384];
  char* p = block;
  std::uint32_t seq = 0;
  const bool bases = HasBases(info);
  for (const TraceEvent& e : events) {
    // Flushes while a full record might not fit: with 16,065 bytes used only 319 are left, fewer
    // than kEventMax, so the block is emptied first.
    if (block + sizeof block - p < static_cast<std::ptrdiff_t>(kEventMax)) {
      out.append(block, p);
      p = block;
    }
    // Incremented before use, so numbering starts at 1 and has no gaps, as the reader demands.
    p = WriteEvent(p, info.Run, ++seq, e, bases);
  }
  // Appends the last, partly filled block; without events it adds nothing.
  out.append(block, p);
}

} // namespace vorlik::trace
