// The window program's command-line parser on any command line: the input's bytes, split
// at NUL bytes, are the arguments after the program name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "tests/fuzz/FuzzSupport.h"
#include "ui/CommandLine.h"

namespace {

using vorlik::fuzz::Check;

constexpr std::size_t kMaxArgs = 64;

vorlik::ui::CommandLineResult Parse(const std::vector<std::string>& args) {
  std::vector<const char*> argv;
  for (const std::string& a : args) {
    argv.push_back(a.c_str());
  }
  argv.push_back(nullptr);
  return vorlik::ui::ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

// A message may be shown on any terminal: one line, no byte that a terminal acts on.
bool Printable(std::string_view message) {
  return std::none_of(message.begin(), message.end(), [](char c) {
    const auto b = static_cast<unsigned char>(c);
    return b < 0x20 || b == 0x7F;
  });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args = {"vorlik"};
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t start = 0; start < bytes.size() && args.size() <= kMaxArgs;) {
    const std::size_t end = std::min(bytes.find('\0', start), bytes.size());
    args.emplace_back(bytes.substr(start, end - start));
    start = end + 1;
  }

  const vorlik::ui::CommandLineResult r = Parse(args);
  const vorlik::ui::CommandLineResult again = Parse(args);
  Check(r.Error == again.Error && r.Options.Seed == again.Options.Seed &&
            r.Options.Help == again.Options.Help && r.Options.Version == again.Options.Version,
        "a second parse of the same line agrees with the first");
  if (!r.Error.empty()) {
    Check(Printable(r.Error), "a usage error holds no control byte");
    return 0;
  }
  // Every argument was an option: nothing is left over as an operand.
  for (std::size_t i = 1; i < args.size(); ++i) {
    Check(!args[i].empty(), "an empty argument is refused");
  }
  if (r.Options.Seed) {
    const std::string digits = std::to_string(*r.Options.Seed);
    Check(std::any_of(args.begin() + 1, args.end(),
                      [&](const std::string& a) { return a.find(digits) != std::string::npos; }),
          "the seed comes from the command line");
  }
  return 0;
}
