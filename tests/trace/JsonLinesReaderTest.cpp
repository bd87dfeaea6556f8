// Reading a trace back: every run the writer makes reads back whole, the spellings that JSON
// allows read the same, every fault is refused with its line, what the events prove is
// checked, and a file reads as a stream.
#include "trace/JsonLinesReader.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/support/FifoRescue.h"
#include "tests/support/FileHelpers.h"
#include "tests/trace/HandTrace.h"
#include "tests/trace/Runs.h"
#include "engine/SimContext.h"
#include "engine/Variant.h"
#include "trace/JsonLines.h"
#include "trace/Replay.h"

namespace vorlik::test {
namespace {

namespace fs = std::filesystem;
using trace::ReadJsonLines;

const std::string kRun = R"({"type":"run","format":"vorlik-trace/1","run":1,"seed":7,)"
                         R"("processes":2,"max_duration":500,"memory_kb":20,"max_segment_kb":16})"
                         "\n";

// The caller's rest is pasted straight after the seq number, so it must be empty or begin with a
// comma; the closing brace and the LF are added here. Event(1, R"(,"kind":"queued")") gives
// {"type":"event","run":1,"seq":1,"kind":"queued"} and an LF. The run number is fixed at 1, which
// the case of an event of run 1 within run 2 relies on.
std::string Event(std::uint32_t seq, const std::string& rest) {
  return R"({"type":"event","run":1,"seq":)" + std::to_string(seq) + rest + "}\n";
}

// The smallest body that makes kRun a readable run. It ends in a brace and an LF, and the cases
// below count on that: cutting two characters leaves the record open, cutting one leaves it closed
// but without its line end.
const std::string kInit =
    Event(1, R"(,"kind":"memory-init","clock":0,"free_kb":20,"memory_kb":20)");

// All runs go into one text, so this also covers where one run ends and the next begins, and not
// only the round trip of each event.
TEST(JsonLinesReader, ReadsBackEveryRunTheWriterWrites) {
  std::vector<RecordedRun> runs = VariedRuns(3);
  runs.push_back({kHandInfo, HandTrace()});
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    // A run number may occur only once in a trace, so the recorded runs are renumbered 1, 2, 3 and
    // so on before they share one text.
    runs[i].Info.Run = static_cast<std::uint32_t>(i + 1);
    trace::AppendJsonLines(text, runs[i].Info, runs[i].Events);
  }
  const trace::TraceReadResult read = ReadJsonLines(text);
  ASSERT_TRUE(read.Ok()) << read.Message("trace");
  ASSERT_EQ(read.Runs.size(), runs.size());
  std::size_t line = 1;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(read.Runs[i].Info, runs[i].Info) << i;
    EXPECT_EQ(read.Runs[i].Events, runs[i].Events) << i;
    EXPECT_EQ(read.Runs[i].Line, line) << i;
    line += runs[i].Events.size() + 1;
    // FindRun looks up by run number and returns a pointer into the result's own Runs, so the
    // address itself is compared; the pointer is good only as long as the result lives.
    EXPECT_EQ(trace::FindRun(read, runs[i].Info.Run), &read.Runs[i]);
  }
  // The numbers end at runs.size(), so one more is the nearest number that is absent, and the
  // answer is null.
  EXPECT_EQ(trace::FindRun(read, static_cast<std::uint32_t>(runs.size() + 1)), nullptr);
}

