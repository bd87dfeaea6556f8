/*
 * Marks a typed answer to a question as right, wrong, unreadable or blank. MarkAnswer decodes and
 * folds the text, evens out its blanks, and then either looks the whole phrase up in the word
 * lists or cuts it into tokens for MarkNumber or MarkSegments. Text that does not have the form of
 * an answer is unreadable, while a well-formed answer that does not match the question is wrong.
 * The steps depend on their order: the lists are compared in folded form, so the typed text must
 * be folded first.
 */
#include "trace/Answer.h"

#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "trace/Unicode.h"

namespace vorlik::trace {

namespace {

/// One part of a typed answer: a run of digits, a run of letters (a word), or one of the
/// signs + - . , : ;.
struct Token {
  enum class Of : std::uint8_t { Digits, Word, Sign } What;
  std::u32string Text;
};

// 0xA0 is the no-break space, which pasted text may hold between a number and its unit.
bool IsBlank(char32_t c) {
  return c == U' ' || c == U'\t' || c == U'\r' || c == U'\n' || c == 0xA0;
}

bool IsSign(char32_t c) {
  return c == U'+' || c == U'-' || c == U'.' || c == U',' || c == U':' || c == U';';
}

/// The lower case of the Latin and Cyrillic capitals, with ё read as е: the end words are
/// written either way.
char32_t Folded(char32_t c) {
  if (c >= U'A' && c <= U'Z') {
    return c + 0x20;
  }
  // These are the capitals А to Я, whose small letters lie 0x20 higher, as in ASCII. Ё lies
  // outside the range and needs its own case.
  if (c >= 0x410 && c <= 0x42F) {
    return c + 0x20;
  }
  if (c == 0x401 || c == 0x451) {
    return 0x435;
  }
  return c;
}

/// The code points of valid UTF-8 text, folded; none for bytes that are not UTF-8.
std::optional<std::u32string> Decoded(std::string_view s) {
  std::vector<char32_t> points;
  if (!DecodeUtf8(s, points)) {
    return std::nullopt;
  }
  std::u32string out(points.size(), U' ');
  std::transform(points.begin(), points.end(), out.begin(), Folded);
  return out;
}

// Cuts at blanks, at signs and wherever digits meet other characters, so "24kb" gives the digits
// "24" and the word "kb". Whatever is not a blank, a sign or an ASCII digit counts as part of a
// word.
std::vector<Token> Tokens(const std::u32string& text) {
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = text[i];
    if (IsBlank(c)) {
      ++i;
      continue;
    }
    if (IsSign(c)) {
      tokens.push_back({Token::Of::Sign, std::u32string(1, c)});
      ++i;
      continue;
    }
    const bool digits = c >= U'0' && c <= U'9';
    std::size_t end = i;
    // The character at i passes each of these tests, so the token holds at least one character and
    // the outer loop moves on.
    while (end < text.size() && !IsBlank(text[end]) && !IsSign(text[end]) &&
           (text[end] >= U'0' && text[end] <= U'9') == digits) {
      ++end;
    }
    tokens.push_back({digits ? Token::Of::Digits : Token::Of::Word, text.substr(i, end - i)});
    i = end;
  }
  return tokens;
}

/// The words of a typed answer, folded as Decoded folds them, joined by one space.
std::u32string Words(const std::u32string& text) {
  std::u32string out;
  for (const char32_t c : text) {
    if (!IsBlank(c)) {
      // A blank is added only after a non-blank, which drops leading blanks and leaves at most one
      // at the end to remove.
      out.push_back(c);
    } else if (!out.empty() && out.back() != U' ') {
      out.push_back(U' ');
    }
  }
  if (!out.empty() && out.back() == U' ') {
    out.pop_back();
  }
  return out;
}

// Each spelling goes through Decoded as well, so word must already be folded. The whole word has
// to match, not just its beginning.
bool IsOneOf(const std::u32string& word, std::span<const std::string_view> spellings) {
  return std::any_of(spellings.begin(), spellings.end(),
                     [&](std::string_view s) { return Decoded(s) == word; });
}

constexpr std::string_view kProcessWords[] = {
    "p", "process", "pid", "\xD0\xBF", "\xD0\xBF\xD1\x80\xD0\xBE\xD1\x86\xD0\xB5\xD1\x81\xD1\x81"};
constexpr std::string_view kKilobyteWords[] = {
    "k",
    "kb",
    "kib",
    "kbyte",
    "kbytes",
    "\xD0\xBA\xD0\xB1",
    "\xD0\xBA\xD0\xB1\xD0\xB0\xD0\xB9\xD1\x82",
    "\xD0\xBA\xD0\xB1\xD0\xB0\xD0\xB9\xD1\x82\xD0\xB0",
    "\xD0\xBA\xD0\xB1\xD0\xB0\xD0\xB9\xD1\x82\xD0\xBE\xD0\xB2"};
// "завершил работу", "завершил", "завершён" (and "завершен", as ё folds to е).
constexpr std::string_view kFinishedWords[] = {
    "finished",
    "\xD0\xB7\xD0\xB0\xD0\xB2\xD0\xB5\xD1\x80\xD1\x88\xD0\xB8\xD0\xBB "
    "\xD1\x80\xD0\xB0\xD0\xB1\xD0\xBE\xD1\x82\xD1\x83",
    "\xD0\xB7\xD0\xB0\xD0\xB2\xD0\xB5\xD1\x80\xD1\x88\xD0\xB8\xD0\xBB",
    "\xD0\xB7\xD0\xB0\xD0\xB2\xD0\xB5\xD1\x80\xD1\x88\xD0\xB5\xD0\xBD"};
// "удалён" (and "удален"), "удалён принудительно".
constexpr std::string_view kRemovedWords[] = {
    "removed", "\xD1\x83\xD0\xB4\xD0\xB0\xD0\xBB\xD0\xB5\xD0\xBD",
    "\xD1\x83\xD0\xB4\xD0\xB0\xD0\xBB\xD0\xB5\xD0\xBD "
    "\xD0\xBF\xD1\x80\xD0\xB8\xD0\xBD\xD1\x83\xD0\xB4\xD0\xB8\xD1\x82\xD0\xB5\xD0\xBB\xD1\x8C"
    "\xD0\xBD\xD0\xBE"};

/// The value of a run of digits, or none beyond 18 digits (leading zeros aside).
std::optional<std::int64_t> Value(const std::u32string& digits) {
  // For a run of zeros nothing is found and the minimum gives the full length, so the value is 0;
  // "007" starts at index 2 and gives 7.
  const std::size_t first = std::min(digits.find_first_not_of(U'0'), digits.size());
  // Eighteen digits always fit in 64 signed bits, so neither the sum below nor a later change of
  // sign can overflow.
  if (digits.size() - first > 18) {
    return std::nullopt;
  }
  std::int64_t v = 0;
  for (std::size_t i = first; i < digits.size(); ++i) {
    v = v * 10 + (digits[i] - U'0');
  }
  return v;
}

bool IsSignToken(const Token& t, char32_t c) {
  return t.What == Token::Of::Sign && t.Text[0] == c;
}

// Reads, in this order, an optional process word, an optional plus or minus, digits, an optional
// fraction and an optional unit, with i at the next unread token. "24,0 kb" gives 24 with a zero
// fraction and a unit, which is right for a FreeAfter question whose value is 24.
AnswerMark MarkNumber(const Question& q, const std::vector<Token>& t) {
  std::size_t i = 0;
  bool process = false; // "P2", "процесс 2"
  bool unit = false;    // "24 KB", "24 Кбайт"
  if (i < t.size() && t[i].What == Token::Of::Word) {
    if (!IsOneOf(t[i].Text, kProcessWords)) {
      return AnswerMark::Unreadable;
    }
    process = true;
    ++i;
  }
  bool negative = false;
  if (i < t.size() && (IsSignToken(t[i], U'+') || IsSignToken(t[i], U'-'))) {
    negative = IsSignToken(t[i], U'-');
    ++i;
  }
  if (i >= t.size() || t[i].What != Token::Of::Digits) {
    return AnswerMark::Unreadable;
  }
  // A number too long for Value leaves whole empty; the answer still counts as readable and ends
  // up wrong.
  const std::optional<std::int64_t> whole = Value(t[i++].Text);
  bool integral = true;
  // A fraction of zeros keeps the number whole, while "24.5" is readable but wrong. In "24." no
  // digits follow the point, so it stays unread and the length check below rejects the answer.
  if (i + 1 < t.size() && (IsSignToken(t[i], U'.') || IsSignToken(t[i], U',')) &&
      t[i + 1].What == Token::Of::Digits) {
    integral = t[i + 1].Text.find_first_not_of(U'0') == std::u32string::npos;
    i += 2;
  }
  if (i < t.size() && t[i].What == Token::Of::Word) {
    if (process || !IsOneOf(t[i].Text, kKilobyteWords)) {
      return AnswerMark::Unreadable;
    }
    unit = true;
    ++i;
  }
  if (i != t.size()) {
    return AnswerMark::Unreadable;
  }
  // A process or a unit that does not fit the question makes the answer wrong.
  const bool fits =
      (!process || q.Kind == QuestionKind::NextTurn || q.Kind == QuestionKind::SchedulerNext) &&
      (!unit || q.Kind == QuestionKind::FreeAfter || q.Kind == QuestionKind::PlacedAt);
  const bool right = fits && integral && whole && (negative ? -*whole : *whole) == q.Value;
  return right ? AnswerMark::Right : AnswerMark::Wrong;
}

// Reads pairs such as "1:0, 2:1" and compares them with q.Segments by position, so the same pairs
// in another order are wrong. Commas and semicolons are skipped wherever a pair could start, and
// blanks alone separate pairs too.
AnswerMark MarkSegments(const Question& q, const std::vector<Token>& t) {
  std::size_t n = 0;
  bool right = true;
  for (std::size_t i = 0; i < t.size();) {
    if (IsSignToken(t[i], U',') || IsSignToken(t[i], U';')) {
      ++i;
      continue;
    }
    if (i + 2 >= t.size() || t[i].What != Token::Of::Digits || !IsSignToken(t[i + 1], U':') ||
        t[i + 2].What != Token::Of::Digits) {
      return AnswerMark::Unreadable;
    }
    const std::optional<std::int64_t> pid = Value(t[i].Text);
    const std::optional<std::int64_t> segment = Value(t[i + 2].Text);
    // The bound on n comes before the indexing, as more pairs may be typed than expected. Reading
    // goes on after a mismatch, so that malformed text further on still makes the answer
    // unreadable.
    right = right && n < q.Segments.size() && pid == q.Segments[n].Pid &&
            segment == static_cast<std::int64_t>(q.Segments[n].Segment);
    ++n;
    i += 3;
  }
  // Reached with no pairs when only separators were typed.
  if (n == 0) {
    return AnswerMark::Unreadable;
  }
  return right && n == q.Segments.size() ? AnswerMark::Right : AnswerMark::Wrong;
}

} // namespace

AnswerMark MarkAnswer(const Question& q, std::string_view typed) {
  const std::optional<std::u32string> text = Decoded(typed);
  if (!text) {
    return AnswerMark::Unreadable;
  }
  const std::u32string words = Words(*text);
  if (words.empty()) {
    return AnswerMark::Blank;
  }
  switch (q.Type) {
  case AnswerType::Number:
    return MarkNumber(q, Tokens(words));
  case AnswerType::Text: {
    // The whole phrase is looked up, so a spelling of two words relies on Words leaving exactly
    // one space between them.
    const bool finished = IsOneOf(words, kFinishedWords);
    if (!finished && !IsOneOf(words, kRemovedWords)) {
      return AnswerMark::Unreadable;
    }
    return (finished ? "finished" : "removed") == q.Text ? AnswerMark::Right : AnswerMark::Wrong;
  }
  case AnswerType::Segments:
    return MarkSegments(q, Tokens(words));
  }
  return AnswerMark::Unreadable;
}

} // namespace vorlik::trace
