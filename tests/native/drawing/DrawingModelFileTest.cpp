// The model file carries an in-memory drawing to the Windows servers; what is
// read back must answer every member bit for bit as what was written.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "drawing/DrawingBuilder.h"
#include "drawing/DrawingFileLimits.h"
#include "drawing/DrawingModelFile.h"

#ifndef _WIN32
#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kandilor {
namespace {

// ---- a field-by-field comparison that tells where two models differ ----

// Equal bits; a NaN only needs to stay a NaN of the same sign.
bool SameDouble(double A, double B) {
    // NaN has to be handled first: one whose payload changed on the way through the text would
    // fail the bit comparison below.
    if (std::isnan(A) || std::isnan(B))
        return std::isnan(A) && std::isnan(B) && std::signbit(A) == std::signbit(B);
    // The operator == takes 0.0 and -0.0 for equal; their bits differ, so a lost minus sign shows
    // up here.
    return std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B);
}

// Declared ahead because shapes contain shapes: the overload for lists calls this one, which calls
// the list overload again for groups and for converted page shapes.
std::string Diff(const TDrawingShape& A, const TDrawingShape& B, const std::string& Where);

// Like the other overloads, answers an empty string for equal values and otherwise the place of
// the first difference, so callers pass on the first text that is not empty.
std::string Diff(const TDrawingPoint& A, const TDrawingPoint& B, const std::string& Where) {
    if (!SameDouble(A.X, B.X) || !SameDouble(A.Y, B.Y))
        return Where;
    return {};
}

std::string Diff(const std::optional<TDrawingCurve>& A, const std::optional<TDrawingCurve>& B,
                 const std::string& Where) {
    // Past this check and the next one both curves are present, which the dereferences below rely
    // on.
    if (A.has_value() != B.has_value())
        return Where + " presence";
    if (!A)
        return {};
    // The loop indexes both lists by A's positions, so the counts have to agree first.
    if (A->SubPaths.size() != B->SubPaths.size())
        return Where + " sub-path count";
    for (std::size_t i = 0; i < A->SubPaths.size(); ++i) {
        const TDrawingSubPath& a = A->SubPaths[i];
        const TDrawingSubPath& b = B->SubPaths[i];
        const std::string at = Where + ".SubPaths[" + std::to_string(i) + "]";
        // The curve info is compared as raw bytes: an array that was empty or broken before has to
        // come back just as empty or broken, not recomputed from the segments.
        if (a.Closed != b.Closed || !SameDouble(a.Length, b.Length) || a.CurveInfo != b.CurveInfo)
            return at;
        if (std::string d = Diff(a.Start, b.Start, at + ".Start"); !d.empty())
            return d;
        // Same order as for the sub-paths: counts first, since b is indexed by the positions of a.
        if (a.Segments.size() != b.Segments.size())
            return at + " segment count";
        for (std::size_t k = 0; k < a.Segments.size(); ++k) {
            const std::string seg = at + ".Segments[" + std::to_string(k) + "]";
            const TDrawingSegment& sa = a.Segments[k];
            const TDrawingSegment& sb = b.Segments[k];
            if (sa.Type != sb.Type)
                return seg + ".Type";
            // All three points are compared before the loop looks at the answers, and all report
            // the segment's place; the text does not tell which of the points differs.
            for (std::string d : {Diff(sa.StartingControlPoint, sb.StartingControlPoint, seg),
                                  Diff(sa.EndingControlPoint, sb.EndingControlPoint, seg),
                                  Diff(sa.End, sb.End, seg)})
                if (!d.empty())
                    return d;
        }
    }
    return {};
}

// Compares in order, so a reordered selection counts as a difference. The recursion ends at shapes
// whose own lists are empty.
std::string Diff(const std::vector<TDrawingShape>& A, const std::vector<TDrawingShape>& B,
                 const std::string& Where) {
    if (A.size() != B.size())
        return Where + " count";
    for (std::size_t i = 0; i < A.size(); ++i)
        if (std::string d = Diff(A[i], B[i], Where + "[" + std::to_string(i) + "]"); !d.empty())
            return d;
    return {};
}

