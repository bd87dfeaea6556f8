#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/Trace.h"
#include "trace/RunInfo.h"

namespace vorlik::trace {

/// The events of runs as JSON Lines: one JSON object per line, each line ending in LF.
///
/// Each run begins with its run record:
///   {"type":"run","format":"vorlik-trace/1","run":K,"seed":S,"processes":N,
///    "max_duration":D,"memory_kb":M,"max_segment_kb":G}
/// and, for a variant's run only (a model other than the standard one), the model at its end:
///   ,"model":{"scheduler":"rr","quantum":Q,"dispatch":"design","memory":"sound","fit":"best"}
/// with "fit":null when "memory" is "design"; Q is the quantum in force;
/// followed by one event record per log line of the run (for a variant, per line of the
/// standard kinds: its model line and its lines of placement and fragmentation have none):
///   {"type":"event","run":K,"seq":I,"kind":"...","clock":C,"free_kb":F,<fields>}
/// seq is the line's number in the run's log, from 1. The fields of each kind follow in this
/// fixed order, each only for the kinds that carry it:
///   memory_kb                  memory-init
///   area_bytes                 work-area
///   pid                        every kind but memory-init, work-area and all-finished
///   duration, code_kb, data_kb, stack_kb                      create
///   cause                      address-error (read-offset, read-missing, write-offset,
///                              write-missing, delete-missing, delete-deleted, and a
///                              variant's too-large)
///   segment                    segment-created, segment-loaded, segment-swapped,
///                              delete-request, segment-deleted, read, write,
///                              segment-fault, address-error
///   shown                      segment-created
///   size_kb                    shortage, segment-created, segment-swapped, segment-deleted,
///                              and address-error for the cause too-large (a variant's)
///   offset                     read, write, and address-error for the four read and write
///                              causes
///   role                       segment-loaded, only for the three loads of Create ("code",
///                              "data", "stack")
///   base_kb                    segment-created, segment-loaded, only in a variant's run
///                              with "memory":"sound": the segment's base address in KB
/// pid is a signed number; every other number is unsigned 32-bit. Strings are names from
/// fixed lists and need no escapes. No blanks anywhere.

/// The value of the run record's "format".
inline constexpr std::string_view kTraceFormat = "vorlik-trace/1";

/// Appends the run record of info with its LF.
void AppendRunRecord(std::string& out, const RunInfo& info);

/// Appends the event record of event, line seq of run, with its LF; bases: the run's memory
/// has addresses (base_kb).
void AppendEventRecord(std::string& out, std::uint32_t run, std::uint32_t seq,
                       const TraceEvent& event, bool bases = false);

/// True when the events of a run of info carry base_kb.
bool HasBases(const RunInfo& info);

/// Appends the run record and the event records of a whole run: the bytes of one run in an
/// events file.
void AppendJsonLines(std::string& out, const RunInfo& info, std::span<const TraceEvent> events);

} // namespace vorlik::trace
