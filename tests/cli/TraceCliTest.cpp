// The runner's trace options end to end: --events, --stats, --totals, --summary, --lang.
// The bytes of the exports are compared with the independent model by the model
// cross-check; these tests cover what the runner adds around them.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/cli/CliFixture.h"
#include "tests/support/FileHelpers.h"

#include "cli/Options.h"
#include "cli/TraceExports.h"
#include "log/Cp1251.h"

namespace fs = std::filesystem;

namespace {

using vorlik::test::Cli;
using vorlik::test::Launch;
using vorlik::test::ReadFile;
using vorlik::test::Result;
using vorlik::test::WriteFile;

/// The size of the largest file that process pid holds open in dir, the targets aside: its
/// pending output (an unnamed file, or a hidden one beside the targets).
std::uintmax_t PendingBytes(pid_t pid, const fs::path& dir,
                            const std::vector<std::string>& targets) {
  // Stays 0 when the directory or the process's descriptor list cannot be read, or when no
  // descriptor matches, so a polling caller simply sees no progress yet.
  std::uintmax_t largest = 0;
  std::error_code ec;
  // The links under /proc hold resolved absolute paths, so dir has to be resolved too; a symlink
  // anywhere in it would otherwise make the parent comparison below fail for every descriptor.
  const fs::path canonical = fs::canonical(dir, ec);
  // With ec passed, a process that has already gone gives an empty loop instead of an exception.
  for (const fs::directory_entry& fd :
       fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
    std::error_code gone; // the descriptor may close meanwhile
    const fs::path file = fs::read_symlink(fd.path(), gone);
    // An unnamed file still shows a path inside its directory, such as "/dir/#123 (deleted)", so
    // the parent test accepts it, while pipes and files elsewhere drop out.
    if (gone || file.parent_path() != canonical ||
        std::find(targets.begin(), targets.end(), file.filename().string()) != targets.end()) {
      continue;
    }
    // The size is asked through the /proc link and not through the path read from it: the link
    // leads to the open file itself, even when that file has no name left to look up.
    const std::uintmax_t size = fs::file_size(fd.path(), gone);
    if (!gone) {
      largest = std::max(largest, size);
    }
  }
  return largest;
}

// Splits at '\n' alone, so a '\r' before it stays on the line. A final newline adds no empty line:
// "a\nb\n" and "a\nb" both give a and b.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find('\n', at);
    lines.push_back(text.substr(at, end - at));
    // Without a last newline end is npos; substr has then clamped the huge length to the rest of
    // the text, and at must jump to the end, since npos + 1 would wrap to 0 and start over.
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The search resumes one character after each hit, so overlapping matches count: "aa" occurs twice
// in "aaa". The strings counted here, such as "\r\n", cannot overlap themselves.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The runner in a fresh directory, with File to read what it wrote there.
class TraceCli : public Cli {
protected:
  std::string File(const std::string& name) const { return ReadFile(Dir / name); }
};

// The log keeps just run 3, while the three exports gather all runs. The log's line count
// therefore serves as the yardstick for the last run's part of each export.
TEST_F(TraceCli, EveryRunGoesIntoTheFilesAndTheLastRunIntoTheLog) {
  const Result r = Run({"--seed", "1", "-n", "2", "--runs", "3", "-o", "last.out", "--events",
                        "run.jsonl", "--stats", "stats.csv", "--totals", "totals.csv"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "");

  const std::vector<std::string> events = Lines(File("run.jsonl"));
  std::vector<std::size_t> runStarts;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].starts_with(R"({"type":"run",)")) {
      runStarts.push_back(i);
    }
  }
  // Fatal on a mismatch, because runStarts[2] is indexed below.
  ASSERT_EQ(runStarts.size(), 3u);
  EXPECT_EQ(runStarts[0], 0u);
  EXPECT_TRUE(events[runStarts[2]].starts_with(
      R"({"type":"run","format":"vorlik-trace/1","run":3,"seed":1,)"))
      << events[runStarts[2]];
  // The last run's events are the lines of the log, seq from 1; the last one ends the run.
  const std::string log = File("last.out");
  const std::size_t logLines = Count(log, "\r\n");
  // What follows the last run record must be that run's events and nothing else. With 50 records
  // and the third run record at index 39, 50 - 39 - 1 = 10 events have to match 10 log lines.
  ASSERT_EQ(events.size() - runStarts[2] - 1, logLines);
  EXPECT_TRUE(events[runStarts[2] + 1].starts_with(
      R"({"type":"event","run":3,"seq":1,"kind":"memory-init",)"))
      << events[runStarts[2] + 1];
  EXPECT_NE(
      events.back().find(R"("seq":)" + std::to_string(logLines) + R"(,"kind":"all-finished")"),
      std::string::npos)
      << events.back();

  // One header, then two processes per run, run after run; one totals row per run.
  const std::string stats = File("stats.csv");
  EXPECT_EQ(Count(stats, "run,pid,"), 1u);
  // One header plus 3 runs of 2 processes makes 7 line ends; each row, the last included, ends in
  // CRLF.
  EXPECT_EQ(Count(stats, "\r\n"), 1u + 3 * 2);
  // The leading line end pins the match to the start of a row: run 3, process 2.
  EXPECT_NE(stats.find("\r\n3,2,"), std::string::npos);
  const std::string totals = File("totals.csv");
  ASSERT_EQ(Count(totals, "\r\n"), 4u);
  // Run 3, seed 1 and 2 processes come from the command line; 500, 100 and 16 are settings the
  // command leaves at their defaults. The seed column repeats the seed given, although the run is
  // the third.
  EXPECT_NE(totals.find("\r\n3,1,2,500,100,16," + std::to_string(logLines) + ","),
            std::string::npos)
      << totals;
}

