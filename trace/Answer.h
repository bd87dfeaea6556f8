#pragma once

#include <cstdint>
#include <string_view>

#include "trace/Quiz.h"

namespace vorlik::trace {

/// What a typed answer is worth.
enum class AnswerMark : std::uint8_t {
  Right,
  Wrong,      ///< read, and not the key's answer
  Unreadable, ///< not an answer of the question's shape
  Blank,      ///< nothing typed (blanks only)
};

inline constexpr std::string_view kAnswerMarkNames[] = {"right", "wrong", "unreadable", "blank"};

constexpr std::string_view AnswerMarkName(AnswerMark mark) {
  return kAnswerMarkNames[static_cast<std::size_t>(mark)];
}

/// Reads typed as a student writes an answer to q and marks it. Blanks (space, tab, CR and
/// U+00A0) around the answer and around its parts are ignored, and letters compare in
/// any case, Latin and Cyrillic alike.
/// - A number is an integer, optionally signed, optionally with a zero fraction after a
///   decimal point or comma ("12,0", "12.00"); a fraction that is not zero reads, and is
///   wrong. A free-memory counter may carry its unit: "24 KB", "24 Кбайт", "24 Кб" (also
///   "K", "KiB", "kbytes"); a next-turn pid may carry the word for a process: "P2",
///   "Process 2", "процесс 2", "П2", "pid 2". A unit or word that does not fit the
///   question (a pid in KB) is wrong, not unreadable.
/// - The end is one of its words in either language: "finished", "завершил работу",
///   "завершил", "завершён"; "removed", "удалён", "удален", "удалён принудительно".
/// - Segments are pid:segment items ("5:3", "5 : 3"), separated by blanks, commas or
///   semicolons; right when they are all the key's, in its order.
AnswerMark MarkAnswer(const Question& q, std::string_view typed);

} // namespace vorlik::trace
