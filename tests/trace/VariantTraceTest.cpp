// A variant's trace: its run record names the model, its events with sound memory give the
// segments' bases, and the reader takes back exactly what the writer wrote.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/SimContext.h"
#include "engine/TraceText.h"
#include "engine/Variant.h"
#include "engine/Workload.h"
#include "trace/JsonLines.h"
#include "trace/JsonLinesReader.h"
#include "trace/Replay.h"
#include "trace/Summary.h"
#include "tests/support/VariedParams.h"

namespace vorlik::test {
namespace {

// Plays simulation runs under four models, each unlike the standard one, and checks their traces
// from both ends. RunVariant or PlayRun fills a TraceRecorder, whose events then go through the
// JSON lines writer and reader, through the Russian log formats, or through a replay made from the
// run record alone. The reader is also fed hand-written records with one fault each, to pin its
// messages. Models here set only the fields that matter and leave the rest at their defaults, so
// models[0] differs in its scheduler alone while the other three have sound memory with differing
// fits.
std::vector<Model> SomeModels() {
  std::vector<Model> models(4);
  models[0].Sched = Scheduler::Fcfs;
  models[1].Sched = Scheduler::Srtf;
  models[1].Quantum = 7;
  models[1].Memory = MemoryRule::Sound;
  models[1].Fit = FitRule::Worst;
  models[2].Dispatch = DispatchRule::Sound;
  models[2].Memory = MemoryRule::Sound;
  models[2].Fit = FitRule::Next;
  models[3].Sched = Scheduler::Sjf;
  models[3].Memory = MemoryRule::Sound;
  return models;
}

TEST(VariantTrace, ReadsBackWhatItWrote) {
  for (const SimParams& params : kVariedParams) {
    for (const Model& model : SomeModels()) {
      for (std::uint32_t seed = 0; seed < 5; ++seed) {
        TraceRecorder recorder;
        // The third argument is the log. It is null here because only the recorded events are
        // compared.
        RunVariant(RecordWorkload(seed, params), model, nullptr, &recorder);
        // The run number is 1 because each text holds a single run. Seed and parameters must be
        // those given to RecordWorkload, since the record has to describe the run that was played.
        trace::RunInfo info{1, seed, params};
        info.Variant = model;
        std::string text;
        trace::AppendJsonLines(text, info, recorder.Events);
        const trace::TraceReadResult read = trace::ReadJsonLines(text);
        // These two are assertions because the lines below index Runs[0], which a refused text
        // need not have.
        ASSERT_TRUE(read.Ok()) << RunName(seed, params) << ": " << read.Error;
        ASSERT_EQ(read.Runs.size(), 1u);
        EXPECT_EQ(read.Runs[0].Info, info);
        EXPECT_EQ(read.Runs[0].Events, recorder.Events) << RunName(seed, params);
        // Equal events show that nothing was lost on the way; the verdict shows in addition that
        // the reader's own check of the run accepts a variant's events as a whole run.
        EXPECT_EQ(read.Runs[0].Check.Verdict, trace::RunVerdict::Complete)
            << RunName(seed, params) << ": " << read.Runs[0].Check.Problem;
      }
    }
  }
}

TEST(VariantTrace, TheRunRecordNamesTheModel) {
  trace::RunInfo info{2, 7, SimParams{}};
  std::string plain;
  trace::AppendRunRecord(plain, info);
  EXPECT_EQ(plain.find("model"), std::string::npos) << "the standard model writes no model";
  Model m;
  m.Sched = Scheduler::Srtf;
  m.Memory = MemoryRule::Sound;
  m.Fit = FitRule::Best;
  info.Variant = m;
  std::string variant;
  trace::AppendRunRecord(variant, info);
  // Cutting two characters removes the closing brace and the line end of the plain record, so the
  // model must come as its last member, with all before it unchanged. The first of the two braces
  // at the end closes the model, the second the record. The quantum of 25 is the default, written
  // although this model never set it.
  EXPECT_EQ(variant, plain.substr(0, plain.size() - 2) +
                         R"(,"model":{"scheduler":"srtf","quantum":25,"dispatch":"design",)"
                         R"("memory":"sound","fit":"best"}})"
                         "\n");
  // Fit is still Best from above, yet the record must give null, because a fit belongs to sound
  // memory only.
  info.Variant->Memory = MemoryRule::Design;
  info.Variant->Quantum = 5;
  std::string design;
  trace::AppendRunRecord(design, info);
  EXPECT_NE(design.find(R"("quantum":5,"dispatch":"design","memory":"design","fit":null})"),
            std::string::npos);
}

TEST(VariantTrace, TheReaderRefusesAModelThatNoRunHas) {
  // The head stops right after the member name, so each case supplies the model's value and the
  // loop adds the brace and line end that close the record.
  const std::string head = R"({"type":"run","format":"vorlik-trace/1","run":1,"seed":1,)"
                           R"("processes":5,"max_duration":500,"memory_kb":100,)"
                           R"("max_segment_kb":16,"model":)";
  // Model is JSON text in this table, not the engine's type of that name.
  const struct {
    std::string Model;
    std::string Error;
  } cases[] = {
      {R"({"scheduler":"lifo","quantum":25,"dispatch":"design","memory":"design","fit":null})",
       "unknown scheduler \"lifo\""},
      {R"({"scheduler":"rr","quantum":0,"dispatch":"design","memory":"design","fit":null})",
       "member \"quantum\" must be from 1 to 1000000"},
      {R"({"scheduler":"rr","quantum":25,"dispatch":"design","memory":"design"})",
       "member \"model\" needs a member \"fit\""},
      {R"({"scheduler":"rr","quantum":25,"dispatch":"design","memory":"sound","fit":null})",
       "member \"fit\" of \"model\" is null exactly when \"memory\" is \"design\""},
      {R"({"scheduler":"rr","scheduler":"rr"})", "member \"scheduler\" of \"model\" given twice"},
      {R"({"speed":1})", "unknown member \"speed\" of \"model\""},
      {R"("rr")", "member \"model\" must be an object: {...}"},
  };
  for (const auto& c : cases) {
    const trace::TraceReadResult read = trace::ReadJsonLines(head + c.Model + "}\n");
    EXPECT_EQ(read.ErrorLine, 1u) << c.Model;
    EXPECT_EQ(read.Error, c.Error) << c.Model;
  }
  // With sound memory every segment put into memory gives its base.
  const std::string sound = head + R"({"scheduler":"rr","quantum":25,"dispatch":"design",)" +
                            R"("memory":"sound","fit":"first"}})" + "\n" +
                            R"({"type":"event","run":1,"seq":1,"kind":"segment-created",)" +
                            R"("clock":0,"free_kb":90,"pid":1,"segment":0,"shown":0,)" +
                            R"("size_kb":10})" + "\n";
  // The run record itself is well formed this time, with a fit to go with its sound memory, so the
  // error comes from the event on the second line.
  EXPECT_EQ(trace::ReadJsonLines(sound).Error,
            "an event of kind \"segment-created\" needs a member \"base_kb\"");
}

// The kinds of sound memory: only a run with sound memory has them, each with its members,
// and a placement names a segment of its process's table.
TEST(VariantTrace, TheReaderHoldsTheSoundMemorysKindsToTheirRun) {
  // The record is left open: a case closes it at once for a run with the standard model, or goes
  // on with a model through the string below.
  const std::string run = R"({"type":"run","format":"vorlik-trace/1","run":1,"seed":1,)"
                          R"("processes":5,"max_duration":500,"memory_kb":100,)"
                          R"("max_segment_kb":16)";
  const std::string sound = run + R"(,"model":{"scheduler":"rr","quantum":25,)" +
                            R"("dispatch":"design","memory":"sound","fit":"first"}})" + "\n";
  const std::string create = R"({"type":"event","run":1,"seq":1,"kind":"create","clock":0,)"
                             R"("free_kb":100,"pid":1,"duration":50,"code_kb":1,"data_kb":1,)"
                             R"("stack_kb":1})"
                             "\n"
                             R"({"type":"event","run":1,"seq":2,"kind":"segment-created",)"
                             R"("clock":0,"free_kb":99,"pid":1,"segment":0,"shown":0,)"
                             R"("size_kb":1,"base_kb":0})"
                             "\n";
  const std::string at3 = R"({"type":"event","run":1,"seq":3,)";
  std::string plainCreate = create;
  plainCreate.erase(plainCreate.find(R"(,"base_kb":0)"), 12);
  const struct {
    std::string Text;
    std::uint32_t Line;
    std::string Error;
  } cases[] = {
      {run + "}\n" + plainCreate + at3 + R"("kind":"placed","clock":0,"free_kb":99,"pid":1,)" +
           R"("segment":0,"base_kb":0})" + "\n",
       4, "an event of kind \"placed\" in a run without \"memory\":\"sound\" in its \"model\""},
      {sound + create + at3 + R"("kind":"placed-load","clock":0,"free_kb":99,"pid":1,)" +
           R"("segment":1,"base_kb":0})" + "\n",
       4, "segment 1 of process 1 is placed but lies beyond its table (1 positions)"},
      {sound + create + at3 + R"("kind":"placed","clock":0,"free_kb":99,"pid":1,"segment":0})" +
           "\n",
       4, "an event of kind \"placed\" needs a member \"base_kb\""},
      {sound + create + at3 + R"("kind":"fragmentation","clock":0,"free_kb":99,"pid":1,)" +
           R"("size_kb":5})" + "\n",
       4, "an event of kind \"fragmentation\" needs a member \"hole_kb\""},
      {sound + create + at3 + R"("kind":"shortage","clock":0,"free_kb":99,"pid":1,)" +
           R"("size_kb":5,"hole_kb":3})" + "\n",
       4, "an event of kind \"shortage\" has no member \"hole_kb\""},
  };
  for (const auto& c : cases) {
    const trace::TraceReadResult read = trace::ReadJsonLines(c.Text);
    EXPECT_EQ(read.ErrorLine, c.Line) << c.Text;
    EXPECT_EQ(read.Error, c.Error) << c.Text;
  }
}

// Every event of a variant's run, rendered through the Russian formats, gives its log after
// the model's line byte for byte, and with sound memory the runs reach the kinds of their
// own: placements after a creation and after a load from disk, and fragmentation.
TEST(VariantTrace, RendersBackToTheLogAfterTheModelLine) {
  // Indexed by event kind and kept across all parameters, models and seeds, since one run alone
  // need not reach each kind.
  std::vector<bool> seen(kEventKindCount);
  for (const SimParams& params : kVariedParams) {
    for (const Model& model : SomeModels()) {
      for (std::uint32_t seed = 0; seed < 8; ++seed) {
        SCOPED_TRACE(RunName(seed, params));
        TraceRecorder recorder;
        EventLog log;
        // Log and recorder are filled by the same run, so a difference below lies in the rendering
        // and not in the play.
        RunVariant(RecordWorkload(seed, params), model, &log, &recorder);
        EventLog rendered;
        for (const TraceEvent& e : recorder.Events) {
          AppendRussianLine(rendered, e);
          seen[static_cast<std::size_t>(e.Kind)] = true;
        }
        const std::string_view text = log.Text();
        // The first line end closes the model's line. Adding 2 steps over its two characters, so
        // the comparison starts at the first line that comes from an event.
        const std::size_t header = text.find("\r\n") + 2;
        ASSERT_EQ(rendered.Text(), text.substr(header));
      }
    }
  }
  // This relies on the order of EventKind: the kinds of sound memory stand after the standard
  // ones, from kStandardKindCount up to kEventKindCount.
  for (std::size_t k = kStandardKindCount; k < kEventKindCount; ++k) {
    EXPECT_TRUE(seen[k]) << "no run reached " << KindName(static_cast<EventKind>(k));
  }
}

} // namespace
} // namespace vorlik::test

