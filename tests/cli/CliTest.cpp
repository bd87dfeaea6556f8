// The runner end to end, as a process: its exit status, its messages and the bytes it writes.
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/cli/CliFixture.h"
#include "tests/support/FileHelpers.h"

#include "log/Cp1251.h"

namespace fs = std::filesystem;

namespace {

using vorlik::test::Cli;
using vorlik::test::Entries;
using vorlik::test::Launch;
using vorlik::test::ReadFile;
using vorlik::test::Result;
using vorlik::test::WriteFile;

TEST_F(Cli, WritesTheLogInCodePage1251ToTheDefaultFile) {
  const Result r = Run({"--seed", "1"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  EXPECT_EQ(r.Out, "");
  const std::string file = ReadFile(Dir / "vorlik.out");
  // "Инициализация памяти, доступно 100 Кбайт" in code page 1251, no byte-order mark.
  EXPECT_EQ(file.substr(0, 2), "\xC8\xED");
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  EXPECT_NE(
      vorlik::Cp1251ToUtf8(file).find("Execute    : Процесс 1 получил процессор, время 56\r\n"),
      std::string::npos);
}

TEST_F(Cli, PrintShowsEachRunAsUtf8AndTheFileHoldsTheLast) {
  const Result one = Run({"--seed", "77", "-o", "one.out", "--print"});
  ASSERT_EQ(one.Status, 0) << one.Err;
  EXPECT_EQ(one.Out, vorlik::Cp1251ToUtf8(ReadFile(Dir / "one.out")));

  const Result two = Run({"--seed", "77", "--runs", "2", "-o", "two.out", "--print"});
  ASSERT_EQ(two.Status, 0) << two.Err;
  const std::string second = vorlik::Cp1251ToUtf8(ReadFile(Dir / "two.out"));
  // The first run of the sequence is the one-run log; the second one differs and is the file.
  EXPECT_EQ(two.Out, one.Out + second);
  EXPECT_NE(second, one.Out);
}

TEST_F(Cli, WithoutASeedItReportsTheClockSeedForAReplay) {
  const Result r = Run({"-o", "clock.out"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  ASSERT_EQ(r.Err.rfind("seed: ", 0), 0u) << r.Err;
  const std::string seed = r.Err.substr(6, r.Err.find('\n') - 6);
  const Result replay = Run({"--seed", seed, "-o", "replay.out"});
  ASSERT_EQ(replay.Status, 0) << replay.Err;
  EXPECT_EQ(ReadFile(Dir / "replay.out"), ReadFile(Dir / "clock.out"));
}

TEST_F(Cli, BadUsageExitsTwoAndLeavesTheFileUntouched) {
  const std::vector<std::vector<std::string>> cases = {{"-n", "0"},     {"-d", "abc"},
                                                       {"--memory=-1"}, {"-s", "4294967296"},
                                                       {"--runs"},      {"--nope"},
                                                       {"--help=x"},    {"--print=1"},
                                                       {"--version=1"}, {"--p"},
                                                       {"-\x01"},       {"--seed", "1", "stray"},
                                                       {"-o"},          {"--print", "--help=x"}};
  for (const auto& args : cases) {
    WriteFile(Dir / "vorlik.out", "previous run");
    const Result r = Run(args);
    EXPECT_EQ(r.Status, 2) << args.front();
    EXPECT_EQ(r.Out, "") << args.front();
    EXPECT_EQ(r.Err.find('\x01'), std::string::npos) << r.Err;
    EXPECT_NE(r.Err.find("vorlik-cli: "), std::string::npos);
    EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << r.Err;
    EXPECT_EQ(ReadFile(Dir / "vorlik.out"), "previous run");
  }
}

TEST_F(Cli, AnOutputFileErrorExitsOneWithItsCauseAndName) {
  fs::create_directory(Dir / "taken");
  const Result dir = Run({"--seed", "1", "-o", "taken"});
  EXPECT_EQ(dir.Status, 1);
  EXPECT_NE(dir.Err.find("\"taken\""), std::string::npos) << dir.Err;
  EXPECT_NE(dir.Err.find("Is a directory"), std::string::npos) << dir.Err;

  // Another program holds the file: refused, its content kept.
  WriteFile(Dir / "held.out", "someone else's");
  const int fd = ::open((Dir / "held.out").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  const Result held = Run({"--seed", "1", "-o", "held.out"});
  ::close(fd);
  EXPECT_EQ(held.Status, 1);
  EXPECT_NE(held.Err.find("in use by another program"), std::string::npos) << held.Err;
  EXPECT_EQ(ReadFile(Dir / "held.out"), "someone else's");

  fs::create_symlink("/dev/full", Dir / "full.out");
  const Result full = Run({"--seed", "1", "-o", "full.out"});
  EXPECT_EQ(full.Status, 1);
  EXPECT_NE(full.Err.find("No space left on device"), std::string::npos) << full.Err;
}

// A runner whose standard output is a FIFO that the test reads: it waits in its --print
// output until the test reads on, so that the test can act in the middle of its run.
class HeldRunner {
public:
  explicit HeldRunner(const fs::path& fifo) : Fifo_(fifo.string()), Err_(Fifo_ + ".err") {
    if (::mkfifo(Fifo_.c_str(), 0600) != 0) {
      ADD_FAILURE() << "mkfifo " << Fifo_;
    }
  }
  /// How to spawn the runner: its standard output is the FIFO, its standard error a file
  /// beside it.
  Launch How() const { return {.Stdout = Fifo_.c_str(), .Stderr = Err_.c_str()}; }
  /// Takes the runner spawned with How.
  void Take(pid_t pid) {
    Pid_ = pid;
    Reader_ = ::open(Fifo_.c_str(), O_RDONLY | O_CLOEXEC); // meets the runner's open
  }
  ~HeldRunner() {
    if (Reader_ >= 0) {
      ::close(Reader_);
    }
  }
  HeldRunner(const HeldRunner&) = delete;
  HeldRunner& operator=(const HeldRunner&) = delete;

  pid_t Pid() const { return Pid_; }
  /// Reads until the runner has printed something: it has opened its files and is running.
  bool Started() { return Read() > 0; }
  /// Reads whatever the runner prints, to its end.
  void Drain() {
    while (Read() > 0) {
    }
  }

private:
  ssize_t Read() {
    pollfd p{Reader_, POLLIN, 0};
    if (::poll(&p, 1, 60000) <= 0) {
      return -1;
    }
    char buffer[65536];
    return ::read(Reader_, buffer, sizeof buffer);
  }

  std::string Fifo_;
  std::string Err_;
  pid_t Pid_ = -1;
  int Reader_ = -1;
};

// A file that appears during the run is not replaced when another program holds it locked,
// and of two runners that start on one absent file, one saves and the other is refused.
TEST_F(Cli, TheCommitRespectsAFileThatAppearedDuringTheRun) {
  {
    HeldRunner runner(Io / "out.fifo");
    runner.Take(Spawn({"--seed", "1", "--runs", "300", "--print", "-o", "t.out"}, runner.How()));
    ASSERT_TRUE(runner.Started());
    WriteFile(Dir / "t.out", "someone else's");
    const int fd = ::open((Dir / "t.out").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    runner.Drain();
    const Result r = Wait(runner.Pid(), runner.How());
    ::close(fd);
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, "vorlik-cli: Cannot save the output file \"t.out\": the file is in use by "
                     "another program (error 11).\n");
    EXPECT_EQ(ReadFile(Dir / "t.out"), "someone else's");
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"t.out"});
  }
  std::string logs[2];
  for (int seed = 1; seed <= 2; ++seed) {
    const std::string name = "reference" + std::to_string(seed) + ".out";
    ASSERT_EQ(Run({"--seed", std::to_string(seed), "--runs", "300", "-o", name}).Status, 0);
    logs[seed - 1] = ReadFile(Dir / name);
    fs::remove(Dir / name);
  }
  fs::remove(Dir / "t.out");
  HeldRunner first(Io / "first.fifo");
  first.Take(Spawn({"--seed", "1", "--runs", "300", "--print", "-o", "t.out"}, first.How()));
  HeldRunner second(Io / "second.fifo");
  second.Take(Spawn({"--seed", "2", "--runs", "300", "--print", "-o", "t.out"}, second.How()));
  ASSERT_TRUE(first.Started());
  ASSERT_TRUE(second.Started());
  first.Drain();
  second.Drain();
  const Result a = Wait(first.Pid(), first.How());
  const Result b = Wait(second.Pid(), second.How());
  ASSERT_EQ(a.Status + b.Status, 1) << a.Err << b.Err;
  const Result& refused = a.Status == 1 ? a : b;
  EXPECT_NE(refused.Err.find("Cannot save the output file \"t.out\""), std::string::npos)
      << refused.Err;
  EXPECT_EQ(ReadFile(Dir / "t.out"), logs[a.Status == 0 ? 0 : 1]);
  EXPECT_EQ(Entries(Dir), std::vector<std::string>{"t.out"});
}

// A run that is killed or that cannot write its whole log leaves the previous file as it
// was, and no file of its own beside it.
TEST_F(Cli, AKilledRunLeavesThePreviousFileByteForByte) {
  for (const int signal : {SIGTERM, SIGKILL}) {
    SCOPED_TRACE(signal);
    WriteFile(Dir / "s.out", "KNOWN");
    const pid_t pid = Spawn({"--seed", "1", "--runs", "2000000", "-o", "s.out"});
    // Once the runner holds the file's lock, it has opened the file and is running.
    bool held = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!held && std::chrono::steady_clock::now() < deadline) {
      const int fd = ::open((Dir / "s.out").c_str(), O_RDONLY | O_CLOEXEC);
      held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
      ::close(fd);
      if (!held) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    EXPECT_TRUE(held) << "the runner never opened s.out";
    ::kill(pid, signal);
    const Result r = Wait(pid);
    EXPECT_EQ(r.Signal, signal);
    EXPECT_EQ(ReadFile(Dir / "s.out"), "KNOWN");
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"s.out"});
  }
}

// Without unnamed files (no /proc/self/fd here, as on a FUSE file system without O_TMPFILE)
// the pending files are hidden files beside the targets: a signal that ends the run removes
// them, and the exit status still names the signal. /proc is hidden in a private mount
// namespace of the runner's own.
TEST_F(Cli, ASignalRemovesTheNamedPendingFiles) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    WriteFile(Dir / "s.out", "KNOWN");
    WriteFile(Dir / "e.jsonl", "KNOWN");
    const Launch noProc{.Wrapper = {"unshare", "-m", "--propagation", "private", "sh", "-c",
                                    "mount -t tmpfs none /proc || exit 125; exec \"$0\" \"$@\""}};
    const pid_t pid =
        Spawn({"--seed", "1", "--runs", "2000000", "-o", "s.out", "--events", "e.jsonl"}, noProc);
    // The events' pending file appears with their first bytes.
    bool pending = false;
    bool ended = false;
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!pending && !ended && std::chrono::steady_clock::now() < deadline) {
      ended = ::waitpid(pid, &status, WNOHANG) == pid;
      for (const std::string& name : Entries(Dir)) {
        pending = pending || name.starts_with(".e.jsonl.");
      }
      if (!pending) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      }
    }
    if (!pending) {
      const std::string err = ReadFile(Io / "stderr.txt");
      if (!ended) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
      }
      const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      if (code == 125 || (code == 1 && err.starts_with("unshare"))) {
        GTEST_SKIP() << "SKIPPED: no private mount namespace here (unshare -m, mount): " << err;
      }
      FAIL() << "no pending file appeared: " << err;
    }
    ::kill(pid, signal);
    const Result r = Wait(pid);
    EXPECT_EQ(r.Signal, signal);
    EXPECT_EQ(ReadFile(Dir / "s.out"), "KNOWN");
    EXPECT_EQ(ReadFile(Dir / "e.jsonl"), "KNOWN");
    EXPECT_EQ(Entries(Dir), (std::vector<std::string>{"e.jsonl", "s.out"}));
  }
}

