#pragma once

#include <string>

#include <benchmark/benchmark.h>

#include "trace/ClassDir.h"
#include "trace/Moodle.h"
#include "trace/Quiz.h"
#include "trace/Roster.h"

namespace vorlik::bench {

/// A class of 30 whose quizzes Moodle imports: "Student 1", "Student 2", ... passing over
/// any name whose quiz Moodle would refuse.
inline trace::ClassFile ClassOf30() {
  const trace::ClassSettings settings;
  std::string roster;
  for (int k = 1, kept = 0; kept < 30; ++k) {
    const std::string name = "Student " + std::to_string(k);
    const trace::StudentQuiz quiz =
        trace::MakeStudentQuiz(settings, {1, name, trace::StudentSeed(name)});
    if (trace::MoodleProblem(quiz.Questions).empty()) {
      roster += name + "\n";
      ++kept;
    }
  }
  return {settings, trace::ReadRoster(roster).Students};
}

/// Times the class writer over ClassOf30 with a fresh Sink (which counts what it is given
/// in Bytes) each round, and reports the bytes of the last round.
template <class Sink> void TimeClassOf30(benchmark::State& state) {
  const trace::ClassFile cls = ClassOf30();
  std::size_t bytes = 0;
  for (auto _ : state) {
    Sink sink;
    trace::WriteClass(cls, sink);
    bytes = sink.Bytes;
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

} // namespace vorlik::bench
