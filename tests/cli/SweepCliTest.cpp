// The runner's --sweep end to end: its files against single runs, the same bytes for every
// --jobs, and the command lines it refuses.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/cli/CliFixture.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/FileHelpers.h"

#include "cli/Options.h"
#include "cli/Sweep.h"

namespace fs = std::filesystem;

namespace {

using vorlik::test::Cli;
using vorlik::test::Entries;
using vorlik::test::ReadFile;
using vorlik::test::Result;
using vorlik::test::WriteFile;

class SweepCli : public Cli {};

/// The text after the first line (the header).
std::string DataRows(const std::string& csv) {
  const std::size_t end = csv.find("\r\n");
  return end == std::string::npos ? std::string() : csv.substr(end + 2);
}

// Each totals row is what a single run writes for its seed and point; the seeds wrap at 2^32;
// the grid is in row order (s, then n within it).
TEST_F(SweepCli, TotalsRowsAreTheSingleRunsRowsByteForByte) {
  const Result r = Run({"--sweep", "s=8:20:12,n=2:3:1", "--seeds", "3", "--seed", "4294967294",
                        "-d", "300", "-m", "40", "--totals", "t.csv"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // No seed line with --seed, no progress without a terminal: only what the sweep will do.
  EXPECT_EQ(r.Err, "sweep: 12 runs (4 points of 3 seeds); at most 1.6 kB to 't.csv'\n");
  std::string expected;
  for (const char* s : {"8", "20"}) {
    for (const char* n : {"2", "3"}) {
      for (const char* seed : {"4294967294", "4294967295", "0"}) {
        const Result one = Run({"--seed", seed, "-n", n, "-d", "300", "-m", "40", "-s", s,
                                "--totals", "-", "-o", "/dev/null"});
        ASSERT_EQ(one.Status, 0) << one.Err;
        expected += DataRows(one.Out);
      }
    }
  }
  const std::string totals = ReadFile(Dir / "t.csv");
  EXPECT_TRUE(totals.starts_with("run,seed,processes,")) << totals;
  EXPECT_EQ(DataRows(totals), expected);
  EXPECT_FALSE(fs::exists(Dir / "vorlik.out")) << "a sweep writes no log";
}

// A sweep over policies: each row is the row that the runner writes for that run under that
// model alone, the model's columns included, and the summary carries the model's columns
// after the swept parameter's, in grid order.
TEST_F(SweepCli, APolicySweepsRowsAreTheVariantsRows) {
  const Result r = Run({"--sweep", "fit=best,first,m=20:40:20", "--memory-model", "sound",
                        "--scheduler", "srtf", "--quantum", "9", "--seeds", "2", "--seed", "7",
                        "-n", "4", "--totals", "t.csv", "--sweep-summary", "s.csv"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  std::string expected;
  for (const char* fit : {"best", "first"}) {
    for (const char* m : {"20", "40"}) {
      for (const char* seed : {"7", "8"}) {
        const Result one =
            Run({"--seed", seed, "-n", "4", "-m", m, "--memory-model", "sound", "--fit", fit,
                 "--scheduler", "srtf", "--quantum", "9", "--totals", "-", "-o", "/dev/null"});
        ASSERT_EQ(one.Status, 0) << one.Err;
        EXPECT_TRUE(one.Out.ends_with(",srtf,9,design,sound," + std::string(fit) + "\r\n"))
            << one.Out;
        expected += DataRows(one.Out);
      }
    }
  }
  const std::string totals = ReadFile(Dir / "t.csv");
  EXPECT_TRUE(totals.starts_with("run,seed,processes,max_duration,memory_kb,max_segment_kb,lines,"
                                 "end_clock,finished,removed,turns,faults,swaps,shortages,"
                                 "address_errors,peak_used_kb,overcommitted,scheduler,quantum,"
                                 "dispatch,memory_model,fit\r\n"))
      << totals;
  EXPECT_EQ(DataRows(totals), expected);
  const std::vector<std::string> summary = vorlik::test::SplitLines(ReadFile(Dir / "s.csv"));
  ASSERT_EQ(summary.size(), 5u);
  EXPECT_TRUE(summary[0].starts_with("memory_kb,scheduler,quantum,dispatch,memory_model,fit,runs,"
                                     "lines_mean,"));
  const char* points[] = {"20,srtf,9,design,sound,best,2,", "40,srtf,9,design,sound,best,2,",
                          "20,srtf,9,design,sound,first,2,", "40,srtf,9,design,sound,first,2,"};
  for (std::size_t i = 0; i < std::size(points); ++i) {
    EXPECT_TRUE(summary[i + 1].starts_with(points[i])) << summary[i + 1];
  }
  // The standard scheduler among the swept ones gets its model's columns too.
  const Result rr =
      Run({"--sweep", "scheduler=rr,fcfs", "--seeds", "1", "--seed", "3", "--totals", "-"});
  ASSERT_EQ(rr.Status, 0) << rr.Err;
  const std::vector<std::string> rows = vorlik::test::SplitLines(rr.Out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_TRUE(rows[1].ends_with(",rr,25,design,design,")) << rows[1];
  EXPECT_TRUE(rows[2].ends_with(",fcfs,25,design,design,")) << rows[2];
}

TEST_F(SweepCli, SameBytesForEveryNumberOfJobs) {
  const std::vector<std::string> sweep = {"--sweep", "m=10:100:30", "--seeds", "250",
                                          "--seed",  "17",          "-n",      "8"};
  std::string totals;
  std::string summary;
  for (const char* jobs : {"1", "2", "3", "8", "64"}) {
    std::vector<std::string> args = sweep;
    args.insert(args.end(), {"--jobs", jobs, "--totals", "t.csv", "--sweep-summary", "s.csv"});
    const Result r = Run(args);
    ASSERT_EQ(r.Status, 0) << jobs << r.Err;
    if (totals.empty()) {
      totals = ReadFile(Dir / "t.csv");
      summary = ReadFile(Dir / "s.csv");
      continue;
    }
    EXPECT_TRUE(ReadFile(Dir / "t.csv") == totals) << "--jobs " << jobs;
    EXPECT_EQ(ReadFile(Dir / "s.csv"), summary) << "--jobs " << jobs;
  }
  // 4 points of 250 runs, and the header.
  EXPECT_EQ(std::count(totals.begin(), totals.end(), '\n'), 1001);
  EXPECT_EQ(std::count(summary.begin(), summary.end(), '\n'), 5);
  EXPECT_TRUE(summary.starts_with("memory_kb,runs,lines_mean,")) << summary;
  EXPECT_NE(summary.find("\r\n100,250,"), std::string::npos) << summary;
  // The standard output carries the same bytes.
  std::vector<std::string> args = sweep;
  args.insert(args.end(), {"--sweep-summary", "-"});
  const Result out = Run(args);
  EXPECT_EQ(out.Status, 0) << out.Err;
  EXPECT_EQ(out.Out, summary);
}

// --csv-dialect ru: the byte-order mark, semicolons and decimal commas in both files.
TEST_F(SweepCli, RussianCsvDialect) {
  const std::vector<std::string> sweep = {
      "--sweep", "n=2:4:2,m=10:30:20", "--seeds", "7", "--seed", "3", "--totals",
      "t.csv",   "--sweep-summary",    "s.csv"};
  ASSERT_EQ(Run(sweep).Status, 0);
  const std::string totals = ReadFile(Dir / "t.csv");
  const std::string summary = ReadFile(Dir / "s.csv");
  std::vector<std::string> args = sweep;
  args.insert(args.end(), {"--csv-dialect", "ru"});
  const Result r = Run(args);
  ASSERT_EQ(r.Status, 0) << r.Err;
  for (const auto& [plain, name] : {std::pair{totals, "t.csv"}, std::pair{summary, "s.csv"}}) {
    std::string swapped = plain;
    for (char& c : swapped) {
      c = c == ',' ? ';' : c == '.' ? ',' : c;
    }
    EXPECT_EQ(ReadFile(Dir / name), "\xEF\xBB\xBF" + swapped) << name;
  }
  EXPECT_NE(summary.find('.'), std::string::npos) << "the summary has decimals to change";
}

// A summary of one seed has no spread; the clock's seed is reported and is the first row's.
TEST_F(SweepCli, OneSeedFromTheClock) {
  const Result r =
      Run({"--sweep", "n=1:1:1", "--seeds", "1", "--totals", "t.csv", "--sweep-summary", "s.csv"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_TRUE(r.Err.starts_with("seed: ")) << r.Err;
  const std::string seed = r.Err.substr(6, r.Err.find('\n') - 6);
  EXPECT_TRUE(DataRows(ReadFile(Dir / "t.csv")).starts_with("1," + seed + ",1,500,100,16,"));
  const std::string row = DataRows(ReadFile(Dir / "s.csv"));
  EXPECT_TRUE(row.starts_with("1,1,")) << row;
  // Every sd and interval of the single run is 0: the fields after n and runs, in threes.
  std::vector<std::string> fields;
  for (std::size_t at = 0; at <= row.size();) {
    const std::size_t end = std::min(row.find_first_of(",\r", at), row.size());
    fields.push_back(row.substr(at, end - at));
    at = end + 1;
    if (end < row.size() && row[end] == '\r') {
      break;
    }
  }
  ASSERT_EQ(fields.size(), 2u + 3 * 10 + 1) << row;
  for (std::size_t m = 0; m < 10; ++m) {
    EXPECT_EQ(fields[3 + 3 * m], "0.0000") << m;
    EXPECT_EQ(fields[4 + 3 * m], "0.0000") << m;
  }
}

TEST_F(SweepCli, RefusedCommandLinesSayWhyAndWriteNothing) {
  struct Case {
    std::vector<std::string> Args;
    std::string Says;
  };
  const Case cases[] = {
      {{"--sweep", "m=20:10:5"}, "--sweep: 'm=20:10:5' is an empty range"},
      {{"--sweep", "m=1:2:0"}, "--sweep: 'm=1:2:0' has a step of 0"},
      {{"--sweep", "n=1:51:1"},
       "--sweep: 'n=1:51:1' goes beyond the values of -n, 1 to 50: 51 is more than 50"},
      {{"--sweep", "m=1:99999999999:1"},
       "'m=1:99999999999:1' goes beyond the values of -m, 0 to 4294967295: 99999999999 is more "
       "than 4294967295"},
      {{"--sweep", "m=0:4294967295:1"},
       "'m=0:4294967295:1' has 4294967296 points, more than 10000"},
      {{"--sweep", "d=10:50:10"}, "--sweep: 'd=10:50:10' goes beyond the values of -d"},
      {{"--sweep", "s=1:9:1"}, "--sweep: 's=1:9:1' goes beyond the values of -s"},
      {{"--sweep", "m=0:10000:1"}, "has 10001 points, more than 10000"},
      {{"--sweep", "m=1:100:1,n=1:50:2,"}, "is not P=FROM:TO:STEP"},
      {{"--sweep", "q=1:2:1"}, "--sweep: 'q=1:2:1' is not P=FROM:TO:STEP"},
      {{"--sweep", "m=1:2:1,m=3:4:1"}, "sweeps one parameter twice"},
      {{"--sweep", "fit=first,best"},
       "--sweep: 'fit=first,best' sweeps the fit, which only --memory-model sound has"},
      {{"--sweep", "quantum=5:50:5", "--scheduler", "fcfs"},
       "--sweep: 'quantum=5:50:5' sweeps the quantum, which --scheduler fcfs does not use"},
      {{"--sweep", "scheduler=rr,sjf", "--quantum", "5"},
       "--sweep: 'scheduler=rr,sjf' sweeps sjf, which keeps the processor until the process "
       "ends and takes no quantum"},
      {{"--sweep", "scheduler=srtf,rr", "--scheduler", "rr"},
       "option --scheduler cannot be used with --sweep scheduler=...: the sweep sets it"},
      {{"--sweep", "scheduler=rr,lifo"},
       "--sweep: 'scheduler=rr,lifo' names 'lifo', which is not rr, fcfs, sjf or srtf"},
      {{"--sweep"}, "option --sweep needs a grid"},
      {{"--sweep", "m=1:2:1", "-o", "x.out"}, "option -o/--output cannot be used with --sweep"},
      {{"--sweep", "m=1:2:1", "--runs", "1"}, "option --runs cannot be used with --sweep"},
      {{"--sweep", "m=1:2:1", "--print"}, "option --print cannot be used with --sweep"},
      {{"--sweep", "m=1:2:1", "--events", "e"}, "option --events cannot be used with --sweep"},
      {{"--sweep", "m=1:2:1", "--stats", "e"}, "option --stats cannot be used with --sweep"},
      {{"--sweep", "m=1:2:1", "--summary"}, "option --summary cannot be used with --sweep"},
      {{"--sweep", "m=1:2:1", "--quiz", "3"}, "option --quiz cannot be used with --sweep"},
      {{"--sweep", "m=1:2:1", "--student", "Anna"}, "option --student cannot be used with --sweep"},
      {{"--sweep", "m=1:2:1", "--grade", "g.txt"}, "option --grade cannot be used with --sweep"},
      {{"--sweep", "m=1:2:1"}, "option --sweep needs --totals or --sweep-summary"},
      {{"--sweep-summary", "s.csv"}, "option --sweep-summary needs --sweep"},
      {{"--seeds", "0"}, "--seeds: '0' is not an integer from 1 to 1000000"},
      {{"--seeds", "1000001"}, "--seeds: '1000001' is not an integer from 1 to 1000000"},
      {{"--jobs", "0"}, "--jobs: '0' is not an integer from 1 to 1024"},
      {{"--sweep", "m=1:2:1", "--totals", "-", "--sweep-summary", "-"},
       "cannot both write to standard output"},
      {{"--sweep", "m=1:2:1", "--totals", "t.csv", "--sweep-summary", "./t.csv"},
       "name the same file"},
  };
  for (const Case& c : cases) {
    WriteFile(Dir / "t.csv", "previous");
    std::vector<std::string> args = {"--seed", "1", "--totals", "t.csv"};
    if (c.Says.find("--totals") != std::string::npos ||
        c.Says.find("standard output") != std::string::npos ||
        c.Says.find("same file") != std::string::npos) {
      args.resize(2);
    }
    args.insert(args.end(), c.Args.begin(), c.Args.end());
    const Result r = Run(args);
    const std::string label = c.Args.front() + " " + (c.Args.size() > 1 ? c.Args[1] : "");
    EXPECT_EQ(r.Status, 2) << label;
    EXPECT_EQ(r.Err.rfind("vorlik-cli: ", 0), 0u) << label << r.Err;
    EXPECT_NE(r.Err.find(c.Says), std::string::npos) << label << ": " << r.Err;
    EXPECT_EQ(r.Out, "") << label;
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"t.csv"}) << label;
    EXPECT_EQ(ReadFile(Dir / "t.csv"), "previous") << label;
  }
}

// A sweep may write its files under the log's name, which it does not write; the log that
// is there stays.
TEST_F(SweepCli, LeavesTheLogAlone) {
  WriteFile(Dir / "vorlik.out", "the log");
  const Result r =
      Run({"--seed", "1", "--sweep", "m=10:20:10", "--seeds", "2", "--sweep-summary", "s.csv"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(ReadFile(Dir / "vorlik.out"), "the log");
  const Result named = Run(
      {"--seed", "1", "--sweep", "m=10:20:10", "--seeds", "2", "--sweep-summary", "vorlik.out"});
  ASSERT_EQ(named.Status, 0) << named.Err;
  EXPECT_EQ(ReadFile(Dir / "vorlik.out"), ReadFile(Dir / "s.csv"));
}

// Interrupted (Ctrl+C) or killed, a sweep leaves both files as they were.
TEST_F(SweepCli, AnInterruptedSweepLeavesTheFilesAsTheyWere) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    WriteFile(Dir / "t.csv", "KNOWN");
    WriteFile(Dir / "s.csv", "KNOWN");
    const pid_t pid = Spawn({"--seed", "1", "--sweep", "m=10:200:10", "--seeds", "1000000",
                             "--jobs", "2", "--totals", "t.csv", "--sweep-summary", "s.csv"});
    // Once the runner holds the lock of the second file, both are open and it is running.
    // (A deadline far beyond any start-up, so that a loaded machine does not fail it.)
    bool held = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!held && std::chrono::steady_clock::now() < deadline) {
      const int fd = ::open((Dir / "s.csv").c_str(), O_RDONLY | O_CLOEXEC);
      held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      ::close(fd);
      if (!held) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    EXPECT_TRUE(held) << "the runner never opened s.csv";
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const auto sent = std::chrono::steady_clock::now();
    ::kill(pid, signal);
    const Result r = Wait(pid);
    // The whole sweep takes minutes: ending well before that means the signal ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - sent, std::chrono::seconds(30));
    EXPECT_EQ(r.Signal, signal);
    EXPECT_EQ(ReadFile(Dir / "t.csv"), "KNOWN");
    EXPECT_EQ(ReadFile(Dir / "s.csv"), "KNOWN");
    EXPECT_EQ(Entries(Dir), (std::vector<std::string>{"s.csv", "t.csv"}));
  }
}

// A file that cannot be written whole (a full disk) is reported, and neither file changes:
// the other is not committed without it.
TEST_F(SweepCli, AFullDiskLeavesBothFilesAsTheyWere) {
  WriteFile(Dir / "t.csv", "KNOWN");
  WriteFile(Dir / "s.csv", "KNOWN");
  vorlik::test::Launch small;
  small.FileSizeLimit = 4096; // the totals of 200 runs are longer, the summary shorter
  const Result r = Run({"--seed", "1", "--sweep", "m=10:20:10", "--seeds", "100", "--sweep-summary",
                        "s.csv", "--totals", "t.csv"},
                       small);
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("\"t.csv\": File too large"), std::string::npos) << r.Err;
  EXPECT_EQ(ReadFile(Dir / "t.csv"), "KNOWN");
  EXPECT_EQ(ReadFile(Dir / "s.csv"), "KNOWN");
  EXPECT_EQ(Entries(Dir), (std::vector<std::string>{"s.csv", "t.csv"}));
}

/// The runner in dir with its standard error on a terminal, whose screen the test reads.
class OnTerminal {
public:
  OnTerminal(const fs::path& dir, const std::vector<std::string>& args) {
    if (::openpty(&Master_, &Slave_, nullptr, nullptr, nullptr) != 0) {
      return;
    }
    Pid = ::fork();
    if (Pid == 0) {
      // As on a terminal, whatever the test was started with (a background job ignores
      // SIGINT).
      std::signal(SIGINT, SIG_DFL);
      std::signal(SIGTERM, SIG_DFL);
      ::dup2(Slave_, STDERR_FILENO);
      ::close(Master_);
      if (::chdir(dir.c_str()) != 0) {
        ::_exit(127);
      }
      std::vector<char*> argv{const_cast<char*>(VORLIK_CLI_PATH)};
      for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(VORLIK_CLI_PATH, argv.data());
      ::_exit(127);
    }
    ::close(Slave_);
  }
  OnTerminal(const OnTerminal&) = delete;
  OnTerminal& operator=(const OnTerminal&) = delete;
  ~OnTerminal() {
    if (Pid > 0 && !Waited_) {
      ::kill(Pid, SIGKILL);
      ::waitpid(Pid, nullptr, 0);
    }
    if (Master_ >= 0) {
      ::close(Master_);
    }
  }

  /// Reads the screen until it shows what, or until the runner has gone when what is empty;
  /// false after a minute without it.
  bool ReadUntil(std::string_view what = {}) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (what.empty() || Shown.find(what) == std::string::npos) {
      pollfd p{Master_, POLLIN, 0};
      if (::poll(&p, 1, 100) > 0) {
        char buf[4096];
        const ssize_t n = ::read(Master_, buf, sizeof buf);
        if (n <= 0) {
          return what.empty(); // the runner has gone and closed the terminal
        }
        Shown.append(buf, static_cast<std::size_t>(n));
      }
      if (std::chrono::steady_clock::now() > deadline) {
        return false;
      }
    }
    return true;
  }

  /// Waits for the runner to end; its wait status.
  int Wait() {
    int status = 0;
    ::waitpid(Pid, &status, 0);
    Waited_ = true;
    return status;
  }

  pid_t Pid = -1;
  std::string Shown; ///< every byte written to the terminal

private:
  int Master_ = -1;
  int Slave_ = -1;
  bool Waited_ = false;
};

// On a terminal, standard error shows the progress, and the line is cleared at the end; the
// files are the same as without one.
TEST_F(SweepCli, ProgressOnATerminalOnly) {
  OnTerminal tty(Dir, {"--sweep", "m=10:200:10", "--seeds", "5000", "--seed", "1", "--jobs", "2",
                       "--sweep-summary", "tty.csv"});
  ASSERT_GT(tty.Pid, 0);
  EXPECT_TRUE(tty.ReadUntil()) << "the runner did not end";
  const int status = tty.Wait();
  const std::string& shown = tty.Shown;
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << shown;
  EXPECT_TRUE(shown.starts_with("sweep: 100000 runs (20 points of 5000 seeds)")) << shown;
  EXPECT_NE(shown.find("\rpoints "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" runs/s, "), std::string::npos) << shown;
  EXPECT_TRUE(shown.ends_with("\r\033[K")) << shown;
  const Result plain = Run(
      {"--sweep", "m=10:200:10", "--seeds", "5000", "--seed", "1", "--sweep-summary", "plain.csv"});
  ASSERT_EQ(plain.Status, 0);
  EXPECT_EQ(plain.Err, "sweep: 100000 runs (20 points of 5000 seeds); at most 11.0 kB to "
                       "'plain.csv'\n");
  EXPECT_EQ(ReadFile(Dir / "tty.csv"), ReadFile(Dir / "plain.csv"));
}

// Ended by a signal, a sweep erases its progress line on its way out, and the signal still
// ends it (a shell shows the status 128 + the signal's number).
TEST_F(SweepCli, AnInterruptedSweepErasesItsProgressLine) {
  for (const int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    OnTerminal tty(Dir, {"--sweep", "m=10:200:10", "--seeds", "1000000", "--seed", "1", "--jobs",
                         "2", "--sweep-summary", "s.csv"});
    ASSERT_GT(tty.Pid, 0);
    // A line that only the progress itself draws.
    ASSERT_TRUE(tty.ReadUntil(" left\033[K")) << tty.Shown;
    ::kill(tty.Pid, signal);
    EXPECT_TRUE(tty.ReadUntil()) << "the runner did not end";
    const int status = tty.Wait();
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
    EXPECT_TRUE(tty.Shown.ends_with(" left\033[K\r\033[K")) << tty.Shown;
    EXPECT_FALSE(fs::exists(Dir / "s.csv"));
  }
}

// On a file system of 64 KB, a sweep whose totals may take more is refused before any run,
// with the figures, and writes nothing; one that fits is played. (Where no private mount
// can be made, the refusal is covered by SweepSize.RefusedWhenTheFilesDoNotFit alone.)
TEST_F(SweepCli, RefusedWhenTheTotalsWouldNotFit) {
  fs::create_directory(Dir / "small");
  const auto onSmall = [](const char* size) {
    return vorlik::test::Launch{.Wrapper = {"unshare", "-m", "--propagation", "private", "sh", "-c",
                                            std::string("mount -t tmpfs -o size=") + size +
                                                " tmpfs small || exit 125; exec \"$0\" \"$@\""}};
  };
  const std::vector<std::string> sweep = {"--seed",  "1",    "--sweep",  "m=10:200:10",
                                          "--seeds", "1000", "--totals", "small/t.csv"};
  const Result r = Run(sweep, onSmall("64k"));
  if (r.Status == 125 || r.Status == 127 || (r.Status == 1 && r.Err.starts_with("unshare"))) {
    GTEST_SKIP() << "SKIPPED: no private mount namespace here (unshare -m, mount -t tmpfs): "
                 << r.Err;
  }
  EXPECT_EQ(r.Status, 1) << r.Err;
  EXPECT_EQ(r.Err, "sweep: 20000 runs (20 points of 1000 seeds); at most 2.3 MB to "
                   "'small/t.csv'\n"
                   "vorlik-cli: --totals 'small/t.csv' would take up to 2.3 MB (2269022 bytes), "
                   "more than the 65.5 kB (65536 bytes) free there; sweep fewer points or seeds, "
                   "or write elsewhere\n");
  EXPECT_TRUE(fs::is_empty(Dir / "small"));
  const Result fits = Run(sweep, onSmall("4m"));
  EXPECT_EQ(fits.Status, 0) << fits.Err;
}

// However many threads are asked for, no more run than there are online cores: more would
// only take turns on them (1024 were 160 times slower).
TEST_F(SweepCli, NoMoreThreadsThanOnlineCores) {
  const long cores = ::sysconf(_SC_NPROCESSORS_ONLN);
  const pid_t pid = Spawn({"--sweep", "m=10:200:10", "--seeds", "1000000", "--seed", "1", "--jobs",
                           "1024", "--sweep-summary", "s.csv"});
  // The most threads the process has while the sweep plays (its own one besides the
  // workers): once the workers have started, for a while longer.
  const auto threads = [pid] {
    const std::string status = ReadFile("/proc/" + std::to_string(pid) + "/status");
    const std::size_t at = status.find("\nThreads:");
    return at == std::string::npos ? 0l : std::stol(status.substr(at + 9));
  };
  long most = 0;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (most <= 1 && std::chrono::steady_clock::now() < deadline) {
    most = threads();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  for (int i = 0; i < 50; ++i) {
    most = std::max(most, threads());
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
  }
  ::kill(pid, SIGTERM);
  const Result r = Wait(pid);
  EXPECT_EQ(r.Signal, SIGTERM) << r.Err;
  EXPECT_GT(most, 1) << "the sweep never started its threads";
  EXPECT_LE(most, cores + 1);
}

vorlik::cli::ParseResult Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "vorlik-cli");
  std::vector<char*> argv;
  for (auto& a : args) {
    argv.push_back(a.data());
  }
  argv.push_back(nullptr);
  return vorlik::cli::ParseOptions(static_cast<int>(args.size()), argv.data());
}

TEST(SweepSize, ByteSizesForPeople) {
  const struct {
    std::uint64_t Bytes;
    const char* Up;
    const char* Down;
  } cases[] = {
      {0, "0 bytes", "0 bytes"},
      {1, "1 byte", "1 byte"},
      {999, "999 bytes", "999 bytes"},
      {1000, "1.0 kB", "1.0 kB"},
      {1001, "1.1 kB", "1.0 kB"},
      {99999, "100.0 kB", "99.9 kB"},
      {100000, "100 kB", "100 kB"},
      {999999, "1000 kB", "999 kB"},
      {1000000, "1.0 MB", "1.0 MB"},
      {1177782960162, "1.2 TB", "1.1 TB"},
      {18446744073709551615u, "18.5 EB", "18.4 EB"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vorlik::cli::ByteSize(c.Bytes, true), c.Up) << c.Bytes;
    EXPECT_EQ(vorlik::cli::ByteSize(c.Bytes, false), c.Down) << c.Bytes;
  }
}

// The space a sweep needs against the space free, given: files on one file system count
// together, and a file that no space limits never counts.
TEST(SweepSize, RefusedWhenTheFilesDoNotFit) {
  using vorlik::cli::SweepFile;
  const SweepFile totals{"--totals", "t.csv", 5000, true, 4000, 1};
  const SweepFile summary{"--sweep-summary", "s.csv", 300, true, 6000, 1};
  const struct {
    std::vector<SweepFile> Files;
    std::string Error;
  } cases[] = {
      {{totals},
       "--totals 't.csv' would take up to 5.0 kB (5000 bytes), more than the 4.0 kB "
       "(4000 bytes) free there; sweep fewer points or seeds, or write elsewhere"},
      {{{"--totals", "t.csv", 4000, true, 4000, 1}}, ""},
      {{{"--totals", "-", 5000, false, 0, 0}}, ""},
      {{{"--totals", "/dev/null", 5000, false, 0, 0}, summary}, ""},
      // Each fits alone, not both on one file system.
      {{{"--totals", "t.csv", 5800, true, 6000, 1}, summary},
       "--totals 't.csv' and --sweep-summary 's.csv' would take up to 6.1 kB (6100 bytes), more "
       "than the 6.0 kB (6000 bytes) free there; sweep fewer points or seeds, or write "
       "elsewhere"},
      {{{"--totals", "t.csv", 5800, true, 6000, 2}, summary}, ""},
      {{{"--totals", "t.csv", 200, true, 6000, 2}, {"--sweep-summary", "s.csv", 300, true, 299, 3}},
       "--sweep-summary 's.csv' would take up to 300 bytes, more than the 299 bytes free there; "
       "sweep fewer points or seeds, or write elsewhere"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vorlik::cli::SweepSpaceError(c.Files), c.Error) << c.Files.size();
  }
}

TEST(SweepSize, NoMoreThreadsThanCores) {
  const struct {
    std::uint32_t Asked;
    unsigned Cores;
    unsigned Threads;
  } cases[] = {{0, 15, 15}, {1024, 15, 15}, {4, 15, 4}, {1, 1, 1}, {0, 0, 1}, {8, 0, 1}};
  for (const auto& c : cases) {
    EXPECT_EQ(vorlik::cli::SweepThreads(c.Asked, c.Cores), c.Threads) << c.Asked << " " << c.Cores;
  }
}

// The new options leave the older ones' abbreviations as they were: "--see" is still --seed
// and "--s" is ambiguous among the same options (none of the sweep's); the new ones have
// their own beginnings.
TEST(SweepOptions, OlderAbbreviationsKeepTheirMeaning) {
  const vorlik::cli::ParseResult r =
      Parse({"--see", "7", "--sweep=m=1:2:1", "--seeds", "3", "--j", "2", "--sweep-s", "s.csv"});
  ASSERT_EQ(r.Error, "");
  EXPECT_EQ(r.Opts.Seed, 7u);
  EXPECT_EQ(r.Opts.Sweep, "m=1:2:1");
  EXPECT_EQ(r.Opts.Seeds, 3u);
  EXPECT_EQ(r.Opts.Jobs, 2u);
  EXPECT_EQ(r.Opts.SweepSummary, "s.csv");
  EXPECT_EQ(Parse({"--s=3"}).Error, "option '--s' is ambiguous; it could be --segment, --seed, "
                                    "--stats, --summary or --student");
  EXPECT_EQ(Parse({"--sweep", "m=1:2:1", "--sweep-summary", "s.csv", "--swe", "m=1:2:1"}).Error,
            "option '--swe' is ambiguous; it could be --sweep or --sweep-summary");
}

} // namespace