// The plain fields share one answer, the shape's own place; the nested parts below add their names
// to it, as in "Documents[0].Selection[1].Shapes[0].Curve presence".
std::string Diff(const TDrawingShape& A, const TDrawingShape& B, const std::string& Where) {
    if (A.Type != B.Type || A.Name != B.Name || !SameDouble(A.SizeWidth, B.SizeWidth) ||
        !SameDouble(A.LeftX, B.LeftX) || !SameDouble(A.BottomY, B.BottomY))
        return Where;
    for (std::string d : {Diff(A.Curve, B.Curve, Where + ".Curve"),
                          Diff(A.DisplayCurve, B.DisplayCurve, Where + ".DisplayCurve"),
                          Diff(A.ConvertedCurve, B.ConvertedCurve, Where + ".ConvertedCurve"),
                          Diff(A.Shapes, B.Shapes, Where + ".Shapes")})
        if (!d.empty())
            return d;
    // Both or neither must carry a conversion; after this check one test of A is enough to
    // dereference both.
    if (A.Conversion.has_value() != B.Conversion.has_value())
        return Where + ".Conversion presence";
    if (A.Conversion) {
        if (A.Conversion->Unit != B.Conversion->Unit)
            return Where + ".Conversion.Unit";
        return Diff(A.Conversion->PageShapes, B.Conversion->PageShapes,
                    Where + ".Conversion.PageShapes");
    }
    return {};
}

// An empty answer means the models agree, which is why the tests expect "" and a failing one
// prints the place. ActiveDocument is compared as the stored number, so it may point past the
// documents.
std::string Diff(const TDrawingModel& A, const TDrawingModel& B) {
    if (A.ActiveDocument != B.ActiveDocument)
        return "ActiveDocument";
    if (A.Documents.size() != B.Documents.size())
        return "document count";
    for (std::size_t i = 0; i < A.Documents.size(); ++i) {
        const std::string at = "Documents[" + std::to_string(i) + "]";
        if (A.Documents[i].Name != B.Documents[i].Name ||
            A.Documents[i].Unit != B.Documents[i].Unit)
            return at;
        if (std::string d =
                Diff(A.Documents[i].Selection, B.Documents[i].Selection, at + ".Selection");
            !d.empty())
            return d;
    }
    return {};
}

// ---- drawings ----

