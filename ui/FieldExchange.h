#pragma once

#include <cstdint>
#include <optional>

#include <QStringView>

namespace vorlik::ui {

/// Reads a field's text as an unsigned 32-bit decimal number, by cmdline::ParseUIntField:
/// digits only, with any blanks and tabs before and after them. An empty text, a sign, any
/// other character or a value above 4294967295 gives nothing (a value never wraps).
std::optional<std::uint32_t> ParseUInt(QStringView text);

} // namespace vorlik::ui