TEST_F(Cli, AFullDiskLeavesThePreviousFileByteForByte) {
  WriteFile(Dir / "s.out", "KNOWN");
  Launch small;
  small.FileSizeLimit = 4096; // a default run's log is longer
  const Result r = Run({"--seed", "1", "-o", "s.out"}, small);
  EXPECT_EQ(r.Status, 1);
  EXPECT_NE(r.Err.find("\"s.out\": File too large"), std::string::npos) << r.Err;
  EXPECT_EQ(ReadFile(Dir / "s.out"), "KNOWN");
  EXPECT_EQ(Entries(Dir), std::vector<std::string>{"s.out"});
}

// A directory that takes no new file: a writable file in it is written in place, an absent
// one cannot be created, and the message says so at once.
TEST_F(Cli, ADirectoryThatRefusesNewFiles) {
  const Result reference = Run({"--seed", "1", "-o", "reference.out"});
  ASSERT_EQ(reference.Status, 0) << reference.Err;
  const std::string log = ReadFile(Dir / "reference.out");
  fs::remove(Dir / "reference.out");
  WriteFile(Dir / "s.out", "KNOWN");
  ::chmod((Dir / "s.out").c_str(), 0666);
  WriteFile(Dir / "ro.out", "KEPT");
  ::chmod((Dir / "ro.out").c_str(), 0444);
  Launch limited;
  limited.WithoutPermissionOverride = ::geteuid() == 0; // else permissions do not stop root
  ::chmod(Dir.c_str(), 0555);
  const Result inPlace = Run({"--seed", "1", "-o", "s.out"}, limited);
  const Result absent = Run({"--seed", "1", "-o", "new.out"}, limited);
  const Result readOnly = Run({"--seed", "1", "-o", "ro.out"}, limited);
  ::chmod(Dir.c_str(), 0755);
  ASSERT_NE(inPlace.Status, 126) << "cannot run without root's permission override";
  EXPECT_EQ(inPlace.Status, 0) << inPlace.Err;
  EXPECT_EQ(ReadFile(Dir / "s.out"), log);
  EXPECT_EQ(absent.Status, 1);
  EXPECT_NE(absent.Err.find("\"new.out\": Permission denied"), std::string::npos) << absent.Err;
  // A file that its owner made read-only is not replaced behind its back.
  EXPECT_EQ(readOnly.Status, 1);
  EXPECT_NE(readOnly.Err.find("open the output file \"ro.out\": Permission denied"),
            std::string::npos)
      << readOnly.Err;
  EXPECT_EQ(ReadFile(Dir / "ro.out"), "KEPT");
  EXPECT_EQ(Entries(Dir), (std::vector<std::string>{"ro.out", "s.out"}));
}

