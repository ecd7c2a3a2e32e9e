#pragma once
// Text converted to curves with FreeType and fontconfig, as CorelDRAW's
// ConvertToCurves would: glyph outlines as closed sub-paths, counters
// included, sized and placed where the text stands.

#include <cstdint>
#include <string>

#include "standin/svg/SvgModel.h"

namespace kandilor {

inline constexpr const char* kTextConversionFailedPrefix = "Metin eğriye dönüştürülemedi: ";
inline constexpr std::size_t kMaxTextCharacters = 10000;
inline constexpr const char* kFallbackFontFamily = "DejaVu Sans";

// The glyph outlines of every span in document coordinates. TrueType
// quadratics are raised to cubics, CFF cubics kept. Fonts come from each
// span's family list (first installed family wins), else DejaVu Sans, bold
// from weight 600; a character the font lacks is looked up in DejaVu Sans.
// Throws ESvgError "Metin eğriye dönüştürülemedi: <reason>" when a font or a
// glyph cannot be had.
TSvgCurve ConvertTextToCurves(const TSvgText& Text);

// The font file a family list and weight resolve to, as the conversion
// picks it; for diagnostics and tests.
std::string ResolveSvgFontFile(const std::string& FamilyList, std::int32_t Weight);

} // namespace kandilor
