#pragma once

#include <functional>

namespace vorlik::cli {

/// The exit status of a failed output file, standard output or memory.
inline constexpr int kExitFailure = 1;
/// The exit status of a wrong command line; nothing is written then.
inline constexpr int kExitUsage = 2;

/// Runs body and returns the exit status it returns. An output file that fails
/// (OutputFileError) or exhausted memory (std::bad_alloc) is reported on standard error as
/// "vorlik-cli: ..." and gives kExitFailure; a reader of standard output that has gone
/// (EPIPE) gives it quietly, as SIGPIPE would have ended the program.
int ReportingFailures(const std::function<int()>& body);

} // namespace vorlik::cli
