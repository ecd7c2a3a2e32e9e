// The model file carries a stand-in drawing to the Windows servers; what is
// read back must answer every member bit for bit as what was written.

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "standin/StandinBuilder.h"
#include "standin/StandinModelFile.h"

namespace kandilor {
namespace {

// ---- a field-by-field comparison that tells where two models differ ----

// Equal bits; a NaN only needs to stay a NaN of the same sign.
bool SameDouble(double A, double B) {
    // NaN needs its own branch because its payload need not survive being written as text. One NaN
    // against a number is a difference, and so are two NaNs of opposite sign.
    if (std::isnan(A) || std::isnan(B))
        return std::isnan(A) && std::isnan(B) && std::signbit(A) == std::signbit(B);
    // Comparing bits tells -0.0 from 0.0, which the == operator treats as equal.
    return std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B);
}

// Declared ahead because shapes and shape lists compare each other recursively: the list overload
// below calls this one before its definition.
std::string Diff(const TStandinShape& A, const TStandinShape& B, const std::string& Where);

// All Diff overloads share one convention: an empty string means equal, anything else is the path
// of the first difference found.
std::string Diff(const TStandinPoint& A, const TStandinPoint& B, const std::string& Where) {
    if (!SameDouble(A.X, B.X) || !SameDouble(A.Y, B.Y))
        return Where;
    return {};
}

std::string Diff(const std::optional<TStandinCurve>& A, const std::optional<TStandinCurve>& B,
                 const std::string& Where) {
    // Presence is compared first, so after this check both curves exist or neither does, and
    // testing A alone is enough before B is dereferenced.
    if (A.has_value() != B.has_value())
        return Where + " presence";
    if (!A)
        return {};
    // Counts must match before the loop, which uses A's indexes on B as well.
    if (A->SubPaths.size() != B->SubPaths.size())
        return Where + " sub-path count";
    for (std::size_t i = 0; i < A->SubPaths.size(); ++i) {
        const TStandinSubPath& a = A->SubPaths[i];
        const TStandinSubPath& b = B->SubPaths[i];
        const std::string at = Where + ".SubPaths[" + std::to_string(i) + "]";
        // The sub-path's own fields share one answer, its path without a field name; curve info is
        // compared byte by byte.
        if (a.Closed != b.Closed || !SameDouble(a.Length, b.Length) || a.CurveInfo != b.CurveInfo)
            return at;
        if (std::string d = Diff(a.Start, b.Start, at + ".Start"); !d.empty())
            return d;
        if (a.Segments.size() != b.Segments.size())
            return at + " segment count";
        for (std::size_t k = 0; k < a.Segments.size(); ++k) {
            const std::string seg = at + ".Segments[" + std::to_string(k) + "]";
            const TStandinSegment& sa = a.Segments[k];
            const TStandinSegment& sb = b.Segments[k];
            if (sa.Type != sb.Type)
                return seg + ".Type";
            // Control points are compared for straight segments too, since a line may carry them
            // and they must not be lost. The three points report the same segment path.
            for (std::string d : {Diff(sa.StartingControlPoint, sb.StartingControlPoint, seg),
                                  Diff(sa.EndingControlPoint, sb.EndingControlPoint, seg),
                                  Diff(sa.End, sb.End, seg)})
                if (!d.empty())
                    return d;
        }
    }
    return {};
}

// Order counts: shapes are matched by position, so two lists with the same shapes in another order
// differ.
std::string Diff(const std::vector<TStandinShape>& A, const std::vector<TStandinShape>& B,
                 const std::string& Where) {
    if (A.size() != B.size())
        return Where + " count";
    for (std::size_t i = 0; i < A.size(); ++i)
        if (std::string d = Diff(A[i], B[i], Where + "[" + std::to_string(i) + "]"); !d.empty())
            return d;
    return {};
}

std::string Diff(const TStandinShape& A, const TStandinShape& B, const std::string& Where) {
    if (A.Type != B.Type || A.Name != B.Name || !SameDouble(A.SizeWidth, B.SizeWidth) ||
        !SameDouble(A.LeftX, B.LeftX) || !SameDouble(A.BottomY, B.BottomY))
        return Where;
    // Braces evaluate the four comparisons in the order written, all before the loop starts, and
    // the loop then returns the first that is not empty. The last one descends into the children
    // of a group.
    for (std::string d : {Diff(A.Curve, B.Curve, Where + ".Curve"),
                          Diff(A.DisplayCurve, B.DisplayCurve, Where + ".DisplayCurve"),
                          Diff(A.ConvertedCurve, B.ConvertedCurve, Where + ".ConvertedCurve"),
                          Diff(A.Shapes, B.Shapes, Where + ".Shapes")})
        if (!d.empty())
            return d;
    if (A.Conversion.has_value() != B.Conversion.has_value())
        return Where + ".Conversion presence";
    if (A.Conversion) {
        if (A.Conversion->Unit != B.Conversion->Unit)
            return Where + ".Conversion.Unit";
        // Page shapes are full shapes, so this recurses through the list overload and ends at
        // shapes without children or a conversion.
        return Diff(A.Conversion->PageShapes, B.Conversion->PageShapes,
                    Where + ".Conversion.PageShapes");
    }
    return {};
}

// Compares the top level, then hands each selection to the list overload, so a result reads like
// "Documents[0].Selection[2].Curve presence".
std::string Diff(const TStandinModel& A, const TStandinModel& B) {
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
TStandinModel RichModel() {
    // One third has no finite binary or decimal form, and 1e-310 lies below the normal range of a
    // double, where careless parsing loses digits or gives zero. The second MoveTo starts a
    // second, open sub-path after the closed one.
    TStandinCurve letter = TStandinPathBuilder()
                               .MoveTo(0.1, 0.2)
                               .LineTo(1.0 / 3.0, 0)
                               .CubicTo(3, 1e-310, 3, 1, 2, 1)
                               .Close()
                               .MoveTo(5, 5)
                               .LineTo(7, 5)
                               .Build();
    // The first sub-path keeps the curve info the builder made and the second has none, so one
    // curve covers both cases.
    letter.SubPaths[1].CurveInfo.clear();
    // A line that still carries control points, a broken curve-info array
    // that is not a multiple of 32 bytes, and positions off the number line.
    TStandinCurve odd = TStandinPathBuilder().MoveTo(-0.0, 1e300).LineTo(2, 2).Build();
    // Infinity and a negative NaN must each have a textual form, and the sign of the NaN has to
    // come back, since SameDouble checks it.
    odd.SubPaths[0].Segments[0].StartingControlPoint = {std::numeric_limits<double>::infinity(),
                                                        -std::numeric_limits<double>::quiet_NaN()};
    odd.SubPaths[0].CurveInfo.resize(40, std::byte{0xAB});
    // The smallest positive double, and not the true length of the path, so a reader that computed
    // the length from the points would be caught.
    odd.SubPaths[0].Length = std::numeric_limits<double>::denorm_min();

    TStandinShape copy =
        StandinTextCopy("Kopya \"1\"", 80, 10, 20,
                        TStandinPathBuilder().MoveTo(10, 20).LineTo(90, 20).Close().Build());
    // The text copy is built with a converted curve; adding a plain one makes a single shape carry
    // both.
    copy.Curve = TStandinPathBuilder().MoveTo(0, 0).LineTo(1, 1).Build();
    // The tab, line feed and backslash test escaping, and the Turkish letters test multi-byte
    // UTF-8.
    TStandinShape text =
        StandinTextShape("Yazı\tçğıöşü\n\\", 4, 1, 2, StandinConversion(kStandinUnitPoint, copy));
    // A second page shape with an empty name: a conversion may hold several shapes, and an empty
    // string must still be written as a field.
    text.Conversion->PageShapes.push_back(StandinPlainShape("", kStandinShapeBitmap));

    // Bytes 0xFF and a lone 0xC3 are not valid UTF-8, which the reader refuses when they stand raw
    // in the text. They can only come back if the writer escapes them.
    TStandinShape rectangle =
        StandinOutlineShape(std::string("R\x01\xFF\xC3", 4), kStandinShapeRectangle, odd);
    // A group inside a group, with a curve at the innermost level, so child counts and nesting are
    // tested beyond one level.
    TStandinShape group = StandinGroup("G", {StandinPlainShape("B", kStandinShapeBitmap), rectangle,
                                             StandinGroup("İç", {StandinCurveShape("K", letter)})});

    TStandinModel model =
        StandinModel(StandinDocument("Tabela “2026”.cdr", kStandinUnitCentimetre,
                                     {StandinCurveShape("A", letter), group, text,
                                      StandinPlainShape("Kılavuz", kStandinShapeGuideline)}));
    // A second document without name or shapes, so that the document count and an empty selection
    // are covered as well.
    model.Documents.push_back(StandinDocument("", kStandinUnitInch, {}));
    model.ActiveDocument = 7; // out of range: answers a null ActiveDocument
    return model;
}

TEST(StandinModelFileTest, ReadsBackEveryFieldBitForBit) {
    const TStandinModel model = RichModel();
    const std::string text = WriteStandinModel(model);
    const TStandinModel back = ReadStandinModel(text, "zengin.model");
    EXPECT_EQ(Diff(model, back), "");
    // Writing the model again must give the same text. This also covers what Diff lets pass, such
    // as any change in how a NaN is spelled.
    EXPECT_EQ(WriteStandinModel(back), text);

    // The opposite extreme: one document with nothing selected and the default active index.
    TStandinModel none;
    none.Documents.push_back(StandinDocument("Boş", kStandinUnitMillimetre, {}));
    EXPECT_EQ(Diff(ReadStandinModel(WriteStandinModel(none), "x"), none), "");
}

// The layout other tools write and people read; a change here is a new
// version of the format.
TEST(StandinModelFileTest, WritesTheDocumentedLayout) {
    TStandinCurve curve = TStandinPathBuilder().MoveTo(0, 0).CubicTo(0, 1, 1, 1, 1, 0).Build();
    TStandinCurve plain = TStandinPathBuilder().MoveTo(0, 0).LineTo(0.5, 0).Build();
    // Cleared curve info is written as "none", while the curve above keeps what the builder made
    // and is written as "derived".
    plain.SubPaths[0].CurveInfo.clear();
    TStandinShape copy = StandinTextCopy("K", 8, 1, 2, plain);
    const TStandinModel model = StandinModel(StandinDocument(
        "Ad \"x\"", kStandinUnitMillimetre,
        {StandinCurveShape("A", curve),
         StandinTextShape("T", 4, 0.25, -1, StandinConversion(kStandinUnitPoint, copy))}));

    // The length of a cubic is a computed number, so the expected text takes it from the model and
    // spells it with to_chars, the shortest form that reads back to the same double, instead of
    // fixing digits here.
    const double length = model.Documents[0].Selection[0].Curve->SubPaths[0].Length;
    char lengthText[64];
    const auto [end, error] = std::to_chars(lengthText, lengthText + 64, length);
    ASSERT_EQ(error, std::errc{});
    // to_chars writes no terminating zero, so the string is built from the range it returned.
    const std::string measured(lengthText, end);

    // A line states its counts before the lines they announce: "model 1 0" is one document and
    // active index 0, and the document line ends in unit 3 and two shapes. A shape line gives
    // type, name, width, left, bottom and number of children, so T reads 4 0.25 -1 0. A segment
    // line gives its type, two control points and the end point; the straight one has zeros for
    // its control points. The curve shape appears under both Curve and DisplayCurve.
    EXPECT_EQ(WriteStandinModel(model), "kandilor-standin-model 1\n"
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

TEST(StandinModelFileTest, RefusesBrokenTextSayingWhereAndWhy) {
    const std::string head = "kandilor-standin-model 1\nmodel 1 0\n";
    struct TCase {
        std::string Text;
        std::string Message;
    };
    const std::string prefix = "Model dosyası okunamadı: bozuk.model: satır ";
    const std::vector<TCase> cases = {
        {"", prefix + "1: dosya beklenmedik yerde bitti"},
        {"kandilor-svg-model 1\n", prefix + "1: model dosyası başlığı yok"},
        {"kandilor-standin-model 2\n", prefix + "1: sürüm 2 desteklenmiyor"},
        {head, prefix + "3: dosya beklenmedik yerde bitti"},
        {head + "shape 3 \"A\" 0 0 0 0\n", prefix + "3: 'document' bekleniyordu, 'shape' bulundu"},
        {head + "document \"D\" 3\n", prefix + "3: 'document' satırında 3 alan olmalı, 2 var"},
        {head + "document D 3 0\n", prefix + "3: dizgi bekleniyordu: D"},
        {head + "document \"D\" \"3\" 0\n", prefix + "3: tırnaksız değer bekleniyordu: \"3\""},
        {head + "document \"D\" 3.5 0\n", prefix + "3: 32 bitlik tam sayı değil: 3.5"},
        {head + "document \"D\" 4294967296 0\n",
         prefix + "3: 32 bitlik tam sayı değil: 4294967296"},
        {head + "document \"D\" 3 -1\n", prefix + "3: geçersiz sayım: -1"},
        {head + "document \"D 3 0\n", prefix + "3: kapanmamış dizgi"},
        {head + "document \"D\\q\" 3 0\n", prefix + "3: geçersiz kaçış: \\q"},
        {head + "document \"D\\x4\" 3 0\n", prefix + "3: geçersiz \\x kaçışı"},
        {head + "document \"D\"3 0\n", prefix + "3: dizgiden sonra boşluk bekleniyordu"},
        {head + "document \"\xC3\x28\" 3 0\n", prefix + "3: geçersiz UTF-8"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 1,5 0 0 0\n", prefix + "4: sayı değil: 1,5"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve Outline 0\n",
         prefix + "5: bilinmeyen eğri alanı: Outline"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve DisplayCurve 0\n"
                "    curve Curve 0\n",
         prefix + "6: eğri alanı Curve tekrarlanmış ya da sırası bozuk"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve Curve 1\n"
                "      subpath 2 1 0 0 0 none\n",
         prefix + "6: 0 ya da 1 bekleniyordu: 2"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve Curve 1\n"
                "      subpath 0 1 0 0 0 bytes:ABC\n",
         prefix + "6: eğri bilgisinin onaltılık baytları eksik"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve Curve 1\n"
                "      subpath 0 1 0 0 0 bytes:GG\n",
         prefix + "6: eğri bilgisinde onaltılık olmayan rakam"},
        {head + "document \"D\" 3 1\n  shape 3 \"A\" 0 0 0 0\n    curve Curve 1\n"
                "      subpath 0 1 0 0 0 all\n",
         prefix + "6: eğri bilgisi none, derived ya da bytes: olmalı: all"},
        {head + "document \"D\" 3 0\nend\nend\n", prefix + "5: 'end' satırından sonra metin var"},
    };
    for (const TCase& c : cases) {
        try {
            ReadStandinModel(c.Text, "bozuk.model");
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const EStandinModelError& error) {
            // The right side is a std::string, so this compares the characters and not two
            // pointers.
            EXPECT_EQ(error.what(), c.Message) << c.Text;
        }
    }
}

// Groups nest only so deep: reading recurses once per level.
TEST(StandinModelFileTest, RefusesGroupsNestedPastTheLimit) {
    // Builds a chain of groups: each announces one child except the innermost, which announces
    // none, so the text is complete at any depth and only the depth can be refused.
    auto nested = [](int Depth) {
        std::string text = "kandilor-standin-model 1\nmodel 1 0\ndocument \"D\" 3 1\n";
        for (int i = 1; i <= Depth; ++i)
            text += "shape 7 \"G\" 0 0 0 " + std::string(i < Depth ? "1" : "0") + "\n";
        return text + "end\n";
    };
    // The limit itself is still allowed; one level more is not.
    const TStandinModel deepest = ReadStandinModel(nested(kStandinModelMaxNesting), "derin");
    EXPECT_EQ(deepest.Documents[0].Selection.size(), 1u);
    try {
        ReadStandinModel(nested(kStandinModelMaxNesting + 1), "derin");
        ADD_FAILURE() << "accepted " << kStandinModelMaxNesting + 1 << " levels";
    } catch (const EStandinModelError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Model dosyası okunamadı: derin: satır 260: şekiller 256 düzeyden derin iç içe");
    }
}

TEST(StandinModelFileTest, SavesAndLoadsFilesAndNamesAMissingOne) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "kandilor-standin-model-test";
    // Succeeds as well when an earlier run left the folder behind.
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / "çizim.model";
    const TStandinModel model = RichModel();
    SaveStandinModelFile(file, model);
    EXPECT_EQ(Diff(LoadStandinModelFile(file), model), "");

    // Windows' line ends, as a checkout may give them, read the same.
    std::string text = WriteStandinModel(model);
    // Every line feed in the text gains a carriage return. The line feed in the text shape's name
    // must come back unchanged, so it has to stand in the file as an escape and not as a real line
    // end.
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_EQ(Diff(ReadStandinModel(crlf, "crlf"), model), "");

    const std::filesystem::path missing = folder / "yok.model";
    // Makes sure the file is absent; removing one that does not exist is not an error.
    std::filesystem::remove(missing);
    try {
        LoadStandinModelFile(missing);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const EStandinModelError& error) {
        // The message carries the path in UTF-8. u8string yields char8_t, which does not convert
        // to std::string, so the characters are copied over by iterator.
        const std::u8string path = missing.u8string();
        EXPECT_EQ(std::string(error.what()), std::string(kStandinModelReadFailed) +
                                                 std::string(path.begin(), path.end()) +
                                                 ": dosya açılamadı");
    }
    // Still reached when loading wrongly succeeds, because ADD_FAILURE does not return from the
    // test.
    std::filesystem::remove_all(folder);
}

} // namespace
} // namespace kandilor
