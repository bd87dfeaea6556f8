// The handouts' PDF drawing with cairo and pango, built as a module of its own that the
// handout library loads when a handout is first drawn (handout/PdfModule.h).
#include "handout/PdfModule.h"

#include <memory>
#include <mutex>
#include <new>
#include <stdexcept>
#include <type_traits>

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

namespace vorlik::handout {

namespace {

using trace::HandoutRow;
using trace::HandoutStyle;

// A4 in points, and where the body and the footer go. The body font's advance is 0.602 em,
// so kHandoutColumns characters of 8 points take 482 points, centred on the page.
constexpr double kPageWidth = 595.2756;
constexpr double kPageHeight = 841.8898;
constexpr double kBodyWidth = 0.602 * 8 * trace::kHandoutColumns;
constexpr double kLeft = (kPageWidth - kBodyWidth) / 2;
constexpr double kTop = 46;
constexpr double kRow = 10;
constexpr double kFooterTop = kTop + kRow * trace::kHandoutRows + 18;

// A fixed date keeps the bytes of a document the same from one day to the next.
constexpr const char* kCreationDate = "2000-01-01T00:00:00Z";

struct Deleter {
  void operator()(cairo_surface_t* p) const { cairo_surface_destroy(p); }
  void operator()(cairo_t* p) const { cairo_destroy(p); }
  void operator()(cairo_font_options_t* p) const { cairo_font_options_destroy(p); }
  void operator()(PangoLayout* p) const { g_object_unref(p); }
  void operator()(PangoContext* p) const { g_object_unref(p); }
  void operator()(PangoFontDescription* p) const { pango_font_description_free(p); }
};
template <class T> using Owned = std::unique_ptr<T, Deleter>;

cairo_status_t Append(void* closure, const unsigned char* data, unsigned int length) {
  try {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
  } catch (const std::bad_alloc&) {
    return CAIRO_STATUS_NO_MEMORY;
  }
}

/// A status of cairo's other than success, as its reason.
class DrawError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

void Check(cairo_status_t status) {
  if (status != CAIRO_STATUS_SUCCESS) {
    throw DrawError(std::string("cannot draw the handout: ") + cairo_status_to_string(status));
  }
}

/// The fonts of the styles, made once per document.
struct Fonts {
  Owned<PangoFontDescription> Body{pango_font_description_from_string("DejaVu Sans Mono 8")};
  Owned<PangoFontDescription> Bold{pango_font_description_from_string("DejaVu Sans Mono Bold 8")};
  Owned<PangoFontDescription> Title{pango_font_description_from_string("DejaVu Sans Mono Bold 16")};
  Owned<PangoFontDescription> Small{pango_font_description_from_string("DejaVu Sans Mono 7")};

  const PangoFontDescription* Of(HandoutStyle style) const {
    switch (style) {
    case HandoutStyle::Title:
      return Title.get();
    case HandoutStyle::Heading:
    case HandoutStyle::Question:
    case HandoutStyle::Answer:
      return Bold.get();
    case HandoutStyle::Box:
      return Small.get();
    default:
      return Body.get();
    }
  }
};

void ShowText(cairo_t* cr, PangoLayout* layout, const PangoFontDescription* font, double x,
              double y, const std::string& text) {
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  cairo_move_to(cr, x, y);
  pango_cairo_show_layout(cr, layout);
}

void DrawRow(cairo_t* cr, PangoLayout* layout, const Fonts& fonts, const HandoutRow& row,
             double y) {
  if (row.Style == HandoutStyle::Blank) {
    return;
  }
  if (row.Style == HandoutStyle::Box) {
    cairo_rectangle(cr, kLeft, y + 2, kBodyWidth, kRow * row.Height - 4);
    cairo_stroke(cr);
    ShowText(cr, layout, fonts.Of(row.Style), kLeft + 3, y + 3, row.Text);
    return;
  }
  ShowText(cr, layout, fonts.Of(row.Style), kLeft, y, row.Text);
}

/// The fonts found once for the process and held to its end; pango's font maps serve one
/// thread at a time, so Lock() guards the drawing.
class FontMap {
public:
  static FontMap& Get() {
    static FontMap map;
    return map;
  }
  PangoFontMap* Map() const { return Map_; }
  std::unique_lock<std::mutex> Lock() { return std::unique_lock(Mutex_); }

private:
  FontMap() : Map_(pango_cairo_font_map_new()) {}

