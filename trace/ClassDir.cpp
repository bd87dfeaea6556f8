/*
 * Turns a class's settings and roster into the named pieces of text that a ClassSink receives. A
 * student's seed fixes a run, the run fixes a quiz, and the resulting StudentQuiz is what the
 * worksheet, the key, the Moodle questions and the answer rows are rendered from. WriteClass
 * drives this in two passes over the roster: one that checks the quizzes and one that writes. The
 * helpers append to a caller's string, so one buffer is cleared and refilled between sink calls.
 */
#include "trace/ClassDir.h"

#include <array>

#include "trace/Csv.h"
#include "trace/Decimal.h"
#include "trace/Moodle.h"
#include "trace/Replay.h"
#include "trace/Unicode.h"

namespace vorlik::trace {

StudentQuiz MakeStudentQuiz(const ClassSettings& settings, const RosterEntry& student) {
  StudentQuiz s;
  s.Student = student;
  // The same RunInfo goes to both calls below, so the quiz asks about exactly the events recorded
  // here.
  const RunInfo info{settings.Runs, student.Seed, settings.Params, settings.Variant};
  s.Events = RecordRun(info);
  s.Questions = MakeQuiz(info, s.Events, settings.Questions, student.Name);
  return s;
}

std::string SafeFileName(std::string_view name) {
  std::vector<char32_t> cps;
  if (!DecodeUtf8(name, cps)) {
    // A name that is not UTF-8 is taken byte by byte; bytes from 0x80 up become "_", also where
    // char is signed and they convert to huge values.
    cps.assign(name.begin(), name.end());
    for (char32_t& c : cps) {
      c = c < 0x80 ? c : U'_';
    }
  }
  constexpr std::u32string_view kSpecial = U"/\\:*?\"<>|";
  std::string out;
  for (const char32_t c : cps) {
    const bool replace = IsControl(c) || IsBlank(c) || IsInvisibleMark(c) || IsNoncharacter(c) ||
                         kSpecial.find(c) != std::u32string_view::npos;
    std::string piece;
    AppendUtf8(piece, replace ? U'_' : c);
    // The size is tested before the whole character is added, so none is split: at 59 bytes, a
    // two-byte letter would make 61 and ends the name.
    if (out.size() + piece.size() > kMaxFileNameBytes) {
      break;
    }
    out += piece;
  }
  // Dots go after the cut, which may itself have left one at the end. A name of dots alone becomes
  // empty here and ends as "student".
  const std::size_t first = out.find_first_not_of('.');
  out.erase(0, first == std::string::npos ? out.size() : first);
  while (!out.empty() && out.back() == '.') {
    out.pop_back();
  }
  return out.empty() ? std::string("student") : out;
}

std::size_t LineDigits(const Roster& roster) {
  // The last entry's line stands for the longest, which holds while the roster's lines go up: a
  // last line of 120 gives 3 digits.
  const std::uint32_t last = roster.Empty() ? 0 : roster.Students().back().Line;
  return std::max<std::size_t>(2, detail::DecimalDigits(last));
}

std::string StudentFileStem(const RosterEntry& student, std::size_t digits) {
  std::string out;
  out.append(digits > detail::DecimalDigits(student.Line)
                 ? digits - detail::DecimalDigits(student.Line)
                 : 0,
             '0');
  detail::AppendUnsigned(out, student.Line);
  out.push_back('-');
  out += SafeFileName(student.Name);
  return out;
}

std::string LabCategoryName(const ClassSettings& settings) {
  return "Vorlik lab " + SettingsCode(settings);
}

void BeginClassMoodleXml(std::string& out, const ClassSettings& settings) {
  BeginMoodleXml(out);
  const std::array<std::string, 3> levels = {"$course$", "top", LabCategoryName(settings)};
  AppendMoodleCategory(out, levels);
}

void AppendClassMoodleStudent(std::string& out, const ClassSettings& settings,
                              const StudentQuiz& quiz, std::size_t digits) {
  // Tested before out is touched, so a quiz refused here leaves no category without questions.
  if (const std::string why = MoodleProblem(quiz.Questions); !why.empty()) {
    throw MoodleError(quiz.Student.Name + ": " + why);
  }
  std::string student;
  const std::size_t own = detail::DecimalDigits(quiz.Student.Line);
  student.append(digits > own ? digits - own : 0, '0');
  detail::AppendUnsigned(student, quiz.Student.Line);
  student += " " + quiz.Student.Name;
  // The first three levels must match those of BeginClassMoodleXml, or the student's category
  // would not fall under the lab's.
  const std::array<std::string, 4> levels = {"$course$", "top", LabCategoryName(settings), student};
  AppendMoodleCategory(out, levels);
  AppendMoodleQuestions(out, quiz.Questions, quiz.Events, settings.Lang);
}

void BeginAnswersTemplate(std::string& out) {
  out.append("\xEF\xBB\xBFstudent,question,answer\r\n");
}

void AppendAnswersTemplateRows(std::string& out, const StudentQuiz& quiz) {
  for (const Question& q : quiz.Questions.Questions) {
    AppendCsvText(out, quiz.Student.Name);
    out.push_back(',');
    detail::AppendUnsigned(out, q.Number);
    out.append(",\r\n");
  }
}

void WriteClass(const ClassFile& cls, ClassSink& sink) {
  const ClassSettings& settings = cls.Settings;
  const auto& students = cls.Students.Students();
  // The checking pass drops each quiz again and the writing pass remakes it: twice the work, but
  // one student's events in memory at a time.
  for (const RosterEntry& student : students) {
    const StudentQuiz quiz = MakeStudentQuiz(settings, student);
    if (const std::string why = MoodleProblem(quiz.Questions); !why.empty()) {
      throw MoodleError("the quiz of " + student.Name + ": " + why);
    }
  }
  const std::size_t digits = LineDigits(cls.Students);
  std::string bytes;
  BeginClassMoodleXml(bytes, settings);
  sink.Part(kClassMoodleName, bytes);
  bytes.clear();
  BeginAnswersTemplate(bytes);
  sink.Part(kClassAnswersName, bytes);
  std::string name;
  for (const RosterEntry& student : students) {
    const StudentQuiz quiz = MakeStudentQuiz(settings, student);
    const std::string stem = StudentFileStem(student, digits);
    bytes.clear();
    AppendWorksheet(bytes, quiz.Questions, quiz.Events, settings.Lang, false);
    name.assign(stem).append(kWorksheetSuffix);
    sink.Whole(name, bytes);
    bytes.clear();
    AppendAnswerKey(bytes, quiz.Questions, settings.Lang);
    name.assign(stem).append(kKeySuffix);
    sink.Whole(name, bytes);
    sink.Handouts(stem, quiz, settings.Lang);
    bytes.clear();
    AppendClassMoodleStudent(bytes, settings, quiz, digits);
    sink.Part(kClassMoodleName, bytes);
    bytes.clear();
    AppendAnswersTemplateRows(bytes, quiz);
    sink.Part(kClassAnswersName, bytes);
  }
  bytes.clear();
  EndMoodleXml(bytes);
  sink.Part(kClassMoodleName, bytes);
  sink.PartsDone();
  // If a sink call throws earlier, class.json is not given at all.
  bytes.clear();
  AppendClassJson(bytes, cls);
  sink.Whole(kClassJsonName, bytes);
}

} // namespace vorlik::trace
