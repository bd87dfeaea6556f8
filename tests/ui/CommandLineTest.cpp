// The window program's command line: the parser and its texts on their own, then the
// program as a process without any display.
#include "ui/CommandLine.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/FifoRescue.h"
#include "tests/support/FileHelpers.h"

namespace vorlik::ui {
namespace {

namespace fs = std::filesystem;

// Checks the window program's command line at two levels. The first tests call the parser and the
// text functions directly, through Parse, which puts the program name in front of the arguments
// and ends the array with a null pointer that the count leaves out. The later tests start the real
// program in a child process with a small, chosen environment and compare its exit status and
// output with those same text functions. RunVorlik serves the runs that end by themselves; the
// last test forks on its own, because its program keeps running until it is killed.
CommandLineResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "vorlik");
  std::vector<const char*> argv;
  for (const std::string& a : args) {
    argv.push_back(a.c_str());
  }
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

// A command line that must parse without error, with the options it must give. An empty Seed means
// that the option was not given, which is different from a seed of 0.
struct GoodCase {
  std::vector<std::string> Args;
  std::optional<std::uint32_t> Seed;
  bool Help;
  bool Version;
};

// The rows cover a value after a blank or an equals sign, names cut to an unambiguous beginning,
// short options joined as in "-hh", and a closing "--". Leading zeros do not count towards the
// range, so 0004294967295 is still the largest seed. Of a repeated option the last one wins: seeds
// 1 and 2 give 2.
TEST(CommandLine, AcceptsEverySpelling) {
  const GoodCase cases[] = {
      {{}, std::nullopt, false, false},
      {{"--seed", "5"}, 5u, false, false},
      {{"--seed=5"}, 5u, false, false},
      {{"--se=0"}, 0u, false, false},
      {{"--s", "4294967295"}, 4294967295u, false, false},
      {{"--seed=0004294967295"}, 4294967295u, false, false},
      {{"--seed", "1", "--seed", "2"}, 2u, false, false},
      {{"--help"}, std::nullopt, true, false},
      {{"-h"}, std::nullopt, true, false},
      {{"-hh"}, std::nullopt, true, false},
      {{"--he"}, std::nullopt, true, false},
      {{"--version"}, std::nullopt, false, true},
      {{"--v"}, std::nullopt, false, true},
      {{"--seed=7", "--version", "--help", "--"}, 7u, true, true},
  };
  for (const GoodCase& c : cases) {
    const CommandLineResult r = Parse(c.Args);
    const std::string what = ::testing::PrintToString(c.Args);
    EXPECT_EQ(r.Error, "") << what;
    EXPECT_EQ(r.Options.Seed, c.Seed) << what;
    EXPECT_EQ(r.Options.Help, c.Help) << what;
    EXPECT_EQ(r.Options.Version, c.Version) << what;
  }
}

TEST(CommandLine, ExplorerIsASwitch) {
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"--explorer"}, {"--ex"}, {"--seed=3", "--explorer"}}) {
    const CommandLineResult r = Parse(args);
    EXPECT_EQ(r.Error, "") << ::testing::PrintToString(args);
    EXPECT_TRUE(r.Options.Explorer) << ::testing::PrintToString(args);
  }
  EXPECT_FALSE(Parse({"--seed=3"}).Options.Explorer);
  // Only the presence of an error is checked here; the wording for a switch given a value is
  // pinned with "--help=x" further down.
  EXPECT_NE(Parse({"--explorer=1"}).Error, "");
}

// The argument after "--events" is taken as the file name even when it looks like an option, so
// "--events --run" names a file called "--run". The two options may come in either order, so
// whether "--run" has its "--events" can be judged only once the whole line is read.
TEST(CommandLine, EventsNamesATraceAndRunOneOfItsRuns) {
  const struct {
    std::vector<std::string> Args;
    std::optional<std::string> Events;
    std::optional<std::uint32_t> Run;
  } cases[] = {
      {{}, std::nullopt, std::nullopt},
      {{"--events", "run.jsonl"}, "run.jsonl", std::nullopt},
      {{"--ev=-"}, "-", std::nullopt},
      {{"--events", "--run"}, "--run", std::nullopt},
      {{"--events=a", "--run", "3"}, "a", 3u},
      {{"--run=4294967295", "--events", "a"}, "a", 4294967295u},
  };
  for (const auto& c : cases) {
    const CommandLineResult r = Parse(c.Args);
    const std::string what = ::testing::PrintToString(c.Args);
    EXPECT_EQ(r.Error, "") << what;
    EXPECT_EQ(r.Options.Events, c.Events) << what;
    EXPECT_EQ(r.Options.Run, c.Run) << what;
  }
}

