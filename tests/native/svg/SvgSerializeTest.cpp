/*
 * Checks that the text form of a TSvgDocument gives back exactly what went in and that bad input
 * is refused with a precise message. AwkwardDocument feeds both the in-memory and the on-disk
 * round trip, while fixtures take the longer path through the SVG loader first. Malformed texts go
 * through ReadError, which turns the thrown ESvgError into a string to compare. Messages, line
 * numbers and the smallest model are matched literally, so a change of wording, line counting or
 * layout in the format shows up here.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "standin/svg/SvgErrors.h"
#include "standin/svg/SvgLoader.h"
#include "standin/svg/SvgSerialize.h"
#include "tests/native/svg/SvgTestSupport.h"

namespace kandilor {
namespace {

// Values a decimal printer with too few digits would bend.
TSvgDocument AwkwardDocument() {
    TSvgDocument document;
    // Quotes, a backslash, a line break, a tab and a control byte must all be escaped, since the
    // format is split into lines and its strings end at a quote.
    document.Name = "Tabela \"çift\" \\ tırnak\n\t\x01.svg";
    document.Unit = kUnitPoint;
    // The sum is 0.30000000000000004, not 0.3, so 17 significant digits are needed to bring it
    // back.
    document.PageWidth = 0.1 + 0.2;
    document.PageHeight = 1.0 / 3.0;

    TSvgShape curve;
    curve.Type = shCurve;
    curve.Name = "yol";
    // The last segment ends on the start point because the reader refuses a closed sub-path that
    // does not. The first segment sits exactly on the coordinate limit, which must still be
    // accepted.
    curve.Curve.SubPaths.push_back(TSvgSubPath{
        {-0.0, 5e-324},
        {TSvgSegment{sgLine, {}, {}, {kMaxSvgCoordinate, -kMaxSvgCoordinate}},
         TSvgSegment{sgCubic, {std::nextafter(1.0, 2.0), 1e-300}, {2.5, -7.125}, {-0.0, 5e-324}}},
        true});
    curve.Curve.SubPaths.push_back(
        TSvgSubPath{{1, 2}, {TSvgSegment{sgLine, {}, {}, {3, 4}}}, false});

    TSvgShape text;
    text.Type = shText;
    // With 1e-17 beside 123456789.123, a fixed number of decimals would lose the small value.
    text.Text.Transform = TSvgMatrix{0.1, 0.7, -0.3, 0.9, 1e-17, 123456789.123};
    TSvgTextSpan span;
    span.Content = "ÇORBA \"sıcak\"";
    span.FontFamily = "'DejaVu Sans', serif";
    span.FontSize = 12.345;
    span.FontWeight = 650;
    span.Anchor = taEnd;
    span.HasX = true;
    span.X = 1.0 / 7.0;
    span.DY = -2.5;
    text.Text.Spans = {span, span};
    text.Text.Outlines = curve.Curve;

    TSvgShape bitmap;
    bitmap.Type = shBitmap;
    // The last number is the next double above 8, so one lost bit breaks equality.
    bitmap.Bitmap.Corners = {{{1, 2}, {3, 4}, {5, 6}, {7, 8.000000000000002}}};

    TSvgShape inner;
    inner.Type = shGroup;
    inner.Members = {curve};
    TSvgShape group;
    group.Type = shGroup;
    group.Name = "grup";
    group.Members = {inner, bitmap, text};

    // The curve also stands at the top level, at index 1, where RoundTripIsExact looks for it.
    document.Shapes = {group, curve, text};
    document.Skipped = {{"use", "", "desteklenmeyen öğe"}, {"path", "x\"y", "geçersiz"}};
    return document;
}

TEST(SvgModelFile, RoundTripIsExact) {
    const TSvgDocument document = AwkwardDocument();
    const std::string text = WriteSvgModel(document);
    const TSvgDocument back = ReadSvgModel(text, "bellek");
    EXPECT_EQ(back, document);
    // Writing again also catches differences that document equality lets through.
    EXPECT_EQ(WriteSvgModel(back), text);
    // operator== cannot see the sign of zero; the bits can.
    const TSvgSubPath& subPath = back.Shapes[1].Curve.SubPaths[0];
    EXPECT_TRUE(std::signbit(subPath.Start.X));
    // 5e-324 is the smallest positive double, whose bit pattern is the integer 1.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(subPath.Start.Y), 1u);
}

TEST(SvgModelFile, FixturesRoundTripExactly) {
    for (const char* file :
         {"svg-shapes.svg", "svg-text.svg", "svg-units-in.svg", "demo-sign.svg"}) {
        const TSvgDocument document = LoadSvgDocument(test::FixturePath(file));
        EXPECT_EQ(ReadSvgModel(WriteSvgModel(document), file), document) << file;
    }
}

TEST(SvgModelFile, FileRoundTrip) {
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "kandilor-svg-model-test.txt";
    const TSvgDocument document = AwkwardDocument();
    SaveSvgModelFile(file, document);
    EXPECT_EQ(LoadSvgModelFile(file), document);
    std::filesystem::remove(file);
}

TEST(SvgModelFile, StartsWithItsVersionAndReadsCrLf) {
    const std::string text = WriteSvgModel(TSvgDocument{"a.svg", kUnitMillimetre, 10, 20, {}, {}});
    // After the name come the unit (3 for millimetres), width and height; the next number counts
    // the shapes that follow.
    EXPECT_EQ(text, "kandilor-svg-model 1\ndocument \"a.svg\" 3 10 20 0 0\nend\n");
    EXPECT_EQ(
        ReadSvgModel("kandilor-svg-model 1\r\ndocument \"a.svg\" 3 10 20 0 0\r\nend\r\n", "crlf")
            .PageHeight,
        20);
}

// A read that succeeds returns "no error", so a missing refusal fails as a plain mismatch.
std::string ReadError(const std::string& Text) {
    try {
        ReadSvgModel(Text, "model.txt");
    } catch (const ESvgError& Error) {
        return Error.what();
    }
    return "no error";
}

// Message holds only the part after the fixed prefix and file name, which the test adds itself.
struct TModelError {
    std::string Text;
    std::string Message;
};

void PrintTo(const TModelError& Case, std::ostream* Out) {
    *Out << Case.Message;
}

class SvgModelFileErrors : public testing::TestWithParam<TModelError> {};

TEST_P(SvgModelFileErrors, NameLineAndReason) {
    EXPECT_EQ(ReadError(GetParam().Text),
              "Çizim modeli okunamadı: model.txt: " + GetParam().Message);
}

const std::string kHead = "kandilor-svg-model 1\n";
const std::string kDocument = kHead + "document \"a\" 3 10 10 1 0\nshape 3 \"\"\n";

// Huge counts are reported on the line that states them, not as an early end further on, so they
// are refused before any entry is read. 1e999 overflows a double and counts as an invalid number
// rather than infinity.
INSTANTIATE_TEST_SUITE_P(
    Cases, SvgModelFileErrors,
    testing::Values(
        TModelError{"", "satır 1: dosya erken bitiyor"},
        TModelError{"<svg/>\n", "satır 1: “kandilor-svg-model” bekleniyordu, “<svg/>” bulundu"},
        TModelError{"kandilor-svg-model 2\n", "satır 1: desteklenmeyen sürüm"},
        TModelError{kHead + "document \"a\" 5 10 10 0 0\nend\n", "satır 2: desteklenmeyen birim"},
        TModelError{kHead + "document \"a\" 3 nan 10 0 0\nend\n", "satır 2: geçersiz sayı “nan”"},
        TModelError{kHead + "document \"a\" 3 1e999 10 0 0\nend\n",
                    "satır 2: geçersiz sayı “1e999”"},
        TModelError{kHead + "document \"a 3 10 10 0 0\n", "satır 2: kapanmayan metin"},
        TModelError{kHead + "document \"a\\q\" 3 10 10 0 0\n", "satır 2: geçersiz kaçış dizisi"},
        TModelError{kHead + "document a 3 10 10 0 0\n",
                    "satır 2: tırnak içinde metin bekleniyordu"},
        TModelError{kHead + "document \"a\" 3 10 10 0\n",
                    "satır 2: “document” satırında değer sayısı yanlış"},
        TModelError{kHead + "document \"a\" 3 10 10 0 0\n", "satır 3: dosya erken bitiyor"},
        TModelError{kDocument + "curve 1\nsubpath 1 0 0 1\nL 5 5\nend\n",
                    "satır 6: kapalı alt yol başladığı noktada bitmiyor"},
        TModelError{kDocument + "curve 1\nsubpath 0 0 0 0\n", "satır 5: geçersiz tamsayı “0”"},
        TModelError{kDocument + "curve 2147483647\n", "satır 4: çok fazla eğri parçası"},
        TModelError{kDocument + "curve 1\nsubpath 0 0 0 2147483647\n",
                    "satır 5: çok fazla eğri parçası"},
        TModelError{kDocument + "curve 1\nsubpath 0 0 0 1\nL 2e9 0\n",
                    "satır 6: koordinat sınırın dışında"},
        TModelError{kHead + "document \"a\" 3 10 10 1 0\nshape 9 \"\"\nend\n",
                    "satır 3: geçersiz tamsayı “9”"},
        TModelError{kDocument + "members 1\nend\n",
                    "satır 5: “shape” bekleniyordu, “end” bulundu"}));

TEST(SvgModelFile, DeepNestingIsRefused) {
    std::string text = kHead + "document \"a\" 3 10 10 1 0\n";
    for (int i = 0; i < 300; ++i) {
        text += "shape 7 \"\"\nmembers 1\n";
    }
    text += "shape 3 \"\"\nend\n";
    EXPECT_EQ(ReadError(text),
              "Çizim modeli okunamadı: model.txt: satır 513: iç içe geçme sınırı aşıldı");
}

// The reader rejects such numbers, so the writer has to throw rather than produce a model that
// cannot be read back.
TEST(SvgModelFile, NonFiniteValuesAreNotWritten) {
    TSvgDocument document;
    document.PageWidth = std::numeric_limits<double>::infinity();
    try {
        WriteSvgModel(document);
        FAIL() << "no error";
    } catch (const ESvgError& Error) {
        EXPECT_STREQ(Error.what(), "Çizim modeli yazılamadı: sonlu olmayan sayı");
    }
}

} // namespace
} // namespace kandilor
