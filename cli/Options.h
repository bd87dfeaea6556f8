#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cmdline/OptionParser.h"
#include "engine/Model.h"
#include "engine/SimParams.h"
#include "trace/Csv.h"

namespace vorlik::cli {

using cmdline::OptionSpec;
using cmdline::Takes;

/// The language of the --print text.
enum class Language { Russian, English };

/// What the command line asks for.
struct Options {
  SimParams Params;
  std::optional<std::uint32_t> Seed; ///< none: seeded from the UTC clock
  std::uint32_t Runs = 1;
  std::string Output = "vorlik.out";          ///< "-": standard output
  std::string Events;                         ///< --events FILE; empty: none; "-": standard output
  std::string Stats;                          ///< --stats FILE, as Events
  std::string Totals;                         ///< --totals FILE, as Events
  std::string Sweep;                          ///< --sweep GRID; empty: a plain run
  std::uint32_t Seeds = 100;                  ///< --seeds K, runs per point of a sweep
  std::uint32_t Jobs = 0;                     ///< --jobs N; 0: one thread per online core
  std::string SweepSummary;                   ///< --sweep-summary FILE, as Events
  trace::CsvDialect Csv = trace::kRfc4180Csv; ///< --csv-dialect: of Stats, Totals, SweepSummary
  bool CsvGiven = false;                      ///< --csv-dialect was on the command line
  bool Print = false;
  bool Summary = false;
  bool OutputGiven = false; ///< -o was on the command line
  // The exercises (cli/QuizOutputs.h).
  std::uint32_t Quiz = 0; ///< --quiz N: questions of the worksheet; 0: none
  bool Answers = false;   ///< --answers: the worksheet's key
  std::string QuizJson;   ///< --quiz-json FILE, as Events
  std::string Moodle;     ///< --moodle FILE, as Events
  std::string Handout;    ///< --handout FILE: the worksheet as a PDF, as Events
  std::string HandoutKey; ///< --handout-key FILE: its answer key as a PDF, as Events
  std::string Student;    ///< --student NAME; empty: none
  std::string Grade;      ///< --grade FILE; empty: none
  std::string Roster;     ///< --roster FILE: one student's name per line; empty: none
  std::string ClassDir;   ///< --class-dir DIR: where a class's files go; empty: none
  // Grading a class (cli/QuizOutputs.h).
  std::string ClassFile;    ///< --class FILE (a class.json); empty: none
  std::string MarksDetail;  ///< --marks-detail FILE, as Events
  std::string ClassReport;  ///< --class-report FILE, as Events
  unsigned ParamsGiven = 0; ///< bit I: parameter I of kParamSpecs was on the command line
  bool RunsGiven = false;   ///< --runs was on the command line
  bool Explain = false;     ///< --explain: each --print line with its explanation
  Language Lang = Language::Russian;
  bool LangGiven = false; ///< --lang was on the command line
  // The model of the runs (engine/Model.h); the standard unless --scheduler, --quantum,
  // --dispatch or --memory-model choose another.
  vorlik::Model Policy;
  bool FitGiven = false; ///< --fit was on the command line
  bool Help = false;
  bool Version = false;
};

/// True when the options choose a model other than the standard one: the runs are then played
/// by the variant engine.
bool PlaysVariant(const Options& o);
/// The model of a variant's runs in its normal form (RunInfo's Variant), or none.
std::optional<Model> VariantOf(const Options& o);

/// The outcome of parsing: the options, or a one-line message for a usage error.
struct ParseResult {
  Options Opts;
  std::string Error; ///< empty on success; names the option as typed, control bytes escaped
};

/// Parses argv in GNU style: "-n 5", "-n5", "--processes 5", "--processes=5", unique
/// abbreviations of long names ("--proc"), "--" before operands. Every value is checked
/// against its range before anything else happens. The runner takes no operands.
ParseResult ParseOptions(int argc, char** argv);

/// The --help text, made from the options table: a usage line, a short description, one
/// entry per option with its range and default, and the exit status.
std::string UsageText();

/// Every option of the runner, in the order of the help text.
std::vector<OptionSpec> OptionTable();

} // namespace vorlik::cli