// What a hand, an editor or another JSON writer may do to the same records.
TEST(JsonLinesReader, ReadsTheSpellingsThatJsonAllows) {
  const std::string event = R"(,"kind":"segment-loaded","clock":3,"free_kb":5,"pid":2,"segment":0)";
  // The plain spelling is the reference. The variants below must give the same run info and the
  // same events, whatever their blanks, line ends or member order.
  const std::string plain = kRun + kInit + Event(2, event + R"(,"role":"stack")");
  const trace::TraceReadResult expected = ReadJsonLines(plain);
  ASSERT_TRUE(expected.Ok()) << expected.Message("plain");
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
  // Only parsed values are compared. Line numbers are left out on purpose, since the empty lines
  // in the first variant move its events further down.
  for (const std::string& text : variants) {
    const trace::TraceReadResult read = ReadJsonLines(text);
    ASSERT_TRUE(read.Ok()) << read.Message("variant") << "\n" << text;
    ASSERT_EQ(read.Runs.size(), 1u);
    EXPECT_EQ(read.Runs[0].Info, expected.Runs[0].Info);
    EXPECT_EQ(read.Runs[0].Events, expected.Runs[0].Events) << text;
  }
  // The comparisons above would also hold if the role were lost in every spelling alike, so the
  // reference itself is checked once against the known value.
  EXPECT_EQ(expected.Runs[0].Events[1].Role, SegmentRole::Stack);
}

// A text with the one error it must produce. Reading stops at the first fault, so a text with
// several would show just one of them.
struct BadCase {
  std::string Text;
  // Counted from 1 in the whole text, run record included; 0 means that no single line is at
  // fault, as in a text without any run.
  std::size_t Line;
  // The bare reason, without the file name and line that Message() puts in front.
  std::string Error;
};

// The expected messages are compared word for word, so rewording an error in the reader means
// changing it here too.
TEST(JsonLinesReader, RefusesEveryFaultWithItsLine) {
  const std::string run2 = R"({"type":"run","format":"vorlik-trace/1","run":2,"seed":7,)"
                           R"("processes":2,"max_duration":500,"memory_kb":20,"max_segment_kb":16})"
                           "\n";
  // Gives kRun with one value replaced. The value is raw JSON, so a string must bring its own
  // quotes, as the format case does; withRun("processes", "0") turns "processes":2 into
  // "processes":0.
  const auto withRun = [&](const std::string& key, const std::string& value) {
    std::string r = kRun;
    // The added key.size() + 3 steps over the key, its two quotes and the colon, to the first
    // character of the value. The colon in the search matters: for "run" it passes over the value
    // in "type":"run" and finds the member. The key must be in the record, because npos plus the
    // length would wrap round to a small, wrong offset.
    const std::size_t at = r.find("\"" + key + "\":") + key.size() + 3;
    // The old value ends at the next comma, or at the brace for the last member, max_segment_kb.
    // This holds because no value in kRun contains either character.
    r.replace(at, r.find_first_of(",}", at) - at, value);
    return r;
  };
  // Left open after a comma, so that each case adds its own segment, shown and size_kb.
  const std::string created = R"(,"kind":"segment-created","clock":0,"free_kb":20,"pid":1,)";
  // Numbers are tried just past their ranges: 4294967296 is 2^32 and 2147483648 is 2^31. The
  // refused kind that looks like "queued" has a Cyrillic letter in place of the first e, which is
  // why its message shows the byte \xd0. Bytes that could upset a terminal are quoted as \x and
  // two digits, and the quote stops at the fault. The last case is made of blanks alone: a blank
  // line is normally skipped, yet the length limit still applies to it.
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
  for (const BadCase& c : cases) {
    const trace::TraceReadResult read = ReadJsonLines(c.Text);
    EXPECT_FALSE(read.Ok()) << c.Text;
    EXPECT_EQ(read.ErrorLine, c.Line) << c.Text;
    EXPECT_EQ(read.Error, c.Error) << c.Text;
    // A refused trace yields no runs at all, not even the whole ones read before the fault, so a
    // caller can't mistake part of a file for all of it.
    EXPECT_TRUE(read.Runs.empty()) << c.Text;
  }
  // Message() joins the given name, the line and the reason in the file:line: form that compilers
  // use; the name is just text and need not exist as a file.
  const trace::TraceReadResult read = ReadJsonLines(kInit);
  EXPECT_EQ(read.Message("run.jsonl"), "run.jsonl:1: an event before any run record");
}