// Every kind of shape and field the reader can meet, with numbers that only
// survive a text round trip when written exactly.
TDrawingModel RichModel() {
    // Neither 0.1, 0.2 nor 1/3 is exact in binary, so too few digits would change them, and 1e-310
    // lies in the subnormal range below about 2.2e-308.
    TDrawingCurve letter = TDrawingPathBuilder()
                               .MoveTo(0.1, 0.2)
                               .LineTo(1.0 / 3.0, 0)
                               .CubicTo(3, 1e-310, 3, 1, 2, 1)
                               .Close()
                               .MoveTo(5, 5)
                               .LineTo(7, 5)
                               .Build();
    // The first sub-path keeps the curve info the builder computed, the second has none: two of
    // the three forms the file knows, "derived" and "none".
    letter.SubPaths[1].CurveInfo.clear();
    // A line that still carries control points, a broken curve-info array
    // that is not a multiple of 32 bytes, and positions off the number line.
    TDrawingCurve odd = TDrawingPathBuilder().MoveTo(-0.0, 1e300).LineTo(2, 2).Build();
    // The segment stays a line, so a writer that left out control points for lines would lose
    // these. Infinity and a negative NaN must be written in a form the reader takes back.
    odd.SubPaths[0].Segments[0].StartingControlPoint = {std::numeric_limits<double>::infinity(),
                                                        -std::numeric_limits<double>::quiet_NaN()};
    // 40 bytes are one record and a quarter, which no list of elements encodes to; the file has to
    // carry such bytes themselves, the third form.
    odd.SubPaths[0].CurveInfo.resize(40, std::byte{0xAB});
    // This length has nothing to do with the points, so a reader that measured the path again
    // instead of reading the number would be found out.
    odd.SubPaths[0].Length = std::numeric_limits<double>::denorm_min();

    TDrawingShape copy =
        DrawingTextCopy("Kopya \"1\"", 80, 10, 20,
                        TDrawingPathBuilder().MoveTo(10, 20).LineTo(90, 20).Close().Build());
    // With Curve set beside the converted curve, one shape carries two curve fields, which the
    // file keeps in a fixed order.
    copy.Curve = TDrawingPathBuilder().MoveTo(0, 0).LineTo(1, 1).Build();
    // Tab, line feed and backslash in a name, and the quotes in the copy's name, would break the
    // line-based layout unless written as escapes.
    TDrawingShape text =
        DrawingTextShape("Yazı\tçğıöşü\n\\", 4, 1, 2, DrawingConversion(kCorelUnitPoint, copy));
    // A conversion may leave several shapes on its page, here also one with an empty name.
    text.Conversion->PageShapes.push_back(DrawingPlainShape("", kCorelShapeBitmap));

    // The bytes 0xFF and a lone 0xC3 are not valid UTF-8, which the reader refuses in the file, so
    // they can come back only from escapes.
    TDrawingShape rectangle =
        DrawingOutlineShape(std::string("R\x01\xFF\xC3", 4), kCorelShapeRectangle, odd);
    // A group within a group, so that reading and writing have to go down more than one level.
    TDrawingShape group = DrawingGroup("G", {DrawingPlainShape("B", kCorelShapeBitmap), rectangle,
                                             DrawingGroup("İç", {DrawingCurveShape("K", letter)})});

    TDrawingModel model =
        DrawingModel(DrawingDocument("Tabela “2026”.cdr", kCorelUnitCentimetre,
                                     {DrawingCurveShape("A", letter), group, text,
                                      DrawingPlainShape("Kılavuz", kCorelShapeGuideline)}));
    // A document with an empty name and nothing selected still has to keep its place in the list.
    model.Documents.push_back(DrawingDocument("", kCorelUnitInch, {}));
    model.ActiveDocument = 7; // out of range: answers a null ActiveDocument
    return model;
}

TEST(DrawingModelFileTest, ReadsBackEveryFieldBitForBit) {
    const TDrawingModel model = RichModel();
    const std::string text = WriteDrawingModel(model);
    const TDrawingModel back = ReadDrawingModel(text, "zengin.model");
    EXPECT_EQ(Diff(model, back), "");
    // Writing the read model again must give the same text. This also covers what Diff lets pass
    // or does not look at.
    EXPECT_EQ(WriteDrawingModel(back), text);

    // One document with an empty selection, the smallest case beside the rich one.
    TDrawingModel none;
    none.Documents.push_back(DrawingDocument("Boş", kCorelUnitMillimetre, {}));
    EXPECT_EQ(Diff(ReadDrawingModel(WriteDrawingModel(none), "x"), none), "");
}

