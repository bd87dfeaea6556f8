#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Trace.h"
#include "trace/ClassFile.h"
#include "trace/Quiz.h"
#include "trace/Roster.h"

namespace vorlik::trace {

/// One student's part of a class: the run of the student's seed (run settings.Runs with the
/// class's parameters) and its quiz, as `--student NAME` with the class's settings makes
/// them.
struct StudentQuiz {
  RosterEntry Student;
  std::vector<TraceEvent> Events;
  Quiz Questions;
};

/// Plays the student's run and makes the quiz.
StudentQuiz MakeStudentQuiz(const ClassSettings& settings, const RosterEntry& student);

/// The most bytes of a name that a file name keeps.
inline constexpr std::size_t kMaxFileNameBytes = 60;

/// name made safe as a part of a file name, on any common system: every character that a
/// file system or a shell treats specially (/ \ : * ? " < > | and controls) and every blank
/// becomes "_", leading dots and trailing dots are dropped, and the result is cut to
/// kMaxFileNameBytes at a character's boundary; an empty result is "student". So the name
/// can never name another directory, a hidden file, "." or "..".
std::string SafeFileName(std::string_view name);

/// The digits of the NN part of the file names of roster: two, or more for a longer roster.
std::size_t LineDigits(const Roster& roster);

/// The stem of a student's files, "NN-NAME": the roster line, zero-padded to digits, then
/// SafeFileName of the name. The line makes it unique within a class.
std::string StudentFileStem(const RosterEntry& student, std::size_t digits);

/// The names of the files of a class directory.
inline constexpr std::string_view kClassJsonName = "class.json";
inline constexpr std::string_view kClassMoodleName = "moodle.xml";
inline constexpr std::string_view kClassAnswersName = "answers.csv";
inline constexpr std::string_view kWorksheetSuffix = ".worksheet.txt";
inline constexpr std::string_view kKeySuffix = ".key.txt";

/// The Moodle category of the lab, under the course's top category: "Vorlik lab CODE".
std::string LabCategoryName(const ClassSettings& settings);

/// Appends the beginning of the class's Moodle file: the XML declaration, <quiz> and the
/// lab's category record.
void BeginClassMoodleXml(std::string& out, const ClassSettings& settings);

/// Appends one student's part of the class's Moodle file: a category record "NN NAME"
/// under the lab's, then the student's questions (AppendMoodleQuestions; throws MoodleError
/// as it does). End the file with EndMoodleXml.
void AppendClassMoodleStudent(std::string& out, const ClassSettings& settings,
                              const StudentQuiz& quiz, std::size_t digits);

/// The beginning of the answers template: a UTF-8 byte-order mark, for spreadsheets, and
/// the header "student,question,answer" that --grade reads, with CR LF.
void BeginAnswersTemplate(std::string& out);

/// Appends one row per question of the student's quiz, with an empty answer.
void AppendAnswersTemplateRows(std::string& out, const StudentQuiz& quiz);

/// Where WriteClass puts the files of a class, by their names in the class directory.
class ClassSink {
public:
  virtual ~ClassSink() = default;
  /// The whole content of the file name (a worksheet, a key, class.json).
  virtual void Whole(std::string_view name, std::string_view bytes) = 0;
  /// The next part of the file name, which grows student by student (moodle.xml,
  /// answers.csv); its first part begins it.
  virtual void Part(std::string_view name, std::string_view bytes) = 0;
  /// Every part of every growing file has been given: they are complete.
  virtual void PartsDone() = 0;
  /// The seam for the printable handouts: called for each student after the worksheet and
  /// the key, with the stem of the student's files ("NN-NAME"), where the handout library
  /// gives NN-NAME.handout.pdf and NN-NAME.key.pdf. Does nothing by default.
  virtual void Handouts(std::string_view stem, const StudentQuiz& quiz, Language lang) {
    (void)stem;
    (void)quiz;
    (void)lang;
  }
};

/// Writes the class: first checks every student's quiz and throws MoodleError, having
/// given nothing to sink, for one that Moodle's importer would refuse; then, student by
/// student in the roster's order, NN-NAME.worksheet.txt and NN-NAME.key.txt whole, the
/// handouts, and the student's parts of moodle.xml and answers.csv; then PartsDone, and
/// class.json last, so that the settings it records are those of the files beside it.
void WriteClass(const ClassFile& cls, ClassSink& sink);

} // namespace vorlik::trace
