#pragma once

#include <stdexcept>
#include <string>

#include "trace/Handout.h"

namespace vorlik::handout {

/// A handout that could not be drawn: cairo's reason, or a PDF module that is missing or
/// cannot be loaded, with its path and the cause.
class HandoutPdfError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// Loads the PDF module (cairo, pango and fontconfig with it), once per process, from the
/// program's own place: bin/../lib/vorlik/handout-pdf.so as installed, or the build tree's
/// copy for a program of the build tree; never by a search path. A program that draws no
/// handout never loads them. Throws HandoutPdfError when the module is missing or cannot be
/// loaded, so that a program can refuse before it writes anything. Thread-safe.
void LoadHandoutPdf();

/// The bytes of handout as a PDF: A4 pages, each row at its place in a monospaced font
/// (DejaVu Sans Mono, embedded, so that the text can be selected and searched), the footer
/// at the foot. The same handout always gives the same bytes: the document carries a fixed
/// creation date and no other varying field. Loads the module first (LoadHandoutPdf).
/// Throws HandoutPdfError, or std::bad_alloc when memory runs out. Thread-safe.
std::string HandoutPdf(const trace::Handout& handout);

} // namespace vorlik::handout