// The layout other tools write and people read; a change here is a new
// version of the format.
TEST(DrawingModelFileTest, WritesTheDocumentedLayout) {
    TDrawingCurve curve = TDrawingPathBuilder().MoveTo(0, 0).CubicTo(0, 1, 1, 1, 1, 0).Build();
    TDrawingCurve plain = TDrawingPathBuilder().MoveTo(0, 0).LineTo(0.5, 0).Build();
    // Cleared info is written as "none", while the cubic above keeps what the builder computed and
    // is written as "derived", without any bytes.
    plain.SubPaths[0].CurveInfo.clear();
    TDrawingShape copy = DrawingTextCopy("K", 8, 1, 2, plain);
    const TDrawingModel model = DrawingModel(DrawingDocument(
        "Ad \"x\"", kCorelUnitMillimetre,
        {DrawingCurveShape("A", curve),
         DrawingTextShape("T", 4, 0.25, -1, DrawingConversion(kCorelUnitPoint, copy))}));

    // The arc length is the outcome of a measurement, so it is taken from the model rather than
    // typed in; without a precision, to_chars gives the shortest text that reads back to the same
    // double.
    const double length = model.Documents[0].Selection[0].Curve->SubPaths[0].Length;
    char lengthText[64];
    const auto [end, error] = std::to_chars(lengthText, lengthText + 64, length);
    ASSERT_EQ(error, std::errc{});
    const std::string measured(lengthText, end);

    // Counts stand ahead of what they count: "model 1 0" is one document with index 0 active, and
    // the document line ends in its two shapes. A shape line holds type, name, width, left, bottom
    // and the number of child shapes; a sub-path line holds closed flag, length, start point,
    // segment count and the form of its curve info.
    EXPECT_EQ(WriteDrawingModel(model), "kandilor-drawing-model 1\n"
                                        "model 1 0\n"
                                        "document \"Ad \\\"x\\\"\" 3 2\n"
                                        "  shape 3 \"A\" 0 0 0 0\n"
                                        "    curve Curve 1\n"
                                        "      subpath 0 " +
                                            measured +
                                            " 0 0 1 derived\n"
                                            "        segment 1 0 1 1 1 1 0\n"
                                            "    curve DisplayCurve 1\n"
                                            "      subpath 0 " +
                                            measured +
                                            " 0 0 1 derived\n"
                                            "        segment 1 0 1 1 1 1 0\n"
                                            "  shape 6 \"T\" 4 0.25 -1 0\n"
                                            "    conversion 14 1\n"
                                            "      shape 6 \"K\" 8 1 2 0\n"
                                            "        curve ConvertedCurve 1\n"
                                            "          subpath 0 0.5 0 0 1 none\n"
                                            "            segment 0 0 0 0 0 0.5 0\n"
                                            "end\n");
}

