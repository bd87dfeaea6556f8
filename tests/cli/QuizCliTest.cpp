// The runner's exercise options end to end: --explain, --quiz with --answers, --quiz-json,
// --moodle, --student and --grade. The structure of the JSON and Moodle files is checked
// by quiz_check.py; these tests cover what the runner adds around them.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/CliFixture.h"
#include "tests/support/FileHelpers.h"

#include "engine/SimParams.h"
#include "trace/English.h"
#include "trace/ClassFile.h"
#include "trace/Explain.h"
#include "handout/HandoutPdf.h"
#include "trace/Grade.h"
#include "trace/Handout.h"
#include "trace/Quiz.h"
#include "trace/Replay.h"

namespace fs = std::filesystem;

namespace {

using vorlik::test::Cli;
using vorlik::test::Entries;
using vorlik::test::ReadFile;
using vorlik::test::Result;
using vorlik::test::WriteFile;

// Tests start the program with the inherited Run and read back what it wrote by file name.
// Relative names in the arguments resolve against Dir too, so "q.json" means the same file in both
// places.
class QuizCli : public Cli {
protected:
  std::string File(const std::string& name) const { return ReadFile(Dir / name); }
};

// Splits at '\n' and drops it, but leaves a '\r' in place. A final newline adds no empty element:
// "a\nb\n" gives two lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    // A last line without a newline leaves end at npos. Adding 1 to that would wrap to 0 and start
    // the text over, so at is set to the size, which ends the loop.
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The quiz is about the last run, from the same events the other exports use, and asking
// for it changes no byte of the log; the same command gives the same bytes again.
TEST_F(QuizCli, TheLastRunGivesTheSameQuizEveryTime) {
  // Two runs are asked for so that the worksheet has to name run 2, not the first one. Both
  // commands below start from this list, so they differ in the quiz options, the language and the
  // log's name.
  const std::vector<std::string> run = {"--seed", "138", "-n", "2", "-m", "30", "--runs", "2"};
  std::vector<std::string> quiz = run;
  quiz.insert(quiz.end(), {"--quiz", "6", "--answers", "--quiz-json", "q.json", "--moodle", "q.xml",
                           "--lang", "en", "-o", "quiz.out"});
  const Result first = Run(quiz);
  ASSERT_EQ(first.Status, 0) << first.Err;
  EXPECT_EQ(first.Err, "");
  EXPECT_TRUE(first.Out.starts_with("Worksheet: seed 138, run 2: 2 processes,")) << first.Out;
  EXPECT_NE(first.Out.find("\nAnswer key\n"), std::string::npos);
  const std::string json = File("q.json");
  EXPECT_TRUE(json.starts_with(R"({"format":"vorlik-quiz/1","seed":138,"run":2,)")) << json;
  const std::string xml = File("q.xml");
  EXPECT_TRUE(xml.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n"));

  std::vector<std::string> plain = run;
  plain.insert(plain.end(), {"-o", "plain.out"});
  ASSERT_EQ(Run(plain).Status, 0);
  EXPECT_EQ(File("quiz.out"), File("plain.out"));

  // This run writes over the same files, so the comparison relies on json and xml having been read
  // before it.
  const Result again = Run(quiz);
  ASSERT_EQ(again.Status, 0) << again.Err;
  EXPECT_EQ(again.Out, first.Out);
  EXPECT_EQ(File("q.json"), json);
  EXPECT_EQ(File("q.xml"), xml);

  // Without --answers the worksheet is the same up to the key.
  std::vector<std::string> noKey = quiz;
  std::erase(noKey, "--answers");
  const Result sheet = Run(noKey);
  ASSERT_EQ(sheet.Status, 0) << sheet.Err;
  // The cut falls just before the newline in front of the heading. The key is thus a pure addition
  // at the end, and no earlier byte may depend on --answers.
  EXPECT_EQ(sheet.Out, first.Out.substr(0, first.Out.find("\nAnswer key\n")));
}

// A student's run is the run of the seed that the name gives; it prints no "seed:" line.
TEST_F(QuizCli, AStudentsNameGivesTheSeed) {
  const std::string name = "Иванова Анна";
  // The expected seed comes from the same function that the grading test below uses, so no seed
  // value is fixed here.
  const std::string seed = std::to_string(vorlik::trace::StudentSeed(name));
  const Result student = Run({"--student", name, "--quiz", "5", "-o", "s.out"});
  ASSERT_EQ(student.Status, 0) << student.Err;
  EXPECT_EQ(student.Err, "");
  EXPECT_NE(student.Out.find("\nСтудент: " + name + " (зерно " + seed + " получено из имени)\n"),
            std::string::npos)
      << student.Out;
  // Equal logs show that the name affects the simulation through its seed alone.
  const Result seeded = Run({"--seed", seed, "--quiz", "5", "-o", "seed.out"});
  ASSERT_EQ(seeded.Status, 0);
  EXPECT_EQ(File("s.out"), File("seed.out"));
  // The same worksheet but for the student's line.
  std::string withoutName = student.Out;
  const std::size_t at = withoutName.find("Студент: ");
  // The erased length runs from the label through its newline, so the whole line goes and no blank
  // one stays behind.
  withoutName.erase(at, withoutName.find('\n', at) + 1 - at);
  EXPECT_EQ(withoutName, seeded.Out);
}

TEST_F(QuizCli, ExplainFollowsEachPrintedLineByItsReason) {
  const Result en =
      Run({"--seed", "1", "-n", "2", "-o", "log.out", "--print", "--explain", "--lang", "en"});
  ASSERT_EQ(en.Status, 0) << en.Err;
  const Result plain =
      Run({"--seed", "1", "-n", "2", "-o", "plain.out", "--print", "--lang", "en"});
  const std::vector<std::string> lines = Lines(en.Out);
  const std::vector<std::string> english = Lines(plain.Out);
  ASSERT_EQ(lines.size(), 2 * english.size());
  // Each line numbered as the worksheet numbers it, its explanation under its text.
  const std::size_t width = std::to_string(english.size()).size();
  for (std::size_t i = 0; i < english.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    EXPECT_EQ(lines[2 * i],
              std::string(width - number.size() + 1, ' ') + number + "  " + english[i]);
    EXPECT_TRUE(lines[2 * i + 1].starts_with(std::string(width + 3, ' ')) &&
                lines[2 * i + 1][width + 3] != ' ' && lines[2 * i + 1].size() > 10)
        << lines[2 * i + 1];
  }
  EXPECT_EQ(lines[1], std::string(width + 3, ' ') +
                          "A run begins with all of main memory free: the free-memory counter "
                          "starts at the memory size, 100 KB.");
  EXPECT_EQ(File("log.out"), File("plain.out"));
  // In Russian, the log's own lines.
  const Result ru = Run({"--seed", "1", "-n", "2", "-o", "ru.out", "--print", "--explain"});
  const Result log = Run({"--seed", "1", "-n", "2", "-o", "ru2.out", "--print"});
  ASSERT_EQ(ru.Status, 0) << ru.Err;
  std::string unexplained;
  const std::vector<std::string> ruLines = Lines(ru.Out);
  for (std::size_t i = 0; i < ruLines.size(); i += 2) {
    const std::string number = std::to_string(i / 2 + 1);
    const std::string prefix = std::string(width - number.size() + 1, ' ') + number + "  ";
    EXPECT_TRUE(ruLines[i].starts_with(prefix)) << ruLines[i];
    unexplained += ruLines[i].substr(prefix.size()) + "\r\n";
  }
  EXPECT_EQ(unexplained, log.Out);
}

// Bad values exit with status 2, name the option and write nothing at all.
TEST_F(QuizCli, BadValuesWriteNothing) {
  WriteFile(Dir / "answers.csv", "student,question,answer\n");
  struct Case {
    std::vector<std::string> Args;
    const char* Message;
  };
  const Case cases[] = {
      {{"--quiz", "0"}, "--quiz: '0' is not an integer from 1 to 50"},
      {{"--quiz", "51"}, "--quiz: '51' is not an integer from 1 to 50"},
      {{"--answers"}, "option --answers needs --quiz N"},
      {{"--quiz-json", "q.json"}, "option --quiz-json needs --quiz N"},
      {{"--moodle", "q.xml"}, "option --moodle needs --quiz N"},
      {{"--handout", "h.pdf"}, "option --handout needs --quiz N"},
      {{"--handout-key", "k.pdf"}, "option --handout-key needs --quiz N"},
      {{"--quiz", "3", "--grade", "answers.csv", "--handout", "h.pdf"}, "cannot go with --handout"},
      {{"--quiz", "3", "--handout", "h", "--handout-key", "h"},
       "options --handout and --handout-key name the same file 'h'"},
      {{"--quiz", "3", "--handout", "-"},
       "option --handout writes to standard output, which --quiz also uses"},
      {{"--grade", "answers.csv"}, "option --grade needs --quiz N"},
      {{"--explain"}, "option --explain needs --print"},
      {{"--student", ""}, "option --student needs a name"},
      {{"--student", "a\tb", "--quiz", "3"}, "option --student: the name 'a\\x09b' must be"},
      {{"--student", "Lee", "--seed", "4", "--quiz", "3"},
       "options --seed and --student both give the seed"},
      {{"--quiz", "3", "--grade", "answers.csv", "--seed", "4"},
       "option --grade takes each seed from a student's name and writes only the grades; it "
       "cannot go with --seed"},
      {{"--quiz", "3", "--grade", "answers.csv", "-o", "x.out"}, "cannot go with -o/--output"},
      {{"--quiz", "3", "--grade", "answers.csv", "--moodle", "q.xml"}, "cannot go with --moodle"},
      {{"--quiz", "3", "--quiz-json", "q", "--moodle", "q"},
       "options --quiz-json and --moodle name the same file 'q'"},
      {{"--quiz", "3", "--quiz-json", "vorlik.out"},
       "options -o/--output and --quiz-json name the same file 'vorlik.out'"},
      {{"--quiz", "3", "--quiz-json", "-"},
       "option --quiz-json writes to standard output, which --quiz also uses"},
      {{"--quiz", "3", "--events", "-"},
       "option --events writes to standard output, which --quiz also uses"},
  };
  for (const Case& c : cases) {
    const Result r = Run(c.Args);
    EXPECT_EQ(r.Status, 2) << c.Args[0];
    EXPECT_NE(r.Err.find(c.Message), std::string::npos) << r.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"answers.csv"}) << c.Message;
  }
}

