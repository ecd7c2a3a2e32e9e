// The estimate sheet drawn with cairo, its text set by Pango: a PDF of
// every page, or one PNG picture per page at 150 dots per inch. Pango
// shapes each line as a text layout should (right-to-left runs, fonts
// falling back for symbols DejaVu Sans lacks), and the layout is measured
// with the same Pango, so what is drawn is what was measured.

#include "preview/SheetCairo.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <stdexcept>
#include <variant>

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include "KandilorVersion.h"
#include "preview/PreviewCairo.h"
#include "preview/SheetContent.h"
#include "preview/SheetFiles.h"

namespace kandilor {

namespace {

// A font with every Turkish letter and the typographic signs of the texts
// (× · — ’ …), found through fontconfig; Pango falls back from it where a
// name holds other scripts.
constexpr const char* kSheetFont = "DejaVu Sans";
// Sheet coordinates are points, 72 to the inch, so 72 units cover 150 pixels.
constexpr double kPngScale = 150.0 / 72.0;

// One deleter for five C handle types: unique_ptr picks the overload by pointer type and skips
// null. The context, surface and layout calls drop a reference, so an object that another still
// refers to lives on.
struct TCairoFree {
    void operator()(cairo_t* Cairo) const { cairo_destroy(Cairo); }
    void operator()(cairo_surface_t* Surface) const { cairo_surface_destroy(Surface); }
    void operator()(cairo_font_options_t* Options) const { cairo_font_options_destroy(Options); }
    void operator()(PangoFontDescription* Font) const { pango_font_description_free(Font); }
    void operator()(PangoLayout* Layout) const { g_object_unref(Layout); }
};
using TCairo = std::unique_ptr<cairo_t, TCairoFree>;
using TSurface = std::unique_ptr<cairo_surface_t, TCairoFree>;
using TFontOptions = std::unique_ptr<cairo_font_options_t, TCairoFree>;
using TFontDescription = std::unique_ptr<PangoFontDescription, TCairoFree>;
using TPangoLayout = std::unique_ptr<PangoLayout, TCairoFree>;

// Cairo objects keep their first error and ignore later drawing, so one check after a run of calls
// catches a failure anywhere in it.
void Check(cairo_status_t Status) {
    if (Status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(std::string("tahmin sayfası çizilemedi: ") +
                                 cairo_status_to_string(Status));
}

// Cairo calls this from C code, possibly many times for one stream, with Closure pointing to the
// std::string that gathers the bytes. An exception must not pass through C frames, so a bad_alloc
// goes back as a status.
cairo_status_t AppendBytes(void* Closure, const unsigned char* Data, unsigned int Length) {
    try {
        static_cast<std::string*>(Closure)->append(reinterpret_cast<const char*>(Data), Length);
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

void SetColor(cairo_t* Cr, const TColor& C) {
    cairo_set_source_rgb(Cr, C.R / 255.0, C.G / 255.0, C.B / 255.0);
}

// Text measured as it is drawn, and the same on both surfaces: advances
// hinted to the PNG's pixels would not scale with the type, and a column
// measured for the PDF would no longer hold its cells in the picture.
TFontOptions UnhintedOptions() {
    TFontOptions options(cairo_font_options_create());
    cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
    return options;
}

void UnhintedMetrics(cairo_t* Cr) {
    cairo_set_font_options(Cr, UnhintedOptions().get());
}

// A Pango layout of one line in the sheet's font on Cr, a point being a
// unit of Cr's user space.
TPangoLayout LineLayout(cairo_t* Cr, std::string_view Text, const TSheetFont& Font) {
    TPangoLayout layout(pango_cairo_create_layout(Cr));
    if (!layout)
        throw std::bad_alloc();
    PangoContext* context = pango_layout_get_context(layout.get());
    pango_cairo_context_set_font_options(context, UnhintedOptions().get());
    // The layout was made before the context's options changed and has to be told to drop what it
    // cached.
    pango_layout_context_changed(layout.get());
    const TFontDescription font(pango_font_description_new());
    pango_font_description_set_family(font.get(), kSheetFont);
    pango_font_description_set_weight(font.get(),
                                      Font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(font.get(),
                                     Font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // An absolute size is taken in user units, without a conversion by screen resolution: size 10
    // is passed as 10 * 1024 Pango units.
    pango_font_description_set_absolute_size(font.get(), Font.Size * PANGO_SCALE);
    pango_layout_set_font_description(layout.get(), font.get());
    // A line break in the text would otherwise start a second line and upset the measured width.
    pango_layout_set_single_paragraph_mode(layout.get(), TRUE);
    pango_layout_set_text(layout.get(), Text.data(), static_cast<int>(Text.size()));
    return layout;
}

// Holds a one-pixel surface only because the layout is made from a cairo context; nothing is
// painted on it.
class TPangoMeasure final : public ISheetTextMeasure {
public:
    TPangoMeasure()
        : FSurface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1)),
          FCr(cairo_create(FSurface.get())) {
        Check(cairo_status(FCr.get()));
        UnhintedMetrics(FCr.get());
    }

    double TextWidth(std::string_view Text, const TSheetFont& Font) override {
        const TPangoLayout layout = LineLayout(FCr.get(), Text, Font);
        PangoRectangle logical{};
        // The logical extent counts advances, trailing spaces included, where the ink extent would
        // stop at the last visible mark.
        pango_layout_get_extents(layout.get(), nullptr, &logical);
        return static_cast<double>(logical.width) / PANGO_SCALE;
    }

private:
    TSurface FSurface;
    TCairo FCr;
};

void DrawText(cairo_t* Cr, const TSheetTextOp& Op) {
    const TPangoLayout layout = LineLayout(Cr, Op.Text, Op.Font);
    const double baseline =
        static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
    PangoRectangle logical{};
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    SetColor(Cr, Op.Color);
    // Pango places a layout by its top-left corner while the operation names the baseline: if that
    // is 100 and lies 9 below the layout's top, drawing starts at 91. Taking off logical.x sets
    // the logical left edge on Op.Left.
    cairo_move_to(Cr, Op.Left - static_cast<double>(logical.x) / PANGO_SCALE,
                  Op.Baseline - baseline);
    pango_cairo_show_layout(Cr, layout.get());
    cairo_new_path(Cr);
}

// Visitor with one call operator per kind of sheet operation. It borrows the context and the
// document, from which the preview's plan and size are read.
class TCairoSheetPainter {
public:
    TCairoSheetPainter(cairo_t* Cr, const TSheetDocument& Document)
        : FCr(Cr), FDocument(Document) {}

    void operator()(const TSheetTextOp& Op) const { DrawText(FCr, Op); }

    void operator()(const TSheetLineOp& Op) const {
        SetColor(FCr, Op.Color);
        cairo_set_line_width(FCr, Op.Width);
        cairo_move_to(FCr, Op.X0, Op.Y0);
        cairo_line_to(FCr, Op.X1, Op.Y1);
        cairo_stroke(FCr);
    }

    void operator()(const TSheetBoxOp& Op) const {
        cairo_rectangle(FCr, Op.Left, Op.Top, Op.Width, Op.Height);
        // The path is kept after filling so that the same rectangle can be stroked over it. Either
        // step may be absent, so the path is cleared at the end whichever ran.
        if (Op.Fill) {
            SetColor(FCr, *Op.Fill);
            cairo_fill_preserve(FCr);
        }
        if (Op.Stroke) {
            SetColor(FCr, *Op.Stroke);
            cairo_set_line_width(FCr, Op.StrokeWidth);
            cairo_stroke_preserve(FCr);
        }
        cairo_new_path(FCr);
    }

    void operator()(const TSheetDiscOp& Op) const {
        cairo_new_path(FCr);
        cairo_arc(FCr, Op.X, Op.Y, Op.Radius, 0, 2 * std::numbers::pi);
        SetColor(FCr, Op.Fill);
        cairo_fill_preserve(FCr);
        SetColor(FCr, Op.Stroke);
        cairo_set_line_width(FCr, Op.StrokeWidth);
        cairo_stroke(FCr);
    }

    void operator()(const TSheetPreviewOp& Op) const {
        // A preview without size has nothing to show and would divide by zero below.
        if (FDocument.PreviewWidth <= 0 || FDocument.PreviewHeight <= 0)
            return;
        // The smaller ratio keeps the proportions: a 400 x 200 preview in a 200 x 200 box is
        // scaled by 0.5 to 200 x 100, set at the top left.
        const double scale =
            std::min(Op.Width / FDocument.PreviewWidth, Op.Height / FDocument.PreviewHeight);
        cairo_save(FCr);
        // The clip is given in page units, so it comes before the translation and scaling; the
        // restore lifts it again.
        cairo_rectangle(FCr, Op.Left, Op.Top, Op.Width, Op.Height);
        cairo_clip(FCr);
        cairo_translate(FCr, Op.Left, Op.Top);
        cairo_scale(FCr, scale, scale);
        // The preview's own texts in the sheet's font.
        DrawPreviewPlanWithCairo(FCr, InSheetFont(FDocument.Preview, kSheetFont));
        cairo_restore(FCr);
    }

private:
    cairo_t* FCr;
    const TSheetDocument& FDocument;
};

// Inverting on entry and exit lets a caller pass an earlier result as Crc to go on over further
// bytes; the default 0 starts with all bits set.
std::uint32_t Crc32(const unsigned char* Data, std::size_t Size, std::uint32_t Crc = 0) {
    Crc = ~Crc;
    for (std::size_t i = 0; i < Size; ++i) {
        Crc ^= Data[i];
        for (int bit = 0; bit < 8; ++bit)
            Crc = (Crc >> 1) ^ (0xEDB88320u & (0u - (Crc & 1u)));
    }
    return ~Crc;
}

void PutBigEndian(unsigned char* Out, std::uint32_t Value) {
    Out[0] = static_cast<unsigned char>(Value >> 24);
    Out[1] = static_cast<unsigned char>(Value >> 16);
    Out[2] = static_cast<unsigned char>(Value >> 8);
    Out[3] = static_cast<unsigned char>(Value);
}

// cairo writes no resolution; a pHYs chunk after the header tells viewers
// and printers that the picture is 150 dots per inch, so it prints at A4.
std::string WithResolution(std::string Png) {
    constexpr std::size_t kAfterHeader = 8 + 25; // signature, IHDR chunk
    // The size test comes first because compare throws when its start lies past the end. The chunk
    // type follows 8 signature bytes and 4 length bytes, hence 12.
    if (Png.size() < kAfterHeader || Png.compare(12, 4, "IHDR") != 0)
        throw std::runtime_error("tahmin sayfası çizilemedi: PNG başlığı beklenmedik");
    constexpr std::uint32_t kDotsPerMetre = 5906; // 150 / 0.0254
    // Length 4, type 4, data 9 and checksum 4 make 21 bytes.
    std::array<unsigned char, 21> chunk{};
    PutBigEndian(chunk.data(), 9);
    std::memcpy(chunk.data() + 4, "pHYs", 4);
    PutBigEndian(chunk.data() + 8, kDotsPerMetre);
    PutBigEndian(chunk.data() + 12, kDotsPerMetre);
    chunk[16] = 1; // the unit is the metre
    // The checksum covers type and data, 4 + 9 = 13 bytes, but not the length field.
    PutBigEndian(chunk.data() + 17, Crc32(chunk.data() + 4, 13));
    Png.insert(kAfterHeader, reinterpret_cast<const char*>(chunk.data()), chunk.size());
    return Png;
}

} // namespace

// The save and restore keep the font options, colours and line widths set here from reaching the
// caller's later drawing.
void DrawSheetPageWithCairo(cairo_t* Cr, const TSheetDocument& Document, std::size_t Page) {
    cairo_save(Cr);
    UnhintedMetrics(Cr);
    const TCairoSheetPainter painter(Cr, Document);
    for (const TSheetOp& op : Document.Pages.at(Page).Ops)
        std::visit(painter, op);
    cairo_restore(Cr);
}

TSheetDocument LayOutSheetForCairo(const TSheetContent& Content) {
    TPangoMeasure measure;
    return LayOutSheet(Content, measure);
}

std::size_t SheetMissingGlyphs(std::string_view Text) {
    const TSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    const TCairo cr(cairo_create(surface.get()));
    const TPangoLayout layout = LineLayout(cr.get(), Text, TSheetFont{});
    // Counts characters that neither the sheet font nor its fallbacks can show.
    return static_cast<std::size_t>(pango_layout_get_unknown_glyphs_count(layout.get()));
}

std::string SheetFormatUnavailable(TSheetFormat) {
    return "";
}

// Lays the sheet out once, then gives one string with the whole PDF or one PNG string per page, in
// page order. A cairo error throws, so no partial result is returned.
std::vector<std::string> RenderSheetFiles(const TSheetContent& Content, TSheetFormat Format) {
    const TSheetDocument document = LayOutSheetForCairo(Content);
    if (Format == TSheetFormat::Pdf) {
        // Declared before the surface so that it outlives it: the surface may still write here
        // when it is destroyed.
        std::string bytes;
        TSurface surface(cairo_pdf_surface_create_for_stream(AppendBytes, &bytes, kSheetPageWidth,
                                                             kSheetPageHeight));
        Check(cairo_surface_status(surface.get()));
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE,
                                       document.Title.c_str());
        cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR,
                                       "Kandilor " KANDILOR_VERSION);
        {
            TCairo cr(cairo_create(surface.get()));
            for (std::size_t page = 0; page < document.Pages.size(); ++page) {
                DrawSheetPageWithCairo(cr.get(), document, page);
                cairo_show_page(cr.get());
            }
            Check(cairo_status(cr.get()));
        }
        // Finishing writes the rest of the PDF through AppendBytes, so the bytes are complete, and
        // a failed write visible, only after this call.
        cairo_surface_finish(surface.get());
        Check(cairo_surface_status(surface.get()));
        return {std::move(bytes)};
    }
    std::vector<std::string> files;
    for (std::size_t page = 0; page < document.Pages.size(); ++page) {
        TSurface surface(
            cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetPngWidth, kSheetPngHeight));
        Check(cairo_surface_status(surface.get()));
        {
            TCairo cr(cairo_create(surface.get()));
            // A new RGB24 surface is black, so the paper is painted white first.
            cairo_set_source_rgb(cr.get(), 1, 1, 1);
            cairo_paint(cr.get());
            cairo_scale(cr.get(), kPngScale, kPngScale);
            DrawSheetPageWithCairo(cr.get(), document, page);
            Check(cairo_status(cr.get()));
        }
        cairo_surface_flush(surface.get());
        std::string bytes;
        Check(cairo_surface_write_to_png_stream(surface.get(), AppendBytes, &bytes));
        files.push_back(WithResolution(std::move(bytes)));
    }
    return files;
}

} // namespace kandilor
