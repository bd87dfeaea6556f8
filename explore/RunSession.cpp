/*
 * Holds one recorded run and serves views of its first Shown_ events: statistics, timeline, memory
 * map, explanations, text lines and exports. The derived views are built on first use from Shown()
 * and cached in mutable members, and a change of run or limit goes through Invalidate to drop
 * them. References handed out by Stats and Timeline therefore last only until the next such
 * change.
 */
#include "explore/RunSession.h"

#include <algorithm>

#include "engine/TraceText.h"
#include "log/Cp1251.h"
#include "trace/Csv.h"
#include "trace/English.h"
#include "trace/JsonLines.h"

namespace vorlik::explore {

void AppendRussianLineUtf8(std::string& out, const TraceEvent& event, EventLog& scratch) {
  scratch.Clear();
  AppendRussianLine(scratch, event);
  // This view points into scratch, so scratch must stay untouched until the conversion is done.
  std::string_view cp1251 = scratch.Text();
  if (cp1251.ends_with("\r\n")) {
    cp1251.remove_suffix(2);
  }
  AppendCp1251AsUtf8(cp1251, out);
}

std::string StatsCsv(const trace::RunStats& stats, const trace::CsvDialect& dialect) {
  std::string out(trace::StatsCsvHeader(dialect));
  trace::AppendStatsCsvRows(out, stats, dialect);
  return out;
}

std::string EventsJsonLines(const trace::RunInfo& info, std::span<const TraceEvent> events) {
  std::string out;
  trace::AppendJsonLines(out, info, events);
  return out;
}

RunSession::RunSession(trace::RunOrigin origin, std::vector<TraceEvent> events) {
  SetRun(std::move(origin), std::move(events));
}

RunSession::~RunSession() = default;

void RunSession::SetRun(trace::RunOrigin origin, std::vector<TraceEvent> events) {
  Invalidate();
  Origin_ = std::move(origin);
  Events_ = std::move(events);
  Shown_ = Events_.size();
  HasRun_ = true;
}

void RunSession::Clear() {
  Invalidate();
  Origin_ = {};
  Events_.clear();
  Shown_ = 0;
  HasRun_ = false;
}

void RunSession::Invalidate() {
  // The replayer and the explainer read the events shown; they go before the events change.
  Replayer_.reset();
  Explainer_.reset();
  Stats_.reset();
  Timeline_.reset();
}

void RunSession::ShowThrough(std::optional<std::size_t> lines) {
  // Clamped before the comparison, so asking for 15 lines of a 10-event run already shown whole
  // changes nothing and keeps the cached views.
  const std::size_t shown = std::min(lines.value_or(Events_.size()), Events_.size());
  if (shown == Shown_) {
    return;
  }
  Invalidate();
  Shown_ = shown;
}

const trace::RunStats& RunSession::Stats() const {
  if (!Stats_) {
    Stats_ = trace::ComputeStats(Origin_.Info, Shown());
  }
  return *Stats_;
}

const trace::Timeline& RunSession::Timeline() const {
  if (!Timeline_) {
    Timeline_ = trace::BuildTimeline(Origin_.Info.Params.MemorySize, Shown());
  }
  return *Timeline_;
}

const trace::MemoryMap* RunSession::MapAfter(std::size_t index) const {
  if (Shown_ == 0) {
    return nullptr;
  }
  if (Replayer_ == nullptr) {
    Replayer_ = std::make_unique<trace::MemoryReplayer>(Shown());
  }
  // Shown_ is at least 1 here; without the test above, Shown_ - 1 would wrap around.
  Replayer_->SeekTo(std::min(index, Shown_ - 1));
  return &Replayer_->Map();
}

std::string RunSession::Explain(std::size_t index, trace::Language lang) const {
  if (index >= Shown_) {
    return {};
  }
  if (Explainer_ == nullptr) {
    Explainer_ = std::make_unique<trace::Explainer>(Origin_.Info, Shown());
  }
  return Explainer_->Explain(index, lang);
}

void RunSession::AppendEnglish(std::size_t index, std::string& out) const {
  if (index < Shown_) {
    trace::AppendEnglishLine(out, Events_[index]);
  }
}

void RunSession::AppendRussian(std::size_t index, std::string& out) const {
  if (index < Shown_) {
    AppendRussianLineUtf8(out, Events_[index], Scratch_);
  }
}

std::string RunSession::StatsCsv() const {
  // The explore:: prefix is needed: inside the member, the plain name finds the member itself and
  // not the free function.
  return explore::StatsCsv(Stats());
}

std::string RunSession::EventsJsonLines() const {
  return explore::EventsJsonLines(Origin_.Info, Shown());
}

std::string_view RunSession::ShownLog(std::string_view log) const {
  if (!Limited()) {
    return log;
  }
  std::size_t end = 0;
  // Each pass moves end just past one line feed; a last line without one ends at the log's end.
  // With 2 events shown, lines of 5, 7 and 4 bytes, line feeds included, give end 5, then 12.
  for (std::size_t line = 0; line < Shown_ && end < log.size(); ++line) {
    const std::size_t next = log.find('\n', end);
    end = next == std::string_view::npos ? log.size() : next + 1;
  }
  return log.substr(0, end);
}

} // namespace vorlik::explore
