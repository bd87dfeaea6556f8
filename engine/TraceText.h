#pragma once

#include <string>

#include "engine/Trace.h"
#include "log/EventLog.h"

namespace vorlik {

/// Appends the Russian log line of event (code page 1251, with its CR LF) to log: the very
/// line the engine appended when it reported the event. No refresh.
void AppendRussianLine(EventLog& log, const TraceEvent& event);

} // namespace vorlik