TEST(DrawingModelFileTest, RefusesBrokenTextSayingWhereAndWhy) {
    const std::string head = "kandilor-drawing-model 1\nmodel 1 0\n";
    struct TCase {
        std::string Text;
        std::string Message;
    };
    // The messages are compared whole, so the wording, the line and the field number are all part
    // of what is pinned.
    const std::string prefix = "Model dosyası okunamadı: bozuk.model: satır ";
    const std::vector<TCase> cases = {
        {"", prefix + "1: dosya beklenmedik yerde bitti"},
        {"kandilor-svg-model 1\n", prefix + "1: model dosyası başlığı yok"},
        {"kandilor-drawing-model 2\n",
         prefix + "1: sürüm desteklenmiyor (yalnızca sürüm 1 okunur)"},
        {"<?xml version=\"1.0\"?>\n<svg width=\"10mm\"/>\n",
         prefix + "1: model dosyası başlığı yok"},
        {"\n  \n\"kandilor-drawing-model\" 1\n", prefix + "3: model dosyası başlığı yok"},
        {"kandilor-drawing-model\xFF 1\n", prefix + "1: model dosyası başlığı yok"},
        {"kandilor-drawing-model 1 \"x\n", prefix + "1: kapanmamış dizgi"},
        {head, prefix + "3: dosya beklenmedik yerde bitti"},
        {head + "shape 3 \"A\" 0 0 0 0\n", prefix + "3: 'document' bekleniyordu"},
        {head + "document \"D\" 3\n", prefix + "3: 'document' satırında 3 alan olmalı, 2 var"},
        {head + "document D 3 0\n", prefix + "3: 1. alan: dizgi bekleniyordu"},
        {head + "document \"D\" \"3\" 0\n", prefix + "3: 2. alan: tırnaksız değer bekleniyordu"},
        {head + "document \"D\" 3.5 0\n", prefix + "3: 2. alan: 32 bitlik tam sayı değil"},
        {head + "document \"D\" 4294967296 0\n", prefix + "3: 2. alan: 32 bitlik tam sayı değil"},
        {head + "document \"D\" 3 -1\n", prefix + "3: 3. alan: geçersiz sayım"},
        {head + "document D\"x 3 0\n", prefix + "3: beklenmedik tırnak"},
        {head + "document \"D 3 0\n", prefix + "3: kapanmamış dizgi"},
        {head + "document \"D\\q\" 3 0\n", prefix + "3: geçersiz kaçış"},
        {head + "document \"D\\x4\" 3 0\n", prefix + "3: geçersiz \\x kaçışı"},
        {head + "document \"D\"3 0\n", prefix + "3: dizgiden sonra boşluk bekleniyordu"},
        {head + "document \"\xC3\x28\" 3 0\n", prefix + "3: geçersiz UTF-8"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 1,5 0 0 0\n",
         prefix + "4: 3. alan: sayı değil"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve Outline 0\n",
         prefix + "5: 1. alan: bilinmeyen eğri alanı"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve DisplayCurve 0\n"
                "    curve Curve 0\n",
         prefix + "6: eğri alanı Curve tekrarlanmış ya da sırası bozuk"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve Curve 1\n"
                "      subpath 2 1 0 0 0 none\n",
         prefix + "6: 1. alan: 0 ya da 1 bekleniyordu"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve Curve 1\n"
                "      subpath 0 1 0 0 0 bytes:ABC\n",
         prefix + "6: 6. alan: eğri bilgisinin onaltılık baytları eksik"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve Curve 1\n"
                "      subpath 0 1 0 0 0 bytes:GG\n",
         prefix + "6: 6. alan: eğri bilgisinde onaltılık olmayan rakam"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve Curve 1\n"
                "      subpath 0 1 0 0 0 all\n",
         prefix + "6: 6. alan: eğri bilgisi none, derived ya da bytes: olmalı"},
        {head + "document \"D\" 3 0\nend\nend\n", prefix + "5: 'end' satırından sonra metin var"},
    };
    for (const TCase& c : cases) {
        try {
            ReadDrawingModel(c.Text, "bozuk.model");
            // Reached only if the reader returned instead of throwing; without it an accepted
            // broken text would pass unnoticed.
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const EDrawingModelError& error) {
            EXPECT_EQ(error.what(), c.Message) << c.Text;
        }
    }
}

// Groups nest only so deep: reading recurses once per level.
TEST(DrawingModelFileTest, RefusesGroupsNestedPastTheLimit) {
    // Builds a chain of groups: each shape line announces one child, the innermost none. For a
    // depth of 2 the shape lines end in 1 and 0. The lines are not indented, as the counts alone
    // carry the nesting.
    auto nested = [](int Depth) {
        std::string text = "kandilor-drawing-model 1\nmodel 1 0\ndocument \"D\" 3 1\n";
        for (int i = 1; i <= Depth; ++i)
            text += "shape 7 \"G\" 0 0 0 " + std::string(i < Depth ? "1" : "0") + "\n";
        return text + "end\n";
    };
    // The limit itself is still allowed; one level more is refused below.
    const TDrawingModel deepest = ReadDrawingModel(nested(kDrawingModelMaxNesting), "derin");
    EXPECT_EQ(deepest.Documents[0].Selection.size(), 1u);
    try {
        ReadDrawingModel(nested(kDrawingModelMaxNesting + 1), "derin");
        ADD_FAILURE() << "accepted " << kDrawingModelMaxNesting + 1 << " levels";
    } catch (const EDrawingModelError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Model dosyası okunamadı: derin: satır 260: şekiller 256 düzeyden derin iç içe");
    }
}

