#include "svg/SvgText.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include "base/Utf8Text.h"
#include "svg/SvgErrors.h"
#include "svg/SvgPathBuilder.h"
#include "svg/SvgTextRuns.h"

namespace kandilor {

// Named, not anonymous: the font cache's state, visible in the header as an
// opaque type, holds these.
namespace svg_text_detail {

[[noreturn]] void Fail(const std::string& Reason) {
    throw ESvgError(kTextConversionFailedPrefix + Reason);
}

bool IsBold(std::int32_t Weight) {
    return Weight >= 600;
}

class TFreeType {
public:
    TFreeType() {
        if (FT_Init_FreeType(&FLibrary) != 0) {
            Fail("FreeType başlatılamadı");
        }
    }
    ~TFreeType() { FT_Done_FreeType(FLibrary); }
    TFreeType(const TFreeType&) = delete;
    TFreeType& operator=(const TFreeType&) = delete;

    FT_Library Get() const { return FLibrary; }

private:
    FT_Library FLibrary = nullptr;
};

struct TFaceCloser {
    void operator()(FT_Face Face) const { FT_Done_Face(Face); }
};
using TFace = std::unique_ptr<std::remove_pointer_t<FT_Face>, TFaceCloser>;

using TShaper = std::unique_ptr<hb_font_t, decltype(&hb_font_destroy)>;
using TShapingBuffer = std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)>;

// Outline in font units (y up), cached per glyph.
struct TGlyph {
    TSvgCurve Outline;
};

// One glyph as the shaper sets it, in font units: its advance, and how far
// it is moved off the pen (a kerned pair's advance, a mark over its letter).
struct TShapedGlyph {
    FT_UInt Index = 0;
    double Advance = 0;
    double OffsetX = 0;
    double OffsetY = 0; // up
};

struct TOutlineSink {
    TSvgPathBuilder* Builder = nullptr;
    std::exception_ptr Error;
};

TSvgPoint FontPoint(const FT_Vector* Vector) {
    return TSvgPoint{static_cast<double>(Vector->x), static_cast<double>(Vector->y)};
}

// FreeType calls back through C frames, so nothing may be thrown across them.
template <typename TAction> int Guarded(void* User, TAction&& Action) {
    auto* sink = static_cast<TOutlineSink*>(User);
    try {
        Action(*sink->Builder);
        return 0;
    } catch (...) {
        sink->Error = std::current_exception();
        return 1;
    }
}

int MoveTo(const FT_Vector* To, void* User) {
    return Guarded(User, [&](TSvgPathBuilder& Builder) {
        Builder.Close();
        Builder.MoveTo(FontPoint(To));
    });
}

int LineTo(const FT_Vector* To, void* User) {
    return Guarded(User, [&](TSvgPathBuilder& Builder) {
        // The closing line FreeType always adds has no length when the
        // contour already ends on its start.
        if (!(FontPoint(To) == Builder.Current())) {
            Builder.LineTo(FontPoint(To));
        }
    });
}

int ConicTo(const FT_Vector* Control, const FT_Vector* To, void* User) {
    return Guarded(
        User, [&](TSvgPathBuilder& Builder) { Builder.QuadTo(FontPoint(Control), FontPoint(To)); });
}

int CubicTo(const FT_Vector* Control1, const FT_Vector* Control2, const FT_Vector* To, void* User) {
    return Guarded(User, [&](TSvgPathBuilder& Builder) {
        Builder.CubicTo(FontPoint(Control1), FontPoint(Control2), FontPoint(To));
    });
}

} // namespace svg_text_detail

using namespace svg_text_detail;

