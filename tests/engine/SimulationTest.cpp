// Execute's turn and whole runs of RunSimulation.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"

namespace vorlik::test {
namespace {

using Execute = EngineTest;

// clock is the absolute simulated time at which the line is logged, not the time used in the turn.
std::string ExecuteLine(std::int32_t id, const char* what, std::uint32_t clock) {
  return "Execute    : Процесс " + std::to_string(id) + " " + what + ", время " +
         std::to_string(clock);
}

// The duration is tested before the first action, so a process with nothing to do draws no random
// number. Both Execute lines carry the same clock, since no time passes between them.
TEST_F(Execute, DurationZeroGetsTheProcessorOnceAndFinishes) {
  Add(1, {InMemory(1), InMemory(1), InMemory(1)}, 0);
  SelectAt(0);
  const std::uint32_t clock = Ctx.Clock;
  const std::uint32_t state = Ctx.Random.State();
  Ctx.Execute();
  EXPECT_EQ(Lines(), Concat({{ExecuteLine(1, "получил процессор", clock),
                              ExecuteLine(1, "завершил работу", clock)},
                             KillLines(1)}));
  EXPECT_EQ(Ctx.Random.State(), state) << "no action was taken";
  EXPECT_TRUE(Ctx.Queue.empty());
}

// Actions read, read, read, write of empty segments cost 8, 8, 8 and 12 (MaxDuration 500 or
// 480). The quantum is tested before each action only: of 25 the turn overruns to 36; of 24
// it ends right on it.
TEST_F(Execute, QuantumIsTestedBeforeEachActionOnly) {
  struct Case {
    std::uint32_t MaxDuration; // Quantum 25 or 24
    std::uint32_t Duration;
    std::size_t Actions;
    bool Finished;
  };
  // With a quantum of 25 the time used before each action is 0, 8, 16 and 24, all below 25, so the
  // write still starts and ends at 36. With 24 the third read ends at 24 and no fourth action
  // starts. A duration of 20 is passed at 24, one unit before the quantum of 25 is used up.
  const Case cases[] = {
      {500, 1000, 4, false},
      {480, 1000, 3, false},
      // Duration and quantum reached by the same action: the process has finished.
      {500, 36, 4, true},
      {500, 20, 3, true},
  };
  // What Next() % 4 must give for each action: 2 is a read, 3 a write.
  const std::uint32_t actions[] = {2, 2, 2, 3};
  // Looks for a seed whose sequence starts with these four actions, so that the test drives
  // Execute through the real random source.
  const std::uint32_t seed = FindSeed([&](RandomSource& r) {
    for (const std::uint32_t a : actions) {
      if (r.Next() % 4 != a) {
        return false;
      }
      // The draw that picks the segment. Its value is free, but it has to be consumed for the next
      // draw to be an action again.
      r.Next();
    }
    return true;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.MaxDuration << ", " << c.Duration);
    // All three segments are empty, so the offset is 0 and takes no draw. The number of draws per
    // action stays at two, as the search for the seed assumes.
    Start({5, c.MaxDuration, 100, 16});
    Ctx.Random.Seed(seed);
    Add(1, {InMemory(0), InMemory(0), InMemory(0)}, c.Duration);
    SelectAt(0);
    const std::uint32_t start = Ctx.Clock;
    // A copy taken at the point where Execute will start drawing. It predicts the segment numbers
    // without moving the engine's own sequence, and its final state shows that Execute drew
    // exactly as often.
    RandomSource expect = Ctx.Random;
    std::vector<std::string> expected = {ExecuteLine(1, "получил процессор", start)};
    std::uint32_t elapsed = 0;
    for (std::size_t i = 0; i < c.Actions; ++i) {
      const bool write = actions[i] == 3;
      expect.Next();
      const std::uint32_t n = expect.Next() % 3;
      expected.push_back(std::string(write ? "MWrite     : Процесс 1, запись: сегмент "
                                           : "MRead     : Процесс 1, чтение: сегмент ") +
                         std::to_string(n) + " смещение 0");
      elapsed += write ? Ctx.Costs.WriteCost : Ctx.Costs.ReadCost;
    }
    // Finishing takes precedence over the quantum: at 36 with a duration of 36 both limits are
    // reached, and the turn closes with the finished line and Kill instead of Deattach.
    const bool finished = c.Finished;
    expected.push_back(ExecuteLine(
        1, finished ? "завершил работу" : "исчерпал выделенный квант времени", start + elapsed));
    const std::vector<std::string> tail =
        finished ? KillLines(1) : std::vector<std::string>{DeattachLine(1)};
    expected.insert(expected.end(), tail.begin(), tail.end());
    // Saved because the turn changes Current. It is read afterwards only if the process did not
    // finish, since Kill takes a finished one out of the queue.
    Process* p = Ctx.Current;

    Ctx.Execute();

    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(Ctx.Random.State(), expect.State());
    EXPECT_EQ(Ctx.Queue.size(), finished ? 0u : 1u);
    if (!finished) {
      EXPECT_EQ(p->Elapsed, elapsed);
      EXPECT_EQ(Ctx.Clock, start + elapsed + Ctx.Costs.DeattachCost);
    }
  }
}

// The first action raises an address error: no closing Execute line, the marked process
// is removed and the mark cleared; also when the same action has used up its Duration.
TEST_F(Execute, AddressErrorEndsTheTurnWithKill) {
  struct Case {
    const char* Name;
    std::uint32_t Duration; // the failing deletion costs 6 (MaxDuration 500)
  };
  // The pending removal is looked at before the duration. With 6 the failing deletion uses up the
  // time exactly and with 5 it overshoots, yet neither logs that the process finished its work as
  // an Execute line.
  const Case cases[] = {
      {"time left", 1000},
      {"Duration reached by the same action", 6},
      {"Duration passed by the same action", 5},
  };
  // Action 1 is a deletion, and it must be the first one drawn, so that the turn holds nothing
  // else.
  const std::uint32_t seed = FindSeed([](RandomSource& r) { return r.Next() % 4 == 1; });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Start({});
    Ctx.Random.Seed(seed);
    Add(1, {InMemory(1)});
    Add(2, {InMemory(1), InMemory(1), InMemory(1), Deleted(1), InMemory(1)}, c.Duration);
    SelectAt(1);
    const std::uint32_t clock = Ctx.Clock;
    Ctx.Execute();
    EXPECT_EQ(
        Lines(),
        Concat({{ExecuteLine(2, "получил процессор", clock),
                 "INT_AdrErr : Процесс 2, ошибка при обращении к сегменту памяти - 2 попытка "
                 "удалить несуществующий сегмент 3",
                 "INT_AdrErr : Процесс 2 будет принудительно удален из системы", DeattachLine(2)},
                KillLines(2)}));
    // Execute asserts that no removal is pending, so a mark left set would stop the next turn.
    EXPECT_EQ(Ctx.KillPending, 0);
    EXPECT_EQ(Ctx.LiveCount, 1);
    EXPECT_EQ(Ctx.Queue[0]->Id, 1);
    // The failed deletion is charged in full: Execute pays SegDeleteCost, MFree adds DeattachCost
    // and Kill its own cost.
    EXPECT_EQ(Ctx.Clock - clock,
              Ctx.Costs.SegDeleteCost + Ctx.Costs.DeattachCost + Ctx.Costs.KillCost);
  }
}

// FNV-1a, 64 bits: each byte is xored in first and then multiplied, and the product wraps modulo
// 2^64.
std::uint64_t Fnv1a64(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ull;
  for (const char c : bytes) {
    // The Russian letters are bytes above 0x7F. Where char is signed they would be sign-extended
    // and flip the upper bits of h, giving another hash.
    h ^= static_cast<unsigned char>(c);
    h *= 0x100000001b3ull;
  }
  return h;
}

/// Runs params once per run on one context seeded with seed; returns the last run's lines.
std::string RunLog(std::uint32_t seed, const SimParams& params, int runs = 1) {
  SimContext ctx;
  ctx.Random.Seed(seed);
  EventLog log;
  for (int i = 0; i < runs; ++i) {
    // Dropping the earlier text leaves only the last run in the log, while the random state in ctx
    // carries over from run to run.
    log.Clear();
    ctx.RunSimulation(params, log);
  }
  return std::string(log.Text());
}

TEST(RunSimulation, DefaultRunOpensWithTheFirstProcess) {
  for (const std::uint32_t seed : {0u, 1u, 42067u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(seed);
    RandomSource r;
    r.Seed(seed);
    // The duration is not shown in these lines, but it is drawn first; leaving it out would shift
    // the three sizes by one draw.
    r.Next(); // duration
    const std::string code = std::to_string(r.Next() % 16);
    const std::string data = std::to_string(r.Next() % 16);
    const std::string stack = std::to_string(r.Next() % 2);

    const std::vector<std::string> lines = SplitLines(Cp1251ToUtf8(RunLog(seed, {})));

    // The sizes come to at most 15 + 15 + 1 = 31 of the 100 available, so no seed can put a
    // shortage or swap line among these twelve.
    const std::vector<std::string> opening = {
        "Инициализация памяти, доступно 100 Кбайт",
        "Рабочая область менеджера сегментов и диспетчера задач: 0 - 102400",
        "Create      : Создание ТС и БУП процесса 1",
        "MAlloc      : Создан новый сегмент 0 для процесса 1, размер " + code + "Кбайт",
        "LoadSegm: Загрузка сегмента 0 для процесса 1, сегмент кода",
        "MAlloc      : Создан новый сегмент 1 для процесса 1, размер " + data + "Кбайт",
        "LoadSegm: Загрузка сегмента 1 для процесса 1, сегмент данных",
        "MAlloc      : Создан новый сегмент 2 для процесса 1, размер " + stack + "Кбайт",
        "LoadSegm: Загрузка сегмента 2 для процесса 1, сегмент стека",
        "Create       : Процесс 1 добавлен в очередь на выполнение",
        SelectLine(1),
        // Three loads of 12, the create of 12 and the select of 8.
        "Execute    : Процесс 1 получил процессор, время 56",
    };
    // Guards the begin() + 12 below, which would run past the end of a shorter log.
    ASSERT_GT(lines.size(), opening.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 12), opening);
    EXPECT_EQ(lines.back(), "Все процессы завершили работу");
  }
}

TEST(RunSimulation, HeaderShowsMemoryAndAreaAsSigned32Bit) {
  struct Case {
    std::uint32_t MemorySize;
    const char* Memory;
    const char* Area;
  };
  // The area is the memory size times 1024, kept to 32 bits. 4194304 * 1024 is 2^32 and shows as
  // 0; 2097152 * 1024 is 2^31 and shows as the lowest negative number; 3000000000 * 1024 leaves
  // 1098383360 after the wrap.
  const Case cases[] = {
      {4194304, "4194304", "0"},
      {2097152, "2097152", "-2147483648"},
      {3000000000u, "-1294967296", "1098383360"},
      {0, "0", "0"},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> lines =
        SplitLines(Cp1251ToUtf8(RunLog(1, {1, 500, c.MemorySize, 16})));
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], std::string("Инициализация памяти, доступно ") + c.Memory + " Кбайт");
    EXPECT_EQ(lines[1],
              std::string("Рабочая область менеджера сегментов и диспетчера задач: 0 - ") + c.Area);
  }
}

