#include "log/OutputFile.h"

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <span>
#include <string>

#include <fcntl.h>
#include <linux/capability.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "cmdline/Printable.h"
#include "log/OutputFileError.h"
#include "log/PendingFiles.h"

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

// Where a name leads, as the kernel resolves it: an existing file by its device and inode;
// an absent one (perhaps behind a dangling link) by its directory's and its own name.
struct Identity {
  dev_t Device = 0;
  ino_t Inode = 0;
  std::string Name; ///< empty for an existing file
  bool IsDevice = false;
  bool operator==(const Identity&) const = default;
};

std::optional<Identity> IdentityOf(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) {
    return Identity{st.st_dev, st.st_ino, {}, S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)};
  }
  std::string target = path;
  if (errno != ENOENT || FollowLinks(target) != 0) {
    return std::nullopt;
  }
  const std::string dir = DirectoryOf(target);
  std::string name = target.substr(dir.size());
  if (name.empty() || name == "." || name == ".." ||
      ::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    return std::nullopt; // opening it will say why
  }
  return Identity{st.st_dev, st.st_ino, std::move(name)};
}

// Whether the program holds CAP_FOWNER, which lets it replace other users' files in a sticky
// directory.
bool MayOverrideOwnership() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
  if (::syscall(SYS_capget, &header, data) != 0) {
    return ::geteuid() == 0;
  }
  return (data[CAP_FOWNER / 32].effective & (1u << (CAP_FOWNER % 32))) != 0;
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

OutputFileError::OutputFileError(const OutputFileError& error, const std::string& note)
    : std::runtime_error(std::string(error.what()) + " " + note), FileName_(error.FileName_),
      Code_(error.Code_), Cause_(error.Cause_) {}

namespace {

// The outputs as a message lists them.
std::string Names(std::span<OutputFile* const> files) {
  std::string names;
  for (const OutputFile* f : files) {
    if (!f->IsOpen()) {
      continue;
    }
    names += names.empty() ? "" : ", ";
    names += f->Path() == OutputFile::kStandardOutput ? std::string("standard output")
                                                      : "\"" + Printable(f->Path()) + "\"";
  }
  return names.empty() ? std::string("none") : names;
}

} // namespace

void CompleteAll(std::span<OutputFile* const> files) {
  for (OutputFile* f : files) {
    f->Complete();
  }
}

void CommitAll(std::span<OutputFile* const> files) {
  CompleteAll(files);
  for (std::size_t i = 0; i < files.size(); ++i) {
    try {
      files[i]->Commit();
    } catch (const OutputFileError& e) {
      if (Names(files.first(i)) == "none") {
        throw; // nothing has changed yet
      }
      throw OutputFileError(e, "Saved: " + Names(files.first(i)) +
                                   ". Not saved: " + Names(files.subspan(i)) + ".");
    }
  }
}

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

bool OutputFile::IsStandardOutput(const std::string& path) {
  if (path == kStandardOutput) {
    return true;
  }
  struct stat out {};
  struct stat st {};
  if (::fstat(STDOUT_FILENO, &out) != 0 || S_ISCHR(out.st_mode) || S_ISBLK(out.st_mode) ||
      ::stat(path.c_str(), &st) != 0) {
    return false;
  }
  return st.st_dev == out.st_dev && st.st_ino == out.st_ino;
}

bool OutputFile::SameTarget(const std::string& a, const std::string& b) {
  const std::optional<Identity> ia = IdentityOf(a);
  return ia && !ia->IsDevice && ia == IdentityOf(b);
}

void OutputFile::OpenPath(const std::string& path) {
  if (IsStandardOutput(path)) {
    // /dev/stdout or the shell's redirect target by its name: replacing that file would
    // take the place of standard output, so it is appended to through descriptor 1.
    Path_ = std::string(kStandardOutput);
    struct stat out {};
    // A FIFO under a bounded wait is opened anew below: a description of its own, which can
    // be made non-blocking without changing the one the shell and stdio share.
    if (path == kStandardOutput || StreamTimeoutMs_ < 0 || ::fstat(STDOUT_FILENO, &out) != 0 ||
        !S_ISFIFO(out.st_mode)) {
      const int fd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 0);
      if (fd < 0) {
        Fail("open", errno);
      }
      TargetFd_ = fd;
      Kind_ = Kind::Stream;
      return;
    }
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
  if (const int e = ProbePending(); e != 0) {
    Fail("create", e);
  }
}

