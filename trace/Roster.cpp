/*
 * Turns a text of student names into a searchable list, or into the problems that keep it from
 * being one. ReadRoster splits the text into lines and passes them through NormalizeName and
 * NameProblem; a Roster is built when no line was refused. The Roster keeps its entries in file
 * order and sorts a separate index by name, which Find searches, while Closest scans the entries
 * themselves. Both normalise the name asked for first, so stored names must already be in that
 * form to match.
 */
#include "trace/Roster.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "trace/Quiz.h"
#include "trace/Unicode.h"

namespace vorlik::trace {

namespace {

// Pads to at least four hex digits: 9 gives "U+0009", 0x1F600 gives "U+1F600". Even eight digits
// fit the buffer.
std::string CodePoint(char32_t cp) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
  return buffer;
}

std::string_view TrimAscii(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
    s.remove_prefix(1);
  }
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
    s.remove_suffix(1);
  }
  return s;
}

} // namespace

std::string NormalizeName(std::string_view name) {
  std::vector<char32_t> cps;
  if (!DecodeUtf8(name, cps)) {
    return std::string(TrimAscii(name));
  }
  std::size_t first = 0, last = cps.size();
  while (first < last && IsBlank(cps[first])) {
    ++first;
  }
  // Stopping at first keeps an all-blank name from being counted at both ends, which would put the
  // end of the cut before its start.
  while (last > first && IsBlank(cps[last - 1])) {
    --last;
  }
  // The bytes trimmed: the UTF-8 lengths of the blanks at each end.
  std::string lead, tail;
  for (std::size_t i = 0; i < first; ++i) {
    AppendUtf8(lead, cps[i]);
  }
  for (std::size_t i = last; i < cps.size(); ++i) {
    AppendUtf8(tail, cps[i]);
  }
  // For two spaces, "Ann" and one space, from is 2 and to is 6 - 1 = 5, which leaves three bytes.
  const std::size_t from = lead.size(), to = name.size() - tail.size();
  return ToNfc(name.substr(from, to - from));
}

std::string NameProblem(std::string_view name) {
  std::vector<char32_t> cps;
  if (!DecodeUtf8(name, cps)) {
    return "the name is not valid UTF-8";
  }
  // The blanks at the ends are trimmed, so a tab there is no fault of the name.
  const std::string normal = NormalizeName(name);
  if (normal.empty()) {
    return "the name is empty";
  }
  if (normal.size() > kMaxNameBytes) {
    return "the name has " + std::to_string(normal.size()) + " bytes; at most " +
           std::to_string(kMaxNameBytes) + " are allowed";
  }
  // Decoded again because cps still holds the name as given, with the blanks at its ends.
  cps.clear();
  DecodeUtf8(normal, cps);
  for (const char32_t cp : cps) {
    if (IsControl(cp)) {
      return "the name holds the control character " + CodePoint(cp);
    }
    if (IsInvisibleMark(cp)) {
      return "the name holds the invisible mark " + CodePoint(cp) +
             " (a zero-width or bidirectional mark)";
    }
    if (IsNoncharacter(cp)) {
      return "the name holds the noncharacter " + CodePoint(cp);
    }
  }
  return {};
}

// The index holds positions, not pointers, so it stays right when the Roster is copied or moved.
// Names B, A, C give the index 1, 0, 2.
Roster::Roster(std::vector<RosterEntry> students) : Students_(std::move(students)) {
  ByName_.resize(Students_.size());
  for (std::size_t i = 0; i < Students_.size(); ++i) {
    ByName_[i] = i;
  }
  std::sort(ByName_.begin(), ByName_.end(),
            [&](std::size_t a, std::size_t b) { return Students_[a].Name < Students_[b].Name; });
}

const RosterEntry* Roster::Find(std::string_view name) const {
  const std::string key = NormalizeName(name);
  const auto it =
      std::lower_bound(ByName_.begin(), ByName_.end(), key,
                       [&](std::size_t i, const std::string& k) { return Students_[i].Name < k; });
  // The search stops at the first name not less than key, which may be a greater one, so equality
  // is still checked. The pointer returned refers into Students_ and lives no longer than the
  // roster's entries.
  return it == ByName_.end() || Students_[*it].Name != key ? nullptr : &Students_[*it];
}

