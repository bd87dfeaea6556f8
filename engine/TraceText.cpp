/*
 * Appends the log line of an event whose kind is known only at run time, through a compile-time
 * table of AppendLineOf instantiations.
 */
#include "engine/TraceText.h"

#include <array>
#include <cstddef>
#include <utility>

#include "engine/TraceLines.h"

namespace vorlik {
namespace {

using Appender = void (*)(EventLog&, const TraceEvent&);

template <std::size_t... I> constexpr auto MakeAppenders(std::index_sequence<I...>) {
  return std::array<Appender, sizeof...(I)>{&AppendLineOf<static_cast<EventKind>(I)>...};
}

// Entry i handles the kind of value i, which needs EventKind contiguous from 0 with AllFinished
// last.
constexpr auto kAppenders = MakeAppenders(std::make_index_sequence<kEventKindCount>{});

} // namespace

void AppendRussianLine(EventLog& log, const TraceEvent& event) {
  kAppenders[static_cast<std::size_t>(event.Kind)](log, event);
}

} // namespace vorlik
