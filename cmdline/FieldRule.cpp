/*
 * Judges the text of a number field: FieldMessage parses it with ParseUIntField, answers a failed
 * parse with one message and a number out of bounds with another, and returns an empty string for
 * an accepted one.
 */
#include "cmdline/FieldRule.h"

#include <limits>

namespace vorlik::cmdline {

namespace {

bool IsBlank(char16_t c) {
  return c == u' ' || c == u'\t';
}

} // namespace

std::optional<std::uint32_t> ParseUIntField(std::u16string_view text) {
  std::size_t begin = 0;
  std::size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) {
    ++begin;
  }
  while (end > begin && IsBlank(text[end - 1])) {
    --end;
  }
  if (begin == end) {
    return std::nullopt;
  }
  constexpr std::uint64_t kMax = std::numeric_limits<std::uint32_t>::max();
  std::uint64_t value = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const char16_t c = text[i];
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
    value = value * 10 + (c - u'0');
    // Tested after each digit, so value is at most 4294967295 before the next multiplication and
    // cannot overflow 64 bits, however long the text. 4294967296 is refused at its last digit.
    if (value > kMax) {
      return std::nullopt;
    }
  }
  return static_cast<std::uint32_t>(value);
}

std::string FieldMessage(std::u16string_view text, std::uint32_t min, std::uint32_t max,
                         MessageLanguage lang) {
  const bool russian = lang == MessageLanguage::Russian;
  const std::optional<std::uint32_t> value = ParseUIntField(text);
  if (!value) {
    return std::string(russian ? kNotUnsignedMessageRu : kNotUnsignedMessage);
  }
  if (*value >= min && *value <= max) {
    return {};
  }
  return RangeMessage(min, max, lang);
}

std::string RangeMessage(std::uint32_t min, std::uint32_t max, MessageLanguage lang) {
  std::string message(lang == MessageLanguage::Russian ? kRangeMessageRu : kRangeMessage);
  // Both language texts must contain %1 and %2, or find gives npos and replace throws
  // std::out_of_range.
  message.replace(message.find("%1"), 2, std::to_string(min));
  message.replace(message.find("%2"), 2, std::to_string(max));
  return message;
}

} // namespace vorlik::cmdline
