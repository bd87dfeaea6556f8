#include "log/OutputFile.h"

#include <cerrno>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "log/OutputFileError.h"

namespace vorlik {
namespace {

[[noreturn]] void Fail(const char* action, const std::string& path, int code) {
  throw OutputFileError(action, path, code, std::strerror(code));
}

// fsync on something that is not a file on storage: nothing to flush there.
bool FlushUnsupported(int code) {
  return code == EINVAL || code == EROFS || code == ENOTSUP;
}

} // namespace

OutputFileError::OutputFileError(std::string action, std::string fileName, int code,
                                 std::string cause)
    : std::runtime_error("Cannot " + action + " the output file \"" + fileName + "\": " + cause +
                         (code != 0 ? " (error " + std::to_string(code) + ")." : ".")),
      FileName_(std::move(fileName)), Code_(code), Cause_(std::move(cause)) {}

OutputFile::~OutputFile() {
  if (Fd_ >= 0) {
    ::close(Fd_);
  }
}

void OutputFile::Open(const std::string& path) {
  Close();
  // No O_TRUNC here: the file is emptied only once the lock is ours.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) {
    Fail("open", path, errno);
  }
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    if (code == EWOULDBLOCK) {
      ::close(fd);
      throw OutputFileError("open", path, code, "the file is in use by another program");
    }
    // Devices and pipes may not take locks; only a regular file needs one.
    if (regular) {
      ::close(fd);
      Fail("lock", path, code);
    }
  }
  if (regular && ::ftruncate(fd, 0) != 0) {
    const int code = errno;
    ::close(fd);
    Fail("empty", path, code);
  }
  Fd_ = fd;
  Regular_ = regular;
  Path_ = path;
}

void OutputFile::Write(std::string_view bytes) {
  if (Fd_ < 0 || bytes.empty()) {
    return;
  }
  // A file on storage receives the text from its start, and nothing of an earlier, longer
  // write stays behind it.
  if (Regular_ && ::lseek(Fd_, 0, SEEK_SET) != 0) {
    Fail("write", Path_, errno);
  }
  // One write of the whole text; the loop only resumes a write that the system cut short
  // (a signal, or a size above its limit for one call).
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(Fd_, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      Fail("write", Path_, errno);
    }
    if (n == 0) {
      throw OutputFileError("write", Path_, 0,
                            "only " + std::to_string(done) + " of " + std::to_string(bytes.size()) +
                                " bytes were written");
    }
    done += static_cast<std::size_t>(n);
  }
  if (Regular_ && ::ftruncate(Fd_, static_cast<off_t>(bytes.size())) != 0) {
    Fail("write", Path_, errno);
  }
  if (::fsync(Fd_) != 0 && !FlushUnsupported(errno)) {
    Fail("flush", Path_, errno);
  }
}

void OutputFile::Close() {
  if (Fd_ < 0) {
    return;
  }
  const int fd = Fd_;
  Fd_ = -1;
  if (::close(fd) != 0 && errno != EINTR) {
    Fail("close", Path_, errno);
  }
}

} // namespace vorlik
