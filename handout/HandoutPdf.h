#pragma once

#include <stdexcept>
#include <string>

#include "trace/Handout.h"

namespace vorlik::handout {

/// A handout that cairo could not draw; what() names cairo's reason.
class HandoutPdfError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

/// The bytes of handout as a PDF: A4 pages, each row at its place in a monospaced font
/// (DejaVu Sans Mono, embedded, so that the text can be selected and searched), the footer
/// at the foot. The same handout always gives the same bytes: the document carries a fixed
/// creation date and no other varying field. Throws HandoutPdfError.
std::string HandoutPdf(const trace::Handout& handout);

} // namespace vorlik::handout
