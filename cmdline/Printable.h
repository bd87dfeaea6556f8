#pragma once

#include <string>
#include <string_view>

namespace vorlik {

/// text made safe to show in a message on a terminal: control characters (C0, DEL, C1),
/// bidirectional overrides, line separators and bytes that are not valid UTF-8 become \xNN
/// escapes, one per byte, and a backslash becomes two; everything else is kept.
std::string Printable(std::string_view text);

} // namespace vorlik
