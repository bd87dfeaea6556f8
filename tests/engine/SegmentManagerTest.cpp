// MAlloc with its swap-out, MFree, LoadSegm and SwapSegm.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/LogFormats.h"
#include "tests/engine/EngineFixture.h"

namespace vorlik::test {
namespace {

using SegmentManager = EngineTest;

// The expected texts here are UTF-8, while the log itself holds Windows-1251 bytes, so a test
// compares them with the decoded lines and not with Log.Text().
std::string SwapLine(std::uint32_t n, std::int32_t id) {
  return "SwapSegm    : Откачка сегмента " + std::to_string(n) + " процесса " + std::to_string(id) +
         " на диск";
}
// shown is the number printed in the line, which is not always the new entry's table position: it
// is SegCount - 1 after the creation, so it falls behind once a segment has been deleted.
std::string CreatedLine(std::int64_t shown, std::int32_t id, std::uint32_t size) {
  return "MAlloc      : Создан новый сегмент " + std::to_string(shown) + " для процесса " +
         std::to_string(id) + ", размер " + std::to_string(size) + "Кбайт";
}
const std::string kShortage = "MAlloc      : Отсутствует необходимый объем оперативной памяти";

// One flag per table entry, deleted ones included, so the index in the result is the segment
// number and a whole table can be compared at once.
std::vector<std::uint8_t> InMemoryFlags(const Process& p) {
  std::vector<std::uint8_t> flags;
  for (const Segment& s : p.Segments) {
    flags.push_back(s.InMemory);
  }
  return flags;
}

// Queue: process 1 with an entry in memory, on disk, deleted and in memory; process 2, the
// requester, at position 1; process 3 behind it. Sizes are powers of two, so every sum of
// swapped sizes is distinct.
TEST_F(SegmentManager, SwapOutWalksFromTheQueueHeadAndEachTableFromItsEnd) {
  struct Case {
    std::uint32_t Size;
    std::vector<std::pair<std::uint32_t, std::int32_t>> Swapped; // (segment, process)
    // Sum of the swapped sizes minus Size, in 32-bit unsigned arithmetic, because each case starts
    // with FreeMemory at 0.
    std::uint32_t FreeAfter;
  };
  // The walk swaps one entry at a time and stops as soon as FreeMemory covers the request. For 9:
  // segment 3 gives 8, still short, then segment 2 gives 4, and 12 - 9 leaves 3. For 20: process 1
  // gives 8 + 4 + 2 + 1 = 15, then segment 2 of process 2 gives 64, and 79 - 20 leaves 59. For 300
  // all the sizes come to 255.
  const Case cases[] = {
      {8, {{3, 1}}, 0},
      // A deleted entry gives back its size once more.
      {9, {{3, 1}, {2, 1}}, 3},
      // So does one already on disk; the walk stops there, segment 0 stays in memory.
      {14, {{3, 1}, {2, 1}, {1, 1}}, 0},
      // The requester's own segments come after all of process 1's.
      {20, {{3, 1}, {2, 1}, {1, 1}, {0, 1}, {2, 2}}, 59},
      // Everything swapped and still short: the segment is created and the count wraps.
      {300, {{3, 1}, {2, 1}, {1, 1}, {0, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 3}}, 255u - 300u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Size);
    Start({});
    Process& p1 = Add(1, {InMemory(1), OnDisk(2), Deleted(4), InMemory(8)});
    Add(2, {InMemory(16), InMemory(32), InMemory(64)});
    Process& p3 = Add(3, {InMemory(128)});
    Process& p2 = SelectAt(1);
    // Set after the processes are added, so that what is free at the end comes only from the
    // swapped sizes and the request.
    Ctx.FreeMemory = 0;
    // Read after the setup, so that the difference taken below holds only what MAlloc charges.
    const std::uint32_t clock = Ctx.Clock;

    Ctx.MAlloc(p2, c.Size, false);

    // The order matters: the requester is deattached before the shortage is noticed, and is
    // selected again only once the new segment exists.
    std::vector<std::string> expected = {
        "Execute    : Процесс 2 сделал запрос на создание сегмента", DeattachLine(2), kShortage};
    // The flags before the request, one row per process (row id - 1) and one column per segment.
    // The deleted entry and the one on disk start at 0, so swapping them changes no flag although
    // it is logged.
    std::vector<std::vector<std::uint8_t>> flags = {{1, 0, 0, 1}, {1, 1, 1}, {1}};
    for (const auto& [n, id] : c.Swapped) {
      expected.push_back(SwapLine(n, id));
      flags[static_cast<std::size_t>(id - 1)][n] = 0;
    }
    expected.push_back(CreatedLine(3, 2, c.Size));
    expected.push_back(SelectLine(2));
    flags[1].push_back(1); // the new segment is never swapped out by its own request
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(Ctx.FreeMemory, c.FreeAfter);
    EXPECT_EQ(InMemoryFlags(p1), flags[0]);
    EXPECT_EQ(InMemoryFlags(p2), flags[1]);
    EXPECT_EQ(InMemoryFlags(p3), flags[2]);
    EXPECT_EQ(p1.Segments[2].Valid, 0) << "a swapped deleted entry stays deleted";
    EXPECT_EQ(p2.SegCount, 4u);
    // Every swap is charged, also that of a deleted entry or of one already on disk. The cost of
    // the creation itself is not in the sum, since MAlloc does not charge it.
    EXPECT_EQ(Ctx.Clock - clock, Ctx.Costs.DeattachCost + Ctx.Costs.SelectCost +
                                     c.Swapped.size() * Ctx.Costs.SwapSegmCost);
    EXPECT_EQ(Ctx.Current, &p2);
    // The requester at position 1 is Current again, and the turn after it still belongs to
    // position 2: the request costs process 3 nothing of its place in the order.
    EXPECT_EQ(Ctx.NextIndex, 2);
  }
}

// With true as the last argument the process is not in the queue yet, so the walk, which goes
// through the queue, cannot reach its segment of 5. It swaps 2 and 1 from process 1, and 3 - 10
// wraps.
TEST_F(SegmentManager, AtCreationTheNewProcessIsNotSwappedOut) {
  Add(1, {InMemory(1), InMemory(2)});
  Process created;
  created.Id = 2;
  created.Segments = {InMemory(5)};
  created.SegCount = 1;
  Ctx.FreeMemory = 0;
  const std::uint32_t clock = Ctx.Clock;

  Ctx.MAlloc(created, 10, true);

  EXPECT_EQ(Lines(), (std::vector<std::string>{kShortage, SwapLine(1, 1), SwapLine(0, 1),
                                               CreatedLine(1, 2, 10)}));
  EXPECT_EQ(InMemoryFlags(created), (std::vector<std::uint8_t>{1, 1}));
  EXPECT_EQ(Ctx.FreeMemory, 3u - 10u);
  EXPECT_EQ(Ctx.Clock - clock, 2 * Ctx.Costs.SwapSegmCost) << "no Deattach or Select";
}

// The first process of a run: nothing in the queue to swap out.
TEST_F(SegmentManager, FreeMemoryComparesAndWrapsUnsigned) {
  struct Case {
    std::uint32_t Free, Size;
    bool Shortage;
    std::uint32_t FreeAfter;
  };
  // A shortage means free < size, so an exact fit such as 7 and 7 is none. With an empty queue the
  // walk frees nothing and the segment is still created: 10 - 15 wraps to 4294967291. From there a
  // request for 15 counts as covered and leaves 4294967276.
  const Case cases[] = {
      {10, 15, true, 4294967291u}, // 2^32 - 5
      {3, 5, true, 4294967294u},   // 2^32 - 2
      {7, 7, false, 0},
      {0, 0, false, 0},
      // A wrapped count is larger than any size: no shortage follows.
      {4294967291u, 15, false, 4294967276u},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Free << " - " << c.Size);
    Start({});
    Process p;
    p.Id = 1;
    Ctx.FreeMemory = c.Free;
    Ctx.MAlloc(p, c.Size, true);
    std::vector<std::string> expected;
    if (c.Shortage) {
      expected.push_back(kShortage);
    }
    expected.push_back(CreatedLine(0, 1, c.Size));
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(Ctx.FreeMemory, c.FreeAfter);
    ASSERT_EQ(p.Segments.size(), 1u);
    EXPECT_EQ(p.Segments[0].SizeKb, c.Size);
    EXPECT_EQ(p.Segments[0].InMemory, 1);
    EXPECT_EQ(p.Segments[0].Valid, 1);
  }
}

// Five entries with one deleted make a SegCount of 4. The new segment is appended at position 5
// and SegCount becomes 5, so the line shows 4. Lines()[2] follows the request and Deattach lines,
// as no shortage line comes between.
TEST_F(SegmentManager, MAllocLineShowsSegCountMinusOneAfterADeletion) {
  Add(1, {InMemory(1), InMemory(1), InMemory(1), Deleted(1), InMemory(1)});
  Process& p = SelectAt(0);
  Ctx.MAlloc(p, 2, false);
  ASSERT_EQ(p.Segments.size(), 6u);
  EXPECT_EQ(p.Segments[5].SizeKb, 2u);
  EXPECT_EQ(p.SegCount, 5u);
  EXPECT_EQ(Lines()[2], CreatedLine(4, 1, 2));
}

TEST_F(SegmentManager, MFreeOfAnInvalidNumberOnlyReportsIt) {
  struct Case {
    std::uint32_t N;
    std::string Detail;
  };
  // The cause in the text is 1 for a number outside the table and 2 for an entry already deleted.
  // 5 is the first number past a table of five, and 0xFFFFFFFF is printed as signed, hence -1.
  const Case cases[] = {
      {5, " - 1 попытка удалить несуществующий сегмент 5"},
      {0xFFFFFFFFu, " - 1 попытка удалить несуществующий сегмент -1"},
      {3, " - 2 попытка удалить несуществующий сегмент 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.N);
    Start({});
    Add(6, {InMemory(1), InMemory(2), InMemory(3), Deleted(4), InMemory(5)});
    Process& p = SelectAt(0);
    Ctx.FreeMemory = 50;
    const std::uint32_t clock = Ctx.Clock;

    Ctx.MFree(p, c.N);

    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "INT_AdrErr : Процесс 6, ошибка при обращении к сегменту памяти" + c.Detail,
                  "INT_AdrErr : Процесс 6 будет принудительно удален из системы",
                  DeattachLine(6),
              }));
    // The mark holds the process's number, not its queue position, which is 0 here. MFree only
    // sets it; the removal is left to Execute, which is why no Select follows.
    EXPECT_EQ(Ctx.KillPending, 6);
    EXPECT_EQ(Ctx.FreeMemory, 50u);
    EXPECT_EQ(p.SegCount, 4u);
    EXPECT_EQ(InMemoryFlags(p), (std::vector<std::uint8_t>{1, 1, 1, 0, 1}));
    EXPECT_EQ(Ctx.Clock - clock, Ctx.Costs.DeattachCost) << "no Select of its own";
  }
}

