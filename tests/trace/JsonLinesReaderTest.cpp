// Reading a trace back: every run the writer makes reads back whole, the spellings that JSON
// allows read the same, and every fault is refused with its line.
#include "trace/JsonLinesReader.h"

#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/FileHelpers.h"
#include "tests/trace/HandTrace.h"
#include "tests/trace/Runs.h"
#include "trace/JsonLines.h"

namespace vorlik::test {
namespace {

namespace fs = std::filesystem;
using trace::ReadJsonLines;

const std::string kRun = R"({"type":"run","format":"vorlik-trace/1","run":1,"seed":7,)"
                         R"("processes":2,"max_duration":500,"memory_kb":20,"max_segment_kb":16})"
                         "\n";

// Closes the object and the line itself, so rest must begin with a comma and carry neither the '}'
// nor the LF. The run number is fixed at 1, which is why such an event placed after a record of
// run 2 is a fault.
std::string Event(std::uint32_t seq, const std::string& rest) {
  return R"({"type":"event","run":1,"seq":)" + std::to_string(seq) + rest + "}\n";
}

// Carries seq 1, so it fits only directly after a run record. A second copy is refused because 2
// is due by then.
const std::string kInit =
    Event(1, R"(,"kind":"memory-init","clock":0,"free_kb":20,"memory_kb":20)");

// Joins all runs into one text, so the reader must also find where one run ends and the next
// begins.
TEST(JsonLinesReader, ReadsBackEveryRunTheWriterWrites) {
  std::vector<RecordedRun> runs = VariedRuns(3);
  runs.push_back({kHandInfo, HandTrace()});
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // The reader refuses a run number given twice and counts runs from 1, so the recorded runs are
    // renumbered 1, 2, 3 and so on before they share a text.
    runs[i].Info.Run = static_cast<std::uint32_t>(i + 1);
    trace::AppendJsonLines(text, runs[i].Info, runs[i].Events);
  }
  const trace::TraceReadResult read = ReadJsonLines(text);
  // Stops the test here on a failed read, since a refused text leaves Runs empty and the loop
  // below indexes it.
  ASSERT_TRUE(read.Ok()) << read.Message("trace");
  ASSERT_EQ(read.Runs.size(), runs.size());
  std::size_t line = 1;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(read.Runs[i].Info, runs[i].Info) << i;
    EXPECT_EQ(read.Runs[i].Events, runs[i].Events) << i;
    EXPECT_EQ(read.Runs[i].Line, line) << i;
    line += runs[i].Events.size() + 1;
    // Compares addresses, not contents: FindRun points into read.Runs, so its result lasts only as
    // long as read does.
    EXPECT_EQ(trace::FindRun(read, runs[i].Info.Run), &read.Runs[i]);
  }
  // The numbers given run from 1 to runs.size(), so the next one belongs to no run and must give a
  // null pointer.
  EXPECT_EQ(trace::FindRun(read, static_cast<std::uint32_t>(runs.size() + 1)), nullptr);
}

// What a hand, an editor or another JSON writer may do to the same records.
TEST(JsonLinesReader, ReadsTheSpellingsThatJsonAllows) {
  // Left without its role so that each text can add the role itself. The record is complete either
  // way, because a loaded segment may go without one.
  const std::string event = R"(,"kind":"segment-loaded","clock":3,"free_kb":5,"pid":2,"segment":0)";
  const std::string plain = kRun + kInit + Event(2, event + R"(,"role":"stack")");
  // The plain spelling is read first and serves as the measure for the variants, so it has to be
  // accepted before anything is compared.
  const trace::TraceReadResult expected = ReadJsonLines(plain);
  ASSERT_TRUE(expected.Ok()) << expected.Message("plain");
  // Each variant holds the same three records as plain. In the reordered one "type" comes last and
  // "role" stands before "kind", so the members can't be judged until the whole object is read.
  // That text also ends at the event's '}' with no LF after it.
  const std::string variants[] = {
      // blanks between tokens, CR LF line ends, empty lines, no last LF
      R"( { "type" : "run" , "format":"vorlik-trace/1","run":1,"seed":7,"processes":2,)"
      R"("max_duration":500,"memory_kb":20,"max_segment_kb":16 }	)"
      "\r\n\r\n" +
          kInit + "\n  \n" +
          Event(2, event + R"(,"role":"stack")").substr(0, Event(2, event).size() + 15),
      // members in another order
      R"({"max_segment_kb":16,"memory_kb":20,"max_duration":500,"processes":2,"seed":7,)"
      R"("run":1,"format":"vorlik-trace/1","type":"run"})"
      "\n" +
          kInit +
          R"({"role":"stack","segment":0,"pid":2,"free_kb":5,"clock":3,"kind":"segment-loaded",)"
          R"("seq":2,"run":1,"type":"event"})",
  };
  for (const std::string& text : variants) {
    const trace::TraceReadResult read = ReadJsonLines(text);
    ASSERT_TRUE(read.Ok()) << read.Message("variant") << "\n" << text;
    ASSERT_EQ(read.Runs.size(), 1u);
    EXPECT_EQ(read.Runs[0].Info, expected.Runs[0].Info);
    EXPECT_EQ(read.Runs[0].Events, expected.Runs[0].Events) << text;
  }
  // The loop only shows that the variants agree with plain. This pins the value itself, as a role
  // lost in every text would still compare equal.
  EXPECT_EQ(expected.Runs[0].Events[1].Role, SegmentRole::Stack);
}