TEST(RunSimulation, SingleProcessRunEndsAfterItsRemoval) {
  for (const std::uint32_t seed : {2u, 3u, 5u}) {
    const std::vector<std::string> lines =
        SplitLines(Cp1251ToUtf8(RunLog(seed, {1, 500, 100, 16})));
    std::size_t creates = 0;
    for (const std::string& line : lines) {
      // The number of spaces matters: the line that reports a process added to the queue has one
      // more before its colon, so it is not counted. The comparison adds 0 or 1.
      creates += line.starts_with("Create      : ");
    }
    EXPECT_EQ(creates, 1u);
    ASSERT_GE(lines.size(), 2u);
    // Kill logs this line for a finished process and for one removed after an address error, so
    // the check holds whichever way the process ends.
    EXPECT_EQ(lines[lines.size() - 2], "Kill            : Процесс 1 завершил работу");
    EXPECT_EQ(lines.back(), "Все процессы завершили работу");
  }
}

// Only the random state survives from one run to the next. Process numbers start at 1 again and
// the first turn is again at 56, which needs the clock back at 0 and the memory free again, while
// the different draws make the two logs differ.
TEST(RunSimulation, SecondRunStartsAgainButContinuesTheRandomSequence) {
  SimContext ctx;
  ctx.Random.Seed(1);
  EventLog log;
  ctx.RunSimulation({}, log);
  const std::string first(log.Text());
  log.Clear();
  ctx.RunSimulation({}, log);
  const std::string second(log.Text());

  EXPECT_NE(first, second);
  const std::vector<std::string> lines = SplitLines(Cp1251ToUtf8(second));
  ASSERT_GT(lines.size(), 12u);
  EXPECT_EQ(lines[2], "Create      : Создание ТС и БУП процесса 1");
  EXPECT_EQ(lines[11], "Execute    : Процесс 1 получил процессор, время 56");
  EXPECT_EQ(ctx.LiveCount, 0);
  EXPECT_TRUE(ctx.Queue.empty());
}

