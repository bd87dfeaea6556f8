#pragma once

#include <string>

#include "trace/Handout.h"

// The entry points of the PDF module (handout/PdfModule.cpp), which the handout library loads
// the first time a handout is drawn, so that a program that draws none never loads cairo,
// pango or fontconfig. The module and its loader come from one build: they share the
// layouts of trace::Handout and std::string, and the loader refuses a module whose version
// is not its own.

namespace vorlik::handout {

/// What the drawing entry point returns.
enum class PdfModuleStatus : int {
  Ok = 0,          ///< out holds the PDF
  DrawError = 1,   ///< cairo refused; error holds the reason
  OutOfMemory = 2, ///< memory ran out
};

/// The file name of the module, in the folder of the program's libraries (lib/vorlik).
inline constexpr const char* kPdfModuleFile = "handout-pdf.so";
/// The names of the entry points.
inline constexpr const char* kPdfModuleDrawSymbol = "vorlik_handout_pdf_v1";
inline constexpr const char* kPdfModuleVersionSymbol = "vorlik_handout_pdf_version";

/// Draws handout into out (replaced); on DrawError, error holds the reason. Throws nothing.
using PdfModuleDraw = int (*)(const trace::Handout* handout, std::string* out,
                              std::string* error) noexcept;
/// The version of the build that made the module.
using PdfModuleVersion = const char* (*)() noexcept;

} // namespace vorlik::handout