const RosterEntry* Roster::Closest(std::string_view name) const {
  const std::string key = NormalizeName(name);
  const RosterEntry* best = nullptr;
  std::size_t bestDistance = 0;
  for (const RosterEntry& e : Students_) {
    const std::size_t d = NameDistance(key, e.Name);
    // The first entry is taken whatever its distance; the strict comparison then leaves ties with
    // the earlier one.
    if (best == nullptr || d < bestDistance) {
      best = &e;
      bestDistance = d;
    }
  }
  return best;
}

std::size_t NameDistance(std::string_view a, std::string_view b) {
  std::vector<char32_t> x, y;
  // When either name fails to decode, both are compared byte by byte, so that the units on the two
  // sides match.
  if (!DecodeUtf8(a, x) || !DecodeUtf8(b, y)) {
    x.assign(a.begin(), a.end());
    y.assign(b.begin(), b.end());
  }
  // One row of the Levenshtein table at a time.
  std::vector<std::size_t> row(y.size() + 1);
  for (std::size_t j = 0; j <= y.size(); ++j) {
    row[j] = j;
  }
  for (std::size_t i = 1; i <= x.size(); ++i) {
    // diagonal keeps the value of the previous row one column back, which row[j] overwrites. For
    // "ab" and "b" the row goes from 0 1 to 1 1 and then 2 1, so the distance is 1.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= y.size(); ++j) {
      const std::size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (x[i - 1] == y[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[y.size()];
}

RosterReadResult ReadRoster(std::string_view text) {
  RosterReadResult result;
  if (text.size() > kMaxRosterBytes) {
    result.Problems.push_back(
        {0, "the roster has more than " + std::to_string(kMaxRosterBytes >> 20) + " MiB"});
    return result;
  }
  if (text.starts_with("\xEF\xBB\xBF")) {
    text.remove_prefix(3);
  }
  std::vector<RosterEntry> students;
  std::unordered_map<std::string, std::uint32_t> lineOf;
  std::uint32_t line = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string_view::npos) {
      end = text.size();
    }
    std::string_view name = text.substr(at, end - at);
    // Steps past the line feed, or past the end of the text. "A\nB\n" therefore has two lines,
    // with no empty third one.
    at = end + 1;
    // Blank and refused lines count as well, so line numbers agree with the file.
    if (++line > kMaxRosterLines) {
      result.Problems.push_back(
          {0, "the roster has more than " + std::to_string(kMaxRosterLines) + " lines"});
      return result;
    }
    if (name.ends_with('\r')) {
      name.remove_suffix(1);
    }
    // Tested before NameProblem, which would report a blank line as an empty name.
    if (NormalizeName(name).empty()) {
      continue; // a blank line
    }
    if (std::string why = NameProblem(name); !why.empty()) {
      result.Problems.push_back({line, std::move(why)});
      continue;
    }
    std::string normal = NormalizeName(name);
    // emplace leaves an existing entry alone, so a third copy of a name also points to the first
    // line that held it.
    const auto [it, added] = lineOf.emplace(normal, line);
    if (!added) {
      result.Problems.push_back({line, "the name is the same as that of line " +
                                           std::to_string(it->second) + " once normalised"});
      continue;
    }
    // Computed before normal is moved into the entry, as its content can't be relied on
    // afterwards.
    const std::uint32_t seed = StudentSeed(normal);
    students.push_back({line, std::move(normal), seed});
  }
  if (result.Problems.empty() && students.empty()) {
    result.Problems.push_back({0, "the roster holds no name"});
  }
  // One refused line leaves the whole roster empty; the accepted names are dropped with it.
  if (result.Problems.empty()) {
    result.Students = Roster(std::move(students));
  }
  return result;
}

} // namespace vorlik::trace
