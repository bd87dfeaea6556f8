// The window's field parser against a plain reference. The first byte chooses how the rest
// becomes a text: UTF-16 code units (lone surrogates included), UTF-8 or Latin-1.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include <QString>

#include "tests/fuzz/FuzzSupport.h"
#include "ui/FieldExchange.h"

namespace {

// Blanks and tabs around ASCII digits, at most 4294967295; compared as digit strings, so
// that no arithmetic is shared with the parser under test.
std::optional<std::uint32_t> Reference(const QString& text) {
  std::string ascii;
  for (const QChar c : text) {
    if (c.unicode() > 0x7F) {
      return std::nullopt;
    }
    ascii += static_cast<char>(c.unicode());
  }
  const std::size_t first = ascii.find_first_not_of(" \t");
  if (first == std::string::npos) {
    return std::nullopt;
  }
  const std::string digits = ascii.substr(first, ascii.find_last_not_of(" \t") - first + 1);
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  std::string value = digits.substr(std::min(digits.find_first_not_of('0'), digits.size() - 1));
  if (value.size() > 10 || (value.size() == 10 && value > "4294967295")) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(std::stoull(value));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vorlik::fuzz::FuzzInput in(data, size);
  const std::uint8_t mode = in.U8() % 3;
  const std::string_view bytes = in.Rest();
  QString text;
  if (mode == 0) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      text += QChar(static_cast<char16_t>(static_cast<unsigned char>(bytes[i]) |
                                          static_cast<unsigned char>(bytes[i + 1]) << 8));
    }
  } else if (mode == 1) {
    text = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  } else {
    text = QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
  }
  vorlik::fuzz::Check(vorlik::ui::ParseUInt(text) == Reference(text),
                      "the field parser agrees with the reference");
  return 0;
}
