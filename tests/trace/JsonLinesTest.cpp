// The JSON Lines export: exact records, and every record of many runs parsed back.
#include <cctype>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "tests/trace/HandTrace.h"
#include "tests/trace/Runs.h"
#include "trace/EventFields.h"
#include "trace/JsonLines.h"

namespace vorlik::test {
namespace {

using K = EventKind;

// A strict JSON parser (RFC 8259) for one line, enough to prove that a record is JSON and
// to read back the members of a flat object: numbers must be integers to be read back.
class Json {
public:
  using Value = std::variant<std::string, std::int64_t, std::monostate>;
  using Member = std::pair<std::string, Value>;

  /// The members of text, a single object with nothing after it, or none if text is not
  /// valid JSON of that shape.
  static std::optional<std::vector<Member>> ParseObject(std::string_view text) {
    // One parser object serves one text: its position only moves forward, and each method goes on
    // where the last one stopped. Members are gathered in the order of the text, with repeated
    // names kept, so a caller can check order and duplicates.
    Json p(text);
    std::vector<Member> members;
    if (!p.Object(&members)) {
      return std::nullopt;
    }
    // Blanks may follow the object but nothing else may. In {"a":1}x the position stops at 7 of 8
    // characters, so the text is refused.
    p.Blanks();
    if (p.I_ != text.size()) {
      return std::nullopt;
    }
    return members;
  }

private:
  // Keeps a view, so the text must outlive the parser. The members returned are copies and do not
  // depend on it.
  explicit Json(std::string_view s) : S_(s) {}

