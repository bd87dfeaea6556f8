#pragma once

#include <string>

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

} // namespace vorlik::bench
