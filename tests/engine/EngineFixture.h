#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SimContext.h"
#include "log/Cp1251.h"
#include "log/EventLog.h"

namespace vorlik::test {

inline Segment InMemory(std::uint32_t sizeKb) {
  return {1, 1, sizeKb};
}
inline Segment OnDisk(std::uint32_t sizeKb) {
  return {0, 1, sizeKb};
}
inline Segment Deleted(std::uint32_t sizeKb) {
  return {0, 0, sizeKb};
}

/// Splits UTF-8 log text into its lines; every line must end in CR LF.
inline std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "log text does not end in CR LF: " << text.substr(start);
      lines.push_back(text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

/// The first seed whose draws satisfy pred (given a fresh source with that seed).
inline std::uint32_t FindSeed(const std::function<bool(RandomSource&)>& pred) {
  for (std::uint32_t seed = 0; seed < 10'000'000; ++seed) {
    RandomSource r;
    r.Seed(seed);
    if (pred(r)) {
      return seed;
    }
  }
  ADD_FAILURE() << "no seed found";
  return 0;
}

/// A context with a log, reset from params, to which a test adds processes by hand and on
/// which it drives one operation at a time.
class EngineTest : public ::testing::Test {
protected:
  EventLog Log;
  SimContext Ctx;

  void SetUp() override { Start({}); }

  /// Resets the context with params; the queue is emptied and the log cleared.
  void Start(const SimParams& params) {
    Ctx.Log = &Log;
    Ctx.Params = params;
    Ctx.Reset();
    Log.Clear();
  }

  /// Appends a process with segments to the queue; SegCount counts the valid ones.
  Process& Add(std::int32_t id, std::vector<Segment> segments, std::uint32_t duration = 1000) {
    auto p = std::make_unique<Process>();
    p->Id = id;
    p->Duration = duration;
    p->Segments = std::move(segments);
    for (const Segment& s : p->Segments) {
      p->SegCount += s.Valid;
    }
    Process& ref = *p;
    Ctx.Queue.push_back(std::move(p));
    Ctx.LiveCount += 1;
    Ctx.LastId = id;
    return ref;
  }

  /// Gives the processor to the entry at index, as the run does before a turn, and clears
  /// the log so that a test sees only the lines of the operation it drives.
  Process& SelectAt(std::int32_t index) {
    Ctx.NextIndex = index;
    Ctx.Select();
    Log.Clear();
    return *Ctx.Current;
  }

  /// The log so far as UTF-8 lines.
  std::vector<std::string> Lines() const { return SplitLines(Cp1251ToUtf8(Log.Text())); }

  /// Records the text length at every refresh from now on.
  std::vector<std::size_t>& RecordRefreshes() {
    Refreshes.clear();
    Log.SetDisplayHook([this](std::string_view text) { Refreshes.push_back(text.size()); });
    return Refreshes;
  }
  std::vector<std::size_t> Refreshes;
};

/// The five lines of Kill for process id.
inline std::vector<std::string> KillLines(std::int32_t id) {
  const std::string n = std::to_string(id);
  return {
      "Kill            : Процесс " + n + " удален из очереди на выполнение",
      "MFree      : Удаляются все сегменты связанные с процессом " + n,
      "Kill            : Удаляется таблица сегментов процесса " + n,
      "Kill            : Процесс " + n + " удаляется из очереди на удаление",
      "Kill            : Процесс " + n + " завершил работу",
  };
}

inline std::string SelectLine(std::int32_t id) {
  return "Select       : Процесс " + std::to_string(id) + " выбран на выполнение";
}
inline std::string DeattachLine(std::int32_t id) {
  return "Deattach  : Процесс " + std::to_string(id) + " снят с процессора";
}

/// Concatenates lists of lines.
inline std::vector<std::string> Concat(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

} // namespace vorlik::test