// --experiment leaves --explorer's abbreviations as they were ("--exp" among them).
TEST(CommandLine, ExperimentIsASwitchOfItsOwn) {
  struct Case {
    std::vector<std::string> Args;
    bool Explorer;
    bool Experiment;
  };
  // "--exp" begins both names and still means the explorer; one letter more, "--expe", would fit
  // only the experiment. The last row shows that the switches do not exclude each other.
  const Case cases[] = {
      {{"--experiment"}, false, true},
      {{"--exper"}, false, true},
      {{"--exp"}, true, false},
      {{"--expl", "--experiment"}, true, true},
  };
  for (const Case& c : cases) {
    const CommandLineResult r = Parse(c.Args);
    EXPECT_EQ(r.Error, "") << ::testing::PrintToString(c.Args);
    EXPECT_EQ(r.Options.Explorer, c.Explorer) << ::testing::PrintToString(c.Args);
    EXPECT_EQ(r.Options.Experiment, c.Experiment) << ::testing::PrintToString(c.Args);
  }
  EXPECT_NE(Parse({"--experiment=1"}).Error, "");
}

// A command line that must be refused, with the whole message. The program name is not part of it:
// the process tests below expect "vorlik: " in front.
struct BadCase {
  std::vector<std::string> Args;
  std::string Error;
};

// Each error names the option as typed, escapes what a terminal would act on, and never
// repeats a value that the option does not take.
TEST(CommandLine, NamesTheOptionAsTyped) {
  const std::string range = "an integer from 0 to 4294967295";
  // A switch keeps its typed spelling in the message ("--he"), while a missing or bad value is
  // reported under the full name, so "--se" gives "--seed". Short options are read letter by
  // letter: "-h=1" takes the h and fails at "=", and "-platform" fails at "p". With several faults
  // the first one is reported. Printable text such as "-ж" stays as it is, while control bytes are
  // written as \x and two digits. The split literal keeps the digit 1 out of the hex escape before
  // it.
  const BadCase cases[] = {
      {{"--help=x"}, "option '--help' takes no value"},
      {{"--he=1"}, "option '--he' takes no value"},
      {{"-h=1"}, "unknown option '-='; see --help"},
      {{"--version=\x01"}, "option '--version' takes no value"},
      {{"--version="}, "option '--version' takes no value"},
      {{"--seed"}, "option --seed needs a value from 0 to 4294967295"},
      {{"--se"}, "option --seed needs a value from 0 to 4294967295"},
      {{"--seed=4294967296"}, "--seed: '4294967296' is not " + range},
      {{"--seed=99999999999999999999999"}, "--seed: '99999999999999999999999' is not " + range},
      {{"--seed", "-1"}, "--seed: '-1' is not " + range},
      {{"--seed=+1"}, "--seed: '+1' is not " + range},
      {{"--se", " 1"}, "--seed: ' 1' is not " + range},
      {{"--seed="}, "--seed: '' is not " + range},
      {{"--seed=0x10"}, "--seed: '0x10' is not " + range},
      {{"--seed=1\x1b[2J"}, "--seed: '1\\x1b[2J' is not " + range},
      {{"--seed=\xE2\x80\xAE"
        "1"},
       "--seed: '\\xe2\\x80\\xae1' is not " + range},
      {{"--bogus"}, "unknown option '--bogus'; see --help"},
      {{"--bogus=\x1b[2J"}, "unknown option '--bogus'; see --help"},
      {{"--\x1b]0;title\x07"}, "unknown option '--\\x1b]0;title\\x07'; see --help"},
      {{"--=x"}, "unknown option '--=x'; see --help"},
      {{"--helpx"}, "unknown option '--helpx'; see --help"},
      {{"-x"}, "unknown option '-x'; see --help"},
      {{"-hx"}, "unknown option '-x'; see --help"},
      {{"-ж"}, "unknown option '-ж'; see --help"},
      {{"-\n"}, "unknown option '-\\x0a'; see --help"},
      {{"-platform", "offscreen"}, "unknown option '-p'; see --help"},
      {{"-"}, "unexpected argument '-'; see --help"},
      {{"vorlik.out"}, "unexpected argument 'vorlik.out'; see --help"},
      {{"--", "--help"}, "unexpected argument '--help'; see --help"},
      {{"--bogus", "--seed"}, "unknown option '--bogus'; see --help"},
      {{"--e"}, "option '--e' is ambiguous; it could be --explorer or --events"},
      {{"--events"}, "option --events needs a file name"},
      {{"--events="}, "option --events needs a file name"},
      {{"--run=0", "--events=a"}, "--run: '0' is not an integer from 1 to 4294967295"},
      {{"--run=2"}, "option --run needs --events FILE; see --help"},
      {{"--explorer", "--run", "1"}, "option --run needs --events FILE; see --help"},
  };
  for (const BadCase& c : cases) {
    EXPECT_EQ(Parse(c.Args).Error, c.Error) << ::testing::PrintToString(c.Args);
  }
}