// --handout and --handout-key write the library's PDFs of the last run's quiz, in --lang, and
// change nothing else: the worksheet and the log keep their bytes.
TEST_F(QuizCli, WritesTheHandoutAndItsKeyAsPdf) {
  const std::vector<std::string> run = {"--student", "Lee",    "-n", "3",      "--runs",
                                        "2",         "--quiz", "5",  "--lang", "en"};
  std::vector<std::string> withPdf = run;
  withPdf.insert(withPdf.end(), {"--handout", "h.pdf", "--handout-key", "k.pdf", "-o", "a.out"});
  const Result r = Run(withPdf);
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::vector<std::string> plain = run;
  plain.insert(plain.end(), {"-o", "b.out"});
  const Result p = Run(plain);
  ASSERT_EQ(p.Status, 0) << p.Err;
  EXPECT_EQ(r.Out, p.Out);
  EXPECT_EQ(File("a.out"), File("b.out"));

  const vorlik::trace::RunInfo info{2, vorlik::trace::StudentSeed("Lee"), {3, 500, 100, 16}};
  const std::vector<vorlik::TraceEvent> events = vorlik::trace::RecordRun(info);
  const vorlik::trace::Quiz quiz = vorlik::trace::MakeQuiz(info, events, 5, "Lee");
  const vorlik::trace::Language en = vorlik::trace::Language::English;
  EXPECT_EQ(File("h.pdf"),
            vorlik::handout::HandoutPdf(vorlik::trace::MakeHandout(quiz, events, en)));
  EXPECT_EQ(File("k.pdf"), vorlik::handout::HandoutPdf(vorlik::trace::MakeHandoutKey(quiz, en)));
}

