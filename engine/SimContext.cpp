#include "engine/SimContext.h"

namespace vorlik {

void SimContext::Reset() {
  // A run cut short by exhausted memory may have left processes behind.
  Queue.clear();
  Current = nullptr;
  LiveCount = 0;
  KillPending = 0;
  NextIndex = 0;
  LastId = 0;
  CurrentIndex = 0;
  Clock = 0;
  FreeMemory = Params.MemorySize;
  Costs = TimeCosts::FromMaxDuration(Params.MaxDuration);
}

void SimContext::FlushEvents() {
  const std::size_t count = BatchFill_;
  BatchFill_ = 0;
  if (count == 1) {
    Observer->OnEvent(Batch_[0]);
    return;
  }
  Observer->OnEvents({Batch_.data(), count});
}

} // namespace vorlik
