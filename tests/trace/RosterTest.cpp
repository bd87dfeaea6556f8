// Names of a class: normalising (blanks, NFC), the names refused, reading a roster file,
// finding a student and the nearest name for a message.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "trace/Quiz.h"
#include "trace/Roster.h"
#include "trace/Unicode.h"

namespace vorlik::test {
namespace {

// "Ё" composed (U+0401) and as Е (U+0415) with a combining diaeresis (U+0308), as macOS
// keyboards type it.
const std::string kYoComposed = "\xD0\x81";
const std::string kYoDecomposed = "\xD0\x95\xCC\x88";

TEST(Roster, NormalizeName) {
  struct Case {
    std::string Given;
    std::string Normal;
  };
  const Case cases[] = {
      {"Anna", "Anna"},
      {"  Anna\t", "Anna"},
      {"\xC2\xA0"
       "Anna\xE3\x80\x80",
       "Anna"},                   // no-break and ideographic spaces
      {"Anna  Lee", "Anna  Lee"}, // inner blanks stay
      {kYoDecomposed + "лкин", kYoComposed + "лкин"},
      {kYoComposed + "лкин", kYoComposed + "лкин"},
      {"e\xCC\x81", "\xC3\xA9"},                    // é
      {"\xE2\x84\xAB", "\xC3\x85"},                 // Å (angstrom sign) is a singleton
      {"a\xCC\x95\xCC\x81", "\xC3\xA1\xCC\x95"},    // reordered: class 230 before class 232
      {"\xE1\x84\x80\xE1\x85\xA1", "\xEA\xB0\x80"}, // Hangul L + V = 가
      {"\xE0\xA5\x98", "\xE0\xA4\x95\xE0\xA4\xBC"}, // क़ is excluded from composition
      {"\xC3", "\xC3"},                             // not UTF-8: left as it is
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trace::NormalizeName(c.Given), c.Normal) << c.Given;
  }
  // The seed follows the name as compared, so a name already in NFC keeps its seed.
  EXPECT_EQ(trace::StudentSeed(trace::NormalizeName(kYoDecomposed + "лкин")),
            trace::StudentSeed(kYoComposed + "лкин"));
}

TEST(Roster, NameProblem) {
  struct Case {
    std::string Name;
    std::string Problem; // a part of the message; empty: accepted
  };
  const Case cases[] = {
      {"Ivanova A.", ""},
      {"Иванова Анна", ""},
      {" Anna ", ""},
      {std::string(200, 'x'), ""},
      {std::string(201, 'x'), "201 bytes"},
      {"   ", "empty"},
      {"a\tb", "control character U+0009"},
      {"a\xC2\x85", "control character U+0085"},
      {"a\xE2\x80\xA8", "control character U+2028"},
      {"a\xEF\xBF\xBE", "noncharacter U+FFFE"},
      {"a\xEF\xBF\xBF", "noncharacter U+FFFF"},
      {"a\xEF\xB7\x90", "noncharacter U+FDD0"},
      {"a\xF0\x9F\xBF\xBE", "noncharacter U+1FFFE"},
      {"An\xE2\x80\x8Bna", "invisible mark U+200B"},
      {"Anna\xE2\x80\xAE", "invisible mark U+202E"},
      {"\xEF\xBB\xBF"
       "Anna",
       "invisible mark U+FEFF"},
      {"\xC0\xAF", "not valid UTF-8"},
      {"\xED\xA0\x80", "not valid UTF-8"},
  };
  for (const Case& c : cases) {
    const std::string why = trace::NameProblem(c.Name);
    if (c.Problem.empty()) {
      EXPECT_EQ(why, "") << c.Name;
    } else {
      EXPECT_NE(why.find(c.Problem), std::string::npos) << c.Name << ": " << why;
    }
    EXPECT_EQ(trace::IsStudentName(c.Name), c.Problem.empty()) << c.Name;
  }
}

TEST(Roster, ReadsAFile) {
  const trace::RosterReadResult r = trace::ReadRoster(
      "\xEF\xBB\xBFИванова Анна\r\n\r\n  Petrov, Ivan \r\n" + kYoDecomposed + "лкин");
  ASSERT_TRUE(r.Ok());
  const auto& s = r.Students.Students();
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].Line, 1u);
  EXPECT_EQ(s[0].Name, "Иванова Анна");
  EXPECT_EQ(s[1].Line, 3u);
  EXPECT_EQ(s[1].Name, "Petrov, Ivan");
  EXPECT_EQ(s[2].Line, 4u);
  EXPECT_EQ(s[2].Name, kYoComposed + "лкин");
  EXPECT_EQ(s[2].Seed, trace::StudentSeed(kYoComposed + "лкин"));

  EXPECT_EQ(r.Students.Find(kYoComposed + "лкин "), &s[2]);
  EXPECT_EQ(r.Students.Find("Petrov Ivan"), nullptr);
  EXPECT_EQ(r.Students.Closest("Petrov Ivan"), &s[1]);
  EXPECT_EQ(r.Students.Closest("Ивановa Анна"), &s[0]); // a Latin a
  EXPECT_EQ(r.Students.Closest("Елкин"), &s[2]);
  EXPECT_EQ(trace::NameDistance("Елкин", kYoComposed + "лкин"), 1u);
}

TEST(Roster, RefusesBadLines) {
  struct Case {
    std::string Text;
    std::vector<trace::RosterProblem> Problems;
  };
  const Case cases[] = {
      {"Anna\nLee\n Anna\n", {{3, "the name is the same as that of line 1 once normalised"}}},
      {"Anna\n" + kYoComposed + "\n" + kYoDecomposed + "\n",
       {{3, "the name is the same as that of line 2 once normalised"}}},
      {"Anna\nLe\xEF\xBF\xBE"
       "e\nBob\x1B\n",
       {{2, "the name holds the noncharacter U+FFFE"},
        {3, "the name holds the control character U+001B"}}},
      {"", {{0, "the roster holds no name"}}},
      {"\n \r\n", {{0, "the roster holds no name"}}},
      {std::string(10'001, '\n'), {{0, "the roster has more than 10000 lines"}}},
  };
  for (const Case& c : cases) {
    const trace::RosterReadResult r = trace::ReadRoster(c.Text);
    ASSERT_EQ(r.Problems.size(), c.Problems.size()) << c.Text;
    for (std::size_t i = 0; i < c.Problems.size(); ++i) {
      EXPECT_EQ(r.Problems[i].Line, c.Problems[i].Line) << c.Text;
      EXPECT_EQ(r.Problems[i].Message, c.Problems[i].Message) << c.Text;
    }
    EXPECT_TRUE(r.Students.Empty());
  }
}

} // namespace
} // namespace vorlik::test