// A file that cannot be created is reported before any run, and nothing else is written.
TEST_F(QuizCli, AnUnwritableFileIsReportedFirst) {
  const Result r = Run({"--quiz", "3", "--moodle", "no/such/dir/q.xml", "--seed", "1"});
  // Status 1 marks a failure with well-formed options; bad usage gives 2, as in the test above.
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("no/such/dir/q.xml"), std::string::npos) << r.Err;
  EXPECT_EQ(r.Out, "");
  // No -o is given, so the log would have had the default name.
  EXPECT_FALSE(fs::exists(Dir / "vorlik.out"));
}

// Grading rebuilds each student's quiz from the name; a bad row is reported by its line
// after the good ones are graded, with status 1; no file changes.
TEST_F(QuizCli, GradesAClassFromTheNamesAlone) {
  const vorlik::SimParams params{3, 500, 40, 16};
  const auto quizOf = [&](const std::string& name) {
    const vorlik::trace::RunInfo info{1, vorlik::trace::StudentSeed(name), params};
    return vorlik::trace::MakeQuiz(info, vorlik::trace::RecordRun(info), 4, name);
  };
  const vorlik::trace::Quiz anna = quizOf("Anna");
  const vorlik::trace::Quiz boris = quizOf("Борис");
  std::string csv = "student,question,answer\r\n";
  for (const auto& q : anna.Questions) {
    csv += "Anna," + std::to_string(q.Number) + ",\"" + vorlik::trace::AnswerText(q) + "\"\r\n";
  }
  csv += "Борис,2,\"" + vorlik::trace::AnswerText(boris.Questions[1]) + "\"\r\n";
  const std::string good = csv;
  WriteFile(Dir / "answers.csv", csv);
  const std::vector<std::string> args = {"-n",     "3", "-m",      "40",
                                         "--quiz", "4", "--grade", "answers.csv"};
  const Result r = Run(args);
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Without a class file it says which settings it assumed, and how it read the file.
  const std::string said =
      "vorlik-cli: without --class, grading with --quiz 4 -n 3 -d 500 -m 40 -s 16 --runs 1 "
      "--lang ru (settings code V1-n3-d500-m40-s16-q4-r1-ru)\n"
      "vorlik-cli: 'answers.csv': read as UTF-8, with ',' between the fields\n";
  EXPECT_EQ(r.Err, said);
  EXPECT_EQ(r.Out, "student,seed,score,out_of,q1,q2,q3,q4\r\nAnna," +
                       std::to_string(vorlik::trace::StudentSeed("Anna")) +
                       ",4,4,1,1,1,1\r\nБорис," +
                       std::to_string(vorlik::trace::StudentSeed("Борис")) + ",1,4,0,1,0,0\r\n");

  csv += "Борис,7,1\r\nAnna\r\n";
  WriteFile(Dir / "answers.csv", csv);
  const Result bad = Run(args);
  EXPECT_EQ(bad.Status, 1);
  EXPECT_EQ(bad.Out, r.Out);
  EXPECT_EQ(bad.Err,
            said + "vorlik-cli: 'answers.csv', line 7: the quiz has no question 7 (it has 4)\n"
                   "vorlik-cli: 'answers.csv', line 8: the row has 1 field instead of 3\n");
  EXPECT_EQ(Entries(Dir), std::vector<std::string>{"answers.csv"});
  EXPECT_EQ(File("answers.csv"), csv);

  const Result missing = Run({"--quiz", "4", "--grade", "none.csv"});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Err.find("cannot read the answers 'none.csv': No such file or directory"),
            std::string::npos)
      << missing.Err;
  EXPECT_EQ(missing.Out, "");
}