TEST(RunSimulation, HookChangesNothingInTheLog) {
  // Twenty processes in 30 KB with segments of up to 23 KB, which gives the comparison far more
  // varied lines than a default run.
  const SimParams params{20, 1000, 30, 24};
  SimContext withHook;
  withHook.Random.Seed(8);
  EventLog hooked;
  std::size_t calls = 0;
  std::string last;
  hooked.SetDisplayHook([&](std::string_view text) {
    ++calls;
    // Copied into a string, since the view is handed over for the call and the log's text goes on
    // growing after it.
    last = text;
  });
  withHook.RunSimulation(params, hooked);

  EXPECT_EQ(hooked.Text(), RunLog(8, params));
  EXPECT_GT(calls, 0u);
  EXPECT_EQ(last, hooked.Text()) << "the final line is refreshed";
}

TEST(RunSimulation, WritesTheLogToTheOpenOutputFile) {
  // The process id keeps test programs running at the same time from writing to the same file.
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("vorlik-engine-" + std::to_string(::getpid()) + ".out");
  SimContext ctx;
  ctx.Random.Seed(4);
  EventLog log;
  log.OpenOutput(path.string());
  ctx.RunSimulation({}, log);
  // Closed before the file is read back, so that nothing is still held in a write buffer.
  log.CloseOutput();
  // Binary mode, because the comparison is byte for byte and must not depend on any translation of
  // line ends.
  std::ifstream in(path, std::ios::binary);
  const std::string file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::filesystem::remove(path);
  EXPECT_EQ(file, log.Text());
}

