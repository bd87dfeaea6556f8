// Small hand-worked workloads and the exact logs that each policy gives them (MaxDuration
// 500: quantum 25; Select and Deattach 8, Create, Kill, LoadSegm and SwapSegm 12, a new
// segment or a deletion 6, a read 8).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Variant.h"
#include "log/Cp1251.h"
#include "log/EventLog.h"
#include "tests/engine/EngineFixture.h"

namespace vorlik::test {
namespace {

using Lines = std::vector<std::string>;

void Add(Lines& out, const Lines& more) {
  out.insert(out.end(), more.begin(), more.end());
}

std::string P(std::int32_t pid) {
  return std::to_string(pid);
}

Lines Header(const std::string& model, std::uint32_t memory) {
  return {"Модель: " + model, "Инициализация памяти, доступно " + std::to_string(memory) + " Кбайт",
          "Рабочая область менеджера сегментов и диспетчера задач: 0 - " +
              std::to_string(memory * 1024)};
}

// The admission of a process whose three segments are empty (standard memory).
Lines Admission(std::int32_t pid) {
  Lines lines{"Create      : Создание ТС и БУП процесса " + P(pid)};
  const char* roles[] = {"кода", "данных", "стека"};
  for (int n = 0; n < 3; ++n) {
    lines.push_back("MAlloc      : Создан новый сегмент " + std::to_string(n) + " для процесса " +
                    P(pid) + ", размер 0Кбайт");
    lines.push_back("LoadSegm: Загрузка сегмента " + std::to_string(n) + " для процесса " + P(pid) +
                    ", сегмент " + roles[n]);
  }
  lines.push_back("Create       : Процесс " + P(pid) + " добавлен в очередь на выполнение");
  return lines;
}

Lines Turn(std::int32_t pid, std::uint32_t clock) {
  return {"Select       : Процесс " + P(pid) + " выбран на выполнение",
          "Execute    : Процесс " + P(pid) + " получил процессор, время " + std::to_string(clock)};
}

Lines Reads(std::int32_t pid, int count) {
  return Lines(static_cast<std::size_t>(count),
               "MRead     : Процесс " + P(pid) + ", чтение: сегмент 0 смещение 0");
}

Lines QuantumUsed(std::int32_t pid, std::uint32_t clock) {
  return {"Execute    : Процесс " + P(pid) + " исчерпал выделенный квант времени, время " +
              std::to_string(clock),
          "Deattach  : Процесс " + P(pid) + " снят с процессора"};
}

Lines Finished(std::int32_t pid, std::uint32_t clock) {
  Lines lines{"Execute    : Процесс " + P(pid) + " завершил работу, время " +
              std::to_string(clock)};
  Add(lines, KillLines(pid));
  return lines;
}

Model With(Scheduler sched, std::optional<std::uint32_t> quantum = std::nullopt,
           MemoryRule memory = MemoryRule::Design) {
  Model m;
  m.Sched = sched;
  m.Quantum = quantum;
  m.Memory = memory;
  return m;
}

Lines Played(const Workload& work, const Model& model) {
  EventLog log;
  RunVariant(work, model, &log);
  return SplitLines(Cp1251ToUtf8(log.Text()));
}

// A process with empty segments that reads segment 0 count times.
WorkProcess Reader(std::int32_t pid, std::uint64_t arrival, std::uint32_t duration, int count) {
  WorkProcess p;
  p.Id = pid;
  p.Arrival = arrival;
  p.Duration = duration;
  p.Actions.assign(static_cast<std::size_t>(count), WorkAction{ProcessAction::Read, 0, 0});
  return p;
}

TEST(VariantLog, RoundRobinAndFcfsOfTwoProcesses) {
  const Workload work{{2, 500, 100, 16}, {Reader(1, 0, 40, 5), Reader(2, 90, 10, 2)}};
  // rr: process 1 uses its quantum after four reads; process 2, due at 90, is admitted after
  // that turn, but the round robin has already wrapped to process 1.
  Lines rr = Header("планировщик rr, квант 25, выбор после удаления design, память design, "
                    "размещение -",
                    100);
  Add(rr, Admission(1));
  Add(rr, Turn(1, 56));
  Add(rr, Reads(1, 4));
  Add(rr, QuantumUsed(1, 88));
  Add(rr, Admission(2));
  Add(rr, Turn(1, 152));
  Add(rr, Reads(1, 1));
  Add(rr, Finished(1, 160));
  Add(rr, Turn(2, 180));
  Add(rr, Reads(2, 2));
  Add(rr, Finished(2, 196));
  rr.push_back("Все процессы завершили работу");
  EXPECT_EQ(Played(work, Model{}), rr);

  // fcfs: process 1 keeps the processor for all five reads.
  Lines fcfs = Header("планировщик fcfs, квант 25, выбор после удаления design, память "
                      "design, размещение -",
                      100);
  Add(fcfs, Admission(1));
  Add(fcfs, Turn(1, 56));
  Add(fcfs, Reads(1, 5));
  Add(fcfs, Finished(1, 96));
  Add(fcfs, Admission(2));
  Add(fcfs, Turn(2, 164));
  Add(fcfs, Reads(2, 2));
  Add(fcfs, Finished(2, 180));
  fcfs.push_back("Все процессы завершили работу");
  EXPECT_EQ(Played(work, With(Scheduler::Fcfs)), fcfs);
}

TEST(VariantLog, SjfAndSrtfOfThreeProcesses) {
  const Workload work{{3, 500, 100, 16},
                      {Reader(1, 0, 40, 5), Reader(2, 50, 30, 4), Reader(3, 60, 10, 2)}};
  // sjf: both later processes are admitted after process 1 has finished; the shorter, 3,
  // goes first although it arrived later.
  Lines sjf = Header("планировщик sjf, квант 25, выбор после удаления design, память design, "
                     "размещение -",
                     100);
  Add(sjf, Admission(1));
  Add(sjf, Turn(1, 56));
  Add(sjf, Reads(1, 5));
  Add(sjf, Finished(1, 96));
  Add(sjf, Admission(2));
  Add(sjf, Admission(3));
  Add(sjf, Turn(3, 212));
  Add(sjf, Reads(3, 2));
  Add(sjf, Finished(3, 228));
  Add(sjf, Turn(2, 248));
  Add(sjf, Reads(2, 4));
  Add(sjf, Finished(2, 280));
  sjf.push_back("Все процессы завершили работу");
  EXPECT_EQ(Played(work, With(Scheduler::Sjf)), sjf);

  // srtf with a quantum of 10: two reads a turn; the shortest remaining time each time
  // (process 3: 10; then 1: 24 against 30; then 1: 8 against 30).
  Lines srtf = Header("планировщик srtf, квант 10, выбор после удаления design, память "
                      "design, размещение -",
                      100);
  Add(srtf, Admission(1));
  Add(srtf, Turn(1, 56));
  Add(srtf, Reads(1, 2));
  Add(srtf, QuantumUsed(1, 72));
  Add(srtf, Admission(2));
  Add(srtf, Admission(3));
  Add(srtf, Turn(3, 184));
  Add(srtf, Reads(3, 2));
  Add(srtf, Finished(3, 200));
  Add(srtf, Turn(1, 220));
  Add(srtf, Reads(1, 2));
  Add(srtf, QuantumUsed(1, 236));
  Add(srtf, Turn(1, 252));
  Add(srtf, Reads(1, 1));
  Add(srtf, Finished(1, 260));
  Add(srtf, Turn(2, 280));
  Add(srtf, Reads(2, 2));
  Add(srtf, QuantumUsed(2, 296));
  Add(srtf, Turn(2, 312));
  Add(srtf, Reads(2, 2));
  Add(srtf, Finished(2, 328));
  srtf.push_back("Все процессы завершили работу");
  EXPECT_EQ(Played(work, With(Scheduler::Srtf, 10)), srtf);
}

// Sound memory of 10 KB, first fit: segments 0 to 2 at 0, 3 and 5; two new ones at 6 and 8;
// deleting the one at 6 leaves holes of 2 and 1 KB, 3 KB free, so that a request of 3 KB is
// a shortage through fragmentation; swapping out the segment at 8 joins the holes. A read of
// that segment then faults, and the load puts it into the last hole.
TEST(VariantLog, SoundMemoryPlacesFreesAndReportsFragmentation) {
  WorkProcess p = Reader(1, 0, 40, 0);
  p.CodeSize = 3;
  p.DataSize = 2;
  p.StackSize = 1;
  p.Actions = {{ProcessAction::NewSegment, 2, 0},
               {ProcessAction::NewSegment, 1, 0},
               {ProcessAction::DeleteSegment, 3, 0},
               {ProcessAction::NewSegment, 3, 0},
               {ProcessAction::Read, 4, 0}};
  const Workload work{{1, 500, 10, 16}, {p}};
  const std::string select = "Select       : Процесс 1 выбран на выполнение";
  const std::string deattach = "Deattach  : Процесс 1 снят с процессора";
  const std::string request = "Execute    : Процесс 1 сделал запрос на создание сегмента";
  const auto created = [](int shown, int size, int n, int base) {
    return Lines{"MAlloc      : Создан новый сегмент " + std::to_string(shown) +
                     " для процесса 1, размер " + std::to_string(size) + "Кбайт",
                 "MAlloc      : Сегмент " + std::to_string(n) + " процесса 1 размещен с адреса " +
                     std::to_string(base) + " Кбайт"};
  };
  Lines expected = Header("планировщик rr, квант 25, выбор после удаления design, память sound, "
                          "размещение first",
                          10);
  expected.push_back("Create      : Создание ТС и БУП процесса 1");
  Add(expected, created(0, 3, 0, 0));
  expected.push_back("LoadSegm: Загрузка сегмента 0 для процесса 1, сегмент кода");
  Add(expected, created(1, 2, 1, 3));
  expected.push_back("LoadSegm: Загрузка сегмента 1 для процесса 1, сегмент данных");
  Add(expected, created(2, 1, 2, 5));
  expected.push_back("LoadSegm: Загрузка сегмента 2 для процесса 1, сегмент стека");
  expected.push_back("Create       : Процесс 1 добавлен в очередь на выполнение");
  Add(expected, Turn(1, 56));
  Add(expected, {request, deattach});
  Add(expected, created(3, 2, 3, 6));
  Add(expected, {select, request, deattach});
  Add(expected, created(4, 1, 4, 8));
  Add(expected, {select, "Execute    : Процесс 1 удалил сегмент 3, сегмент поставлена на удаление",
                 deattach, "MFree       : Cегмент 3 процесса 1 удален из памяти", select, request,
                 deattach, "MAlloc      : Отсутствует необходимый объем оперативной памяти",
                 "MAlloc      : фрагментация: свободно 3 Кбайт, наибольшая дыра 2 Кбайт",
                 "SwapSegm    : Откачка сегмента 4 процесса 1 на диск"});
  // Shown 4: the deleted segment 3 no longer counts.
  Add(expected, created(4, 3, 5, 6));
  Add(expected, {select, "INT_SegmErr : Процесс 1 обратился к сегмент 4, находящемуся на диске",
                 deattach, "LoadSegm: Загрузка сегмента 4 для процесса 1",
                 "LoadSegm: Сегмент 4 процесса 1 размещен с адреса 9 Кбайт", select,
                 "Execute     : Процесс 1 получил процессор",
                 "MRead     : Процесс 1, чтение: сегмент 4 смещение 0"});
  Add(expected, Finished(1, 200));
  expected.push_back("Все процессы завершили работу");
  EXPECT_EQ(Played(work, With(Scheduler::RoundRobin, std::nullopt, MemoryRule::Sound)), expected);
}

// A segment larger than the whole memory is an address error of the process that asks: at
// its admission (removed at its first turn, before any action) or with a request.
TEST(VariantLog, ASegmentLargerThanTheMemoryIsAnAddressError) {
  WorkProcess asks = Reader(1, 0, 100, 0);
  asks.Actions = {{ProcessAction::NewSegment, 11, 0}};
  WorkProcess big = Reader(2, 0, 100, 1);
  big.DataSize = 12;
  const Workload work{{2, 500, 10, 16}, {asks, big}};
  const Lines lines = Played(work, With(Scheduler::RoundRobin, std::nullopt, MemoryRule::Sound));
  const auto at = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) - lines.begin();
  };
  const std::string error1 = "INT_AdrErr : Процесс 1, ошибка при обращении к сегменту памяти - "
                             "сегмент 11 Кбайт больше всей памяти";
  const std::string error2 = "INT_AdrErr : Процесс 2, ошибка при обращении к сегменту памяти - "
                             "сегмент 12 Кбайт больше всей памяти";
  ASSERT_LT(at(error1), static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_EQ(lines[static_cast<std::size_t>(at(error1)) - 1],
            "Execute    : Процесс 1 получил процессор, время 56");
  ASSERT_LT(at(error2), static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_EQ(lines[static_cast<std::size_t>(at(error2)) - 1],
            "LoadSegm: Загрузка сегмента 0 для процесса 2, сегмент кода");
  // Process 2's turn: straight to its removal.
  const std::ptrdiff_t select2 = at("Select       : Процесс 2 выбран на выполнение");
  ASSERT_LT(select2 + 2, static_cast<std::ptrdiff_t>(lines.size()));
  EXPECT_EQ(lines[static_cast<std::size_t>(select2) + 2],
            "Kill            : Процесс 2 удален из очереди на выполнение");
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "MAlloc      : Отсутствует необходимый объем оперативной памяти"),
            0);
}

} // namespace
} // namespace vorlik::test