// With a class file, grading takes its settings and roster: the absent student gets a row,
// the detail and the report are written; options that contradict it are usage errors that
// write nothing, and a name not on the roster is an error naming the closest.
TEST_F(QuizCli, GradesWithTheClassFile) {
  vorlik::trace::ClassFile cls;
  cls.Settings = {vorlik::SimParams{3, 500, 40, 16}, 4, 1, vorlik::trace::Language::Russian};
  const vorlik::trace::RosterReadResult roster = vorlik::trace::ReadRoster("Anna\nБорис\n");
  ASSERT_TRUE(roster.Ok());
  cls.Students = roster.Students;
  std::string json;
  vorlik::trace::AppendClassJson(json, cls);
  WriteFile(Dir / "class.json", json);
  const vorlik::trace::RunInfo info{1, vorlik::trace::StudentSeed("Anna"), cls.Settings.Params};
  const vorlik::trace::Quiz anna =
      vorlik::trace::MakeQuiz(info, vorlik::trace::RecordRun(info), 4, "Anna");
  std::string csv = "student;question;answer\r\n";
  for (const auto& q : anna.Questions) {
    csv += "Anna;" + std::to_string(q.Number) + ";\"" + vorlik::trace::AnswerText(q) + "\"\r\n";
  }
  WriteFile(Dir / "answers.csv", csv);
  const Result r = Run({"--grade", "answers.csv", "--class", "class.json", "--marks-detail",
                        "detail.csv", "--class-report", "report.txt"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "vorlik-cli: 'answers.csv': read as UTF-8, with ';' between the fields\n");
  EXPECT_EQ(r.Out, "student,seed,score,out_of,q1,q2,q3,q4,status\r\nAnna," +
                       std::to_string(info.Seed) + ",4,4,1,1,1,1,present\r\nБорис," +
                       std::to_string(vorlik::trace::StudentSeed("Борис")) + ",0,4,,,,,absent\r\n");
  EXPECT_EQ(Lines(File("detail.csv")).size(), 1u + 8u);
  const std::string report = File("report.txt");
  EXPECT_NE(report.find("Students graded: 1; absent: 1; unknown names: 0"), std::string::npos)
      << report;
  EXPECT_NE(report.find("\nAbsent\n  Борис\n"), std::string::npos) << report;

  struct Case {
    std::vector<std::string> Extra;
    std::string Message;
  };
  const Case contradictions[] = {
      {{"--quiz", "5"},
       "option --quiz 5 contradicts the 4 questions of the class file "
       "'class.json'"},
      {{"-m", "50"}, "option -m 50 contradicts -m 40 of the class file 'class.json'"},
      {{"--runs", "2"}, "option --runs 2 contradicts --runs 1 of the class file 'class.json'"},
      {{"--lang", "en"}, "option --lang en contradicts --lang ru of the class file 'class.json'"},
  };
  for (const Case& c : contradictions) {
    std::vector<std::string> args = {"--grade",    "answers.csv",    "--class",
                                     "class.json", "--marks-detail", "new.csv"};
    args.insert(args.end(), c.Extra.begin(), c.Extra.end());
    const Result bad = Run(args);
    EXPECT_EQ(bad.Status, 2) << c.Message;
    EXPECT_EQ(bad.Err, "vorlik-cli: " + c.Message + "\n");
    EXPECT_EQ(bad.Out, "");
    EXPECT_FALSE(fs::exists(Dir / "new.csv"));
  }
  // Repeating a setting is no contradiction.
  EXPECT_EQ(
      Run({"--grade", "answers.csv", "--class", "class.json", "--quiz", "4", "-m", "40"}).Status,
      0);

  WriteFile(Dir / "answers.csv", csv + "anna;1;1\r\n");
  const Result unknown = Run({"--grade", "answers.csv", "--class", "class.json"});
  EXPECT_EQ(unknown.Status, 1);
  EXPECT_NE(unknown.Err.find("'answers.csv', line 6: the name \"anna\" is not on the roster; the "
                             "closest name there is \"Anna\" (line 1)"),
            std::string::npos)
      << unknown.Err;
}

// A file that is not an answers file stops the reading at a bound, and nothing is graded;
// memory running out is a message with status 1, not a crash.
TEST_F(QuizCli, GradingStaysWithinItsBounds) {
  const Result zero = Run({"--quiz", "4", "--grade", "/dev/zero"});
  EXPECT_EQ(zero.Status, 1);
  EXPECT_EQ(zero.Out, "");
  EXPECT_NE(zero.Err.find("'/dev/zero', line 1: the line is longer than 1,048,576 bytes; this is "
                          "not an answers file\n"),
            std::string::npos)
      << zero.Err;
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves more address space than the limit";
#else
  // One answer of a whole megabyte, graded within 16 MB of address space: the runner maps
  // about 7 MB at its start (cairo and pango only once a handout is drawn), and a megabyte
  // answer needs more than the rest (about 25 MB in all).
  WriteFile(Dir / "answers.csv",
            "student,question,answer\nAnna,1," + std::string(1 << 20, '1') + "\n");
  vorlik::test::Launch small;
  small.AddressSpaceLimit = 16u << 20;
  const Result oom = Run({"--quiz", "4", "--grade", "answers.csv"}, small);
  EXPECT_EQ(oom.Signal, 0);
  EXPECT_EQ(oom.Status, 1);
  EXPECT_EQ(oom.Out, "");
  EXPECT_TRUE(oom.Err.ends_with("vorlik-cli: Out of memory.\n")) << oom.Err;
#endif
}

} // namespace

