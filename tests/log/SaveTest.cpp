// How OutputFile replaces a file: whole or not at all, keeping what the old file had.
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/FileHelpers.h"

#include "log/OutputFile.h"
#include "log/OutputFileError.h"

namespace fs = std::filesystem;

namespace vorlik {

// Names the cases in the test list.
void PrintTo(OutputFile::PendingFile p, std::ostream* os) {
  *os << (p == OutputFile::PendingFile::Unnamed ? "unnamed" : "named");
}

namespace {

using test::Entries;
using test::ReadFile;
using test::WriteFile;
using Pending = OutputFile::PendingFile;

unsigned ModeOf(const fs::path& p) {
  struct stat st {};
  EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
  return st.st_mode & 07777;
}

/// Files may grow to limit bytes while it lives; a write beyond fails with EFBIG (SIGXFSZ,
/// which would end the test, is ignored meanwhile).
class FileSizeLimit {
public:
  explicit FileSizeLimit(rlim_t limit) {
    ::getrlimit(RLIMIT_FSIZE, &Saved_);
    OldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit r = Saved_;
    r.rlim_cur = limit;
    ::setrlimit(RLIMIT_FSIZE, &r);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &Saved_);
    std::signal(SIGXFSZ, OldHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
  rlimit Saved_{};
  void (*OldHandler_)(int) = nullptr;
};

// Each case runs with an unnamed pending file (O_TMPFILE) and with a named one, the fallback
// for file systems without unnamed files.
class Saving : public ::testing::TestWithParam<Pending> {
protected:
  const test::TempDirectory Temp{"vorlik-save"};
  const fs::path Dir = Temp.Path();
  const fs::path Path = Dir / "vorlik.out";
  OutputFile File{GetParam()};
};

TEST_P(Saving, AFailedWriteLeavesThePreviousFileByteForByte) {
  std::string previous = "KNOWN\r\n";
  for (int i = 0; i < 256; ++i) {
    previous += static_cast<char>(i);
  }
  const std::string log(100000, '\xCF');
  const struct {
    const char* Name;
    void (*Save)(OutputFile&, const std::string&);
  } ways[] = {
      {"whole", [](OutputFile& f, const std::string& text) { f.Write(text); }},
      {"streamed",
       [](OutputFile& f, const std::string& text) {
         for (std::size_t i = 0; i < text.size(); i += 1000) {
           f.Append(std::string_view(text).substr(i, 1000));
         }
         f.Commit();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.Name);
    WriteFile(Path, previous);
    File.Open(Path.string());
    {
      const FileSizeLimit limit(4096);
      try {
        way.Save(File, log);
        ADD_FAILURE() << "a write beyond the size limit succeeded";
      } catch (const OutputFileError& e) {
        EXPECT_EQ(e.Code(), EFBIG) << e.what();
        EXPECT_EQ(e.FileName(), Path.string());
      }
    }
    File.Close();
    EXPECT_EQ(ReadFile(Path), previous);
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"vorlik.out"});
  }
  // Nothing is stuck: the next save goes through.
  File.Open(Path.string());
  File.Write(log);
  File.Close();
  EXPECT_EQ(ReadFile(Path), log);
}

// The replacement keeps the old file's permission bits, and a link keeps pointing at the
// file it pointed to, which now holds the new content.
TEST_P(Saving, TheReplacementKeepsTheModeAndTheLinks) {
  fs::create_directory(Dir / "real");
  const fs::path real = Dir / "real" / "target.out";
  WriteFile(real, "old");
  ::chmod(real.c_str(), 0640);
  fs::create_symlink("real/target.out", Dir / "link.out");
  fs::create_symlink(Dir / "link.out", Dir / "chain.out");
  fs::create_symlink("real/absent.out", Dir / "dangling.out");
  const struct {
    const char* Name;
    fs::path Target;
    fs::path Written;
    unsigned Mode;
  } cases[] = {
      {"the file itself", real, real, 0640},
      {"a relative link", Dir / "link.out", real, 0640},
      {"a link to a link", Dir / "chain.out", real, 0640},
      {"a link to an absent file", Dir / "dangling.out", Dir / "real" / "absent.out",
       0666u & ~0022u},
  };
  const mode_t mask = ::umask(0022);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const std::string content = std::string("new through ") + c.Name;
    File.Open(c.Target.string());
    File.Write(content);
    File.Close();
    EXPECT_EQ(ReadFile(c.Written), content);
    EXPECT_EQ(ModeOf(c.Written), c.Mode);
  }
  ::umask(mask);
  EXPECT_TRUE(fs::is_symlink(Dir / "link.out"));
  EXPECT_TRUE(fs::is_symlink(Dir / "chain.out"));
  EXPECT_TRUE(fs::is_symlink(Dir / "dangling.out"));
  EXPECT_EQ(fs::read_symlink(Dir / "link.out"), "real/target.out");
  EXPECT_EQ(Entries(Dir),
            (std::vector<std::string>{"chain.out", "dangling.out", "link.out", "real"}));
  EXPECT_EQ(Entries(Dir / "real"), (std::vector<std::string>{"absent.out", "target.out"}));
}

// Open checks the directory but puts nothing beside the target: the pending file comes with
// the first bytes, so a run that is killed before them leaves nothing behind.
TEST_P(Saving, ThePendingFileComesWithTheFirstBytes) {
  WriteFile(Path, "previous");
  File.Open(Path.string());
  EXPECT_EQ(Entries(Dir), std::vector<std::string>{"vorlik.out"});
  File.Append("x");
  if (GetParam() == Pending::Named) {
    EXPECT_EQ(Entries(Dir).size(), 2u);
  }
  File.Close();
  EXPECT_EQ(Entries(Dir), std::vector<std::string>{"vorlik.out"});
}

// The set-user-ID and set-group-ID bits are not carried over: a program that saves a file
// must not hand out another user's privileges. The other bits stay.
TEST_P(Saving, TheReplacementDropsTheSetIdBits) {
  WriteFile(Path, "old");
  ASSERT_EQ(::chmod(Path.c_str(), 06755), 0);
  File.Open(Path.string());
  File.Write("new");
  File.Close();
  EXPECT_EQ(ModeOf(Path), 0755u);
}

TEST_P(Saving, ANewFileGetsTheUsualModeLessTheUmask) {
  const mode_t mask = ::umask(027);
  File.Open(Path.string());
  File.Write("x");
  File.Close();
  ::umask(mask);
  EXPECT_EQ(ModeOf(Path), 0640u);
}

// A streamed content reaches the target only whole, at the commit; one that is not
// committed is dropped.
TEST_P(Saving, AStreamedContentAppearsOnlyAtTheCommit) {
  WriteFile(Path, "previous");
  File.Open(Path.string());
  std::string expected;
  for (int i = 0; i < 3000; ++i) {
    const std::string chunk(static_cast<std::size_t>(i % 97), static_cast<char>('a' + i % 26));
    File.Append(chunk);
    expected += chunk;
    if (i == 1500) {
      const std::string large(200000, 'L'); // above the buffer: written straight through
      File.Append(large);
      expected += large;
    }
  }
  EXPECT_EQ(ReadFile(Path), "previous") << "a reader saw part of the content";
  File.Commit();
  EXPECT_EQ(ReadFile(Path), expected);

  File.Append("an abandoned second content");
  File.Close();
  EXPECT_EQ(ReadFile(Path), expected);
  EXPECT_EQ(Entries(Dir), std::vector<std::string>{"vorlik.out"});

  // A commit with nothing appended makes the content empty.
  File.Open(Path.string());
  File.Commit();
  File.Close();
  EXPECT_EQ(fs::file_size(Path), 0u);
}

TEST_P(Saving, EveryWayOutLeavesNoFileBehind) {
  {
    OutputFile abandoned(GetParam());
    abandoned.Open(Path.string());
    abandoned.Append("never committed");
  }
  EXPECT_TRUE(fs::is_empty(Dir));

  // The rename fails: a directory has taken the name since the opening.
  File.Open(Path.string());
  fs::create_directory(Path);
  try {
    File.Write("content");
    ADD_FAILURE() << "a file replaced a directory";
  } catch (const OutputFileError& e) {
    EXPECT_EQ(e.Code(), EISDIR) << e.what();
  }
  File.Close();
  EXPECT_EQ(Entries(Dir), std::vector<std::string>{"vorlik.out"});
  EXPECT_TRUE(fs::is_empty(Path));
}

// A file that another program puts in the target's place during the run is not replaced
// when it holds the file locked, nor when there was no file at the start.
TEST_P(Saving, TheCommitLeavesAFileThatAppearedMeanwhile) {
  const struct {
    const char* Name;
    bool ExistedAtOpen;
    bool Locked;
    int Code; ///< 0: replaced
  } cases[] = {
      {"appeared, locked", false, true, EWOULDBLOCK},
      {"appeared, not locked", false, false, EEXIST},
      {"replaced by another, locked", true, true, EWOULDBLOCK},
      {"replaced by another, not locked", true, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    fs::remove(Path);
    if (c.ExistedAtOpen) {
      WriteFile(Path, "at the start");
    }
    File.Open(Path.string());
    const fs::path other = Dir / "other";
    WriteFile(other, "another program's");
    fs::rename(other, Path);
    const int fd = ::open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    if (c.Locked) {
      ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
    }
    try {
      File.Write("ours");
      EXPECT_EQ(c.Code, 0) << "replaced";
    } catch (const OutputFileError& e) {
      EXPECT_EQ(e.Code(), c.Code) << e.what();
    }
    File.Close();
    ::close(fd);
    EXPECT_EQ(ReadFile(Path), c.Code == 0 ? "ours" : "another program's");
    EXPECT_EQ(Entries(Dir), std::vector<std::string>{"vorlik.out"});
  }
}

INSTANTIATE_TEST_SUITE_P(PendingFiles, Saving, ::testing::Values(Pending::Unnamed, Pending::Named),
                         [](const ::testing::TestParamInfo<Pending>& info) {
                           return info.param == Pending::Unnamed ? "Unnamed" : "Named";
                         });

// Files committed together change only once all of them are complete; a commit that fails
// after another says which were saved.
TEST(CommitAll, SavesAllOrSaysWhichWereSaved) {
  const test::TempDirectory temp("vorlik-commit");
  const fs::path a = temp.Path() / "a";
  const fs::path b = temp.Path() / "b";
  const fs::path c = temp.Path() / "c";
  for (const fs::path& p : {a, b, c}) {
    WriteFile(p, "previous");
  }
  OutputFile fa;
  OutputFile fb;
  OutputFile fc;
  OutputFile* files[] = {&fa, &fb, &fc};
  fa.SetDeferredCommit(true);
  fa.Open(a.string());
  fa.Write("new a");
  fb.Open(b.string());
  fb.Append("new b");
  fc.Open(c.string());
  fc.Append("new c");
  EXPECT_EQ(ReadFile(a), "previous") << "a deferred Write committed";
  {
    const FileSizeLimit limit(3); // c cannot be completed
    EXPECT_THROW(CommitAll(files), OutputFileError);
  }
  for (const fs::path& p : {a, b, c}) {
    EXPECT_EQ(ReadFile(p), "previous") << p;
  }

  // Now b's commit fails (a directory took its name) after a's has succeeded.
  fa.Write("new a");
  fb.Append("new b");
  fc.Append("new c");
  fs::remove(b);
  fs::create_directory(b);
  try {
    CommitAll(files);
    ADD_FAILURE() << "a file replaced a directory";
  } catch (const OutputFileError& e) {
    EXPECT_EQ(e.Code(), EISDIR);
    const std::string what = e.what();
    EXPECT_NE(what.find("Saved: \"" + a.string() + "\". Not saved: \"" + b.string() + "\", \"" +
                        c.string() + "\"."),
              std::string::npos)
        << what;
  }
  EXPECT_EQ(ReadFile(a), "new a");
  EXPECT_EQ(ReadFile(c), "previous");
  for (OutputFile* f : files) {
    f->Close();
  }
  EXPECT_EQ(Entries(temp.Path()), (std::vector<std::string>{"a", "b", "c"}));
}

class Fifo : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(::mkfifo(Path.c_str(), 0600), 0); }

