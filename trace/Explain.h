#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/SimParams.h"
#include "engine/Trace.h"
#include "trace/RunInfo.h"

namespace vorlik::trace {

/// The language of the texts made for a reader: explanations, questions, worksheets.
enum class Language : std::uint8_t { English, Russian };

/// Why each event of a run happened at its moment, in the run's own numbers: a shortage
/// names the request against the free-memory counter, a swap says whose segment went to
/// disk, why that process was reached and how much it freed, a fault names the swap that
/// put the segment on disk, an address error the access against the segment's size or
/// state, a removal its error.
///
/// The explanation of an event uses only that event and the events before it, so it never
/// tells what comes later: it can be shown at any point of a run, a quiz's too. Texts are
/// UTF-8 on one line, with no line end; lines are named by their number in the run's log,
/// from 1.
///
/// Built in one pass over the events (linear in their number); the events must outlive it
/// and stay unchanged. Any index may be explained in any order, at no extra cost.
class Explainer {
public:
  Explainer(const RunInfo& info, std::span<const TraceEvent> events);

  std::size_t Size() const { return Events_.size(); }

  /// Appends the explanation of events[index] (index < Size()) in lang.
  void Append(std::string& out, std::size_t index, Language lang) const;

  /// The explanation of events[index], as Append.
  std::string Explain(std::size_t index, Language lang) const;

private:
  /// The facts gathered for one event; their meaning depends on the event's kind.
  struct Facts {
    std::uint32_t Ref = 0;  ///< an earlier line that decides it (0: none)
    std::uint32_t Ref2 = 0; ///< a second one
    std::uint32_t A = 0;
    std::uint32_t B = 0;
    std::uint32_t C = 0;
    std::uint32_t D = 0;
    std::int32_t Other = 0; ///< another process
    std::uint8_t Variant = 0;
    std::uint8_t State = 0; ///< a segment's state before the event (SegmentState)
    std::uint8_t Flags = 0;
    std::uint32_t ListAt = 0; ///< where the event's list of numbers begins in Lists_
    std::uint32_t ListSize = 0;
  };

  void Gather();

  /// The numbers of a list that an event's explanation names (the others' durations at a
  /// select of sjf, the other holes at a placement).
  std::span<const std::uint32_t> ListOf(const Facts& f) const;

  RunInfo Info_;
  TimeCosts Costs_;
  std::span<const TraceEvent> Events_;
  std::vector<Facts> Facts_;
  std::vector<std::uint32_t> Lists_;
};

/// Appends the text of event's log line in lang: the Russian line of the log (as UTF-8) or
/// the English line, with no line end.
void AppendLogLine(std::string& out, const TraceEvent& event, Language lang);

/// The text of event's log line, as AppendLogLine.
std::string LogLineText(const TraceEvent& event, Language lang);

/// Appends the text of a variant's first log line, which names info's model, in lang: the
/// Russian line of the log (as UTF-8) or the English line, with no line end. Nothing for the
/// standard model, whose log has no such line.
void AppendModelLineText(std::string& out, const RunInfo& info, Language lang);

/// Appends a variant's model line (AppendModelLineText) unnumbered at the column of the
/// lines' text, then each event's line in lang (as LogLineText gives it), numbered as the worksheet
/// numbers it (see detail::AppendLineNumber), a line end, then its explanation indented to
/// the column of the line's text and a line end: the --print --explain text of a run, whose
/// explanations cite lines by these numbers. UTF-8, LF line ends.
void AppendExplainedLog(std::string& out, const RunInfo& info, std::span<const TraceEvent> events,
                        Language lang);

/// The explanation of events[index] alone (a full pass; for one event at a time prefer an
/// Explainer kept for the run).
std::string Explain(const RunInfo& info, std::span<const TraceEvent> events, std::size_t index,
                    Language lang);

} // namespace vorlik::trace