// A name is compared normalised: trimmed, and in NFC, so the seed does not depend on how a
// keyboard composed it; a name that would break a file (a noncharacter, an invisible mark)
// is refused.
TEST_F(QuizCli, StudentNamesAreNormalised) {
  const Result composed = Run({"--student", "\xD0\x81лкин", "--quiz", "3", "-o", "a.out"});
  ASSERT_EQ(composed.Status, 0) << composed.Err;
  for (const std::string& same :
       {std::string("\xD0\x95\xCC\x88лкин"), std::string(" \xD0\x81лкин\t")}) {
    const Result r = Run({"--student", same, "--quiz", "3", "-o", "b.out"});
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, composed.Out);
  }
  EXPECT_NE(
      composed.Out.find("(зерно " + std::to_string(vorlik::trace::StudentSeed("\xD0\x81лкин"))),
      std::string::npos);
  for (const std::string& bad : {std::string("Le\xEF\xBF\xBE"), std::string("An\xE2\x80\xAEna")}) {
    const Result r = Run({"--student", bad, "--quiz", "3", "--moodle", "q.xml"});
    EXPECT_EQ(r.Status, 2);
    EXPECT_NE(r.Err.find(bad.size() == 5 ? "noncharacter U+FFFE" : "invisible mark U+202E"),
              std::string::npos)
        << r.Err;
  }
  EXPECT_FALSE(fs::exists(Dir / "q.xml"));
}