void OutputFile::OpenExisting(int fd, const std::string& path) {
  TargetFd_ = fd;
  const int flags = ::fcntl(fd, F_GETFL);
  struct stat st {};
  if (flags < 0 || ::fstat(fd, &st) != 0) {
    Fail("open", errno);
  }
  // Only a file on storage is locked: a device or a FIFO is no log that another program
  // could read half-written, and every program shares /dev/null. Under a bounded wait it
  // stays non-blocking, so that a reader that never reads cannot hold the program.
  if (!S_ISREG(st.st_mode)) {
    Kind_ = Kind::Stream;
    if (StreamTimeoutMs_ < 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
      Fail("open", errno);
    }
    return;
  }
  if (::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    Fail("open", errno);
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
  if (RenameRefused(st.st_uid)) {
    return; // written in place, as the file itself is writable
  }
  Kind_ = Kind::Replace;
  const int code = ProbePending();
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

bool OutputFile::RenameRefused(uid_t owner) const {
  // A mount point (a file bind-mounted there) cannot be renamed over: EBUSY.
  struct statx sx {};
  if (::statx(DirFd_, Name_.c_str(), AT_SYMLINK_NOFOLLOW, 0, &sx) == 0 &&
      (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) != 0 &&
      (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0) {
    return true;
  }
  // In a sticky directory (such as /tmp) only the file's owner, the directory's owner or a
  // program with CAP_FOWNER may replace a file: EPERM for anyone else.
  struct stat dir {};
  const uid_t self = ::geteuid();
  return ::fstat(DirFd_, &dir) == 0 && (dir.st_mode & S_ISVTX) != 0 && owner != self &&
         dir.st_uid != self && !MayOverrideOwnership();
}

int OutputFile::ProbePending() {
  const int code = CreatePending();
  if (code == 0) {
    DropPending();
  }
  return code;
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
    const PendingFiles::Guard guard;
    fd = ::openat(DirFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) {
      SetTempName(std::move(name));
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
  Held_.clear();
  Completed_ = false;
  if (Kind_ == Kind::InPlace && Deferred_) {
    // Written in place only at the commit, so that a failure before it changes nothing.
    Held_.assign(bytes);
    return;
  }
  if (Began_ && Kind_ != Kind::Stream) {
    const int fd = Kind_ == Kind::Replace ? Fd_ : TargetFd_;
    if (::lseek(fd, 0, SEEK_SET) != 0 || ::ftruncate(fd, 0) != 0) {
      Fail("write", errno);
    }
  }
  Begin();
  WriteAll(bytes);
  if (Deferred_) {
    Complete();
  } else {
    Commit();
  }
}

void OutputFile::Append(std::string_view chunk) {
  if (!IsOpen() || chunk.empty()) {
    return;
  }
  Completed_ = false;
  if (!Held_.empty()) {
    const std::string held = std::move(Held_);
    Held_.clear();
    Begin();
    WriteAll(held);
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

void OutputFile::Complete() {
  if (!IsOpen() || Completed_) {
    return;
  }
  if (Held_.empty()) {
    Begin();
    FlushBuffer();
    Sync(Kind_ == Kind::Replace ? Fd_ : TargetFd_);
  }
  Completed_ = true;
}

void OutputFile::Commit() {
  if (!IsOpen()) {
    return;
  }
  Complete();
  if (!Held_.empty()) {
    Begin();
    WriteAll(Held_);
    Held_.clear();
    Sync(TargetFd_);
  }
  if (Kind_ == Kind::Replace) {
    Link();
  }
  Began_ = Completed_ = false;
}

void OutputFile::WriteAll(std::string_view bytes) {
  const int fd = Kind_ == Kind::Replace ? Fd_ : TargetFd_;
  // The loop only resumes a write that the system cut short (a signal, a size above its
  // limit for one call, or a descriptor that a parent left non-blocking).
  const bool bounded = Kind_ == Kind::Stream && StreamTimeoutMs_ >= 0;
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(StreamTimeoutMs_);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) {
        continue;
      }
      if (errno == EAGAIN) {
        int wait = -1;
        if (bounded) {
          const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
              deadline - std::chrono::steady_clock::now());
          if (left.count() <= 0) {
            throw OutputFileError("write", Path_, ETIMEDOUT,
                                  "it accepted no more bytes within " +
                                      std::to_string(StreamTimeoutMs_) + " ms");
          }
          wait = static_cast<int>(left.count());
        }
        pollfd p{fd, POLLOUT, 0};
        (void)::poll(&p, 1, wait);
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

int OutputFile::ClaimName() {
  struct stat now {};
  if (::fstatat(DirFd_, Name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      return -1; // absent, or gone during the run: the commit creates it
    }
    Fail("save", errno);
  }
  if (S_ISDIR(now.st_mode)) {
    Fail("save", EISDIR);
  }
  struct stat ours {};
  if (TargetFd_ >= 0 && ::fstat(TargetFd_, &ours) == 0 && ours.st_dev == now.st_dev &&
      ours.st_ino == now.st_ino) {
    return -1; // still the file locked at the start
  }
  if (TargetFd_ < 0) {
    RefuseTaken(); // a file appeared where there was none
  }
  // Another file took the name during the run: it is replaced only if no program holds it.
  const int fd =
      ::openat(DirFd_, Name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    return -1;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    ::close(fd);
    if (code == EWOULDBLOCK) {
      DropPending();
      throw OutputFileError("save", Path_, code, "the file is in use by another program");
    }
    return -1;
  }
  return fd;
}

void OutputFile::RefuseTaken() {
  const int fd =
      ::openat(DirFd_, Name_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  const bool locked = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  if (fd >= 0) {
    ::close(fd);
  }
  DropPending();
  if (locked) {
    throw OutputFileError("save", Path_, EWOULDBLOCK, "the file is in use by another program");
  }
  throw OutputFileError("save", Path_, EEXIST, "another program created the file during the run");
}

bool OutputFile::LinkNew() {
  if (TempName_.empty()) {
    const std::string self = "/proc/self/fd/" + std::to_string(Fd_);
    int r = ::linkat(AT_FDCWD, self.c_str(), DirFd_, Name_.c_str(), AT_SYMLINK_FOLLOW);
    if (r != 0 && errno == ENOENT) {
      r = ::linkat(Fd_, "", DirFd_, Name_.c_str(), AT_EMPTY_PATH);
    }
    if (r == 0) {
      return true;
    }
    if (errno == EEXIST) {
      RefuseTaken();
    }
    Fail("save", errno);
  }
  if (::renameat2(DirFd_, TempName_.c_str(), DirFd_, Name_.c_str(), RENAME_NOREPLACE) == 0) {
    return true;
  }
  if (errno == EEXIST) {
    RefuseTaken();
  }
  if (errno != EINVAL && errno != ENOSYS) {
    Fail("save", errno);
  }
  // A file system without the no-replace rename: a hard link cannot replace a name either.
  if (::linkat(DirFd_, TempName_.c_str(), DirFd_, Name_.c_str(), 0) == 0) {
    ::unlinkat(DirFd_, TempName_.c_str(), 0);
    return true;
  }
  if (errno == EEXIST) {
    RefuseTaken();
  }
  return false; // nor hard links: the plain rename, just after the check
}

void OutputFile::Link() {
  // Held, when another file has taken the name, from the check until it is replaced.
  const int claimed = ClaimName();
  bool linked = false;
  try {
    linked = TargetFd_ < 0 && LinkNew();
  } catch (...) {
    if (claimed >= 0) {
      ::close(claimed);
    }
    throw;
  }
  if (!linked) {
    RenameOver(claimed);
  } else if (claimed >= 0) {
    ::close(claimed);
  }
  ForgetTempName();
  // The new file, locked, now holds the name; the old one's lock goes with its descriptor.
  if (TargetFd_ >= 0) {
    ::close(TargetFd_);
  }
  TargetFd_ = Fd_;
  Fd_ = -1;
  // Committed: should the directory's flush below fail, the next content still begins with
  // a new pending file instead of using the one just handed over.
  Began_ = false;
  // The new name reaches storage with the directory.
  const int dir = ::openat(DirFd_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    const int code = ::fsync(dir) != 0 && !FlushUnsupported(errno) ? errno : 0;
    ::close(dir);
    if (code != 0) {
      Fail("flush", code);
    }
  }
}

void OutputFile::RenameOver(int claimed) {
  int code = 0;
  if (TempName_.empty()) {
    // An unnamed file gets a name beside the target, which the rename then moves over it
    // (a link cannot replace an existing name). Through /proc any program may link it;
    // AT_EMPTY_PATH, should /proc have gone since the opening, needs privilege.
    const std::string self = "/proc/self/fd/" + std::to_string(Fd_);
    for (int i = 0; TempName_.empty() && i < kNameAttempts; ++i) {
      std::string name = PendingName(Name_);
      const PendingFiles::Guard guard;
      int r = ::linkat(AT_FDCWD, self.c_str(), DirFd_, name.c_str(), AT_SYMLINK_FOLLOW);
      if (r != 0 && errno == ENOENT) {
        r = ::linkat(Fd_, "", DirFd_, name.c_str(), AT_EMPTY_PATH);
      }
      if (r == 0) {
        SetTempName(std::move(name));
      } else if (errno != EEXIST) {
        code = errno;
        break;
      }
    }
    if (TempName_.empty() && code == 0) {
      code = EEXIST;
    }
  }
  if (code == 0 && ::renameat(DirFd_, TempName_.c_str(), DirFd_, Name_.c_str()) != 0) {
    code = errno;
  }
  if (claimed >= 0) {
    ::close(claimed);
  }
  if (code != 0) {
    Fail("save", code);
  }
}

void OutputFile::SetTempName(std::string name) {
  TempName_ = std::move(name);
  TempSlot_ = PendingFiles::Add(DirFd_, TempName_.c_str());
}

void OutputFile::ForgetTempName() noexcept {
  PendingFiles::Remove(TempSlot_);
  TempSlot_ = -1;
  TempName_.clear();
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
      ForgetTempName();
    }
    ::close(Fd_);
    Fd_ = -1;
    Began_ = false;
  }
  Buffer_.clear();
  Held_.clear();
  Completed_ = false;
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
