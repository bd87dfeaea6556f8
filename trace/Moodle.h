#pragma once

#include <span>
#include <string>

#include "engine/Trace.h"
#include "trace/Explain.h"
#include "trace/Quiz.h"

namespace vorlik::trace {

/// Appends quiz as Moodle XML (UTF-8), for import into a question bank: a <quiz> with one
/// <question> per question, in order, texts in lang.
/// - Numbers (free-after and the statistics) are "numerical" questions, one answer with
///   tolerance 0.
/// - next-turn, fault-next and end are "multichoice" questions with one right answer among
///   the question's choices.
/// - swapped-out is a "multichoice" question with several right answers: each right choice
///   is worth an equal share of 100 and each wrong one takes that share away.
/// Each question text holds, in a <pre> block, the log lines shown since the previous
/// question (numbered, as the worksheet shows them), then the question; the answer's
/// explanation is the general feedback. Every text of the log is escaped for HTML inside
/// CDATA.
void AppendMoodleXml(std::string& out, const Quiz& quiz, std::span<const TraceEvent> events,
                     Language lang);

} // namespace vorlik::trace