// A run may hold as many events and new segments as the bounds allow, and not one more.
TEST(JsonLinesReader, BoundsTheEventsAndSegmentsOfARun) {
  // Builds run 1 with n events, event i + 1 standing on line i + 2. With segments set, each event
  // creates segment i of process 1, which must equal the number of segments created so far, or the
  // reader would refuse it as beyond the table before any bound is reached.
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
  // Ok() tells that the text could be read, not that the run makes sense: these events queue a
  // process that was never created. Such contradictions are reported in the run's Check instead.
  EXPECT_TRUE(ReadJsonLines(events(trace::kTraceMaxRunEvents, false)).Ok());
  const trace::TraceReadResult tooMany =
      ReadJsonLines(events(trace::kTraceMaxRunEvents + 1, false));
  EXPECT_EQ(tooMany.ErrorLine, trace::kTraceMaxRunEvents + 2);
  EXPECT_EQ(tooMany.Error, "run 1 has more than 100000 events");
  EXPECT_TRUE(ReadJsonLines(events(trace::kTraceMaxRunSegments, true)).Ok());
  const trace::TraceReadResult tooLarge =
      ReadJsonLines(events(trace::kTraceMaxRunSegments + 1, true));
  EXPECT_EQ(tooLarge.ErrorLine, trace::kTraceMaxRunSegments + 2);
  EXPECT_EQ(tooLarge.Error, "run 1 creates more than 10000 segments");
}

TEST(JsonLinesReader, ReadsAFileOrSaysWhyNot) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // directory.
  const fs::path dir = fs::temp_directory_path() /
                       ("vorlik-reader-" + std::to_string(static_cast<long>(::getpid())));
  fs::create_directories(dir);
  WriteFile(dir / "run.jsonl", kRun + kInit);
  const trace::TraceReadResult good = trace::ReadJsonLinesFile((dir / "run.jsonl").string());
  ASSERT_TRUE(good.Ok()) << good.Message("run.jsonl");
  EXPECT_EQ(good.Runs.at(0).Events.size(), 1u);

  // When the file itself can't be read there is no line to blame, so Message() gives just the name
  // and the system's reason.
  const trace::TraceReadResult missing = trace::ReadJsonLinesFile((dir / "none").string());
  EXPECT_EQ(missing.Message("none"), "none: No such file or directory");
  // A directory can be opened for reading on Linux and fails only later, so it is worth a case
  // beside the missing file.
  const trace::TraceReadResult directory = trace::ReadJsonLinesFile(dir.string());
  EXPECT_EQ(directory.Message("d"), "d: Is a directory");
  fs::remove_all(dir);
}

} // namespace
} // namespace vorlik::test

