#include "explore/ExperimentText.h"

#include <array>
#include <string_view>

#include "explore/Glossary.h"

namespace vorlik::explore {
namespace {

/// text with its first letter, Latin or Russian, in the other case: lower with toLower,
/// else upper, as the window's QChar::toLower and toUpper do for these words.
std::string ChangeFirstCase(std::string text, bool toLower) {
  if (text.empty()) {
    return text;
  }
  const auto c = static_cast<unsigned char>(text[0]);
  if (c < 0x80) {
    if (toLower && c >= 'A' && c <= 'Z') {
      text[0] = static_cast<char>(c - 'A' + 'a');
    } else if (!toLower && c >= 'a' && c <= 'z') {
      text[0] = static_cast<char>(c - 'a' + 'A');
    }
    return text;
  }
  if (text.size() < 2 || (c != 0xD0 && c != 0xD1)) {
    return text;
  }
  // U+0410 to U+042F (D0 90 to D0 AF) pair with U+0430 to U+044F (D0 B0 to D1 8F).
  const unsigned code = ((c & 0x1F) << 6) | (static_cast<unsigned char>(text[1]) & 0x3F);
  unsigned other = code;
  if (toLower && code >= 0x410 && code <= 0x42F) {
    other = code + 0x20;
  } else if (!toLower && code >= 0x430 && code <= 0x44F) {
    other = code - 0x20;
  }
  text[0] = static_cast<char>(0xC0 | (other >> 6));
  text[1] = static_cast<char>(0x80 | (other & 0x3F));
  return text;
}

constexpr std::array<ExperimentWord, 4> kParamTitles = {
    ExperimentWord::SweepProcesses, ExperimentWord::SweepDuration, ExperimentWord::SweepMemory,
    ExperimentWord::SweepSegment};
constexpr std::array<ExperimentWord, 4> kFixed = {
    ExperimentWord::FixedProcesses, ExperimentWord::FixedDuration, ExperimentWord::FixedMemory,
    ExperimentWord::FixedSegment};

} // namespace

std::string SweepParamTitle(trace::SweepParam param, trace::Language lang) {
  return std::string(ExperimentTerm(kParamTitles[static_cast<std::size_t>(param)]).In(lang));
}

std::string SweepChartTitle(const trace::SweepPlan& plan, std::size_t metric,
                            trace::Language lang) {
  if (plan.Grid.Axes.empty()) {
    return {};
  }
  const trace::SweepParam swept = plan.Grid.Axes[0].Param;
  const std::string what =
      Fill(ExperimentTerm(ExperimentWord::Against).In(lang),
           {MetricTerm(metric).In(lang), ChangeFirstCase(SweepParamTitle(swept, lang), true)});
  // The parameters that stay, in the order of the fields.
  std::string fixed;
  for (std::size_t p = 0; p < kFixed.size(); ++p) {
    if (static_cast<trace::SweepParam>(p) == swept) {
      continue;
    }
    const std::string value =
        std::to_string(trace::SweepParamValue(plan.Base, static_cast<trace::SweepParam>(p)));
    fixed += (fixed.empty() ? "" : ", ") + Fill(ExperimentTerm(kFixed[p]).In(lang), {value});
  }
  return ChangeFirstCase(
      Fill(ExperimentTerm(ExperimentWord::Title).In(lang),
           {what, fixed, std::to_string(plan.Seeds), std::to_string(plan.FirstSeed)}),
      false);
}

} // namespace vorlik::explore
