#include "log/OutputFile.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "log/OutputFileError.h"
#include "cmdline/Printable.h"

namespace vorlik {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr int kMaxSymlinks = 40; // as the kernel's own limit
constexpr int kNameAttempts = 100;
// Room left in a name for the pending file's prefix and suffix within NAME_MAX (255).
constexpr std::size_t kMaxNameStem = 200;

// fsync on something that is not a file on storage: nothing to flush there.
bool FlushUnsupported(int code) {
  return code == EINVAL || code == EROFS || code == ENOTSUP;
}

// The directory part of path with its slash, or "" for a name in the current directory.
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows symbolic links from path to the file they end at, which need not exist.
// Returns 0 or the error number.
int FollowLinks(std::string& path) {
  for (int i = 0; i < kMaxSymlinks; ++i) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
      return errno == ENOENT ? 0 : errno;
    }
    if (!S_ISLNK(st.st_mode)) {
      return 0;
    }
    std::string link(static_cast<std::size_t>(st.st_size) + 1, '\0');
    for (;;) {
      const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
      if (n < 0) {
        return errno;
      }
      if (static_cast<std::size_t>(n) < link.size()) {
        link.resize(static_cast<std::size_t>(n));
        break;
      }
      link.resize(link.size() * 2); // the link grew, or its size was not known
    }
    path = link.starts_with('/') ? link : DirectoryOf(path) + link;
  }
  return ELOOP;
}

// A name that no other file in the directory is likely to have: hidden, after the target.
std::string PendingName(const std::string& target) {
  static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  unsigned char random[10] = {};
  if (::getrandom(random, sizeof random, GRND_NONBLOCK) != sizeof random) {
    // Unlikely; the O_EXCL creation still guards against a clash.
    std::uint64_t v = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u ^
                      static_cast<std::uint64_t>(std::clock()) ^
                      reinterpret_cast<std::uintptr_t>(&random);
    std::memcpy(random, &v, sizeof v);
  }
  std::string name(1, '.');
  name.append(target, 0, kMaxNameStem);
  name += '.';
  for (unsigned char r : random) {
    name += kDigits[r % (sizeof kDigits - 1)];
  }
  name += ".tmp";
  return name;
}

} // namespace

OutputFileError::OutputFileError(std::string action, std::string fileName, int code,
                                 std::string cause)
    : std::runtime_error("Cannot " + action +
                         (fileName == OutputFile::kStandardOutput
                              ? std::string(" standard output")
                              : " the output file \"" + Printable(fileName) + "\"") +
                         ": " + cause +
                         (code != 0 ? " (error " + std::to_string(code) + ")." : ".")),
      FileName_(std::move(fileName)), Code_(code), Cause_(std::move(cause)) {}

OutputFile::~OutputFile() {
  Release();
}

void OutputFile::Open(const std::string& path) {
  Close();
  Path_ = path;
  try {
    OpenPath(path);
  } catch (...) {
    // A failed Open leaves nothing open and nothing behind.
    Release();
    throw;
  }
}

void OutputFile::OpenPath(const std::string& path) {
  if (path == kStandardOutput) {
    const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) {
      Fail("open", errno);
    }
    TargetFd_ = fd;
    Kind_ = Kind::Stream;
    return;
  }
  // Non-blocking, so that a FIFO without a reader fails instead of waiting for one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd >= 0) {
    OpenExisting(fd, path);
    return;
  }
  const int code = errno;
  struct stat st {};
  if (code == ENXIO && ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode)) {
    throw OutputFileError("open", path, code, "no program is reading it");
  }
  if (code != ENOENT) {
    Fail("open", code);
  }
  // Absent (perhaps behind a dangling link): created at the commit.
  std::string target = path;
  if (const int e = FollowLinks(target); e != 0) {
    Fail("open", e);
  }
  if (const int e = OpenDirectory(target); e != 0) {
    Fail("open", e);
  }
  Kind_ = Kind::Replace;
  if (const int e = CreatePending(); e != 0) {
    Fail("create", e);
  }
}