struct TSvgFontCache::TState {
public:
    FT_Face Open(const TSvgFontFile& File) {
        auto found = FFaces.find(File);
        if (found != FFaces.end()) {
            return found->second.get();
        }
        FT_Face face = nullptr;
        if (FT_New_Face(FFreeType.Get(), File.Path.c_str(), File.Index, &face) != 0) {
            Fail("yazı tipi açılamadı: " + File.Path);
        }
        TFace owned(face);
        if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
            Fail("yazı tipi ölçeklenebilir değil: " + File.Path);
        }
        return FFaces.emplace(File, std::move(owned)).first->second.get();
    }

    const TGlyph& Glyph(FT_Face Face, FT_UInt Index) {
        const auto key = std::make_pair(Face, Index);
        auto found = FGlyphs.find(key);
        if (found != FGlyphs.end()) {
            return found->second;
        }
        if (FT_Load_Glyph(Face, Index, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
                0 ||
            Face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) {
            Fail("glif okunamadı");
        }
        std::size_t budget = kMaxSvgSegments;
        TSvgPathBuilder builder(budget);
        TOutlineSink sink{&builder, nullptr};
        FT_Outline_Funcs funcs{};
        funcs.move_to = &MoveTo;
        funcs.line_to = &LineTo;
        funcs.conic_to = &ConicTo;
        funcs.cubic_to = &CubicTo;
        const FT_Error error = FT_Outline_Decompose(&Face->glyph->outline, &funcs, &sink);
        if (sink.Error) {
            std::rethrow_exception(sink.Error);
        }
        if (error != 0) {
            Fail("glif okunamadı");
        }
        builder.Close();
        TGlyph glyph{builder.Finish()};
        return FGlyphs.emplace(key, std::move(glyph)).first->second;
    }

    // HarfBuzz reads the face's tables through FreeType's face, with its
    // own OpenType functions for the metrics: advances and kerning in font
    // units, unscaled and unhinted as the outlines are, exactly as a layout
    // engine measures before it scales to the size.
    hb_font_t* Shaper(FT_Face Face) {
        auto found = FShapers.find(Face);
        if (found != FShapers.end()) {
            return found->second.get();
        }
        hb_face_t* face = hb_ft_face_create_referenced(Face);
        TShaper shaper(hb_font_create(face), &hb_font_destroy);
        hb_face_destroy(face);
        hb_font_set_scale(shaper.get(), Face->units_per_EM, Face->units_per_EM);
        return FShapers.emplace(Face, std::move(shaper)).first->second.get();
    }

    // The glyphs of a run, left to right as they stand. The span's other
    // characters are the run's context, so that a letter joins the one
    // beside it across a change of face. No language is set: the font's
    // default forms, the same in every locale the program runs in.
    std::vector<TShapedGlyph> Shape(FT_Face Face, const std::vector<hb_codepoint_t>& Span,
                                    const TSvgTextRun& Run) {
        TShapingBuffer buffer(hb_buffer_create(), &hb_buffer_destroy);
        hb_buffer_add_codepoints(buffer.get(), Span.data(), static_cast<int>(Span.size()),
                                 static_cast<unsigned int>(Run.Begin),
                                 static_cast<int>(Run.End - Run.Begin));
        hb_buffer_set_direction(buffer.get(),
                                Run.RightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_set_script(buffer.get(), Run.Script);
        hb_shape(Shaper(Face), buffer.get(), nullptr, 0);
        if (!hb_buffer_allocation_successful(buffer.get())) {
            Fail("metin dizilemedi");
        }
        unsigned int count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer.get(), &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer.get(), &count);
        std::vector<TShapedGlyph> glyphs(count);
        for (unsigned int i = 0; i < count; ++i) {
            glyphs[i] =
                TShapedGlyph{infos[i].codepoint, static_cast<double>(positions[i].x_advance),
                             static_cast<double>(positions[i].x_offset),
                             static_cast<double>(positions[i].y_offset)};
        }
        return glyphs;
    }

    // A family list and weight resolve to the same file for the life of
    // the cache; fontconfig's matching is the costly part of a small text.
    const TSvgResolvedFont& Resolve(const std::string& FamilyList, bool Bold) {
        const auto key = std::make_pair(FamilyList, Bold);
        auto found = FResolved.find(key);
        if (found == FResolved.end()) {
            // Each new family list costs fontconfig a search of every
            // installed font; no sign uses more than a handful.
            if (FResolved.size() >= kMaxFontFamilies)
                Fail("çok fazla farklı yazı tipi ailesi (en fazla 64)");
            found = FResolved.emplace(key, ResolveSvgFont(FamilyList, Bold)).first;
        }
        return found->second;
    }
    const TSvgFontFile& Fallback(bool Bold) { return Resolve(kFallbackFontFamily, Bold).File; }

private:
    TFreeType FFreeType; // declared first: faces close before the library
    std::map<TSvgFontFile, TFace> FFaces;
    // Declared after the faces, so gone before them: a shaper holds its face.
    std::map<FT_Face, TShaper> FShapers;
    std::map<std::pair<FT_Face, FT_UInt>, TGlyph> FGlyphs;
    std::map<std::pair<std::string, bool>, TSvgResolvedFont> FResolved;
};

