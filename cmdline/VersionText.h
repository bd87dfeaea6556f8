#pragma once

#include <string>
#include <string_view>

namespace vorlik {

/// The copyright line and the licence that both programs print for --version.
inline constexpr std::string_view kCopyrightLine = "Copyright (C) 2026 The Vorlik developers";
inline constexpr std::string_view kLicenseText =
    "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

/// The --version text of a program, as GNU programs print it: "program version", the
/// copyright line and the licence, each line ending in "\n".
inline std::string VersionText(std::string_view program, std::string_view version) {
  std::string text;
  text.append(program).append(" ").append(version).append("\n");
  text.append(kCopyrightLine).append("\n");
  text.append(kLicenseText);
  return text;
}

} // namespace vorlik
