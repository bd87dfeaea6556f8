#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/Model.h"
#include "engine/SimParams.h"
#include "engine/Trace.h"

namespace vorlik::trace {

/// The English line of event: the facts of its Russian log line for a reader who knows no
/// Russian, e.g. "Segment 4 of process 3 swapped out to disk (5 KB)". Plain ASCII, with no
/// line end. Some lines add a fact that the event carries but the Russian line does not
/// print (a shortage's request, an address error's offset); numbers are the engine's
/// unsigned values, where the Russian line prints them as signed.
void AppendEnglishLine(std::string& out, const TraceEvent& event);

/// The English line of a variant's log's first line, which names model's policies (with
/// params' quantum where model chooses none), e.g. "Model: scheduler sjf, quantum 25,
/// dispatch after a removal design, memory sound, placement next". No line end.
void AppendEnglishModelLine(std::string& out, const Model& model, const SimParams& params);

/// The English line of event, as AppendEnglishLine.
std::string EnglishLine(const TraceEvent& event);

/// Appends the English line of every event, each followed by lineEnd.
void AppendEnglishLog(std::string& out, std::span<const TraceEvent> events,
                      std::string_view lineEnd = "\n");

} // namespace vorlik::trace
