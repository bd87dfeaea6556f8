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

/// Rows by pid: a dense table for the engine's pids 1, 2, 3 ..., a search beyond it. A row
/// is made by the process's create event; events of a pid without one are passed over.
class Rows {
public:
  explicit Rows(std::vector<Row>& rows) : Rows_(rows) { Rows_.clear(); }

  /// The row of pid, or null before its create event.
  Row* Of(std::int32_t pid) {
    const auto u = static_cast<std::uint32_t>(pid);
    if (u < Slot_.size()) {
      const std::int32_t slot = Slot_[u];
      return slot < 0 ? nullptr : &Rows_[static_cast<std::size_t>(slot)];
    }
    if (u < kDense) {
      return nullptr;
    }
    for (Row& r : Rows_) {
      if (r.S.Pid == pid) {
        return &r;
      }
    }
    return nullptr;
  }

  /// The row of a process just created; a second create event of a pid starts it afresh.
  Row& Create(std::int32_t pid) {
    if (Row* r = Of(pid)) {
      *r = Row{};
      r->S.Pid = pid;
      return *r;
    }
    const auto u = static_cast<std::uint32_t>(pid);
    if (u < kDense) {
      if (u >= Slot_.size()) {
        Slot_.resize(std::max<std::size_t>(u + 1, 2 * Slot_.size()), -1);
      }
      Slot_[u] = static_cast<std::int32_t>(Rows_.size());
    }
    Row& r = Rows_.emplace_back();
    r.S.Pid = pid;
    return r;
  }

private:
  static constexpr std::uint32_t kDense = 1u << 16;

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
  // A variant's log has its model's line before the events' lines.
  t.Lines = static_cast<std::uint32_t>(events.size()) + (info.Variant ? 1 : 0);
  for (const TraceEvent& e : events) {
    if (e.FreeKb > memoryKb) {
      t.Overcommitted = true;
    } else {
      t.PeakUsedKb = std::max(t.PeakUsedKb, memoryKb - e.FreeKb);
    }
    switch (e.Kind) {
    case EventKind::Turn:
      t.Turns += 1;
      break;
    case EventKind::SegmentSwapped:
      t.Swaps += 1;
      break;
    case EventKind::Shortage:
      t.Shortages += 1;
      break;
    case EventKind::SegmentFault:
      t.Faults += 1;
      break;
    case EventKind::AddressError:
      t.AddressErrors += 1;
      break;
    case EventKind::AllFinished:
      t.EndClock = e.Clock;
      continue;
    case EventKind::MemoryInit:
    case EventKind::WorkArea:
      continue;
    case EventKind::Create:
      rows.Create(e.Pid).S.Created = e.Clock;
      continue;
    default:
      break;
    }
    Row* r = rows.Of(e.Pid);
    if (r == nullptr) {
      continue;
    }
    ProcessStats& s = r->S;
    switch (e.Kind) {
    case EventKind::Turn:
      s.Turns += 1;
      r->OpenTurns += 1;
      r->OpenStartSum += e.Clock;
      break;
    case EventKind::QuantumUsed:
    case EventKind::Finished:
    case EventKind::KillDequeued:
      EndTurns(*r, e.Clock);
      break;
    case EventKind::SegmentCreated:
      s.Segments += 1;
      break;
    case EventKind::SegmentSwapped:
      s.Swapped += 1;
      break;
    case EventKind::SegmentDeleted:
      s.Deleted += 1;
      break;
    case EventKind::Read:
      s.Reads += 1;
      break;
    case EventKind::Write:
      s.Writes += 1;
      break;
    case EventKind::SegmentFault:
      s.Faults += 1;
      break;
    case EventKind::AddressError:
      s.AddressErrors += 1;
      break;
    case EventKind::RemovalMarked:
      s.End = EndKind::Removed;
      break;
    case EventKind::KillDone:
      s.Ended = e.Clock;
      break;
    default:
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
