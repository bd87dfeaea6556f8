/*
 * Converts between the text form of a simulation model and a Model, and words a model for display
 * in English or Russian. Parsing takes the text item by item, returns at the first refusal, and
 * leaves the rules that join two items until the last one is read. Writing and captioning both
 * give an empty string when IsDesignModel holds, and otherwise work on the result of Normalized,
 * not on the model passed in. No state outlives a call.
 */
#include "explore/ModelLink.h"

#include <array>
#include <cstdint>

namespace vorlik::explore {
namespace {

using trace::Language;

/// The items of the link form, in the order FormatModelLink writes them.
enum class Item { Scheduler, Quantum, Dispatch, Memory, Fit };
// Indexed by Item's values, so a new item needs its name at the same position here. The size also
// sets how many flags the parser keeps for repeated names.
constexpr std::array<std::string_view, 5> kItemNames = {"scheduler", "quantum", "dispatch",
                                                        "memory-model", "fit"};

// Callers build both texts before one is picked. The result is an owning copy, so the views may
// point into temporaries of the call.
std::string In(Language lang, std::string_view en, std::string_view ru) {
  return std::string(lang == Language::Russian ? ru : en);
}

template <std::size_t N> std::string Choices(const std::array<std::string_view, N>& names) {
  std::string s;
  for (std::size_t i = 0; i < N; ++i) {
    s += i == 0 ? "" : ", ";
    s += names[i];
  }
  return s;
}

/// The value's text as the message quotes it: cut short, so that a long link stays readable.
std::string Quoted(Language lang, std::string_view text) {
  constexpr std::size_t kMax = 40;
  const std::string shown = std::string(text.substr(0, kMax)) + (text.size() > kMax ? "…" : "");
  return lang == Language::Russian ? "«" + shown + "»" : "\"" + shown + "\"";
}

// A refusal carries no model, and a successful parse carries an empty Error.
ModelLinkResult Refuse(std::string error) {
  return {std::nullopt, std::move(error)};
}

// The name has already matched an item, so it goes in bare; the value is raw text from the link,
// so it is quoted and cut.
template <std::size_t N>
std::string BadChoice(Language lang, std::string_view name, std::string_view value,
                      const std::array<std::string_view, N>& names) {
  return In(lang,
            "the model's " + std::string(name) + " " + Quoted(lang, value) + " is none of " +
                Choices(names),
            "значение " + Quoted(lang, value) + " для " + std::string(name) +
                " в модели — не одно из " + Choices(names));
}

/// A quantum written as digits alone, within its range.
std::optional<std::uint32_t> QuantumValue(std::string_view text) {
  // Ten digits make at most 9999999999, so the 64-bit sum below cannot overflow. Leading zeros
  // count towards the length: "0000000010" reads as 10, but one more zero is refused.
  if (text.empty() || text.size() > 10) {
    return std::nullopt;
  }
  std::uint64_t v = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    v = v * 10 + static_cast<std::uint64_t>(c - '0');
  }
  // The range is tested on the 64-bit value, before the narrowing: 4294967297 would otherwise wrap
  // to 1.
  if (v < kMinQuantum || v > kMaxQuantum) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(v);
}

void AppendNumber(std::string& s, std::uint32_t v) {
  s += std::to_string(v);
}

} // namespace

