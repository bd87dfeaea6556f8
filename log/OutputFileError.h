#pragma once

#include <stdexcept>
#include <string>

namespace vorlik {

/// A failure of the output file: it could not be opened, created, written, flushed, saved
/// or closed. what() is a sentence for a person: the action, the file name (with control
/// characters escaped; "-" named as standard output) and the cause.
class OutputFileError : public std::runtime_error {
public:
  /// code is the system error number (errno), or 0 where the system reported none (a short
  /// write); cause describes it.
  OutputFileError(std::string action, std::string fileName, int code, std::string cause);
  /// error with note (one or more sentences) added to its message.
  OutputFileError(const OutputFileError& error, const std::string& note);

  const std::string& FileName() const noexcept { return FileName_; }
  int Code() const noexcept { return Code_; }
  const std::string& Cause() const noexcept { return Cause_; }

private:
  std::string FileName_;
  int Code_;
  std::string Cause_;
};

} // namespace vorlik