// help2man reads the help: a "Usage:" line first, then option lines that begin with
// blanks and a dash, each option of the table with its range, nothing wider than 79.
TEST(CommandLine, HelpIsMadeFromTheTable) {
  const std::string help = HelpText();
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // help begins with the usage line.
  EXPECT_EQ(help.rfind("Usage: vorlik [OPTION]...\n", 0), 0u) << help;
  // The searched text runs from one line end to another, so it fixes the indent and the column of
  // the description as well as the words.
  EXPECT_NE(
      help.find(
          "\n      --seed=S       seed of the random source, 0 to 4294967295; without it the\n"
          "                     seed comes from the UTC clock\n"),
      std::string::npos)
      << help;
  EXPECT_NE(help.find("\n      --explorer     open the run explorer beside the main window\n"),
            std::string::npos);
  EXPECT_NE(help.find("\n      --experiment   open the experiment window beside the main window\n"),
            std::string::npos);
  EXPECT_NE(help.find("\n      --events=FILE  open the run explorer with a run of FILE (- for "
                      "standard\n"),
            std::string::npos);
  EXPECT_NE(help.find("\n      --run=K        the run of FILE to show, 1 to 4294967295; without "
                      "it the\n"),
            std::string::npos);
  EXPECT_NE(help.find("\n  -h, --help         display this help and exit\n"), std::string::npos);
  EXPECT_NE(help.find("\n      --version      output version information and exit\n"),
            std::string::npos);
  EXPECT_TRUE(help.ends_with("\n\nHow the simulation works: " VORLIK_MODEL_DOC "\n")) << help;
  std::size_t begin = 0;
  while (begin < help.size()) {
    const std::size_t end = help.find('\n', begin);
    // This must be an assertion: without a line end, end + 1 would wrap round to 0 and the loop
    // would start again from the top for ever.
    ASSERT_NE(end, std::string::npos) << "the help ends with a line end";
    // The length leaves out the line end and counts bytes, which equals columns only while the
    // help is plain ASCII.
    EXPECT_LE(end - begin, 79u) << help.substr(begin, end - begin);
    begin = end + 1;
  }
}