  // Skips blanks first, which is how they are allowed before punctuation. On a mismatch the blanks
  // stay consumed but the character is left, so another Eat can try it.
  bool Eat(char c) {
    Blanks();
    if (I_ < S_.size() && S_[I_] == c) {
      ++I_;
      return true;
    }
    return false;
  }
  // Takes just the four blanks that JSON allows. std::isspace would also accept form feed and
  // vertical tab.
  void Blanks() {
    while (I_ < S_.size() &&
           (S_[I_] == ' ' || S_[I_] == '\t' || S_[I_] == '\n' || S_[I_] == '\r')) {
      ++I_;
    }
  }
  // A null out means a nested object: it must be valid, but its members are dropped.
  bool Object(std::vector<Member>* out) {
    if (!Eat('{')) {
      return false;
    }
    // The empty object is settled before the loop, because the loop demands a member on each pass.
    // That is also what refuses {"a":1,}: after the comma, String meets '}' instead of a quote.
    if (Eat('}')) {
      return true;
    }
    do {
      std::string key;
      Value v;
      // String does not skip blanks itself, so they have to go before a key.
      Blanks();
      if (!String(&key) || !Eat(':') || !Any(&v)) {
        return false;
      }
      if (out != nullptr) {
        out->emplace_back(std::move(key), std::move(v));
      }
    } while (Eat(','));
    return Eat('}');
  }
  // Checks the elements and throws their values away; the caller's value stays monostate.
  bool Array() {
    if (!Eat('[')) {
      return false;
    }
    if (Eat(']')) {
      return true;
    }
    do {
      Value v;
      if (!Any(&v)) {
        return false;
      }
    } while (Eat(','));
    return Eat(']');
  }
  // Chooses by the first character. The value starts as monostate and keeps that for objects,
  // arrays, true, false, null and numbers that are not read back, so true here means valid, not
  // that a value was stored.
  bool Any(Value* v) {
    Blanks();
    if (I_ >= S_.size()) {
      return false;
    }
    const char c = S_[I_];
    *v = std::monostate{};
    if (c == '{') {
      return Object(nullptr);
    }
    if (c == '[') {
      return Array();
    }
    if (c == '"') {
      std::string s;
      const bool ok = String(&s);
      *v = std::move(s);
      return ok;
    }
    // What follows the word is left to the caller, which accepts only a comma or a closing
    // bracket. A cut word such as tru matches none, falls through to Number and fails there for
    // want of digits.
    for (const std::string_view word : {"true", "false", "null"}) {
      if (S_.substr(I_).starts_with(word)) {
        I_ += word.size();
        return true;
      }
    }
    return Number(v);
  }
  // Must be called at the opening quote, and on success leaves the position just after the closing
  // one. Text that ends before that fails.
  bool String(std::string* out) {
    if (I_ >= S_.size() || S_[I_] != '"') {
      return false;
    }
    for (++I_; I_ < S_.size(); ++I_) {
      // Without the unsigned cast, bytes from 0x80 up would be negative where char is signed and
      // would be refused below as control characters.
      const auto c = static_cast<unsigned char>(S_[I_]);
      if (c == '"') {
        ++I_;
        return true;
      }
      if (c < 0x20) {
        return false;
      }
      if (c == '\\') {
        // Steps onto the character after the backslash, so an escaped quote does not end the
        // string.
        if (++I_ >= S_.size() ||
            std::string_view("\"\\/bfnrtu").find(S_[I_]) == std::string_view::npos) {
          return false;
        }
        // The four steps end on the last hex digit, and the outer loop then moves past it.
        if (S_[I_] == 'u') {
          for (int k = 0; k < 4; ++k) {
            if (++I_ >= S_.size() || !std::isxdigit(static_cast<unsigned char>(S_[I_]))) {
              return false;
            }
          }
        }
        out->push_back('?');
        continue;
      }
      out->push_back(static_cast<char>(c));
    }
    return false;
  }
  bool Number(Value* v) {
    const std::size_t start = I_;
    if (I_ < S_.size() && S_[I_] == '-') {
      ++I_;
    }
    // Marked after the sign, so that the check for leading zeros covers -01 as well as 01. A
    // single 0 has length 1 and passes.
    const std::size_t digits = I_;
    while (I_ < S_.size() && std::isdigit(static_cast<unsigned char>(S_[I_]))) {
      ++I_;
    }
    if (I_ == digits || (S_[digits] == '0' && I_ - digits > 1)) {
      return false; // no digits, or a leading zero
    }
    bool integer = true;
    if (I_ < S_.size() && S_[I_] == '.') {
      integer = false;
      // Points just past the decimal point. If no digit moves the position on, as in 1., the
      // number is refused.
      const std::size_t f = ++I_;
      while (I_ < S_.size() && std::isdigit(static_cast<unsigned char>(S_[I_]))) {
        ++I_;
      }
      if (I_ == f) {
        return false;
      }
    }
    // An exponent makes the number a non-integer here even if its value is whole, so 1e3 is valid
    // but stays monostate.
    if (I_ < S_.size() && (S_[I_] == 'e' || S_[I_] == 'E')) {
      integer = false;
      ++I_;
      if (I_ < S_.size() && (S_[I_] == '+' || S_[I_] == '-')) {
        ++I_;
      }
      const std::size_t e = I_;
      while (I_ < S_.size() && std::isdigit(static_cast<unsigned char>(S_[I_]))) {
        ++I_;
      }
      if (I_ == e) {
        return false;
      }
    }
    // At most 18 characters, sign included, always fit in 64 bits, so stoll can't go out of range.
    // Longer integers are still valid but are not read back; the 32-bit values of a trace need no
    // more than 11.
    if (integer && I_ - start <= 18) {
      *v = std::stoll(std::string(S_.substr(start, I_ - start)));
    }
    return true;
  }