// Line counts from 1, and 0 means that the fault belongs to no line, as with an empty text. Error
// is the bare message, without the name and line that Message puts before it.
struct BadCase {
  std::string Text;
  std::size_t Line;
  std::string Error;
};

// The messages are compared whole, so a change of wording in the reader has to be made here as
// well.
TEST(JsonLinesReader, RefusesEveryFaultWithItsLine) {
  // Differs from kRun in its number alone, so a fault in a text with both comes from the order or
  // number of the records, not from the run's values.
  const std::string run2 = R"({"type":"run","format":"vorlik-trace/1","run":2,"seed":7,)"
                           R"("processes":2,"max_duration":500,"memory_kb":20,"max_segment_kb":16})"
                           "\n";
  // Gives kRun with the value of one member replaced; value is raw JSON, quotes included. The
  // search takes in the colon, so "run" finds the member and not the value in "type":"run". Adding
  // key.size() + 3 steps over the key, two quotes and the colon, and the old value ends at the
  // next ',' or '}'. The key must occur in kRun, because npos plus that offset would wrap to a
  // small index.
  const auto withRun = [&](const std::string& key, const std::string& value) {
    std::string r = kRun;
    const std::size_t at = r.find("\"" + key + "\":") + key.size() + 3;
    r.replace(at, r.find_first_of(",}", at) - at, value);
    return r;
  };
  // Ends with a comma, so the caller goes on directly with "segment". With no earlier creation the
  // table of process 1 is empty and only segment 0 fits.
  const std::string created = R"(,"kind":"segment-created","clock":0,"free_kb":20,"pid":1,)";
  const BadCase cases[] = {
      {"", 0, "the file holds no run (a trace begins with a run record)"},
      {"\n\n", 0, "the file holds no run (a trace begins with a run record)"},
      {kInit, 1, "an event before any run record"},
      {kRun, 1, "run 1 has no events"},
      {kRun + kInit + run2, 3, "run 2 has no events"},
      {kRun + run2 + kInit, 2, "run 1 has no events"},
      {kRun + kInit + kRun, 3, "run 1 was given already, on line 1"},
      {kRun + "[1]\n", 2, "a record must be a JSON object: {...}"},
      {kRun + R"({"type":"event","ru)", 2, "unterminated string \"ru\""},
      {kRun + kInit.substr(0, kInit.size() - 2) + "\n", 2,
       "expected ',' or '}' after \"memory_kb\""},
      {kRun + kInit.substr(0, kInit.size() - 1) + "x\n", 2,
       "unexpected text after the record's '}'"},
      {kRun + R"({"type":"event","run":1,"seq":1,"kind":"memory-init","clock":0,"free_kb":20,)"
              R"("memory_kb":20,"memory_kb":20})",
       2, "member \"memory_kb\" given twice"},
      {kRun + R"({"typ":"event"})", 2, "unknown member \"typ\""},
      {kRun + R"({"type":"evnt"})", 2, "unknown record type \"evnt\" (\"run\" or \"event\")"},
      {kRun + R"({"run":1})", 2, "a record needs a member \"type\""},
      {kRun + R"({"type":"ev\u0065nt"})", 2, "escapes are not used in a trace: \"ev\\x5cu\""},
      {kRun + "{\"type\":\"ev\x1b[2J\"}", 2, "unexpected character in \"ev\\x1b\""},
      {kRun + R"({"type":true})", 2, "member \"type\" must be a name in double quotes"},
      {kRun + R"({"type":"event","run":"1"})", 2,
       "member \"run\" must be an integer from 0 to 4294967295"},
      {kRun + Event(1, R"(,"kind":"memory-init","clock":1.5,"free_kb":20,"memory_kb":20)"), 2,
       "member \"clock\": \"1.5\" is not an integer from 0 to 4294967295"},
      {kRun + Event(1, R"(,"kind":"memory-init","clock":1e3,"free_kb":20,"memory_kb":20)"), 2,
       "member \"clock\": \"1e3\" is not an integer from 0 to 4294967295"},
      {kRun + Event(1, R"(,"kind":"memory-init","clock":-1,"free_kb":20,"memory_kb":20)"), 2,
       "member \"clock\": \"-1\" is not an integer from 0 to 4294967295"},
      {kRun + Event(1, R"(,"kind":"memory-init","clock":-0,"free_kb":20,"memory_kb":20)"), 2,
       "member \"clock\": \"-0\" is not an integer from 0 to 4294967295"},
      {kRun + Event(1, R"(,"kind":"memory-init","clock":007,"free_kb":20,"memory_kb":20)"), 2,
       "member \"clock\": \"007\" is not an integer from 0 to 4294967295"},
      {kRun + Event(1, R"(,"kind":"memory-init","clock":4294967296,"free_kb":20,"memory_kb":20)"),
       2, "member \"clock\": \"4294967296\" is not an integer from 0 to 4294967295"},
      {kRun + Event(1, R"(,"kind":"queued","clock":0,"free_kb":20,"pid":2147483648)"), 2,
       "member \"pid\": \"2147483648\" is not an integer from -2147483648 to 2147483647"},
      {kRun + Event(1, R"(,"kind":"queued","clock":0,"free_kb":20,"pid":3)"), 2,
       "\"pid\" 3 is not a process of the run (1 to 2)"},
      {kRun + Event(1, R"(,"kind":"queued","clock":0,"free_kb":20,"pid":0)"), 2,
       "\"pid\" 0 is not a process of the run (1 to 2)"},
      {kRun + Event(1, R"(,"kind":"queued","clock":0,"free_kb":20,"pid":-1)"), 2,
       "\"pid\" -1 is not a process of the run (1 to 2)"},
      {kRun + Event(1, R"(,"kind":"quеued","clock":0,"free_kb":20,"pid":1)"), 2,
       "unexpected character in \"qu\\xd0\""},
      {kRun + Event(1, R"(,"kind":"dequeued","clock":0,"free_kb":20,"pid":1)"), 2,
       "unknown kind \"dequeued\""},
      {kRun + Event(1, R"(,"kind":"queued","clock":0,"free_kb":20)"), 2,
       "an event of kind \"queued\" needs a member \"pid\""},
      {kRun + Event(1, R"(,"kind":"queued","clock":0,"free_kb":20,"pid":1,"segment":0)"), 2,
       "an event of kind \"queued\" has no member \"segment\""},
      {kRun + Event(1, R"(,"kind":"all-finished","clock":0,"free_kb":20,"pid":1)"), 2,
       "an event of kind \"all-finished\" has no member \"pid\""},
      {kRun +
           Event(1, R"(,"kind":"read","clock":0,"free_kb":20,"pid":1,"segment":0,"role":"code")"),
       2, "an event of kind \"read\" needs a member \"offset\""},
      {kRun + Event(1, R"(,"kind":"segment-loaded","clock":0,"free_kb":20,"pid":1,"segment":0,)"
                       R"("role":"heap")"),
       2, "unknown role \"heap\""},
      {kRun + Event(1, R"(,"kind":"address-error","clock":0,"free_kb":20,"pid":1,)"
                       R"("cause":"read-offset","segment":0)"),
       2, "an event of kind \"address-error\" needs a member \"offset\""},
      {kRun + Event(1, R"(,"kind":"address-error","clock":0,"free_kb":20,"pid":1,)"
                       R"("cause":"delete-deleted","segment":0,"offset":1)"),
       2, "an event of kind \"address-error\" has no member \"offset\""},
      {kRun + Event(1, R"(,"kind":"address-error","clock":0,"free_kb":20,"pid":1,)"
                       R"("cause":"","segment":0)"),
       2, "unknown cause \"\""},
      {kRun + Event(1, created + R"("segment":1,"shown":0,"size_kb":3)"), 2,
       "new segment 1 of process 1 lies beyond its table (0 positions)"},
      {kRun + Event(1, created + R"("segment":0,"shown":0,"size_kb":3)") +
           Event(2, created + R"("segment":2,"shown":1,"size_kb":3)"),
       3, "new segment 2 of process 1 lies beyond its table (1 positions)"},
      {kRun + kInit + kInit, 3, "\"seq\" is 1 where 2 was due"},
      {kRun + Event(2, kInit.substr(kInit.find(",\"kind\""),
                                    kInit.size() - kInit.find(",\"kind\"") - 2)),
       2, "\"seq\" is 2 where 1 was due"},
      {kRun + kInit + run2 + kInit, 4, "an event of run 1 within run 2"},
      {withRun("format", R"("vorlik-trace/2")"), 1,
       "format \"vorlik-trace/2\" is not \"vorlik-trace/1\""},
      {withRun("run", "0"), 1, "\"run\" counts from 1"},
      {withRun("processes", "0"), 1, "\"processes\" must be from 1 to 50"},
      {withRun("processes", "51"), 1, "\"processes\" must be from 1 to 50"},
      {withRun("max_duration", "39"), 1, "\"max_duration\" must be at least 40"},
      {withRun("max_segment_kb", "7"), 1, "\"max_segment_kb\" must be at least 8"},
      {R"({"type":"run","format":"vorlik-trace/1"})", 1, "a run record needs a member \"run\""},
      {kRun + kInit + std::string(trace::kTraceMaxLineBytes + 1, ' ') + "\n", 3,
       "the line is longer than 4096 bytes"},
  };
  // Uses EXPECT throughout, so one failing case does not hide the others, and prints the text to
  // tell which it was.
  for (const BadCase& c : cases) {
    const trace::TraceReadResult read = ReadJsonLines(c.Text);
    EXPECT_FALSE(read.Ok()) << c.Text;
    EXPECT_EQ(read.ErrorLine, c.Line) << c.Text;
    EXPECT_EQ(read.Error, c.Error) << c.Text;
    // A refused text yields no runs at all, not even those that were complete before the fault, as
    // run 1 is in kRun + kInit + run2.
    EXPECT_TRUE(read.Runs.empty()) << c.Text;
  }
  // Checks how Message joins the given name, the line and the error. When the file itself can't be
  // read, the last test expects the name and reason without a line.
  const trace::TraceReadResult read = ReadJsonLines(kInit);
  EXPECT_EQ(read.Message("run.jsonl"), "run.jsonl:1: an event before any run record");
}

