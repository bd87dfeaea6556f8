#pragma once

#include <cstddef>
#include <string>

#include "cli/Options.h"
#include "trace/Roster.h"

namespace vorlik::cli {

/// --roster FILE --class-dir DIR: reads the roster and writes the whole class into DIR
/// (made if it is missing): each student's worksheet and key, the class's Moodle file and
/// answers template, and class.json last. Each file is saved as the runner saves files (a
/// new file renamed over the old one), so a failure leaves every file whole, old or new. A
/// roster with bad lines is reported line by line on standard error and writes nothing;
/// so is a quiz that Moodle would refuse. Prints what it wrote on standard output. Returns
/// the exit status: 0, or 1 for a roster that cannot be read or used, or a file that
/// cannot be written (every failure names the file and the cause).
int WriteClassDir(const Options& o);

/// Reads the file at path ("-": standard input), at most limit bytes, into out; returns 0,
/// an error number, or EFBIG for a longer file.
int ReadInput(const std::string& path, std::size_t limit, std::string& out);

/// Reads the roster at path into roster, reporting on standard error a file that cannot be
/// read and each refused line (with the file's name and the line); true when it can be
/// used.
bool ReadRosterFile(const std::string& path, trace::RosterReadResult& roster);

} // namespace vorlik::cli
