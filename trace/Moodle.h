#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/Trace.h"
#include "trace/Explain.h"
#include "trace/Quiz.h"

namespace vorlik::trace {

/// A quiz that Moodle's importer would refuse: a multiple choice with fewer than two
/// choices ("notenoughanswers"), which rolls the whole import back. what() names the
/// question.
class MoodleError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Why Moodle's importer would refuse quiz, or empty when it would take it.
std::string MoodleProblem(const Quiz& quiz);

/// Appends quiz as Moodle XML (UTF-8), for import into a question bank: a <quiz> with one
/// <question> per question, in order, texts in lang (AppendMoodleQuestions). Throws
/// MoodleError, appending nothing, for a quiz that MoodleProblem refuses.
void AppendMoodleXml(std::string& out, const Quiz& quiz, std::span<const TraceEvent> events,
                     Language lang);

/// The beginning of a Moodle XML file: the XML declaration and <quiz>.
void BeginMoodleXml(std::string& out);

/// A category record: the questions after it go into the category of path, whose levels
/// are separated by "/" ("$course$/top/Lab/01 Anna"); a "/" within a level is written
/// doubled, as Moodle reads it. Each level is escaped for XML.
void AppendMoodleCategory(std::string& out, std::span<const std::string> levels);

/// The questions of quiz, as AppendMoodleXml writes them, without the file's beginning and
/// end. Throws MoodleError, appending nothing, for a quiz that MoodleProblem refuses.
/// - Numbers (free-after and the statistics) are "numerical" questions, one answer with
///   tolerance 0.
/// - next-turn, fault-next and end are "multichoice" questions with one right answer among
///   the question's choices.
/// - swapped-out is a "multichoice" question with several right answers: each right choice
///   is worth an equal share of 100 and each wrong one takes that share away.
/// Each question text stands alone, so that Moodle may show each question on a page of its
/// own and in any order: the run's header (RunHeaderText), then in a <pre> block every log
/// line from 1 through the question's line (the whole log for a question about a process),
/// numbered as the worksheet numbers them, then the question. The answer's explanation is
/// the general feedback. Every text is escaped for HTML inside CDATA, and a character that
/// XML cannot carry (a control, a noncharacter U+FFFE or U+FFFF, a byte that is not UTF-8)
/// becomes U+FFFD, so the file always parses.
void AppendMoodleQuestions(std::string& out, const Quiz& quiz, std::span<const TraceEvent> events,
                           Language lang);

/// The end of a Moodle XML file: </quiz>.
void EndMoodleXml(std::string& out);

} // namespace vorlik::trace
