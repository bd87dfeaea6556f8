// The shown run: while it is shown through a line, every view of the session is that of the
// run cut there, and nothing after the line comes out of it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/TraceText.h"
#include "explore/RunSession.h"
#include "log/EventLog.h"
#include "tests/trace/Runs.h"
#include "trace/MemoryMap.h"

namespace vorlik::explore {
namespace {

/// Everything that a view can read of session, for comparing two sessions.
struct Views {
  std::size_t Shown = 0;
  trace::RunTotals Totals;
  std::vector<trace::ProcessStats> Processes;
  std::uint64_t EndTime = 0;
  std::size_t Lanes = 0;
  std::vector<trace::MemoryPoint> Memory;
  std::vector<trace::Mark> Marks;
  std::string Csv;
  std::string Json;
  std::string Lines; ///< every line asked for, shown or not
  std::string Why;   ///< every explanation asked for
  std::vector<trace::MemoryMap> Maps;

  friend bool operator==(const Views&, const Views&) = default;
};

// Asks for indices 0 to askFor - 1 whatever the session shows, so a caller that passes the whole
// run's size also asks for the hidden events. Text that leaks from one of them makes Lines or Why
// differ from those of a session that never had it.
Views Read(const RunSession& s, std::size_t askFor) {
  Views v;
  v.Shown = s.Shown().size();
  v.Totals = s.Stats().Totals;
  v.Processes = s.Stats().Processes;
  v.EndTime = s.Timeline().EndTime;
  v.Lanes = s.Timeline().Lanes.size();
  v.Memory = s.Timeline().Memory;
  for (const trace::Lane& lane : s.Timeline().Lanes) {
    // The lanes' marks are joined in lane order, so a mark that moves to another lane can change
    // the sequence.
    v.Marks.insert(v.Marks.end(), lane.Marks.begin(), lane.Marks.end());
  }
  v.Csv = s.StatsCsv();
  v.Json = s.EventsJsonLines();
  for (std::size_t i = 0; i < askFor; ++i) {
    s.AppendEnglish(i, v.Lines);
    s.AppendRussian(i, v.Lines);
    v.Why += s.Explain(i, trace::Language::English);
    // MapAfter gives a pointer that may be null. The map is copied, so a Views value stays usable
    // after the session's limit changes.
    if (const trace::MemoryMap* map = s.MapAfter(i)) {
      v.Maps.push_back(*map);
    }
  }
  return v;
}

std::string LogOf(std::span<const TraceEvent> events) {
  EventLog log;
  for (const TraceEvent& e : events) {
    AppendRussianLine(log, e);
  }
  return std::string(log.Text());
}

TEST(RunSession, ShowsNothingPastTheShownThroughLine) {
  const test::RecordedRun run = test::Record(test::kSmallRun);
  const trace::RunOrigin origin{run.Info, false};
  const std::string log = LogOf(run.Events);
  // Each value is a count of shown events, so it is also the index of the first hidden one: 10
  // shows events 0 to 9. The last value hides a single event. The recorded run must have more than
  // 41 events.
  for (const std::size_t lines :
       {std::size_t{1}, std::size_t{10}, std::size_t{41}, run.Events.size() - 1}) {
    RunSession limited(origin, run.Events);
    // Views made before the limit must not outlive it.
    (void)Read(limited, run.Events.size());
    limited.ShowThrough(lines);
    ASSERT_TRUE(limited.Limited());
    const std::vector<TraceEvent> prefix(run.Events.begin(),
                                         run.Events.begin() + static_cast<std::ptrdiff_t>(lines));
    const RunSession cut(origin, prefix);
    // Both sides are asked for the whole run's indices, though cut holds just the prefix. The
    // limited session must answer the hidden indices as a session without those events does.
    EXPECT_TRUE(Read(limited, run.Events.size()) == Read(cut, run.Events.size()))
        << "through line " << lines;
    EXPECT_EQ(limited.ShownLog(log), LogOf(prefix)) << "through line " << lines;
    // An index past the shown events gives the map after the last shown one: with 10 lines, the
    // map after event 9.
    EXPECT_EQ(limited.MapAfter(run.Events.size())->Clock,
              trace::MemoryMapAt(prefix, lines - 1).Clock);
    std::string past;
    limited.AppendEnglish(lines, past);
    limited.AppendRussian(lines, past);
    EXPECT_EQ(past, "");
    EXPECT_EQ(limited.Explain(lines, trace::Language::Russian), "");
  }
}

TEST(RunSession, ShowsTheWholeRunAgain) {
  const test::RecordedRun run = test::Record(test::kSmallRun);
  const trace::RunOrigin origin{run.Info, false};
  RunSession whole(origin, run.Events);
  const Views before = Read(whole, run.Events.size());
  whole.ShowThrough(5);
  (void)Read(whole, 10);
  // Views were read under the limit of 5, so lifting it has to bring back the whole run's views
  // and not those.
  whole.ShowThrough(std::nullopt);
  EXPECT_FALSE(whole.Limited());
  EXPECT_TRUE(Read(whole, run.Events.size()) == before);
  // A limit past the end shows the whole run.
  whole.ShowThrough(run.Events.size() + 7);
  EXPECT_FALSE(whole.Limited());
  EXPECT_EQ(whole.ShownLog(LogOf(run.Events)), LogOf(run.Events));
}

TEST(RunSession, WithoutARunShowsNothing) {
  RunSession none;
  EXPECT_FALSE(none.HasRun());
  EXPECT_TRUE(none.Shown().empty());
  EXPECT_EQ(none.MapAfter(0), nullptr);
  EXPECT_EQ(none.Explain(0, trace::Language::English), "");
  const test::RecordedRun run = test::Record(test::kSmallRun);
  RunSession session(trace::RunOrigin{run.Info, false}, run.Events);
  // A limit of 0 hides a run that is still loaded. With no last shown event to fall back on,
  // MapAfter(3) is null.
  session.ShowThrough(0);
  EXPECT_TRUE(session.Shown().empty());
  EXPECT_EQ(session.MapAfter(3), nullptr);
  session.Clear();
  EXPECT_FALSE(session.HasRun());
  EXPECT_EQ(session.WholeSize(), 0u);
}

} // namespace
} // namespace vorlik::explore
