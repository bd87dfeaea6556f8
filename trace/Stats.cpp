#include "trace/Stats.h"

#include <algorithm>

namespace vorlik::trace {

namespace {

/// A pid's row during the pass; the open turns are kept as a count and a sum of their start
/// clocks, so that every open turn ends at the process's next end event exactly as defined.
struct Row {
  ProcessStats S;
  std::uint32_t OpenTurns = 0;
  std::uint32_t OpenStartSum = 0;
};

/// Rows by pid: a dense table for the engine's pids 1, 2, 3 ..., a search beyond it.
class Rows {
public:
  explicit Rows(std::vector<Row>& rows) : Rows_(rows) { Rows_.clear(); }

  Row& Of(std::int32_t pid) {
    const auto u = static_cast<std::uint32_t>(pid);
    if (u < kDense) {
      if (u < Slot_.size() && Slot_[u] >= 0) {
        return Rows_[static_cast<std::size_t>(Slot_[u])];
      }
      if (u >= Slot_.size()) {
        Slot_.resize(std::max<std::size_t>(u + 1, 2 * Slot_.size()), -1);
      }
      Slot_[u] = static_cast<std::int32_t>(Rows_.size());
      return Add(pid);
    }
    for (Row& r : Rows_) {
      if (r.S.Pid == pid) {
        return r;
      }
    }
    return Add(pid);
  }

private:
  static constexpr std::uint32_t kDense = 1u << 16;

  Row& Add(std::int32_t pid) {
    Row& r = Rows_.emplace_back();
    r.S.Pid = pid;
    return r;
  }

  std::vector<Row>& Rows_;
  std::vector<std::int32_t> Slot_;
};

void EndTurns(Row& r, std::uint32_t clock) {
  r.S.Cpu += r.OpenTurns * clock - r.OpenStartSum;
  r.OpenTurns = 0;
  r.OpenStartSum = 0;
}

} // namespace

double RunStats::MeanTurnaround() const {
  return Processes.empty()
             ? 0.0
             : static_cast<double>(TurnaroundSum) / static_cast<double>(Processes.size());
}

double RunStats::MeanWaiting() const {
  return Processes.empty()
             ? 0.0
             : static_cast<double>(WaitingSum) / static_cast<double>(Processes.size());
}

RunStats ComputeStats(const RunInfo& info, std::span<const TraceEvent> events) {
  RunStats out;
  ComputeStats(info, events, out);
  return out;
}

void ComputeStats(const RunInfo& info, std::span<const TraceEvent> events, RunStats& out) {
  thread_local std::vector<Row> storage;
  Rows rows(storage);
  RunTotals t;
  const std::uint32_t memoryKb = info.Params.MemorySize;
  t.Lines = static_cast<std::uint32_t>(events.size());
  for (const TraceEvent& e : events) {
    if (e.FreeKb > memoryKb) {
      t.Overcommitted = true;
    } else {
      t.PeakUsedKb = std::max(t.PeakUsedKb, memoryKb - e.FreeKb);
    }
    switch (e.Kind) {
    case EventKind::MemoryInit:
    case EventKind::WorkArea:
      break;
    case EventKind::AllFinished:
      t.EndClock = e.Clock;
      break;
    case EventKind::Create:
      rows.Of(e.Pid).S.Created = e.Clock;
      break;
    case EventKind::Turn: {
      Row& r = rows.Of(e.Pid);
      r.S.Turns += 1;
      r.OpenTurns += 1;
      r.OpenStartSum += e.Clock;
      t.Turns += 1;
      break;
    }
    case EventKind::QuantumUsed:
    case EventKind::Finished:
    case EventKind::KillDequeued:
      EndTurns(rows.Of(e.Pid), e.Clock);
      break;
    case EventKind::Shortage:
      rows.Of(e.Pid);
      t.Shortages += 1;
      break;
    case EventKind::SegmentCreated:
      rows.Of(e.Pid).S.Segments += 1;
      break;
    case EventKind::SegmentSwapped:
      rows.Of(e.Pid).S.Swapped += 1;
      t.Swaps += 1;
      break;
    case EventKind::SegmentDeleted:
      rows.Of(e.Pid).S.Deleted += 1;
      break;
    case EventKind::Read:
      rows.Of(e.Pid).S.Reads += 1;
      break;
    case EventKind::Write:
      rows.Of(e.Pid).S.Writes += 1;
      break;
    case EventKind::SegmentFault:
      rows.Of(e.Pid).S.Faults += 1;
      t.Faults += 1;
      break;
    case EventKind::AddressError:
      rows.Of(e.Pid).S.AddressErrors += 1;
      t.AddressErrors += 1;
      break;
    case EventKind::RemovalMarked:
      rows.Of(e.Pid).S.End = EndKind::Removed;
      break;
    case EventKind::KillDone:
      rows.Of(e.Pid).S.Ended = e.Clock;
      break;
    case EventKind::Queued:
    case EventKind::Select:
    case EventKind::Deattach:
    case EventKind::SegmentRequest:
    case EventKind::SegmentLoaded:
    case EventKind::DeleteRequest:
    case EventKind::Resumed:
    case EventKind::KillSegments:
    case EventKind::KillTable:
    case EventKind::KillRemoval:
      rows.Of(e.Pid);
      break;
    }
  }

  out.Info = info;
  out.Processes.clear();
  out.Processes.reserve(storage.size());
  out.TurnaroundSum = 0;
  out.WaitingSum = 0;
  for (Row& r : storage) {
    ProcessStats& s = out.Processes.emplace_back(r.S);
    s.Turnaround = s.Ended - s.Created;
    s.Waiting = s.Turnaround - s.Cpu;
    out.TurnaroundSum += s.Turnaround;
    out.WaitingSum += s.Waiting;
    (s.End == EndKind::Removed ? t.Removed : t.Finished) += 1;
  }
  if (!std::is_sorted(out.Processes.begin(), out.Processes.end(),
                      [](const ProcessStats& a, const ProcessStats& b) { return a.Pid < b.Pid; })) {
    std::sort(out.Processes.begin(), out.Processes.end(),
              [](const ProcessStats& a, const ProcessStats& b) { return a.Pid < b.Pid; });
  }
  out.Totals = t;
}

} // namespace vorlik::trace
