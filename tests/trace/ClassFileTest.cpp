// The settings code of a class and its class.json: written, read back, and every kind of
// fault refused with its reason.
#include <string>

#include <gtest/gtest.h>

#include "trace/ClassFile.h"
#include "trace/Quiz.h"

namespace vorlik::test {
namespace {

// The code is positional: the version, then n, d, m, s, q and r with their numbers, then the
// language, eight parts joined by hyphens. The first expectation pins the default settings, so
// changing a default breaks it.
TEST(ClassFile, SettingsCode) {
  EXPECT_EQ(trace::SettingsCode({}), "V1-n5-d500-m100-s16-q10-r1-ru");
  // Values at the ends of their ranges must survive the round trip: 50 is the top of both n and q,
  // 0 is a legal m, and 4294967295 is the largest r that fits 32 bits.
  const trace::ClassSettings odd{{50, 41, 0, 9}, 50, 4294967295u, trace::Language::English};
  EXPECT_EQ(trace::SettingsCode(odd), "V1-n50-d41-m0-s9-q50-r4294967295-en");
  EXPECT_EQ(trace::ParseSettingsCode(trace::SettingsCode(odd)), odd);
  // Reading ignores letter case and blanks at either end, while writing has one spelling, so this
  // text parses to the defaults and would be written back in the form of the first expectation.
  EXPECT_EQ(trace::ParseSettingsCode(" v1-N5-D500-M100-S16-Q10-R1-RU "), trace::ClassSettings{});
  struct Case {
    std::string Code;
    std::string Error; // a part of the message
  };
  // The rows tell a malformed part from a value out of range. Splitting the empty string gives one
  // empty part, hence "1 parts". The number in r0 is well formed and fails the range check, but
  // r4294967296 does not fit 32 bits and is refused as a malformed part 7. A leading zero or a
  // plus sign is refused too, which keeps one spelling per number.
  const Case cases[] = {
      {"", "1 parts, not 8"},
      {"V1-n5-d500-m100-s16-q10-r1", "7 parts, not 8"},
      {"V2-n5-d500-m100-s16-q10-r1-ru", "version 2"},
      {"X1-n5-d500-m100-s16-q10-r1-ru", "must begin with its version"},
      {"V1-d500-n5-m100-s16-q10-r1-ru", "part 2 of the settings code must be n"},
      {"V1-n0-d500-m100-s16-q10-r1-ru", "n must be 1 to 50"},
      {"V1-n5-d39-m100-s16-q10-r1-ru", "d must be 40 to"},
      {"V1-n5-d500-m100-s16-q51-r1-ru", "q must be 1 to 50"},
      {"V1-n5-d500-m100-s16-q10-r0-ru", "r must be 1 to"},
      {"V1-n5-d500-m100-s16-q10-r4294967296-ru", "part 7 of the settings code must be r"},
      {"V1-n5-d500-m100-s16-q10-r1-de", "ru or en"},
      {"V1-n05-d500-m100-s16-q10-r1-ru", "part 2"},
      {"V1-n+5-d500-m100-s16-q10-r1-ru", "part 2"},
  };
  for (const Case& c : cases) {
    // The reason comes back through the pointer and the result is empty. The message is matched by
    // a part of it, so its wording can grow without touching the table.
    std::string error;
    EXPECT_EQ(trace::ParseSettingsCode(c.Code, &error), std::nullopt) << c.Code;
    EXPECT_NE(error.find(c.Error), std::string::npos) << c.Code << ": " << error;
  }
}

// A variant's settings name its model after the language: written, read back, and refused
// where the model part is not one.
TEST(ClassFile, SettingsCodeOfAVariant) {
  trace::ClassSettings sjf;
  // No quantum is set here, yet the code spells out 25, the one that follows from the maximum
  // duration of 500. The round trip below shows that a code with 25 reads back equal to settings
  // whose quantum is unset.
  sjf.Variant =
      Model{Scheduler::Sjf, std::nullopt, DispatchRule::Design, MemoryRule::Sound, FitRule::Best};
  EXPECT_EQ(trace::SettingsCode(sjf), "V1-n5-d500-m100-s16-q10-r1-ru-Psjf.25.design.sound.best");
  // Here the quantum of 7 is set explicitly and written as given, and the parts before the model
  // differ from the defaults as well.
  trace::ClassSettings srtf{{8, 300, 40, 12}, 20, 3, trace::Language::English};
  srtf.Variant = Model{Scheduler::Srtf, 7, DispatchRule::Sound, MemoryRule::Design, FitRule::First};
  EXPECT_EQ(trace::SettingsCode(srtf), "V1-n8-d300-m40-s12-q20-r3-en-Psrtf.7.sound.design.first");
  for (const trace::ClassSettings& s : {sjf, srtf}) {
    EXPECT_EQ(trace::ParseSettingsCode(trace::SettingsCode(s)), s) << trace::SettingsCode(s);
  }
  // Letter case is ignored in the model part too, in the leading P as in the rule names.
  EXPECT_EQ(trace::ParseSettingsCode("v1-n5-d500-m100-s16-q10-r1-RU-PSJF.25.Design.Sound.BEST"),
            sjf);
  struct Case {
    std::string Code;
    std::string Error;
  };
  // The model is an optional ninth part, but a wrong count is still reported against 8: the last
  // row has 10 parts. The row with rr, design, design and first names the standard model, which is
  // expressed by leaving the part out, so it is refused here. A zero quantum and a missing fit
  // rule count as a malformed model.
  const Case cases[] = {
      {"V1-n5-d500-m100-s16-q10-r1-ru-Xsjf.25.design.sound.best", "last part must be the model"},
      {"V1-n5-d500-m100-s16-q10-r1-ru-Plifo.25.design.sound.best", "such as Psjf"},
      {"V1-n5-d500-m100-s16-q10-r1-ru-Psjf.0.design.sound.best", "such as Psjf"},
      {"V1-n5-d500-m100-s16-q10-r1-ru-Psjf.25.design.sound", "such as Psjf"},
      {"V1-n5-d500-m100-s16-q10-r1-ru-Prr.25.design.design.first", "the standard one"},
      {"V1-n5-d500-m100-s16-q10-r1-ru-Psjf.25.design.sound.best-x", "10 parts, not 8"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(trace::ParseSettingsCode(c.Code, &error), std::nullopt) << c.Code;
    EXPECT_NE(error.find(c.Error), std::string::npos) << c.Code << ": " << error;
  }
  // class.json carries the model beside the code, and both must agree.
  trace::ClassFile cls{sjf, trace::ReadRoster("Anna\n").Students};
  std::string json;
  trace::AppendClassJson(json, cls);
  // The quantum appears in the JSON as 25 although the variant leaves it unset, just as in the
  // code.
  EXPECT_NE(json.find(",\"lang\":\"ru\",\"model\":{\"scheduler\":\"sjf\",\"quantum\":25,"
                      "\"dispatch\":\"design\",\"memory\":\"sound\",\"fit\":\"best\"},"),
            std::string::npos)
      << json;
  const trace::ClassReadResult back = trace::ReadClassJson(json);
  ASSERT_TRUE(back.Ok()) << back.Error;
  EXPECT_EQ(back.Class.Settings, sjf);
  std::string other = json;
  // The text replaced, "fit":"best" with its quotes, is 12 characters long. The code member still
  // ends in best, so the reader has to notice that the two no longer match.
  other.replace(other.find("\"fit\":\"best\""), 12, "\"fit\":\"first\"");
  EXPECT_NE(trace::ReadClassJson(other).Error.find("disagrees with its settings"),
            std::string::npos);
}

// Builds the class used by the writing test and the fault test. Its roster holds awkward cases:
// the empty second line gives no student but still counts, so the lines are 1, 3 and 4, and the
// second name has quotes, a comma and a backslash.
trace::ClassFile SmallClass() {
  const trace::RosterReadResult r = trace::ReadRoster("Anna\n\n\"Petrov\", Ivan\\\nЁлкин\n");
  EXPECT_TRUE(r.Ok());
  return {{{3, 200, 40, 8}, 4, 2, trace::Language::English}, r.Students};
}

TEST(ClassFile, WritesAndReadsBack) {
  const trace::ClassFile c = SmallClass();
  std::string json;
  trace::AppendClassJson(json, c);
  // The whole text is compared, so the order of the members and the line breaks are part of the
  // format. Quotes and the backslash are escaped, while Cyrillic letters stay as UTF-8.
  EXPECT_EQ(json, "{\"format\":\"vorlik-class/1\",\"code\":\"V1-n3-d200-m40-s8-q4-r2-en\","
                  "\"processes\":3,\"max_duration\":200,\"memory_kb\":40,\"max_segment_kb\":8,"
                  "\"questions\":4,\"runs\":2,\"lang\":\"en\",\"students\":[\n"
                  "{\"line\":1,\"name\":\"Anna\",\"seed\":" +
                      std::to_string(trace::StudentSeed("Anna")) +
                      "},\n"
                      "{\"line\":3,\"name\":\"\\\"Petrov\\\", Ivan\\\\\",\"seed\":" +
                      std::to_string(trace::StudentSeed("\"Petrov\", Ivan\\")) +
                      "},\n"
                      "{\"line\":4,\"name\":\"Ёлкин\",\"seed\":" +
                      std::to_string(trace::StudentSeed("Ёлкин")) + "}\n]}\n");
  const trace::ClassReadResult back = trace::ReadClassJson(json);
  ASSERT_TRUE(back.Ok()) << back.Error;
  EXPECT_EQ(back.Class.Settings, c.Settings);
  // An ASSERT, because the loop below indexes three students and would read past the end of a
  // shorter list.
  ASSERT_EQ(back.Class.Students.Students().size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(back.Class.Students.Students()[i].Name, c.Students.Students()[i].Name);
    EXPECT_EQ(back.Class.Students.Students()[i].Line, c.Students.Students()[i].Line);
    EXPECT_EQ(back.Class.Students.Students()[i].Seed, c.Students.Students()[i].Seed);
  }
  // Blanks, another order of members and escapes are read as well.
  const std::string spaced =
      " \xEF\xBB\xBF{ \"students\" : [ { \"seed\" : 1282643867 , \"name\" : \"\\u0041nna\" , "
      "\"line\" : 2 } ] , \"lang\":\"ru\",\"runs\":1,\"questions\":10,\"max_segment_kb\":16,"
      "\"memory_kb\":100,\"max_duration\":500,\"processes\":5,\"code\":\"V1-n5-d500-m100-s16-"
      "q10-r1-ru\",\"format\":\"vorlik-class/1\" }\r\n";
  EXPECT_FALSE(trace::ReadClassJson(spaced).Ok()); // a BOM after a blank is not a BOM
  const trace::ClassReadResult r2 = trace::ReadClassJson(spaced.substr(1));
  ASSERT_TRUE(r2.Ok()) << r2.Error;
  EXPECT_EQ(r2.Class.Students.Students()[0].Name, "Anna");
}

TEST(ClassFile, RefusesFaults) {
  std::string good;
  trace::AppendClassJson(good, SmallClass());
  // Returns a copy of the good document with the first occurrence of one text replaced. If that
  // text is not there, the expectation fails and replace throws out_of_range, so a row cannot pass
  // quietly on an unchanged document.
  const auto with = [&](std::string_view from, std::string_view to) {
    std::string s = good;
    const std::size_t at = s.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return s.replace(at, from.size(), to);
  };
  struct Case {
    std::string Text;
    std::string Error;
  };
  const Case cases[] = {
      {"", "ends early"},
      {"[]", "not a JSON object"},
      {good + "x", "text after the document"},
      {with("\"runs\":2,", ""), "lacks the member \"runs\""},
      {with("\"runs\":2,", "\"runs\":2,\"runs\":2,"), "member \"runs\" twice"},
      {with("\"runs\":2,", "\"runs\":2,\"extra\":1,"), "unknown member \"extra\""},
      {with("vorlik-class/1", "vorlik-class/2"), "\"format\" must be"},
      {with("\"runs\":2", "\"runs\":3"), "disagrees with its settings, V1-n3-d200-m40-s8-q4-r3-en"},
      {with("\"runs\":2", "\"runs\":-2"), "a value other than"},
      {with("\"runs\":2", "\"runs\":2.5"), "a '}' is missing"},
      {with("\"runs\":2", "\"runs\":99999999999"), "not an integer from 0"},
      {with("-q4-", "-q0-"), "q must be 1 to 50"},
      {with("\"Anna\",\"seed\":", "\"Anna\",\"seed\":1,\"x\":"), "student 1 of the class has"},
      {with("\"name\":\"Anna\"", "\"name\":\"Anna \""), "not normalised"},
      {with("\"name\":\"Anna\"", "\"name\":\"An\\ufffena\""), "noncharacter U+FFFE"},
      {with("\"name\":\"Anna\"", "\"name\":\"\\ud800\""), "lone surrogate"},
      {with("\"name\":\"Ёлкин\"", "\"name\":\"Anna\""), "is that of line 1 as well"},
      {with("\"line\":3", "\"line\":1"), "the lines must go up"},
      {with("\"seed\":" + std::to_string(trace::StudentSeed("Anna")), "\"seed\":7"),
       "the seed 7 is not the name's"},
      {std::string(20, '[') + std::string(20, ']'), "nested too deep"},
  };
  for (const Case& c : cases) {
    const trace::ClassReadResult r = trace::ReadClassJson(c.Text);
    EXPECT_FALSE(r.Ok()) << c.Text;
    EXPECT_NE(r.Error.find(c.Error), std::string::npos) << c.Text << "\n-> " << r.Error;
  }
}

} // namespace
} // namespace vorlik::test
