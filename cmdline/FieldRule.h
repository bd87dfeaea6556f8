#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlik::cmdline {

/// Reads a field's text (UTF-16) as an unsigned 32-bit decimal number: digits only, with any
/// blanks and tabs before and after them. An empty text, a sign, any other character or a
/// value above 4294967295 gives nothing (a value never wraps).
std::optional<std::uint32_t> ParseUIntField(std::u16string_view text);

/// The message for a text that is not such a number.
inline constexpr std::string_view kNotUnsignedMessage = "Please enter a positive integer.";
/// The message for a number outside the accepted range; %1 and %2 are its bounds.
inline constexpr std::string_view kRangeMessage = "Please enter an integer between %1 and %2.";

/// The same messages in Russian, for a front end shown in Russian (the web page).
inline constexpr std::string_view kNotUnsignedMessageRu = "Введите целое положительное число.";
inline constexpr std::string_view kRangeMessageRu = "Введите целое число от %1 до %2.";

/// The language of a field's message.
enum class MessageLanguage { English, Russian };

/// The message for a number outside min to max, in lang.
std::string RangeMessage(std::uint32_t min, std::uint32_t max,
                         MessageLanguage lang = MessageLanguage::English);

/// The message for a field's text whose accepted range is min to max, empty when the text
/// is accepted (ParseUIntField then gives its value); the window's messages are English.
std::string FieldMessage(std::u16string_view text, std::uint32_t min, std::uint32_t max,
                         MessageLanguage lang = MessageLanguage::English);

} // namespace vorlik::cmdline
