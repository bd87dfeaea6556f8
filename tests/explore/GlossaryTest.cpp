// The glossary against the window's Russian catalogue: each term is translated there, in its
// context, exactly as the glossary says, so both explorers use the same words.
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "explore/Glossary.h"

namespace vorlik::explore {
namespace {

std::string Decode(std::string_view text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : kEntities) {
      if (text.substr(i, entity.size()) == entity) {
        out += c;
        i += entity.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      out += text[i++];
    }
  }
  return out;
}

/// The text between <tag ...> and </tag> from at on; at moves past it. Empty, with at at
/// npos, when there is none before limit.
std::string Element(const std::string& xml, std::string_view tag, std::size_t& at,
                    std::size_t limit, std::string* attributes = nullptr) {
  std::string open = "<";
  open += tag;
  std::string close = "</";
  close += tag;
  close += '>';
  std::size_t start = xml.find(open, at);
  while (start != std::string::npos && start < limit && xml[start + open.size()] != '>' &&
         xml[start + open.size()] != ' ') {
    start = xml.find(open, start + 1);
  }
  if (start == std::string::npos || start >= limit) {
    at = std::string::npos;
    return {};
  }
  const std::size_t headEnd = xml.find('>', start);
  if (attributes != nullptr) {
    *attributes = xml.substr(start + open.size(), headEnd - start - open.size());
  }
  const std::size_t end = xml.find(close, headEnd);
  at = end + close.size();
  return Decode(std::string_view(xml).substr(headEnd + 1, end - headEnd - 1));
}

/// The finished translations of the catalogue by context and source.
std::map<std::pair<std::string, std::string>, std::string> ReadCatalogue(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string xml = text.str();
  std::map<std::pair<std::string, std::string>, std::string> out;
  for (std::size_t at = xml.find("<context>"); at != std::string::npos;
       at = xml.find("<context>", at)) {
    const std::size_t end = xml.find("</context>", at);
    std::size_t k = at;
    const std::string name = Element(xml, "name", k, end);
    while (k != std::string::npos && k < end) {
      std::size_t message = k;
      Element(xml, "message", message, end);
      if (message == std::string::npos) {
        break;
      }
      const std::string source = Element(xml, "source", k, end);
      std::string attributes;
      const std::string translation = Element(xml, "translation", k, end, &attributes);
      if (attributes.find("type=") == std::string::npos) {
        out[{name, source}] = translation;
      }
      k = message;
    }
    at = end;
  }
  return out;
}

TEST(Glossary, IsTheWindowsRussianCatalogue) {
  const auto catalogue = ReadCatalogue(VORLIK_RU_CATALOGUE);
  ASSERT_GT(catalogue.size(), 100u) << VORLIK_RU_CATALOGUE;
  std::set<std::pair<std::string_view, std::string_view>> seen;
  for (const Term& term : Glossary()) {
    EXPECT_TRUE(seen.insert({term.Context, term.English}).second)
        << term.English << " twice in " << term.Context;
    const auto it = catalogue.find({std::string(term.Context), std::string(term.English)});
    if (it == catalogue.end()) {
      ADD_FAILURE() << "the catalogue does not translate \"" << term.English << "\" in "
                    << term.Context;
      continue;
    }
    EXPECT_EQ(it->second, term.Russian) << term.English;
  }
}

// The words that the explorers had drifted apart on.
TEST(Glossary, SaysTheAgreedWords) {
  using trace::Language;
  EXPECT_EQ(KindTerm(EventKind::SegmentFault).In(Language::Russian), "отказ сегмента");
  EXPECT_EQ(KindTerm(EventKind::SegmentSwapped).In(Language::Russian), "откачка сегмента");
  EXPECT_EQ(KindTerm(EventKind::SegmentSwapped).In(Language::English), "segment-swapped");
  EXPECT_EQ(QuizTerm(QuizWord::Quiz).In(Language::Russian), "Опрос");
  EXPECT_EQ(PlainText(QuizTerm(QuizWord::QuizAction).Russian), "Опрос");
  EXPECT_EQ(PlainText("Save && go"), "Save & go");
}

// Every statistics column has its header, a definition of its own and the unit its values
// are in: the clock's ms for the times, a count for the counters, none for the process and
// its end.
TEST(Glossary, DefinesEveryStatisticWithItsUnit) {
  std::set<std::string_view> definitions;
  for (std::size_t i = 0; i < kStatsColumnCount; ++i) {
    const auto column = static_cast<StatsColumn>(i);
    EXPECT_FALSE(StatsHeaderTerm(column).English.empty()) << i;
    EXPECT_TRUE(definitions.insert(StatsDefinitionTerm(column).English).second) << i;
    EXPECT_EQ(UnitTerm(UnitOf(column)) == nullptr, UnitOf(column) == StatsUnit::None) << i;
  }
  const std::pair<StatsColumn, StatsUnit> cases[] = {
      {StatsColumn::Pid, StatsUnit::None},         {StatsColumn::End, StatsUnit::None},
      {StatsColumn::Created, StatsUnit::Clock},    {StatsColumn::Waiting, StatsUnit::Clock},
      {StatsColumn::Turnaround, StatsUnit::Clock}, {StatsColumn::Turns, StatsUnit::Count},
      {StatsColumn::Swapped, StatsUnit::Count},    {StatsColumn::AddressErrors, StatsUnit::Count},
  };
  for (const auto& [column, unit] : cases) {
    EXPECT_EQ(UnitOf(column), unit) << StatsHeaderTerm(column).English;
  }
  EXPECT_EQ(StatsHeaderTerm(StatsColumn::Cpu).In(trace::Language::Russian), "Процессор");
  EXPECT_TRUE(StatsDefinitionTerm(StatsColumn::Waiting).English.starts_with("Turnaround − CPU"));
}

TEST(Glossary, FillsTheArguments) {
  EXPECT_EQ(Fill("Question %1 of %2, after line %3", {"3", "10", "41"}),
            "Question 3 of 10, after line 41");
  EXPECT_EQ(Fill("%2 then %1", {"a", "b"}), "b then a");
  EXPECT_EQ(Fill("%1 and %2", {"only"}), "only and ");
  EXPECT_EQ(Fill("100% of %", {}), "100% of %");
}

} // namespace
} // namespace vorlik::explore