  std::string_view S_;
  // Index of the next unread character, never beyond S_.size(), which keeps S_.substr(I_) valid.
  std::size_t I_ = 0;
};

// The tests below rest on this parser, so it is checked first. Each bad text breaks one rule; [1]
// is valid JSON but not an object, which ParseObject requires.
TEST(JsonLines, ParserRejectsWhatIsNotJson) {
  for (const char* bad : {"", "{", "{\"a\":}", "{\"a\":1,}", "{\"a\":01}", "{a:1}", "{\"a\":1}x",
                          "{\"a\":\"\t\"}", "{\"a\":1.}", "[1]", "{\"a\":tru}"}) {
    EXPECT_FALSE(Json::ParseObject(bad)) << bad;
  }
  // Puts blanks, nesting, a fraction with an exponent, null and both forms of escape into one
  // valid text.
  EXPECT_TRUE(Json::ParseObject(R"( {"a" : [1, -2.5e3, {"b":null}], "c":"\u00e9\n"} )"));
}

TEST(JsonLines, RecordsOfEachShape) {
  struct Case {
    TraceEvent Event;
    const char* Fields; // what follows "free_kb":F
  };
  // Fields not named keep their defaults, and the expected text shows which of these are still
  // written: Create prints a stack_kb of 0, while a loaded segment without a role has no "role" at
  // all. Values such as 4294966272, which is 2^32 - 1024, show that unsigned fields are not
  // printed as negative.
  const Case cases[] = {
      {{.Kind = K::MemoryInit, .FreeKb = 20, .MemoryKb = 20}, R"(,"memory_kb":20)"},
      {{.Kind = K::WorkArea, .FreeKb = 0, .AreaBytes = 4294966272u}, R"(,"area_bytes":4294966272)"},
      {{.Kind = K::Create,
        .Clock = 92,
        .FreeKb = 10,
        .Pid = 2,
        .Duration = 100,
        .CodeKb = 9,
        .DataKb = 3},
       R"(,"pid":2,"duration":100,"code_kb":9,"data_kb":3,"stack_kb":0)"},
      {{.Kind = K::Queued, .Pid = 2147483647}, R"(,"pid":2147483647)"},
      {{.Kind = K::Shortage, .Pid = 2, .SizeKb = 3}, R"(,"pid":2,"size_kb":3)"},
      {{.Kind = K::SegmentCreated, .Pid = 1, .Segment = 5, .Shown = 4, .SizeKb = 8},
       R"(,"pid":1,"segment":5,"shown":4,"size_kb":8)"},
      {{.Kind = K::SegmentLoaded, .Role = SegmentRole::Stack, .Pid = 1, .Segment = 2},
       R"(,"pid":1,"segment":2,"role":"stack")"},
      {{.Kind = K::SegmentLoaded, .Pid = 1, .Segment = 1}, R"(,"pid":1,"segment":1)"},
      {{.Kind = K::SegmentSwapped, .Pid = 1, .Segment = 2, .SizeKb = 1},
       R"(,"pid":1,"segment":2,"size_kb":1)"},
      {{.Kind = K::DeleteRequest, .Pid = 1, .Segment = 3}, R"(,"pid":1,"segment":3)"},
      {{.Kind = K::SegmentDeleted, .Pid = 1, .Segment = 3, .SizeKb = 8},
       R"(,"pid":1,"segment":3,"size_kb":8)"},
      {{.Kind = K::Read, .Pid = 1, .Segment = 1, .Offset = 100},
       R"(,"pid":1,"segment":1,"offset":100)"},
      {{.Kind = K::Write, .Pid = 1, .Segment = 0, .Offset = 0},
       R"(,"pid":1,"segment":0,"offset":0)"},
      {{.Kind = K::SegmentFault, .Pid = 1, .Segment = 1}, R"(,"pid":1,"segment":1)"},
      {{.Kind = K::AddressError,
        .Cause = AddressErrorCause::ReadOffset,
        .Pid = 2,
        .Segment = 1,
        .Offset = 4000},
       R"(,"pid":2,"cause":"read-offset","segment":1,"offset":4000)"},
      {{.Kind = K::AddressError,
        .Cause = AddressErrorCause::WriteMissing,
        .Pid = 2,
        .Segment = 7,
        .Offset = 0},
       R"(,"pid":2,"cause":"write-missing","segment":7,"offset":0)"},
      {{.Kind = K::AddressError, .Cause = AddressErrorCause::DeleteDeleted, .Pid = 3, .Segment = 3},
       R"(,"pid":3,"cause":"delete-deleted","segment":3)"},
      {{.Kind = K::KillDone, .Pid = -1}, R"(,"pid":-1)"},
      {{.Kind = K::AllFinished, .Clock = 4294967295u, .FreeKb = 4294967291u}, ""},
  };
  for (const Case& c : cases) {
    // Fresh for each case, because AppendEventRecord adds to the end of what the string holds.
    std::string line;
    trace::AppendEventRecord(line, 3, 12, c.Event);
    // The kind comes from KindName, so this comparison fixes its place in the record but not its
    // spelling.
    const std::string expected = R"({"type":"event","run":3,"seq":12,"kind":")" +
                                 std::string(KindName(c.Event.Kind)) + R"(","clock":)" +
                                 std::to_string(c.Event.Clock) + R"(,"free_kb":)" +
                                 std::to_string(c.Event.FreeKb) + c.Fields + "}\n";
    EXPECT_EQ(line, expected);
  }
  std::string run;
  // The four parameters differ from each other, so two members swapped by the writer would show.
  // The seed is the largest 32-bit value.
  trace::AppendRunRecord(run, {2, 4294967295u, {50, 41, 10, 9}});
  EXPECT_EQ(run, R"({"type":"run","format":"vorlik-trace/1","run":2,"seed":4294967295,)"
                 R"("processes":50,"max_duration":41,"memory_kb":10,"max_segment_kb":9})"
                 "\n");
}

