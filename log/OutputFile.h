#pragma once

#include <string>
#include <string_view>

namespace vorlik {

/// The open output file of a run: opened for writing only, created or truncated, and held
/// under an exclusive advisory lock (flock) so that other programs that lock it stay out.
/// Every failure raises OutputFileError.
class OutputFile {
public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  /// Closes the file if it is still open, ignoring a failure (the error path).
  ~OutputFile();

  /// Opens path. A lock held by another program fails the open before the file is
  /// truncated, so its content stays as it was.
  void Open(const std::string& path);
  /// Writes bytes from the file's start (a regular file is then cut to their length) and
  /// flushes them to storage. Empty bytes write
  /// nothing. A flush that the target does not support (a pipe, a terminal, /dev/null)
  /// is not a failure.
  void Write(std::string_view bytes);
  /// Closes the file; does nothing when none is open.
  void Close();

  bool IsOpen() const noexcept { return Fd_ >= 0; }
  const std::string& Path() const noexcept { return Path_; }

private:
  int Fd_ = -1;
  bool Regular_ = false;
  std::string Path_;
};

} // namespace vorlik
