/*
 * Turns the events recorded during a run into that run's share of each output asked for. Whether
 * anything needs events is settled once, at construction; BeginRun then hands out the recorder and
 * EndRun formats from it. Open must come before the first run, since EndRun and AddFiles go by
 * which files are open, not by their options.
 */
#include "cli/TraceExports.h"

#include <span>

#include "cli/QuizOutputs.h"
#include "trace/Csv.h"
#include "trace/English.h"
#include "trace/Explain.h"
#include "trace/JsonLines.h"
#include "trace/Summary.h"

namespace vorlik::cli {
namespace {

bool NeedsEvents(const Options& o) {
  // Plain --print in Russian is not listed, as its text comes from the log. An output that needs
  // events but is left out here would get none: BeginRun returns null and EndRun returns early.
  return !o.Events.empty() || !o.Stats.empty() || !o.Totals.empty() || o.Summary ||
         (o.Print && o.Lang == Language::English) || o.Quiz != 0 || o.Explain;
}

} // namespace

TraceExports::TraceExports(const Options& options, std::uint32_t seed)
    : Options_(options), Seed_(seed), Active_(NeedsEvents(options)) {}

void TraceExports::Open() {
  if (!Options_.Events.empty()) {
    EventsFile_.Open(Options_.Events);
  }
  if (!Options_.Stats.empty()) {
    StatsFile_.Open(Options_.Stats);
    StatsFile_.Append(trace::StatsCsvHeader(Options_.Csv));
  }
  if (!Options_.Totals.empty()) {
    TotalsFile_.Open(Options_.Totals);
    TotalsFile_.Append(trace::TotalsCsvHeader(Options_.Csv, PlaysVariant(Options_)));
  }
}

TraceObserver* TraceExports::BeginRun() {
  if (!Active_) {
    return nullptr;
  }
  // Cleared here rather than in EndRun, so that Events() still gives the last run's events after
  // the loop.
  Recorder_.Events.clear();
  return &Recorder_;
}

void TraceExports::EndRun(std::uint32_t run, std::string& english) {
  if (!Active_) {
    return;
  }
  const std::span<const TraceEvent> events = Recorder_.Events;
  trace::RunInfo info{run, Seed_, Options_.Params};
  // Variant stays empty otherwise, and the English branch below then prints no model line.
  if (PlaysVariant(Options_)) {
    info.Variant = Normalized(Options_.Policy, Options_.Params);
  }
  if (EventsFile_.IsOpen()) {
    // A run's JSON text is about twice its log, which is in memory anyway.
    Buffer_.clear();
    trace::AppendJsonLines(Buffer_, info, events);
    EventsFile_.Append(Buffer_);
  }
  // --summary needs the figures even with no file open, because Finish reads Stats_ after the last
  // run.
  if (StatsFile_.IsOpen() || TotalsFile_.IsOpen() || Options_.Summary) {
    trace::ComputeStats(info, events, Stats_);
  }
  if (StatsFile_.IsOpen()) {
    Buffer_.clear();
    trace::AppendStatsCsvRows(Buffer_, Stats_, Options_.Csv);
    StatsFile_.Append(Buffer_);
  }
  if (TotalsFile_.IsOpen()) {
    Buffer_.clear();
    trace::AppendTotalsCsvRow(Buffer_, Stats_, Options_.Csv, PlaysVariant(Options_));
    TotalsFile_.Append(Buffer_);
  }
  // Tested first because --explain covers both languages; English with --explain must not be
  // printed twice.
  if (Options_.Print && Options_.Explain) {
    trace::AppendExplainedLog(english, info, events, LanguageOf(Options_));
  } else if (Options_.Print && Options_.Lang == Language::English) {
    if (info.Variant) {
      trace::AppendModelLineText(english, info, trace::Language::English);
      english.push_back('\n');
    }
    trace::AppendEnglishLog(english, events, "\n");
  }
}

void TraceExports::Finish(std::string& summary) {
  if (Options_.Summary) {
    trace::AppendSummary(summary, Stats_);
  }
}

// The pointers are to members, so this object must outlive their use.
void TraceExports::AddFiles(std::vector<OutputFile*>& files) {
  for (OutputFile* f : {&EventsFile_, &StatsFile_, &TotalsFile_}) {
    if (f->IsOpen()) {
      files.push_back(f);
    }
  }
}

} // namespace vorlik::cli