// The members each kind carries besides type, run, seq, kind, clock and free_kb, in order.
std::vector<std::string> FieldsOf(const TraceEvent& e) {
  switch (e.Kind) {
  case K::MemoryInit:
    return {"memory_kb"};
  case K::WorkArea:
    return {"area_bytes"};
  case K::AllFinished:
    return {};
  case K::Create:
    return {"pid", "duration", "code_kb", "data_kb", "stack_kb"};
  case K::Shortage:
    return {"pid", "size_kb"};
  case K::SegmentCreated:
    return {"pid", "segment", "shown", "size_kb"};
  case K::SegmentLoaded:
    // A segment can be loaded without a role, and then the member is left out, not written empty.
    if (e.Role != SegmentRole::None) {
      return {"pid", "segment", "role"};
    }
    return {"pid", "segment"};
  case K::SegmentSwapped:
  case K::SegmentDeleted:
    return {"pid", "segment", "size_kb"};
  case K::DeleteRequest:
  case K::SegmentFault:
    return {"pid", "segment"};
  case K::Read:
  case K::Write:
    return {"pid", "segment", "offset"};
  case K::AddressError:
    // The cause decides: read-offset and write-missing carry an offset, delete-deleted does not.
    if (CauseHasOffset(e.Cause)) {
      return {"pid", "cause", "segment", "offset"};
    }
    return {"pid", "cause", "segment"};
  default:
    // A new kind lands here unless it gets its own case, and the comparison below then fails if
    // its record holds more than a pid.
    return {"pid"};
  }
}

// Widens all numbers to 64 bits, which holds both a pid of -1 and 4294967295. A name that is in
// neither group makes at() throw instead of comparing against a made-up zero.
Json::Value ValueOf(const TraceEvent& e, const std::string& name) {
  const std::map<std::string, std::int64_t> numbers = {
      {"memory_kb", e.MemoryKb}, {"area_bytes", e.AreaBytes}, {"pid", e.Pid},
      {"duration", e.Duration},  {"code_kb", e.CodeKb},       {"data_kb", e.DataKb},
      {"stack_kb", e.StackKb},   {"size_kb", e.SizeKb},       {"segment", e.Segment},
      {"shown", e.Shown},        {"offset", e.Offset},
  };
  if (name == "role") {
    return std::string(RoleName(e.Role));
  }
  if (name == "cause") {
    return std::string(CauseName(e.Cause));
  }
  return numbers.at(name);
}

