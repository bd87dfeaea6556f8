#include "handout/HandoutPdf.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <system_error>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include "handout/PdfModule.h"

// Fontconfig, which the module loads, keeps the fonts it has matched for the life of the
// process, in caches that cairo and pango share and never free; under LeakSanitizer they
// would read as leaks of every program that draws a handout. The suppression lives here, in
// the program itself, since the sanitizer reads it at start-up, before the module is loaded;
// it is not listed at the exit either, so that standard error holds only what the program
// says.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORLIK_LEAK_CHECKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(VORLIK_LEAK_CHECKED)
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif

namespace vorlik::handout {

namespace {

namespace fs = std::filesystem;

/// The module's entry points once loaded, or why it could not be.
struct Module {
  PdfModuleDraw Draw = nullptr;
  std::string Error;
};

/// The program's own file, as the kernel knows it (never from argv[0], PATH or the working
/// directory).
fs::path OwnExecutable() {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec) {
    throw HandoutPdfError("cannot find the PDF module: the program's own file is unknown "
                          "(/proc/self/exe: " +
                          ec.message() + ")");
  }
  return exe;
}

bool IsRegularFile(const fs::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

/// Where the module is: beside the program's libraries as installed (bin/../lib/vorlik),
/// which is also where the build puts it for the programs of the build tree; and, for a
/// program elsewhere in the build tree (a test, a benchmark), the build's own copy.
fs::path ModulePath() {
  const fs::path exe = OwnExecutable();
  const fs::path installed =
      (exe.parent_path() / VORLIK_PDF_MODULE_FROM_BINDIR / kPdfModuleFile).lexically_normal();
  if (IsRegularFile(installed)) {
    return installed;
  }
  const fs::path build = VORLIK_PDF_BUILD_DIR;
  if (std::mismatch(build.begin(), build.end(), exe.begin(), exe.end()).first == build.end()) {
    return fs::path(VORLIK_PDF_BUILD_MODULE_DIR) / kPdfModuleFile;
  }
  return installed;
}

Module Load() {
  Module m;
  const fs::path path = ModulePath();
  if (!IsRegularFile(path)) {
    m.Error = "cannot write a PDF: its module " + path.string() + " is missing (" +
              std::strerror(ENOENT) + ")";
    return m;
  }
  // An absolute path: dlopen searches nowhere else. The module stays loaded to the exit, as
  // fontconfig's caches do.
  void* handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = ::dlerror();
    m.Error = "cannot load the PDF module " + path.string() + ": " +
              (reason != nullptr ? reason : "unknown error");
    return m;
  }
  auto version = reinterpret_cast<PdfModuleVersion>(::dlsym(handle, kPdfModuleVersionSymbol));
  auto draw = reinterpret_cast<PdfModuleDraw>(::dlsym(handle, kPdfModuleDrawSymbol));
  if (version == nullptr || draw == nullptr) {
    m.Error = "cannot load the PDF module " + path.string() + ": it is not Vorlik's";
    return m;
  }
  if (std::strcmp(version(), VORLIK_VERSION) != 0) {
    m.Error = "cannot load the PDF module " + path.string() + ": it is of version " + version() +
              ", the program of version " + VORLIK_VERSION;
    return m;
  }
  m.Draw = draw;
  return m;
}

const Module& TheModule() {
  // Loaded once, on the first thread that asks; the others wait for it.
  static const Module module = Load();
  return module;
}

} // namespace

void LoadHandoutPdf() {
  const Module& m = TheModule();
  if (m.Draw == nullptr) {
    throw HandoutPdfError(m.Error);
  }
}

std::string HandoutPdf(const trace::Handout& handout) {
  LoadHandoutPdf();
  std::string out;
  std::string error;
  switch (static_cast<PdfModuleStatus>(TheModule().Draw(&handout, &out, &error))) {
  case PdfModuleStatus::Ok:
    return out;
  case PdfModuleStatus::OutOfMemory:
    throw std::bad_alloc();
  case PdfModuleStatus::DrawError:
    break;
  }
  throw HandoutPdfError(error);
}

} // namespace vorlik::handout