TEST_F(SegmentManager, MFreeReturnsTheSizeWhetherInMemoryOrOnDisk) {
  // FreeMemory goes from 10 to 16 in both cases: the state of the segment does not affect what
  // MFree adds. The deletion's own cost is not charged here either, only Deattach and Select.
  for (const Segment& target : {InMemory(6), OnDisk(6)}) {
    SCOPED_TRACE(static_cast<int>(target.InMemory));
    Start({});
    Add(1, {InMemory(1)});
    Add(2, {InMemory(1), InMemory(2), InMemory(3), target});
    Process& p = SelectAt(1);
    Ctx.FreeMemory = 10;
    const std::uint32_t clock = Ctx.Clock;

    Ctx.MFree(p, 3);

    EXPECT_EQ(Lines(),
              (std::vector<std::string>{
                  "Execute    : Процесс 2 удалил сегмент 3, сегмент поставлена на удаление",
                  DeattachLine(2),
                  // The first letter of "Cегмент" is the Latin C.
                  "MFree       : Cегмент 3 процесса 2 удален из памяти",
                  SelectLine(2),
              }));
    // Checked on the raw bytes: 43 is the ASCII C, where the Cyrillic letter would be D1 in
    // Windows-1251. The two look the same on screen.
    EXPECT_NE(Log.Text().find("\x43\xE5\xE3\xEC\xE5\xED\xF2"), std::string_view::npos);
    EXPECT_EQ(Ctx.FreeMemory, 16u);
    EXPECT_EQ(p.SegCount, 3u);
    // Removing the entry would renumber the segments behind it. SegCount therefore drops to 3
    // while the table keeps four entries.
    ASSERT_EQ(p.Segments.size(), 4u) << "the entry keeps its place";
    EXPECT_EQ(p.Segments[3].Valid, 0);
    EXPECT_EQ(p.Segments[3].InMemory, 0);
    EXPECT_EQ(p.Segments[3].SizeKb, 6u);
    EXPECT_EQ(Ctx.Current, &p);
    EXPECT_EQ(Ctx.Clock - clock, Ctx.Costs.DeattachCost + Ctx.Costs.SelectCost);
  }
}

