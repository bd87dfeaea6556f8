#pragma once

#include "cli/Options.h"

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

} // namespace vorlik::cli
