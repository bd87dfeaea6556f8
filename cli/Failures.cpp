/*
 * Runs a command's body and turns failed files, failed PDFs and exhausted memory into a message
 * and kExitFailure; other exceptions pass on to the caller.
 */
#include "cli/Failures.h"

#include <cerrno>
#include <cstdio>
#include <new>

#include "handout/HandoutPdf.h"
#include "log/OutputFile.h"
#include "log/OutputFileError.h"

namespace vorlik::cli {

int ReportingFailures(const std::function<int()>& body) {
  try {
    return body();
  } catch (const OutputFileError& e) {
    // Both conditions count: EPIPE on a named file is still reported, as is another error on
    // standard output.
    if (e.FileName() != OutputFile::kStandardOutput || e.Code() != EPIPE) {
      std::fprintf(stderr, "vorlik-cli: %s\n", e.what());
    }
  } catch (const handout::HandoutPdfError& e) {
    std::fprintf(stderr, "vorlik-cli: %s\n", e.what());
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "vorlik-cli: Out of memory.\n");
  }
  return kExitFailure;
}

} // namespace vorlik::cli
