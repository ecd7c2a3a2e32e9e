// kandilor-cli's letter table and supply plan: the text, the options and
// the JSON, on the fixtures.

#include <cstdint>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/native/app/CliRun.h"

namespace kandilor {
namespace {

using test::RunCliWith;
using TRun = test::TCliRun;

// Runs the command line on fixture drawings and checks its exit codes, its exact text or messages,
// and its parsed JSON. Voltage and watts are passed where a supply plan is wanted, since the JSON
// has none without them. ExpectConsistentJson holds relations between letters, layout and plan
// that need no fixed numbers, while the other tests pin worked figures and Turkish messages. The
// tests make their own runs and pass nothing on to each other.
const std::string kFixtures = KANDILOR_FIXTURES_DIR;

// The whole output is compared, so column widths and rounding are pinned too. The 3,46 A already
// holds the 20% reserve: 48 × 0,72 W = 34,56 W, times 1,2 is 41,472 W, and over 12 V that is 3,456
// A. The same 41,472 W appears as 41,5 in the load line and as 41,47 in the plan.
TEST(CliEstimate, LettersFollowTheFiveTexts) {
    const TRun run =
        RunCliWith({kFixtures + "/Tabela.svg", "--module-pitch", "75", "--row-pitch", "75",
                    "--voltage", "12", "--watts", "0,72", "--letters", "--supplies", "60;100"});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    // Three letters of 300 × 300 mm with 16 modules each: 48 modules,
    // 34,56 W, 41,47 W with the reserve, on one 60 W supply.
    EXPECT_EQ(run.Out,
              "Yerleşim önizlemesi\n"
              "Tabela.svg  ·  3 vektör nesne  ·  1200,0 × 300,0 mm\n"
              "48 adet\n"
              "Harf içi yerleşim tahmini.\n"
              "Yük 34,56 W   ·   Trafo 12 V DC / en az 3,46 A (41,5 W)\n"
              "\n"
              "Harfler\n"
              "No      Nesne  Genişlik (mm)  Yükseklik (mm)  Modül (adet)  Güç (W)  Trafo\n"
              "1           1          300,0           300,0            16    11,52  1\n"
              "2           2          300,0           300,0            16    11,52  1\n"
              "3           3          300,0           300,0            16    11,52  1\n"
              "Toplam                                                  48    34,56\n"
              "\n"
              "Trafo planı (12 V DC, kapasite payı %20): 1 × 60 W = 60 W\n"
              "Yöntem: kesin çözüm (en az trafo, eşit sayıda en küçük toplam güç).\n"
              "Trafo  Güç (W)  Yük (W)  Yük + pay (W)  Harfler\n"
              "1           60    34,56          41,47  1, 2, 3\n");
}

// Malformed lists get the general --supplies message: an empty item at an end or in the middle,
// zero, a negative, text, 1e400, which is beyond a double, and numbers mixing a point with a
// comma. No voltage or watts are given, so the refusal does not depend on them.
TEST(CliEstimate, SupplyRatingsAreChecked) {
    for (const char* bad : {"", "60,", ",60", "60;", ";60", "60;;100", "0", "-60", "60,abc",
                            "1e400", "nan", "1.000,5;60", "60;1,5.5"}) {
        const TRun run = RunCliWith({kFixtures + "/Tabela.svg", "--supplies", bad});
        EXPECT_EQ(run.Code, kCliUsageError) << bad;
        EXPECT_EQ(run.Err.rfind("kandilor-cli: --supplies watt cinsinden trafo güçlerini alır", 0),
                  0u)
            << bad << '\n'
            << run.Err;
    }
    // Three items come back as two: the plan's ratings are sorted upwards and a repeated one is
    // kept once. The points in 37.5 leave the comma free to separate.
    const TRun run = RunCliWith({kFixtures + "/Tabela.svg", "--voltage", "24", "--watts", "1",
                                 "--json", "--supplies", "37.5,20,37.5"});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    const nlohmann::json j = nlohmann::json::parse(run.Out);
    EXPECT_EQ(j["supplyPlan"]["ratings"], nlohmann::json::parse("[20, 37.5]"));
}

// A list is read only where no item can mean another number: ";" always
// separates, "," only where no two items could be one Turkish decimal, and
// no item may be a thousands group.
TEST(CliEstimate, SupplyListsReadOneWayOnly) {
    // With a semicolon in the list a comma can be the decimal mark, so 37,5;60 gives 37.5 and 60;
    // in 37.5,60 the point takes that part and the comma separates. 0,125 is accepted, as no
    // thousands group starts with a zero, while 1,000 in the same kind of list is refused below.
    struct TReadCase {
        const char* Text;
        const char* Ratings;
    } const read[] = {
        {"37,5;60", "[37.5, 60]"},        {" 37,5 ; 60 ", "[37.5, 60]"},
        {"37.5;60", "[37.5, 60]"},        {"60;100;150", "[60, 100, 150]"},
        {"60,100,150", "[60, 100, 150]"}, {"37.5,60", "[37.5, 60]"},
        {"60,37.5", "[37.5, 60]"},        {"37.5", "[37.5]"},
        {"1000,1500", "[1000, 1500]"},    {"0,125;60", "[0.125, 60]"},
        {"1.50;60", "[1.5, 60]"},
    };
    for (const TReadCase& c : read) {
        const TRun run = RunCliWith({kFixtures + "/Tabela.svg", "--voltage", "24", "--watts", "1",
                                     "--json", "--supplies", c.Text});
        ASSERT_EQ(run.Code, kCliOk) << c.Text << '\n' << run.Err;
        // Both sides are parsed, so the comparison is by value and 60 equals 60.0, but the order
        // counts: 60,37.5 must come back with 37.5 first.
        EXPECT_EQ(nlohmann::json::parse(run.Out)["supplyPlan"]["ratings"],
                  nlohmann::json::parse(c.Ratings))
            << c.Text;
    }

    // The message spells out the readings that clash: in 37,50,60 it names the first pair, in
    // 100,150,60 the second. The decimal it suggests fits the rest of the list: 60,1.500 is
    // offered 1.5 because its comma separates, 60;12.500 is offered 12,5 because the semicolon
    // does.
    struct TRefusedCase {
        const char* Text;
        const char* Readings; // the message after "--supplies TEXT: "
    } const refused[] = {
        {"37,5", "37,5 W mı, yoksa 37 W ve 5 W mı? Listeyi noktalı virgülle ayırın (37,5;60) ya "
                 "da kesiri noktayla yazın (37.5)."},
        {"37,50,60", "37,50 W mı, yoksa 37 W ve 50 W mı? Listeyi noktalı virgülle ayırın "
                     "(37,5;60) ya da kesiri noktayla yazın (37.5)."},
        {"100,150,60", "150,60 W mı, yoksa 150 W ve 60 W mı? Listeyi noktalı virgülle ayırın "
                       "(37,5;60) ya da kesiri noktayla yazın (37.5)."},
        {"37, 5", "37,5 W mı, yoksa 37 W ve 5 W mı? Listeyi noktalı virgülle ayırın (37,5;60) ya "
                  "da kesiri noktayla yazın (37.5)."},
        {"1.000", "1 W mı, yoksa 1000 W mı? Binlik ayırıcı kullanmayın: 1000 ya da 1 yazın."},
        {"60,1.500", "1,5 W mı, yoksa 1500 W mı? Binlik ayırıcı kullanmayın: 1500 ya da 1.5 "
                     "yazın."},
        {"60;12.500", "12,5 W mı, yoksa 12500 W mı? Binlik ayırıcı kullanmayın: 12500 ya da 12,5 "
                      "yazın."},
        {"60;1,000", "1 W mı, yoksa 1000 W mı? Binlik ayırıcı kullanmayın: 1000 ya da 1 yazın."},
        {"60;100,250", "100,25 W mı, yoksa 100250 W mı? Binlik ayırıcı kullanmayın: 100250 ya da "
                       "100,25 yazın."},
        // Groups of three after a comma: a decimal, a thousands group or a list.
        {"1,500", "1,500 W mı, 1500 W mı, yoksa 1 W ve 500 W mi? Listeyi noktalı virgülle ayırın "
                  "(60;100), sayıyı ayırıcısız yazın (1500)."},
        {"60,100", "60,100 W mı, 60100 W mı, yoksa 60 W ve 100 W mi? Listeyi noktalı virgülle "
                   "ayırın (60;100), sayıyı ayırıcısız yazın (1500)."},
        {"1,500,000", "1500000 W mı, yoksa 1 W, 500 W ve 000 W mi? Listeyi noktalı virgülle "
                      "ayırın (60;100), sayıyı ayırıcısız yazın (1500)."},
    };
    for (const TRefusedCase& c : refused) {
        const TRun run = RunCliWith({kFixtures + "/Tabela.svg", "--supplies", c.Text});
        EXPECT_EQ(run.Code, kCliUsageError) << c.Text;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')),
                  std::string("kandilor-cli: --supplies ") + c.Text + ": " + c.Readings);
    }
}

// The JSON's letters add up to its layout, and its plan carries every
// letter that draws power, each whole or in all of its parts, within the
// ratings.
void ExpectConsistentJson(const nlohmann::json& j, const std::string& what) {
    std::int64_t modules = 0;
    double meters = 0;
    std::size_t runs = 0;
    std::set<std::int64_t> drawing;
    for (const auto& letter : j["letters"]) {
        // Runs lie in the layout letter by letter without gaps: with run counts 4, 4 and 2 the
        // firstRun values must be 0, 4 and 8. The total compared after the loop then shows that no
        // run is left without a letter.
        EXPECT_EQ(letter["firstRun"].get<std::size_t>(), runs) << what;
        runs += letter["runCount"].get<std::size_t>();
        modules += letter["modules"].get<std::int64_t>();
        meters += letter["meters"].get<double>();
        // A letter with neither modules nor metres draws nothing and must not turn up in the plan.
        if (letter["modules"].get<std::int64_t>() > 0 || letter["meters"].get<double>() > 0)
            drawing.insert(letter["number"].get<std::int64_t>());
    }
    EXPECT_EQ(runs, j["layout"]["runs"].size()) << what;
    EXPECT_EQ(modules, j["layout"]["modules"].get<std::int64_t>()) << what;
    EXPECT_NEAR(meters, j["layout"]["meters"].get<double>(), 1e-9) << what;
    if (!j.contains("supplyPlan"))
        return;
    // The reserve is a percentage: 20 gives a factor of 1.2, so a 60 W supply may carry at most 50
    // W of load.
    const double keep = 1 + j["supplyPlan"]["reserve"].get<double>() / 100;
    // A set, because a letter cut over several supplies turns up in more than one load but still
    // stands for one letter.
    std::set<std::int64_t> planned;
    for (const auto& supply : j["supplyPlan"]["supplies"]) {
        double load = 0;
        for (const auto& item : supply["loads"]) {
            planned.insert(item["letter"].get<std::int64_t>());
            load += item["load"].get<double>();
        }
        // The relative slack lets through a supply filled exactly to its rating, where the product
        // may round a hair above it.
        EXPECT_LE(load * keep, supply["rating"].get<double>() * (1 + 1e-12)) << what;
    }
    EXPECT_EQ(planned, drawing) << what;
}

// Each row goes through the same consistency check, so another mode needs only another row. A plan
// is expected wherever voltage and watts are given, even without --supplies, and none when the
// options are empty.
TEST(CliEstimate, JsonCarriesLettersAndPlanInEveryMode) {
    const struct {
        const char* File;
        std::vector<std::string> Options;
        bool Plan;
    } cases[] = {
        {"demo-sign.svg", {"--voltage", "12", "--watts", "0,72"}, true},
        {"demo-sign.svg", {"--profile", "3", "--voltage", "24", "--watts", "14,4"}, true},
        {"demo-sign.svg", {"--profile", "4", "--voltage", "24", "--watts", "9,6"}, true},
        {"Tabela.svg",
         {"--row-pitch", "1", "--module-pitch", "1", "--voltage", "5", "--watts", "0,5",
          "--supplies", "60"},
         true},
        {"svg-text.svg",
         {"--row-pitch", "5", "--module-pitch", "5", "--voltage", "12", "--watts", "1"},
         true},
        {"demo-sign.svg", {}, false}, // no power inputs
    };
    for (const auto& c : cases) {
        std::vector<std::string> args{kFixtures + "/" + c.File, "--json"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        const TRun run = RunCliWith(args);
        ASSERT_EQ(run.Code, kCliOk) << run.Err;
        const nlohmann::json j = nlohmann::json::parse(run.Out);
        const std::string what = std::string(c.File) + " " + std::to_string(c.Options.size());
        EXPECT_FALSE(j["letters"].empty()) << what;
        EXPECT_EQ(j.contains("supplyPlan"), c.Plan) << what;
        ExpectConsistentJson(j, what);
    }
}

// A missing drawing gives the read error code but still a complete answer in both forms: JSON that
// parses, with no letters and no plan, and a table heading followed by a line saying there is
// nothing to list.
TEST(CliEstimate, NoLettersAndAFailedRead) {
    const TRun path = RunCliWith({kFixtures + "/no-such-drawing.svg", "--letters", "--json"});
    EXPECT_EQ(path.Code, kCliReadFailed);
    const nlohmann::json j = nlohmann::json::parse(path.Out);
    EXPECT_TRUE(j["letters"].empty());
    EXPECT_FALSE(j.contains("supplyPlan"));

    const TRun text = RunCliWith({kFixtures + "/no-such-drawing.svg", "--letters"});
    EXPECT_NE(text.Out.find("\nHarfler\nTabloya girecek harf yok.\n"), std::string::npos)
        << text.Out;
}

} // namespace
} // namespace kandilor

