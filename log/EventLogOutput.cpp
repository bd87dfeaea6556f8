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

private:
  OutputFile File_;
};

} // namespace

void EventLog::OpenOutput(const std::string& path) {
  if (!Output_) {
    Output_ = std::make_unique<FileOutput>();
  }
  Output_->Open(path);
}

} // namespace vorlik
