// The explanations of the events: each kind against the hand-worked run, and on real runs
// against the engine's own state and the promise never to name a later line.
#include <algorithm>
#include <cctype>
#include <set>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SimContext.h"
#include "log/EventLog.h"
#include "tests/trace/HandTrace.h"
#include "tests/trace/Runs.h"
#include "trace/Explain.h"
#include "trace/MemoryMap.h"

namespace vorlik::test {
namespace {

using trace::Explainer;
using trace::Language;

// One line of each kind of the hand-worked run (MaxDuration 500: quantum 25, select and
// deattach 8, read 8, write 12, load, swap, create and kill 12, new segment and delete 6),
// with the explanation worked out from the run's numbers.
TEST(Explain, EachKindInTheHandWorkedRun) {
  struct Case {
    // The number of the event as the texts quote it, counted from 1.
    std::uint32_t Line;
    // Catches a row whose line number has slipped before its text is compared.
    EventKind Kind;
    const char* Text;
  };
  const Case cases[] = {
      {1, EventKind::MemoryInit,
       "A run begins with all of main memory free: the free-memory counter starts at the memory "
       "size, 20 KB."},
      {2, EventKind::WorkArea,
       "The work area is the memory size in bytes: 20 KB × 1024 = 20480 (modulo 2^32)."},
      {3, EventKind::Create,
       "The run admits its first process right after the header. Process 1 is number 1 of 2. "
       "Its duration 60 was drawn below 500, its code 5 KB and data 4 KB below 16 KB, its stack "
       "1 KB below 2 KB."},
      // Process 1 is still live, so the draw after its turn must have been even.
      {18, EventKind::Create,
       "After the turn that ended at line 17, the draw made after every turn came out even, so "
       "a new process is admitted. Process 2 is number 2 of 2. Its duration 100 was drawn below "
       "500, its code 9 KB and data 3 KB below 16 KB, its stack 0 KB below 2 KB."},
      {28, EventKind::Queued,
       "Its code, data and stack segments exist, so process 2 joins the end of the ready "
       "queue, at position 2. Creating it costs 12."},
      {29, EventKind::Select,
       "The processor is free, and the dispatcher's round-robin order reaches process 1, at "
       "position 1 of 2 in the ready queue. Selecting costs 8."},
      {34, EventKind::Select,
       "Process 1 gave up the processor at line 31 for the fault on segment 1; once that is "
       "done, the dispatcher selects it again at once and its turn goes on. Selecting costs 8."},
      {30, EventKind::Turn,
       "Process 1 starts its turn at time 172 (the select at line 29 cost 8). It runs until its "
       "actions have used the quantum of 25, it reaches its duration 60 (28 used so far), or an "
       "address error removes it."},
      // 24 for the faulting write (charged twice) and 6 for the request.
      {44, EventKind::QuantumUsed,
       "Since its turn began at line 30, process 1's actions have used 30 of its time, at least "
       "the quantum of 25, while its total of 58 is still below its duration 60. So the turn "
       "ends and it waits for the next one."},
      {62, EventKind::Finished,
       "Process 1 has now used 64 of its duration 60 (64 ≥ 60), so it ends; this turn, from "
       "line 57, took 6 of its time."},
      {17, EventKind::Deattach,
       "Its quantum is used up (line 16): process 1 leaves the processor and keeps its place in "
       "the ready queue. This costs 8."},
      {50, EventKind::Deattach,
       "The address error (line 48) ends process 2's turn: it leaves the processor to be "
       "removed. This costs 8."},
      {37, EventKind::SegmentRequest,
       "Process 1's next action, drawn at random, is to create a segment; its size is drawn "
       "below 16 KB. The process gives up the processor while the request is served. The action "
       "costs 6."},
      {21, EventKind::Shortage,
       "Process 2 asks for 3 KB, but the free-memory counter shows only 1 (1 < 3). So segments "
       "are swapped out first: the processes of the ready queue from its first position on, "
       "each one's segments from the last down, until the counter reaches 3. Process 2 is being "
       "created and is not in the queue yet, so its own segments are spared."},
      {19, EventKind::SegmentCreated,
       "Creating process 2 makes its code segment of 9 KB, drawn at its creation. The "
       "free-memory counter goes down by 9: 10 − 9 = 1."},
      {42, EventKind::SegmentCreated,
       "This is the segment that process 1 requested at line 37: 8 KB, at position 3 of its "
       "table. The free-memory counter goes down by 8: 8 − 8 = 0."},
      {5, EventKind::SegmentLoaded,
       "The new segment is loaded right after its creation; it is in memory already, so the "
       "counter stays at 15. The load costs 12."},
      {33, EventKind::SegmentLoaded,
       "Segment 1 of process 1 was on disk when the process accessed it (line 31); it is loaded "
       "back. Loading does not change the free-memory counter (3), which only creations, "
       "deletions and swaps change. It costs 12."},
      {23, EventKind::SegmentSwapped,
       "To make room for the 3 KB that process 2 asked for (line 21), the swap-out walks the "
       "ready queue from its first position, and each process's table from the last segment "
       "down. Process 1 stands first in the queue; the walk has come to its segment 1, which "
       "was in memory. The counter grows by its 4 KB to 6, which covers 3, so the swap-out "
       "stops."},
      {40, EventKind::SegmentSwapped,
       "To make room for the 8 KB that process 1 asked for (line 39), the swap-out walks the "
       "ready queue from its first position, and each process's table from the last segment "
       "down. Process 1 stands first in the queue (it is the requester itself: it is in the "
       "queue, so its segments count too); the walk has come to its segment 2, which was "
       "already on disk; it is swapped out again and its size counts again. The counter grows "
       "by its 1 KB to 4, still below 8."},
      {58, EventKind::DeleteRequest,
       "Process 1's next action, drawn at random, is to delete a segment. It has 4 valid "
       "segments, more than its three fixed ones, so it draws a number below 4 (raised to 3 if "
       "below 3): segment 3 exists and is not deleted yet, so the deletion goes ahead, and the "
       "process gives up the processor meanwhile. The action costs 6."},
      {60, EventKind::SegmentDeleted,
       "Segment 3 of process 1 (8 KB) is marked deleted and keeps its number; the free-memory "
       "counter grows by 8: 0 + 8 = 8."},
      {13, EventKind::Read,
       "Segment 1 of process 1 exists and is in memory, and offset 100 is within its 4 KB × "
       "1024 = 4096 bytes, so the read succeeds. The action costs 8."},
      {36, EventKind::Write,
       "Segment 1 of process 1 exists and is in memory, and offset 7 is within its 4 KB × 1024 "
       "= 4096 bytes, so the write succeeds. It is the access that the fault at line 31 "
       "interrupted, repeated now that the segment is in memory; its cost of 12 is charged "
       "twice."},
      {31, EventKind::SegmentFault,
       "Process 1 accesses segment 1, which exists but is on disk: it was swapped out at line "
       "23 to make room for process 2's request (line 21). The access is interrupted; the "
       "segment is loaded and the access repeated."},
      {35, EventKind::Resumed,
       "The fault of line 31 is handled and segment 1 is in memory again, so process 1 gets the "
       "processor back within the same turn to repeat its access (this line prints no time)."},
      {48, EventKind::AddressError,
       "Process 2 reads segment 1 at offset 4000, but the segment has only 3 KB × 1024 = 3072 "
       "bytes (4000 > 3072). That is an address error: the process will be removed at the end "
       "of its turn."},
      {49, EventKind::RemovalMarked,
       "Because of the address error at line 48, process 2 is marked for forced removal: the "
       "interrupt takes it off the processor, and the dispatcher removes it instead of letting "
       "it act again."},
      {51, EventKind::KillDequeued,
       "Process 2 was marked for removal at line 49 (the address error at line 48), so its turn "
       "ends with its removal: it leaves the ready queue, where 1 process remains."},
      {63, EventKind::KillDequeued,
       "Process 1 has finished (line 62), so it leaves the ready queue, where 0 processes "
       "remain."},
      // Segment 0 (5 KB) is in memory; 1 and 2 are on disk, 3 is deleted.
      {64, EventKind::KillSegments,
       "All segments of process 1 are released with it (5 KB of them were in memory). The "
       "free-memory counter stays at 8: removing a process gives no memory back to it."},
      {65, EventKind::KillTable,
       "The segment table of process 1 is deleted with all its 4 entries, deleted ones "
       "included."},
      {54, EventKind::KillRemoval,
       "Process 2 leaves the queue of processes being removed: the last step but one of its "
       "removal."},
      {55, EventKind::KillDone,
       "Process 2 has left the system at time 302; it was created at time 92 (line 18), so its "
       "turnaround is 302 − 92 = 210. Removing it costs 12."},
      {68, EventKind::AllFinished,
       "All 2 processes have been admitted and have left the system (1 finished, 1 removed), so "
       "the run ends at time 356."},
  };
  const std::vector<TraceEvent> events = HandTrace();
  // The explainer gets the whole trace though it explains one event at a time, since a text refers
  // back to earlier lines, such as the fault or the request that led to the event.
  const Explainer explainer(kHandInfo, events);
  // A set, because kinds such as Create and Select have several rows.
  std::set<EventKind> kinds;
  for (const Case& c : cases) {
    // The vector counts from 0 and the rows from 1. ASSERT ends the test at the first wrong kind,
    // because with a shifted trace the differences in the texts would say nothing.
    ASSERT_EQ(events[c.Line - 1].Kind, c.Kind) << "line " << c.Line;
    EXPECT_EQ(explainer.Explain(c.Line - 1, Language::English), c.Text) << "line " << c.Line;
    kinds.insert(c.Kind);
  }
  // A new standard kind fails here until it gets a row. Placed, PlacedLoad and Fragmentation have
  // no row, and adding one for them would break the equality.
  EXPECT_EQ(kinds.size(), kStandardKindCount);
}

TEST(Explain, RussianTextsCarryTheSameNumbers) {
  struct Case {
    std::uint32_t Line;
    const char* Text;
  };
  const Case cases[] = {
      {21, "Процесс 2 просит 3 Кбайт, а счётчик свободной памяти показывает только 1 (1 < 3). "
           "Поэтому сначала откачиваются сегменты: процессы очереди с первого места, у каждого "
           "— от последнего сегмента к нулевому, пока счётчик не достигнет 3. Процесс 2 ещё "
           "создаётся и в очереди его нет, поэтому его собственные сегменты не трогают."},
      {31, "Процесс 1 обращается к сегменту 1, который существует, но лежит на диске: он был "
           "откачан в строке 23, чтобы освободить место для запроса процесса 2 (строка 21). "
           "Обращение прерывается: сегмент загружается, и обращение повторяется."},
      {48, "Процесс 2 читает сегмент 1 по смещению 4000, а в сегменте только 3 Кбайт × 1024 = "
           "3072 байт (4000 > 3072). Это ошибка адресации: процесс будет удалён в конце хода."},
      {64, "Все сегменты процесса 1 освобождаются вместе с ним (в памяти из них было 5 Кбайт). "
           "Счётчик свободной памяти остаётся 8: удаление процесса память в счётчик не "
           "возвращает."},
  };
  const std::vector<TraceEvent> events = HandTrace();
  const Explainer explainer(kHandInfo, events);
  for (const Case& c : cases) {
    EXPECT_EQ(explainer.Explain(c.Line - 1, Language::Russian), c.Text) << "line " << c.Line;
  }
  // Every event has a text in both languages, on one line.
  for (std::size_t i = 0; i < events.size(); ++i) {
    for (const Language lang : {Language::English, Language::Russian}) {
      const std::string text = explainer.Explain(i, lang);
      EXPECT_FALSE(text.empty()) << "line " << i + 1;
      EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << "line " << i + 1;
    }
  }
}

// A number agrees with the noun after it, in both languages, in every explanation of
// varied runs; and a write is "пишет в сегмент".
TEST(Explain, NumbersAgreeWithTheirNouns) {
  // Matches disagreements, so a hit is a failure. In Russian a number ending in 1 takes the
  // singular, 2 to 4 the genitive singular and the rest the genitive plural, which 11 to 14 take
  // as well. The leading non-digit keeps a match from starting inside a number: 12 with the plural
  // passes, because [02-9][2-4] excludes a leading 1 and the 2 cannot be taken alone. The bracket
  // sets hold digits alone and the Cyrillic words are literal UTF-8 bytes, so a regex over char is
  // enough.
  const std::regex wrong(
      "(^|[^0-9])(1 (действующих|мест\\.|местами|of its segments were|entries)|"
      "([2-4]|[02-9][2-4]) (действующих сегментов|мест\\.)|"
      "([5-9]|1[0-9]|[02-9][05-9]) (действующих сегмента|места\\.))|пишет сегмент");
  std::size_t checked = 0;
  for (const RecordedRun& run : VariedRuns(6)) {
    const Explainer explainer(run.Info, run.Events);
    for (std::size_t i = 0; i < run.Events.size(); ++i) {
      for (const Language lang : {Language::English, Language::Russian}) {
        const std::string text = explainer.Explain(i, lang);
        EXPECT_FALSE(std::regex_search(text, wrong)) << text;
        // Adds 1 for a text that holds one of the Russian nouns. Without this count the test would
        // also pass if no text had anything to check.
        checked +=
            text.find("действующ") != std::string::npos || text.find(" мест") != std::string::npos;
      }
    }
  }
  EXPECT_GT(checked, 0u);
}

// The deletion errors and the wrapped counter, which the hand-worked run does not reach.
TEST(Explain, DeletionErrorsAndAWrappedCounter) {
  using K = EventKind;
  // One process, a maximum duration of 500, 4 KB of memory and segments below 16 KB, so a code
  // segment of 6 KB is possible but cannot fit.
  const trace::RunInfo info{1, 5, {1, 500, 4, 16}};
  // FreeKb is the counter after the event: at the creation 4 − 6 is −2, which in 32 bits is
  // 4294967294. No swap stands between the shortage and the creation, because the ready queue is
  // still empty. The trace creates a single segment, so segment 7 lies beyond the end of the
  // table.
  const std::vector<TraceEvent> events = {
      {.Kind = K::MemoryInit, .FreeKb = 4, .MemoryKb = 4},
      {.Kind = K::WorkArea, .FreeKb = 4, .AreaBytes = 4096},
      {.Kind = K::Create, .FreeKb = 4, .Pid = 1, .Duration = 90, .CodeKb = 6},
      {.Kind = K::Shortage, .FreeKb = 4, .Pid = 1, .SizeKb = 6},
      {.Kind = K::SegmentCreated, .FreeKb = 4294967294u, .Pid = 1, .SizeKb = 6},
      {.Kind = K::Select, .Pid = 1},
      {.Kind = K::Turn, .Pid = 1},
      {.Kind = K::AddressError, .Cause = AddressErrorCause::DeleteMissing, .Pid = 1, .Segment = 7},
  };
  const Explainer explainer(info, events);
  EXPECT_EQ(explainer.Explain(3, Language::English),
            "Process 1 asks for 6 KB, but the free-memory counter shows only 4 (4 < 6). So "
            "segments are swapped out first: the processes of the ready queue from its first "
            "position on, each one's segments from the last down, until the counter reaches 6. "
            "Process 1 is being created and is not in the queue yet, so its own segments are "
            "spared. The ready queue is empty, so there is nothing to swap out: the segment is "
            "created all the same and the counter goes below zero.");
  EXPECT_EQ(explainer.Explain(4, Language::English),
            "Creating process 1 makes its code segment of 6 KB, drawn at its creation. The "
            "counter held only 4, so it goes below zero and wraps, modulo 2^32, to 4294967294.");
  // The text compares the segment number with the length of the table at that moment, which is 1
  // here.
  EXPECT_EQ(explainer.Explain(7, Language::English),
            "Process 1 addresses segment 7, but its table has only 1 position. That is an "
            "address error: the process will be removed at the end of its turn.");
}

// An observer that notes the engine's own Elapsed and Duration at each end of a turn.
class ElapsedProbe final : public TraceObserver {
public:
  // Keeps a reference, so the context must outlive the probe.
  explicit ElapsedProbe(const SimContext& ctx) : Ctx_(ctx) {}
  void OnEvent(const TraceEvent& e) override {
    Events.push_back(e);
    // The figure has to be read during the callback: once the run goes on, the current process can
    // be another one or none.
    const bool end = e.Kind == EventKind::QuantumUsed || e.Kind == EventKind::Finished;
    // Other events, or an end without a current process, store 0, so that both vectors keep the
    // same length.
    Elapsed.push_back(end && Ctx_.Current != nullptr ? Ctx_.Current->Elapsed : 0);
  }
  std::vector<TraceEvent> Events;
  // Parallel to Events: entry i belongs to event i, and it is compared for the two kinds that end
  // a turn.
  std::vector<std::uint32_t> Elapsed;

private:
  const SimContext& Ctx_;
};

// The process time that an explanation states is the engine's: every cost, a fault's
// repeated access charged twice. And no explanation names a line after its own.
TEST(Explain, AgreesWithTheEngineAndNeverLooksAhead) {
  for (const SimParams& params : kVariedParams) {
    for (std::uint32_t seed = 0; seed < 6; ++seed) {
      // A new context for each run keeps the state of one run out of the next. The generator is
      // seeded before the run starts, so a failure can be repeated from the seed in its message.
      SimContext ctx;
      ctx.Random.Seed(seed);
      EventLog log;
      ElapsedProbe probe(ctx);
      ctx.RunSimulation(params, log, &probe);
      // The explainer gets the seed, the parameters and the events, but not ctx. It has to work
      // out the process time by itself, which is what makes the comparison with the engine's
      // figure meaningful.
      const trace::RunInfo info{1, seed, params};
      const Explainer explainer(info, probe.Events);
      for (std::size_t i = 0; i < probe.Events.size(); ++i) {
        const std::string text = explainer.Explain(i, Language::English);
        const TraceEvent& e = probe.Events[i];
        if (e.Kind == EventKind::QuantumUsed) {
          // The blank after the number matters: without it a total of 5 would also be found in one
          // of 58.
          EXPECT_NE(text.find("its total of " + std::to_string(probe.Elapsed[i]) + " "),
                    std::string::npos)
              << RunName(seed, params) << ", line " << i + 1 << ": " << text;
        }
        if (e.Kind == EventKind::Finished) {
          // The text of a finished process has its own wording, the time used against the
          // duration, such as 64 of 60.
          EXPECT_NE(text.find("has now used " + std::to_string(probe.Elapsed[i]) + " "),
                    std::string::npos)
              << RunName(seed, params) << ", line " << i + 1 << ": " << text;
        }
        // Every "line N" and "lines N" names a line at or before this one.
        for (std::size_t at = text.find("line"); at != std::string::npos;
             at = text.find("line", at + 1)) {
          std::size_t d = at + 4 + (text.compare(at + 4, 1, "s") == 0 ? 1 : 0);
          if (d >= text.size() || text[d] != ' ') {
            continue;
          }
          std::uint64_t n = 0;
          bool digits = false;
          // The first step of d passes the blank. The cast is needed because isdigit is undefined
          // for negative values, which the bytes of signs such as × have where char is signed.
          for (++d; d < text.size() && std::isdigit(static_cast<unsigned char>(text[d])); ++d) {
            n = n * 10 + static_cast<std::uint64_t>(text[d] - '0');
            digits = true;
          }
          // Without digits n is still 0 and would pass the comparison while checking nothing.
          if (digits) {
            // The index counts from 0, so the line being explained is i + 1, and a text may name
            // its own line.
            EXPECT_LE(n, i + 1) << RunName(seed, params) << ", line " << i + 1 << ": " << text;
          }
        }
      }
    }
  }
}

/// The pids of the ready queue, in its order, after the first count events.
std::vector<std::int32_t> ReadyQueue(trace::MemoryReplayer& replay, std::size_t count) {
  // Moves the caller's replayer and leaves it there; the next call seeks again, so the counts need
  // not be related.
  replay.SeekCount(count);
  std::vector<std::int32_t> pids;
  // The order of the result is that of Processes in the map; processes that are not queued are
  // left out.
  for (const trace::ProcessView& p : replay.Map().Processes) {
    if (p.Queued) {
      pids.push_back(p.Pid);
    }
  }
  return pids;
}

// After a removal the queue closes up: the process that moves into the removed one's place
// is passed over by the next turn's select when that select takes another (docs/model.md),
// and that select, and only such a one, says so, naming the removal's line.
TEST(Explain, SaysWhoARemovalPassedOver) {
  // Counts the selects that had to name a process, so the test fails if no run ever gets into this
  // situation.
  int passed = 0;
  for (const RecordedRun& run : VariedRuns(8)) {
    const std::vector<TraceEvent>& events = run.Events;
    const Explainer explainer(run.Info, events);
    // Supplies the queue before and after a removal, which the removal event itself does not list.
    trace::MemoryReplayer replay(events);
    // The pid that took the place of the removed process, or 0 when there is nobody to watch for.
    std::int32_t movedIn = 0;
    // The line of the latest removal, counted from 1; 0 until the run has one.
    std::size_t removal = 0;
    for (std::size_t i = 0; i < events.size(); ++i) {
      const TraceEvent& e = events[i];
      if (e.Kind == EventKind::KillDequeued) {
        // With i events applied the process is still in the queue, with i + 1 it is gone. Take the
        // queue 1, 2, 3 and remove 2: its index is 1, and index 1 of what remains is 3, so 3 moved
        // in. Remove 3 instead, and index 2 is past the end of the remaining two, so movedIn is 0.
        const std::vector<std::int32_t> before = ReadyQueue(replay, i);
        const std::vector<std::int32_t> after = ReadyQueue(replay, i + 1);
        const auto at = std::find(before.begin(), before.end(), e.Pid) - before.begin();
        movedIn = static_cast<std::size_t>(at) < after.size() ? after[at] : 0;
        removal = i + 1;
      }
      if (e.Kind != EventKind::Select || i + 1 >= events.size() ||
          events[i + 1].Kind != EventKind::Turn) {
        continue;
      }
      const std::string text = explainer.Explain(i, Language::English);
      // If the dispatcher picks the very process that moved up, nobody was passed over.
      const bool wanted = movedIn != 0 && movedIn != e.Pid;
      // The sentence is built for every select that opens a turn, also before the first removal.
      // That is why removal 0 has its own branch: removal - 1 would wrap to a huge index.
      const std::string says = "Process " + std::to_string(movedIn) +
                               " is passed over once: when process " +
                               std::to_string(removal == 0 ? 0 : events[removal - 1].Pid) +
                               " left the queue (line " + std::to_string(removal) + ")";
      // Two checks in one: when the sentence is due it must be there in full, with both pids and
      // the line; when it is not, the words "passed over" may not appear at all.
      EXPECT_EQ(text.find(wanted ? says : "passed over") != std::string::npos, wanted)
          << RunName(run.Info.Seed, run.Info.Params) << ", line " << i + 1 << ": " << text;
      // The Russian text is checked by its fixed phrase alone, both for being there and for being
      // absent.
      const std::string ru = explainer.Explain(i, Language::Russian);
      EXPECT_EQ(ru.find("пропущен один раз") != std::string::npos, wanted) << ru;
      passed += wanted ? 1 : 0;
      // A removal concerns the first select after it that opens a turn. Without this reset the
      // later ones would be expected to mention it too.
      movedIn = 0;
    }
  }
  EXPECT_GT(passed, 0);
}

} // namespace
} // namespace vorlik::test
