#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "log/LogFormat.h"
#include "log/OutputFile.h"
#include "log/OutputFileError.h"

namespace vorlik {

namespace detail {

/// Where a log's text goes at the end of a run. The log reaches its output file only
/// through this interface, made by OpenOutput, so that a program that never opens one
/// (the web page) links none of the file code.
class LogOutput {
public:
  virtual ~LogOutput() = default;
  virtual void Open(const std::string& path) = 0;
  virtual void Write(std::string_view bytes) = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const noexcept = 0;
};

} // namespace detail

/// Receives the whole current text of the log (code page 1251), valid during the call.
using DisplayHook = std::function<void(std::string_view text)>;

/// The event log of a run: one text of code page 1251 lines, each ending in CR LF, a display
/// hook that shows it, and the output file that receives it once at the end of a run.
/// The log adds nothing of its own between or around the lines it is given.
class EventLog {
public:
  EventLog() = default;
  EventLog(const EventLog&) = delete;
  EventLog& operator=(const EventLog&) = delete;

  /// Adds text (normally one whole line with its CR LF) at the end. No refresh.
  void Append(std::string_view text);

  /// Formats f with args (printf rules, "%i" and "%s" only) straight into the text.
  /// Arguments of the wrong kind or number do not compile.
  template <std::size_t B, std::size_t S, std::uint64_t M, LogArgument... Args>
  requires(detail::KindsMatch<S, M, Args...>()) void AppendFormat(const LogFormat<B, S, M>& f,
                                                                  const Args&... args) {
    char* out = Reserve(FormattedMaxSize(f, args...));
    Size_ = static_cast<std::size_t>(FormatInto(out, f, args...) - Data_.get());
  }

  /// Makes the text empty; touches neither the display, the hook nor the output file.
  void Clear() noexcept { Size_ = 0; }

  /// Calls the display hook once with the whole text, if a hook is installed.
  void Refresh() {
    if (Hook_) {
      Hook_(Text());
    }
  }

  /// Installs hook, replacing any earlier one; an empty hook removes it.
  void SetDisplayHook(DisplayHook hook) { Hook_ = std::move(hook); }

  /// Opens path for the log ("-" is standard output; see OutputFile): an existing file is
  /// checked and locked but keeps its content until WriteOutput replaces it, and an absent
  /// one is created only then. Raises OutputFileError; on failure the text and an existing
  /// file stay unchanged.
  void OpenOutput(const std::string& path);

  /// Writes the whole text to the output file in one piece, flushes it to storage and puts
  /// it in the place of the previous file; raises OutputFileError, and the previous file
  /// then stays as it was. An empty text writes nothing; so does a log with no output file
  /// open (a run shown only on the display, or timed).
  void WriteOutput() {
    if (Output_) {
      Output_->Write(Text());
    }
  }

  /// Closes the output file if one is open; raises OutputFileError if closing fails.
  void CloseOutput() {
    if (Output_) {
      Output_->Close();
    }
  }

  bool HasOutput() const noexcept { return Output_ && Output_->IsOpen(); }

  /// The output file itself, for its settings and for a commit shared with other files;
  /// made on first use, and the one OpenOutput opens.
  OutputFile& Output();

  /// The whole text, code page 1251.
  std::string_view Text() const noexcept { return {Data_.get(), Size_}; }

private:
  /// Makes room for n more bytes and returns where they go; may raise std::bad_alloc.
  char* Reserve(std::size_t n) {
    if (Capacity_ - Size_ < n) {
      Grow(n);
    }
    return Data_.get() + Size_;
  }
  void Grow(std::size_t n);

  std::unique_ptr<char[]> Data_;
  std::size_t Size_ = 0;
  std::size_t Capacity_ = 0;
  DisplayHook Hook_;
  std::unique_ptr<detail::LogOutput> Output_; ///< an OutputFile once OpenOutput was called
};

} // namespace vorlik