TEST(DrawingModelFileTest, SavesAndLoadsFilesAndNamesAMissingOne) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "kandilor-drawing-model-test";
    std::filesystem::create_directories(folder);
    // The letter outside ASCII checks that saving and loading treat the path alike.
    const std::filesystem::path file = folder / "çizim.model";
    const TDrawingModel model = RichModel();
    SaveDrawingModelFile(file, model);
    EXPECT_EQ(Diff(LoadDrawingModelFile(file), model), "");

    // Windows' line ends, as a checkout may give them, read the same.
    std::string text = WriteDrawingModel(model);
    // The line feed inside a name is not touched by this, as it stands in the text as an escape; a
    // raw one would gain a carriage return here and show up in Diff.
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Diff(ReadDrawingModel(crlf, "crlf"), model), "");

    const std::filesystem::path missing = folder / "yok.model";
    // Clears away a leftover of an earlier run; removing a file that does not exist is no error.
    std::filesystem::remove(missing);
    try {
        LoadDrawingModelFile(missing);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const EDrawingModelError& error) {
        // The message holds the path in UTF-8, while u8string answers a string type of its own, so
        // its bytes are copied over.
        const std::u8string path = missing.u8string();
        EXPECT_EQ(std::string(error.what()), std::string(kDrawingModelReadFailed) +
                                                 std::string(path.begin(), path.end()) +
                                                 ": dosya açılamadı");
    }
    std::filesystem::remove_all(folder);
}

// ---- files that are no model files ----

std::string Utf8(const std::filesystem::path& Path) {
    // Going through u8string gives UTF-8 on all platforms; path::string would give the native
    // narrow encoding, which on Windows may be another one.
    const std::u8string text = Path.u8string();
    return std::string(text.begin(), text.end());
}

// A folder of its own for one test, removed with everything in it.
class TTempFolder {
public:
    TTempFolder() {
        std::random_device random;
        // Two random numbers in the name keep test runs going on at the same time out of each
        // other's folders.
        FPath = std::filesystem::temp_directory_path() /
                ("kandilor-model-" + std::to_string(random()) + "-" + std::to_string(random()));
        std::filesystem::create_directories(FPath);
    }
    ~TTempFolder() {
        std::error_code ignored; // a leftover temporary folder fails no test
        // This overload reports a failure in its argument; an exception leaving a destructor would
        // end the whole test program.
        std::filesystem::remove_all(FPath, ignored);
    }
    // A copy would remove the folder while the other object still uses it.
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    std::filesystem::path operator/(const std::string& Name) const { return FPath / Name; }

private:
    std::filesystem::path FPath;
};

// Returns nothing because ASSERT_TRUE leaves the function with a plain return; a failure is
// recorded, but the calling test goes on. Binary mode keeps line feeds and the odd bytes of the
// tests as given.
void WriteFile(const std::filesystem::path& File, std::string_view Content) {
    std::ofstream out(File, std::ios::binary);
    out.write(Content.data(), static_cast<std::streamsize>(Content.size()));
    ASSERT_TRUE(out.good());
}

// The message LoadDrawingModelFile gives, or "" when it loads the file.
std::string LoadError(const std::filesystem::path& File) {
    // Other exceptions are let through on purpose of the check: the test then fails instead of
    // comparing a foreign message.
    try {
        LoadDrawingModelFile(File);
    } catch (const EDrawingModelError& error) {
        return error.what();
    }
    return "";
}

// The whole message expected for a file: fixed opening, path in UTF-8, reason. Content errors pass
// a reason that begins with the line number.
std::string Refusal(const std::filesystem::path& File, const std::string& Reason) {
    return std::string(kDrawingModelReadFailed) + Utf8(File) + ": " + Reason;
}

TEST(DrawingModelFileTest, RefusesWhatIsNoRegularFileOrTooLarge) {
    const TTempFolder folder;
    // Joining an empty name gives the folder's own path with a separator at its end, so this asks
    // for a directory to be loaded.
    EXPECT_EQ(LoadError(folder / ""), Refusal(folder / "", kDrawingNotAFile));

    // Sparse: a megabyte over the limit costs no disk.
    const std::filesystem::path large = folder / "büyük.model";
    // The file starts with a complete, valid model, so it is the size and not the content that
    // gets it refused.
    WriteFile(large, WriteDrawingModel(TDrawingModel{}));
    std::filesystem::resize_file(large, kMaxDrawingFileBytes + 1024 * 1024);
    EXPECT_EQ(LoadError(large), Refusal(large, kDrawingFileTooLarge));
    // Shrunk to one byte over the limit, the smallest size that must be refused.
    std::filesystem::resize_file(large, kMaxDrawingFileBytes + 1);
    EXPECT_EQ(LoadError(large), Refusal(large, kDrawingFileTooLarge));
}

