#pragma once
// Text converted to curves as CorelDRAW's ConvertToCurves would: set as a
// layout engine sets it (HarfBuzz shaping FreeType faces that fontconfig
// finds: kerning, ligatures, marks, right-to-left words), its glyph outlines
// as closed sub-paths, counters included, sized and placed where the text
// stands.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "svg/SvgFontLookup.h"
#include "svg/SvgModel.h"

namespace kandilor {

inline constexpr const char* kTextConversionFailedPrefix = "Metin eğriye dönüştürülemedi: ";
inline constexpr std::size_t kMaxTextCharacters = 10000;
// Distinct font family lists (with weight) one drawing may ask for.
inline constexpr std::size_t kMaxFontFamilies = 64;

// Fonts and glyph outlines looked up once and kept: a family list and weight
// is resolved once, a font file opened (and readied for shaping) once, a
// glyph decomposed once, for every text of a drawing. Not shared between
// threads.
class TSvgFontCache {
public:
    TSvgFontCache();
    ~TSvgFontCache();
    TSvgFontCache(const TSvgFontCache&) = delete;
    TSvgFontCache& operator=(const TSvgFontCache&) = delete;

    struct TState;
    TState& State() { return *FState; }

private:
    std::unique_ptr<TState> FState;
};

struct TSvgTextFontSubstitution {
    std::string Requested; // the family the span names first
    std::string Used;      // the installed family that stood in
    // Used is a face fontconfig holds to be the same font as Requested, of
    // the same widths (Liberation Sans for Arial): the measures hold, only
    // the letters' drawing differs.
    bool MetricCompatible = false;
    friend bool operator==(const TSvgTextFontSubstitution&,
                           const TSvgTextFontSubstitution&) = default;
};

struct TSvgTextOutlines {
    TSvgCurve Outlines;
    // Characters neither the span's font nor DejaVu Sans has a glyph for,
    // each once, in order of appearance. They are left out of the outlines
    // and advance the pen as the font's missing-glyph box would.
    std::vector<char32_t> MissingCharacters;
    // Shown spans measured in another face than their first family names,
    // each pair once, in order: what they asked for and the font they were
    // measured in.
    std::vector<TSvgTextFontSubstitution> SubstitutedFonts;
};

// The glyph outlines of every span in document coordinates, at the
// shaper's advances and offsets. TrueType quadratics are raised to cubics,
// CFF cubics kept. Fonts come from each span's family list as
// ResolveSvgFont finds them, bold from weight 600; a character the font
// lacks is looked up in DejaVu Sans.
// Throws ESvgError "Metin eğriye dönüştürülemedi: <reason>" when a font
// cannot be had or the text is not valid UTF-8 or too long.
TSvgTextOutlines ConvertTextToCurves(const TSvgText& Text, TSvgFontCache& Fonts);

// The same with fonts of its own, and strict: a character without a glyph
// fails the conversion, naming the character.
TSvgCurve ConvertTextToCurves(const TSvgText& Text);

// "“😀” (U+1F600)": a character as messages name it.
std::string SvgCharacterName(char32_t Code);

// The font file a family list and weight resolve to, as the conversion
// picks it; for diagnostics and tests.
std::string ResolveSvgFontFile(const std::string& FamilyList, std::int32_t Weight);

} // namespace kandilor