namespace kandilor {
namespace {

TEST(CliEstimate, TheJsonSaysWhereLettersWereCut) {
    // Tabela.svg's three letters at 1 W per module, 60 W supplies: each of
    // 16 modules fits whole; at 10 W each one is cut between its rows. In
    // path mode a path too heavy is cut into equal lengths.
    const struct {
        const char* Profile;
        const char* Watts;
        const char* Cut;
        // Null where nothing is cut, which also makes the expected lettersSplit false. With the
        // 20% reserve one letter needs 16 × 1 × 1,2 = 19,2 W in the first row, but 16 × 10 × 1,2 =
        // 192 W in the second, over the 60 W supply.
        const char* Note;
    } cases[] = {
        {"0", "1", "none", nullptr},
        {"0", "10", "rows",
         "Bir trafoya sığmayan harfler sıra sıra, gerekirse sıra içinde bölündü."},
        {"4", "100", "lengths", "Bir trafoya sığmayan yollar eşit uzunluklara bölündü."},
    };
    for (const auto& c : cases) {
        const std::vector<std::string> args{kFixtures + "/Tabela.svg",
                                            "--profile",
                                            c.Profile,
                                            "--module-pitch",
                                            "75",
                                            "--row-pitch",
                                            "75",
                                            "--voltage",
                                            "12",
                                            "--watts",
                                            c.Watts,
                                            "--supplies",
                                            "60"};
        std::vector<std::string> json = args;
        json.push_back("--json");
        const TRun run = RunCliWith(json);
        ASSERT_EQ(run.Code, kCliOk) << run.Err;
        const nlohmann::json j = nlohmann::json::parse(run.Out);
        EXPECT_EQ(j["supplyPlan"]["cut"], c.Cut) << c.Watts;
        EXPECT_EQ(j["supplyPlan"]["lettersSplit"], c.Note != nullptr) << c.Watts;
        std::vector<std::string> letters = args;
        letters.push_back("--letters");
        const TRun text = RunCliWith(letters);
        if (c.Note) {
            // The line breaks on both sides make the note a line of its own, not part of a longer
            // one.
            EXPECT_NE(text.Out.find(std::string("\n") + c.Note + "\n"), std::string::npos)
                << text.Out;
        }
    }
}

} // namespace
} // namespace kandilor
