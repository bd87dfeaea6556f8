// The output file behind EventLog::OpenOutput, WriteOutput and CloseOutput.
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/FileHelpers.h"
#include "tests/support/Permissions.h"

#include "log/EventLog.h"
#include "log/OutputFileError.h"

namespace fs = std::filesystem;

namespace vorlik {
namespace {

using test::Entries;
using test::ReadFile;
using test::WriteFile;

// Drives an EventLog through OpenOutput, WriteOutput and CloseOutput on real files and compares
// what is on disk with the log's text. The fixture gives each test an empty directory, a path in
// it and a fresh log. The tests follow the order open, write, close: opening checks and locks the
// target, writing replaces its content, closing lets it go. Refused openings with a known error
// code go through ExpectOpenFails, which also checks that nothing was changed.
class OutputFile : public ::testing::Test {
protected:
  /// Opening path fails with code; the log's text and an existing file stay as they were.
  void ExpectOpenFails(const fs::path& path, int code) {
    // Read before the attempt, so that a file emptied by the failing open is noticed. A directory
    // or an absent path gives an empty string, which is not compared later.
    const std::string before = fs::is_regular_file(path) ? ReadFile(path) : std::string();
    Log.Clear();
    Log.Append("previous run\r\n");
    try {
      Log.OpenOutput(path.string());
      ADD_FAILURE() << "no error for " << path;
    } catch (const OutputFileError& e) {
      EXPECT_EQ(e.Code(), code) << e.what();
      EXPECT_EQ(e.FileName(), path.string());
      const std::string what = e.what();
      EXPECT_NE(what.find(path.string()), std::string::npos) << what;
      EXPECT_NE(what.find(std::strerror(code)), std::string::npos) << what;
    }
    EXPECT_FALSE(Log.HasOutput());
    EXPECT_EQ(Log.Text(), "previous run\r\n");
    if (fs::is_regular_file(path)) {
      EXPECT_EQ(ReadFile(path), before);
    }
  }

