// The PDF handouts: a class of 30 students with 10 questions each, every handout and key
// from the run to the bytes; the class's every output, the PDFs among them, as
// --class-dir writes them (goal: at most 2 s on one core); the PDFs alone, from quizzes
// made already; and one 50-question handout over the heaviest run known (seed 3790209704;
// 50, 41, 10, 9).
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/ClassOf30.h"
#include "bench/HeavyRun.h"
#include "handout/HandoutPdf.h"
#include "trace/ClassDir.h"
#include "trace/Handout.h"
#include "trace/Moodle.h"
#include "trace/Roster.h"
#include "trace/Quiz.h"
#include "trace/Replay.h"

namespace {

using vorlik::trace::Language;

struct Student {
  std::vector<vorlik::TraceEvent> Events;
  vorlik::trace::Quiz Quiz;
};

Student MakeStudent(int s) {
  const std::string name = "Student " + std::to_string(s);
  const vorlik::trace::RunInfo info{1, vorlik::trace::StudentSeed(name), vorlik::SimParams{}};
  Student student{vorlik::trace::RecordRun(info), {}};
  student.Quiz = vorlik::trace::MakeQuiz(info, student.Events, 10, name);
  return student;
}

std::size_t Pdfs(const Student& s, Language lang) {
  const std::string handout =
      vorlik::handout::HandoutPdf(vorlik::trace::MakeHandout(s.Quiz, s.Events, lang));
  const std::string key = vorlik::handout::HandoutPdf(vorlik::trace::MakeHandoutKey(s.Quiz, lang));
  return handout.size() + key.size();
}

void BM_ClassHandouts30(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    bytes = 0;
    for (int s = 0; s < 30; ++s) {
      bytes += Pdfs(MakeStudent(s), Language::Russian);
    }
    benchmark::DoNotOptimize(bytes);
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

/// Takes the files of a class, the handouts drawn as the runner draws them, and keeps only
/// their sizes.
class CountingSink : public vorlik::trace::ClassSink {
public:
  void Whole(std::string_view, std::string_view bytes) override { Bytes += bytes.size(); }
  void Part(std::string_view, std::string_view bytes) override { Bytes += bytes.size(); }
  void PartsDone() override {}
  void Handouts(std::string_view, const vorlik::trace::StudentQuiz& quiz, Language lang) override {
    Bytes +=
        vorlik::handout::HandoutPdf(vorlik::trace::MakeHandout(quiz.Questions, quiz.Events, lang))
            .size();
    Bytes +=
        vorlik::handout::HandoutPdf(vorlik::trace::MakeHandoutKey(quiz.Questions, lang)).size();
  }
  std::size_t Bytes = 0;
};

void BM_ClassOf30_AllOutputsWithPdfs(benchmark::State& state) {
  vorlik::bench::TimeClassOf30<CountingSink>(state);
}

void BM_ClassHandoutPdfsOnly30(benchmark::State& state) {
  std::vector<Student> students;
  for (int s = 0; s < 30; ++s) {
    students.push_back(MakeStudent(s));
  }
  for (auto _ : state) {
    std::size_t bytes = 0;
    for (const Student& s : students) {
      bytes += Pdfs(s, Language::Russian);
    }
    benchmark::DoNotOptimize(bytes);
  }
}

void BM_Handout50_Heavy(benchmark::State& state) {
  const vorlik::trace::RunInfo info{1, vorlik::bench::kHeavySeed, vorlik::bench::kHeavy};
  const Student s{vorlik::trace::RecordRun(info), {}};
  const vorlik::trace::Quiz quiz = vorlik::trace::MakeQuiz(info, s.Events, 50);
  std::size_t pages = 0;
  for (auto _ : state) {
    const vorlik::trace::Handout handout =
        vorlik::trace::MakeHandout(quiz, s.Events, Language::Russian);
    pages = handout.Pages.size();
    benchmark::DoNotOptimize(vorlik::handout::HandoutPdf(handout).size());
  }
  state.counters["pages"] = static_cast<double>(pages);
}

} // namespace

BENCHMARK(BM_ClassHandouts30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassOf30_AllOutputsWithPdfs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClassHandoutPdfsOnly30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Handout50_Heavy)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
