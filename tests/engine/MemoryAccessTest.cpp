// MRead, MWrite, the segment fault that repeats them, and the draws of Process::Step.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"

namespace vorlik::test {
namespace {

using MemoryAccess = EngineTest;

std::string AdrErrLines1(std::int32_t id, const std::string& detail) {
  return "INT_AdrErr : Процесс " + std::to_string(id) + ", ошибка при обращении к сегменту памяти" +
         detail;
}
std::string AdrErrLine2(std::int32_t id) {
  return "INT_AdrErr : Процесс " + std::to_string(id) + " будет принудительно удален из системы";
}
std::string AccessLine(bool write, std::int32_t id, std::uint32_t n, std::uint32_t offset) {
  return std::string(write ? "MWrite     : Процесс " : "MRead     : Процесс ") +
         std::to_string(id) + (write ? ", запись: сегмент " : ", чтение: сегмент ") +
         std::to_string(n) + " смещение " + std::to_string(static_cast<std::int32_t>(offset));
}
/// The lines of a segment fault up to the repeated access.
std::vector<std::string> FaultLines(std::int32_t id, std::uint32_t n) {
  const std::string p = std::to_string(id);
  return {
      "INT_SegmErr : Процесс " + p + " обратился к сегмент " + std::to_string(n) +
          ", находящемуся на диске",
      DeattachLine(id),
      "LoadSegm: Загрузка сегмента " + std::to_string(n) + " для процесса " + p,
      SelectLine(id),
      "Execute     : Процесс " + p + " получил процессор",
  };
}

void Access(SimContext& ctx, bool write, Process& p, std::uint32_t n, std::uint32_t offset) {
  if (write) {
    ctx.MWrite(p, n, offset);
  } else {
    ctx.MRead(p, n, offset);
  }
}

TEST_F(MemoryAccess, ChecksNumberExistenceAndOffsetInThatOrder) {
  struct Case {
    const char* Name;
    std::uint32_t N, Offset;
    const char* ReadDetail; // nullptr: the access succeeds
    const char* WriteDetail;
  };
  // Segments: 0 of 4 KB, 1 of 0 KB, 2 deleted, 3 of 64 KB.
  const Case cases[] = {
      {"offset equal to the size", 0, 4096, nullptr, nullptr},
      {"one byte beyond", 0, 4097, " - при чтении, смещение превысило рамер сегмента",
       " - при записи, смещение превысило рамер сегмента"},
      {"empty segment at 0", 1, 0, nullptr, nullptr},
      {"empty segment at 1", 1, 1, " - при чтении, смещение превысило рамер сегмента",
       " - при записи, смещение превысило рамер сегмента"},
      {"64 KB, full size in bytes", 3, 65536, nullptr, nullptr},
      {"deleted", 2, 0, " - попытка чтения несуществующего сегмента",
       " - попытка записи несуществующего сегмента"},
      {"number equal to the length", 4, 0, " - попытка чтения несуществующего сегмента",
       " - попытка записи несуществующего сегмента"},
      {"number 2^32 - 1", 0xFFFFFFFFu, 0, " - попытка чтения несуществующего сегмента",
       " - попытка записи несуществующего сегмента"},
  };
  for (const bool write : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (write ? "write: " : "read: ") << c.Name);
      Start({});
      Process& p = Add(5, {InMemory(4), InMemory(0), Deleted(1), InMemory(64)});
      SelectAt(0);
      p.Pending = write ? 3 : 2; // a successful access clears it, an error leaves it
      Access(Ctx, write, p, c.N, c.Offset);
      const char* detail = write ? c.WriteDetail : c.ReadDetail;
      if (detail == nullptr) {
        EXPECT_EQ(Lines(), std::vector<std::string>{AccessLine(write, 5, c.N, c.Offset)});
        EXPECT_EQ(p.Pending, -1);
        EXPECT_EQ(Ctx.KillPending, 0);
        continue;
      }
      EXPECT_EQ(Lines(), (std::vector<std::string>{AdrErrLines1(5, detail), AdrErrLine2(5),
                                                   DeattachLine(5)}));
      EXPECT_EQ(p.Pending, write ? 3 : 2);
      EXPECT_EQ(Ctx.KillPending, 5);
    }
  }
}

