// kandilor-cli --report: the sheet of a real drawing read back word for
// word, and the output file's rules.

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CliRun.h"
#include "SheetRead.h"
#include "TempFolder.h"
#include "app/cli/Cli.h"
#include "app/cli/DrawingReader.h"
#include "estimate/Estimate.h"
#include "estimate/Recalculation.h"
#include "estimate/SupplyPlan.h"

namespace kandilor {
namespace {

namespace fs = std::filesystem;
using test::PdfPages;
using test::PdfWords;
using test::RunCliWith;
using test::Words;

const std::string kFixtures = KANDILOR_FIXTURES_DIR;
const std::string kDemo = kFixtures + "/demo-sign.svg";

std::vector<std::string> With(std::vector<std::string> Args, const std::vector<std::string>& More) {
    Args.insert(Args.end(), More.begin(), More.end());
    return Args;
}

// The demo sign with a module product's voltage and consumption.
const std::vector<std::string> kDemoRun{kDemo, "--profile", "1",   "--voltage",
                                        "12",  "--watts",   "0,72"};

class ReportCli : public test::TTempFolderTest {};

// With the default ratings and with the ratings given (--supplies), so the
// sheet's plan is the run's own.
TEST_F(ReportCli, DemoSignSheetCarriesTheEstimateWordForWord) {
    // The same estimate, made here from the same inputs.
    const TCorelSelection selection = ReadDrawingSelection(kDemo);
    TRecalcInputs inputs(lmModule, selection);
    inputs.ModulePitchText = "60";
    inputs.RowPitchText = "60";
    inputs.VoltageText = "12";
    inputs.WattsText = "0,72";
    inputs.ReserveText = "20";
    const TRecalcResult result = RecalculateResults(inputs);

    struct Case {
        std::vector<std::string> args;
        std::vector<double> ratings;
    } const cases[] = {
        {{}, kDefaultSupplyRatings},
        {{"--supplies", "60"}, {60}},
    };
    for (const Case& c : cases) {
        const fs::path pdf = FFolder / "tahmin.pdf";
        const test::TCliRun run = RunCliWith(
            With(With(kDemoRun, c.args), {"--report", pdf.string(), "--firm", "Işık Tabela",
                                          "--customer", "Çorba Evi", "--job", "Cephe"}));
        ASSERT_EQ(run.Code, kCliOk) << run.Err;
        ASSERT_GE(PdfPages(pdf), 1);

        const TEstimate estimate = BuildEstimate(inputs, result, c.ratings);
        ASSERT_FALSE(estimate.Letters.empty());
        ASSERT_TRUE(estimate.Plan);
        std::vector<std::string> texts{"LED tahmini",
                                       "demo-sign.svg",
                                       "16.12.2026",
                                       result.PreviewTitle,
                                       result.SelectionText,
                                       result.QuantityText,
                                       result.StatusText,
                                       result.PowerText,
                                       PlanHeading(estimate, ","),
                                       "Firma Işık Tabela",
                                       "Müşteri Çorba Evi",
                                       "İş Cephe",
                                       "LED tipi Mercekli modül LED · Küçük",
                                       "Alınacak trafolar " + PlanSummary(*estimate.Plan, ",") +
                                           ", 12 V DC",
                                       "Bu plan en az sayıda trafoyu, bunlar arasından da en "
                                       "küçük toplam gücü seçer."};
        auto addRows = [&](TTextTable Table) {
            for (auto& row : Table) {
                std::string line;
                for (std::string& cell : row) {
                    // The sheet names a letter's watts its load, and groups
                    // the frame's width.
                    if (cell == "Güç (W)" && row.size() == 7)
                        cell = "Yük (W)";
                    if (cell == "1180,0")
                        cell = "1.180,0";
                    line += cell + ' ';
                }
                texts.push_back(line);
            }
        };
        addRows(LetterTable(estimate, result, ","));
        addRows(PlanTable(estimate, ","));

        const std::string words = PdfWords(pdf);
        for (const std::string& text : texts)
            EXPECT_NE(words.find(Words(text)), std::string::npos) << Words(text) << "\nin\n"
                                                                  << words;
    }
}

// One picture per page: the name given, then "-2" before the extension.
TEST_F(ReportCli, PngIsOneA4PictureAt150DotsPerInchPerPage) {
    const fs::path png = FFolder / "tahmin.PNG"; // the extension in any case
    const test::TCliRun run = RunCliWith(With(kDemoRun, {"--report", png.string()}));
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    const fs::path pdf = FFolder / "tahmin.pdf";
    ASSERT_EQ(RunCliWith(With(kDemoRun, {"--report", pdf.string()})).Code, kCliOk);
    const int pages = PdfPages(pdf);
    ASSERT_GE(pages, 2) << "the demo sign's table runs on to a second page";
    for (int page = 1; page <= pages + 1; ++page) {
        const fs::path file =
            FFolder / (page == 1 ? "tahmin.PNG" : "tahmin-" + std::to_string(page) + ".PNG");
        if (page > pages) {
            EXPECT_FALSE(fs::exists(file)) << file;
            continue;
        }
        const test::TPngSize size = test::PngSizeOf(test::ReadBytes(file));
        EXPECT_EQ(size.Width, 1240u) << file;
        EXPECT_EQ(size.Height, 1754u) << file;
        EXPECT_EQ(size.DotsPerMetreX, 5906u) << file;
    }
}

void WriteText(const fs::path& File, const std::string& Text) {
    std::ofstream(File, std::ios::binary) << Text;
}

// A further page's name that may not be written (a folder there, a file
// marked read-only, a link that leads back to the first page, whose
// picture the second would replace) stops the sheet before any page is
// written; the heading fields need a sheet.
TEST_F(ReportCli, RefusedPageNamesAndHeadingFieldsWithoutASheet) {
    const fs::path png = FFolder / "tahmin.png";
    const fs::path second = FFolder / "tahmin-2.png";
    struct Case {
        void (*Make)(const fs::path& First, const fs::path& Second);
        const char* Says;
    } const cases[] = {
        {[](const fs::path&, const fs::path& Second) { fs::create_directory(Second); },
         "tahmin-2.png: sıradan bir dosya değil"},
        {[](const fs::path&, const fs::path& Second) {
             WriteText(Second, "eski");
             fs::permissions(Second, fs::perms::owner_read);
         },
         "tahmin-2.png: salt okunur bir dosya"},
        {[](const fs::path& First, const fs::path& Second) {
             fs::create_symlink(First.filename(), Second);
         },
         "tahmin-2.png: 1. sayfayla aynı dosya"},
    };
    for (const Case& c : cases) {
        WriteText(png, "eski");
        c.Make(png, second);
        const test::TCliRun run = RunCliWith(With(kDemoRun, {"--report", png.string()}));
        EXPECT_EQ(run.Code, kCliWriteFailed) << c.Says;
        EXPECT_NE(run.Err.find(c.Says), std::string::npos) << run.Err;
        EXPECT_NE(run.Err.find("2 sayfanın hiçbiri yazılmadı"), std::string::npos) << run.Err;
        EXPECT_TRUE(test::ReadBytes(png) == "eski") << c.Says << ": the first page was written";
        fs::permissions(second, fs::perms::owner_write, fs::perm_options::add);
        fs::remove_all(second);
    }

    for (const char* option : {"--firm", "--customer", "--job"}) {
        const test::TCliRun alone = RunCliWith(With(kDemoRun, {option, "Işık"}));
        EXPECT_EQ(alone.Code, kCliUsageError) << option;
        EXPECT_EQ(alone.Out, "");
        EXPECT_NE(alone.Err.find("--firm, --customer ve --job yalnız --report ile kullanılır"),
                  std::string::npos)
            << alone.Err;
    }
}

// Refused before anything is read: nothing printed, the drawing unchanged,
// nothing new in the folder.
TEST_F(ReportCli, NeverReplacesTheDrawingThePreviewOrAnythingButAFile) {
    // A drawing is known by its content, so it may well be called .pdf.
    const fs::path drawing = FFolder / "cizim.pdf";
    fs::copy_file(kDemo, drawing);
    fs::create_symlink(drawing, FFolder / "baglanti.pdf");
    fs::create_hard_link(drawing, FFolder / "kopya.PDF");
    fs::create_directory(FFolder / "klasor.pdf");
    fs::create_symlink("/dev/null", FFolder / "bos.png");
    const std::string before = test::ReadBytes(drawing);
    const std::string d = drawing.string();
    const std::string f = FFolder.string();
    // The same folder reached from the working folder, and a name that runs
    // through a folder that does not exist.
    const std::string r = fs::relative(FFolder).string();

    const std::vector<std::vector<std::string>> cases{
        {d, "--report", d},
        {d, "--report", f + "/baglanti.pdf"},
        {d, "--report", f + "/kopya.PDF"},
        {d, "--report", f + "/../" + FFolder.filename().string() + "/cizim.pdf"},
        {kDemo, "--preview", f + "/iki.png", "--report", f + "/iki.png"},
        {kDemo, "--preview", f + "/iki.png", "--report", f + "/./iki.png"},
        {kDemo, "--preview", r + "/uc.png", "--report", f + "/uc.png"},
        {kDemo, "--preview", r + "/yok/../dort.pdf", "--report", "./" + r + "/dort.pdf"},
        {kDemo, "--report", f + "/klasor.pdf"},
        {kDemo, "--report", f + "/bos.png"},
        {kDemo, "--report", "/dev/null"},
        {kDemo, "--report", f + "/tahmin.svg"},
        {kDemo, "--report", f + "/tahmin"},
        {kDemo, "--report"},
    };
    for (const auto& args : cases) {
        std::string joined;
        for (const auto& a : args)
            joined += a + ' ';
        const test::TCliRun run = RunCliWith(args);
        EXPECT_EQ(run.Code, kCliUsageError) << joined;
        EXPECT_EQ(run.Out, "") << joined;
        EXPECT_FALSE(run.Err.empty()) << joined;
    }
    EXPECT_EQ(test::ReadBytes(drawing), before);
    EXPECT_TRUE(fs::is_directory(FFolder / "klasor.pdf"));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(FFolder))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"cizim.pdf", "baglanti.pdf", "kopya.PDF", "klasor.pdf",
                                            "bos.png"}));
}