ModelLinkResult ParseModelLink(std::string_view text, Language lang) {
  if (text.empty()) {
    return Refuse(In(lang, "the model is empty", "модель пуста"));
  }
  Model model;
  std::array<bool, kItemNames.size()> seen{};
  // Each pass reads one item and drops it with its comma. From "scheduler:srtf,quantum:10" the
  // first pass takes "scheduler:srtf" and leaves "quantum:10", which has no comma and so ends the
  // loop. A trailing comma leads to one more pass, over an empty item.
  while (true) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    const std::size_t colon = item.find(':');
    const std::string_view name = item.substr(0, colon);
    // An item without a colon gets an empty value. Only the first colon separates, so
    // "quantum:10:5" has the value "10:5", which is refused as not all digits.
    const std::string_view value = colon == std::string_view::npos ? "" : item.substr(colon + 1);
    const std::optional<Item> which = ByPolicyName<Item>(kItemNames, name);
    if (!which) {
      return Refuse(
          In(lang, "the model has no " + Quoted(lang, name) + "; it takes " + Choices(kItemNames),
             "в модели нет " + Quoted(lang, name) + "; в ней есть " + Choices(kItemNames)));
    }
    const auto index = static_cast<std::size_t>(*which);
    // A repeat is refused even when both values agree, before its value is looked at.
    if (seen[index]) {
      return Refuse(In(lang, "the model names " + std::string(name) + " twice",
                       "в модели дважды указано " + std::string(name)));
    }
    seen[index] = true;
    switch (*which) {
    case Item::Scheduler: {
      const auto v = ByPolicyName<Scheduler>(kSchedulerNames, value);
      if (!v) {
        return Refuse(BadChoice(lang, name, value, kSchedulerNames));
      }
      model.Sched = *v;
      break;
    }
    case Item::Quantum: {
      const auto v = QuantumValue(value);
      if (!v) {
        const std::string range = std::to_string(kMinQuantum) + "–" + std::to_string(kMaxQuantum);
        return Refuse(
            In(lang,
               "the model's quantum " + Quoted(lang, value) + " is not a whole number of ms " +
                   "from " + range,
               "квант " + Quoted(lang, value) + " в модели — не целое число мсек от " + range));
      }
      model.Quantum = *v;
      break;
    }
    case Item::Dispatch: {
      const auto v = ByPolicyName<DispatchRule>(kRuleNames, value);
      if (!v) {
        return Refuse(BadChoice(lang, name, value, kRuleNames));
      }
      model.Dispatch = *v;
      break;
    }
    case Item::Memory: {
      const auto v = ByPolicyName<MemoryRule>(kRuleNames, value);
      if (!v) {
        return Refuse(BadChoice(lang, name, value, kRuleNames));
      }
      model.Memory = *v;
      break;
    }
    case Item::Fit: {
      const auto v = ByPolicyName<FitRule>(kFitNames, value);
      if (!v) {
        return Refuse(BadChoice(lang, name, value, kFitNames));
      }
      model.Fit = *v;
      break;
    }
    }
    if (comma == std::string_view::npos) {
      break;
    }
    text.remove_prefix(comma + 1);
  }
  // Tested after the loop because items come in any order: "fit:best,memory-model:sound" is valid
  // although the fit comes first. The flag tells a fit that was written from one left at its
  // default, so "fit:first" without sound memory is refused too.
  if (seen[static_cast<std::size_t>(Item::Fit)] && !KeepsAddresses(model.Memory)) {
    return Refuse(In(lang,
                     "the model's fit places segments at addresses, which only "
                     "memory-model:sound has",
                     "размещение (fit) в модели ставит сегменты по адресам, а они есть только "
                     "при memory-model:sound"));
  }
  // This also has to wait for the whole text: in "quantum:10,scheduler:sjf" the conflict shows
  // only at the second item.
  if (model.Quantum && !UsesQuantum(model.Sched)) {
    const std::string sched(NameOf(model.Sched));
    return Refuse(In(lang,
                     "the model's quantum sets the time slice of rr and srtf; " + sched +
                         " keeps the processor until the process ends",
                     "квант в модели задаёт срез времени rr и srtf; " + sched +
                         " не отдаёт процессор, пока процесс не завершится"));
  }
  return {model, {}};
}