TEST(CommandLine, VersionGivesTheLicence) {
  // The version macro is joined into the literal when the test is compiled, so the first line
  // follows the build while the rest is fixed word for word.
  EXPECT_EQ(VersionText(),
            "vorlik " VORLIK_VERSION "\n"
            "Copyright (C) 2026 The Vorlik developers\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
}

// The arguments are the values of QT_QPA_PLATFORM, DISPLAY and WAYLAND_DISPLAY, in this order. An
// empty value counts as unset. A named platform is blamed before any display, as with "nosuch" and
// ":0", and when both displays are set the Wayland one is named first. Control bytes from the
// environment are escaped, just as in the parser's errors.
TEST(CommandLine, SaysWhyThereIsNoWindow) {
  const std::string hint = "; vorlik-cli runs without a display";
  EXPECT_EQ(NoDisplayText(nullptr, nullptr, nullptr),
            "cannot open the window: no display (DISPLAY and WAYLAND_DISPLAY are not set)" + hint);
  EXPECT_EQ(NoDisplayText("", "", ""), NoDisplayText(nullptr, nullptr, nullptr));
  EXPECT_EQ(NoDisplayText("nosuch", ":0", nullptr),
            "cannot open the window: the window system \"nosuch\" that QT_QPA_PLATFORM names "
            "did not start" +
                hint);
  EXPECT_EQ(NoDisplayText(nullptr, ":9\x1b", nullptr),
            "cannot open the window: no connection to the display \":9\\x1b\" (DISPLAY)" + hint);
  EXPECT_EQ(NoDisplayText(nullptr, ":9", "wayland-0"),
            "cannot open the window: no connection to the display \"wayland-0\" "
            "(WAYLAND_DISPLAY) or \":9\" (DISPLAY)" +
                hint);
}

// What one run of the program left behind. Out is read from the scratch file, so it tells nothing
// about a run whose output was sent elsewhere.
struct Result {
  int Status = -1; ///< the exit status; -1 when a signal ended the program
  std::string Out;
  std::string Err;
};

/// Runs the window program with args in an environment of env alone; standard output goes
/// to out (a file in a scratch directory unless given).
Result RunVorlik(const std::vector<std::string>& args, const std::vector<std::string>& env,
                 const char* out = nullptr) {
  // The process id keeps test programs that run at the same time apart. Within one program the
  // calls follow each other, and each removes the directory before it returns.
  const fs::path dir =
      fs::temp_directory_path() / ("vorlik-ui-cmdline-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path outFile = dir / "stdout.txt";
  const fs::path errFile = dir / "stderr.txt";
  // execve wants pointers to non-const characters but does not write through them. The pointers
  // refer to the strings in args, which must stay unchanged until the child has started.
  std::vector<char*> argv{const_cast<char*>(VORLIK_UI_PATH)};
  for (const std::string& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (const std::string& e : env) {
    envp.push_back(const_cast<char*>(e.c_str()));
  }
  envp.push_back(nullptr);
  // Both arrays are complete before the fork, so the child makes only plain system calls before it
  // becomes the program.
  const pid_t pid = ::fork();
  if (pid == 0) {
    // Opened before the change of directory, so a relative path in out is still taken from the
    // directory the tests run in.
    const int o =
        ::open(out != nullptr ? out : outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int e = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard input is empty, never the terminal the tests run from.
    const int i = ::open("/dev/null", O_RDONLY);
    // The program works in the scratch directory, so files it writes by relative name land there
    // and go with it. A failed setup ends with 127, as does a failed execve, and no test expects
    // that status. _exit leaves without flushing the buffers or running the exit handlers copied
    // from the test program.
    if (o < 0 || e < 0 || i < 0 || ::chdir(dir.c_str()) != 0) {
      ::_exit(127);
    }
    ::dup2(i, 0);
    ::dup2(o, 1);
    ::dup2(e, 2);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  Result r;
  // The status is 0 to 255 after a normal exit, so -1 cannot be mistaken for one.
  r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // The files are read only after the wait, when the program has ended and its output is complete.
  r.Out = test::ReadFile(outFile);
  r.Err = test::ReadFile(errFile);
  fs::remove_all(dir);
  return r;
}

// The sanitizers' settings pass through, so that the sanitize build checks the program too.
std::vector<std::string> BareEnvironment(std::vector<std::string> env = {}) {
  // A setting that is not present is left out instead of being passed as empty.
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) {
      env.push_back(std::string(name) + "=" + value);
    }
  }
  // Nothing else of the tests' own environment gets through, so DISPLAY and WAYLAND_DISPLAY are
  // unset in the child even when the tests run on a desktop.
  return env;
}

// The output must equal the text functions byte for byte, and the environment names no display, so
// an attempt to open a window first would show up as an error.
TEST(WindowProgram, HelpAndVersionNeedNoDisplay) {
  const Result help = RunVorlik({"--help"}, BareEnvironment());
  EXPECT_EQ(help.Status, 0);
  EXPECT_EQ(help.Out, HelpText());
  EXPECT_EQ(help.Err, "");
  const Result version = RunVorlik({"--version"}, BareEnvironment());
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, VersionText());
  EXPECT_EQ(version.Err, "");
}

// Writing to /dev/full fails with ENOSPC, which is error 28 on Linux. Since output may sit in a
// buffer, the failure can appear as late as the final flush, and the program must still notice it
// and exit with 1.
TEST(WindowProgram, AFullStandardOutputFails) {
  if (!fs::exists("/dev/full")) {
    GTEST_SKIP() << "this system has no /dev/full";
  }
  for (const char* option : {"--help", "--version"}) {
    const Result r = RunVorlik({option}, BareEnvironment(), "/dev/full");
    EXPECT_EQ(r.Status, 1) << option;
    EXPECT_EQ(r.Err, "vorlik: Cannot write standard output: No space left on device (error 28).\n")
        << option;
  }
}

TEST(WindowProgram, BadUsageExitsWith2) {
  // The offscreen platform would let a window open, so status 2 cannot be put down to a missing
  // display. The escape byte must reach the terminal only as the text \x1b.
  const Result r = RunVorlik({"--seed=1\x1b[2J"}, BareEnvironment({"QT_QPA_PLATFORM=offscreen"}));
  EXPECT_EQ(r.Status, 2);
  EXPECT_EQ(r.Out, "");
  EXPECT_EQ(r.Err, "vorlik: --seed: '1\\x1b[2J' is not an integer from 0 to 4294967295\n");
}

// A refused trace is reported on standard error, with its line, before any window opens:
// without a display the program would otherwise say that there is none.
TEST(WindowProgram, ARefusedTraceExitsWith1BeforeAnyWindow) {
  const fs::path dir =
      fs::temp_directory_path() / ("vorlik-ui-trace-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const std::string run = R"({"type":"run","format":"vorlik-trace/1","run":1,"seed":7,)"
                          R"("processes":2,"max_duration":500,"memory_kb":20,"max_segment_kb":16})"
                          "\n";
  // The unknown kind "x" is the only thing the test expects to be refused, hence the ":2:" after
  // the file name in the message.
  test::WriteFile(dir / "bad.jsonl", run + R"({"type":"event","run":1,"seq":1,"kind":"x"})");
  // One event that fits its run: at the start all 20 KB of memory are free. The file holds run 1
  // alone, so asking for run 2 must fail although the trace itself is readable.
  test::WriteFile(dir / "good.jsonl",
                  run + R"({"type":"event","run":1,"seq":1,"kind":"memory-init","clock":0,)"
                        R"("free_kb":20,"memory_kb":20})");
  const std::string bad = (dir / "bad.jsonl").string();
  const std::string good = (dir / "good.jsonl").string();
  const std::string missing = (dir / "missing.jsonl").string();
  const struct {
    std::vector<std::string> Args;
    std::string Err;
  } cases[] = {
      {{"--events", bad}, "vorlik: " + bad + ":2: unknown kind \"x\"\n"},
      {{"--events", missing}, "vorlik: " + missing + ": No such file or directory\n"},
      {{"--events", good, "--run", "2"},
       "vorlik: " + good + ": no run 2 in the file (it holds run 1)\n"},
  };
  for (const auto& c : cases) {
    // No display: had the file been taken, the program would say that it has none.
    const Result r = RunVorlik(c.Args, BareEnvironment());
    EXPECT_EQ(r.Status, 1) << c.Err;
    EXPECT_EQ(r.Out, "");
    EXPECT_EQ(r.Err, c.Err);
  }
  // An accepted file also ends with status 1 here, because there is no display. Only the message
  // tells the two outcomes apart.
  const Result taken = RunVorlik({"--events", good}, BareEnvironment());
  EXPECT_EQ(taken.Status, 1);
  EXPECT_EQ(taken.Err, "vorlik: " + NoDisplayText(nullptr, nullptr, nullptr) + "\n");
  // "-" is standard input, here an empty one.
  const Result standardInput = RunVorlik({"--events", "-"}, BareEnvironment());
  // RunVorlik connects standard input to /dev/null, so the reader meets the end of the input at
  // once.
  EXPECT_EQ(standardInput.Status, 1);
  EXPECT_EQ(standardInput.Err, "vorlik: standard input: the file holds no run (a trace begins "
                               "with a run record)\n");
  // The checks above do not stop the test when they fail, so the directory is removed in that case
  // too.
  fs::remove_all(dir);
}

// A FIFO named by --events is refused before it is opened: opening it for reading would wait
// for a writer for good. (Should it wait, a writer comes after 5 s, and the test fails.)
TEST(WindowProgram, AFifoIsRefusedBeforeItIsOpened) {
  const test::TempDirectory dir("vorlik-ui-fifo");
  const std::string fifo = (dir.Path() / "fifo.jsonl").string();
  // Without the FIFO the program would report a missing file instead, so there is no point in
  // going on.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Has to be started before the program, because RunVorlik does not return until the program has
  // ended.
  test::FifoRescue rescue(fifo);
  const Result r = RunVorlik({"--events", fifo}, BareEnvironment());
  rescue.Stop();
  EXPECT_EQ(r.Status, 1);
  EXPECT_EQ(r.Err, "vorlik: " + fifo +
                       ": a FIFO (named pipe), not a regular file: a trace is read from a file\n");
}

// Without a display the program says so in one line and exits 1: no core dump, none of
// Qt's own lines.
TEST(WindowProgram, WithoutADisplaySaysSoInOneLine) {
  // Env is added to the bare environment, and Line is the message without the program name. The
  // rows cover no display at all, a platform that does not exist, and a display that cannot be
  // reached.
  const struct {
    std::vector<std::string> Env;
    std::string Line;
  } cases[] = {
      {{}, NoDisplayText(nullptr, nullptr, nullptr)},
      {{"QT_QPA_PLATFORM=nosuch"}, NoDisplayText("nosuch", nullptr, nullptr)},
      {{"DISPLAY=:4711"}, NoDisplayText(nullptr, ":4711", nullptr)},
  };
  for (const auto& c : cases) {
    // The arguments are valid, so the run gets past the parser and fails at the window system.
    const Result r = RunVorlik({"--seed", "1"}, BareEnvironment(c.Env));
    const std::string what = ::testing::PrintToString(c.Env);
    // A program ended by a signal, such as an abort, would come back as -1 and fail here.
    EXPECT_EQ(r.Status, 1) << what;
    EXPECT_EQ(r.Out, "") << what;
    // The whole of standard error is compared, so even one additional line fails the test.
    EXPECT_EQ(r.Err, "vorlik: " + c.Line + "\n") << what;
  }
}

// A reader of vorlik.out or of an export (a FIFO) that quits early must not end the window
// program: once its window system is up, the program ignores SIGPIPE, so that the write
// fails with EPIPE and is reported in a box.
TEST(WindowProgram, IgnoresSigpipeOnceRunning) {
  const test::TempDirectory dir("vorlik-ui-sigpipe");
  // Settings are looked up in the temporary directory, so the run neither depends on the user's
  // own nor changes them.
  const std::string config = "XDG_CONFIG_HOME=" + dir.Path().string();
  std::vector<std::string> env = BareEnvironment({"QT_QPA_PLATFORM=offscreen", config});
  std::vector<char*> envp;
  // envp points into the strings of env, so env must not be changed between here and the fork.
  for (std::string& e : env) {
    envp.push_back(e.data());
  }
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(VORLIK_UI_PATH), nullptr};
  // RunVorlik cannot be used here: it waits for the program to end, and this one has to be looked
  // at while it is running.
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null < 0 || ::chdir(dir.Path().c_str()) != 0) {
      ::_exit(127);
    }
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execve(argv[0], argv, envp.data());
    ::_exit(127);
  }
  // A failed fork returns -1, and kill with -1 further down would send SIGKILL to every process
  // this user may signal. The test has to stop before that.
  ASSERT_GT(pid, 0);
  // SigIgn in /proc/PID/status is the mask of ignored signals, in hex; SIGPIPE is bit 13-1.
  const fs::path status = "/proc/" + std::to_string(pid) + "/status";
  bool ignored = false;
  // The steady clock does not move when the system time is set, so the limit remains 60 seconds.
  // Usually the loop ends much earlier, as soon as the signal is seen to be ignored.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ignored && std::chrono::steady_clock::now() < deadline) {
    const std::string text = test::ReadFile(status);
    const std::size_t at = text.find("SigIgn:\t");
    // The line may be missing if the status file could not be read, for instance. That counts as
    // not yet ignored, and the loop tries again.
    if (at != std::string::npos) {
      // The label with its tab is 8 characters long, and 16 hex digits follow, one bit for each of
      // 64 signals. SIGPIPE is 13, so a mask of 0000000000001000 shifted right by 12 leaves 1.
      const unsigned long long mask = std::stoull(text.substr(at + 8, 16), nullptr, 16);
      ignored = (mask >> (SIGPIPE - 1) & 1) != 0;
    }
    // Waits 10 ms between two looks, but not after the one that succeeded.
    if (!ignored) {
      ::usleep(10000);
    }
  }
  ::kill(pid, SIGKILL);
  // SIGKILL cannot be caught or ignored, so this wait comes to an end, and it also clears the dead
  // child from the process table.
  int wstatus = 0;
  ::waitpid(pid, &wstatus, 0);
  // Checked only after the kill and the wait, so a failure does not leave the window program
  // running.
  EXPECT_TRUE(ignored) << "the running program does not ignore SIGPIPE";
}

} // namespace
} // namespace vorlik::ui
