#pragma once
// An in-memory drawing as a versioned text file, exact to the bit:
// kandilor-cli and the Windows stand-in servers load what was built or
// converted elsewhere (the SVG loader needs libraries that Windows builds
// lack), and a drawing read back answers every member exactly as the one
// written. Files written before the magic word was renamed open with the
// earlier one, and still read.
//
// Version 1, UTF-8, one record per line, tokens separated by spaces, leading
// spaces only for the reader's eye:
//   kandilor-drawing-model 1
//   model <documents> <active document index | none>
//   document "<name>" <unit> <selected shapes>          then its shapes
//   shape <type> "<name>" <size width> <left x> <bottom y> <members>
//     curve <Curve | DisplayCurve | ConvertedCurve> <sub-paths>   (each present one, in this order)
//       subpath <closed 0|1> <length> <start x> <start y> <segments> <curve info>
//         segment <type> <start control x> <y> <end control x> <y> <end x> <y>
//     conversion <unit> <page shapes>                  (when it has one), then the page shapes
//     then the members
//   end
// Numbers are the shortest decimals that read back to the same double
// ("nan", "inf" and "-0" included; a NaN keeps its sign, not its payload).
// Strings stand in double quotes; \" \\ \n \r \t and \xHH escape, and every
// byte that is not part of valid UTF-8 is written as \xHH, so any byte string
// survives. Curve info is "derived" when it is exactly what the segments
// encode (CurveElementsOf, EncodeCurveInfo), "none" when empty, else
// "bytes:" and the bytes in hexadecimal.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "drawing/DrawingModel.h"

namespace kandilor {

inline constexpr const char* kDrawingModelMagic = "kandilor-drawing-model";
// The magic word of version 1 files written before it was renamed.
inline constexpr const char* kDrawingModelEarlierMagic = "kandilor-standin-model";
inline constexpr int kDrawingModelVersion = 1;
// Groups nested deeper than this are refused: reading recurses per level.
inline constexpr int kDrawingModelMaxNesting = 256;
// Shapes of all documents together, groups and temporary pages included.
inline constexpr std::size_t kDrawingModelMaxShapes = 250000;

inline constexpr const char* kDrawingModelReadFailed = "Model dosyası okunamadı: ";
inline constexpr const char* kDrawingModelWriteFailed = "Model dosyası yazılamadı: ";

// Reading or writing a model file failed; the message says where and why:
// "Model dosyası okunamadı: <source>: satır <n>: <reason>".
class EDrawingModelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string WriteDrawingModel(const TDrawingModel& Model);
// SourceName only names the text in error messages.
TDrawingModel ReadDrawingModel(std::string_view Text, const std::string& SourceName);

void SaveDrawingModelFile(const std::filesystem::path& File, const TDrawingModel& Model);
// Regular files only (links followed), of at most kMaxDrawingFileBytes;
// anything else is refused without being read. The messages name the file
// and the line and never quote the file's text.
TDrawingModel LoadDrawingModelFile(const std::filesystem::path& File);

// Whether Head, the first bytes of some content, opens the way a model file
// opens: the magic word (or the earlier one), one space and a version number ending the line (or
// Head). A cheap test to tell a model file from other content; the reader
// still decides whether it reads.
bool LooksLikeDrawingModel(std::string_view Head);

} // namespace kandilor
