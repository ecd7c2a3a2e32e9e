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

#include "base/Utf8Text.h"
#include "svg/SvgErrors.h"
#include "svg/SvgPathBuilder.h"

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

// Outline in font units (y up), with the advance, cached per glyph.
struct TGlyph {
    TSvgCurve Outline;
    double Advance = 0;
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
        TGlyph glyph{builder.Finish(), static_cast<double>(Face->glyph->advance.x)};
        return FGlyphs.emplace(key, std::move(glyph)).first->second;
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

struct TSpanFonts {
    FT_Face Primary = nullptr;
    FT_Face Fallback = nullptr;
};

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
        TSpanFonts faces{fonts.Open(resolved.File), nullptr};
        if (resolved.Substituted && span.Visible && !codes.empty()) {
            const TSvgTextFontSubstitution substitution{resolved.Requested, resolved.File.Family,
                                                        resolved.MetricCompatible};
            if (std::find(result.SubstitutedFonts.begin(), result.SubstitutedFonts.end(),
                          substitution) == result.SubstitutedFonts.end()) {
                result.SubstitutedFonts.push_back(substitution);
            }
        }
        FT_Face previousFace = nullptr;
        FT_UInt previousIndex = 0;
        for (char32_t code : codes) {
            FT_Face face = faces.Primary;
            FT_UInt index = FT_Get_Char_Index(face, code);
            if (index == 0) {
                if (faces.Fallback == nullptr) {
                    faces.Fallback = fonts.Open(fonts.Fallback(bold));
                }
                face = faces.Fallback;
                index = FT_Get_Char_Index(face, code);
            }
            if (!span.Visible) {
                // Hidden: it takes its room, as a renderer lays it out, and
                // draws nothing.
                const FT_Face room = index != 0 ? face : faces.Primary;
                penX += fonts.Glyph(room, index).Advance * span.FontSize /
                        static_cast<double>(room->units_per_EM);
                previousFace = nullptr;
                continue;
            }
            if (index == 0) {
                // Nothing to draw: the character is reported, the rest of
                // the text still converts, spaced as the font's box would be.
                if (std::find(result.MissingCharacters.begin(), result.MissingCharacters.end(),
                              code) == result.MissingCharacters.end()) {
                    result.MissingCharacters.push_back(code);
                }
                face = faces.Primary;
                penX += fonts.Glyph(face, 0).Advance * span.FontSize /
                        static_cast<double>(face->units_per_EM);
                previousFace = nullptr;
                continue;
            }
            const double scale = span.FontSize / static_cast<double>(face->units_per_EM);
            if (face == previousFace && FT_HAS_KERNING(face)) {
                FT_Vector kerning{0, 0};
                if (FT_Get_Kerning(face, previousIndex, index, FT_KERNING_UNSCALED, &kerning) ==
                    0) {
                    penX += static_cast<double>(kerning.x) * scale;
                }
            }
            const TGlyph& glyph = fonts.Glyph(face, index);
            chunk.push_back(TPlacedGlyph{&glyph, penX, penY, scale});
            penX += glyph.Advance * scale;
            previousFace = face;
            previousIndex = index;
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