TEST_F(TraceCli, DashWritesTheSameBytesToStandardOutput) {
  // No --print here: standard output must carry the export alone for the byte comparison to hold.
  const std::vector<std::string> base = {"--seed", "5", "--runs", "2", "-o", "log.out"};
  for (const char* option : {"--events", "--stats", "--totals"}) {
    std::vector<std::string> toFile = base;
    // The name file.out is reused by all three options, so each round compares with it before the
    // next one overwrites it.
    toFile.insert(toFile.end(), {option, "file.out"});
    ASSERT_EQ(Run(toFile).Status, 0) << option;
    std::vector<std::string> toStdout = base;
    toStdout.insert(toStdout.end(), {option, "-"});
    const Result r = Run(toStdout);
    ASSERT_EQ(r.Status, 0) << option << r.Err;
    EXPECT_TRUE(r.Out == File("file.out")) << option; // too long to show
    EXPECT_FALSE(fs::exists(Dir / "-")) << option;
  }
}

TEST_F(TraceCli, SummaryFollowsThePrintTextAndItsCommandReplaysTheRun) {
  // The run without --summary supplies the exact printed text, which the second run must repeat
  // before its summary begins.
  const Result printed = Run({"--seed", "9", "--runs", "2", "-o", "a.out", "--print"});
  ASSERT_EQ(printed.Status, 0) << printed.Err;
  const Result r = Run({"--seed", "9", "--runs", "2", "-o", "b.out", "--print", "--summary"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // Fatal, because substr below throws if the output is shorter than the printed text.
  ASSERT_TRUE(r.Out.starts_with(printed.Out));
  const std::string summary = r.Out.substr(printed.Out.size());
  EXPECT_TRUE(summary.starts_with("Seed 9, run 2: ")) << summary;
  EXPECT_EQ(File("a.out"), File("b.out"));

  const std::string key = "Replay: vorlik-cli ";
  const std::size_t at = summary.find(key);
  ASSERT_NE(at, std::string::npos) << summary;
  // Takes the rest of the line after the key. The key has 19 characters, so if it is found at 100
  // the command starts at 119, and a newline at 150 gives a length of 150 - 100 - 19 = 31.
  const std::string command =
      summary.substr(at + key.size(), summary.find('\n', at) - at - key.size());
  std::vector<std::string> args;
  std::istringstream words(command);
  // Splits at blanks with no shell quoting, which is enough as long as no argument of the replay
  // command contains a space.
  for (std::string w; words >> w;) {
    args.push_back(w);
  }
  args.insert(args.end(), {"-o", "replay.out"});
  ASSERT_EQ(Run(args).Status, 0);
  // a.out holds run 2, the last of its command, so the replay has to reach that run and not merely
  // start from seed 9.
  EXPECT_EQ(File("replay.out"), File("a.out"));
}

TEST_F(TraceCli, LangChoosesThePrintedLanguageAndLeavesTheLogAlone) {
  const Result ru = Run({"--seed", "3", "-o", "ru.out", "--print", "--lang", "ru"});
  const Result deflt = Run({"--seed", "3", "-o", "default.out", "--print"});
  const Result en = Run({"--seed", "3", "-o", "en.out", "--print", "--lang=en"});
  ASSERT_EQ(ru.Status, 0) << ru.Err;
  ASSERT_EQ(en.Status, 0) << en.Err;
  EXPECT_EQ(ru.Out, deflt.Out);
  // The log is in code page 1251 and the terminal text in UTF-8; after conversion they must agree
  // in full, line ends included.
  EXPECT_EQ(ru.Out, vorlik::Cp1251ToUtf8(File("ru.out")));
  EXPECT_EQ(File("en.out"), File("ru.out"));

  // One English line per log line, plain ASCII, LF line ends.
  EXPECT_EQ(Count(en.Out, "\n"), Count(File("en.out"), "\r\n"));
  // The range also rejects '\r'. Bytes from 0x80 up fail whether char is signed (they are
  // negative, below 0x20) or unsigned (they are not below 0x7F).
  EXPECT_TRUE(std::all_of(en.Out.begin(), en.Out.end(),
                          [](char c) { return c == '\n' || (c >= 0x20 && c < 0x7F); }));
  EXPECT_TRUE(en.Out.starts_with("Memory initialized, 100 KB available\n")) << en.Out;
}

TEST_F(TraceCli, BadValuesExitTwoNameTheOptionAndTouchNoFile) {
  struct Case {
    std::vector<std::string> Args;
    std::string Names; ///< what the message must mention
  };
  // Some values are valid but have nothing to act on: --lang en without --print, even beside
  // --summary, and --csv-dialect ru without --stats or --totals. Others collide: two users of
  // standard output, or two names for one file. "--stats vorlik.out" collides with the log's
  // default name, as no -o is given.
  const Case cases[] = {
      {{"--lang", "de"}, "--lang"},
      {{"--lang=EN"}, "--lang"},
      {{"--lang="}, "--lang"},
      {{"--lang"}, "--lang"},
      {{"--lang", "en"}, "--lang"},
      {{"--lang=ru", "--summary"}, "--lang"},
      {{"--events"}, "--events"},
      {{"--events="}, "--events"},
      {{"--stats", ""}, "--stats"},
      {{"--totals"}, "--totals"},
      {{"--summary=yes"}, "--summary"},
      {{"--events", "-", "--stats", "-"}, "--stats"},
      {{"--totals", "-", "-o", "-"}, "--totals"},
      {{"--events", "-", "--print"}, "--print"},
      {{"--stats", "-", "--summary"}, "--summary"},
      {{"--events", "same.txt", "--totals", "same.txt"}, "--totals"},
      {{"--stats", "vorlik.out"}, "--stats"},
      {{"--stats", "./events.jsonl", "--events", "events.jsonl"}, "--events"},
      {{"--totals", "new.csv", "--stats", "sub/../new.csv"}, "--totals"},
      {{"--events", "link.jsonl", "--totals", "new.csv"}, "--totals"},
      {{"--csv-dialect", "ru"}, "--csv-dialect"},
      {{"--csv-dialect", "ru", "--events", "events.jsonl"}, "--csv-dialect"},
      {{"--csv-dialect", "de", "--totals", "new.csv"}, "--csv-dialect"},
  };
  const char* files[] = {"vorlik.out", "events.jsonl", "same.txt"};
  // Must exist for "sub/../new.csv" to resolve to new.csv.
  fs::create_directory(Dir / "sub");
  fs::create_symlink("new.csv", Dir / "link.jsonl"); // to a file that does not exist yet
  for (const Case& c : cases) {
    // Written afresh for each case, so damage done by one case cannot show up as a failure of the
    // next.
    for (const char* f : files) {
      WriteFile(Dir / f, "previous");
    }
    std::vector<std::string> args = {"--seed", "1"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const Result r = Run(args);
    const std::string label = c.Args.front() + " " + (c.Args.size() > 1 ? c.Args[1] : "");
    EXPECT_EQ(r.Status, 2) << label;
    EXPECT_TRUE(r.Err.starts_with("vorlik-cli: ")) << label << r.Err;
    EXPECT_NE(r.Err.find(c.Names), std::string::npos) << label << r.Err;
    EXPECT_EQ(r.Out, "") << label;
    for (const char* f : files) {
      EXPECT_TRUE(File(f) == "previous") << label << " " << f;
    }
    EXPECT_FALSE(fs::exists(Dir / "-")) << label;
    EXPECT_FALSE(fs::exists(Dir / "new.csv")) << label;
  }
}

// --csv-dialect ru writes the same records for a spreadsheet in a Russian locale: a UTF-8
// byte-order mark, then semicolons where the default has commas (these files hold whole
// numbers only); the default is RFC 4180, as without the option.
TEST_F(TraceCli, RussianCsvDialectOfStatsAndTotals) {
  const std::vector<std::string> run = {"--seed", "5", "-n", "4", "--runs", "2", "-o", "/dev/null"};
  // First index is the dialect in the order of the array below, second is 0 for the statistics and
  // 1 for the totals.
  std::string files[3][2];
  // nullptr stands for leaving the option out, which gives the reference files that the other two
  // dialects are compared with.
  const char* dialects[] = {nullptr, "rfc4180", "ru"};
  for (int d = 0; d < 3; ++d) {
    std::vector<std::string> args = run;
    args.insert(args.end(), {"--stats", "stats.csv", "--totals", "totals.csv"});
    if (dialects[d] != nullptr) {
      args.insert(args.end(), {"--csv-dialect", dialects[d]});
    }
    const Result r = Run(args);
    ASSERT_EQ(r.Status, 0) << r.Err;
    files[d][0] = File("stats.csv");
    files[d][1] = File("totals.csv");
  }
  for (int f = 0; f < 2; ++f) {
    EXPECT_EQ(files[1][f], files[0][f]);
    // The expected file is built from the default one, so the check covers every byte: the mark is
    // put in front, then each comma becomes a semicolon. This works because no field contains a
    // comma of its own.
    std::string swapped = "\xEF\xBB\xBF" + files[0][f];
    std::replace(swapped.begin(), swapped.end(), ',', ';');
    EXPECT_EQ(files[2][f], swapped);
  }
  EXPECT_TRUE(files[2][0].starts_with("\xEF\xBB\xBFrun;pid;created;")) << files[2][0];
  EXPECT_NE(files[2][0].find(";removed;"), std::string::npos) << files[2][0];
  // Standard output takes the same bytes.
  std::vector<std::string> args = run;
  args.insert(args.end(), {"--csv-dialect", "ru", "--totals", "-"});
  EXPECT_EQ(Run(args).Out, files[2][1]);
}

// Two outputs are one file when the kernel resolves them to one, whatever the names: hard
// links and a directory's "..". A name that leads nowhere yet is reported for what it is.
TEST_F(TraceCli, OneFileByAnyRouteIsRefused) {
  // The message quotes the path of the later-named option as it was typed, not its resolved form.
  // In the last case nodir does not exist, so the kernel cannot walk through it to a.csv, although
  // shortening the text would give that name; hence an open error with status 1 and not a usage
  // error with status 2.
  const struct {
    std::vector<std::string> Args;
    int Status;
    std::string Message;
  } cases[] = {
      {{"--stats", "a.csv", "--totals", "hard.csv"},
       2,
       "vorlik-cli: options --stats and --totals name the same file 'hard.csv'\n"},
      {{"-o", "hard.csv", "--events", "a.csv"},
       2,
       "vorlik-cli: options -o/--output and --events name the same file 'a.csv'\n"},
      {{"--stats", "a.csv", "--totals", "sub/../a.csv"},
       2,
       "vorlik-cli: options --stats and --totals name the same file 'sub/../a.csv'\n"},
      {{"--stats", "a.csv", "--totals", "nodir/../a.csv"},
       1,
       "vorlik-cli: Cannot open the output file \"nodir/../a.csv\": No such file or directory "
       "(error 2).\n"},
  };
  fs::create_directory(Dir / "sub");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.back());
    WriteFile(Dir / "a.csv", "previous");
    // The link is remade for each case: creating it fails if the name exists, and an old link
    // would point to the former file if a.csv had been replaced by a new one.
    fs::remove(Dir / "hard.csv");
    fs::create_hard_link(Dir / "a.csv", Dir / "hard.csv");
    std::vector<std::string> args = {"--seed", "1"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const Result r = Run(args);
    EXPECT_EQ(r.Status, c.Status);
    EXPECT_EQ(r.Err, c.Message);
    EXPECT_EQ(File("a.csv"), "previous");
    EXPECT_FALSE(fs::exists(Dir / "vorlik.out"));
  }
}

// A file bind-mounted over another is one file under two names. The mount is made in a
// private mount namespace of the runner's own.
TEST_F(TraceCli, OneFileThroughABindMountIsRefused) {
  WriteFile(Dir / "a.csv", "previous");
  WriteFile(Dir / "b.csv", "other");
  // The shell takes the first word after its script as $0 and the rest as $@, so exec turns it
  // into the wrapped command with its arguments intact. Status 125 marks a failed mount, distinct
  // from the 0, 1 and 2 these tests expect of the runner.
  const Launch mounted{.Wrapper = {"unshare", "-m", "--propagation", "private", "sh", "-c",
                                   "mount --bind a.csv b.csv || exit 125; exec \"$0\" \"$@\""}};
  const Result r = Run({"--seed", "1", "--stats", "a.csv", "--totals", "b.csv"}, mounted);
  // Status 127 is a command that was not found, and a status 1 counts only when unshare itself
  // wrote the message; a runner failure with status 1 goes on to the checks and fails them.
  if (r.Status == 125 || r.Status == 127 || (r.Status == 1 && r.Err.starts_with("unshare"))) {
    GTEST_SKIP() << "SKIPPED: no private mount namespace here (unshare -m, mount --bind): "
                 << r.Err;
  }
  EXPECT_EQ(r.Status, 2) << r.Err;
  EXPECT_EQ(r.Err, "vorlik-cli: options --stats and --totals name the same file 'b.csv'\n");
  EXPECT_EQ(File("a.csv"), "previous");
  // Read from outside the runner's namespace, where the mount is not visible, so b.csv shows its
  // own content here.
  EXPECT_EQ(File("b.csv"), "other");
}

// A command that fails changes no output: every file is written and flushed, and standard
// output too, before the first one is committed.
TEST_F(TraceCli, AFailedCommandLeavesEveryOutputAsItWas) {
  // Writes to /dev/full fail with "no space", which makes one output fail late while the ordinary
  // files beside it could have been written.
  const struct {
    const char* Name;
    std::vector<std::string> Args;
    Launch How;
    std::string Error;
  } cases[] = {
      {"a full --totals", {"--totals", "/dev/full"}, {}, "No space left on device"},
      {"a full standard output under --summary",
       {"--totals", "t.csv", "--summary"},
       {.Stdout = "/dev/full"},
       "No space left on device"},
      {"a full standard output under --print", {"--print"}, {.Stdout = "/dev/full"}, "No space"},
      {"the quiz's files beside a full --totals",
       {"--quiz", "3", "--quiz-json", "q.json", "--moodle", "q.xml", "--totals", "/dev/full"},
       {},
       "No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    for (const char* f : {"vorlik.out", "stats.csv", "t.csv", "q.json", "q.xml"}) {
      WriteFile(Dir / f, "previous");
    }
    std::vector<std::string> args = {"--seed", "1",          "--runs",  "3",
                                     "-o",     "vorlik.out", "--stats", "stats.csv"};
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const Result r = Run(args, c.How);
    // Status 1 and not 2: the options are valid, and it is the writing that fails.
    EXPECT_EQ(r.Status, 1);
    EXPECT_NE(r.Err.find(c.Error), std::string::npos) << r.Err;
    for (const char* f : {"vorlik.out", "stats.csv", "t.csv", "q.json", "q.xml"}) {
      EXPECT_EQ(File(f), "previous") << f;
    }
    // An exact listing also proves that no pending file was left beside the targets.
    EXPECT_EQ(vorlik::test::Entries(Dir),
              (std::vector<std::string>{"q.json", "q.xml", "stats.csv", "t.csv", "vorlik.out"}));
  }
}

TEST_F(TraceCli, ADeviceTakesSeveralOutputs) {
  // All four outputs name one path, which is refused for an ordinary file but allowed for a
  // device, as nothing there can be overwritten.
  const Result r = Run({"--seed", "1", "-o", "/dev/null", "--events", "/dev/null", "--stats",
                        "/dev/null", "--totals", "/dev/null"});
  EXPECT_EQ(r.Status, 0) << r.Err;
}

TEST_F(TraceCli, ABadPathIsReportedBeforeAnyRunAndChangesNothing) {
  for (const char* option : {"--events", "--stats", "--totals"}) {
    WriteFile(Dir / "vorlik.out", "previous");
    const Result r = Run({"--seed", "1", "--print", option, "missing/dir/x.txt"});
    EXPECT_EQ(r.Status, 1) << option;
    EXPECT_NE(r.Err.find("\"missing/dir/x.txt\""), std::string::npos) << option << r.Err;
    EXPECT_NE(r.Err.find("No such file or directory"), std::string::npos) << option << r.Err;
    // With --print a run would have left text here, so empty output shows that the path was tried
    // first.
    EXPECT_EQ(r.Out, "") << option << ": no run was printed";
    EXPECT_TRUE(File("vorlik.out") == "previous") << option;
  }
}

TEST_F(TraceCli, AKilledRunLeavesTheFilesAsTheyWere) {
  const char* names[] = {"vorlik.out", "e.jsonl", "s.csv", "t.csv"};
  for (const char* f : names) {
    WriteFile(Dir / f, "known");
  }
  // So many runs that the process cannot finish before the signal; the number still fits in 32
  // unsigned bits (at most 4294967295).
  const pid_t pid = Spawn({"--seed", "1", "--runs", "4000000000", "--events", "e.jsonl", "--stats",
                           "s.csv", "--totals", "t.csv"});
  // Once it has written several buffers of events into its pending file (a megabyte).
  const std::vector<std::string> targets(std::begin(names), std::end(names));
  const auto deadline = std::chrono::steady_clock::now() + vorlik::test::kRunnerTimeout;
  // Killing earlier could pass without proving anything, as nothing would have been written yet.
  // The deadline keeps a stuck runner from hanging the test.
  while (PendingBytes(pid, Dir, targets) < (1u << 20) &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Not fatal on purpose of the steps below: the child still has to be killed and waited for when
  // this fails.
  EXPECT_GE(PendingBytes(pid, Dir, targets), 1u << 20) << "the runner wrote no events";
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  const Result r = Wait(pid);
  EXPECT_NE(r.Status, 0);
  for (const char* f : names) {
    EXPECT_TRUE(File(f) == "known") << f;
  }
}

// Without a trace option nothing observes the run, so it goes at the engine's full speed.
TEST(TraceExports, ObserveOnlyWhenAnOutputNeedsTheEvents) {
  using vorlik::cli::Language;
  using vorlik::cli::Options;
  struct Case {
    void (*Set)(Options&);
    bool Observed;
  };
  // --print alone needs no events, since the Russian text is the log itself converted, and a
  // language alone prints nothing. Together, English text has to be made from the events, so the
  // run is observed.
  const Case cases[] = {
      {[](Options&) {}, false},
      {[](Options& o) { o.Print = true; }, false},
      {[](Options& o) { o.Lang = Language::English; }, false},
      {[](Options& o) { o.Print = true, o.Lang = Language::English; }, true},
      {[](Options& o) { o.Events = "e"; }, true},
      {[](Options& o) { o.Stats = "s"; }, true},
      {[](Options& o) { o.Totals = "t"; }, true},
      {[](Options& o) { o.Summary = true; }, true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    // Fresh options for each case, so a setting from one does not carry over to the next.
    Options o;
    cases[i].Set(o);
    vorlik::cli::TraceExports exports(o, 1);
    EXPECT_EQ(exports.BeginRun() != nullptr, cases[i].Observed) << "case " << i;
  }
}

} // namespace
