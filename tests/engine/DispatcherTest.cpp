// Select, Deattach, Kill and INT_AdrErr on a small queue.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/engine/EngineFixture.h"

namespace vorlik::test {
namespace {

// Positions count from 0 and Ids from 1, so after AddABC position 1 holds process 2.
class Dispatcher : public EngineTest {
protected:
  /// Queue A, B, C as processes 1, 2, 3.
  void AddABC() {
    for (std::int32_t id = 1; id <= 3; ++id) {
      Add(id, {InMemory(1), InMemory(2), InMemory(3)});
    }
  }
  std::vector<std::int32_t> QueueIds() const {
    std::vector<std::int32_t> ids;
    for (const auto& p : Ctx.Queue) {
      ids.push_back(p->Id);
    }
    return ids;
  }
};

// Select takes the entry at NextIndex, records that position in CurrentIndex and moves NextIndex
// on by one, back to 0 after the last entry: position 2 of three gives 0.
TEST_F(Dispatcher, SelectTakesTheQueueInCyclicOrder) {
  AddABC();
  struct Step {
    std::int32_t Id, CurrentIndex, NextIndex;
  };
  const Step steps[] = {{1, 0, 1}, {2, 1, 2}, {3, 2, 0}, {1, 0, 1}};
  for (const Step& s : steps) {
    // Clock and log are taken afresh for each step, so each Select must show exactly one charge
    // and one line.
    const std::uint32_t clock = Ctx.Clock;
    Log.Clear();
    Ctx.Select();
    EXPECT_EQ(Ctx.Current->Id, s.Id);
    EXPECT_EQ(Ctx.CurrentIndex, s.CurrentIndex);
    EXPECT_EQ(Ctx.NextIndex, s.NextIndex);
    EXPECT_EQ(Ctx.Clock - clock, Ctx.Costs.SelectCost);
    EXPECT_EQ(Lines(), std::vector<std::string>{SelectLine(s.Id)});
  }
}

// With one entry NextIndex wraps at once, as 0 + 1 already equals the queue's length.
TEST_F(Dispatcher, SelectOfTheOnlyProcessStaysAtPositionZero) {
  Add(4, {InMemory(1)});
  for (int i = 0; i < 3; ++i) {
    Ctx.Select();
    EXPECT_EQ(Ctx.Current->Id, 4);
    EXPECT_EQ(Ctx.CurrentIndex, 0);
    EXPECT_EQ(Ctx.NextIndex, 0);
  }
}

TEST_F(Dispatcher, SelectAfterNextIndexSetToCurrentIndexTakesTheSameProcess) {
  AddABC();
  SelectAt(1);
  // Selecting position 1 left NextIndex at 2; setting it back gives process 2 another turn before
  // C.
  Ctx.NextIndex = Ctx.CurrentIndex;
  Ctx.Select();
  EXPECT_EQ(Ctx.Current->Id, 2);
  EXPECT_EQ(Ctx.NextIndex, 2);
  EXPECT_EQ(Lines(), std::vector<std::string>{SelectLine(2)});
}

// Kill does not adjust NextIndex: the process that moves into the freed position waits
// for the wrap, unless NextIndex lies beyond the new end or was already 0.
TEST_F(Dispatcher, KillLeavesNextIndexWhereItWas) {
  // Removing position 0 leaves {2, 3} with NextIndex 1, so 3 runs before 2. Removing position 1
  // leaves {1, 3} with NextIndex 2, past the end, and Select then takes the last entry, 3. If D is
  // appended first, position 2 exists again and D runs, passing over 3.
  struct Case {
    const char* Name;
    std::int32_t Killed; // queue position selected and then removed
    bool AppendD;        // process 4 joins the queue after the removal
    std::vector<std::int32_t> Queue;
    std::int32_t NextIndex;             // after Kill
    std::vector<std::int32_t> Selected; // the Ids that the following Selects take
  };
  const Case cases[] = {
      {"first removed, B passed over", 0, false, {2, 3}, 1, {3, 2, 3}},
      {"middle removed, NextIndex beyond the end", 1, false, {1, 3}, 2, {3, 1, 3}},
      {"middle removed, D appended first", 1, true, {1, 3, 4}, 2, {4, 1, 3}},
      {"last removed", 2, false, {1, 2}, 0, {1, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Start({});
    AddABC();
    SelectAt(c.Killed);
    Ctx.Kill();
    EXPECT_EQ(Ctx.NextIndex, c.NextIndex);
    // D must join before the next Select, while NextIndex still points past the end.
    if (c.AppendD) {
      Add(4, {InMemory(1)});
    }
    EXPECT_EQ(QueueIds(), c.Queue);
    EXPECT_EQ(Ctx.LiveCount, static_cast<std::int32_t>(c.Queue.size()));
    std::vector<std::int32_t> selected;
    for (std::size_t i = 0; i < c.Selected.size(); ++i) {
      Ctx.Select();
      selected.push_back(Ctx.Current->Id);
    }
    EXPECT_EQ(selected, c.Selected);
  }
}

TEST_F(Dispatcher, KillOfTheOnlyProcessEmptiesTheQueue) {
  Add(1, {InMemory(5), OnDisk(6), Deleted(7)});
  // Kill takes no argument and removes the selected process, so one has to be selected first.
  SelectAt(0);
  Ctx.Kill();
  EXPECT_TRUE(Ctx.Queue.empty());
  EXPECT_EQ(Ctx.LiveCount, 0);
  // The queue owned the process, so Current must not outlive its removal.
  EXPECT_EQ(Ctx.Current, nullptr);
}

TEST_F(Dispatcher, KillLogsFiveLinesAndRefreshesAfterFirstSecondAndFifth) {
  AddABC();
  Ctx.FreeMemory = 40;
  SelectAt(1);
  // 7 is no process in the queue, so a write to KillPending by Kill would show.
  Ctx.KillPending = 7;
  const std::uint32_t clock = Ctx.Clock;
  // Recording starts after SelectAt, so only Kill's own refreshes count. The reference is to the
  // fixture's vector, which fills while Kill runs.
  const auto& refreshes = RecordRefreshes();

  Ctx.Kill();

  EXPECT_EQ(Lines(), KillLines(2));
  // The text length at the end of each line: the hook sees lines 1, 2 and then 3 to 5.
  std::vector<std::size_t> ends;
  // The lengths come from the raw log text, as the hook measures it. Lines() converts to UTF-8,
  // where a Cyrillic letter takes two bytes, so its lengths would not match.
  const std::string_view text = Log.Text();
  for (std::size_t pos = 0; (pos = text.find("\r\n", pos)) != std::string_view::npos;) {
    pos += 2;
    ends.push_back(pos);
  }
  // Stops the test here on a wrong count, since ends[4] is read next.
  ASSERT_EQ(ends.size(), 5u);
  EXPECT_EQ(refreshes, (std::vector<std::size_t>{ends[0], ends[1], ends[4]}));
  EXPECT_EQ(Ctx.Clock - clock, Ctx.Costs.KillCost);
  EXPECT_EQ(Ctx.FreeMemory, 40u) << "the removed process's memory is not returned";
  EXPECT_EQ(Ctx.KillPending, 7) << "Execute clears it, not Kill";
  // The index stays at 1, although process 3 has moved into that position.
  EXPECT_EQ(Ctx.CurrentIndex, 1);
}

TEST_F(Dispatcher, DeattachChangesNothingButTheClock) {
  AddABC();
  SelectAt(2);
  const std::uint32_t clock = Ctx.Clock;
  Ctx.Deattach();
  EXPECT_EQ(Lines(), std::vector<std::string>{DeattachLine(3)});
  EXPECT_EQ(Ctx.Clock - clock, Ctx.Costs.DeattachCost);
  // Current still points at process 3 after it has left the processor; Deattach does not clear it.
  EXPECT_EQ(Ctx.Current->Id, 3);
  EXPECT_EQ(Ctx.CurrentIndex, 2);
  EXPECT_EQ(Ctx.NextIndex, 0);
  EXPECT_EQ(Ctx.LiveCount, 3);
}

TEST_F(Dispatcher, AdrErrMarksTheProcessAndTakesItOffTheProcessor) {
  AddABC();
  Process& b = SelectAt(1);
  const auto& refreshes = RecordRefreshes();
  // The number 7 goes into the message as passed, although b has just three segments.
  Ctx.INT_AdrErr(b, AddressErrorCause::DeleteDeleted, 7);
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         "INT_AdrErr : Процесс 2, ошибка при обращении к сегменту памяти - 2 "
                         "попытка удалить несуществующий сегмент 7",
                         "INT_AdrErr : Процесс 2 будет принудительно удален из системы",
                         DeattachLine(2),
                     }));
  EXPECT_EQ(refreshes.size(), 2u) << "no refresh after the first line";
  // The mark is the Id of the process, not its queue position, which is 1 here.
  EXPECT_EQ(Ctx.KillPending, 2);
  EXPECT_EQ(Ctx.LiveCount, 3) << "the process stays until the end of its turn";
}

} // namespace
} // namespace vorlik::test