  PangoFontMap* Map_;
  std::mutex Mutex_;
};

// The bytes of handout as a PDF: A4 pages, each row at its place in a monospaced font
// (DejaVu Sans Mono, embedded, so that the text can be selected and searched), the footer
// at the foot. The same handout always gives the same bytes: the document carries a fixed
// creation date and no other varying field. Throws DrawError.
std::string Draw(const trace::Handout& handout) {
  std::string out;
  const Owned<cairo_surface_t> surface{
      cairo_pdf_surface_create_for_stream(Append, &out, kPageWidth, kPageHeight)};
  Check(cairo_surface_status(surface.get()));
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, handout.Title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Vorlik");
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATE_DATE, kCreationDate);
  const Owned<cairo_t> cr{cairo_create(surface.get())};
  Check(cairo_status(cr.get()));
  cairo_set_line_width(cr.get(), 0.6);

  // Unhinted outlines and metrics, at 72 dpi: the same glyph positions on every machine.
  FontMap& fontMap = FontMap::Get();
  const std::unique_lock lock = fontMap.Lock();
  const Owned<PangoContext> context{pango_font_map_create_context(fontMap.Map())};
  pango_cairo_update_context(cr.get(), context.get());
  const Owned<cairo_font_options_t> options{cairo_font_options_create()};
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(context.get(), options.get());
  pango_cairo_context_set_resolution(context.get(), 72);
  const Owned<PangoLayout> layout{pango_layout_new(context.get())};

  const Fonts fonts;
  for (const trace::HandoutPage& page : handout.Pages) {
    double y = kTop;
    for (const HandoutRow& row : page.Rows) {
      DrawRow(cr.get(), layout.get(), fonts, row, y);
      y += kRow * row.Height;
    }
    pango_layout_set_width(layout.get(), static_cast<int>(kBodyWidth * PANGO_SCALE));
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_MIDDLE);
    ShowText(cr.get(), layout.get(), fonts.Small.get(), kLeft, kFooterTop, page.Footer);
    pango_layout_set_width(layout.get(), -1);
    pango_layout_set_ellipsize(layout.get(), PANGO_ELLIPSIZE_NONE);
    cairo_show_page(cr.get());
    Check(cairo_status(cr.get()));
  }
  cairo_surface_finish(surface.get());
  Check(cairo_surface_status(surface.get()));
  return out;
}

} // namespace

} // namespace vorlik::handout

extern "C" {

// The entry points named in handout/PdfModule.h; their types are checked here against the
// loader's.
__attribute__((visibility("default"))) int
vorlik_handout_pdf_v1(const vorlik::trace::Handout* handout, std::string* out,
                      std::string* error) noexcept {
  using vorlik::handout::PdfModuleStatus;
  try {
    *out = vorlik::handout::Draw(*handout);
    return static_cast<int>(PdfModuleStatus::Ok);
  } catch (const vorlik::handout::DrawError& e) {
    try {
      *error = e.what();
    } catch (const std::bad_alloc&) {
      return static_cast<int>(PdfModuleStatus::OutOfMemory);
    }
    return static_cast<int>(PdfModuleStatus::DrawError);
  } catch (const std::bad_alloc&) {
    return static_cast<int>(PdfModuleStatus::OutOfMemory);
  }
}

__attribute__((visibility("default"))) const char* vorlik_handout_pdf_version() noexcept {
  return VORLIK_VERSION;
}

} // extern "C"

static_assert(std::is_same_v<decltype(&vorlik_handout_pdf_v1), vorlik::handout::PdfModuleDraw>);
static_assert(
    std::is_same_v<decltype(&vorlik_handout_pdf_version), vorlik::handout::PdfModuleVersion>);
