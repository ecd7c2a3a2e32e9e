#pragma once
// The drawing model as a versioned text file, exact to the last bit of every
// coordinate (shortest round-trip decimals), so a machine without the SVG
// parser and the font engine can load a drawing prepared elsewhere.
//
// Version 1, one record per line, tokens separated by one space, strings in
// double quotes with \" \\ \n \r \t \xHH escapes:
//   kandilor-svg-model 1
//   document "<name>" <unit> <page width> <page height> <shapes> <skipped>
//   then each shape, depth first:
//   shape <type> "<name>"
//     curve <sub-paths>                        (when the shape has a curve)
//       subpath <closed 0|1> <x> <y> <segments>
//         L <x> <y>  |  C <x1> <y1> <x2> <y2> <x> <y>
//     text <spans> <a> <b> <c> <d> <e> <f>     (when the text is not empty)
//       span "<content>" "<family>" <size> <weight> <anchor> <hasX> <x> <hasY> <y> <dx> <dy>
//       curve ...                              (the outlines, always)
//     bitmap <x0> <y0> <x1> <y1> <x2> <y2> <x3> <y3>   (when not all zero)
//     members <count>                          (groups), then the members
//   skipped "<element>" "<id>" "<reason>"      (one per skipped element)
//   end

#include <filesystem>
#include <string>
#include <string_view>

#include "standin/svg/SvgModel.h"

namespace kandilor {

inline constexpr const char* kSvgModelMagic = "kandilor-svg-model";
inline constexpr int kSvgModelVersion = 1;
inline constexpr const char* kSvgModelWriteFailedPrefix = "Çizim modeli yazılamadı: ";
inline constexpr const char* kSvgModelReadFailedPrefix = "Çizim modeli okunamadı: ";

// Throws ESvgError "Çizim modeli yazılamadı: ..." for a value the format
// cannot carry (a non-finite number).
std::string WriteSvgModel(const TSvgDocument& Document);

// Throws ESvgError "Çizim modeli okunamadı: <source>: satır <n>: <reason>";
// the document limits hold for what it accepts.
TSvgDocument ReadSvgModel(std::string_view Text, const std::string& SourceName);

void SaveSvgModelFile(const std::filesystem::path& File, const TSvgDocument& Document);
TSvgDocument LoadSvgModelFile(const std::filesystem::path& File);

} // namespace kandilor
