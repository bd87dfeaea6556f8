/*
 * Renders trace events as English sentences, one per event, appended to the caller's string.
 * AppendEnglishLine picks the wording by the event's kind and hands address errors to a helper
 * that picks it by cause; EnglishLine and AppendEnglishLog are built on it. The functions keep no
 * state between calls, so a sentence depends only on its own event. Numbers are formatted by the
 * Put overload that matches the field's type, so changing a field's type can change how it prints.
 */
#include "trace/English.h"

#include <concepts>

#include "trace/Decimal.h"

namespace vorlik::trace {

namespace {

using detail::Say;

// Each text carries its own leading blank, so the caller can append it directly after a sentence
// and a segment without a role leaves no trailing space.
std::string_view RoleText(SegmentRole role) {
  switch (role) {
  case SegmentRole::Code:
    return " (code segment)";
  case SegmentRole::Data:
    return " (data segment)";
  case SegmentRole::Stack:
    return " (stack segment)";
  case SegmentRole::None:
    break;
  }
  return "";
}

// The opening words are written before the cause is known, and each case then completes the
// sentence. A case has to return: leaving the switch by break would add the general ending after
// its own.
void AddressError(std::string& out, const TraceEvent& e) {
  Say(out, "Address error in process ", e.Pid, ": ");
  switch (e.Cause) {
  case AddressErrorCause::ReadOffset:
    Say(out, "read beyond the end of segment ", e.Segment, " (offset ", e.Offset, ")");
    return;
  case AddressErrorCause::ReadMissing:
    Say(out, "read of segment ", e.Segment, ", which does not exist or was deleted (offset ",
        e.Offset, ")");
    return;
  case AddressErrorCause::WriteOffset:
    Say(out, "write beyond the end of segment ", e.Segment, " (offset ", e.Offset, ")");
    return;
  case AddressErrorCause::WriteMissing:
    Say(out, "write to segment ", e.Segment, ", which does not exist or was deleted (offset ",
        e.Offset, ")");
    return;
  case AddressErrorCause::DeleteMissing:
    Say(out, "attempt to delete segment ", e.Segment, ", which does not exist (error 1)");
    return;
  case AddressErrorCause::DeleteDeleted:
    Say(out, "attempt to delete segment ", e.Segment, ", which is already deleted (error 2)");
    return;
  // The one cause described by a size instead of a segment number.
  case AddressErrorCause::TooLarge:
    Say(out, "a segment of ", e.SizeKb, " KB, larger than the whole memory");
    return;
  case AddressErrorCause::None:
    break;
  }
  // Reached when no cause is recorded, so that the sentence already begun still gets an ending.
  Say(out, "invalid access to segment ", e.Segment);
}

} // namespace

// Appends no line end; AppendEnglishLog adds it. The switch has no default, so a kind without a
// case appends nothing, and a new kind needs its sentence here. Which fields of the event are read
// depends on the kind: Clock, for instance, is used just for a turn, a used-up quantum and a
// finish.
void AppendEnglishLine(std::string& out, const TraceEvent& e) {
  const std::int32_t pid = e.Pid;
  switch (e.Kind) {
  case EventKind::MemoryInit:
    return Say(out, "Memory initialized, ", e.MemoryKb, " KB available");
  case EventKind::WorkArea:
    return Say(out, "Work area of the segment manager and task dispatcher: 0 - ", e.AreaBytes);
  case EventKind::Create:
    return Say(out, "Creating the segment table and process control block of process ", pid,
               " (duration ", e.Duration, ", code ", e.CodeKb, " KB, data ", e.DataKb,
               " KB, stack ", e.StackKb, " KB)");
  case EventKind::Queued:
    return Say(out, "Process ", pid, " added to the ready queue");
  case EventKind::Select:
    return Say(out, "Process ", pid, " selected to run");
  case EventKind::Turn:
    return Say(out, "Process ", pid, " got the processor at time ", e.Clock);
  case EventKind::QuantumUsed:
    return Say(out, "Process ", pid, " used up its time quantum at time ", e.Clock);
  case EventKind::Finished:
    return Say(out, "Process ", pid, " finished its work at time ", e.Clock);
  case EventKind::Deattach:
    return Say(out, "Process ", pid, " taken off the processor");
  case EventKind::SegmentRequest:
    return Say(out, "Process ", pid, " requested a new segment");
  case EventKind::Shortage:
    return Say(out, "Not enough main memory for the ", e.SizeKb, " KB requested by process ", pid);
  case EventKind::SegmentCreated:
    Say(out, "New segment ", e.Shown, " created for process ", pid, ", size ", e.SizeKb, " KB");
    // The other segment sentences give the table position, so when the shown number differs both
    // are printed to let a reader match them. With Shown 4 and Segment 3 the line ends in "(table
    // position 3)"; when they are equal nothing is added.
    if (e.Shown != e.Segment) {
      Say(out, " (table position ", e.Segment, ")");
    }
    return;
  case EventKind::SegmentLoaded:
    return Say(out, "Segment ", e.Segment, " of process ", pid, " loaded into memory",
               RoleText(e.Role));
  case EventKind::SegmentSwapped:
    return Say(out, "Segment ", e.Segment, " of process ", pid, " swapped out to disk (", e.SizeKb,
               " KB)");
  case EventKind::DeleteRequest:
    return Say(out, "Process ", pid, " deleted segment ", e.Segment,
               "; the segment is marked for deletion");
  case EventKind::SegmentDeleted:
    return Say(out, "Segment ", e.Segment, " of process ", pid, " removed from memory (", e.SizeKb,
               " KB)");
  case EventKind::Read:
    return Say(out, "Process ", pid, " reads segment ", e.Segment, " at offset ", e.Offset);
  case EventKind::Write:
    return Say(out, "Process ", pid, " writes segment ", e.Segment, " at offset ", e.Offset);
  case EventKind::SegmentFault:
    return Say(out, "Segment fault: process ", pid, " accessed segment ", e.Segment,
               ", which is on disk");
  case EventKind::Resumed:
    return Say(out, "Process ", pid, " got the processor back");
  case EventKind::AddressError:
    return AddressError(out, e);
  case EventKind::RemovalMarked:
    return Say(out, "Process ", pid, " will be removed from the system by force");
  case EventKind::KillDequeued:
    return Say(out, "Process ", pid, " removed from the ready queue");
  case EventKind::KillSegments:
    return Say(out, "Freeing all segments of process ", pid);
  case EventKind::KillTable:
    return Say(out, "Deleting the segment table of process ", pid);
  case EventKind::KillRemoval:
    return Say(out, "Process ", pid, " leaves the removal queue");
  case EventKind::KillDone:
    return Say(out, "Process ", pid, " terminated");
  case EventKind::AllFinished:
    return Say(out, "All processes have finished");
  // Both kinds share one sentence, so the English text does not tell them apart.
  case EventKind::Placed:
  case EventKind::PlacedLoad:
    return Say(out, "Segment ", e.Segment, " of process ", pid, " placed at address ", e.BaseKb,
               " KB");
  // Reports the total beside the largest hole, because the total alone would not explain the
  // refusal: with 40 KB free and a largest hole of 12 KB, a request for 16 KB does not fit.
  case EventKind::Fragmentation:
    return Say(out, "Fragmentation: ", e.FreeKb, " KB free, largest hole ", e.HoleKb,
               " KB, too small for the ", e.SizeKb, " KB requested");
  }
}

// Prints the quantum that QuantumOf derives from the model and the parameters together. The
// placement is named only for sound memory and is "-" otherwise, where the CSV field is left
// empty. Like the event sentences, it comes without a line end.
void AppendEnglishModelLine(std::string& out, const Model& model, const SimParams& params) {
  Say(out, "Model: scheduler ", NameOf(model.Sched), ", quantum ", QuantumOf(model, params),
      ", dispatch after a removal ", NameOf(model.Dispatch), ", memory ", NameOf(model.Memory),
      ", placement ", model.Memory == MemoryRule::Sound ? NameOf(model.Fit) : "-");
}

// Builds a new string for each call; for many events AppendEnglishLog writes into one string
// instead.
std::string EnglishLine(const TraceEvent& event) {
  std::string out;
  AppendEnglishLine(out, event);
  return out;
}

// The line end follows each event, the last one included, so logs appended one after another do
// not run together. With no events, out is left unchanged.
void AppendEnglishLog(std::string& out, std::span<const TraceEvent> events,
                      std::string_view lineEnd) {
  for (const TraceEvent& e : events) {
    AppendEnglishLine(out, e);
    out.append(lineEnd);
  }
}

} // namespace vorlik::trace
