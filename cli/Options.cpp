/*
 * Turns the command line into an Options value, or into one message that says why it cannot be
 * used. The table kOptions describes the options once; the parser, the help text and the checks
 * read it, and an option's index there is also its index in the given vector, which records what
 * was typed. ParseOptions first stores the values through the table's Store functions and then
 * checks the finished value: the model, the sweep, the quiz and last the output files. Each check
 * runs only while no error is set, so the user gets the first one found. PlaysVariant and
 * VariantOf tell other code whether the chosen model departs from the design one.
 */
#include "cli/Options.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "cli/QuizOutputs.h"
#include "cli/Sweep.h"
#include "cmdline/StandardOptions.h"
#include "log/OutputFile.h"
#include "trace/Quiz.h"
#include "trace/Sweep.h"

namespace vorlik::cli {
namespace {

using cmdline::Option;
using cmdline::OptionHelp;
using cmdline::OptionValue;
using cmdline::ParseInto;
using cmdline::Quoted;
using cmdline::Specs;
using cmdline::Wrapped;

/// The words of --lang, in the order of Language.
constexpr std::string_view kLanguages[] = {"ru", "en"};

/// The option of parameter I of the table (-n, -d, -m, -s): its letter, range and default.
template <std::size_t I>
constexpr Option<Options> ParamOption(std::string_view name, std::string_view argument,
                                      std::string_view help) {
  return {
      .Spec = {.Short = kParamSpecs[I].Letter,
               .Long = name,
               .Argument = argument,
               .Kind = Takes::Number,
               .Min = kParamSpecs[I].Min,
               .Max = kParamSpecs[I].Max,
               .Help = help},
      .Store =
          [](Options& o, const OptionValue& v) {
            // Member is a pointer to member, so this one function body serves all four parameters.
            o.Params.*kParamSpecs[I].Member = v.Number;
            // One bit per parameter, by its index: -n sets 1, -d sets 2, -m sets 4 and -s sets 8,
            // so -n with -m leaves 5. The bits tell a typed value from a default that happens to
            // equal it.
            o.ParamsGiven |= 1u << I;
          },
      .Default = [](const Options& o) { return std::to_string(o.Params.*kParamSpecs[I].Member); }};
}

// The checks below find options by their Long name. A renamed option must be renamed in those
// lists too, or its refusals silently stop. A new one may need an entry in kFileOptions if it
// names an output, in kNotInSweep if a sweep cannot take it, and in kNotWithVariant if a changed
// model cannot. Default reads the Options it is handed, so the help shows the real initial values.
constexpr Option<Options> kOptions[] = {
    ParamOption<0>("processes", "N", "processes in a run,"),
    ParamOption<1>("duration", "MS", "longest process duration in ms,"),
    ParamOption<2>("memory", "KB", "size of main memory in KB,"),
    ParamOption<3>("segment", "KB", "largest segment size in KB,"),
    cmdline::SeedOption<Options>("; without it the seed comes from the UTC clock and \"seed: S\" "
                                 "is printed on standard error, for a replay"),
    {.Spec = {.Long = "runs",
              .Argument = "K",
              .Kind = Takes::Number,
              .Min = 1,
              .Max = kU32Max,
              .Help = "number of runs,",
              .Note = "; they follow one another on one random sequence, as K presses of Start "
                      "would, and the last one is saved"},
     .Store =
         [](Options& o, const OptionValue& v) {
           // The number alone cannot show that --runs was typed when it equals the default, hence
           // the flag beside it.
           o.Runs = v.Number;
           o.RunsGiven = true;
         },
     .Default = [](const Options& o) { return std::to_string(o.Runs); }},
    {.Spec = {.Short = 'o',
              .Long = "output",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "write the last run's log to FILE",
              .Note = "; with \"-\", to standard output"},
     .Store =
         [](Options& o, const OptionValue& v) {
           // OutputGiven tells a typed name from the default that Output already holds.
           o.Output = v.Text;
           o.OutputGiven = true;
         },
     .Default = [](const Options& o) { return o.Output; }},
    {.Spec = {.Long = "print", .Help = "also print each run's log on standard output, as UTF-8"},
     .Store = [](Options& o, const OptionValue&) { o.Print = true; }},
    {.Spec = {.Long = "lang",
              .Argument = "LANG",
              .Kind = Takes::Choice,
              .Choices = kLanguages,
              .Help = "the language of --print and --quiz: ru, the Russian log, or en, one "
                      "English line per "
                      "event"},
     .Store =
         [](Options& o, const OptionValue& v) {
           // For a choice, Number is the position of the word in Choices: "en" stands at 1 in
           // kLanguages and becomes the Language of value 1. Reordering either the words or the
           // enum alone would swap the languages.
           o.Lang = static_cast<Language>(v.Number);
           o.LangGiven = true;
         },
     .Default = [](const Options& o) { return std::string(kLanguages[static_cast<int>(o.Lang)]); }},
    {.Spec = {.Long = "events",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "write the events of every run to FILE as JSON Lines"},
     .Store = [](Options& o, const OptionValue& v) { o.Events = v.Text; }},
    {.Spec = {.Long = "stats",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "write the statistics of every process of every run to FILE as CSV"},
     .Store = [](Options& o, const OptionValue& v) { o.Stats = v.Text; }},
    {.Spec = {.Long = "totals",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "write the totals of every run to FILE as CSV, one row per run"},
     .Store = [](Options& o, const OptionValue& v) { o.Totals = v.Text; }},
    {.Spec = {.Long = "sweep",
              .Argument = "GRID",
              .Kind = Takes::File,
              .Help = "sweep parameters instead of playing runs: GRID is P=FROM:TO:STEP, where "
                      "P is n, d, m, s or quantum, or a list of policies, scheduler=rr,fcfs,... "
                      "or fit=first,best,... (with --memory-model sound), or two of them joined "
                      "by a comma for a grid; every point plays run 1 of each of --seeds seeds "
                      "from --seed on, with the other parameters and policies as given, and "
                      "writes --totals and --sweep-summary (with the model's columns when a "
                      "policy is swept or chosen)",
              .Shortest = 2},
     .Store = [](Options& o, const OptionValue& v) { o.Sweep = v.Text; }},
    {.Spec = {.Long = "seeds",
              .Argument = "K",
              .Kind = Takes::Number,
              .Min = 1,
              .Max = trace::kMaxSweepSeeds,
              .Help = "seeds per point of a sweep,",
              .Shortest = 5},
     .Store = [](Options& o, const OptionValue& v) { o.Seeds = v.Number; },
     .Default = [](const Options& o) { return std::to_string(o.Seeds); }},
    {.Spec = {.Long = "jobs",
              .Argument = "N",
              .Kind = Takes::Number,
              .Min = 1,
              .Max = kMaxSweepJobs,
              .Help = "threads that play a sweep's runs,",
              .Note = "; by default one per online core, and never more than there are online "
                      "cores; the files are the same for every N"},
     .Store = [](Options& o, const OptionValue& v) { o.Jobs = v.Number; }},
    {.Spec = {.Long = "sweep-summary",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "write the mean, standard deviation and 95% confidence interval of each "
                      "total at every point of a sweep to FILE as CSV, one row per point",
              .Shortest = 2},
     .Store = [](Options& o, const OptionValue& v) { o.SweepSummary = v.Text; }},
    {.Spec = {.Long = "csv-dialect",
              .Argument = "NAME",
              .Kind = Takes::Choice,
              .Choices = trace::kCsvDialectNames,
              .Help = "the form of the --stats, --totals, --sweep-summary and --grade files: "
                      "rfc4180, "
                      "commas and a decimal dot, or ru, for a spreadsheet in a Russian locale: "
                      "semicolons, a decimal comma and a UTF-8 byte-order mark"},
     .Store =
         [](Options& o, const OptionValue& v) {
           // The position of the chosen name picks the whole dialect, so kCsvDialectNames and
           // kCsvDialects must keep the same order.
           o.Csv = trace::kCsvDialects[v.Number];
           o.CsvGiven = true;
         },
     .Default = [](const Options& o) { return std::string(o.Csv.Name); }},
    {.Spec = {.Long = "summary",
              .Help = "print a summary of the last run on standard output, after any --print "
                      "text, with the command that replays it"},
     .Store = [](Options& o, const OptionValue&) { o.Summary = true; }},
    {.Spec = {.Long = "explain",
              .Help = "with --print, number each line as the worksheet does and follow it by "
                      "why it happened, indented, in the --lang language"},
     .Store = [](Options& o, const OptionValue&) { o.Explain = true; }},
    {.Spec = {.Long = "quiz",
              .Argument = "N",
              .Kind = Takes::Number,
              .Min = trace::kMinQuestions,
              .Max = trace::kMaxQuestions,
              .Help = "print a worksheet of N questions about the last run on standard output, "
                      "in the --lang language; the log is written only if -o names it,"},
     .Store = [](Options& o, const OptionValue& v) { o.Quiz = v.Number; }},
    {.Spec = {.Long = "answers", .Help = "add the answer key to the --quiz worksheet"},
     .Store = [](Options& o, const OptionValue&) { o.Answers = true; }},
    {.Spec = {.Long = "quiz-json",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "write the --quiz questions with their answers to FILE as JSON"},
     .Store = [](Options& o, const OptionValue& v) { o.QuizJson = v.Text; }},
    {.Spec = {.Long = "moodle",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "write the --quiz questions to FILE as Moodle XML, for a question bank"},
     .Store = [](Options& o, const OptionValue& v) { o.Moodle = v.Text; }},
    {.Spec = {.Long = "handout",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "write the --quiz worksheet to FILE as a printable PDF handout (A4)"},
     .Store = [](Options& o, const OptionValue& v) { o.Handout = v.Text; }},
    {.Spec = {.Long = "handout-key",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "write the answer key of the --quiz worksheet to FILE as a PDF (A4)"},
     .Store = [](Options& o, const OptionValue& v) { o.HandoutKey = v.Text; }},
    {.Spec = {.Long = "student",
              .Argument = "NAME",
              .Kind = Takes::File,
              .Help = "take the seed from NAME (FNV-1a of its UTF-8 bytes, with the blanks at "
                      "its ends trimmed and in Unicode normalisation form C), so that each "
                      "student has a run of their own"},
     .Store = [](Options& o, const OptionValue& v) { o.Student = v.Text; }},
    {.Spec = {.Long = "grade",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "grade the answers in FILE (CSV: student,question,answer, with commas or "
                      "semicolons, in UTF-8 or CP1251) against each student's --quiz and print "
                      "one CSV row per student; a row that cannot be graded is named on "
                      "standard error, and the exit status is then 1"},
     .Store = [](Options& o, const OptionValue& v) { o.Grade = v.Text; }},
    {.Spec = {.Long = "roster",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "the students of a class, one name per line, UTF-8: with --class-dir, the "
                      "class to write; with --grade, the names the answers must be on (another "
                      "name is an error naming the closest one, and a student without answers "
                      "gets a row marked absent); names are compared with the blanks at their "
                      "ends trimmed and in Unicode normalisation form C, as --student's is"},
     .Store = [](Options& o, const OptionValue& v) { o.Roster = v.Text; }},
    {.Spec = {.Long = "class-dir",
              .Argument = "DIR",
              .Kind = Takes::File,
              .Help = "write the whole --roster class into DIR (made if missing): class.json "
                      "with the settings and the seeds, moodle.xml with a category per student, "
                      "answers.csv for --grade, and each student's NN-NAME.worksheet.txt and "
                      "NN-NAME.key.txt for --quiz N, with the PDF handout and key "
                      "NN-NAME.handout.pdf and NN-NAME.key.pdf"},
     .Store = [](Options& o, const OptionValue& v) { o.ClassDir = v.Text; }},
    {.Spec = {.Long = "class",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "with --grade, grade with the settings and the roster of FILE, the "
                      "class.json of a class; --quiz, -n, -d, -m, -s, --runs and --lang may then "
                      "only repeat them"},
     .Store = [](Options& o, const OptionValue& v) { o.ClassFile = v.Text; }},
    {.Spec = {.Long = "marks-detail",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "with --grade, also write one CSV row per student and question to FILE: "
                      "the answer given, the expected one and the mark"},
     .Store = [](Options& o, const OptionValue& v) { o.MarksDetail = v.Text; }},
    {.Spec = {.Long = "class-report",
              .Argument = "FILE",
              .Kind = Takes::File,
              .Help = "with --grade, also write a report of the class to FILE (text): the share "
                      "right per question and per kind, the scores, the absent and unknown names"},
     .Store = [](Options& o, const OptionValue& v) { o.ClassReport = v.Text; }},
    // The model. Each name sets Shortest so that the abbreviations of the older options keep
    // their meaning ("--d" stays --duration, "--mem" --memory).
    {.Spec = {.Long = "scheduler",
              .Argument = "NAME",
              .Kind = Takes::Choice,
              .Choices = kSchedulerNames,
              .Help = "who gets the processor: rr, round robin in turn; fcfs, the earliest "
                      "arrival until it ends; sjf, the shortest duration until it ends; or srtf, "
                      "the shortest remaining time, chosen again after every turn",
              .Shortest = 2},
     .Store = [](Options& o,
                 const OptionValue& v) { o.Policy.Sched = static_cast<Scheduler>(v.Number); },
     .Default = [](const Options& o) { return std::string(NameOf(o.Policy.Sched)); }},
    {.Spec = {.Long = "quantum",
              .Argument = "MS",
              .Kind = Takes::Number,
              .Min = kMinQuantum,
              .Max = kMaxQuantum,
              .Help = "the time slice of rr and srtf in ms,",
              .Note = "; by default the duration / 20; the costs stay as the duration gives them",
              .Shortest = 3},
     .Store = [](Options& o, const OptionValue& v) { o.Policy.Quantum = v.Number; }},
    {.Spec = {.Long = "dispatch",
              .Argument = "RULE",
              .Kind = Takes::Choice,
              .Choices = kRuleNames,
              .Help = "where rr goes on after a removal: design, one past the removed position, "
                      "so that the process moved into it is passed over; or sound, to that "
                      "process",
              .Shortest = 2},
     .Store = [](Options& o,
                 const OptionValue& v) { o.Policy.Dispatch = static_cast<DispatchRule>(v.Number); },
     .Default = [](const Options& o) { return std::string(NameOf(o.Policy.Dispatch)); }},
    {.Spec = {.Long = "memory-model",
              .Argument = "RULE",
              .Kind = Takes::Choice,
              .Choices = kRuleNames,
              .Help = "main memory: design, a count of free KB alone; or sound, a range of "
                      "addresses with holes, where removal and deletion free a segment's range "
                      "and a segment larger than the memory is an address error",
              .Shortest = 7},
     .Store = [](Options& o,
                 const OptionValue& v) { o.Policy.Memory = static_cast<MemoryRule>(v.Number); },
     .Default = [](const Options& o) { return std::string(NameOf(o.Policy.Memory)); }},
    {.Spec = {.Long = "fit",
              .Argument = "RULE",
              .Kind = Takes::Choice,
              .Choices = kFitNames,
              .Help = "the hole a segment goes into, with --memory-model sound: first, the "
                      "lowest that fits; next, the first from the last placement on; best, the "
                      "smallest; or worst, the largest"},
     .Store =
         [](Options& o, const OptionValue& v) {
           // The cast needs kFitNames in the order of FitRule. FitGiven lets CheckModel refuse
           // --fit without addresses even when the rule typed is the default one.
           o.Policy.Fit = static_cast<FitRule>(v.Number);
           o.FitGiven = true;
         },
     .Default = [](const Options& o) { return std::string(NameOf(o.Policy.Fit)); }},
    cmdline::HelpOption<Options>(),
    cmdline::VersionOption<Options>(),
};

/// The options that name a file, as messages name them, and where their names go.
struct FileOption {
  // Printed in messages as it stands, dashes included, unlike the bare names in NotInSweep.
  const char* Name;
  // A pointer to member, so the table can read whichever Options value is being checked, such as
  // the copy that ParseOptions makes for a sweep.
  std::string Options::*Path;
};

// The entry for -o/--output must stay first, because CheckOutputs recognises the log by its being
// the start of this array. The order also decides which of two clashing options a message names
// first.
constexpr FileOption kFileOptions[] = {
    {"-o/--output", &Options::Output},
    {"--events", &Options::Events},
    {"--stats", &Options::Stats},
    {"--totals", &Options::Totals},
    {"--quiz-json", &Options::QuizJson},
    {"--moodle", &Options::Moodle},
    {"--handout", &Options::Handout},
    {"--handout-key", &Options::HandoutKey},
    {"--sweep-summary", &Options::SweepSummary},
    {"--marks-detail", &Options::MarksDetail},
    {"--class-report", &Options::ClassReport},
};

/// The options that a sweep refuses, and why.
struct NotInSweep {
  // The long name without dashes, compared exactly with Spec.Long. A misspelt name here matches
  // nothing and goes unnoticed.
  std::string_view Long;
  // Completes a sentence after a colon, so it starts in lower case and ends without a full stop.
  std::string_view Why;
};

// Typing the option is enough to be refused, whatever its value: --runs 1 beside --sweep fails
// too. --lang needs no entry, because ParseOptions refuses it unless --print, --quiz or --class is
// there, and each of those is refused here.
constexpr NotInSweep kNotInSweep[] = {
    {"output", "a sweep writes no log"},
    {"runs", "a sweep plays run 1 of each seed; --seeds sets how many"},
    {"print", "a sweep prints no log"},
    {"events", "a sweep writes only --totals and --sweep-summary"},
    {"stats", "a sweep writes only --totals and --sweep-summary"},
    {"summary", "the summary of a sweep is --sweep-summary"},
    {"explain", "a sweep prints no log"},
    {"quiz", "a sweep asks no questions; a worksheet is about one run"},
    {"answers", "a sweep asks no questions; a worksheet is about one run"},
    {"quiz-json", "a sweep asks no questions; a worksheet is about one run"},
    {"moodle", "a sweep asks no questions; a worksheet is about one run"},
    {"handout", "a sweep asks no questions; a worksheet is about one run"},
    {"handout-key", "a sweep asks no questions; a worksheet is about one run"},
    {"student", "the seeds of a sweep come from --seed"},
    {"grade", "a sweep grades no answers"},
    {"roster", "the seeds of a sweep come from --seed"},
    {"class-dir", "a sweep asks no questions; a worksheet is about one run"},
    {"class", "a sweep grades no answers"},
    {"marks-detail", "a sweep grades no answers"},
    {"class-report", "a sweep grades no answers"},
};

/// Why a variant without questions of its own refuses the quiz's options.
constexpr std::string_view kVariantQuiz =
    "a model's questions ask where --memory-model sound places a segment or whom a --scheduler "
    "other than rr runs next";

/// The quiz's options that a variant with questions of its own takes (trace::VariantHasQuiz).
constexpr std::string_view kVariantQuizOptions[] = {
    "quiz",  "answers", "quiz-json", "moodle", "handout",      "handout-key",
    "grade", "roster",  "class-dir", "class",  "marks-detail", "class-report"};

/// The options that a variant's runs refuse, and why.
constexpr NotInSweep kNotWithVariant[] = {
    {"quiz", kVariantQuiz},
    {"answers", kVariantQuiz},
    {"quiz-json", kVariantQuiz},
    {"moodle", kVariantQuiz},
    {"grade", kVariantQuiz},
    {"handout", kVariantQuiz},
    {"handout-key", kVariantQuiz},
    {"roster", kVariantQuiz},
    {"class-dir", kVariantQuiz},
    {"class", kVariantQuiz},
    {"marks-detail", kVariantQuiz},
    {"class-report", kVariantQuiz},
};

// The model's options; given[i] tells whether kOptions[i] was on the command line.
std::string CheckModel(const Options& o, const std::vector<bool>& given) {
  // Contradictions within the model come first, then the options that a changed model cannot take.
  // As in the other checks, an empty string means no objection.
  const Model& m = o.Policy;
  if (o.FitGiven && !KeepsAddresses(m.Memory)) {
    return "option --fit places segments at addresses, which only --memory-model sound has";
  }
  // The checks run after parsing, so it does not matter whether --quantum or --scheduler was typed
  // first. Without --quantum the member tests false and any scheduler passes.
  if (m.Quantum && !UsesQuantum(m.Sched)) {
    return "option --quantum sets the time slice of rr and srtf; --scheduler " +
           std::string(NameOf(m.Sched)) + " keeps the processor until the process ends";
  }
  // What follows concerns changed models alone; the design model has no refusals of this kind.
  if (!PlaysVariant(o)) {
    return {};
  }
  if (!o.Sweep.empty()) {
    // A sweep refuses what a variant refuses, and says so itself.
    return {};
  }
  // The walk follows the table and not the command line, so of several refused options the message
  // names the one that stands first in kOptions.
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (!given[i]) {
      continue;
    }
    // A variant with questions of its own is let through for the quiz options. That list and
    // kNotWithVariant hold the same twelve names, so such a variant is refused nothing here, and
    // one without questions is refused all twelve. An option that no variant may take belongs in
    // kNotWithVariant alone.
    if (trace::VariantHasQuiz(o.Policy) &&
        std::find(std::begin(kVariantQuizOptions), std::end(kVariantQuizOptions),
                  kOptions[i].Spec.Long) != std::end(kVariantQuizOptions)) {
      continue;
    }
    // An option missing from the list, such as --stats, finds no match and stays allowed with a
    // changed model.
    for (const NotInSweep& n : kNotWithVariant) {
      if (n.Long == kOptions[i].Spec.Long) {
        return "option --" + std::string(n.Long) + " cannot be used with a model other than " +
               "the standard one: " + std::string(n.Why);
      }
    }
  }
  return {};
}

/// The outputs that only a sweep writes. (--seeds and --jobs only tune a sweep and change
/// nothing without one; like every number option, each is accepted alone.)
constexpr std::string_view kOnlyInSweep[] = {"sweep-summary"};

// --sweep and the options around it; given[i] tells whether kOptions[i] was on the command
// line.
std::string CheckSweep(const Options& o, const std::vector<bool>& given) {
  // This pass comes before the grid is parsed, so a refused option is reported even when GRID is
  // malformed too. It goes in table order: --sweep with --events and then --runs complains about
  // --runs, which stands earlier in kOptions.
  for (std::size_t i = 0; i < given.size(); ++i) {
    if (!given[i]) {
      continue;
    }
    const std::string_view name = kOptions[i].Spec.Long;
    // The braces build a string from single characters. -o gives "-o/--", which becomes
    // "-o/--output" once the name is added; an option without a letter gives just "--".
    const std::string spelling = kOptions[i].Spec.Short != 0
                                     ? std::string{'-', kOptions[i].Spec.Short, '/', '-', '-'}
                                     : std::string("--");
    for (const NotInSweep& n : kNotInSweep) {
      // The list applies only with a sweep, while the loop below is the reverse and applies only
      // without one.
      if (!o.Sweep.empty() && n.Long == name) {
        return "option " + spelling + std::string(name) +
               " cannot be used with --sweep: " + std::string(n.Why);
      }
    }
    for (const std::string_view only : kOnlyInSweep) {
      if (o.Sweep.empty() && only == name) {
        return "option --" + std::string(name) + " needs --sweep";
      }
    }
  }
  // The rest examines the grid, and without --sweep there is none.
  if (o.Sweep.empty()) {
    return {};
  }
  // Parsed here only to be checked: the grid is local and is dropped on return, and Options goes
  // on carrying the text as typed.
  const trace::SweepGridResult grid = trace::ParseSweepGrid(o.Sweep);
  if (!grid.Error.empty()) {
    // Part is the piece of GRID at fault, so a grid of two axes points at the wrong one and not at
    // the whole text.
    return "--sweep: " + Quoted(grid.Part) + " " + grid.Error;
  }
  // A swept policy is not also chosen, and the model takes what the sweep gives it.
  for (const trace::SweepAxis& axis : grid.Grid.Axes) {
    // Axes that are not policies are passed over, since this test is about policies chosen twice.
    if (!trace::IsPolicyParam(axis.Param)) {
      continue;
    }
    // The comparison below relies on a policy's column name being spelled like its option. With
    // --sweep scheduler=rr,fcfs the name is "scheduler", so a --scheduler beside it is refused,
    // even one that repeats a swept value.
    const std::string_view name = trace::SweepParamColumn(axis.Param);
    for (std::size_t i = 0; i < given.size(); ++i) {
      if (given[i] && kOptions[i].Spec.Long == name) {
        return "option --" + std::string(name) + " cannot be used with --sweep " +
               std::string(name) + "=...: the sweep sets it";
      }
    }
  }
  // Looks at the axes and the chosen policies together, after the loop has ruled out a policy that
  // is both. The message quotes the whole grid, because the conflict is not in one part of it.
  if (const std::string error = trace::SweepModelError(grid.Grid, o.Policy); !error.empty()) {
    return "--sweep: " + Quoted(o.Sweep) + " " + error;
  }
  // Either file is enough. A sweep without both would play its runs and leave no result, as it
  // writes no log.
  if (o.Totals.empty() && o.SweepSummary.empty()) {
    return "option --sweep needs --totals or --sweep-summary, where its results go";
  }
  return {};
}

// Two outputs into one file would replace each other, and a trace file on standard output
// would be cut into by whatever else goes there; both are refused before anything is
// written. (-o - writes the log in one piece at the end of the last run, before that run is
// printed, so it may share standard output with --print.)
std::string CheckOutputs(const Options& o) {
  // toStdout is the output that has claimed standard output. traceToStdout is the same one unless
  // it is the log, which may share the stream with printed text where a trace file may not.
  const FileOption* traceToStdout = nullptr;
  const FileOption* toStdout = nullptr;
  // Each named output is compared with those before it, so a pair is met once and the message
  // names the two in table order.
  for (const FileOption& f : kFileOptions) {
    const std::string& path = o.*f.Path;
    if (path.empty()) {
      continue;
    }
    if (OutputFile::IsStandardOutput(path)) {
      // The log counts here as well: -o - with --events - is refused, although -o - with --print
      // is allowed.
      if (toStdout != nullptr) {
        return std::string("options ") + toStdout->Name + " and " + f.Name +
               " cannot both write to standard output";
      }
      toStdout = &f;
      // The address equals the start of the array for the first entry alone, which is -o/--output.
      traceToStdout = &f == kFileOptions ? nullptr : &f;
      continue;
    }
    // Outputs on standard output are left out, since they name no file. SameTarget decides and not
    // a comparison of the strings, and the message quotes the later option's path.
    for (const FileOption* g = kFileOptions; g != &f; ++g) {
      const std::string& other = o.*g->Path;
      if (!other.empty() && !OutputFile::IsStandardOutput(other) &&
          OutputFile::SameTarget(other, path)) {
        return std::string("options ") + g->Name + " and " + f.Name + " name the same file " +
               Quoted(path);
      }
    }
  }
  // Reached once the loop has shown that at most one output uses the stream. With several printing
  // options the message names the first of --print, --summary and --grade. --quiz comes last,
  // because --grade uses it to say how many questions there are, and then the marks are what gets
  // printed.
  if (traceToStdout != nullptr && (o.Print || o.Summary || o.Quiz != 0 || !o.Grade.empty())) {
    return std::string("option ") + traceToStdout->Name + " writes to standard output, which " +
           (o.Print            ? "--print"
            : o.Summary        ? "--summary"
            : !o.Grade.empty() ? "--grade"
                               : "--quiz") +
           " also uses";
  }
  // The grades' files must not replace the answers they are made from.
  for (const std::string* path : {&o.MarksDetail, &o.ClassReport}) {
    // --grade names an input, so it is not in kFileOptions and the loop above has not compared it.
    // "-" is skipped on both sides: answers from standard input have no file to be replaced, and a
    // report on standard output replaces none.
    if (!o.Grade.empty() && !path->empty() && !OutputFile::IsStandardOutput(o.Grade) &&
        !OutputFile::IsStandardOutput(*path) && OutputFile::SameTarget(o.Grade, *path)) {
      // path points at one of the two members, so its address tells which option to name.
      return std::string("options --grade and ") +
             (path == &o.MarksDetail ? "--marks-detail" : "--class-report") +
             " name the same file " + Quoted(*path);
    }
  }
  return {};
}

} // namespace

