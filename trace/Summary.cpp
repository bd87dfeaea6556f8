/*
 * Writes the statistics of one run as plain text. AppendSummary puts out the run's parameters, the
 * command line that replays it, a table with a row per process, the totals and the two means. The
 * figures come ready from RunStats; the means alone are worked out here, by FormatMean from the
 * exact sums. ReplayCommand writes the seed, run and parameters and leaves the variant's options
 * to ModelOptions.
 */
#include "trace/Summary.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "trace/Decimal.h"

namespace vorlik::trace {

namespace {

std::string Unsigned(std::uint64_t v) {
  std::string s;
  detail::AppendUnsigned(s, v);
  return s;
}

/// Appends rows of cells as a table: each column as wide as its widest cell, numbers aligned
/// right and the column leftColumn left, two blanks between columns.
void AppendTable(std::string& out, const std::vector<std::vector<std::string>>& rows,
                 std::size_t leftColumn) {
  std::vector<std::size_t> width;
  for (const auto& row : rows) {
    // Rows may differ in length; the widths grow to the longest row so far, and new columns start
    // at 0.
    width.resize(std::max(width.size(), row.size()), 0);
    for (std::size_t c = 0; c < row.size(); ++c) {
      width[c] = std::max(width[c], row[c].size());
    }
  }
  for (const auto& row : rows) {
    std::string line;
    for (std::size_t c = 0; c < row.size(); ++c) {
      // Can't wrap below zero, since the first pass made width[c] at least this cell's size. Sizes
      // are bytes, so columns line up for ASCII text.
      const std::size_t pad = width[c] - row[c].size();
      line.append(c == 0 ? 0 : 2, ' ');
      if (c != leftColumn) {
        line.append(pad, ' ');
      }
      line.append(row[c]);
      if (c == leftColumn) {
        line.append(pad, ' ');
      }
    }
    // Padding after a left-aligned last column, or before an empty cell, would otherwise end the
    // line in blanks.
    while (!line.empty() && line.back() == ' ') {
      line.pop_back();
    }
    out.append(line);
    out.push_back('\n');
  }
}

} // namespace

std::string ReplayCommand(const RunInfo& info) {
  std::string s = "vorlik-cli --seed ";
  detail::AppendUnsigned(s, info.Seed);
  s += " --runs ";
  detail::AppendUnsigned(s, info.Run);
  s += " -n ";
  detail::AppendUnsigned(s, info.Params.ProcessCount);
  s += " -d ";
  detail::AppendUnsigned(s, info.Params.MaxDuration);
  s += " -m ";
  detail::AppendUnsigned(s, info.Params.MemorySize);
  s += " -s ";
  detail::AppendUnsigned(s, info.Params.MaxSegmentSize);
  // A standard run adds nothing here, so its command ends with the segment size.
  if (info.Variant) {
    s += ModelOptions(*info.Variant);
  }
  return s;
}

// Every option starts with its own blank, so the result can be appended straight to a command. A
// model with RoundRobin, no quantum and the Design rules gives an empty string.
std::string ModelOptions(const Model& m) {
  std::string s;
  if (m.Sched != Scheduler::RoundRobin) {
    s += " --scheduler ";
    s += NameOf(m.Sched);
  }
  // Tests whether a quantum is set, not its value; a quantum of 0 would still be written.
  if (m.Quantum) {
    s += " --quantum ";
    detail::AppendUnsigned(s, *m.Quantum);
  }
  if (m.Dispatch != DispatchRule::Design) {
    s += " --dispatch ";
    s += NameOf(m.Dispatch);
  }
  // The fit is written together with the memory rule, so under Design a model's Fit doesn't show
  // in the command.
  if (m.Memory != MemoryRule::Design) {
    s += " --memory-model ";
    s += NameOf(m.Memory);
    s += " --fit ";
    s += NameOf(m.Fit);
  }
  return s;
}

std::string FormatMean(std::uint64_t sum, std::uint64_t count) {
  if (count == 0) {
    return "0.00";
  }
  // Hundredths rounded half up, in integers, so that no binary fraction rounds the wrong
  // way: the whole part, then the remainder (below count) scaled.
  const std::uint64_t hundredths = sum / count * 100 + (sum % count * 200 + count) / (2 * count);
  std::string s = Unsigned(static_cast<std::uint64_t>(hundredths / 100));
  const auto frac = static_cast<unsigned>(hundredths % 100);
  s.push_back('.');
  // Two digits are written even below ten hundredths, so 205 becomes "2.05" and not "2.5".
  s.push_back(static_cast<char>('0' + frac / 10));
  s.push_back(static_cast<char>('0' + frac % 10));
  return s;
}

// Appends to out and keeps what it already holds, so several summaries can be gathered in one
// string.
void AppendSummary(std::string& out, const RunStats& stats) {
  const RunInfo& i = stats.Info;
  const RunTotals& t = stats.Totals;
  out += "Seed " + Unsigned(i.Seed) + ", run " + Unsigned(i.Run) + ": " +
         Unsigned(i.Params.ProcessCount) + " processes, max duration " +
         Unsigned(i.Params.MaxDuration) + " ms, memory " + Unsigned(i.Params.MemorySize) +
         " KB, max segment " + Unsigned(i.Params.MaxSegmentSize) + " KB\n";
  out += "Replay: " + ReplayCommand(i) + "\n\n";

  std::vector<std::vector<std::string>> rows;
  // AppendTable matches cells by position alone: a column added or moved here needs the same
  // change in the rows below, and in the index of the left-aligned column if it shifts.
  rows.push_back({"pid", "created", "ended", "end", "turns", "cpu", "waiting", "turnaround",
                  "segments", "deleted", "reads", "writes", "faults", "swapped", "address_errors"});
  for (const ProcessStats& s : stats.Processes) {
    std::string pid;
    detail::AppendSigned(pid, s.Pid);
    rows.push_back({pid, Unsigned(s.Created), Unsigned(s.Ended), std::string(EndName(s.End)),
                    Unsigned(s.Turns), Unsigned(s.Cpu), Unsigned(s.Waiting), Unsigned(s.Turnaround),
                    Unsigned(s.Segments), Unsigned(s.Deleted), Unsigned(s.Reads),
                    Unsigned(s.Writes), Unsigned(s.Faults), Unsigned(s.Swapped),
                    Unsigned(s.AddressErrors)});
  }
  AppendTable(out, rows, 3); // the end column

  out += "\nTotals\n";
  const std::array<std::pair<std::string_view, std::string>, 11> totals = {{
      {"lines", Unsigned(t.Lines)},
      {"end_clock", Unsigned(t.EndClock)},
      {"finished", Unsigned(t.Finished)},
      {"removed", Unsigned(t.Removed)},
      {"turns", Unsigned(t.Turns)},
      {"faults", Unsigned(t.Faults)},
      {"swaps", Unsigned(t.Swaps)},
      {"shortages", Unsigned(t.Shortages)},
      {"address_errors", Unsigned(t.AddressErrors)},
      {"peak_used_kb", Unsigned(t.PeakUsedKb)},
      {"overcommitted", t.Overcommitted ? "yes" : "no"},
  }};
  // Names left-aligned and indented, values after the widest name.
  std::size_t nameWidth = 0;
  for (const auto& [name, value] : totals) {
    nameWidth = std::max(nameWidth, name.size());
  }
  for (const auto& [name, value] : totals) {
    out += "  ";
    out += name;
    // The widest name, address_errors, has 14 characters, so "lines" is followed by 14 - 5 + 2 =
    // 11 blanks.
    out.append(nameWidth - name.size() + 2, ' ');
    out += value;
    out += '\n';
  }
  // For a run without processes n is 0, and FormatMean answers "0.00" instead of dividing.
  const std::uint64_t n = stats.Processes.size();
  out += "\nMean turnaround time: " + FormatMean(stats.TurnaroundSum, n) + "\n";
  out += "Mean waiting time: " + FormatMean(stats.WaitingSum, n) + "\n";
}

} // namespace vorlik::trace
