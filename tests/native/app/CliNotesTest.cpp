// What the count includes anyway, said beside the results: stacked copies,
// crossing letters, hairlines and substituted fonts in the text and the JSON
// of kandilor-cli, and every part the reader counts as unread named.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/native/app/CliRun.h"
#include "tests/native/app/TempFolder.h"

namespace kandilor {
namespace {

namespace fs = std::filesystem;
using test::RunCliWith;
using TRun = test::TCliRun;

// Runs kandilor-cli on small SVG drawings and checks what it says beside the module count. Except
// for one fixture drawing, a test writes its SVG into the temporary folder, passes the returned
// path to RunCliWith and compares the text on standard output. Most tests then run the same
// drawing again with --json, because that output has to carry the same finding as data. The
// expected texts depend on the exact geometry, ids and line positions of the SVG, so a drawing and
// its expectations have to change together.
class CliNotes : public test::TTempFolderTest {
protected:
    std::string Drawing(const std::string& Name, const std::string& Body) {
        const fs::path file = FFolder / Name;
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete on disk before the path is handed to a run. An existing file of the same name
        // is overwritten.
        std::ofstream(file) << "<svg xmlns='http://www.w3.org/2000/svg' width='400mm' "
                               "height='200mm' viewBox='0 0 400 200'>\n"
                            << Body << "</svg>\n";
        return file.string();
    }
};

TEST_F(CliNotes, ASquareDrawnTwiceIsCountedTwiceAndSaidSo) {
    // One curve holding the same 100 mm square twice: the layout fills both
    // (200 modules), and the note says why.
    const std::string file = Drawing("kopya.svg", "<path d='M0 0H100V100H0Z M0 0H100V100H0Z'/>\n");
    // With both pitches at 10 mm a 100 mm square takes 10 × 10 = 100 modules, so the two squares
    // give 200.
    const TRun run = RunCliWith({file, "--module-pitch", "10", "--row-pitch", "10"});
    // Stops the test on a failed run and shows its standard error, since the comparisons below
    // would say nothing about the cause.
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    // The whole output is compared, so an extra line or another order fails too. One path is one
    // vector object, yet its two squares are numbered as letters 1 and 2.
    EXPECT_EQ(run.Out, "Yerleşim önizlemesi\n"
                       "kopya.svg  ·  1 vektör nesne  ·  100,0 × 100,0 mm\n"
                       "200 adet\n"
                       "Harf içi yerleşim tahmini.\n"
                       "Trafo hesabı için voltaj, tüketim ve kapasite payını girin.\n"
                       "Üst üste kopya: harf 2 = harf 1. Kopyalar da sayıldı; fazlasını "
                       "CorelDRAW’da silin.\n");

    const nlohmann::json j = nlohmann::json::parse(
        RunCliWith({file, "--module-pitch", "10", "--row-pitch", "10", "--json"}).Out);
    EXPECT_EQ(j["notes"].size(), 1u);
    // Parsed values are compared, so spacing and key order in the literal do not matter, but an
    // extra key or entry does.
    EXPECT_EQ(j["findings"]["copies"],
              nlohmann::json::parse(R"([{"copy": 2, "original": 1, "counter": false}])"));
    // Identical squares also cover each other; they are to be reported as a copy only, not a
    // second time as an overlap.
    EXPECT_TRUE(j["findings"]["overlaps"].empty());
    EXPECT_EQ(j["findings"]["incomplete"], false);
}

TEST_F(CliNotes, CrossingLettersAndHairlinesAreNamed) {
    // The first two squares share x 60 to 100 and y 20 to 100, a part of 40 × 80 mm. The third
    // rectangle starts at y 150, clear of both, so it can only be named for its 0.5 mm height.
    const std::string file =
        Drawing("harfler.svg", "<rect x='0' y='0' width='100' height='100'/>\n"
                               "<rect x='60' y='20' width='100' height='100'/>\n"
                               "<rect x='0' y='150' width='100' height='0.5'/>\n");
    const TRun run = RunCliWith({file, "--module-pitch", "10", "--row-pitch", "10", "--letters"});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    // The leading newline and the closing "Harfler" heading are part of the search: they pin both
    // notes, in this order, directly before the letter list that --letters adds.
    EXPECT_NE(run.Out.find("\nÜst üste binen harfler: 1 ile 2. Ortak kısım iki kez sayıldı; "
                           "harfleri CorelDRAW’da Kaynak (Weld) ile birleştirin.\n"
                           "Çok ince harf: 3 (100,0 × 0,5 mm). İçine LED sığmaz ama sayıldı; "
                           "çizim hatasıysa CorelDRAW’da silin.\n\nHarfler\n"),
              std::string::npos)
        << run.Out;
}

TEST_F(CliNotes, ADrawingWithoutFindingsPrintsFiveLines) {
    const TRun run = RunCliWith({std::string(KANDILOR_FIXTURES_DIR) + "/Tabela.svg"});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    // Five lines are the output without notes; each one-line note adds to that, as the six lines
    // of the stacked square show.
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 5);
    const nlohmann::json j = nlohmann::json::parse(
        RunCliWith({std::string(KANDILOR_FIXTURES_DIR) + "/Tabela.svg", "--json"}).Out);
    EXPECT_TRUE(j["notes"].empty());
    EXPECT_TRUE(j["drawing"]["fontSubstitutions"].empty());
}

TEST_F(CliNotes, AMissingFontIsNamedWhereTheTextStands) {
    // Neither family is expected to be installed. The note has to name the first one, the font the
    // drawing asks for, and the font that was really used.
    const std::string file =
        Drawing("yazi.svg", "<text id='baslik' x='10' y='100' font-size='80' "
                            "font-family='Kandilor Olmayan Yazi, Kandilor Yok Sans'>ABC</text>\n");
    const TRun run = RunCliWith({file});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    EXPECT_NE(run.Out.find("\nYazı tipi yüklü değil: “Kandilor Olmayan Yazi” yerine DejaVu Sans "
                           "ile ölçüldü (text #baslik, satır 2). Yazı tipini kurun ya da metni "
                           "CorelDRAW’da eğriye dönüştürün.\n"),
              std::string::npos)
        << run.Out;

    const nlohmann::json j = nlohmann::json::parse(RunCliWith({file, "--json"}).Out);
    // Equality covers the whole entry, so metricCompatible must be absent for a fallback whose
    // widths differ.
    EXPECT_EQ(j["drawing"]["fontSubstitutions"],
              nlohmann::json::parse(R"([{"requested": "Kandilor Olmayan Yazi",
                                         "used": "DejaVu Sans", "element": "text",
                                         "id": "baslik", "line": 2}])"));

