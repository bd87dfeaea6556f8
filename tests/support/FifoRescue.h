#pragma once

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

namespace vorlik::test {

/// For a test that must not open a FIFO: should the code under test open it for reading
/// anyway, a writer comes after 5 s, so that the open returns and the test fails instead of
/// hanging. Stop() (or the destructor) ends the wait at once.
class FifoRescue {
public:
  explicit FifoRescue(std::string fifo)
      : Writer_([this, fifo = std::move(fifo)] {
          for (int i = 0; i < 500 && !Done_; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
          }
          if (Done_) {
            return;
          }
          const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
          if (fd >= 0) {
            ::close(fd);
          }
        }) {}
  ~FifoRescue() { Stop(); }
  FifoRescue(const FifoRescue&) = delete;
  FifoRescue& operator=(const FifoRescue&) = delete;

  void Stop() {
    Done_ = true;
    if (Writer_.joinable()) {
      Writer_.join();
    }
  }

private:
  std::atomic<bool> Done_{false};
  std::thread Writer_;
};

} // namespace vorlik::test
