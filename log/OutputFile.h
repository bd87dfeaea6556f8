#pragma once

#include <span>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace vorlik {

/// A file that receives a new content and replaces the old one only when the new one is
/// complete, as careful editors save: the content goes into a new file in the target's
/// directory, which is flushed to storage and then renamed over the target. A failure or a
/// kill before the commit leaves the previous file byte for byte, and a reader never sees a
/// partial content.
///
/// - An existing regular target must be writable and is held under an exclusive advisory lock
///   (flock) from Open to Close; one that another program has locked is refused. At the
///   commit the name is checked again: a file that another program locked, or that appeared
///   where there was none, is left as it is and the commit refused.
/// - A symbolic link is followed: the file it points to is replaced, the link stays. Other
///   hard links of the old file keep the old content.
/// - The new file keeps the target's permission bits but the set-user-ID and set-group-ID
///   bits (and, where the system allows, its owner and group); a new target gets 0666 less
///   the umask.
/// - A target that is not a regular file (a FIFO, a device) is written in place, and so is
///   "-", standard output, or a name for the same file as standard output (see
///   IsStandardOutput). So is a regular file that the kernel would not let a new file
///   replace while the file itself is writable: in a directory that refuses new files,
///   another user's file in a sticky directory, a mount point. Only there can a reader see
///   an empty or partial content, and a failure leave one.
/// - A FIFO that no program is reading is refused at once instead of waiting for a reader.
/// - A named pending file is listed in PendingFiles while it exists, for the signal handlers.
///
/// Two ways to write, which may be mixed between commits:
/// - Write(bytes): the whole content in one piece, committed at once (unless deferred, see
///   SetDeferredCommit and CommitAll).
/// - Append(chunk) any number of times, then Commit(): a large content streamed through a
///   buffer; nothing reaches the target (other than a stream) until Commit.
/// After a commit the next Write or Append begins the next content, which replaces the
/// committed one at its own commit. Close discards a content that was not committed.
///
/// Every failure raises OutputFileError with the name as given to Open. Not thread-safe.
class OutputFile {
public:
  /// The name that stands for standard output.
  static constexpr std::string_view kStandardOutput = "-";

  /// True for "-" and for a name that leads to the very file standard output is (the same
  /// device and inode as descriptor 1, such as /dev/stdout or the file a shell redirects
  /// standard output to), unless that is a device, which any number of outputs may share.
  /// Open treats such a name exactly as "-", and errors then name standard output.
  static bool IsStandardOutput(const std::string& path);

  /// True when a and b lead to one file, so that saving both would lose one: an existing
  /// file compared by device and inode (which sees through links, hard links and bind
  /// mounts), an absent one by its directory's device and inode and its name. A name the
  /// kernel cannot resolve (a missing directory) leads nowhere yet, and a device such as
  /// /dev/null takes any number of outputs: neither is the same target as anything.
  static bool SameTarget(const std::string& a, const std::string& b);

  /// How the pending content is held until the commit.
  enum class PendingFile {
    /// An unnamed file (O_TMPFILE) where the file system has them, linked in at the commit;
    /// otherwise a uniquely named hidden file beside the target.
    Unnamed,
    /// Always a uniquely named hidden file beside the target, removed on every failure.
    Named,
  };

  explicit OutputFile(PendingFile pending = PendingFile::Unnamed) noexcept : Pending_(pending) {}
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Discards an uncommitted content and closes, ignoring failures (the error path).
  ~OutputFile();

  /// Prepares path for a new content: checks and locks an existing target and checks that
  /// its directory takes a pending file, so that one that cannot fails here; the pending
  /// file is created with the first bytes. Does not change the target: an absent one is
  /// created only at the commit. Closes (and discards) an earlier
  /// file first.
  void Open(const std::string& path);

  /// Makes bytes the whole new content and commits it (written, flushed to storage, renamed
  /// over the target). Empty bytes write nothing and leave the target as it is. Anything
  /// appended and not yet committed is dropped first, except on a stream, where it has gone.
  void Write(std::string_view bytes);

  /// Adds chunk at the end of the pending content, through a buffer.
  void Append(std::string_view chunk);

  /// Writes out the buffer and flushes the pending content to storage without putting it
  /// in the target's place: what can fail before the commit fails here, and the target stays
  /// as it was. Done again by Commit when it is needed.
  void Complete();

  /// While deferred, Write completes its content but does not commit it, so that several
  /// files can be committed together once all of them are complete (CommitAll). An in-place
  /// file then keeps the content in memory until the commit. Stays set across Open.
  void SetDeferredCommit(bool deferred) noexcept { Deferred_ = deferred; }