TSvgFontCache::TSvgFontCache() : FState(std::make_unique<TState>()) {}
TSvgFontCache::~TSvgFontCache() = default;

namespace {

// Strict UTF-8: a broken sequence would otherwise become a wrong glyph.
std::vector<char32_t> CodePointsOf(std::string_view Text) {
    std::optional<std::vector<char32_t>> codes = DecodeUtf8(Text);
    if (!codes)
        Fail("metin geçerli UTF-8 değil");
    return std::move(*codes);
}

} // namespace

std::string SvgCharacterName(char32_t Code) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    for (int shift = Code > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) {
        hex += kHex[(Code >> shift) & 0xF];
    }
    // A control character shown as itself would garble the message.
    const bool control = Code < 0x20 || (Code >= 0x7F && Code < 0xA0);
    return control ? "U+" + hex : "“" + EncodeUtf8(Code) + "” (U+" + hex + ")";
}

namespace {

struct TPlacedGlyph {
    const TGlyph* Glyph = nullptr;
    double X = 0; // origin on the baseline, user space
    double Y = 0;
    double Scale = 0; // user units per font unit
};

bool IsMark(char32_t Code) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), Code)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
        return true;
    default:
        return false;
    }
}

} // namespace

std::string ResolveSvgFontFile(const std::string& FamilyList, std::int32_t Weight) {
    return ResolveSvgFont(FamilyList, IsBold(Weight)).File.Path;
}