  // The order of these members matters: Dir needs Temp, and Path needs Dir. They are destroyed in
  // reverse, so Log is gone before Temp removes the directory.
  const test::TempDirectory Temp{"vorlik-log"};
  const fs::path Dir = Temp.Path();
  const fs::path Path = Dir / "vorlik.out";
  EventLog Log;
};

TEST_F(OutputFile, HoldsExactlyTheLogBytes) {
  Log.Append("\xC8\xED\xE8\xF6\xE8\xE0\xEB\xE8\xE7\xE0\xF6\xE8\xFF\r\n"); // Инициализация
  Log.Append("\xCF\xF0\xEE\xF6\xE5\xF1\xF1 1\r\n");
  Log.OpenOutput(Path.string());
  Log.WriteOutput();
  Log.CloseOutput();
  const std::string file = ReadFile(Path);
  // Every letter is one byte here: the first line has 13 letters and "\r\n", 15 bytes, where UTF-8
  // would take 28.
  EXPECT_EQ(file, Log.Text());
  // Stops the test on a shorter file: with fewer than 2 bytes, size() - 2 below would wrap and
  // substr would throw.
  ASSERT_GE(file.size(), 3u);
  EXPECT_EQ(file.substr(file.size() - 2), "\r\n");
  EXPECT_NE(file.substr(0, 3), "\xEF\xBB\xBF");
}

// The previous file stays whole until the new log is complete: a Start that never runs
// changes nothing, and an absent file is not created before the write.
TEST_F(OutputFile, OpenLeavesTheFileAsItIsUntilTheWrite) {
  const std::string previous(100000, 'x');
  WriteFile(Path, previous);
  Log.OpenOutput(Path.string());
  EXPECT_EQ(ReadFile(Path), previous);
  Log.CloseOutput();
  EXPECT_EQ(ReadFile(Path), previous);

  const fs::path absent = Dir / "absent.out";
  Log.OpenOutput(absent.string());
  EXPECT_FALSE(fs::exists(absent));
  Log.CloseOutput();
  EXPECT_FALSE(fs::exists(absent));
  // Also shows that neither opening left a pending file in the directory.
  EXPECT_EQ(Entries(Dir), std::vector<std::string>{"vorlik.out"});
}

TEST_F(OutputFile, SecondOpeningReplacesTheContent) {
  Log.Append("a long first run\r\nwith two lines\r\n");
  Log.OpenOutput(Path.string());
  Log.WriteOutput();
  Log.CloseOutput();
  Log.Clear();
  Log.Append("short\r\n");
  Log.OpenOutput(Path.string());
  Log.WriteOutput();
  Log.CloseOutput();
  // The first text has 34 bytes and this one 7, so writing over the old file without shortening it
  // would leave 27 old bytes at the end.
  EXPECT_EQ(ReadFile(Path), "short\r\n");
}

// WriteOutput writes the whole text from the file's start, each time.
TEST_F(OutputFile, SecondWriteInOneOpeningStartsAtTheFileStart) {
  // Opened while the log is still empty: the text that counts is the one at each WriteOutput, not
  // the one at the opening.
  Log.OpenOutput(Path.string());
  Log.Append("first\r\n");
  Log.WriteOutput();
  Log.Append("second\r\n");
  Log.WriteOutput();
  EXPECT_EQ(ReadFile(Path), "first\r\nsecond\r\n");
  // A shorter text leaves nothing of the longer one behind it.
  Log.Clear();
  Log.Append("x\r\n");
  Log.WriteOutput();
  Log.CloseOutput();
  EXPECT_EQ(ReadFile(Path), "x\r\n");
}

// An empty log neither creates a file nor empties an existing one. This differs from OutputFile
// itself, where a Commit with nothing appended makes the content empty.
TEST_F(OutputFile, EmptyTextWritesNothing) {
  Log.OpenOutput(Path.string());
  EXPECT_NO_THROW(Log.WriteOutput());
  Log.CloseOutput();
  EXPECT_FALSE(fs::exists(Path));

  WriteFile(Path, "previous run\r\n");
  Log.OpenOutput(Path.string());
  EXPECT_NO_THROW(Log.WriteOutput());
  Log.CloseOutput();
  EXPECT_EQ(ReadFile(Path), "previous run\r\n");
}

TEST_F(OutputFile, WriteAndCloseWithoutAnOpenFileDoNothing) {
  Log.Append("line\r\n");
  EXPECT_NO_THROW(Log.WriteOutput());
  EXPECT_NO_THROW(Log.CloseOutput());
  EXPECT_TRUE(fs::is_empty(Dir));
}

// The existing file is locked from the opening, and the file that replaces it is locked
// from the moment it bears the name until the closing.
TEST_F(OutputFile, OtherProgramsAreKeptOutWhileItIsOpen) {
  WriteFile(Path, "previous run\r\n");
  const auto lockedByUs = [&] {
    // Opens the name anew on each call, so it tests whichever file bears the name now. A flock
    // lock belongs to one opening of a file, so this second opening conflicts with the log's even
    // within one process.
    const int other = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    EXPECT_GE(other, 0);
    // LOCK_NB makes a held lock fail at once with EWOULDBLOCK instead of waiting. If the lock is
    // granted, the close below gives it up again.
    const bool locked = ::flock(other, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
    ::close(other);
    return locked;
  };
  Log.OpenOutput(Path.string());
  EXPECT_TRUE(lockedByUs());
  Log.Append("line\r\n");
  Log.WriteOutput();
  EXPECT_EQ(ReadFile(Path), "line\r\n");
  // The name now belongs to the new file, so this checks a different lock from the one before the
  // write.
  EXPECT_TRUE(lockedByUs());
  Log.CloseOutput();
  EXPECT_FALSE(lockedByUs());
}

TEST_F(OutputFile, FileInUseByAnotherProgramIsLeftUntouched) {
  WriteFile(Path, "another program's data\r\n");
  const int other = ::open(Path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  // This descriptor plays the other program: its lock shuts out any other opening of the file,
  // also one made by this process.
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  try {
    Log.OpenOutput(Path.string());
    ADD_FAILURE() << "opened a locked file";
  } catch (const OutputFileError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("in use by another program"), std::string::npos) << what;
    EXPECT_NE(what.find(Path.string()), std::string::npos) << what;
    EXPECT_EQ(e.FileName(), Path.string());
  }
  EXPECT_FALSE(Log.HasOutput());
  EXPECT_EQ(ReadFile(Path), "another program's data\r\n");
  ::close(other);
  // Once the other program lets go, the file opens.
  EXPECT_NO_THROW(Log.OpenOutput(Path.string()));
  Log.CloseOutput();
}

TEST_F(OutputFile, OpenFailsWhereAccessIsDenied) {
  const test::WithoutPermissionOverride asAnyUser; // else permissions do not stop root
  ASSERT_TRUE(asAnyUser.Active() || ::geteuid() != 0) << "cannot drop root's permission override";
  WriteFile(Path, "read-only content\r\n");
  // Replacing a file by a rename asks for write permission on the directory only, which is still
  // there. The refusal therefore has to come from the check of the file itself.
  fs::permissions(Path, fs::perms::owner_read);
  ExpectOpenFails(Path, EACCES);

  const fs::path locked = Dir / "locked";
  fs::create_directory(locked);
  // Without write permission the directory can be searched, but no file can be made in it. The
  // error is expected at the opening, although a new file would first appear at the write.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  ExpectOpenFails(locked / "vorlik.out", EACCES);
  EXPECT_FALSE(fs::exists(locked / "vorlik.out"));
}

TEST_F(OutputFile, OpenFailsWhereThePathIsNoFile) {
  struct Case {
    const char* Name;
    fs::path Path;
    int Code;
  };
  fs::create_directory(Path);
  WriteFile(Dir / "plain", "plain file\r\n");
  // Path is the fixture's here, by now a directory. The codes tell the three cases apart, so a
  // caller can report what is wrong with the path.
  const Case cases[] = {
      {"a directory in the file's place", Path, EISDIR},
      {"a parent that is a regular file", Dir / "plain" / "vorlik.out", ENOTDIR},
      {"a parent that does not exist", Dir / "missing" / "vorlik.out", ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ExpectOpenFails(c.Path, c.Code);
  }
  // ExpectOpenFails compares only the path it opens, which is no regular file in these cases, so
  // the parent file is checked here.
  EXPECT_EQ(ReadFile(Dir / "plain"), "plain file\r\n");
}

TEST_F(OutputFile, FullDiskFailsTheWriteWithEnospc) {
  if (!fs::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full";
  }
  // On Linux each write to /dev/full fails with ENOSPC, while opening it works, so the error must
  // come from WriteOutput and not from OpenOutput.
  fs::create_symlink("/dev/full", Path);
  Log.Append("\xCF\xF0\xEE\xF6\xE5\xF1\xF1 1\r\n");
  Log.OpenOutput(Path.string());
  try {
    Log.WriteOutput();
    ADD_FAILURE() << "the write to a full disk succeeded";
  } catch (const OutputFileError& e) {
    EXPECT_EQ(e.Code(), ENOSPC);
    // The error names the link that was passed to OpenOutput, not the device it points to.
    EXPECT_EQ(e.FileName(), Path.string());
    const std::string what = e.what();
    EXPECT_NE(what.find(Path.string()), std::string::npos) << what;
    EXPECT_NE(what.find(std::strerror(ENOSPC)), std::string::npos) << what;
  }
  // The failed write costs no log text, and the output can still be closed without a second error.
  EXPECT_EQ(Log.Text(), "\xCF\xF0\xEE\xF6\xE5\xF1\xF1 1\r\n");
  EXPECT_NO_THROW(Log.CloseOutput());
}

// On Linux fsync on /dev/null fails with EINVAL, since the device has nothing to flush. Such a
// target must still go through open, write and close without an error.
TEST_F(OutputFile, TargetThatCannotBeFlushedIsNoFailure) {
  Log.Append("line\r\n");
  EXPECT_NO_THROW({
    Log.OpenOutput("/dev/null");
    Log.WriteOutput();
    Log.CloseOutput();
  });
}

} // namespace
} // namespace vorlik