TEST_F(ReportCli, NothingAfterAFailedReadAndAFailedWriteSaysSo) {
    const fs::path report = FFolder / "tahmin.pdf";
    const test::TCliRun failed =
        RunCliWith({kFixtures + "/no-such-drawing.svg", "--report", report.string()});
    EXPECT_EQ(failed.Code, kCliReadFailed);
    EXPECT_FALSE(fs::exists(report));

    const test::TCliRun unwritable =
        RunCliWith(With(kDemoRun, {"--report", (FFolder / "yok" / "tahmin.pdf").string()}));
    EXPECT_EQ(unwritable.Code, kCliWriteFailed);
    EXPECT_NE(unwritable.Out.find("Yerleşim önizlemesi\n"), std::string::npos);
    EXPECT_NE(unwritable.Err.find("tahmin sayfası yazılamadı"), std::string::npos)
        << unwritable.Err;

    // A preview the disk refuses leaves the sheet written, not stale.
    WriteText(report, "eski");
    const test::TCliRun previewFailed =
        RunCliWith(With(kDemoRun, {"--preview", (FFolder / "yok" / "p.svg").string(), "--report",
                                   report.string()}));
    EXPECT_EQ(previewFailed.Code, kCliWriteFailed);
    EXPECT_NE(previewFailed.Err.find("önizleme yazılamadı"), std::string::npos);
    EXPECT_EQ(test::ReadBytes(report).rfind("%PDF", 0), 0u);
}