namespace vorlik::test {
namespace {

using trace::RunCheck;
using trace::RunVerdict;

/// The hand trace after edit, as a file: its run record on line 1, event seq on line seq + 1.
std::string HandText(const std::function<void(trace::RunInfo&, std::vector<TraceEvent>&)>& edit) {
  trace::RunInfo info = kHandInfo;
  std::vector<TraceEvent> events = HandTrace();
  edit(info, events);
  std::string text;
  // The writer numbers events by their position, so an edit may add, drop or replace events and
  // the seq members still run without a gap. Otherwise the reader would refuse the text before it
  // came to the checks.
  trace::AppendJsonLines(text, info, events);
  return text;
}

/// The first n lines of text, as `head -n` cuts them.
std::string Head(const std::string& text, std::size_t n) {
  // end is always the start of the next line to take. The text must have at least n lines: past
  // the last LF, find gives npos, and adding 1 wraps it to 0, so the count would begin again at
  // the top.
  std::size_t end = 0;
  for (std::size_t i = 0; i < n; ++i) {
    end = text.find('\n', end) + 1;
  }
  return text.substr(0, end);
}

// A readable trace and the verdict it must get, unlike BadCase, whose texts can't be read at all.
struct CheckCase {
  const char* Name;
  std::string Text;
  // Verdict, line and problem are compared together; an empty {} stands for a run with nothing to
  // object to.
  RunCheck Check;
};

// What a trace can prove: each broken run with its verdict and its first offending line.
TEST(JsonLinesReader, ChecksWhatTheEventsProve) {
  using K = EventKind;
  const auto none = [](trace::RunInfo&, std::vector<TraceEvent>&) {};
  const std::string whole = HandText(none);
  const std::string cut =
      "the run breaks off after event 29, without its last event (all-finished)";
  const CheckCase cases[] = {
      {"whole", whole, {}},
      {"the clock wraps past 2^32",
       HandText([](trace::RunInfo&, std::vector<TraceEvent>& e) {
         for (TraceEvent& event : e) {
           // The unsigned clock wraps: 48 becomes 4294967244, while 100 becomes 0. The step from
           // just below 2^32 to 0 must count as time going on, unlike the step from 48 to 40 in
           // the next case.
           event.Clock -= 100; // the run's first 100 ms below 2^32
         }
       }),
       {}},
      {"the clock goes back",
       HandText([](trace::RunInfo&, std::vector<TraceEvent>& e) { e[11].Clock = 40; }),
       {RunVerdict::Inconsistent, 13, "the clock goes back from 48 to 40"}},
      {"a process acts before it is created",
       HandText([](trace::RunInfo&, std::vector<TraceEvent>& e) { e[9].Pid = 2; }),
       {RunVerdict::Inconsistent, 11, "process 2 acts before it is created"}},
      {"a process is created twice",
       HandText([](trace::RunInfo&, std::vector<TraceEvent>& e) { e[17].Pid = 1; }),
       {RunVerdict::Inconsistent, 19, "process 1 is created a second time"}},
      {"a process is created out of turn",
       HandText([](trace::RunInfo& info, std::vector<TraceEvent>& e) {
         info.Params.ProcessCount = 3;
         e[17].Pid = 3;
       }),
       {RunVerdict::Inconsistent, 19, "process 3 is created before process 2"}},
      {"a process acts after its end",
       HandText([](trace::RunInfo&, std::vector<TraceEvent>& e) { e[55].Pid = 2; }),
       {RunVerdict::Inconsistent, 57, "process 2 acts after its end (kill-done)"}},
      {"all-finished while a process runs",
       HandText([](trace::RunInfo&, std::vector<TraceEvent>& e) {
         e.resize(56);
         e.back() = {.Kind = K::AllFinished, .Clock = 314, .FreeKb = 0};
       }),
       {RunVerdict::Inconsistent, 57, "all-finished while process 1 has not ended (no kill-done)"}},
      {"all-finished before every process was created",
       HandText(
           [](trace::RunInfo& info, std::vector<TraceEvent>&) { info.Params.ProcessCount = 3; }),
       {RunVerdict::Inconsistent, 69, "all-finished with 2 of the run's 3 processes created"}},
      {"an event after all-finished",
       HandText([](trace::RunInfo&, std::vector<TraceEvent>& e) { e.push_back(e.back()); }),
       {RunVerdict::Inconsistent, 70,
        "an event after the run's last event (all-finished, line 69)"}},
      {"cut by head -n", Head(whole, 30), {RunVerdict::Incomplete, 30, cut}},
      {"the first fault wins",
       Head(HandText([](trace::RunInfo&, std::vector<TraceEvent>& e) { e[11].Clock = 40; }), 30),
       {RunVerdict::Inconsistent, 13, "the clock goes back from 48 to 40"}},
  };
  for (const CheckCase& c : cases) {
    const trace::TraceReadResult read = ReadJsonLines(c.Text);
    // A broken run is still a readable one: the fault goes into its Check, while the read as a
    // whole succeeds and hands over the events.
    ASSERT_TRUE(read.Ok()) << c.Name << ": " << read.Message("trace");
    ASSERT_EQ(read.Runs.size(), 1u) << c.Name;
    EXPECT_EQ(read.Runs[0].Check, c.Check) << c.Name << ": " << read.Runs[0].Check.Problem;
  }
  // Each run has its own verdict: a run cut short and then a whole one.
  std::string two = Head(whole, 30);
  trace::RunInfo second = kHandInfo;
  // With the number 1 kept, the second record would be refused as a run given already, and no
  // verdict would be reached.
  second.Run = 2;
  trace::AppendJsonLines(two, second, HandTrace());
  const trace::TraceReadResult read = ReadJsonLines(two);
  ASSERT_TRUE(read.Ok()) << read.Message("two");
  ASSERT_EQ(read.Runs.size(), 2u);
  EXPECT_EQ(read.Runs[0].Check, (RunCheck{RunVerdict::Incomplete, 30, cut}));
  EXPECT_EQ(read.Runs[1].Check, RunCheck{});
  // Every run the engine plays passes.
  for (const RecordedRun& run : VariedRuns(3)) {
    // Each run gets a text of its own here, so the runs can keep their numbers even where these
    // repeat.
    std::string text;
    trace::AppendJsonLines(text, run.Info, run.Events);
    const trace::TraceReadResult played = ReadJsonLines(text);
    ASSERT_TRUE(played.Ok());
    EXPECT_EQ(played.Runs.at(0).Check, RunCheck{}) << played.Runs[0].Check.Problem;
  }
}

// A byte-order mark before the first line, as some editors save UTF-8, is skipped; one
// anywhere else is not JSON.
TEST(JsonLinesReader, SkipsAByteOrderMarkOnTheFirstLine) {
  const std::string text = kRun + kInit;
  const trace::TraceReadResult plain = ReadJsonLines(text);
  const trace::TraceReadResult marked = ReadJsonLines("\xEF\xBB\xBF" + text);
  ASSERT_TRUE(marked.Ok()) << marked.Message("marked");
  EXPECT_EQ(marked.Runs.at(0).Events, plain.Runs.at(0).Events);
  // On the second line the mark's bytes stand where the opening brace is due, so the line gets the
  // same refusal as any record that is not an object.
  const trace::TraceReadResult second = ReadJsonLines(kRun + "\xEF\xBB\xBF" + kInit);
  EXPECT_EQ(second.Message("t"), "t:2: a record must be a JSON object: {...}");
}

/// A scratch directory with a file of the given bytes.
class TraceFiles : public ::testing::Test {
protected:
  // Writing a name again replaces its contents, so one test can put several texts through the same
  // path, as long as it has finished with the one before.
  std::string Write(const std::string& name, const std::string& bytes) {
    const fs::path path = Dir_.Path() / name;
    WriteFile(path, bytes);
    return path.string();
  }
  // googletest builds a new fixture object for each test, so every test has its own TempDirectory.
  TempDirectory Dir_{"vorlik-reader"};
};

// All varied runs as one trace, numbered from 1 without gaps. The tests below rely on this: the
// run at index i has number i + 1, and the last number equals the count.
std::string VariedText() {
  std::vector<RecordedRun> runs = VariedRuns(3);
  std::string text;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    runs[i].Info.Run = static_cast<std::uint32_t>(i + 1);
    trace::AppendJsonLines(text, runs[i].Info, runs[i].Events);
  }
  return text;
}

// Read as a stream, block after block, a file reads as its text does, faults and all.
TEST_F(TraceFiles, AFileReadsAsItsText) {
  // The text must be longer than 786432 bytes (3 * 2^18); with a short text the file would be read
  // in one go, and the joins between blocks would go untested.
  const std::string varied = VariedText();
  ASSERT_GT(varied.size(), std::size_t{3} << 18) << "the text spans several blocks";
  // A line too long, and a line that a block boundary cuts, just past the first block.
  std::string longLine = varied;
  // The first line start after byte 262144 (2^18). Inserting at a line start keeps the records
  // around it whole, so the overlong line is the only fault.
  const std::size_t at = longLine.find('\n', std::size_t{1} << 18) + 1;
  longLine.insert(at, std::string(trace::kTraceMaxLineBytes + 1, ' ') + "\n");
  std::string badEnd = varied;
  // A record broken off at the very end, without an LF: the fault comes after every run has been
  // read, and the file must drop those runs just as the text does.
  badEnd += "{\"type\":\"run\"";
  trace::TraceReadOptions all;
  // Without this, options keep only the first run, and the comparison below would pass over the
  // rest.
  all.KeepAll = true;
  all.IndexRuns = true;
  for (const std::string& text : {varied, longLine, badEnd, "\xEF\xBB\xBF" + varied}) {
    const trace::TraceReadResult fromText = trace::ReadJsonLines(text, all);
    const trace::TraceReadResult fromFile = trace::ReadJsonLinesFile(Write("t.jsonl", text), all);
    EXPECT_EQ(fromFile.Error, fromText.Error);
    EXPECT_EQ(fromFile.ErrorLine, fromText.ErrorLine);
    // Must stop the test on a mismatch, since the loop below uses one index for both results.
    ASSERT_EQ(fromFile.Runs.size(), fromText.Runs.size());
    for (std::size_t i = 0; i < fromText.Runs.size(); ++i) {
      EXPECT_EQ(fromFile.Runs[i].Info, fromText.Runs[i].Info);
      EXPECT_EQ(fromFile.Runs[i].Events, fromText.Runs[i].Events);
      EXPECT_EQ(fromFile.Runs[i].Check, fromText.Runs[i].Check);
    }
    // The index holds byte offsets, so this also shows that positions stay right across blocks and
    // after a byte-order mark.
    EXPECT_EQ(fromFile.Index, fromText.Index);
  }
  // Agreement alone would also hold if both reads had accepted the long line, so the fault itself
  // is checked here.
  EXPECT_EQ(trace::ReadJsonLines(longLine).Error, "the line is longer than 4096 bytes");
}

// One run kept, the others listed; a listed run read again from its place, alone.
TEST_F(TraceFiles, KeepsOneRunAndListsTheOthers) {
  const std::string text = VariedText();
  const std::string path = Write("runs.jsonl", text);
  const trace::TraceReadResult whole = ReadJsonLines(text);
  ASSERT_TRUE(whole.Ok());
  const std::size_t n = whole.Runs.size();

  trace::TraceReadOptions options;
  // Neither KeepAll nor KeepRun is set, so the first run is kept with its events, and the others
  // appear only as index entries.
  options.IndexRuns = true;
  const trace::TraceReadResult first = trace::ReadJsonLinesFile(path, options);
  ASSERT_TRUE(first.Ok()) << first.Message("runs");
  ASSERT_EQ(first.Runs.size(), 1u);
  EXPECT_EQ(first.Runs[0].Events, whole.Runs[0].Events);
  // RunCount covers every run in the file, not just the one kept.
  EXPECT_EQ(first.RunCount, n);
  ASSERT_EQ(first.Index.size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    const trace::TraceRunEntry& entry = first.Index[i];
    EXPECT_EQ(entry.Info, whole.Runs[i].Info);
    EXPECT_EQ(entry.Line, whole.Runs[i].Line);
    EXPECT_EQ(entry.Events, whole.Runs[i].Events.size());
    // The offset must point at the opening brace of the run's record; the 16 bytes compared are
    // exactly the literal's length.
    EXPECT_EQ(text.compare(entry.Offset, 16, R"({"type":"run","f)"), 0) << i;
  }
  options.IndexRuns = false;
  // KeepRun takes a run number, not an index: number n is the run at whole.Runs[n - 1].
  options.KeepRun = static_cast<std::uint32_t>(n);
  const trace::TraceReadResult last = trace::ReadJsonLinesFile(path, options);
  ASSERT_EQ(last.Runs.size(), 1u);
  EXPECT_EQ(last.Runs[0].Events, whole.Runs[n - 1].Events);
  EXPECT_TRUE(last.Index.empty());
  // A number that the file doesn't hold leaves Runs empty, so a caller must check before taking
  // the first element.
  options.KeepRun = static_cast<std::uint32_t>(n + 1);
  EXPECT_TRUE(trace::ReadJsonLinesFile(path, options).Runs.empty());

  // The first, a middle and the last run: the last one ends with the file, the others where the
  // next run record begins.
  for (const std::size_t i : {std::size_t{0}, n / 2, n - 1}) {
    const trace::TraceReadResult one = trace::ReadJsonLinesRun(path, first.Index[i]);
    ASSERT_TRUE(one.Ok()) << one.Message("runs");
    ASSERT_EQ(one.Runs.size(), 1u);
    EXPECT_EQ(one.Runs[0].Info, whole.Runs[i].Info);
    // The read starts in the middle of the file, yet the line is still counted from the file's
    // start, so messages point to the right place.
    EXPECT_EQ(one.Runs[0].Line, whole.Runs[i].Line);
    EXPECT_EQ(one.Runs[0].Events, whole.Runs[i].Events);
    EXPECT_EQ(one.Runs[0].Check, whole.Runs[i].Check);
  }
  trace::TraceRunEntry moved = first.Index[1];
  // One byte on, the text begins with "type" instead of the brace, as if the file had been edited
  // after it was indexed. The entry is then refused, with its recorded line, rather than read as
  // some other run.
  moved.Offset += 1;
  EXPECT_EQ(trace::ReadJsonLinesRun(path, moved).Message("runs"),
            "runs:" + std::to_string(moved.Line) +
                ": the file changed since it was read: run 2 is no longer here");
}

// Cancel stops the read at its next block; progress counts the bytes of the file.
TEST_F(TraceFiles, CancelStopsTheReadAtItsNextBlock) {
  const std::string text = VariedText();
  const std::string path = Write("runs.jsonl", text);
  std::atomic<bool> cancel{false};
  std::vector<std::pair<std::uint64_t, std::uint64_t>> calls;
  trace::TraceReadOptions options;
  options.Cancel = &cancel;
  options.Progress = [&](std::uint64_t done, std::uint64_t total) {
    calls.emplace_back(done, total);
    // Setting the flag from within the callback fixes the moment of the cancel: the read has begun
    // and reported once, and it must stop before it reports again.
    cancel = true;
  };
  const trace::TraceReadResult read = trace::ReadJsonLinesFile(path, options);
  EXPECT_TRUE(read.Cancelled);
  EXPECT_FALSE(read.Ok());
  // A cancelled read is neither Ok nor partly filled: the runs read up to then are not handed out.
  EXPECT_TRUE(read.Runs.empty());
  ASSERT_EQ(calls.size(), 1u);
  // Less than the whole must have been read by the first report, or there would be nothing left to
  // cancel.
  EXPECT_LT(calls[0].first, text.size());
  EXPECT_EQ(calls[0].second, text.size());

  // The options still point to this flag, so it has to be cleared, or the second read would stop
  // as well.
  cancel = false;
  options.Progress = [&](std::uint64_t done, std::uint64_t total) {
    calls.emplace_back(done, total);
  };
  calls.clear();
  EXPECT_TRUE(trace::ReadJsonLinesFile(path, options).Ok());
  ASSERT_FALSE(calls.empty());
  // The last report must reach the total exactly, so that a progress display ends at its full
  // length.
  EXPECT_EQ(calls.back(), std::make_pair(std::uint64_t{text.size()}, std::uint64_t{text.size()}));
}

// A FIFO, a device or a socket is refused before it is opened: opening a FIFO for reading
// would wait for a writer for good. (Should it wait, a writer comes after 5 s, and the
// test fails instead of hanging.)
TEST_F(TraceFiles, RefusesWhatIsNotARegularFile) {
  const fs::path fifo = Dir_.Path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Has to be in place before the read, which might otherwise block with nothing to wake it; it is
  // stopped before the results are checked.
  FifoRescue rescue(fifo.string());
  const trace::TraceReadResult read = trace::ReadJsonLinesFile(fifo.string());
  rescue.Stop();
  EXPECT_EQ(read.Message("f"),
            "f: a FIFO (named pipe), not a regular file: a trace is read from a file");
  // A device gets the same refusal with its own kind named, even one that would simply read as
  // empty.
  EXPECT_EQ(trace::ReadJsonLinesFile("/dev/null").Message("n"),
            "n: a character device, not a regular file: a trace is read from a file");
}

} // namespace
} // namespace vorlik::test