TEST_F(SegmentManager, LoadSegmLogsAndChargesWithoutTouchingFreeMemory) {
  struct Case {
    Segment Before;
    SegmentRole Role;
    std::string Line;
  };
  // The role only adds the ending of the line. A segment already in memory is logged and charged
  // like one on disk.
  const Case cases[] = {
      {InMemory(4), SegmentRole::Data,
       "LoadSegm: Загрузка сегмента 1 для процесса 3, сегмент данных"},
      {OnDisk(4), SegmentRole::None, "LoadSegm: Загрузка сегмента 1 для процесса 3"},
      // Valid is neither tested nor changed.
      {Deleted(4), SegmentRole::None, "LoadSegm: Загрузка сегмента 1 для процесса 3"},
  };
  for (const Case& c : cases) {
    Start({});
    Process& p = Add(3, {InMemory(1), c.Before});
    Ctx.FreeMemory = 9;
    Ctx.LoadSegm(p, 1, c.Role);
    EXPECT_EQ(Lines(), std::vector<std::string>{c.Line});
    EXPECT_EQ(p.Segments[1].InMemory, 1);
    EXPECT_EQ(p.Segments[1].Valid, c.Before.Valid);
    EXPECT_EQ(Ctx.FreeMemory, 9u);
    // Compared without a starting value, because nothing is selected in this test and the clock is
    // still at 0.
    EXPECT_EQ(Ctx.Clock, Ctx.Costs.LoadSegmCost);
  }
}

