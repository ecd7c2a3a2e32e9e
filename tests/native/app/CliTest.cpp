/*
 * Runs the command line in process through RunCliWith and compares its exit code, printed text,
 * JSON and preview picture with fixed strings or with results computed beside it. The JSON and
 * picture tests read the same fixture again and call the calculation or the preview planner
 * directly, so they show that the command passes values on unchanged; the figures themselves are
 * pinned by the tests with literal output. The JSON writer's escaping is checked on its own at the
 * end. The tests share only the fixture folder and need no order among themselves.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "app/cli/Cli.h"
#include "app/cli/DrawingReader.h"
#include "app/cli/JsonWriter.h"
#include "estimate/Recalculation.h"
#include "preview/PreviewPlan.h"

namespace kandilor {
namespace {

const std::string kFixtures = KANDILOR_FIXTURES_DIR;

using TRun = test::TCliRun;
using test::RunCliWith;

TEST(Cli, ShopSignEstimateEndToEnd) {
    // Three 300 mm squares, 1200 x 300 mm together: 2 rows of 4 modules each.
    const TRun run = RunCliWith({kFixtures + "/Tabela.svg", "--module-pitch", "75", "--row-pitch",
                                 "150", "--voltage", "12", "--watts", "0,72"});
    EXPECT_EQ(run.Code, kCliOk);
    // 24 modules × 0.72 W = 17.28 W. No reserve is passed, and the expected supply fits 20
    // percent: 17.28 × 1.2 = 20.736 W, shown as 20.8 because it is rounded up (to nearest would
    // give 20.7), and 20.736 / 12 = 1.728 A, shown as 1.73.
    EXPECT_EQ(run.Out, "Yerleşim önizlemesi\n"
                       "Tabela.svg  ·  3 vektör nesne  ·  1200,0 × 300,0 mm\n"
                       "24 adet\n"
                       "Harf içi yerleşim tahmini.\n"
                       "Yük 17,28 W   ·   Trafo 12 V DC / en az 1,73 A (20,8 W)\n");
}

TEST(Cli, ProfilesChooseTheModeAndEmptyThePowerInputs) {
    // Texts given on the command line are typed after the profile's own.
    const TRun strip = RunCliWith({kFixtures + "/Tabela.svg", "--profile", "3", "--voltage", "24",
                                   "--watts", "9,6", "--reserve", "0", "--decimal-separator", "."});
    EXPECT_EQ(strip.Code, kCliOk);
    // 3.6 m × 9.6 W = 34.56 W, and with the reserve at 0 the current is 34.56 / 24 = 1.44 A. The
    // watts were typed with a comma although the chosen separator is a dot, so the separator
    // shapes the output without limiting what may be typed.
    EXPECT_EQ(strip.Out, "Yerleşim önizlemesi\n"
                         "Tabela.svg  ·  3 vektör nesne  ·  1200.0 × 300.0 mm\n"
                         "3.600 m\n"
                         "Harf içi yerleşim tahmini.\n"
                         "Yük 34.56 W   ·   Trafo 24 V DC / en az 1.44 A (34.6 W)\n");

    // With no pitches typed, this profile leaves the layout without usable spacing: the quantity
    // becomes a dash, the status asks for spacing above zero, and the power line stays as an empty
    // line, so the output still has five lines.
    const TRun custom = RunCliWith({kFixtures + "/Tabela.svg", "--profile", "2"});
    EXPECT_EQ(custom.Out, "Yerleşim önizlemesi\n"
                          "Tabela.svg  ·  3 vektör nesne  ·  1200,0 × 300,0 mm\n"
                          "—\n"
                          "Yerleşim aralıklarını milimetre cinsinden, sıfırdan büyük girin.\n"
                          "\n");
}

// Usage errors are found before a drawing is opened: a.svg and b.svg do not exist either, yet two
// names give a usage error and not a failed read. In the WIDTHxHEIGHT form of --preview-size, 0x10
// has a width of zero and is refused. In the last row --json stands after "--", so it counts as a
// second drawing name.
TEST(Cli, ExitCodes) {
    struct Case {
        std::vector<std::string> args;
        int code;
    } const cases[] = {
        {{kFixtures + "/Tabela.svg"}, kCliOk},
        {{"--help"}, kCliOk},
        {{"--version"}, kCliOk},
        {{kFixtures + "/no-such-drawing.svg"}, kCliReadFailed},
        {{}, kCliReadFailed}, // the live selection cannot be read here
        {{"--bogus"}, kCliUsageError},
        {{"--profile", "5"}, kCliUsageError},
        {{"--profile", "x"}, kCliUsageError},
        {{"--row-pitch"}, kCliUsageError},
        {{"--preview-size", "0x10"}, kCliUsageError},
        {{"a.svg", "b.svg"}, kCliUsageError},
        // After "--" a name starting with '-' is a drawing (here one that
        // does not exist), before it an unknown option.
        {{"--", "-tabela.svg"}, kCliReadFailed},
        {{"-tabela.svg"}, kCliUsageError},
        {{"--", kFixtures + "/Tabela.svg", "--json"}, kCliUsageError},
    };
    for (const Case& c : cases) {
        // Rows have no name of their own, so the joined arguments identify a failing one; the row
        // without arguments prints an empty text.
        std::string joined;
        for (const auto& a : c.args)
            joined += a + ' ';
        EXPECT_EQ(RunCliWith(c.args).Code, c.code) << joined;
    }
}

TEST(Cli, FailedReadShowsTheWindowsTextsAfterAFailedRead) {
    const TRun run = RunCliWith({kFixtures + "/no-such-drawing.svg"});
    EXPECT_EQ(run.Code, kCliReadFailed);
    // A failed read still prints the five-line form on standard output, with the reason in the
    // status line and an empty power line. Scripts therefore have to tell failure by the exit code
    // and not by missing output.
    EXPECT_EQ(run.Out, "Yerleşim önizlemesi\n"
                       "CorelDRAW’da harfleri veya LED yollarını seçin.\n"
                       "—\n"
                       "Çizim dosyası okunamadı: " +
                           kFixtures +
                           "/no-such-drawing.svg: dosya bulunamadı\n"
                           "\n");
}

TEST(Cli, JsonCarriesTheTextsTheLayoutAndTheDrawingExactly) {
    const std::string file = kFixtures + "/demo-sign.svg";
    const TRun run = RunCliWith({file, "--profile", "1", "--json"});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    const nlohmann::json j = nlohmann::json::parse(run.Out);

    const TCorelSelection selection = ReadDrawingSelection(file);
    TRecalcInputs inputs(lmModule, selection);
    // These texts are what profile 1 must fill in by itself, since the command above passes no
    // pitch or reserve. A change to that profile's defaults has to be repeated here.
    inputs.ModulePitchText = "60";
    inputs.RowPitchText = "60";
    inputs.ReserveText = "20";
    const TRecalcResult expected = RecalculateResults(inputs);

    EXPECT_EQ(j["previewTitle"], expected.PreviewTitle);
    EXPECT_EQ(j["selection"], expected.SelectionText);
    EXPECT_EQ(j["quantity"], expected.QuantityText);
    EXPECT_EQ(j["status"], expected.StatusText);
    EXPECT_EQ(j["power"], expected.PowerText);
    EXPECT_EQ(j["hasLayout"], true);
    EXPECT_EQ(j["mode"], "module");
    EXPECT_EQ(j["layout"]["modules"], expected.Layout.Modules);
    // The size is asserted, not just expected, because indexing a const nlohmann array past its
    // end is undefined behaviour.
    ASSERT_EQ(j["layout"]["runs"].size(), expected.Layout.Runs.size());
    for (std::size_t i = 0; i < expected.Layout.Runs.size(); ++i) {
        const TLedRun& r = expected.Layout.Runs[i];
        const auto& jr = j["layout"]["runs"][i];
        // Doubles are compared without tolerance after a round trip through text, so the writer
        // must print enough digits to restore the same value, up to 17 significant ones. Fewer
        // digits for a value such as 1.0 / 3 would fail here.
        EXPECT_EQ(jr[0].get<double>(), r.Left);
        EXPECT_EQ(jr[1].get<double>(), r.Right);
        EXPECT_EQ(jr[2].get<double>(), r.Y);
        EXPECT_EQ(jr[3].get<int>(), r.ModuleCount);
    }
    EXPECT_EQ(j["drawing"]["documentName"], "demo-sign.svg");
    EXPECT_EQ(j["drawing"]["skippedShapes"], selection.SkippedShapes);
    ASSERT_EQ(j["drawing"]["shapes"].size(), selection.Drawing.size());
    for (std::size_t s = 0; s < selection.Drawing.size(); ++s) {
        ASSERT_EQ(j["drawing"]["shapes"][s].size(), selection.Drawing[s].size());
        for (std::size_t c = 0; c < selection.Drawing[s].size(); ++c) {
            const TContour& contour = selection.Drawing[s][c];
            const auto& jc = j["drawing"]["shapes"][s][c];
            EXPECT_EQ(jc["closed"], contour.Closed);
            EXPECT_EQ(jc["lengthMm"].get<double>(), contour.LengthMm);
            EXPECT_EQ(jc["bounds"][3].get<double>(), contour.Bounds.Top);
            ASSERT_EQ(jc["points"].size(), contour.Points.size());
            // Needs a contour with at least one point, since 0 - 1 wraps around in size_t. With
            // equal counts, comparing the last point also reveals a list that is shifted or out of
            // order at its end.
            const std::size_t last = contour.Points.size() - 1;
            EXPECT_EQ(jc["points"][last][0].get<double>(), contour.Points[last].X);
            EXPECT_EQ(jc["points"][last][1].get<double>(), contour.Points[last].Y);
        }
    }
}

TEST(Cli, PreviewPictureFollowsThePlan) {
    const std::string picture =
        (std::filesystem::temp_directory_path() / "kandilor-cli-preview-test.svg").string();
    const TRun run = RunCliWith({kFixtures + "/Tabela.svg", "--module-pitch", "75", "--row-pitch",
                                 "150", "--preview", picture, "--preview-size", "436x236"});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    std::ifstream in(picture);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Deleted before the comparisons, so an ASSERT that leaves the test further down does not
    // leave the picture in the temporary folder.
    std::filesystem::remove(picture);

    const TCorelSelection selection = ReadDrawingSelection(kFixtures + "/Tabela.svg");
    const TLedLayout layout = BuildLayout(selection.Drawing, lmModule, 75, 150);
    // Pitches, mode and size must repeat the command's arguments exactly; a different size here
    // would move the dots and the centres would no longer agree.
    const TPreviewPlan plan = PlanPreview(selection, layout, true, lmModule, 436, 236, "Segoe UI");

    std::vector<TEllipseOp> dots;
    for (const TDrawOp& op : plan)
        if (const auto* e = std::get_if<TEllipseOp>(&op))
            dots.push_back(*e);
    ASSERT_EQ(dots.size(), 24u);

    // Each dot box (x-2, y-2)-(x+3, y+3) is a circle of radius 2.5 around
    // the pixel centre (x + 0.5, y + 0.5).
    const std::regex ellipse(R"re(<ellipse cx="([-0-9.]+)" cy="([-0-9.]+)" rx="2\.5)re");
    std::vector<std::pair<double, double>> centres;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), ellipse);
         it != std::sregex_iterator(); ++it)
        centres.emplace_back(std::stod((*it)[1]), std::stod((*it)[2]));
    ASSERT_EQ(centres.size(), dots.size());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        // Box.Left is x - 2, so adding 2.5 gives x + 0.5: for x = 10 the box runs from 8 to 13 and
        // the centre is 10.5. Halves are exact in binary, which is why no tolerance is needed.
        // Dots are matched by index, so the picture must also keep the plan's order.
        EXPECT_EQ(centres[i].first, dots[i].Box.Left + 2.5);
        EXPECT_EQ(centres[i].second, dots[i].Box.Top + 2.5);
    }
    EXPECT_NE(svg.find("fill=\"#EFF3F6\""), std::string::npos);
    EXPECT_NE(svg.find("stroke=\"#6A8CAA\""), std::string::npos);
    EXPECT_NE(svg.find("fill=\"#006D71\""), std::string::npos);
}

} // namespace
} // namespace kandilor

namespace kandilor {
namespace {

TEST(JsonWriter, StringsAreAlwaysValidUtf8) {
    struct Case {
        std::string in;
        std::string out;
    } const cases[] = {
        {"Tabela", "\"Tabela\""},
        {"Çorba 😀", "\"Çorba 😀\""}, // outside the BMP, whole
        {"a\"b\\c\n", "\"a\\\"b\\\\c\\u000a\""},
        {"Tabela\xFF\xC0", "\"Tabela\xEF\xBF\xBD\xEF\xBF\xBD\""},       // stray bytes
        {"\xED\xA0\x80x", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDx\""}, // an encoded surrogate
        {"\xC3", "\"\xEF\xBF\xBD\""},                                   // cut short
    };
    for (const Case& c : cases) {
        TJsonWriter j;
        j.String(c.in);
        EXPECT_EQ(j.Text(), c.out);
        // A second opinion from another parser, which also rejects invalid UTF-8, so a mistake in
        // the expected strings above cannot go unnoticed.
        EXPECT_TRUE(nlohmann::json::accept(j.Text())) << c.out;
    }
}

} // namespace
} // namespace kandilor
