/*
 * Hands a field's UTF-16 text, uncopied, to the shared field parser, which does the reading.
 */
#include "ui/FieldExchange.h"

#include "cmdline/FieldRule.h"

namespace vorlik::ui {

std::optional<std::uint32_t> ParseUInt(QStringView text) {
  return cmdline::ParseUIntField(
      std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
}

} // namespace vorlik::ui