// A quiz is read on standard output and in its files: without -o it writes no log, so a
// batch of calls leaves vorlik.out alone; with -o the log is written as before.
TEST_F(QuizCli, AQuizWritesNoLogWithoutOutput) {
  WriteFile(Dir / "vorlik.out", "kept");
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--seed", "5", "--quiz", "3"},
        std::vector<std::string>{"--seed", "5", "--quiz", "3", "--quiz-json", "q.json"}}) {
    const Result r = Run(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(File("vorlik.out"), "kept");
  }
  ASSERT_EQ(Run({"--seed", "5", "--quiz", "3", "-o", "vorlik.out"}).Status, 0);
  ASSERT_EQ(Run({"--seed", "5", "-o", "plain.out"}).Status, 0);
  EXPECT_EQ(File("vorlik.out"), File("plain.out"));
}

class ClassCli : public QuizCli {};

// One command writes the whole class; each worksheet and key is the --student quiz of the
// same settings, byte for byte; the names of the files stay inside the directory.
TEST_F(ClassCli, WritesTheClassOfARoster) {
  WriteFile(Dir / "roster.txt",
            "\xEF\xBB\xBFИванова Анна\r\n\r\n  ../up\r\n\xD0\x95\xCC\x88лкин\n");
  const std::vector<std::string> settings = {"-n", "3", "-m", "40", "--quiz", "6", "--lang", "en"};
  std::vector<std::string> args = {"--roster", "roster.txt", "--class-dir", "lab"};
  args.insert(args.end(), settings.begin(), settings.end());
  const Result r = Run(args);
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(r.Out, "lab: class.json, moodle.xml, answers.csv and the worksheets, keys and PDF "
                   "handouts of 3 students (V1-n3-d500-m40-s16-q6-r1-en)\n");
  EXPECT_EQ(Entries(Dir), (std::vector<std::string>{"lab", "roster.txt"}));
  EXPECT_EQ(
      Entries(Dir / "lab"),
      (std::vector<std::string>{
          "01-Иванова_Анна.handout.pdf", "01-Иванова_Анна.key.pdf", "01-Иванова_Анна.key.txt",
          "01-Иванова_Анна.worksheet.txt", "03-_up.handout.pdf", "03-_up.key.pdf", "03-_up.key.txt",
          "03-_up.worksheet.txt", "04-Ёлкин.handout.pdf", "04-Ёлкин.key.pdf", "04-Ёлкин.key.txt",
          "04-Ёлкин.worksheet.txt", "answers.csv", "class.json", "moodle.xml"}));
  const struct {
    const char* Name;
    const char* Stem;
  } students[] = {{"Иванова Анна", "01-Иванова_Анна"}, {"../up", "03-_up"}, {"Ёлкин", "04-Ёлкин"}};
  for (const auto& s : students) {
    std::vector<std::string> one = {"--student", s.Name,  "--answers",     "-o",   "one.out",
                                    "--handout", "h.pdf", "--handout-key", "k.pdf"};
    one.insert(one.end(), settings.begin(), settings.end());
    const Result sheet = Run(one);
    ASSERT_EQ(sheet.Status, 0) << sheet.Err;
    const std::size_t key = sheet.Out.find("\nAnswer key\n");
    ASSERT_NE(key, std::string::npos);
    EXPECT_EQ(File("lab/" + std::string(s.Stem) + ".worksheet.txt"), sheet.Out.substr(0, key));
    EXPECT_EQ(File("lab/" + std::string(s.Stem) + ".key.txt"),
              sheet.Out.substr(0, sheet.Out.find("\n\n")) + "\n" + sheet.Out.substr(key));
    EXPECT_NE(sheet.Out.find("\nSettings code: V1-n3-d500-m40-s16-q6-r1-en\n"), std::string::npos);
    EXPECT_EQ(File("lab/" + std::string(s.Stem) + ".handout.pdf"), File("h.pdf"));
    EXPECT_EQ(File("lab/" + std::string(s.Stem) + ".key.pdf"), File("k.pdf"));
  }
  const std::string json = File("lab/class.json");
  EXPECT_NE(json.find("{\"line\":3,\"name\":\"../up\",\"seed\":" +
                      std::to_string(vorlik::trace::StudentSeed("../up")) + "}"),
            std::string::npos)
      << json;
  // The same command gives the same bytes, and writes no log.
  const std::string xml = File("lab/moodle.xml");
  ASSERT_EQ(Run(args).Status, 0);
  EXPECT_EQ(File("lab/moodle.xml"), xml);
  EXPECT_FALSE(fs::exists(Dir / "vorlik.out"));
}

