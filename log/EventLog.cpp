#include "log/EventLog.h"

#include <algorithm>
#include <cstring>

namespace vorlik {

void EventLog::Append(std::string_view text) {
  if (text.empty()) {
    return;
  }
  char* out = Reserve(text.size());
  std::memcpy(out, text.data(), text.size());
  Size_ += text.size();
}

void EventLog::Grow(std::size_t n) {
  // Doubling keeps appends amortised constant; a long run's log is held in one piece.
  constexpr std::size_t kMinCapacity = 64 * 1024;
  const std::size_t capacity = std::max({kMinCapacity, Capacity_ * 2, Size_ + n});
  // Left uninitialised, as make_unique_for_overwrite would (which libc++ 14 lacks).
  std::unique_ptr<char[]> data(new char[capacity]);
  if (Size_ != 0) {
    std::memcpy(data.get(), Data_.get(), Size_);
  }
  Data_ = std::move(data);
  Capacity_ = capacity;
}

} // namespace vorlik
