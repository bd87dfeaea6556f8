// The readers of a class, which come from outside: a roster, a class.json and a settings
// code. Any bytes give a result or a reason, never a crash; what is read is valid, and it
// reads back the same once written again. The first byte chooses the reader.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tests/fuzz/FuzzSupport.h"
#include "trace/ClassFile.h"
#include "trace/Quiz.h"
#include "trace/Roster.h"
#include "trace/Unicode.h"

namespace {

void CheckRoster(const vorlik::trace::Roster& roster) {
  for (const vorlik::trace::RosterEntry& e : roster.Students()) {
    vorlik::fuzz::Check(vorlik::trace::NameProblem(e.Name).empty(), "a roster name is valid");
    vorlik::fuzz::Check(vorlik::trace::NormalizeName(e.Name) == e.Name,
                        "a roster name is normalised");
    vorlik::fuzz::Check(vorlik::trace::ToNfc(e.Name) == e.Name, "NFC is stable");
    vorlik::fuzz::Check(e.Seed == vorlik::trace::StudentSeed(e.Name), "the seed is the name's");
    vorlik::fuzz::Check(roster.Find(e.Name) == &e, "a name finds its student");
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 3) {
  case 0: {
    const vorlik::trace::RosterReadResult r = vorlik::trace::ReadRoster(bytes);
    vorlik::fuzz::Check(r.Ok() != r.Students.Empty(), "a roster is read or refused");
    CheckRoster(r.Students);
    if (!r.Students.Empty()) {
      vorlik::fuzz::Check(r.Students.Closest(bytes) != nullptr, "a closest name exists");
    }
    break;
  }
  case 1: {
    const vorlik::trace::ClassReadResult r = vorlik::trace::ReadClassJson(bytes);
    if (!r.Ok()) {
      break;
    }
    CheckRoster(r.Class.Students);
    std::string again;
    vorlik::trace::AppendClassJson(again, r.Class);
    const vorlik::trace::ClassReadResult back = vorlik::trace::ReadClassJson(again);
    vorlik::fuzz::Check(back.Ok() && back.Class.Settings == r.Class.Settings &&
                            back.Class.Students.Students().size() ==
                                r.Class.Students.Students().size(),
                        "a class reads back as it was written");
    break;
  }
  default: {
    std::string error;
    const auto settings = vorlik::trace::ParseSettingsCode(bytes, &error);
    vorlik::fuzz::Check(settings.has_value() == error.empty(), "a code is read or refused");
    if (settings) {
      vorlik::fuzz::Check(
          vorlik::trace::ParseSettingsCode(vorlik::trace::SettingsCode(*settings)) == settings,
          "a code reads back as it was written");
    }
  }
  }
  return 0;
}