// Another drawing taken for a model file is refused on its first line, and
// the message names the file and the line but repeats none of its text.
TEST(DrawingModelFileTest, OtherContentIsRefusedWithoutBeingQuoted) {
    const TTempFolder folder;
    struct TCase {
        const char* Name;
        std::string Content;
        std::string Reason;
    };
    // The SIR words mark content: they sit where a parser might quote a field, a keyword or a
    // version, and none may turn up in a message.
    const std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                            "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"SIR1\">"
                            "<path d=\"M 0 0 L SIR2\"/></svg>\n";
    const char binaryBytes[] = "\x1F\x8B\x08\x00SIR1\x00\xFF\"SIR2 \"\n\xC3\x28SIR3";
    // The length is given because the fourth byte is zero, where a construction from the bare
    // pointer would stop; the 1 taken off is the literal's closing zero.
    const std::string binary(binaryBytes, sizeof binaryBytes - 1);
    // The first two fail at the magic word; the others get past it, to the version, the quoting, a
    // count and a keyword, where a message could easily repeat the faulty text.
    const std::vector<TCase> cases = {
        {"demo.svg.bak", svg, "satır 1: model dosyası başlığı yok"},
        {"demo.svgz", binary, "satır 1: model dosyası başlığı yok"},
        {"sürüm.model", "\n\nkandilor-drawing-model SIR1\nSIR2\n",
         "satır 3: sürüm desteklenmiyor (yalnızca sürüm 1 okunur)"},
        {"tırnak.model", "kandilor-drawing-model 1\nmodel 1 0\ndocument SIR1\"SIR2 3 0\n",
         "satır 3: beklenmedik tırnak"},
        {"sayı.model", "kandilor-drawing-model 1\nmodel SIR1 SIR2\n",
         "satır 2: 1. alan: geçersiz sayım"},
        {"anahtar.model", "kandilor-drawing-model 1\nSIR1 1 0\n", "satır 2: 'model' bekleniyordu"},
    };
    for (const TCase& c : cases) {
        const std::filesystem::path file = folder / c.Name;
        WriteFile(file, c.Content);
        const std::string message = LoadError(file);
        EXPECT_EQ(message, Refusal(file, c.Reason));
        // The file names in the table contain no SIR, so a hit would come from the content and not
        // from the path the message names.
        EXPECT_EQ(message.find("SIR"), std::string::npos) << message;
    }

    // And a model file still reads exactly, whatever its name.
    const std::filesystem::path model = folder / "çizim.svg.bak";
    // An ending taken from another format changes nothing, as the content decides.
    SaveDrawingModelFile(model, RichModel());
    EXPECT_EQ(Diff(LoadDrawingModelFile(model), RichModel()), "");
}

// Files written before the magic word was renamed read as they always did.
TEST(DrawingModelFileTest, ReadsFilesWrittenUnderTheEarlierMagicWord) {
    const std::string text = WriteDrawingModel(RichModel());
    ASSERT_EQ(text.rfind("kandilor-drawing-model 1\n", 0), 0U);
    // Swaps just the first word: everything from the first space on, version and body included,
    // stays as written.
    const std::string earlier = "kandilor-standin-model" + text.substr(text.find(' '));
    EXPECT_EQ(Diff(ReadDrawingModel(earlier, "eski.model"), RichModel()), "");
    // The earlier word is accepted with version 1 only, like the present one.
    EXPECT_THROW(
        ReadDrawingModel("kandilor-standin-model 2" + text.substr(text.find('\n')), "eski.model"),
        EDrawingModelError);
}