std::string FormatModelLink(const Model& model, const SimParams& params) {
  // ParseModelLink refuses an empty text, so a caller must treat this result as "no model given"
  // and not pass it back.
  if (IsDesignModel(model, params)) {
    return {};
  }
  const Model m = Normalized(model, params);
  std::string s;
  // The comma goes before an item, and only when something is already written, so the text never
  // starts or ends with one.
  const auto add = [&s](Item item, std::string_view value) {
    s += s.empty() ? "" : ",";
    s += kItemNames[static_cast<std::size_t>(item)];
    s += ':';
    s += value;
  };
  if (m.Sched != Scheduler::RoundRobin) {
    add(Item::Scheduler, NameOf(m.Sched));
  }
  // The scheduler is not tested here: a quantum that Normalized left with fcfs or sjf would give a
  // text that ParseModelLink refuses.
  if (m.Quantum) {
    add(Item::Quantum, std::to_string(*m.Quantum));
  }
  if (m.Dispatch != DispatchRule::Design) {
    add(Item::Dispatch, NameOf(m.Dispatch));
  }
  if (m.Memory != MemoryRule::Design) {
    add(Item::Memory, NameOf(m.Memory));
    // Nested under the memory rule because the parser refuses a fit that stands without sound
    // memory.
    if (m.Fit != FitRule::First) {
      add(Item::Fit, NameOf(m.Fit));
    }
  }
  return s;
}

namespace {

// This table and the three below are indexed by enum value, so their order must follow the enums.
constexpr std::array<std::string_view, 4> kSchedulerNamesRu = {
    "круговой", "в порядке поступления", "кратчайший первым", "наименьшее оставшееся время"};
constexpr std::array<std::string_view, 2> kDispatchNamesRu = {"исходный", "исправленный"};
constexpr std::array<std::string_view, 2> kMemoryNamesRu = {"счётчик", "с адресами"};
constexpr std::array<std::string_view, 4> kFitNamesRu = {
    "первая подходящая", "следующая подходящая", "наилучшая", "наихудшая"};

// N must cover all of E's values, since the index is not checked. The Russian result points into a
// constant table and stays valid.
template <typename E, std::size_t N>
std::string_view NameIn(E e, Language lang, const std::array<std::string_view, N>& ru) {
  return lang == Language::Russian ? ru[static_cast<std::size_t>(e)] : NameOf(e);
}

} // namespace

std::string_view PolicyName(Scheduler s, Language lang) {
  return NameIn(s, lang, kSchedulerNamesRu);
}
std::string_view PolicyName(DispatchRule r, Language lang) {
  return NameIn(r, lang, kDispatchNamesRu);
}
std::string_view PolicyName(MemoryRule r, Language lang) {
  return NameIn(r, lang, kMemoryNamesRu);
}
std::string_view PolicyName(FitRule f, Language lang) {
  return NameIn(f, lang, kFitNamesRu);
}

std::string ModelCaption(const Model& model, const SimParams& params, Language lang) {
  if (IsDesignModel(model, params)) {
    return {};
  }
  const Model m = Normalized(model, params);
  const bool ru = lang == Language::Russian;
  // The Russian names are phrases: each in quotes.
  const auto name = [&](std::string_view n) {
    return ru ? "«" + std::string(n) + "»" : std::string(n);
  };
  std::string s = ru ? "модель: планировщик " : "model: scheduler ";
  s += name(PolicyName(m.Sched, lang));
  // QuantumOf also takes params, so a number is printed even when the model sets no quantum of its
  // own.
  if (m.Sched == Scheduler::RoundRobin || m.Sched == Scheduler::Srtf) {
    s += ru ? ", квант " : ", quantum ";
    AppendNumber(s, QuantumOf(m, params));
    s += ru ? " мсек" : " ms";
  }
  // Unlike the link form, the caption names the dispatch and memory rules even when they are the
  // standard ones.
  s += ru ? ", выбор после удаления " : ", dispatch after a removal ";
  s += name(PolicyName(m.Dispatch, lang));
  s += ru ? ", память " : ", memory ";
  s += name(PolicyName(m.Memory, lang));
  if (m.Memory == MemoryRule::Sound) {
    s += ru ? ", размещение " : ", fit ";
    s += name(PolicyName(m.Fit, lang));
  }
  return s;
}

} // namespace vorlik::explore