// A roster with bad lines names each of them and writes nothing; so do wrong options.
TEST_F(ClassCli, ABadRosterWritesNothing) {
  struct Case {
    std::string Roster;
    std::vector<std::string> Messages;
  };
  const Case cases[] = {
      {"Anna\nLe\xEF\xBF\xBE"
       "e\n Anna\n",
       {"vorlik-cli: 'roster.txt', line 2: the name holds the noncharacter U+FFFE\n",
        "vorlik-cli: 'roster.txt', line 3: the name is the same as that of line 1 once "
        "normalised\n",
        "vorlik-cli: nothing was written\n"}},
      {"\n\n", {"vorlik-cli: 'roster.txt': the roster holds no name\n"}},
  };
  for (const Case& c : cases) {
    WriteFile(Dir / "roster.txt", c.Roster);
    const Result r = Run({"--roster", "roster.txt", "--class-dir", "lab", "--quiz", "3"});
    EXPECT_EQ(r.Status, 1);
    for (const std::string& m : c.Messages) {
      EXPECT_NE(r.Err.find(m), std::string::npos) << r.Err;
    }
    EXPECT_FALSE(fs::exists(Dir / "lab"));
  }
  const Result missing = Run({"--roster", "none.txt", "--class-dir", "lab", "--quiz", "3"});
  EXPECT_EQ(missing.Status, 1);
  EXPECT_NE(missing.Err.find("cannot read the roster 'none.txt': No such file or directory"),
            std::string::npos)
      << missing.Err;
  WriteFile(Dir / "file", "");
  WriteFile(Dir / "roster.txt", "Ёлкин\n");
  const Result notDir =
      Run({"--roster", "roster.txt", "--class-dir", "file", "--quiz", "6", "-n", "3", "-m", "40"});
  EXPECT_EQ(notDir.Status, 1);
  EXPECT_NE(notDir.Err.find("\"file\": Not a directory"), std::string::npos) << notDir.Err;
  const struct {
    std::vector<std::string> Args;
    const char* Message;
  } usage[] = {
      {{"--roster", "roster.txt", "--quiz", "3"}, "option --roster needs --class-dir"},
      {{"--class-dir", "lab", "--quiz", "3"},
       "option --class-dir needs --roster FILE and --quiz N"},
      {{"--roster", "roster.txt", "--class-dir", "lab"}, "needs --roster FILE and --quiz N"},
      {{"--roster", "roster.txt", "--class-dir", "lab", "--quiz", "3", "--seed", "4"},
       "it cannot go with --seed"},
      {{"--roster", "roster.txt", "--class-dir", "lab", "--quiz", "3", "--moodle", "q.xml"},
       "it cannot go with --moodle"},
      {{"--roster", "roster.txt", "--class-dir", "lab", "--quiz", "3", "--handout", "h.pdf"},
       "it cannot go with --handout"},
      {{"--roster", "roster.txt", "--class-dir", "lab", "--sweep", "n=1:2:1", "--totals", "t"},
       "option --roster cannot be used with --sweep"},
  };
  for (const auto& u : usage) {
    const Result r = Run(u.Args);
    EXPECT_EQ(r.Status, 2) << u.Message;
    EXPECT_NE(r.Err.find(u.Message), std::string::npos) << r.Err;
  }
  EXPECT_FALSE(fs::exists(Dir / "lab"));
}
