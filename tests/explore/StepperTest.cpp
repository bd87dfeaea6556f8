// Stepping and find over the shown events: every move lands on a shown event, find jumps
// and wraps around, and ignores the case of Latin and Cyrillic letters.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "explore/Stepper.h"
#include "explore/TextFold.h"

namespace vorlik::explore {
namespace {

/// Eight events: 0 names no process, 1 3 4 7 are process 1's, 2 5 6 process 2's; the turns
/// are 3, 5 and 7.
struct SmallRun : EventLines {
  struct Row {
    EventKind Kind;
    std::int32_t Pid;
    const char* English;
    const char* Russian;
  };
  // A row's position is its event's index, and the expected answers in kMoves are such indices, so
  // inserting or reordering rows changes them. The capitals in rows 6 and 7 serve the searches
  // that ignore case.
  static constexpr Row kRows[] = {
      {EventKind::MemoryInit, 0, "memory of 20 KB", "память"},
      {EventKind::Create, 1, "create one", "создан 1"},
      {EventKind::Create, 2, "create two", "создан 2"},
      {EventKind::Turn, 1, "turn one", "ход 1"},
      {EventKind::Read, 1, "read one", "чтение 1"},
      {EventKind::Turn, 2, "turn two", "ход 2"},
      {EventKind::Write, 2, "write two", "Запись 2"},
      {EventKind::Turn, 1, "turn one again", "ход 1 снова, ЁЖИК"},
  };

  // Events takes only the kind and the process from each row. The texts are looked up in kRows by
  // the same index, so both must keep the same order and length.
  SmallRun() {
    for (const Row& row : kRows) {
      Events.push_back({.Kind = row.Kind, .Pid = row.Pid});
    }
  }
  void AppendEnglish(std::size_t index, std::string& out) const override {
    out += kRows[index].English;
  }
  void AppendRussian(std::size_t index, std::string& out) const override {
    out += kRows[index].Russian;
  }