void OutputFile::OpenExisting(int fd, const std::string& path) {
  TargetFd_ = fd;
  const int flags = ::fcntl(fd, F_GETFL);
  struct stat st {};
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || ::fstat(fd, &st) != 0) {
    Fail("open", errno);
  }
  // Only a file on storage is locked: a device or a FIFO is no log that another program
  // could read half-written, and every program shares /dev/null.
  if (!S_ISREG(st.st_mode)) {
    Kind_ = Kind::Stream;
    return;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    if (code == EWOULDBLOCK) {
      throw OutputFileError("open", path, code, "the file is in use by another program");
    }
    Fail("lock", code);
  }
  Kind_ = Kind::InPlace;
  KeepMode_ = true;
  Mode_ = st.st_mode & (S_IRWXU | S_IRWXG | S_IRWXO | S_ISVTX);
  Owner_ = st.st_uid;
  Group_ = st.st_gid;
  // The file is replaced by name only where that name still leads to it; a name that the
  // links cannot be followed for (such as /proc/self/fd/N of a deleted file) is written in
  // place.
  std::string target = path;
  struct stat found {};
  if (FollowLinks(target) != 0 || ::lstat(target.c_str(), &found) != 0 ||
      found.st_dev != st.st_dev || found.st_ino != st.st_ino) {
    return;
  }
  if (OpenDirectory(target) != 0) {
    return;
  }
  Kind_ = Kind::Replace;
  const int code = CreatePending();
  if (code == 0) {
    return;
  }
  if (code != EACCES && code != EPERM && code != EROFS) {
    Fail("create", code);
  }
  // The directory takes no new file, but the file itself is writable.
  Kind_ = Kind::InPlace;
}

int OutputFile::OpenDirectory(const std::string& target) {
  const std::string dir = DirectoryOf(target);
  Name_ = target.substr(dir.size());
  if (Name_.empty() || Name_ == "." || Name_ == "..") {
    return EISDIR;
  }
  DirFd_ = ::open(dir.empty() ? "." : dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return DirFd_ < 0 ? errno : 0;
}

int OutputFile::CreatePending() {
  int fd = -1;
  // An unnamed file can be linked in by any program only through /proc; without it, a
  // named one is used from the start rather than failing at the commit.
  if (Pending_ == PendingFile::Unnamed && ::access("/proc/self/fd", X_OK) == 0) {
    fd = ::openat(DirFd_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    // EISDIR: a kernel without O_TMPFILE; EOPNOTSUPP: a file system without it.
    if (fd < 0 && errno != EISDIR && errno != EOPNOTSUPP && errno != EINVAL) {
      return errno;
    }
  }
  for (int i = 0; fd < 0 && i < kNameAttempts; ++i) {
    std::string name = PendingName(Name_);
    fd = ::openat(DirFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      TempName_ = std::move(name);
    } else if (errno != EEXIST) {
      return errno;
    }
  }
  if (fd < 0) {
    return EEXIST;
  }
  Fd_ = fd;
  Began_ = true;
  if (KeepMode_) {
    // The owner can be kept only by a privileged program, the group by a member of it;
    // otherwise the new file belongs to whoever saves it, as with any editor.
    if (::fchown(fd, Owner_, Group_) != 0) {
      (void)::fchown(fd, static_cast<uid_t>(-1), Group_);
    }
    if (::fchmod(fd, Mode_) != 0) {
      const int code = errno;
      DropPending();
      return code;
    }
  }
  // Locked before it is linked in, so that it is never seen unlocked under the target's name.
  (void)::flock(fd, LOCK_EX | LOCK_NB);
  return 0;
}

void OutputFile::Begin() {
  if (Began_) {
    return;
  }
  if (Kind_ == Kind::Replace) {
    if (const int code = CreatePending(); code != 0) {
      Fail("create", code);
    }
    return;
  }
  if (Kind_ == Kind::InPlace &&
      (::lseek(TargetFd_, 0, SEEK_SET) != 0 || ::ftruncate(TargetFd_, 0) != 0)) {
    Fail("write", errno);
  }
  Began_ = true;
}

void OutputFile::Write(std::string_view bytes) {
  if (!IsOpen() || bytes.empty()) {
    return;
  }
  if (Kind_ == Kind::Stream) {
    FlushBuffer();
  }
  Buffer_.clear();
  if (Began_ && Kind_ != Kind::Stream) {
    const int fd = Kind_ == Kind::Replace ? Fd_ : TargetFd_;
    if (::lseek(fd, 0, SEEK_SET) != 0 || ::ftruncate(fd, 0) != 0) {
      Fail("write", errno);
    }
  }
  Begin();
  WriteAll(bytes);
  Commit();
}

void OutputFile::Append(std::string_view chunk) {
  if (!IsOpen() || chunk.empty()) {
    return;
  }
  Begin();
  if (Buffer_.size() + chunk.size() > kBufferSize) {
    FlushBuffer();
  }
  if (chunk.size() >= kBufferSize) {
    WriteAll(chunk);
    return;
  }
  if (Buffer_.capacity() < kBufferSize) {
    Buffer_.reserve(kBufferSize);
  }
  Buffer_.append(chunk);
}

void OutputFile::Commit() {
  if (!IsOpen()) {
    return;
  }
  Begin();
  FlushBuffer();
  Sync(Kind_ == Kind::Replace ? Fd_ : TargetFd_);
  if (Kind_ == Kind::Replace) {
    Link();
  }
  Began_ = false;
}

void OutputFile::WriteAll(std::string_view bytes) {
  const int fd = Kind_ == Kind::Replace ? Fd_ : TargetFd_;
  // The loop only resumes a write that the system cut short (a signal, a size above its
  // limit for one call, or a descriptor that a parent left non-blocking).
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (errno == EAGAIN) {
        pollfd p{fd, POLLOUT, 0};
        (void)::poll(&p, 1, -1);
        continue;
      }
      Fail("write", errno);
    }
    if (n == 0) {
      DropPending();
      throw OutputFileError("write", Path_, 0,
                            "only " + std::to_string(done) + " of " + std::to_string(bytes.size()) +
                                " bytes were written");
    }
    done += static_cast<std::size_t>(n);
  }
}