// The presence test comes before the offset test: the fault is handled, then the repeat
// with the stored offset ends in the address error and Pending keeps the action.
TEST_F(MemoryAccess, FaultOfAnOffsetBeyondTheSegmentEndsInAnAddressError) {
  for (const bool write : {false, true}) {
    SCOPED_TRACE(write ? "write" : "read");
    Start({});
    Add(1, {InMemory(1)});
    Process& p = Add(2, {InMemory(1), InMemory(1), OnDisk(2)});
    SelectAt(1);
    p.SegArg = 2;
    p.Offset = 2049;
    Access(Ctx, write, p, 2, 2049);
    const char* detail = write ? " - при записи, смещение превысило рамер сегмента"
                               : " - при чтении, смещение превысило рамер сегмента";
    EXPECT_EQ(Lines(), Concat({FaultLines(2, 2),
                               {AdrErrLines1(2, detail), AdrErrLine2(2), DeattachLine(2)}}));
    EXPECT_EQ(p.Pending, write ? 3 : 2);
    EXPECT_EQ(Ctx.KillPending, 2);
    EXPECT_EQ(p.Segments[2].InMemory, 1);
    // Only the inner step ran here (the access was called directly): one charge.
    EXPECT_EQ(p.Elapsed, write ? Ctx.Costs.WriteCost : Ctx.Costs.ReadCost);
  }
}

// A whole step that draws a read or write of a segment on disk: the fault, the repeat, and
// the cost charged by the inner and the outer step.
TEST_F(MemoryAccess, FaultingAccessRepeatsAndIsChargedTwice) {
  for (const bool write : {false, true}) {
    SCOPED_TRACE(write ? "write" : "read");
    const std::uint32_t action = write ? 3 : 2;
    Start({});
    Ctx.Random.Seed(FindSeed([&](RandomSource& r) { return r.Next() % 4 == action; }));
    // 32 KB segments: w + 80 is above 32767, so every offset lies inside.
    Process& p = Add(1, {OnDisk(32), OnDisk(32), OnDisk(32)});
    SelectAt(0);
    RandomSource expect = Ctx.Random;
    expect.Next();
    const std::uint32_t n = expect.Next() % 3;
    const std::uint32_t offset = expect.Next() % (32768 + 80);
    const std::uint32_t clock = Ctx.Clock;
    const std::uint32_t cost = write ? Ctx.Costs.WriteCost : Ctx.Costs.ReadCost;

    p.Step(Ctx);

    EXPECT_EQ(Lines(), Concat({FaultLines(1, n), {AccessLine(write, 1, n, offset)}}));
    EXPECT_EQ(p.Pending, -1);
    EXPECT_EQ(p.Elapsed, 2 * cost);
    EXPECT_EQ(Ctx.Clock - clock,
              2 * cost + Ctx.Costs.DeattachCost + Ctx.Costs.LoadSegmCost + Ctx.Costs.SelectCost);
    EXPECT_EQ(Ctx.Random.State(), expect.State()) << "the repeat draws nothing";
    EXPECT_EQ(p.Segments[n].InMemory, 1);
    EXPECT_EQ(Ctx.Current, &p);
  }
}

TEST_F(MemoryAccess, DeletionDrawnWithOnlyThreeSegmentsIsDrawnAgain) {
  // Delete, delete, then read; segments of 0 KB take no offset draw.
  Ctx.Random.Seed(FindSeed(
      [](RandomSource& r) { return r.Next() % 4 == 1 && r.Next() % 4 == 1 && r.Next() % 4 == 2; }));
  Process& p = Add(1, {InMemory(0), InMemory(0), InMemory(0)});
  SelectAt(0);
  RandomSource expect = Ctx.Random;
  for (int i = 0; i < 3; ++i) {
    expect.Next();
  }
  const std::uint32_t n = expect.Next() % 3;

  p.Step(Ctx);

  EXPECT_EQ(Lines(), std::vector<std::string>{AccessLine(false, 1, n, 0)});
  EXPECT_EQ(Ctx.Random.State(), expect.State()) << "no offset draw for an empty segment";
  EXPECT_EQ(p.Elapsed, Ctx.Costs.ReadCost);
}

TEST_F(MemoryAccess, DeletionWithSegCountFourAlwaysTargetsSegmentThree) {
  // Segment 3 already deleted: SegCount 4, so the number drawn is 0 to 3; each is raised to
  // 3, and the deletion of segment 3 is refused.
  for (const std::uint32_t drawn : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(testing::Message() << "drawn " << drawn);
    Start({});
    Ctx.Random.Seed(
        FindSeed([&](RandomSource& r) { return r.Next() % 4 == 1 && r.Next() % 4 == drawn; }));
    Process& p = Add(1, {InMemory(1), InMemory(1), InMemory(1), Deleted(1), InMemory(1)});
    SelectAt(0);
    const std::uint32_t clock = Ctx.Clock;
    p.Step(Ctx);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           AdrErrLines1(1, " - 2 попытка удалить несуществующий сегмент 3"),
                           AdrErrLine2(1), DeattachLine(1)}));
    EXPECT_EQ(p.SegArg, 3u);
    EXPECT_EQ(p.Segments[0].Valid, 1) << "the code segment stays";
    EXPECT_EQ(p.Elapsed, Ctx.Costs.SegDeleteCost) << "an address error still costs its action";
    EXPECT_EQ(Ctx.Clock - clock, Ctx.Costs.SegDeleteCost + Ctx.Costs.DeattachCost);
  }
}

} // namespace
} // namespace vorlik::test