// A drawing that yields no letter still gets its sheet, which says so.
TEST_F(ReportCli, SheetWithoutLettersSaysThereAreNone) {
    const fs::path drawing = FFolder / "acik-yol.svg";
    WriteText(drawing, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"300mm\" "
                       "height=\"100mm\" viewBox=\"0 0 300 100\"><path d=\"M 10 50 L 290 50\" "
                       "stroke=\"black\" fill=\"none\"/></svg>");
    const fs::path pdf = FFolder / "tahmin.pdf";
    const test::TCliRun run = RunCliWith({drawing.string(), "--report", pdf.string()});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    EXPECT_EQ(PdfPages(pdf), 1);
    EXPECT_NE(PdfWords(pdf).find(kNoLettersText), std::string::npos) << PdfWords(pdf);
}

// The document name is the file's, which may hold bytes that are no UTF-8,
// and a heading field any code point, the noncharacters (U+FDD0, U+FFFE,
// U+10FFFF) that a PDF's text may not hold among them: the sheet shows
// U+FFFD for them rather than failing.
TEST_F(ReportCli, StrayBytesInTheDocumentNameStillGiveTheSheet) {
    struct Case {
        const char* Name;
        const char* Firm;
        const char* Shows;
    } const cases[] = {
        {"tabela-\xFF.svg", "Işık", "tabela-\xEF\xBF\xBD.svg"},
        {"tabela-\xEF\xB7\x90.svg", "Işık", "tabela-\xEF\xBF\xBD.svg"},
        {"tabela.svg", "Işık\xEF\xBF\xBE", "Firma Işık\xEF\xBF\xBD"},
        {"tabela.svg", "Işık\xF4\x8F\xBF\xBF", "Firma Işık\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        const fs::path drawing = FFolder / c.Name;
        fs::copy_file(kDemo, drawing, fs::copy_options::overwrite_existing);
        const fs::path pdf = FFolder / "tahmin.pdf";
        const test::TCliRun run =
            RunCliWith({drawing.string(), "--report", pdf.string(), "--firm", c.Firm});
        ASSERT_EQ(run.Code, kCliOk) << run.Err;
        EXPECT_NE(PdfWords(pdf).find(c.Shows), std::string::npos) << c.Shows << "\nin\n"
                                                                  << PdfWords(pdf);
    }
}

// 5000 letters: every one listed, on as many numbered pages as it takes.
TEST_F(ReportCli, FiveThousandLettersAreAllListedOnNumberedPages) {
    std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"1000mm\" "
                      "height=\"500mm\" viewBox=\"0 0 1000 500\">\n";
    for (int i = 0; i < 5000; ++i)
        svg += "<rect x=\"" + std::to_string(i % 100 * 10) + "\" y=\"" +
               std::to_string(i / 100 * 10) + "\" width=\"8\" height=\"8\"/>\n";
    svg += "</svg>\n";
    const fs::path drawing = FFolder / "kalabalik.svg";
    WriteText(drawing, svg);
    const fs::path pdf = FFolder / "tahmin.pdf";
    const test::TCliRun run =
        RunCliWith({drawing.string(), "--module-pitch", "4", "--row-pitch", "4", "--voltage", "12",
                    "--watts", "0,5", "--report", pdf.string()});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    const int pages = PdfPages(pdf);
    ASSERT_GT(pages, 1);
    const std::string words = PdfWords(pdf);
    // Each letter's row: its number, its object, 8 x 8 mm, 4 modules.
    for (const int letter : {1, 2500, 5000})
        EXPECT_NE(words.find(' ' +
                             (letter < 1000 ? std::to_string(letter)
                                            : std::to_string(letter / 1000) + '.' +
                                                  std::to_string(letter % 1000 + 1000).substr(1)) +
                             ' '),
                  std::string::npos)
            << letter;
    EXPECT_NE(words.find("Sayfa " + std::to_string(pages) + " / " + std::to_string(pages)),
              std::string::npos);
    EXPECT_EQ(words.find("harf daha"), std::string::npos);
}

} // namespace
} // namespace kandilor
