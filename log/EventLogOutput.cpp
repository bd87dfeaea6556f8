// The output file of an event log, kept apart from EventLog.cpp so that a log that never
// opens a file does not link the file code.
#include "log/EventLog.h"

namespace vorlik {

namespace {

class FileOutput final : public detail::LogOutput {
public:
  void Open(const std::string& path) override { File_.Open(path); }
  void Write(std::string_view bytes) override { File_.Write(bytes); }
  void Close() override { File_.Close(); }
  bool IsOpen() const noexcept override { return File_.IsOpen(); }
  OutputFile& File() noexcept { return File_; }

private:
  OutputFile File_;
};

} // namespace

OutputFile& EventLog::Output() {
  if (!Output_) {
    Output_ = std::make_unique<FileOutput>();
  }
  // Output_ is only ever a FileOutput, made here.
  return static_cast<FileOutput&>(*Output_).File();
}

void EventLog::OpenOutput(const std::string& path) {
  Output().Open(path);
}

} // namespace vorlik
