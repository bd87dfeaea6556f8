// The model's link form, on any bytes: reading never fails without a reason, and a model
// read back from its written form plays alike, with every standard parameter set.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "explore/ModelLink.h"
#include "tests/fuzz/FuzzSupport.h"

namespace {

using vorlik::fuzz::Check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vorlik;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const trace::Language lang : {trace::Language::English, trace::Language::Russian}) {
    const explore::ModelLinkResult read = explore::ParseModelLink(text, lang);
    Check(read.Policy.has_value() == read.Error.empty(), "a model, or a reason, not both");
    if (!read.Policy) {
      continue;
    }
    const Model& m = *read.Policy;
    Check(!m.Quantum || (*m.Quantum >= kMinQuantum && *m.Quantum <= kMaxQuantum),
          "a quantum within its range");
    for (const SimParams params : {SimParams{5, 500, 100, 16}, SimParams{1, 40, 0, 8}}) {
      const std::string link = explore::FormatModelLink(m, params);
      if (link.empty()) {
        Check(IsDesignModel(m, params), "only the standard model has no link form");
        continue;
      }
      const explore::ModelLinkResult back = explore::ParseModelLink(link, lang);
      Check(back.Policy.has_value(), "the written form reads back");
      Check(Normalized(*back.Policy, params) == Normalized(m, params), "and plays alike");
    }
  }
  return 0;
}
