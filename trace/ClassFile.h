#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Model.h"
#include "engine/SimParams.h"
#include "trace/Explain.h"
#include "trace/Roster.h"

namespace vorlik::trace {

/// What decides every student's quiz of a class besides the name: the parameters, the
/// number of questions, the run number of each quiz (the last of --runs K) and the
/// language of the texts.
struct ClassSettings {
  SimParams Params;
  std::uint32_t Questions = 10;
  std::uint32_t Runs = 1;
  Language Lang = Language::Russian;
  /// The model of a variant's runs (trace::RunInfo's Variant, in its normal form); none for
  /// the standard model.
  std::optional<Model> Variant = std::nullopt;

  friend bool operator==(const ClassSettings&, const ClassSettings&) = default;
};

/// The version of the settings code and of class.json.
inline constexpr std::uint32_t kClassFormatVersion = 1;

/// The settings as a short code that a worksheet and a key carry, to be typed back:
/// "V1-n5-d500-m100-s16-q10-r1-ru": the version, the four parameters by their option
/// letters, the questions (q), the runs (r) and the language (ru or en); a variant's adds its
/// model: "...-ru-Psjf.25.design.sound.best" (scheduler, quantum, dispatch after a removal,
/// memory, fit).
std::string SettingsCode(const ClassSettings& settings);

/// The settings of a code as SettingsCode writes it (letters in any case, blanks at the
/// ends ignored); nullopt, with why in *error when error is not null, for anything else:
/// another version, a field missing, repeated, out of order or out of its range.
std::optional<ClassSettings> ParseSettingsCode(std::string_view code, std::string* error = nullptr);

/// The value of class.json's "format".
inline constexpr std::string_view kClassFormat = "vorlik-class/1";

/// A class: its settings and its roster, with each student's seed.
struct ClassFile {
  ClassSettings Settings;
  Roster Students;
};

/// Appends the class as one JSON document (UTF-8, LF line ends):
///   {"format":"vorlik-class/1","code":"V1-...","processes":N,"max_duration":D,
///    "memory_kb":M,"max_segment_kb":G,"questions":Q,"runs":K,"lang":"ru","students":[
///   {"line":1,"name":"...","seed":S},
///   ...
///   ]}
/// one student per line, in the roster's order.
void AppendClassJson(std::string& out, const ClassFile& file);

/// What reading class.json gave: the class, or why it cannot be read.
struct ClassReadResult {
  ClassFile Class;
  std::string Error; ///< empty on success; without the file's name

  bool Ok() const noexcept { return Error.empty(); }
};

/// The most bytes a class.json may have.
inline constexpr std::size_t kMaxClassFileBytes = std::size_t{8} << 20;

/// Reads a class.json as AppendClassJson writes it. Members may come in any order with
/// blanks between tokens; unknown members are refused, and so are missing ones, a format
/// other than kClassFormat, a code that disagrees with the other settings, settings out of
/// range, and students as ReadRoster would refuse them (a bad or repeated name), a name
/// that is not normalised, or a seed that is not StudentSeed(name).
ClassReadResult ReadClassJson(std::string_view text);

} // namespace vorlik::trace