TSvgTextOutlines ConvertTextToCurves(const TSvgText& Text, TSvgFontCache& Cache) {
    TSvgFontCache::TState& fonts = Cache.State();
    TSvgTextOutlines result;
    std::vector<TPlacedGlyph> chunk;
    TSvgTextAnchor anchor = taStart;
    double chunkStart = 0;
    double penX = 0;
    double penY = 0;
    std::size_t characters = 0;

    // Text-anchor moves a whole chunk by its advance.
    auto flushChunk = [&] {
        const double width = penX - chunkStart;
        const double shift = anchor == taMiddle ? -width / 2 : anchor == taEnd ? -width : 0.0;
        for (const TPlacedGlyph& placed : chunk) {
            const TSvgMatrix glyphToUser{placed.Scale,     0,       0, -placed.Scale,
                                         placed.X + shift, placed.Y};
            const TSvgCurve outline = TransformSvgCurve(
                placed.Glyph->Outline, TSvgMatrix::Compose(Text.Transform, glyphToUser));
            result.Outlines.SubPaths.insert(result.Outlines.SubPaths.end(),
                                            outline.SubPaths.begin(), outline.SubPaths.end());
        }
        chunk.clear();
    };

    for (std::size_t spanIndex = 0; spanIndex < Text.Spans.size(); ++spanIndex) {
        const TSvgTextSpan& span = Text.Spans[spanIndex];
        if (spanIndex == 0 || span.HasX || span.HasY) {
            flushChunk();
            anchor = span.Anchor;
            penX = span.HasX ? span.X : penX;
            penY = span.HasY ? span.Y : penY;
            chunkStart = penX + span.DX;
        }
        penX += span.DX;
        penY += span.DY;
        const std::vector<char32_t> codes = CodePointsOf(span.Content);
        characters += codes.size();
        if (characters > kMaxTextCharacters) {
            Fail("metin çok uzun (en fazla 10000 karakter)");
        }
        const bool bold = IsBold(span.FontWeight);
        const TSvgResolvedFont& resolved = fonts.Resolve(span.FontFamily, bold);
        FT_Face faces[] = {fonts.Open(resolved.File), nullptr};
        if (resolved.Substituted && span.Visible && !codes.empty()) {
            const TSvgTextFontSubstitution substitution{resolved.Requested, resolved.File.Family,
                                                        resolved.MetricCompatible};
            if (std::find(result.SubstitutedFonts.begin(), result.SubstitutedFonts.end(),
                          substitution) == result.SubstitutedFonts.end()) {
                result.SubstitutedFonts.push_back(substitution);
            }
        }
        // Each character is drawn by the span's font, else by DejaVu Sans
        // (a mark by its letter's font when that has it). One neither has
        // is set in the span's font, as its missing-glyph box: it takes
        // that room and draws nothing.
        std::vector<std::size_t> faceOf(codes.size(), 0);
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const char32_t code = codes[i];
            if (i > 0 && faceOf[i - 1] == 1 && IsMark(code) &&
                FT_Get_Char_Index(faces[1], code) != 0) {
                faceOf[i] = 1;
                continue;
            }
            if (FT_Get_Char_Index(faces[0], code) != 0) {
                continue;
            }
            if (faces[1] == nullptr) {
                faces[1] = fonts.Open(fonts.Fallback(bold));
            }
            if (FT_Get_Char_Index(faces[1], code) != 0) {
                faceOf[i] = 1;
            } else if (span.Visible &&
                       std::find(result.MissingCharacters.begin(), result.MissingCharacters.end(),
                                 code) == result.MissingCharacters.end()) {
                // Reported; the rest of the text still converts.
                result.MissingCharacters.push_back(code);
            }
        }
        const std::vector<hb_codepoint_t> shaped(codes.begin(), codes.end());
        for (const TSvgTextRun& run : SvgTextRuns(codes, faceOf)) {
            const FT_Face face = faces[run.Face];
            const double scale = span.FontSize / static_cast<double>(face->units_per_EM);
            for (const TShapedGlyph& glyph : fonts.Shape(face, shaped, run)) {
                // A hidden span takes its room, as a renderer lays it out,
                // and draws nothing.
                if (span.Visible && glyph.Index != 0) {
                    chunk.push_back(TPlacedGlyph{&fonts.Glyph(face, glyph.Index),
                                                 penX + glyph.OffsetX * scale,
                                                 penY - glyph.OffsetY * scale, scale});
                }
                penX += glyph.Advance * scale;
            }
        }
    }
    flushChunk();
    return result;
}

TSvgCurve ConvertTextToCurves(const TSvgText& Text) {
    TSvgFontCache fonts;
    TSvgTextOutlines outlines = ConvertTextToCurves(Text, fonts);
    if (!outlines.MissingCharacters.empty()) {
        Fail(SvgCharacterName(outlines.MissingCharacters.front()) +
             " karakteri için yazı tipinde glif yok");
    }
    return std::move(outlines.Outlines);
}

} // namespace kandilor

// fontconfig's configuration parser loses one small buffer per process
// (Debian's 2.14); it is not ours to free, so LeakSanitizer is told to look
// past it in every program that converts text. Without the sanitizer
// nothing calls these. The report of used suppressions stays off, so the
// standard error of a sanitized program is what the program wrote.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
extern "C" const char* __asan_default_options() {
    return "print_suppressions=0";
}
