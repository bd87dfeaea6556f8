// The runner end to end, as a process: its exit status, its messages and the bytes it writes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/FileHelpers.h"

#include "log/Cp1251.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int Status = -1;
  std::string Out;
  std::string Err;
};

using vorlik::test::ReadFile;
using vorlik::test::WriteFile;

class Cli : public ::testing::Test {
protected:
  void SetUp() override {
    Dir = fs::temp_directory_path() /
          ("vorlik-cli-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(Dir);
    fs::create_directories(Dir);
  }
  void TearDown() override { fs::remove_all(Dir); }

  // Runs the runner in Dir with args; standard output and error go to files.
  Result Run(const std::vector<std::string>& args) {
    const fs::path out = Dir / "stdout.txt";
    const fs::path err = Dir / "stderr.txt";
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(Dir.c_str()) != 0) {
        ::_exit(127);
      }
      const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(o, 1);
      ::dup2(e, 2);
      std::vector<char*> argv{const_cast<char*>(VORLIK_CLI_PATH)};
      for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
      }
      argv.push_back(nullptr);
      ::execv(VORLIK_CLI_PATH, argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Result r;
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Out = ReadFile(out);
    r.Err = ReadFile(err);
    fs::remove(out);
    fs::remove(err);
    return r;
  }

  fs::path Dir;
};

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
  const std::vector<std::vector<std::string>> cases = {
      {"-n", "0"}, {"-d", "abc"}, {"--memory=-1"}, {"-s", "4294967296"}, {"--runs"}, {"--nope"}};
  for (const auto& args : cases) {
    WriteFile(Dir / "vorlik.out", "previous run");
    const Result r = Run(args);
    EXPECT_EQ(r.Status, 2) << args.front();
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

TEST_F(Cli, HelpAndVersion) {
  const Result help = Run({"--help"});
  EXPECT_EQ(help.Status, 0);
  EXPECT_NE(help.Out.find("--processes N"), std::string::npos);
  EXPECT_FALSE(fs::exists(Dir / "vorlik.out"));
  const Result version = Run({"--version"});
  EXPECT_EQ(version.Status, 0);
  EXPECT_EQ(version.Out, "vorlik-cli 1.0\n");
}

} // namespace
