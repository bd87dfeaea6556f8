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

void SimContext::Notify(const TraceEvent& e) {
  Observer->OnEvent(e);
}

} // namespace vorlik
