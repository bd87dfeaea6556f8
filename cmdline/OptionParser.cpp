#include "cmdline/OptionParser.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "cmdline/Printable.h"

namespace vorlik::cmdline {
namespace {

constexpr std::size_t kHelpWidth = 79;
/// A blank at which the help text is not wrapped.
constexpr char kNoBreak = '\x1f';

/// "-n/--processes", or "--seed" for a long-only option: how messages name an option.
std::string Spelling(const OptionSpec& s) {
  std::string text = s.Short != 0 ? std::string{'-', s.Short, '/'} : std::string();
  return text.append("--").append(s.Long);
}

std::string RangeText(const OptionSpec& s) {
  return "from " + std::to_string(s.Min) + " to " + std::to_string(s.Max);
}

/// "ru or en".
std::string ChoiceText(const OptionSpec& s) {
  std::string text;
  for (const std::string_view c : s.Choices) {
    text.append(text.empty() ? "" : " or ").append(c);
  }
  return text;
}

// The bytes of the character at the start of text: a whole UTF-8 sequence where its lead
// byte announces one, so that a message shows a letter rather than half of one.
std::size_t CharacterSize(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const std::size_t n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  return std::min(n, text.size());
}

/// Checks the value of s (none when the command line ended first) and puts it into v;
/// returns the message when it is missing or not acceptable. A number is digits only (no
/// sign, blank or base prefix), and one beyond the range, however long, is refused rather
/// than wrapped.
std::string Check(const OptionSpec& s, std::optional<std::string_view> value, OptionValue& v) {
  if (s.Kind == Takes::Number) {
    if (!value) {
      return "option " + Spelling(s) + " needs a value " + RangeText(s);
    }
    std::uint64_t n = 0;
    const char* end = value->data() + value->size();
    if (value->empty() ||
        !std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; }) ||
        std::from_chars(value->data(), end, n).ec != std::errc{} || n < s.Min || n > s.Max) {
      return Spelling(s) + ": " + Quoted(*value) + " is not an integer " + RangeText(s);
    }
    v.Number = static_cast<std::uint32_t>(n);
  } else if (s.Kind == Takes::Choice) {
    if (!value) {
      return "option " + Spelling(s) + " needs a value, " + ChoiceText(s);
    }
    const auto c = std::find(s.Choices.begin(), s.Choices.end(), *value);
    if (c == s.Choices.end()) {
      return Spelling(s) + ": " + Quoted(*value) + " is not " + ChoiceText(s);
    }
    v.Number = static_cast<std::uint32_t>(c - s.Choices.begin());
  } else if (!value || value->empty()) {
    // A text that is not a file ("NAME") is asked for by its own name.
    std::string what = s.Argument == "FILE" ? "file name" : std::string(s.Argument);
    std::transform(what.begin(), what.end(), what.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
    return "option " + Spelling(s) + " needs a " + what;
  }
  v.Text = *value;
  return {};
}

/// The entry that name (a long name without "--", typed as typed) stands for: an exact name,
/// or the one name that it begins. Sets error when there is none or more than one.
std::size_t FindLong(std::span<const OptionSpec> table, std::string_view name,
                     std::string_view typed, std::string& error) {
  std::vector<std::size_t> candidates;
  for (std::size_t i = 0; i < table.size(); ++i) {
    if (table[i].Long == name) {
      return i;
    }
    if (!name.empty() && table[i].Long.starts_with(name)) {
      candidates.push_back(i);
    }
  }
  if (candidates.size() == 1) {
    return candidates.front();
  }
  if (candidates.empty()) {
    error = "unknown option " + Quoted(typed) + "; see --help";
    return 0;
  }
  error = "option " + Quoted(typed) + " is ambiguous; it could be";
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    error += i == 0 ? " --" : i + 1 == candidates.size() ? " or --" : ", --";
    error += table[candidates[i]].Long;
  }
  return 0;
}

/// Appends text to out, wrapped at kHelpWidth, every line but the first indented by indent;
/// column is where out's last line ends.
void AppendWrapped(std::string& out, std::string_view text, std::size_t indent,
                   std::size_t column) {
  while (!text.empty()) {
    const std::size_t room = kHelpWidth - column;
    std::size_t cut = text.size();
    if (cut > room) {
      cut = text.rfind(' ', room);
      if (cut == std::string_view::npos || cut == 0) {
        cut = text.find(' ');
        cut = cut == std::string_view::npos ? text.size() : cut;
      }
    }
    const std::size_t start = out.size();
    out.append(text.substr(0, cut));
    std::replace(out.begin() + static_cast<std::ptrdiff_t>(start), out.end(), kNoBreak, ' ');
    text.remove_prefix(cut);
    while (text.starts_with(' ')) {
      text.remove_prefix(1);
    }
    if (!text.empty()) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
    }
  }
  out += '\n';
}

} // namespace

