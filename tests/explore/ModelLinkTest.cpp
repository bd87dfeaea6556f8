// The model's link form: read, refused, written and read back.
#include "explore/ModelLink.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vorlik::test {
namespace {

using explore::FormatModelLink;
using explore::ParseModelLink;
using trace::Language;

// The default quantum is the max duration divided by 20, here 500 / 20 = 25; the link and caption
// cases below depend on it.
constexpr SimParams kParams{5, 500, 100, 16}; // quantum 25 by default

TEST(ModelLink, ReadsEachPolicyInAnyOrder) {
  struct Case {
    const char* Text;
    Model Expected;
  };
  // A key that the text leaves out keeps the default of Model, so "scheduler:rr" equals an empty
  // Model. An absent quantum stays nullopt, since the parser gets no parameters to derive it from.
  // Both ends of the quantum's range, 1 and 1000000, are accepted, and leading zeros are ignored:
  // "007" is 7.
  const Case cases[] = {
      {"scheduler:sjf", Model{Scheduler::Sjf, std::nullopt, DispatchRule::Design,
                              MemoryRule::Design, FitRule::First}},
      {"scheduler:rr", {}},
      {"quantum:1",
       Model{Scheduler::RoundRobin, 1, DispatchRule::Design, MemoryRule::Design, FitRule::First}},
      {"quantum:1000000", Model{Scheduler::RoundRobin, 1000000, DispatchRule::Design,
                                MemoryRule::Design, FitRule::First}},
      {"quantum:007",
       Model{Scheduler::RoundRobin, 7, DispatchRule::Design, MemoryRule::Design, FitRule::First}},
      {"dispatch:sound", Model{Scheduler::RoundRobin, std::nullopt, DispatchRule::Sound,
                               MemoryRule::Design, FitRule::First}},
      {"memory-model:sound", Model{Scheduler::RoundRobin, std::nullopt, DispatchRule::Design,
                                   MemoryRule::Sound, FitRule::First}},
      {"fit:worst,memory-model:sound",
       Model{Scheduler::RoundRobin, std::nullopt, DispatchRule::Design, MemoryRule::Sound,
             FitRule::Worst}},
      {"quantum:9,scheduler:srtf,dispatch:design",
       Model{Scheduler::Srtf, 9, DispatchRule::Design, MemoryRule::Design, FitRule::First}},
  };
  for (const Case& c : cases) {
    const explore::ModelLinkResult r = ParseModelLink(c.Text, Language::English);
    // Stops here on a refusal, because the next line dereferences the policy.
    ASSERT_TRUE(r.Policy) << c.Text << ": " << r.Error;
    EXPECT_EQ(*r.Policy, c.Expected) << c.Text;
    EXPECT_EQ(r.Error, "");
  }
}

TEST(ModelLink, RefusesWithTheReasonInEitherLanguage) {
  struct Case {
    const char* Text;
    const char* English; // a part of the reason
    const char* Russian;
  };
  // Rules between keys hold in either order: a quantum is refused with fcfs or sjf whether it
  // comes before or after the scheduler. A fit is refused without memory-model:sound even when it
  // is the default, first. A trailing comma counts as one more, empty key, and a key without a
  // colon has an empty value. 1000001 is a number out of range, while 99999999999, too large for
  // 32 bits, gets the reason for text that is no whole number.
  const Case cases[] = {
      {"", "the model is empty", "модель пуста"},
      {"sched:rr", "has no \"sched\"", "нет «sched»"},
      {"scheduler", "\"\" is none of rr, fcfs, sjf, srtf", "не одно из rr, fcfs, sjf, srtf"},
      {"scheduler:RR", "\"RR\" is none of", "«RR»"},
      {"scheduler:sjf,scheduler:rr", "names scheduler twice", "дважды указано scheduler"},
      {"scheduler:sjf,", "has no \"\"", "нет «»"},
      {"quantum:0", "from 1–1000000", "от 1–1000000"},
      {"quantum:1000001", "quantum \"1000001\"", "квант «1000001»"},
      {"quantum:99999999999", "is not a whole number", "не целое число"},
      {"quantum:-5", "is not a whole number", "не целое число"},
      {"quantum:+5", "is not a whole number", "не целое число"},
      {"dispatch:fair", "none of design, sound", "не одно из design, sound"},
      {"memory-model:sound,fit:any", "none of first, next, best, worst", "first, next"},
      {"fit:best", "only memory-model:sound has", "только при memory-model:sound"},
      {"memory-model:design,fit:first", "only memory-model:sound has", "memory-model:sound"},
      {"scheduler:fcfs,quantum:5", "fcfs keeps the processor", "fcfs не отдаёт процессор"},
      {"quantum:5,scheduler:sjf", "sjf keeps the processor", "sjf не отдаёт"},
      {"scheduler:sjf\x01", "is none of", "не одно из"},
  };
  for (const Case& c : cases) {
    const explore::ModelLinkResult en = ParseModelLink(c.Text, Language::English);
    EXPECT_FALSE(en.Policy) << c.Text;
    EXPECT_NE(en.Error.find(c.English), std::string::npos) << c.Text << ": " << en.Error;
    const explore::ModelLinkResult ru = ParseModelLink(c.Text, Language::Russian);
    EXPECT_FALSE(ru.Policy) << c.Text;
    EXPECT_NE(ru.Error.find(c.Russian), std::string::npos) << c.Text << ": " << ru.Error;
  }
  // A long value is quoted cut short.
  const std::string longName(500, 'x');
  // The name alone has 500 characters, so a message under 120 can't hold it whole.
  EXPECT_LT(ParseModelLink("scheduler:" + longName, Language::English).Error.size(), 120u);
}

TEST(ModelLink, WritesTheNormalFormThatReadsBackToAModelThatPlaysAlike) {
  struct Case {
    Model Policy;
    const char* Link;
  };
  // The normal form drops what changes nothing under kParams: a quantum of 25 is the default, and
  // a fit has no effect under the design memory rule, so both give an empty link, while 24 is
  // written. Keys come out in a fixed order: scheduler, quantum, dispatch, memory-model, fit.
  const Case cases[] = {
      {{}, ""},
      {Model{Scheduler::RoundRobin, 25, DispatchRule::Design, MemoryRule::Design, FitRule::First},
       ""}, // 500 / 20
      {Model{Scheduler::RoundRobin, std::nullopt, DispatchRule::Design, MemoryRule::Design,
             FitRule::Best},
       ""},
      {Model{Scheduler::Fcfs, std::nullopt, DispatchRule::Design, MemoryRule::Design,
             FitRule::First},
       "scheduler:fcfs"},
      {Model{Scheduler::RoundRobin, 24, DispatchRule::Design, MemoryRule::Design, FitRule::First},
       "quantum:24"},
      {Model{Scheduler::RoundRobin, std::nullopt, DispatchRule::Design, MemoryRule::Sound,
             FitRule::First},
       "memory-model:sound"},
      {Model{Scheduler::RoundRobin, std::nullopt, DispatchRule::Design, MemoryRule::Sound,
             FitRule::Next},
       "memory-model:sound,fit:next"},
      {Model{Scheduler::Srtf, 3, DispatchRule::Sound, MemoryRule::Sound, FitRule::Worst},
       "scheduler:srtf,quantum:3,dispatch:sound,memory-model:sound,fit:worst"},
  };
  for (const Case& c : cases) {
    const std::string link = FormatModelLink(c.Policy, kParams);
    EXPECT_EQ(link, c.Link);
    // An empty link stands for the design model and is not read back, because ParseModelLink
    // refuses empty text.
    if (link.empty()) {
      EXPECT_TRUE(IsDesignModel(c.Policy, kParams));
      continue;
    }
    const explore::ModelLinkResult back = ParseModelLink(link, Language::English);
    ASSERT_TRUE(back.Policy) << link;
    // Both sides are normalized, since a link may leave out settings that have no effect and the
    // models need only play alike.
    EXPECT_EQ(Normalized(*back.Policy, kParams), Normalized(c.Policy, kParams)) << link;
  }
}

TEST(ModelLink, CaptionNamesThePoliciesThatApply) {
  // The design model has no caption.
  EXPECT_EQ(explore::ModelCaption({}, kParams, Language::English), "");
  // The unset quantum is shown as the 25 ms derived from kParams, and the fit is left out because
  // the memory rule is design.
  EXPECT_EQ(explore::ModelCaption(Model{Scheduler::Srtf, std::nullopt, DispatchRule::Design,
                                        MemoryRule::Design, FitRule::First},
                                  kParams, Language::English),
            "model: scheduler srtf, quantum 25 ms, dispatch after a removal design, memory design");
  // The reverse case: sjf keeps the processor, so no quantum is named, while the sound memory rule
  // brings in the fit.
  EXPECT_EQ(explore::ModelCaption(Model{Scheduler::Sjf, std::nullopt, DispatchRule::Design,
                                        MemoryRule::Sound, FitRule::Best},
                                  kParams, Language::Russian),
            "модель: планировщик «кратчайший первым», выбор после удаления «исходный», память "
            "«с адресами», размещение «наилучшая»");
}

} // namespace
} // namespace vorlik::test