  /// Writes out the buffer, flushes the pending content to storage and puts it in the
  /// target's place; the content may be empty. A flush that the target does not support
  /// (a pipe, a terminal, /dev/null) is not a failure.
  void Commit();

  /// Closes the file, discarding a content that was not committed; does nothing when none
  /// is open.
  void Close();

  /// How long a write to a FIFO, a device or another target that is not a regular file may
  /// wait for the target to take the bytes: -1 (the default) waits as long as it takes, as
  /// a command-line tool does; an interactive program sets a bound, and a write that is not
  /// done within it fails with ETIMEDOUT. Applies from the next Open.
  void SetStreamTimeout(int milliseconds) noexcept { StreamTimeoutMs_ = milliseconds; }

  bool IsOpen() const noexcept { return Kind_ != Kind::Closed; }
  const std::string& Path() const noexcept { return Path_; }

private:
  enum class Kind {
    Closed,
    Replace, ///< a regular target, replaced by a new file at each commit
    InPlace, ///< a regular target in a directory that refuses new files
    Stream,  ///< a FIFO, a device or standard output: written as it comes
  };

  void OpenPath(const std::string& path);
  void OpenExisting(int fd, const std::string& path);
  /// Opens target's directory and takes its name; returns the error number, or 0.
  int OpenDirectory(const std::string& target);
  /// True when the kernel would refuse to rename a new file over the target found at Open
  /// (owned by owner): a mount point, or another user's file in a sticky directory. Such a
  /// file is written in place, known at once rather than after the run.
  bool RenameRefused(uid_t owner) const;
  /// Creates the pending file; returns the error number, or 0.
  int CreatePending();
  /// Tells at Open whether the directory takes a pending file, by creating one and removing
  /// it at once: the pending file itself appears only with the first bytes, so that a run
  /// that is killed meanwhile leaves nothing beside the target. Returns as CreatePending.
  int ProbePending();
  /// Starts a content if none is pending: a new pending file, or an emptied in-place file.
  void Begin();
  void WriteAll(std::string_view bytes);
  void FlushBuffer();
  void Sync(int fd);
  void Link();
  /// Before the commit: checks what holds the target's name now. A file that another program
  /// holds locked, or one that appeared where there was none, is refused; another file that
  /// took the name is returned (its descriptor, locked until the rename), else -1.
  int ClaimName();
  [[noreturn]] void RefuseTaken();
  /// Gives an absent target its content without ever replacing a file that appeared
  /// meanwhile; false where the file system offers no way to, leaving it to RenameOver.
  bool LinkNew();
  void RenameOver(int claimed);
  void SetTempName(std::string name);
  void ForgetTempName() noexcept;
  /// Closes every descriptor and removes a named pending file; returns the first close
  /// error that matters (that of the committed file or of a stream), or 0.
  int Release() noexcept;
  void DropPending() noexcept;
  [[noreturn]] void Fail(const char* action, int code);

  PendingFile Pending_;
  int StreamTimeoutMs_ = -1;
  bool Deferred_ = false;
  Kind Kind_ = Kind::Closed;
  std::string Path_;
  std::string Name_;       ///< the target's name within its directory
  int DirFd_ = -1;         ///< the target's directory
  int TargetFd_ = -1;      ///< the locked target: the one found at Open, or the last committed
  int Fd_ = -1;            ///< where the content goes now; for Replace, the pending file
  std::string TempName_;   ///< the pending file's name in DirFd_, when it has one
  int TempSlot_ = -1;      ///< TempName_'s place in PendingFiles
  bool Began_ = false;     ///< a content has begun since the last commit
  bool Completed_ = false; ///< the content is complete on storage, waiting for its commit
  std::string Held_;       ///< a deferred Write's content for an in-place file
  bool KeepMode_ = false;
  mode_t Mode_ = 0;
  uid_t Owner_ = 0;
  gid_t Group_ = 0;
  std::string Buffer_;
};

/// Completes every file of files (see OutputFile::Complete): on a failure here, every
/// target stays as it was.
void CompleteAll(std::span<OutputFile* const> files);

/// Completes every file of files, and only when all of them are complete commits them one
/// after another, in order, so that a failure before the first commit changes no target.
/// When a commit fails after an earlier one, the error adds which outputs were saved and
/// which were not. Files that are not open are passed over.
void CommitAll(std::span<OutputFile* const> files);

} // namespace vorlik