void OutputFile::FlushBuffer() {
  if (Buffer_.empty()) {
    return;
  }
  WriteAll(Buffer_);
  Buffer_.clear();
}

void OutputFile::Sync(int fd) {
  if (::fsync(fd) != 0 && !FlushUnsupported(errno)) {
    Fail("flush", errno);
  }
}

void OutputFile::Link() {
  if (TempName_.empty()) {
    // An unnamed file gets a name beside the target, which the rename then moves over it
    // (a link cannot replace an existing name). Through /proc any program may link it;
    // AT_EMPTY_PATH, should /proc have gone since the opening, needs privilege.
    const std::string self = "/proc/self/fd/" + std::to_string(Fd_);
    for (int i = 0; TempName_.empty() && i < kNameAttempts; ++i) {
      std::string name = PendingName(Name_);
      int r = ::linkat(AT_FDCWD, self.c_str(), DirFd_, name.c_str(), AT_SYMLINK_FOLLOW);
      if (r != 0 && errno == ENOENT) {
        r = ::linkat(Fd_, "", DirFd_, name.c_str(), AT_EMPTY_PATH);
      }
      if (r == 0) {
        TempName_ = std::move(name);
      } else if (errno != EEXIST) {
        Fail("save", errno);
      }
    }
    if (TempName_.empty()) {
      Fail("save", EEXIST);
    }
  }
  if (::renameat(DirFd_, TempName_.c_str(), DirFd_, Name_.c_str()) != 0) {
    Fail("save", errno);
  }
  TempName_.clear();
  // The new file, locked, now holds the name; the old one's lock goes with its descriptor.
  if (TargetFd_ >= 0) {
    ::close(TargetFd_);
  }
  TargetFd_ = Fd_;
  Fd_ = -1;
  // Committed: should the directory's flush below fail, the next content still begins with
  // a new pending file instead of using the one just handed over.
  Began_ = false;
  // The rename itself reaches storage with the directory.
  const int dir = ::openat(DirFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    const int code = ::fsync(dir) != 0 && !FlushUnsupported(errno) ? errno : 0;
    ::close(dir);
    if (code != 0) {
      Fail("flush", code);
    }
  }
}

void OutputFile::Close() {
  if (!IsOpen()) {
    return;
  }
  if (const int code = Release(); code != 0) {
    throw OutputFileError("close", Path_, code, std::strerror(code));
  }
}

void OutputFile::DropPending() noexcept {
  if (Kind_ == Kind::Replace && Fd_ >= 0) {
    if (!TempName_.empty()) {
      ::unlinkat(DirFd_, TempName_.c_str(), 0);
      TempName_.clear();
    }
    ::close(Fd_);
    Fd_ = -1;
    Began_ = false;
  }
  Buffer_.clear();
}

int OutputFile::Release() noexcept {
  DropPending();
  int code = 0;
  if (TargetFd_ >= 0 && ::close(TargetFd_) != 0 && errno != EINTR) {
    code = errno;
  }
  if (DirFd_ >= 0) {
    ::close(DirFd_);
  }
  TargetFd_ = DirFd_ = -1;
  Kind_ = Kind::Closed;
  Began_ = KeepMode_ = false;
  Name_.clear();
  return code;
}

void OutputFile::Fail(const char* action, int code) {
  DropPending();
  throw OutputFileError(action, Path_, code, std::strerror(code));
}

} // namespace vorlik