TEST_F(SegmentManager, LoadAndSwapOutsideTheTableDoNothing) {
  // 3 is the first number past the table of three. 0xFFFFFFFF would be -1 if read as signed and so
  // pass a test of the upper bound alone.
  for (const std::uint32_t n : {3u, 0xFFFFFFFFu}) {
    for (const bool load : {true, false}) {
      SCOPED_TRACE(testing::Message() << (load ? "LoadSegm " : "SwapSegm ") << n);
      Start({});
      Process& p = Add(1, {InMemory(1), OnDisk(2), InMemory(3)});
      Ctx.FreeMemory = 9;
      // Recording has to start before the call. It shows that the early return also leaves the
      // display alone, not just the log.
      const auto& refreshes = RecordRefreshes();
      if (load) {
        Ctx.LoadSegm(p, n);
      } else {
        Ctx.SwapSegm(p, n);
      }
      EXPECT_TRUE(Log.Text().empty());
      EXPECT_TRUE(refreshes.empty());
      EXPECT_EQ(Ctx.Clock, 0u);
      EXPECT_EQ(Ctx.FreeMemory, 9u);
      EXPECT_EQ(InMemoryFlags(p), (std::vector<std::uint8_t>{1, 0, 1}));
    }
  }
}

} // namespace
} // namespace vorlik::test
