#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/Model.h"
#include "engine/SimParams.h"
#include "trace/Explain.h"

namespace vorlik::explore {

/// What reading a model's link form gives: the model, or why the text is none.
struct ModelLinkResult {
  std::optional<Model> Policy;
  /// The reason, in the language asked for, when Policy is none.
  std::string Error;
};

/// Reads a model's link form, the runner's model options as `name:value` items joined by
/// commas, each name at most once and in any order: `scheduler:srtf,quantum:10`,
/// `memory-model:sound,fit:best`, `dispatch:sound`. A name left out keeps the standard
/// policy. Refused, with the reason in lang: an empty text, an unknown name or value, a name
/// given twice, a quantum outside kMinQuantum to kMaxQuantum or with fcfs or sjf (which keep
/// the processor until the process ends), and a fit without `memory-model:sound`.
ModelLinkResult ParseModelLink(std::string_view text, trace::Language lang);

/// The link form of model as params play it (its normal form, naming only the policies that
/// are not the standard ones, in the order scheduler, quantum, dispatch, memory-model, fit);
/// empty for a model that plays the standard run (IsDesignModel). ParseModelLink reads it
/// back to a model that plays alike.
std::string FormatModelLink(const Model& model, const SimParams& params);

/// A policy's name in lang: in English the runner's own ("sjf", "sound", "best"), in Russian
/// a word for it ("кратчайший первым", "с адресами", "наилучшая").
std::string_view PolicyName(Scheduler s, trace::Language lang);
std::string_view PolicyName(DispatchRule r, trace::Language lang);
std::string_view PolicyName(MemoryRule r, trace::Language lang);
std::string_view PolicyName(FitRule f, trace::Language lang);

/// One line that names model's policies as params play it, in lang, for the run's caption:
/// "model: scheduler srtf, quantum 10 ms, dispatch after a removal sound, memory sound,
/// fit best" (the quantum only for rr and srtf, the fit only with sound memory), in Russian
/// with the policies' Russian names; empty for a model that plays the standard run.
std::string ModelCaption(const Model& model, const SimParams& params, trace::Language lang);

} // namespace vorlik::explore