TEST(DrawingModelFileTest, TellsAModelFileByItsFirstLine) {
    EXPECT_TRUE(LooksLikeDrawingModel(WriteDrawingModel(RichModel())));
    // Higher versions count as model files too, so that the reader can refuse them with its
    // message about the version. The line may end in a line feed, in both line end characters or
    // with the text itself.
    for (const std::string_view head :
         {"kandilor-drawing-model 1\n", "kandilor-drawing-model 1\r\nmodel",
          "kandilor-drawing-model 2", "kandilor-drawing-model 12\r",
          "kandilor-drawing-model 1\nanything", "kandilor-standin-model 1\n",
          "kandilor-standin-model 12\r"})
        EXPECT_TRUE(LooksLikeDrawingModel(head)) << head;
    // The check is stricter than it may seem: the word must start at the first byte in this exact
    // case, followed by one space and digits up to the line's end. A leading blank, two spaces,
    // "v1" or "1x" all fail, as does the word without a number.
    for (const std::string_view head :
         {"", "<?xml version=\"1.0\"?>", "<svg xmlns=\"http://www.w3.org/2000/svg\"/>",
          "\x1F\x8B\x08", "kandilor-drawing-model", "kandilor-drawing-model ",
          "kandilor-drawing-model\n1", "kandilor-drawing-model  1", "kandilor-drawing-model 1 x",
          "kandilor-drawing-model v1", "kandilor-drawing-model 1x\n", " kandilor-drawing-model 1",
          "kandilor-drawing-modelx 1", "Kandilor-drawing-model 1", "kandilor-standin-model v1",
          "kandilor-model 1"})
        EXPECT_FALSE(LooksLikeDrawingModel(head)) << head;
}

#ifndef _WIN32
TEST(DrawingModelFileTest, RefusesDevicesAndPipesWithoutOpeningThem) {
    // The first two never come to an end when read, and /dev/null reads as empty; the expected
    // reason shows that the kind of file is judged, not its content.
    for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"})
        EXPECT_EQ(LoadError(device), Refusal(device, kDrawingNotAFile));

    const TTempFolder folder;
    const std::filesystem::path pipe = folder / "boru.model";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // Were the pipe opened for reading, the open would wait for a writer
    // for ever: after a grace period a writer comes and goes, so such a
    // reader sees an empty pipe and the test fails instead of hanging.
    std::atomic<bool> done{false};
    std::thread writer([&] {
        // Waits at most 200 times 10 ms, two seconds, in small steps so that a load that returns
        // at once is not held up.
        for (int i = 0; i < 200 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        while (!done) {
            // Without a reader this open fails at once instead of waiting, so the loop can keep
            // looking at done. Once a reader is there it succeeds, and closing it again gives that
            // reader the end of the file.
            const int handle = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
            if (handle >= 0)
                close(handle);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    });
    const std::string message = LoadError(pipe);
    // Has to come before the join, since the writer's second loop ends on nothing else. The join
    // in turn must come before pipe and done go out of scope, as the thread holds both by
    // reference.
    done = true;
    writer.join();
    EXPECT_EQ(message, Refusal(pipe, kDrawingNotAFile));

    // Links count by what they lead to.
    const std::filesystem::path model = folder / "çizim.model";
    SaveDrawingModelFile(model, RichModel());
    const std::filesystem::path toModel = folder / "bağ.model";
    std::filesystem::create_symlink(model, toModel);
    EXPECT_EQ(Diff(LoadDrawingModelFile(toModel), RichModel()), "");
    const std::filesystem::path toZero = folder / "sıfır.model";
    std::filesystem::create_symlink("/dev/zero", toZero);
    // The message names the link that was asked for, not the device behind it.
    EXPECT_EQ(LoadError(toZero), Refusal(toZero, kDrawingNotAFile));
}
#endif

} // namespace
} // namespace kandilor
