#include "cli/TraceExports.h"

#include <algorithm>
#include <span>

#include "trace/Csv.h"
#include "trace/English.h"
#include "trace/JsonLines.h"
#include "trace/Summary.h"

namespace vorlik::cli {
namespace {

// Events rendered per write, so that a run of millions of lines never needs its whole JSON
// text in memory at once.
constexpr std::size_t kEventsPerChunk = 4096;

bool NeedsEvents(const Options& o) {
  return !o.Events.empty() || !o.Stats.empty() || !o.Totals.empty() || o.Summary ||
         (o.Print && o.Lang == Language::English);
}

} // namespace

// TEMPORARY until the streaming OutputFile lands.
void TraceExports::Put(OutputFile& f, std::string_view bytes) {
  Pending_[&f].append(bytes);
}
void TraceExports::Done(OutputFile& f) {
  f.Write(Pending_[&f]);
  f.Close();
}

TraceExports::TraceExports(const Options& options, std::uint32_t seed)
    : Options_(options), Seed_(seed), Active_(NeedsEvents(options)) {}

void TraceExports::Open() {
  if (!Options_.Events.empty()) {
    EventsFile_.Open(Options_.Events);
  }
  if (!Options_.Stats.empty()) {
    StatsFile_.Open(Options_.Stats);
    Put(StatsFile_, trace::StatsCsvHeader());
  }
  if (!Options_.Totals.empty()) {
    TotalsFile_.Open(Options_.Totals);
    Put(TotalsFile_, trace::TotalsCsvHeader());
  }
}

TraceObserver* TraceExports::BeginRun() {
  if (!Active_) {
    return nullptr;
  }
  Recorder_.Events.clear();
  return &Recorder_;
}

void TraceExports::EndRun(std::uint32_t run, std::string& english) {
  if (!Active_) {
    return;
  }
  const std::span<const TraceEvent> events = Recorder_.Events;
  const trace::RunInfo info{run, Seed_, Options_.Params};
  if (EventsFile_.IsOpen()) {
    Buffer_.clear();
    trace::AppendRunRecord(Buffer_, info);
    std::uint32_t seq = 0;
    for (std::size_t at = 0; at < events.size(); at += kEventsPerChunk) {
      for (const TraceEvent& e :
           events.subspan(at, std::min(kEventsPerChunk, events.size() - at))) {
        trace::AppendEventRecord(Buffer_, run, ++seq, e);
      }
      Put(EventsFile_, Buffer_);
      Buffer_.clear();
    }
    Put(EventsFile_, Buffer_);
  }
  if (StatsFile_.IsOpen() || TotalsFile_.IsOpen() || Options_.Summary) {
    trace::ComputeStats(info, events, Stats_);
  }
  if (StatsFile_.IsOpen()) {
    Buffer_.clear();
    trace::AppendStatsCsvRows(Buffer_, Stats_);
    Put(StatsFile_, Buffer_);
  }
  if (TotalsFile_.IsOpen()) {
    Buffer_.clear();
    trace::AppendTotalsCsvRow(Buffer_, Stats_);
    Put(TotalsFile_, Buffer_);
  }
  if (Options_.Print && Options_.Lang == Language::English) {
    trace::AppendEnglishLog(english, events, "\n");
  }
}

void TraceExports::Finish(std::string& summary) {
  for (OutputFile* f : {&EventsFile_, &StatsFile_, &TotalsFile_}) {
    if (f->IsOpen()) {
      Done(*f);
    }
  }
  if (Options_.Summary) {
    trace::AppendSummary(summary, Stats_);
  }
}

} // namespace vorlik::cli
