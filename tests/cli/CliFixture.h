#pragma once

// The runner as a process, for the end-to-end tests: started in a fresh directory with its
// standard output and error in files, waited for with a deadline.
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/FileHelpers.h"
#include "tests/support/Permissions.h"

namespace vorlik::test {

namespace fs = std::filesystem;

struct Result {
  int Status = -1; ///< the exit status; -1 when a signal ended the runner
  int Signal = 0;  ///< the signal that ended it
  std::string Out;
  std::string Err;
};

/// How the runner's process is set up beyond its arguments.
struct Launch {
  const char* Stdout = nullptr; ///< where standard output goes; none: a file that Run reads
  bool AppendStdout = false;    ///< Stdout is opened for appending (>>), not emptied (>)
  const char* Stderr = nullptr; ///< where standard error goes; none: a file in Io
  bool CloseStdout = false;
  bool BrokenPipe = false;    ///< standard output is a pipe that nobody reads any more
  bool IgnoreSigpipe = false; ///< as a parent may leave it
  rlim_t FileSizeLimit = RLIM_INFINITY;
  rlim_t AddressSpaceLimit = RLIM_INFINITY; ///< RLIMIT_AS, in bytes
  /// A command that runs the runner, given as its last arguments (as "$0" "$@" of
  /// sh -c), such as unshare -m for a private mount; none: the runner itself.
  std::vector<std::string> Wrapper{};
  /// Run as user nobody (the test runs as root), from a copy of the runner that nobody can
  /// reach wherever the clone lies.
  bool AsNobody = false;
  /// Run without the capabilities that let root ignore file permissions, so that a mode
  /// such as 0555 on a directory stops the runner as it stops an ordinary user. Root stays
  /// root, so the runner is reachable wherever the clone lies (a 0700 home included).
  bool WithoutPermissionOverride = false;
};

inline constexpr auto kRunnerTimeout = std::chrono::seconds(60);

/// A copy of the runner that user nobody can reach (the build may lie under a directory that
/// only its owner may enter), made once and removed with the test program.
inline const std::string& RunnerForNobody() {
  struct Copy {
    Copy() {
      std::string dir = (fs::temp_directory_path() / "vorlik-cli-bin-XXXXXX").string();
      if (::mkdtemp(dir.data()) == nullptr) {
        return;
      }
      Dir = dir;
      std::error_code ec;
      fs::copy_file(VORLIK_CLI_PATH, Dir / "vorlik-cli", ec);
      fs::permissions(Dir, fs::perms(0755), ec);
      fs::permissions(Dir / "vorlik-cli", fs::perms(0755), ec);
      Path = (Dir / "vorlik-cli").string();
    }
    ~Copy() {
      std::error_code ec;
      fs::remove_all(Dir, ec);
    }
    fs::path Dir;
    std::string Path = VORLIK_CLI_PATH;
  };
  static const Copy copy;
  return copy.Path;
}

class Cli : public ::testing::Test {
protected:
  void SetUp() override {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const fs::path base = fs::temp_directory_path() / ("vorlik-cli-" + std::to_string(::getpid()));
    Dir = base / name;
    Io = base / (name + ".io");
    fs::remove_all(base);
    fs::create_directories(Dir);
    fs::create_directories(Io);
  }
  void TearDown() override { fs::remove_all(Dir.parent_path()); }

  // Starts the runner in Dir with args; its standard output and error go to files in Io.
  pid_t Spawn(const std::vector<std::string>& args, const Launch& how = {}) {
    const fs::path out = how.Stdout == nullptr ? Io / "stdout.txt" : fs::path(how.Stdout);
    const fs::path err = how.Stderr == nullptr ? Io / "stderr.txt" : fs::path(how.Stderr);
    const std::string runner = how.AsNobody ? RunnerForNobody() : std::string(VORLIK_CLI_PATH);
    const pid_t pid = ::fork();
    if (pid == 0) {
      if (::chdir(Dir.c_str()) != 0) {
        ::_exit(127);
      }
      const int o =
          ::open(out.c_str(), O_WRONLY | O_CREAT | (how.AppendStdout ? O_APPEND : O_TRUNC), 0644);
      const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(o, 1);
      ::dup2(e, 2);
      if (how.CloseStdout) {
        ::close(1);
      }
      int pipeEnds[2];
      if (how.BrokenPipe && ::pipe(pipeEnds) == 0) {
        ::dup2(pipeEnds[1], 1);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
      }
      std::signal(SIGPIPE, how.IgnoreSigpipe ? SIG_IGN : SIG_DFL);
      if (how.FileSizeLimit != RLIM_INFINITY) {
        std::signal(SIGXFSZ, SIG_IGN); // so that the write fails with EFBIG
        rlimit r{how.FileSizeLimit, how.FileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &r);
      }
      if (how.AddressSpaceLimit != RLIM_INFINITY) {
        rlimit r{how.AddressSpaceLimit, how.AddressSpaceLimit};
        ::setrlimit(RLIMIT_AS, &r);
      }
      if (how.WithoutPermissionOverride && !DropPermissionOverride()) {
        ::_exit(126);
      }
      if (how.AsNobody && (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
        ::_exit(126);
      }
      std::vector<char*> argv;
      for (const auto& w : how.Wrapper) {
        argv.push_back(const_cast<char*>(w.c_str()));
      }
      argv.push_back(const_cast<char*>(runner.c_str()));
      for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
      }
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    return pid;
  }

  // Waits for the runner; one that does not end in time is killed and fails the test.
  Result Wait(pid_t pid, const Launch& how = {}) {
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kRunnerTimeout;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        ADD_FAILURE() << "the runner did not end within " << kRunnerTimeout.count() << " s";
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    Result r;
    r.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    if (how.Stdout == nullptr) {
      r.Out = ReadFile(Io / "stdout.txt");
    }
    r.Err = ReadFile(how.Stderr == nullptr ? Io / "stderr.txt" : fs::path(how.Stderr));
    fs::remove(Io / "stdout.txt");
    fs::remove(Io / "stderr.txt");
    return r;
  }

  Result Run(const std::vector<std::string>& args, const Launch& how = {}) {
    return Wait(Spawn(args, how), how);
  }

  fs::path Dir; ///< the runner's working directory
  fs::path Io;  ///< its standard output and error
};

} // namespace vorlik::test