// Judges the resulting policy and not what was typed, so spelling out the default policies does
// not make a variant. The parameters take part because the default quantum follows from the
// duration.
bool PlaysVariant(const Options& o) {
  return !IsDesignModel(o.Policy, o.Params);
}

// An empty result stands for the design model, so a caller such as WriteClassDir can pass it on
// without asking PlaysVariant first. Otherwise the policy is normalised with the run's parameters,
// on which the default quantum depends.
std::optional<Model> VariantOf(const Options& o) {
  if (!PlaysVariant(o)) {
    return std::nullopt;
  }
  return Normalized(o.Policy, o.Params);
}

// Must keep the order of kOptions: ParseArguments is given this list, and ParseOptions uses the
// index it reports in kOptions itself.
std::vector<OptionSpec> OptionTable() {
  return Specs<Options>(kOptions);
}

// The defaults printed come from a fresh Options{}, so changing a member's initial value changes
// the help with it. The two document macros are joined to the neighbouring text by the compiler,
// and so each must be a string literal.
std::string UsageText() {
  return "Usage: vorlik-cli [OPTION]...\n" +
         Wrapped("Play out runs of the segment manager and round-robin dispatcher of a "
                 "multiprogramming operating system, as the window program vorlik does, and "
                 "save the last run's event log: one Russian line per event, in code page "
                 "1251 with CR LF line ends.") +
         "\n" + OptionHelp(Options{}, kOptions, 2) + "\n" +
         Wrapped("The file is replaced only once the run's whole log is written: a run that "
                 "fails or is interrupted leaves the previous file as it was. The files of "
                 "--events, --stats and --totals are saved the same way, after the last run; "
                 "for them too \"-\" is standard output, and then nothing else may write "
                 "there. Their formats are described in docs/trace.md. The exercises, from a "
                 "roster to the marks, are described in " VORLIK_QUIZ_DOC
                 ". Before its first run a sweep says on standard error how many "
                 "runs it plays and the most bytes each of its files takes. Both --opt V and "
                 "--opt=V work, and long options may be abbreviated while they stay unique.") +
         "\n"
         "Exit status:\n"
         " 0  if OK,\n"
         " 1  if the output file, standard output or memory failed, if a sweep's files\n"
         "    would not fit in the space free where they go, or if --grade found answers\n"
         "    that it could not read or grade (the good ones are graded all the same),\n"
         "    or if --class-dir met a roster that it could not read or use,\n"
         " 2  if the command line is wrong, or contradicts the --class file; nothing is\n"
         "    written then.\n"
         "\n"
         "How the simulation works: " VORLIK_MODEL_DOC "\n";
}

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult result;
  // One flag per table entry, all false at first. The vector has the table's length, so the checks
  // may use its indices in kOptions.
  std::vector<bool> given(std::size(kOptions));
  // Store writes straight into result.Opts, so after an error the options may be partly filled. A
  // caller must look at Error before using them.
  result.Error =
      ParseArguments(argc, argv, OptionTable(), [&](std::size_t i, const OptionValue& v) {
        given[i] = true;
        kOptions[i].Store(result.Opts, v);
      });
  // Quiz is 0 when --quiz was not given. --class also counts as a use of --lang, because there the
  // option may repeat the language of the class.
  if (result.Error.empty() && result.Opts.LangGiven && !result.Opts.Print &&
      result.Opts.Quiz == 0 && result.Opts.ClassFile.empty()) {
    // --lang chooses the language of --print and --quiz only, so alone it would do nothing.
    result.Error = "option --lang sets the language of --print and --quiz, neither of which is "
                   "given";
  }
  const Options& o = result.Opts;
  // Tests CsvGiven and not the dialect, so naming the default dialect without a CSV output is
  // refused as well.
  if (result.Error.empty() && o.CsvGiven && o.Stats.empty() && o.Totals.empty() &&
      o.SweepSummary.empty() && o.Grade.empty()) {
    // Like --lang, alone it would do nothing.
    result.Error = "option --csv-dialect sets the form of --stats, --totals, "
                   "--sweep-summary and --grade, none of which is given";
  }
  // Contradictory policies are named before anything about a sweep: --fit without --memory-model
  // sound fails here even beside --sweep. What a changed model refuses is left to CheckSweep when
  // there is a sweep.
  if (result.Error.empty()) {
    result.Error = CheckModel(result.Opts, given);
  }
  if (result.Error.empty()) {
    // First, so that an option a sweep refuses is refused for that reason.
    result.Error = CheckSweep(result.Opts, given);
  }
  // Comes after the sweep check, so a quiz option beside --sweep gets the sweep's reason and not a
  // complaint about the quiz.
  if (result.Error.empty()) {
    result.Error = CheckQuizOptions(result.Opts);
  }
  if (result.Error.empty()) {
    // A sweep writes no log, so its files may take the log's name.
    Options outputs = result.Opts;
    // A typed -o has already been refused beside --sweep, so what is cleared here is the default
    // name. Left in place, it would make --totals with that same name look like a clash. Only the
    // copy changes; result.Opts keeps its Output.
    if (!outputs.Sweep.empty()) {
      outputs.Output.clear();
    }
    result.Error = CheckOutputs(outputs);
  }
  // An empty Error means that the parser and all the checks passed.
  return result;
}

} // namespace vorlik::cli