// A file that the kernel will not let a new file replace is found before any run and written
// in place, since it is writable: another user's file in a sticky directory, and a mount
// point (a file bind-mounted there, in a private mount namespace of the runner's own).
TEST_F(Cli, ATargetThatCannotBeReplacedIsWrittenInPlace) {
  const Result reference = Run({"--seed", "1", "-o", "reference.out"});
  ASSERT_EQ(reference.Status, 0) << reference.Err;
  const std::string log = ReadFile(Dir / "reference.out");
  fs::remove(Dir / "reference.out");

  WriteFile(Dir / "a.out", "KNOWN");
  WriteFile(Dir / "b.out", "OTHER");
  const Launch mounted{.Wrapper = {"unshare", "-m", "--propagation", "private", "sh", "-c",
                                   "mount --bind a.out b.out || exit 125; exec \"$0\" \"$@\""}};
  const Result mount = Run({"--seed", "1", "-o", "b.out"}, mounted);
  if (mount.Status == 125 || (mount.Status == 1 && mount.Err.starts_with("unshare"))) {
    std::cout << "SKIPPED the mount point: no private mount namespace here: " << mount.Err;
  } else {
    EXPECT_EQ(mount.Status, 0) << mount.Err;
    EXPECT_TRUE(ReadFile(Dir / "a.out") == log) << "not written through the mount";
    EXPECT_EQ(ReadFile(Dir / "b.out"), "OTHER");
    EXPECT_EQ(Entries(Dir), (std::vector<std::string>{"a.out", "b.out"}));
  }

  // Root's file (0666) in a sticky directory, saved by user nobody: writable, not
  // replaceable.
  if (::geteuid() != 0) {
    GTEST_SKIP() << "SKIPPED the sticky directory: running as another user needs root";
  }
  const fs::path sticky = Dir / "sticky";
  fs::create_directory(sticky);
  ::chmod(sticky.c_str(), 01777);
  WriteFile(sticky / "s.out", "KNOWN");
  ::chmod((sticky / "s.out").c_str(), 0666);
  const Result other = Run({"--seed", "1", "-o", "sticky/s.out"}, {.AsNobody = true});
  ASSERT_NE(other.Status, 126) << "cannot become user nobody";
  EXPECT_EQ(other.Status, 0) << other.Err;
  EXPECT_TRUE(ReadFile(sticky / "s.out") == log);
  EXPECT_EQ(Entries(sticky), std::vector<std::string>{"s.out"});
}