  std::vector<TraceEvent> Events;
};

// Any negative pid means no filter by process, while 0 stays a process number that can be filtered
// on.
EventFilter FilterOf(int pid, std::optional<EventKind> kind) {
  return {pid < 0 ? std::nullopt : std::optional<std::int32_t>(pid), kind};
}

enum class Move { Step, Turn, First, Last, FindForward, FindBackward };

// Lies outside the valid indices, which start at 0, so one int can hold either an event or no
// event.
constexpr int kNone = -1;

// Delta is read by Step and Turn alone, and Needle by the two finds; the other moves ignore them.
struct MoveCase {
  const char* Name;
  int Pid; ///< -1: all processes
  std::optional<EventKind> Kind;
  Move Do;
  int Selected; ///< kNone: no selection
  int Delta;
  const char* Needle;
  int Expected; ///< kNone: the selection stays
};

// A hidden selection counts by its position: with 1 3 4 7 shown, a step on from 5 gives 7 and a
// step back gives 4. Step clamps at the ends, but a turn move gives nothing when no turn is left.
// Find starts beside the selection and tries the selection itself last: "read" from 4 passes 7, 1
// and 3, then answers 4. Without a selection it starts at the first shown event, or at the last
// when going back.
const MoveCase kMoves[] = {
    // Process 1 shows 1 3 4 7.
    {"step from no selection: the first shown", 1, {}, Move::Step, kNone, 1, "", 1},
    {"step on", 1, {}, Move::Step, 3, 1, "", 4},
    {"step on from a hidden event", 1, {}, Move::Step, 5, 1, "", 7},
    {"step back from a hidden event", 1, {}, Move::Step, 5, -1, "", 4},
    {"step back two", 1, {}, Move::Step, 7, -2, "", 3},
    {"step past the end stays at the last", 1, {}, Move::Step, 7, 1, "", 7},
    {"step before the start stays at the first", 1, {}, Move::Step, 1, -1, "", 1},
    {"a long step is clamped", 1, {}, Move::Step, 1, 10, "", 7},
    {"step back from before the first shown", 1, {}, Move::Step, 0, -1, "", 1},
    {"next turn skips a hidden turn", 1, {}, Move::Turn, 3, 1, "", 7},
    {"previous turn skips a hidden turn", 1, {}, Move::Turn, 7, -1, "", 3},
    {"no turn before the first", 1, {}, Move::Turn, 3, -1, "", kNone},
    {"no turn after the last", 1, {}, Move::Turn, 7, 1, "", kNone},
    {"next turn from no selection", 1, {}, Move::Turn, kNone, 1, "", 3},
    {"first shown", 1, {}, Move::First, 4, 0, "", 1},
    {"last shown", 1, {}, Move::Last, 1, 0, "", 7},
    {"find on", 1, {}, Move::FindForward, 4, 0, "one", 7},
    {"find on around the end", 1, {}, Move::FindForward, 7, 0, "one", 1},
    {"find back around the start, any case", 1, {}, Move::FindBackward, 1, 0, "ONE", 7},
    {"find on from a hidden event", 1, {}, Move::FindForward, 5, 0, "one", 7},
    {"find back from a hidden event", 1, {}, Move::FindBackward, 5, 0, "one", 4},
    {"find only the only match again", 1, {}, Move::FindForward, 4, 0, "read", 4},
    {"find skips hidden events", 1, {}, Move::FindForward, kNone, 0, "two", kNone},
    {"find a Cyrillic capital by its small letter", 1, {}, Move::FindForward, 1, 0, "ёжик", 7},
    // All events shown.
    {"find in the Russian line", -1, {}, Move::FindForward, kNone, 0, "запись", 6},
    {"find a Cyrillic small letter by its capital", -1, {}, Move::FindForward, 0, 0, "ПАМЯТЬ", 0},
    {"find from no selection: from the first", -1, {}, Move::FindForward, kNone, 0, "memory", 0},
    {"find back from no selection: from the last",
     -1,
     {},
     Move::FindBackward,
     kNone,
     0,
     "create",
     2},
    {"find nothing for no text", -1, {}, Move::FindForward, 3, 0, "", kNone},
    {"find nothing that no line holds", -1, {}, Move::FindForward, 3, 0, "swap", kNone},
    {"next turn of any process", -1, {}, Move::Turn, 3, 1, "", 5},
    // Turns only: 3 5 7.
    {"step on from a hidden event among turns", -1, EventKind::Turn, Move::Step, 4, 1, "", 5},
    {"step back from a hidden event among turns", -1, EventKind::Turn, Move::Step, 4, -1, "", 3},
    {"process 2's turns", 2, EventKind::Turn, Move::First, kNone, 0, "", 5},
    // Nothing shown.
    {"no step when nothing is shown", 9, {}, Move::Step, kNone, 1, "", kNone},
    {"no first when nothing is shown", 9, {}, Move::First, kNone, 0, "", kNone},
    {"no turn when nothing is shown", 9, {}, Move::Turn, kNone, 1, "", kNone},
    {"no find when nothing is shown", 9, {}, Move::FindForward, kNone, 0, "one", kNone},
};

std::optional<std::size_t> Do(const Stepper& stepper, const MoveCase& c) {
  // kNone must become an empty optional before the cast, since -1 as a std::size_t would be a huge
  // index.
  const std::optional<std::size_t> from =
      c.Selected == kNone ? std::nullopt : std::optional<std::size_t>(c.Selected);
  switch (c.Do) {
  case Move::Step:
    return stepper.Step(from, c.Delta);
  case Move::Turn:
    return stepper.StepTurn(from, c.Delta);
  case Move::First:
    return stepper.First();
  case Move::Last:
    return stepper.Last();
  case Move::FindForward:
  case Move::FindBackward:
    // Both find moves share this call; the comparison gives the direction, true for forward.
    return stepper.Find(from, c.Needle, c.Do == Move::FindForward);
  }
  return std::nullopt;
}

TEST(Stepper, AnswersEachMoveOverTheShownEvents) {
  const SmallRun run;
  for (const MoveCase& c : kMoves) {
    Stepper stepper;
    stepper.SetRun(run.Events, &run);
    stepper.SetFilter(FilterOf(c.Pid, c.Kind));
    const std::optional<std::size_t> answer = Do(stepper, c);
    // An empty answer is turned back into kNone, so cases that expect no move use the same
    // comparison as the others.
    EXPECT_EQ(answer ? static_cast<int>(*answer) : kNone, c.Expected) << c.Name;
    if (answer) {
      EXPECT_TRUE(stepper.IsShown(*answer)) << c.Name;
    }
    // With the same events given as a list, the same answers.
    {
      // Replaces the filter's selection with the list that ShownEvents makes from the same filter,
      // so both ways of choosing the shown events are held to one expected answer.
      stepper.SetShown(ShownEvents(run.Events, FilterOf(c.Pid, c.Kind)));
      const std::optional<std::size_t> again = Do(stepper, c);
      EXPECT_EQ(again ? static_cast<int>(*again) : kNone, c.Expected) << c.Name << ", as a list";
    }
  }
}

// From every selection, shown or hidden, every move of every filter lands on a shown event
// or nowhere.
TEST(Stepper, NeverLandsOnAHiddenEvent) {
  const SmallRun run;
  // Process 0 is a filter that shows nothing here, because the one event with pid 0 is the
  // memory-init, which names no process. The moves are thus also tried on an empty selection.
  for (const int pid : {-1, 0, 1, 2}) {
    for (const std::optional<EventKind> kind :
         {std::optional<EventKind>(), std::optional(EventKind::Turn)}) {
      Stepper stepper;
      stepper.SetRun(run.Events, &run);
      stepper.SetFilter(FilterOf(pid, kind));
      // The size is cast to int because selected starts at -1; compared as unsigned, it would be
      // larger than any size and the loop would not run.
      for (int selected = kNone; selected < static_cast<int>(run.Events.size()); ++selected) {
        for (const Move move : {Move::Step, Move::Turn, Move::FindForward, Move::FindBackward}) {
          for (const int delta : {-3, -1, 0, 1, 2}) {
            // The needle "o" occurs in every English line of kRows, so a find has a match wherever
            // an event is shown. The final 0 fills Expected, which this test does not read.
            const MoveCase c{"", pid, kind, move, selected, delta, "o", 0};
            const std::optional<std::size_t> answer = Do(stepper, c);
            if (answer) {
              EXPECT_TRUE(stepper.IsShown(*answer))
                  << "pid " << pid << ", from " << selected << ", delta " << delta;
            }
          }
        }
      }
    }
  }
}

// A process's filter keeps the events that name it: not memory-init, whose pid field is 0.
TEST(Stepper, FiltersByTheEventsThatNameTheProcess) {
  // All three events carry pid 0, but only the Create at index 1 names process 0. The AllFinished
  // event is therefore left out by the process filter, yet kept by a filter on its own kind.
  const std::vector<TraceEvent> events = {
      {.Kind = EventKind::MemoryInit, .Pid = 0},
      {.Kind = EventKind::Create, .Pid = 0},
      {.Kind = EventKind::AllFinished, .Pid = 0},
  };
  EXPECT_EQ(ShownEvents(events, {.Pid = 0}), std::vector<std::size_t>({1}));
  EXPECT_EQ(ShownEvents(events, {.Kind = EventKind::AllFinished}), std::vector<std::size_t>({2}));
  EXPECT_EQ(ShownEvents(events, {}), std::vector<std::size_t>({0, 1, 2}));
}

TEST(Stepper, MovesNowhereWithoutARun) {
  Stepper stepper;
  EXPECT_EQ(stepper.Step(std::nullopt, 1), std::nullopt);
  EXPECT_EQ(stepper.StepTurn(std::nullopt, 1), std::nullopt);
  EXPECT_EQ(stepper.First(), std::nullopt);
  EXPECT_EQ(stepper.Find(std::nullopt, "one", true), std::nullopt);
  // Shown events past the run's end are dropped.
  stepper.SetShown({0, 1, 2});
  // Without a run there are no valid indices, so all three given ones are dropped.
  EXPECT_EQ(stepper.ShownCount(), 0u);
  EXPECT_EQ(stepper.Last(), std::nullopt);
}

// A list out of order or with repeats steps as the sorted list does.
TEST(Stepper, SortsTheShownEvents) {
  const SmallRun run;
  Stepper stepper;
  stepper.SetRun(run.Events, &run);
  // 42 lies past the eight events and is dropped, and the second 3 is merged with the first, which
  // leaves 1 3 7.
  stepper.SetShown({7, 3, 3, 1, 42});
  EXPECT_EQ(stepper.ShownCount(), 3u);
  // A repeated 3 left in the list would make this step land on 3 again instead of 7.
  EXPECT_EQ(stepper.Step(3, 1), std::optional<std::size_t>(7));
  EXPECT_EQ(stepper.Step(7, -1), std::optional<std::size_t>(3));
  EXPECT_EQ(stepper.Last(), std::optional<std::size_t>(7));
}

TEST(TextFold, FoldsLatinAndCyrillicCapitals) {
  // Matching looks for the folded needle anywhere in the folded text. "ЇЄ" folds to "їє", which
  // "її є" does not hold because a blank stands between the letters.
  const struct {
    const char* Needle;
    const char* Text;
    bool Matches;
  } cases[] = {
      {"abc", "xABCx", true},  {"ОТКАЗ", "отказ сегмента", true},
      {"ёж", "ЁЖ", true},      {"ё", "е", false}, // ё and е stay different letters
      {"ЇЄ", "її є", false},   {"ї", "Ї", true},
      {"я", "Я", true},        {"а", "A", false},       // Cyrillic а is not Latin A
      {"", "anything", false}, {"\xFF", "a\xFF", true}, // a stray byte stands for itself
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CaseInsensitiveMatcher(c.Needle).Matches(c.Text), c.Matches)
        << c.Needle << " in " << c.Text;
  }
}

} // namespace
} // namespace vorlik::explore
