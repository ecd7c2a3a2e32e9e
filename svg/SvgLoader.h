#pragma once
// Reads an SVG file into the drawing model that becomes the in-memory drawing.
//
// The document takes its unit from the root width (mm, cm, in, pt; mm for
// px, pc, none), its page from width and height, and maps user space through
// viewBox and preserveAspectRatio into that unit, px being 1/96 in; y is
// flipped so the page's bottom-left corner is the origin. Top-level graphic
// elements become the shapes: g and a as groups (Inkscape layers dissolve
// into their parent), path, line and polyline as curves, polygon, rect,
// circle and ellipse, image as a bitmap, text with its tspans and its glyph
// outlines; switch draws its first child whose conditions hold, use places
// a copy of an element or symbol of the same file, a nested svg is a group
// in its own viewport. Definitions, metadata and editor data are ignored;
// what cannot be drawn faithfully (foreignObject, textPath, references to
// other files, malformed data) is skipped, kept in its place as an unread
// shape and listed in the document's Skipped, and what the designer hid
// (visibility) is listed there too but not selected.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "drawing/DrawingFileLimits.h"
#include "svg/SvgModel.h"

namespace kandilor {

// Throws ESvgError "SVG dosyası okunamadı: <file>: <reason>" when the file
// is missing, unreadable, too large, not XML, not SVG, has no usable page,
// or would exceed the document limits below. The file is named as given;
// the document's Name is its last component.
TSvgDocument LoadSvgDocument(const std::filesystem::path& File);

// The same for text already in memory; Name becomes the document's name and
// labels the errors.
TSvgDocument ParseSvgDocument(std::string_view Xml, const std::string& Name);
// The same with errors labelled by Label (the file as the user named it).
TSvgDocument ParseSvgDocument(std::string_view Xml, const std::string& Name,
                              const std::string& Label);

inline constexpr const char* kSvgReadFailedPrefix = "SVG dosyası okunamadı: ";

// Limits that keep any input from exhausting memory or the stack.
inline constexpr std::uintmax_t kMaxSvgFileBytes = kMaxDrawingFileBytes;
inline constexpr std::size_t kMaxSvgTags = kMaxSvgSkipped; // each skipped element is a tag
inline constexpr std::size_t kMaxSvgAttributes = 2000000;

// Reasons of a failed read.
inline constexpr const char* kSvgFileMissing = "dosya bulunamadı";
inline constexpr const char* kSvgNotAFile = kDrawingNotAFile;
inline constexpr const char* kSvgFileUnreadable = "dosya okunamadı";
inline constexpr const char* kSvgFileTooLarge = kDrawingFileTooLarge;
inline constexpr const char* kSvgTooManyTags = "dosyada çok fazla öğe var";
inline constexpr const char* kSvgXmlErrorPrefix = "XML hatası, satır ";
inline constexpr const char* kSvgNotSvg = "kök öğe svg değil";
inline constexpr const char* kSvgNoPageSize =
    "sayfa boyutu belirlenemiyor: width ve height ya da viewBox gerekli";
inline constexpr const char* kSvgBadPageSize = "sayfa boyutu sıfırdan büyük ve sınırlı olmalı";
inline constexpr const char* kSvgRootTransform = "kök svg öğesindeki transform desteklenmiyor";
inline constexpr const char* kSvgTooManyShapes = "çizimde çok fazla nesne var (en fazla 250000)";

// Reasons of a skipped element.
inline constexpr const char* kSvgSkipUnsupported = "desteklenmeyen öğe";
inline constexpr const char* kSvgSkipTooDeep = "iç içe geçme sınırı aşıldı (256)";
inline constexpr const char* kSvgSkipSingular = "dönüşüm tekil: çizim bir çizgiye iner";
inline constexpr const char* kSvgSkipNothingToDraw = "çizilecek bir şey yok";
// Every line of it is a point: a zero-length line, text of font size 0.
inline constexpr const char* kSvgSkipZeroLength = "uzunluğu sıfır: ölçülecek çizgi yok";
inline constexpr const char* kSvgSkipOutOfRange = "koordinatlar sınırın dışında";
inline constexpr const char* kSvgSkipImageSize = "resmin genişliği ve yüksekliği verilmemiş";
inline constexpr const char* kSvgSkipBadPathPrefix = "geçersiz yol verisi, karakter ";
inline constexpr const char* kSvgSkipOtherFile = "başka bir dosyaya başvuruyor; açılmaz";
inline constexpr const char* kSvgSkipNoReference = "başvurusu yok (href)";
inline constexpr const char* kSvgSkipMissingTargetPrefix = "başvurulan öğe bulunamadı: #";
inline constexpr const char* kSvgSkipReferenceCycle = "başvuru döngüsü: öğe kendini yerleştiriyor";
// Parts the designer hid; listed, never counted as unread.
inline constexpr const char* kSvgHiddenPrefix = "gizli (visibility: ";
inline constexpr const char* kSvgBitmapNotMeasured = "bitmap: ölçülecek vektör yolu yok";
// A style rule setting text that the sheet reader passes over, as an ignored
// feature of the style element.
inline constexpr const char* kSvgTextRulesNotRead =
    "yazı stili kuralı (ağaç seçicisi ya da @-kuralı)";
inline constexpr const char* kSvgSheetRulesNotRead =
    "stil kuralı okunmadı (ağaç seçicisi ya da @-kuralı): gizledikleri de ölçüldü";
inline constexpr const char* kSvgHiddenTextPart = "metnin gizli kısmı ölçülmedi (visibility)";

// use elements placing copies of copies multiply the elements drawn; past
// this many the read ends rather than the machine.
inline constexpr std::size_t kMaxSvgElementVisits = 1000000;
inline constexpr const char* kSvgTooManyCopies =
    "use öğeleri çok fazla kopya yerleştiriyor (en fazla 1000000 öğe)";
// Reading the same children and style attributes again for every copy
// costs in proportion; a tag counts 16, a byte of style 1.
inline constexpr std::size_t kMaxSvgScanUnits = 128u * 1024u * 1024u;
inline constexpr const char* kSvgTooMuchWork =
    "çizim çok karmaşık: use öğeleri aynı içeriği çok fazla kez okutuyor";

// "geçersiz <attribute> değeri", for attributes and style properties alike.
std::string SvgInvalidValueReason(std::string_view Attribute);

} // namespace kandilor
