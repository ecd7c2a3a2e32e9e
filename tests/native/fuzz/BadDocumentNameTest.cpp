// Document names as CorelDRAW may hand them over, read through the stand-in
// and shown in the summary line: characters outside the Basic Multilingual
// Plane stay whole, and bytes that are no valid UTF-8 pass through as they
// are without ending anything.

#include <string>

#include <gtest/gtest.h>

#include "corel/CorelSelection.h"
#include "drawing/DrawingBuilder.h"
#include "drawing/DrawingModelFile.h"
#include "estimate/Recalculation.h"
#include "standin/StandinCorel.h"

namespace kandilor {
namespace {

using namespace std::string_literals;

// One 10 x 10 mm square in a millimetre document of the given name.
TDrawingModel Named(const std::string& Name) {
    const TDrawingCurve square = TDrawingPathBuilder()
                                     .MoveTo(0, 0)
                                     .LineTo(10, 0)
                                     .LineTo(10, 10)
                                     .LineTo(0, 10)
                                     .Close()
                                     .Build();
    return DrawingModel(
        DrawingDocument(Name, kCorelUnitMillimetre, {DrawingCurveShape("A", square)}));
}

std::string SummaryOf(const TDrawingModel& Model) {
    TStandinCorel corel(Model);
    const TCorelSelection selection = ReadCorelSelection(corel);
    EXPECT_EQ(corel.LiveReferences(), 0);
    TRecalcInputs inputs(lmModule, selection);
    // GCC 12 at -O3 inlines std::string's assignment here and raises a false
    // -Wrestrict alarm about the copy inside it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
    inputs.ModulePitchText = "5";
    inputs.RowPitchText = "5";
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
    return RecalculateResults(inputs).SelectionText;
}

const std::string kSummaryTail = "  ·  1 vektör nesne  ·  10,0 × 10,0 mm";

TEST(BadDocumentName, CharactersOutsideTheBasicPlaneStayWhole) {
    // U+1F600, U+1D11E, U+2070E and a flag of two regional indicators.
    const std::string name = "Tabela \U0001F600 \U0001D11E \U0002070E \U0001F1F9\U0001F1F7.cdr";
    EXPECT_EQ(SummaryOf(Named(name)), name + kSummaryTail);
}

TEST(BadDocumentName, InvalidUtf8PassesThroughUnchanged) {
    const std::string names[] = {
        "\xFF\xFE"s,               // bytes that never occur in UTF-8
        "Tabela\xC0\xAF"s,         // an overlong "/"
        "\xED\xA0\x80 yarım"s,     // a surrogate encoded on its own
        "Tabela \xF0\x9F\x98"s,    // a four-byte sequence cut short
        "\x80\xBF devam"s,         // continuation bytes without a lead
        "NUL\0içinde"s,            // a NUL inside the name
        "\xF4\x90\x80\x80 ötesi"s, // above U+10FFFF
    };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SummaryOf(Named(name)), name + kSummaryTail);
    }
}

// The Windows servers get their drawings through the model file: every name
// must come back byte for byte, or they would show another document.
TEST(BadDocumentName, ModelFileCarriesEveryNameByteForByte) {
    std::string everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte += static_cast<char>(b);
    for (const std::string& name : {"Tabela \U0001F600"s, "\xED\xA0\x80\xFF"s, everyByte}) {
        const TDrawingModel back = ReadDrawingModel(WriteDrawingModel(Named(name)), "test");
        ASSERT_EQ(back.Documents.size(), 1u);
        EXPECT_EQ(back.Documents[0].Name, name);
    }
}

} // namespace
} // namespace kandilor