    // A list ending in a generic family still names the font it wants.
    const std::string generic =
        Drawing("genel.svg", "<text x='10' y='100' font-size='80' font-family='Kandilor Yok, "
                             "Kandilor Olmayan, sans-serif'>ABC</text>\n");
    const nlohmann::json g = nlohmann::json::parse(RunCliWith({generic, "--json"}).Out);
    // Has to stop the test on a wrong size, because the lines below index element 0.
    ASSERT_EQ(g["drawing"]["fontSubstitutions"].size(), 1u);
    EXPECT_EQ(g["drawing"]["fontSubstitutions"][0]["requested"], "Kandilor Yok");
    EXPECT_EQ(g["drawing"]["fontSubstitutions"][0]["used"], "DejaVu Sans");

    // An installed first family, or a generic one, is no substitution.
    for (const char* family : {"DejaVu Sans", "sans-serif", "sans-serif, Kandilor Yok"}) {
        // Each pass rewrites the same file, so only the family differs between runs. In the last
        // case the missing font comes second, after a generic family that already settles the
        // choice.
        const std::string plain =
            Drawing("kurulu.svg", std::string("<text x='10' y='100' font-size='80' font-family='") +
                                      family + "'>ABC</text>\n");
        EXPECT_TRUE(
            nlohmann::json::parse(RunCliWith({plain, "--json"}).Out)["drawing"]["fontSubstitutions"]
                .empty())
            << family;
    }
}

// Arial is measured in Liberation Sans, which fontconfig holds to be the
// same font: named, as a font of the same widths, not as one to install. A
// face named by its PostScript name is the face asked for.
TEST_F(CliNotes, AFontOfTheSameWidthsIsNamedAsSuch) {
    const std::string file = Drawing("arial.svg", "<text id='baslik' x='10' y='100' font-size='80' "
                                                  "font-family='Arial'>ABC</text>\n"
                                                  "<text x='10' y='190' font-size='80' "
                                                  "font-family='DejaVuSans-Bold'>ABC</text>\n");
    const TRun run = RunCliWith({file});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    EXPECT_NE(run.Out.find("\nYazı tipi yüklü değil: “Arial” yerine ölçüleri aynı Liberation "
                           "Sans ile ölçüldü (text #baslik, satır 2). Harflerin genişliği aynı, "
                           "biçimi biraz farklı; sonuç çok az değişebilir.\n"),
              std::string::npos)
        << run.Out;
    // The five usual lines plus one note make six, so a note for the DejaVuSans-Bold text would
    // show up here.
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 6) << run.Out;

    const nlohmann::json j = nlohmann::json::parse(RunCliWith({file, "--json"}).Out);
    EXPECT_EQ(j["drawing"]["fontSubstitutions"],
              nlohmann::json::parse(R"([{"requested": "Arial", "used": "Liberation Sans",
                                         "element": "text", "id": "baslik", "line": 2,
                                         "metricCompatible": true}])"));
}

TEST_F(CliNotes, EveryPartCountedAsUnreadIsNamed) {
    // A zero-length line and a text of font size 0 yield no line to measure:
    // the status counts them, and each is named.
    const std::string file =
        Drawing("bos.svg", "<rect x='0' y='0' width='100' height='100'/>\n"
                           "<line id='nokta' x1='5' y1='5' x2='5' y2='5' stroke='black'/>\n"
                           "<text id='sifir' x='10' y='10' font-size='0'>A</text>\n");
    const TRun run = RunCliWith({file});
    // Unread parts do not fail the run: the exit code stays kCliOk while the status and standard
    // error report them.
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    EXPECT_NE(run.Out.find("2 nesne okunamadı."), std::string::npos) << run.Out;
    EXPECT_NE(run.Err.find("bos.svg:3: line #nokta atlandı: uzunluğu sıfır: ölçülecek çizgi yok\n"),
              std::string::npos)
        << run.Err;
    EXPECT_NE(run.Err.find("bos.svg:4: text #sifir atlandı: uzunluğu sıfır: ölçülecek çizgi yok\n"),
              std::string::npos)
        << run.Err;
    const nlohmann::json j = nlohmann::json::parse(RunCliWith({file, "--json"}).Out);
    EXPECT_EQ(j["drawing"]["skippedShapes"], 2);
    // The list has to be as long as the count above, otherwise a part would be counted without
    // being named.
    EXPECT_EQ(j["drawing"]["skippedElements"].size(), 2u);
}

} // namespace
} // namespace kandilor