// Every line of the events of many runs is one JSON object with the members of its kind in
// the documented order, holding the event's own values.
TEST(JsonLines, EveryRecordOfManyRunsParsesBackToItsEvent) {
  for (RecordedRun& run : VariedRuns(5)) {
    run.Info.Run = 4; // as if it were the fourth run of the seed
    std::string text;
    trace::AppendJsonLines(text, run.Info, run.Events);
    // The split below needs this: without a last LF, find would return npos, end + 1 would wrap to
    // 0 and the loop would start over without end.
    ASSERT_TRUE(text.ends_with('\n'));
    std::vector<std::string_view> lines;
    // Cuts text into views without their LF, so text must not change while lines is in use. For
    // "ab\ncd\n" start goes 0, 3, 6 and stops at the size.
    for (std::size_t start = 0; start < text.size();) {
      const std::size_t end = text.find('\n', start);
      lines.push_back(std::string_view(text).substr(start, end - start));
      start = end + 1;
    }
    // One line for the run record and one for each event. This also keeps lines[i + 1] in range
    // below.
    ASSERT_EQ(lines.size(), run.Events.size() + 1);
    std::string expectedRun;
    trace::AppendRunRecord(expectedRun, run.Info);
    ASSERT_EQ(std::string(lines[0]) + "\n", expectedRun);
    ASSERT_TRUE(Json::ParseObject(lines[0]));
    for (std::size_t i = 0; i < run.Events.size(); ++i) {
      const TraceEvent& e = run.Events[i];
      const auto members = Json::ParseObject(lines[i + 1]);
      ASSERT_TRUE(members) << lines[i + 1];
      // The six members shared by all events come first. Event i has seq i + 1, since numbering
      // starts at 1.
      std::vector<Json::Member> expected = {{"type", std::string("event")},
                                            {"run", std::int64_t{4}},
                                            {"seq", static_cast<std::int64_t>(i + 1)},
                                            {"kind", std::string(KindName(e.Kind))},
                                            {"clock", std::int64_t{e.Clock}},
                                            {"free_kb", std::int64_t{e.FreeKb}}};
      for (const std::string& name : FieldsOf(e)) {
        expected.emplace_back(name, ValueOf(e, name));
      }
      // Compares whole vectors, so a surplus, repeated or misplaced member fails just as a wrong
      // value does.
      ASSERT_EQ(*members, expected) << lines[i + 1];
    }
  }
}

// The records hold "segment" and "size_kb" for exactly the kinds that KindHasSegment and
// KindHasSize name, which the explorer's columns follow.
TEST(JsonLines, SegmentAndSizeMembersFollowTheKindRule) {
  // Goes through the kinds by number, so a kind added within kEventKindCount is checked without a
  // change here.
  for (std::size_t k = 0; k < kEventKindCount; ++k) {
    TraceEvent e;
    e.Kind = static_cast<EventKind>(k);
    std::string record;
    trace::AppendEventRecord(record, 1, 1, e);
    const auto members = Json::ParseObject(record);
    ASSERT_TRUE(members) << record;
    const auto has = [&](std::string_view name) {
      for (const Json::Member& m : *members) {
        if (m.first == name) {
          return true;
        }
      }
      return false;
    };
    // Equality tests both directions: a kind named by the rule must have the member, and any other
    // must not.
    EXPECT_EQ(has("segment"), trace::KindHasSegment(e.Kind)) << record;
    EXPECT_EQ(has("size_kb"), trace::KindHasSize(e.Kind)) << record;
  }
}

// The records of one run are the same bytes whether written one by one or together.
TEST(JsonLines, WholeRunEqualsItsRecords) {
  const std::vector<TraceEvent> events = HandTrace();
  std::string whole;
  trace::AppendJsonLines(whole, kHandInfo, events);
  std::string pieces;
  trace::AppendRunRecord(pieces, kHandInfo);
  for (std::size_t i = 0; i < events.size(); ++i) {
    // Written singly, a record needs its seq from the caller. AppendJsonLines counts from 1
    // itself, so i + 1 is what makes the bytes agree.
    trace::AppendEventRecord(pieces, kHandInfo.Run, static_cast<std::uint32_t>(i + 1), events[i]);
  }
  EXPECT_EQ(whole, pieces);
}

} // namespace
} // namespace vorlik::test