TEST_F(Cli, HelpAndVersion) {
  const Result help = Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("--processes=N"), std::string::npos);
  EXPECT_FALSE(fs::exists(Dir / "vorlik.out"));
  const Result version = Run({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out,
            "vorlik-cli 1.0\n"
            "Copyright (C) 2026 The Vorlik developers\n"
            "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(version.Err, "");
}

// Whatever goes to standard output, a failure there is reported and ends the runner with 1.
TEST_F(Cli, AFailedStandardOutputIsReported) {
  const struct {
    const char* Name;
    std::vector<std::string> Args;
    Launch How;
    std::string Message;
  } cases[] = {
      {"a full disk under --print",
       {"--seed", "1", "--print", "-o", "x.out"},
       {.Stdout = "/dev/full"},
       "vorlik-cli: Cannot write standard output: No space left on device (error 28).\n"},
      {"a closed one under --print",
       {"--seed", "1", "--print", "-o", "x.out"},
       {.CloseStdout = true},
       "vorlik-cli: Cannot write standard output: Bad file descriptor (error 9).\n"},
      {"a full disk under --help",
       {"--help"},
       {.Stdout = "/dev/full"},
       "vorlik-cli: Cannot write standard output: No space left on device (error 28).\n"},
      {"a closed one under --version",
       {"--version"},
       {.CloseStdout = true},
       "vorlik-cli: Cannot write standard output: Bad file descriptor (error 9).\n"},
      {"a full disk as the output file",
       {"--seed", "1", "-o", "-"},
       {.Stdout = "/dev/full"},
       "vorlik-cli: Cannot write standard output: No space left on device (error 28).\n"},
      {"a closed one as the output file",
       {"--seed", "1", "-o", "-"},
       {.CloseStdout = true},
       "vorlik-cli: Cannot write standard output: Bad file descriptor (error 9).\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const Result r = Run(c.Args, c.How);
    EXPECT_EQ(r.Status, 1);
    EXPECT_EQ(r.Err, c.Message);
  }
  // A failed command changes no file: x.out waits for standard output to be complete, and
  // standard output never got a file's place.
  EXPECT_EQ(Entries(Dir), std::vector<std::string>{});
}

// A reader that quits early ends the runner quietly, by SIGPIPE or, where a parent ignores
// that signal, by exit status 1.
TEST_F(Cli, AReaderThatQuitsEndsTheRunnerQuietly) {
  for (const bool ignored : {false, true}) {
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--seed", "1", "--print", "-o", "x.out"}, {"--seed", "1", "-o", "-"}, {"--help"}}) {
      SCOPED_TRACE(args.back() + (ignored ? ", SIGPIPE ignored" : ""));
      const Result r = Run(args, {.BrokenPipe = true, .IgnoreSigpipe = ignored});
      EXPECT_EQ(r.Err, "");
      if (ignored) {
        EXPECT_EQ(r.Status, 1);
      } else {
        EXPECT_EQ(r.Signal, SIGPIPE);
      }
    }
  }
}

TEST_F(Cli, DashIsStandardOutputWithTheFilesBytes) {
  const Result file = Run({"--seed", "5", "--runs", "2", "-o", "file.out"});
  ASSERT_EQ(file.Status, 0) << file.Err;
  const Result dash = Run({"--seed", "5", "--runs", "2", "-o", "-"});
  EXPECT_EQ(dash.Status, 0) << dash.Err;
  EXPECT_EQ(dash.Err, "");
  EXPECT_EQ(dash.Out, ReadFile(Dir / "file.out"));
  EXPECT_EQ(Entries(Dir), std::vector<std::string>{"file.out"});
}

// A name for the file that standard output already is (the shell's ">> journal.txt") is
// standard output: appended to in place, never replaced, with "-"'s rules.
TEST_F(Cli, ANameForStandardOutputIsStandardOutput) {
  const fs::path journal = Io / "journal.txt";
  const Launch appending{.Stdout = journal.c_str(), .AppendStdout = true};
  WriteFile(journal, "JOURNAL\n");
  const Result dash = Run({"--seed", "1", "-o", "-", "--summary"}, appending);
  ASSERT_EQ(dash.Status, 0) << dash.Err;
  const std::string expected = ReadFile(journal);
  ASSERT_GT(expected.size(), std::string("JOURNAL\n").size());
  for (const std::string& name :
       std::vector<std::string>{"/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", journal.string()}) {
    SCOPED_TRACE(name);
    WriteFile(journal, "JOURNAL\n");
    const Result r = Run({"--seed", "1", "-o", name, "--summary"}, appending);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(ReadFile(journal), expected);
    EXPECT_TRUE(fs::is_empty(Dir));

    WriteFile(journal, "JOURNAL\n");
    const Result shared = Run({"--seed", "1", "--stats", name, "--print"}, appending);
    EXPECT_EQ(shared.Status, 2);
    EXPECT_EQ(shared.Err, "vorlik-cli: option --stats writes to standard output, which --print "
                          "also uses\n");
    EXPECT_EQ(ReadFile(journal), "JOURNAL\n");
  }
}

TEST_F(Cli, AFifoIsRefusedWithoutAReaderAndWrittenWithOne) {
  ASSERT_EQ(::mkfifo((Dir / "f").c_str(), 0600), 0);
  const Result unread = Run({"--seed", "1", "-o", "f"});
  EXPECT_EQ(unread.Status, 1);
  EXPECT_NE(unread.Err.find("\"f\": no program is reading it"), std::string::npos) << unread.Err;

  const Result reference = Run({"--seed", "1", "-o", "reference.out"});
  ASSERT_EQ(reference.Status, 0) << reference.Err;
  const int reader = ::open((Dir / "f").c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const pid_t pid = Spawn({"--seed", "1", "-o", "f"});
  std::string received;
  for (;;) {
    pollfd p{reader, POLLIN, 0};
    if (::poll(&p, 1, 60000) <= 0) {
      ADD_FAILURE() << "nothing came through the FIFO";
      break;
    }
    char buffer[4096];
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    if (n > 0) {
      received.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 && !received.empty()) {
      break; // the writer has closed it
    } else if (n == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2)); // not opened yet
    }
  }
  ::close(reader);
  const Result r = Wait(pid);
  EXPECT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(received, ReadFile(Dir / "reference.out"));
}

} // namespace