namespace vorlik::test {
namespace {

// The replay command of a read run is offered only when it plays the very same events.
TEST(Replay, ComparesARunWithWhatItsRecordReplays) {
  const trace::RunInfo info{3, 5, {3, 200, 40, 10}};
  const std::vector<TraceEvent> events = trace::RecordRun(info);
  EXPECT_TRUE(trace::CompareWithReplay(info, events).Same);
  std::vector<TraceEvent> edited = events;
  edited[7].Clock += 1;
  const trace::ReplayMatch differs = trace::CompareWithReplay(info, edited);
  EXPECT_FALSE(differs.Same);
  // Different is an index from 0, the same one that was edited, not the event's seq, which would
  // be 8.
  EXPECT_EQ(differs.Different, 7u);
  trace::RunInfo other = info;
  // The seed and parameters stay the same, but another run number means another run of the series
  // and so other events.
  other.Run = 2;
  EXPECT_FALSE(trace::CompareWithReplay(other, events).Same);
  const std::vector<TraceEvent> cut(events.begin(), events.end() - 1);
  // With the last event missing, the common part is all equal, so the difference is at the index
  // where the shorter list ends.
  EXPECT_EQ(trace::CompareWithReplay(info, cut).Different, cut.size());
  // The flag is set before the call, so the comparison gives up instead of reporting a match,
  // although these events would be the same.
  const std::atomic<bool> cancel{true};
  EXPECT_TRUE(trace::CompareWithReplay(info, events, &cancel).Cancelled);
}

// A variant's record replays the variant: the workload of the standard run of that number.
TEST(Replay, ReplaysAVariantUnderItsModel) {
  trace::RunInfo info{2, 5, {6, 200, 30, 12}};
  info.Variant =
      Model{Scheduler::Sjf, std::nullopt, DispatchRule::Design, MemoryRule::Sound, FitRule::Best};
  // Plays by hand what RecordRun should do for run 2: seed, play the standard run 1 to move the
  // random numbers on, then play the variant. The order matters, since run 2 starts from the
  // random state that run 1 leaves behind.
  SimContext ctx;
  ctx.Random.Seed(info.Seed);
  ctx.RunWithoutLog(info.Params);
  TraceRecorder played;
  PlayRun(ctx, info.Params, *info.Variant, nullptr, &played);
  const std::vector<TraceEvent> events = trace::RecordRun(info);
  // Compared before CompareWithReplay is used, so that the replay is held against a run played
  // independently and not just against itself.
  EXPECT_EQ(events, played.Events);
  EXPECT_TRUE(trace::CompareWithReplay(info, events).Same);
  trace::RunInfo standard = info;
  // Without the variant the record stands for the standard run 2. Its events differ, so a record
  // that lost its variant can't pass as a match.
  standard.Variant.reset();
  EXPECT_FALSE(trace::CompareWithReplay(standard, events).Same);
}

} // namespace
} // namespace vorlik::test
