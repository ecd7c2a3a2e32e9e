// The preview drawn with cairo, as the estimate sheet draws it: read back at
// the sample's probes, and the font each text names found in a PDF of it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <variant>

#include <cairo-pdf.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include "preview/PreviewCairo.h"
#include "tests/native/preview/SamplePlan.h"

namespace kandilor {
namespace {

struct TCairoFree {
    void operator()(cairo_t* Cairo) const { cairo_destroy(Cairo); }
    void operator()(cairo_surface_t* Surface) const { cairo_surface_destroy(Surface); }
};
using TCairo = std::unique_ptr<cairo_t, TCairoFree>;
using TSurface = std::unique_ptr<cairo_surface_t, TCairoFree>;

TEST(PreviewCairo, DrawsTheSampleAtItsProbes) {
    TSurface surface(
        cairo_image_surface_create(CAIRO_FORMAT_RGB24, test::kSampleWidth, test::kSampleHeight));
    {
        TCairo cr(cairo_create(surface.get()));
        DrawPreviewPlanWithCairo(cr.get(), test::SamplePlan("DejaVu Sans"));
        ASSERT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
    }
    cairo_surface_flush(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    // Smoothed edges come near their colour, never exactly onto it.
    test::ExpectSampleDrawn(
        [&](int X, int Y) {
            std::uint32_t pixel = 0;
            std::memcpy(&pixel, data + Y * stride + X * 4, sizeof pixel);
            return TColor{static_cast<std::uint8_t>(pixel >> 16),
                          static_cast<std::uint8_t>(pixel >> 8), static_cast<std::uint8_t>(pixel)};
        },
        24);
}

TEST(PreviewCairo, LeavesTheContextsStateAsItWas) {
    TSurface surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 10, 10));
    TCairo cr(cairo_create(surface.get()));
    cairo_set_line_width(cr.get(), 7);
    cairo_set_line_cap(cr.get(), CAIRO_LINE_CAP_BUTT);
    cairo_set_source_rgb(cr.get(), 0, 1, 0);
    DrawPreviewPlanWithCairo(cr.get(), test::SamplePlan("DejaVu Sans"));
    EXPECT_EQ(cairo_get_line_width(cr.get()), 7);
    EXPECT_EQ(cairo_get_line_cap(cr.get()), CAIRO_LINE_CAP_BUTT);
    double r = -1, g = -1, b = -1;
    EXPECT_EQ(cairo_pattern_get_rgba(cairo_get_source(cr.get()), &r, &g, &b, nullptr),
              CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(r + g + b, 1);
    EXPECT_EQ(g, 1);
}

cairo_status_t Append(void* Closure, const unsigned char* Data, unsigned int Length) {
    static_cast<std::string*>(Closure)->append(reinterpret_cast<const char*>(Data), Length);
    return CAIRO_STATUS_SUCCESS;
}

// The PDF of the sample's text in Font. PDF 1.4 keeps the font
// dictionaries, with their names, out of compressed object streams.
std::string SamplePdf(const TFontStyle& Font) {
    std::string bytes;
    TPreviewPlan plan = test::SamplePlan(Font.Family);
    std::get<TDrawTextOp>(plan[1]).Font = Font;
    {
        TSurface surface(cairo_pdf_surface_create_for_stream(Append, &bytes, test::kSampleWidth,
                                                             test::kSampleHeight));
        cairo_pdf_surface_restrict_to_version(surface.get(), CAIRO_PDF_VERSION_1_4);
        TCairo cr(cairo_create(surface.get()));
        DrawPreviewPlanWithCairo(cr.get(), plan);
        cairo_show_page(cr.get());
        EXPECT_EQ(cairo_status(cr.get()), CAIRO_STATUS_SUCCESS);
        cr.reset();
        cairo_surface_finish(surface.get());
    }
    return bytes;
}

TEST(PreviewCairo, DrawsTextInTheFontThePlanNames) {
    struct TCase {
        TFontStyle Font;
        const char* Embedded; // the font's name after the subset's tag
    };
    const TCase cases[] = {
        {{"DejaVu Sans", 20, false}, "+DejaVuSans\n"},
        {{"DejaVu Serif", 20, false}, "+DejaVuSerif\n"},
        {{"DejaVu Sans", 20, true}, "+DejaVuSans-Bold\n"},
        {{"DejaVu Sans Mono", 20, false}, "+DejaVuSansMono\n"},
    };
    for (const TCase& c : cases) {
        const std::string pdf = SamplePdf(c.Font);
        std::string names;
        for (std::size_t at = pdf.find("/BaseFont /"); at != std::string::npos;
             at = pdf.find("/BaseFont /", at + 1))
            names += pdf.substr(at + 10, pdf.find_first_of("\n/>", at + 11) - at - 10) + '\n';
        EXPECT_NE(names.find(c.Embedded), std::string::npos) << c.Font << " embedded as:\n"
                                                             << names;
    }
}

} // namespace
} // namespace kandilor

// cairo finds its fonts through fontconfig, whose configuration parser loses
// one small buffer per process (Debian's 2.14); it is not ours to free, so
// LeakSanitizer looks past it, as in the programs that convert text. Without
// the sanitizer nothing calls these.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __asan_default_options() {
    return "print_suppressions=0";
}