// A run may hold as many events and new segments as the bounds allow, and not one more.
TEST(JsonLinesReader, BoundsTheEventsAndSegmentsOfARun) {
  // Builds run 1 with n events, numbered from 1. With segments set, each event creates the segment
  // at the next free position, 0, 1, 2 and so on, since a gap would be refused before the bound is
  // reached.
  const auto events = [](std::size_t n, bool segments) {
    std::string text = kRun;
    for (std::size_t i = 0; i < n; ++i) {
      const std::string s = std::to_string(i);
      text += Event(static_cast<std::uint32_t>(i + 1),
                    segments ? R"(,"kind":"segment-created","clock":0,"free_kb":20,"pid":1,)"
                               R"("segment":)" +
                                   s + R"(,"shown":)" + s + R"(,"size_kb":0)"
                             : R"(,"kind":"queued","clock":0,"free_kb":20,"pid":1)");
    }
    return text;
  };
  EXPECT_TRUE(ReadJsonLines(events(trace::kTraceMaxRunEvents, false)).Ok());
  const trace::TraceReadResult tooMany =
      ReadJsonLines(events(trace::kTraceMaxRunEvents + 1, false));
  EXPECT_EQ(tooMany.ErrorLine, trace::kTraceMaxRunEvents + 2);
  // The bound is spelled out in the message, so a new value of the constant needs a new text here.
  EXPECT_EQ(tooMany.Error, "run 1 has more than 100000 events");
  EXPECT_TRUE(ReadJsonLines(events(trace::kTraceMaxRunSegments, true)).Ok());
  const trace::TraceReadResult tooLarge =
      ReadJsonLines(events(trace::kTraceMaxRunSegments + 1, true));
  EXPECT_EQ(tooLarge.ErrorLine, trace::kTraceMaxRunSegments + 2);
  EXPECT_EQ(tooLarge.Error, "run 1 creates more than 10000 segments");
}

TEST(JsonLinesReader, ReadsAFileOrSaysWhyNot) {
  // The process id keeps test processes that run at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() /
                       ("vorlik-reader-" + std::to_string(static_cast<long>(::getpid())));
  fs::create_directories(dir);
  WriteFile(dir / "run.jsonl", kRun + kInit);
  const trace::TraceReadResult good = trace::ReadJsonLinesFile((dir / "run.jsonl").string());
  ASSERT_TRUE(good.Ok()) << good.Message("run.jsonl");
  EXPECT_EQ(good.Runs.at(0).Events.size(), 1u);

  const trace::TraceReadResult missing = trace::ReadJsonLinesFile((dir / "none").string());
  // Message uses the name handed to it, not the path that was opened, so the expected text is free
  // of the temporary directory. The reason is the system's own wording.
  EXPECT_EQ(missing.Message("none"), "none: No such file or directory");
  // A directory must be reported as such and not pass for an empty file, which would give the
  // error about holding no run.
  const trace::TraceReadResult directory = trace::ReadJsonLinesFile(dir.string());
  EXPECT_EQ(directory.Message("d"), "d: Is a directory");
  fs::remove_all(dir);
}

} // namespace
} // namespace vorlik::test
