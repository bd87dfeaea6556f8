#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// The GNU-style command line that both programs read, and the help text made from the same
/// table; each program keeps its own table, its own result and its own further checks.
/// Standard library only.
namespace vorlik::cmdline {

/// What an option takes after its name.
enum class Takes {
  Nothing, ///< a switch
  Number,  ///< an unsigned decimal from Min to Max
  File,    ///< a file name (or another text, named by Argument), not empty
  Choice,  ///< one of Choices
};

/// An option as the parser and the help text see it.
struct OptionSpec {
  char Short = 0;             ///< the letter after "-", or 0 for none
  std::string_view Long = {}; ///< the name after "--"
  /// The value's name in the help ("N", "FILE"); empty for a switch.
  std::string_view Argument = {};
  Takes Kind = Takes::Nothing;
  std::uint32_t Min = 0; ///< the accepted range of a number
  std::uint32_t Max = 0;
  std::span<const std::string_view> Choices = {};
  std::string_view Help = {}; ///< what it does; a number's range and the default follow
  std::string_view Note = {}; ///< more help after those ("; without it ...")
};

/// The checked value of an option found on the command line.
struct OptionValue {
  std::string_view Text;    ///< the value as typed; empty for a switch
  std::uint32_t Number = 0; ///< a number, or the index of a choice in Choices
};

/// Parses argv[1] to argv[argc - 1] in GNU style against table: "-n 5", "-n5", clusters of
/// letters ("-hn5", where one that takes a value ends the cluster), "--name V", "--name=V",
/// a unique beginning of a long name (an exact name wins over longer ones), and "--" before
/// operands, of which there are none. A value that is not glued to its option is the next
/// argument, whatever it looks like. Calls store(index into table, value) for each option
/// in turn, and returns the first usage error, or empty. A message names the option as
/// typed (by its full spelling when its value is wrong) and escapes control bytes and
/// anything else a terminal would act on (Printable).
std::string ParseArguments(int argc, const char* const* argv, std::span<const OptionSpec> table,
                           const std::function<void(std::size_t, const OptionValue&)>& store);

/// The option lines of a help text, one entry per option, in help2man's columns: each
/// entry's Help, a number's range, "(default D)" where defaults (one per option) gives a D,
/// and its Note, wrapped at 79 columns; later lines are indented by hang beyond the column
/// where the descriptions start.
std::string OptionHelp(std::span<const OptionSpec> table, std::span<const std::string> defaults,
                       std::size_t hang);

/// paragraph wrapped at 79 columns, each line ending in "\n".
std::string Wrapped(std::string_view paragraph);

/// typed in single quotes, made Printable: how a message shows what the user typed.
std::string Quoted(std::string_view typed);

/// An option of a program whose command line fills a T.
template <class T> struct Option {
  OptionSpec Spec;
  void (*Store)(T&, const OptionValue&) = nullptr;
  std::string (*Default)(const T&) = nullptr; ///< for the help text; none: no default shown
};

/// The specs of table, as ParseArguments and OptionHelp take them.
template <class T> std::vector<OptionSpec> Specs(std::span<const Option<T>> table) {
  std::vector<OptionSpec> specs;
  for (const Option<T>& o : table) {
    specs.push_back(o.Spec);
  }
  return specs;
}

/// ParseArguments, storing each option into target; returns the first usage error, or empty.
template <class T>
std::string ParseInto(T& target, int argc, const char* const* argv,
                      std::span<const Option<std::type_identity_t<T>>> table) {
  return ParseArguments(argc, argv, Specs(table),
                        [&](std::size_t i, const OptionValue& v) { table[i].Store(target, v); });
}

/// OptionHelp for table, with the defaults that it gives for defaults.
template <class T>
std::string OptionHelp(const T& defaults, std::span<const Option<std::type_identity_t<T>>> table,
                       std::size_t hang) {
  std::vector<std::string> texts;
  for (const Option<T>& o : table) {
    texts.push_back(o.Default != nullptr ? o.Default(defaults) : std::string());
  }
  return OptionHelp(Specs(table), texts, hang);
}

} // namespace vorlik::cmdline
