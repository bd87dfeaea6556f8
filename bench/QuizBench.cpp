// The exercises over the heaviest run known (seed 3790209704; 50, 41, 10, 9): the
// explanations of every event, a 50-question quiz with its explanations (goal: at most
// 5 ms), its JSON and Moodle files; grading a class of 1,000 students (goal: at most
// 0.5 s on one core), each with a 10-question quiz of a default run: from text, and from a
// stream against a roster of 1,000, with the marks, the detail and the class report; and
// every file of a class of 30 from its roster, with 10 questions each of a default run
// (goal: at most 2 s).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/ClassOf30.h"
#include "bench/HeavyRun.h"
#include "engine/Trace.h"
#include "trace/ClassDir.h"
#include "trace/Explain.h"
#include "trace/Grade.h"
#include "trace/Moodle.h"
#include "trace/Quiz.h"
#include "trace/Replay.h"
#include "trace/Roster.h"

namespace {

const vorlik::trace::RunInfo kHeavy{1, vorlik::bench::kHeavySeed, vorlik::bench::kHeavy};

const std::vector<vorlik::TraceEvent>& HeavyEvents() {
  // Recorded on the first call and shared by the benchmarks after that. Each of them calls this
  // before its timed loop, so playing the run is never part of a figure.
  static const std::vector<vorlik::TraceEvent> events = vorlik::trace::RecordRun(kHeavy);
  return events;
}

void BM_ExplainEveryEvent_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  std::string out;
  for (auto _ : state) {
    // Built anew in every iteration, so the cost of preparing the explainer counts along with the
    // texts it appends.
    const vorlik::trace::Explainer explainer(kHeavy, events);
    out.clear();
    for (std::size_t i = 0; i < events.size(); ++i) {
      explainer.Append(out, i, vorlik::trace::Language::English);
    }
    benchmark::DoNotOptimize(out.data());
  }
  // The total over all iterations, which kIsRate divides by the measured time: 10 iterations over
  // 3,000 events would count as 30,000.
  state.counters["events/s"] = benchmark::Counter(static_cast<double>(state.iterations()) *
                                                      static_cast<double>(events.size()),
                                                  benchmark::Counter::kIsRate);
}

void BM_Quiz50_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  for (auto _ : state) {
    vorlik::trace::Quiz quiz = vorlik::trace::MakeQuiz(kHeavy, events, 50);
    benchmark::DoNotOptimize(quiz.Questions.data());
  }
}

void BM_Quiz50Files_Heavy(benchmark::State& state) {
  const auto& events = HeavyEvents();
  // Made once outside the loop, so that only the writing of the three outputs is timed.
  const vorlik::trace::Quiz quiz = vorlik::trace::MakeQuiz(kHeavy, events, 50);
  std::string out;
  for (auto _ : state) {
    out.clear();
    vorlik::trace::AppendQuizJson(out, quiz);
    vorlik::trace::AppendMoodleXml(out, quiz, events, vorlik::trace::Language::Russian);
    vorlik::trace::AppendWorksheet(out, quiz, events, vorlik::trace::Language::Russian, true);
    benchmark::DoNotOptimize(out.data());
  }
  // out is cleared at the start of each pass, so this is the size of one pass's three outputs
  // together, not a sum over iterations.
  state.counters["bytes"] = static_cast<double>(out.size());
}

/// The answers of 1,000 students to their 10 questions, half of them right.
std::string ClassAnswers(const vorlik::SimParams& params) {
  std::string csv = "student,question,answer\n";
  for (int s = 0; s < 1000; ++s) {
    const std::string name = "Student " + std::to_string(s);
    // The seed comes from the name, so a student's run can be rebuilt from the name and the
    // parameters alone.
    const vorlik::trace::RunInfo info{1, vorlik::trace::StudentSeed(name), params};
    const vorlik::trace::Quiz quiz =
        vorlik::trace::MakeQuiz(info, vorlik::trace::RecordRun(info), 10, name);
    for (const vorlik::trace::Question& q : quiz.Questions) {
      // Even question numbers get the right answer and odd ones a plain 0. The quotes keep an
      // answer with a comma in one CSV field.
      csv += name + "," + std::to_string(q.Number) + ",\"" +
             (q.Number % 2 == 0 ? vorlik::trace::AnswerText(q) : std::string("0")) + "\"\n";
    }
  }
  return csv;
}

/// A roster of the 1,000 students of ClassAnswers.
const vorlik::trace::Roster& ClassRoster() {
  static const vorlik::trace::Roster roster = [] {
    std::string text;
    for (int s = 0; s < 1000; ++s) {
      text += "Student " + std::to_string(s) + "\n";
    }
    return vorlik::trace::ReadRoster(text).Students;
  }();
  return roster;
}

void BM_Grade1000Students_RosterStreamAndFiles(benchmark::State& state) {
  const vorlik::SimParams params;
  const std::string csv = ClassAnswers(params);
  const vorlik::trace::GradeSettings settings{10, params, 1, &ClassRoster()};
  std::string out;
  for (auto _ : state) {
    std::size_t at = 0;
    const vorlik::trace::AnswerSource source = [&](char* buffer, std::size_t size) {
      const std::size_t n = std::min(size, csv.size() - at);
      std::copy_n(csv.data() + at, n, buffer);
      at += n;
      return n;
    };
    const vorlik::trace::GradeReport report = vorlik::trace::GradeAnswers(source, settings);
    out.clear();
    vorlik::trace::AppendGradeCsv(out, report, vorlik::trace::kRfc4180Csv, true);
    vorlik::trace::AppendGradeDetailCsv(out, report);
    vorlik::trace::AppendClassReport(out, report, "bench");
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(out.size());
}

void BM_Grade1000Students_Defaults(benchmark::State& state) {
  const vorlik::SimParams params;
  const std::string csv = ClassAnswers(params);
  for (auto _ : state) {
    // The grader receives no quizzes, only the CSV, so the question count and params must match
    // those ClassAnswers used.
    vorlik::trace::GradeReport report = vorlik::trace::GradeAnswers(csv, 10, params, 1);
    benchmark::DoNotOptimize(report.Rows.data());
  }
}

/// Takes the files of a class and keeps only their sizes.
class CountingSink : public vorlik::trace::ClassSink {
public:
  void Whole(std::string_view, std::string_view bytes) override { Bytes += bytes.size(); }
  void Part(std::string_view, std::string_view bytes) override { Bytes += bytes.size(); }
  void PartsDone() override {}
  std::size_t Bytes = 0;
};

void BM_ClassOf30_AllOutputs(benchmark::State& state) {
  vorlik::bench::TimeClassOf30<CountingSink>(state);
}

} // namespace

BENCHMARK(BM_ExplainEveryEvent_Heavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quiz50_Heavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quiz50Files_Heavy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grade1000Students_Defaults)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Grade1000Students_RosterStreamAndFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassOf30_AllOutputs)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