namespace vorlik::test {
namespace {

// A variant's run record replays to its own events, and its replay command names the
// policies that are not the standard ones, so that the runner plays the same run again.
TEST(VariantTrace, ReplaysToItsOwnEventsByItsCommand) {
  const SimParams params{6, 300, 30, 12};
  for (const Model& model : SomeModels()) {
    SimContext ctx;
    // The source is seeded once for each model and then carried through three runs, so run 3
    // starts where run 2 left it. That is why the run info below needs both the run number 3 and
    // the seed 11.
    ctx.Random.Seed(11);
    TraceRecorder recorder;
    for (std::uint32_t run = 1; run <= 3; ++run) {
      recorder.Events.clear();
      // Runs 1 and 2 are played only to move the context on; just the third is recorded.
      PlayRun(ctx, params, model, nullptr, run == 3 ? &recorder : nullptr);
    }
    trace::RunInfo info{3, 11, params};
    info.Variant = Normalized(model, params);
    EXPECT_TRUE(trace::CompareWithReplay(info, recorder.Events).Same) << NameOf(model.Sched);
    // RecordRun gets nothing but the run info, so equal events mean that the info holds all that
    // is needed to play the run again.
    EXPECT_EQ(trace::RecordRun(info), recorder.Events);
  }
  const std::string head = "vorlik-cli --seed 11 --runs 3 -n 6 -d 300 -m 30 -s 12";
  // Standard choices are left out: the second command names its quantum of 7, the others none, and
  // the third names no scheduler. The fit is given with sound memory even when it is the default,
  // as the last case shows with "--fit first", which its model never set.
  const struct {
    Model Policy;
    std::string Command;
  } cases[] = {
      {SomeModels()[0], head + " --scheduler fcfs"},
      {SomeModels()[1], head + " --scheduler srtf --quantum 7 --memory-model sound --fit worst"},
      {SomeModels()[2], head + " --dispatch sound --memory-model sound --fit next"},
      {SomeModels()[3], head + " --scheduler sjf --memory-model sound --fit first"},
  };
  for (const auto& c : cases) {
    trace::RunInfo info{3, 11, params};
    info.Variant = Normalized(c.Policy, params);
    EXPECT_EQ(trace::ReplayCommand(info), c.Command);
  }
}

} // namespace
} // namespace vorlik::test