// Expected hashes come from the independent Python model (tests/model/vorlik_model.py),
// FNV-1a 64 of the last run's log bytes.
TEST(RunSimulation, WholeLogsMatchTheReferenceModel) {
  struct Case {
    std::uint32_t Seed;
    SimParams Params;
    int Runs;
    std::size_t Bytes;
    std::uint64_t Hash;
  };
  // Params are in the order processes, longest duration, memory, largest segment. The set includes
  // memory of 0 and the smallest segment size allowed, 8. For seed 4242 the hash covers the second
  // run only, but that run starts from the random state the first one left, so it depends on both.
  const Case cases[] = {
      {1, {5, 500, 100, 16}, 1, 14069, 0x376c149e52ead877ull},
      {0, {50, 1000, 20, 32}, 1, 136108, 0xd03f8090386f161full},
      {12345, {10, 300, 8, 8}, 1, 34517, 0x46491e2685eed5c1ull},
      {4242, {5, 500, 100, 16}, 2, 16018, 0x45e0d68527a1d313ull},
      {777, {20, 2000, 64, 100}, 1, 57003, 0x36909baff7dbee05ull},
      {0xFFFFFFFFu, {3, 40, 0, 8}, 1, 9634, 0xd83a291c9fbe9b32ull},
      {99, {30, 3000, 150, 24}, 1, 102111, 0x2fdc49499e60f868ull},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "seed " << c.Seed << " -n " << c.Params.ProcessCount << " -d "
                 << c.Params.MaxDuration << " -m " << c.Params.MemorySize << " -s "
                 << c.Params.MaxSegmentSize << " --runs " << c.Runs);
    const std::string log = RunLog(c.Seed, c.Params, c.Runs);
    // Checked beside the hash because it tells more on failure: a different length means text was
    // added or lost, while an equal length with another hash means values changed in place.
    EXPECT_EQ(log.size(), c.Bytes);
    EXPECT_EQ(Fnv1a64(log), c.Hash);
  }
}

} // namespace
} // namespace vorlik::test
