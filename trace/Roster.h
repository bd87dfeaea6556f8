#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlik::trace {

/// The most bytes a student's name may have, after normalising.
inline constexpr std::size_t kMaxNameBytes = 200;

/// A student's name as names are compared: the blanks at both ends trimmed (see IsBlank),
/// then in Unicode normalisation form C, so that "Ёлкин" typed with a composed Ё and with
/// Е followed by U+0308 are one name. A name already trimmed and in NFC comes back byte for
/// byte. Invalid UTF-8 comes back trimmed of ASCII blanks only.
std::string NormalizeName(std::string_view name);

/// Why name (as given) cannot be a student's name, or empty when it can: it must be valid
/// UTF-8, and after NormalizeName 1 to kMaxNameBytes bytes without a control character, a
/// zero-width or bidirectional mark or a noncharacter (see trace/Unicode.h).
/// The message names the first offending character by its code point ("U+FFFE").
std::string NameProblem(std::string_view name);

/// One student of a roster.
struct RosterEntry {
  std::uint32_t Line = 0; ///< the line of the roster file, from 1
  std::string Name;       ///< normalised (NormalizeName)
  std::uint32_t Seed = 0; ///< StudentSeed(Name)
};

/// A roster line that was refused.
struct RosterProblem {
  std::uint32_t Line = 0; ///< from 1
  std::string Message;    ///< without the file's name or the line
};

/// A class's list of students, in the order of the file.
class Roster {
public:
  Roster() = default;
  /// A roster of students as they are (each name normalised, with its seed); the caller
  /// makes sure the names are valid and distinct.
  explicit Roster(std::vector<RosterEntry> students);

  const std::vector<RosterEntry>& Students() const noexcept { return Students_; }
  bool Empty() const noexcept { return Students_.empty(); }

  /// The student whose normalised name is NormalizeName(name), or null. In logarithmic time.
  const RosterEntry* Find(std::string_view name) const;

  /// The student whose name is nearest to name (normalised) by edit distance over code
  /// points (insertions, deletions and substitutions); ties go to the earlier line. Null
  /// only for an empty roster.
  const RosterEntry* Closest(std::string_view name) const;

private:
  std::vector<RosterEntry> Students_;
  std::vector<std::size_t> ByName_; ///< indices into Students_, in the order of the names
};

/// What reading a roster gave: the roster, or the problems (then Students is empty).
struct RosterReadResult {
  Roster Students;
  std::vector<RosterProblem> Problems;

  bool Ok() const noexcept { return Problems.empty(); }
};

/// The most lines (and so students) a roster may have, and the most bytes.
inline constexpr std::size_t kMaxRosterLines = 10'000;
inline constexpr std::size_t kMaxRosterBytes = std::size_t{4} << 20;

/// Reads a roster: one name per line, UTF-8, with an optional byte-order mark, LF or CR LF
/// line ends; lines that are blank are skipped. Each name is normalised (NormalizeName). A
/// line whose name NameProblem refuses is a problem of that line; two lines whose names
/// are one after normalising are a problem of the second, naming the first. A roster
/// without a name, or beyond kMaxRosterLines or kMaxRosterBytes, is a problem of line 0.
/// Every problem is reported, not only the first.
RosterReadResult ReadRoster(std::string_view text);

/// The edit distance between two normalised names, over code points.
std::size_t NameDistance(std::string_view a, std::string_view b);

} // namespace vorlik::trace
