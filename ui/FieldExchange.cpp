#include "ui/FieldExchange.h"

#include <limits>

namespace vorlik::ui {

namespace {

bool IsBlank(QChar c) {
  return c == u' ' || c == u'\t';
}

} // namespace

std::optional<std::uint32_t> ParseUInt(QStringView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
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
  for (qsizetype i = begin; i < end; ++i) {
    const char16_t c = text[i].unicode();
    if (c < u'0' || c > u'9') {
      return std::nullopt;
    }
    value = value * 10 + (c - u'0');
    if (value > kMax) {
      return std::nullopt;
    }
  }
  return static_cast<std::uint32_t>(value);
}

} // namespace vorlik::ui