std::string ParseArguments(int argc, const char* const* argv, std::span<const OptionSpec> table,
                           const std::function<void(std::size_t, const OptionValue&)>& store) {
  bool operandsOnly = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Stores entry k with its value: glued, or else the next argument.
    const auto take = [&](std::size_t k, std::optional<std::string_view> glued) {
      if (table[k].Kind == Takes::Nothing) {
        store(k, {});
        return std::string();
      }
      if (!glued && i + 1 < argc) {
        glued = argv[++i];
      }
      OptionValue v;
      std::string error = Check(table[k], glued, v);
      if (error.empty()) {
        store(k, v);
      }
      return error;
    };
    if (operandsOnly || arg.size() < 2 || arg[0] != '-') {
      return "unexpected argument " + Quoted(arg) + "; see --help";
    }
    if (arg == "--") {
      operandsOnly = true;
      continue;
    }
    if (arg[1] == '-') {
      const std::size_t eq = arg.find('=');
      const std::string_view typed = arg.substr(0, eq);
      std::string error;
      const std::size_t k = FindLong(table, typed.substr(2), typed.size() > 2 ? typed : arg, error);
      if (!error.empty()) {
        return error;
      }
      if (eq != std::string_view::npos && table[k].Kind == Takes::Nothing) {
        return "option " + Quoted(typed) + " takes no value";
      }
      error =
          take(k, eq == std::string_view::npos ? std::nullopt : std::optional(arg.substr(eq + 1)));
      if (!error.empty()) {
        return error;
      }
      continue;
    }
    for (std::size_t c = 1; c < arg.size(); ++c) {
      const auto s = std::find_if(table.begin(), table.end(),
                                  [&](const OptionSpec& o) { return o.Short == arg[c]; });
      if (s == table.end()) {
        const std::string typed =
            std::string(1, '-').append(arg.substr(c, CharacterSize(arg.substr(c))));
        return "unknown option " + Quoted(typed) + "; see --help";
      }
      const std::string error =
          take(static_cast<std::size_t>(s - table.begin()),
               c + 1 < arg.size() ? std::optional(arg.substr(c + 1)) : std::nullopt);
      if (!error.empty()) {
        return error;
      }
      if (s->Kind != Takes::Nothing) {
        break; // the rest of the cluster was its value
      }
    }
  }
  return {};
}

std::string OptionHelp(std::span<const OptionSpec> table, std::span<const std::string> defaults,
                       std::size_t hang) {
  std::vector<std::string> lefts;
  std::size_t column = 0;
  for (const OptionSpec& s : table) {
    std::string left = s.Short != 0 ? std::string{' ', ' ', '-', s.Short, ',', ' '} : "      ";
    left.append("--").append(s.Long);
    if (!s.Argument.empty()) {
      left.append("=").append(s.Argument);
    }
    column = std::max(column, left.size() + 2);
    lefts.push_back(std::move(left));
  }
  std::string text;
  for (std::size_t i = 0; i < table.size(); ++i) {
    const OptionSpec& s = table[i];
    std::string help(s.Help);
    if (s.Kind == Takes::Number) {
      help.append(" ").append(std::to_string(s.Min)).append(1, kNoBreak).append("to");
      help.append(1, kNoBreak).append(std::to_string(s.Max));
    }
    if (!defaults[i].empty()) {
      help.append(" (default").append(1, kNoBreak).append(defaults[i]).append(")");
    }
    help += s.Note;
    text += lefts[i];
    text.append(column - lefts[i].size(), ' ');
    AppendWrapped(text, help, column + hang, column);
  }
  return text;
}

std::string Wrapped(std::string_view paragraph) {
  std::string text;
  AppendWrapped(text, paragraph, 0, 0);
  return text;
}

std::string Quoted(std::string_view typed) {
  std::string text(1, '\'');
  text += Printable(typed);
  text += '\'';
  return text;
}

} // namespace vorlik::cmdline