  const test::TempDirectory Temp{"vorlik-fifo"};
  const fs::path Dir = Temp.Path();
  const fs::path Path = Dir / "fifo";
};

TEST_F(Fifo, WithoutAReaderItIsRefusedAtOnce) {
  OutputFile file;
  try {
    file.Open(Path.string());
    ADD_FAILURE() << "opened a FIFO that nobody reads";
  } catch (const OutputFileError& e) {
    EXPECT_EQ(e.Code(), ENXIO);
    const std::string what = e.what();
    EXPECT_NE(what.find("no program is reading it"), std::string::npos) << what;
    EXPECT_NE(what.find(Path.string()), std::string::npos) << what;
  }
  EXPECT_FALSE(file.IsOpen());
}

// A FIFO is written in place, as the content comes, and nothing is put beside it.
TEST_F(Fifo, WithAReaderItReceivesTheContent) {
  const int reader = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  OutputFile file;
  file.Open(Path.string());
  file.Write("whole\r\n");
  file.Append("streamed ");
  file.Append("line\r\n");
  file.Commit();
  file.Close();
  char buffer[64] = {};
  const ssize_t n = ::read(reader, buffer, sizeof buffer);
  ::close(reader);
  EXPECT_EQ(std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0),
            "whole\r\nstreamed line\r\n");
  EXPECT_EQ(Entries(Dir), std::vector<std::string>{"fifo"});
}

TEST(OutputFileError, TheMessageShowsNoControlCharacterOfTheName) {
  OutputFile file;
  const std::string name = "missing-dir/\x1b[2J\x07.out";
  try {
    file.Open(name);
    ADD_FAILURE() << "opened a file in a missing directory";
  } catch (const OutputFileError& e) {
    EXPECT_EQ(e.FileName(), name);
    EXPECT_EQ(std::string(e.what()),
              "Cannot open the output file \"missing-dir/\\x1b[2J\\x07.out\": " +
                  std::string(std::strerror(ENOENT)) + " (error 2).");
  }
}

} // namespace
} // namespace vorlik
