// The log's text and its display hook.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "log/Cp1251.h"
#include "log/EventLog.h"
#include "log/LogFormat.h"

namespace vorlik {
namespace {

// Checks that an EventLog gathers bytes unchanged, through Append and AppendFormat alike, and that
// its display hook gets the whole text on Refresh alone. Every test has a log of its own, so no
// state passes between them. The long test keeps a second copy of the text in a plain string and
// compares the two in each round.
TEST(EventLog, AppendAddsTheBytesAsGiven) {
  EventLog log;
  log.Append("a\r\n");
  log.Append("");
  // The length is given because of the zero byte: a view made from the bare literal would end
  // after \xCF.
  log.Append(std::string_view("\xCF\0\xFF\r\n", 5));
  EXPECT_EQ(log.Text(), std::string_view("a\r\n\xCF\0\xFF\r\n", 8));
}

TEST(EventLog, RefreshCallsOnlyTheInstalledHook) {
  EventLog log;
  log.Append("one\r\n");
  log.Refresh(); // no hook: nothing happens
  EXPECT_EQ(log.Text(), "one\r\n");

  std::vector<std::string> first, second;
  log.SetDisplayHook([&](std::string_view t) { first.emplace_back(t); });
  log.Refresh();
  log.SetDisplayHook([&](std::string_view t) { second.emplace_back(t); });
  log.Append("two\r\n");
  log.Refresh();
  log.SetDisplayHook({});
  log.Refresh();

  EXPECT_EQ(first, std::vector<std::string>{"one\r\n"});
  EXPECT_EQ(second, std::vector<std::string>{"one\r\ntwo\r\n"});
}

TEST(EventLog, ClearThenRefreshHandsAnEmptyText) {
  EventLog log;
  std::vector<std::string> seen;
  log.SetDisplayHook([&](std::string_view t) { seen.emplace_back(t); });
  log.Append("line\r\n");
  log.Clear();
  EXPECT_TRUE(seen.empty()) << "Clear does not refresh";
  log.Refresh();
  // One call with an empty text, not zero calls: a display has to learn that it is now blank.
  EXPECT_EQ(seen, std::vector<std::string>{""});
  log.Append("next\r\n");
  EXPECT_EQ(log.Text(), "next\r\n");
}

// Many megabytes through every growth of the buffer, by both ways of appending, then again
// after a Clear.
TEST(EventLog, LongLogKeepsEveryByte) {
  constexpr auto f = LogFmt<u8"Процесс %i: %s%s">;
  EventLog log;
  for (int round = 0; round < 2; ++round) {
    log.Clear();
    std::string mirror;
    std::uint32_t i = 0;
    while (mirror.size() < (round == 0 ? 24u : 3u) * 1024 * 1024) {
      const std::string tail(i % 97, static_cast<char>('A' + i % 26));
      if (i % 3 == 0) {
        const std::string line = "raw " + std::to_string(i) + tail + "\r\n";
        log.Append(line);
        mirror += line;
      } else {
        // The product wraps at 32 bits: i = 1 gives 2654435761, which "%i" shows as -1640531535,
        // followed by the tail "B".
        log.AppendFormat(f, i * 2654435761u, tail, std::string_view("\r\n"));
        mirror += "\xCF\xF0\xEE\xF6\xE5\xF1\xF1 " +
                  std::to_string(static_cast<std::int32_t>(i * 2654435761u)) + ": " + tail + "\r\n";
      }
      ++i;
    }
    ASSERT_EQ(log.Text().size(), mirror.size());
    // Compared as a bool, so that a mismatch does not print megabytes of text.
    EXPECT_TRUE(log.Text() == mirror) << "round " << round;
  }
}

} // namespace
} // namespace vorlik
