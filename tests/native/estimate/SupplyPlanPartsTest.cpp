// Letters too heavy for the largest supply: their rows are loads of the same
// search as the whole letters, so the search decides which rows share a
// supply, and the parts of a letter are its rows that share one, numbered in
// row order.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/Estimate.h"
#include "estimate/SupplyPlan.h"
#include "tests/native/estimate/SupplyPlanBruteForce.h"
#include "tests/native/support/TestRandom.h"

namespace kandilor {
namespace {

using test::TPlanCost;
using test::TRandom;

// Letters side by side, one per entry, each row one run of that many
// modules (module pitch 1 mm, rows 1 mm apart, from the bottom up).
TLedLayout LettersOfRows(const std::vector<std::vector<std::int64_t>>& rows,
                         std::vector<TLedLetter>& letters) {
    TLedLayout layout;
    double left = 0;
    for (const std::vector<std::int64_t>& letterRows : rows) {
        TLedLetter letter;
        letter.FirstRun = layout.Runs.size();
        double widest = 0;
        for (std::size_t r = 0; r < letterRows.size(); ++r) {
            const auto modules = static_cast<std::int32_t>(letterRows[r]);
            layout.Runs.push_back(TLedRun{left, left + modules, static_cast<double>(r), modules});
            letter.Modules += modules;
            widest = std::max(widest, static_cast<double>(modules));
        }
        letter.RunCount = letterRows.size();
        layout.Modules += letter.Modules;
        letters.push_back(letter);
        left += widest + 10;
    }
    return layout;
}

// What every plan of cut letters holds: items in letter order, each
// letter's parts numbered 1 to Parts, at most one part of a letter on a
// supply, and the parts adding up to the letter.
void ExpectPartsWellFormed(const TSupplyPlan& plan, const std::vector<TLedLetter>& letters) {
    for (std::size_t i = 0; i < plan.Items.size(); ++i) {
        const TPlanItem& item = plan.Items[i];
        const bool first = i == 0 || plan.Items[i - 1].Letter != item.Letter;
        if (i > 0) {
            EXPECT_LE(plan.Items[i - 1].Letter, item.Letter) << "item " << i;
        }
        EXPECT_EQ(item.Part, first ? 1 : plan.Items[i - 1].Part + 1) << "item " << i;
        const bool last = i + 1 == plan.Items.size() || plan.Items[i + 1].Letter != item.Letter;
        if (last) {
            EXPECT_EQ(item.Part, item.Parts) << "item " << i;
        }
    }
    std::vector<std::int64_t> modules(letters.size(), 0);
    for (const TPlanItem& item : plan.Items)
        modules[item.Letter] += item.Modules;
    for (std::size_t l = 0; l < letters.size(); ++l)
        EXPECT_EQ(modules[l], letters[l].Modules) << "letter " << l + 1;
    for (const TPlanSupply& supply : plan.Supplies) {
        std::set<std::size_t> lettersOnIt;
        double load = 0;
        for (std::size_t i : supply.Items) {
            EXPECT_TRUE(lettersOnIt.insert(plan.Items[i].Letter).second)
                << "two parts of letter " << plan.Items[i].Letter + 1 << " on one supply";
            load += plan.Items[i].Load;
        }
        EXPECT_NEAR(supply.Load, load, 1e-9 * load);
    }
}

TEST(SupplyPlanParts, TheSearchChoosesWhichRowsShareASupply) {
    // One letter at 1 W a module, no reserve. Taking the rows in order, a
    // supply is closed at the first row that does not fit; the search finds
    // the rows that belong together.
    struct TCase {
        std::vector<std::int64_t> Rows;
        std::vector<double> Ratings;
        std::size_t Supplies;
        double Total;
    };
    const TCase cases[] = {
        // In row order 60 + 30 | 70 | 40, and 70 and 40 do not share one:
        // three supplies; 60 + 40 and 30 + 70 fill two.
        {{60, 30, 70, 40}, {100}, 2, 200},
        // In row order 50 + 100 on 150 W and 10 + 40 on 60 W; 100 and 50 + 10 + 40 on 100 W each.
        {{50, 100, 10, 40}, {60, 100, 150}, 2, 200},
        // Three rows of 30 on 100 W three times and one on 60 W in row
        // order; two rows of 30 on 60 W twice costs 40 W less.
        {std::vector<std::int64_t>(10, 30), {60, 100}, 4, 320},
        // Already the best in row order: 140, 120 and 100 W on 150, 150 and 100 W.
        {{20, 100, 20, 100, 20, 100}, {60, 100, 150}, 3, 400},
    };
    for (const TCase& c : cases) {
        std::vector<TLedLetter> letters;
        const TLedLayout layout = LettersOfRows({c.Rows}, letters);
        const TSupplyPlanResult result = PlanSupplies(layout, letters, lmModule, 1, 0, c.Ratings);
        ASSERT_TRUE(result.Plan) << result.Message;
        const TSupplyPlan& plan = *result.Plan;
        EXPECT_EQ(plan.Supplies.size(), c.Supplies) << c.Rows.size() << " rows";
        EXPECT_EQ(plan.TotalRating, c.Total) << c.Rows.size() << " rows";
        EXPECT_EQ(plan.Method, TPlanMethod::Exact);
        EXPECT_EQ(plan.Cut, TPlanCut::Rows);
        EXPECT_EQ(plan.Items.size(), c.Supplies);
        EXPECT_EQ(plan.Items.front().Parts, static_cast<std::int32_t>(c.Supplies));
        ExpectPartsWellFormed(plan, letters);
    }
}

TEST(SupplyPlanParts, AmongEquallyGoodPlansTheFewestParts) {
    // Rows of 60, 30, 30, 30, 30 and 60 W beside a letter of 90 W, 125 W
    // supplies: three are needed, and some plans with three cut the first
    // letter into three parts (one beside the second letter). Two parts of
    // 120 W are as good and leave fewer leads to wire.
    std::vector<TLedLetter> letters;
    const TLedLayout layout = LettersOfRows({{60, 30, 30, 30, 30, 60}, {90}}, letters);
    const TSupplyPlanResult result = PlanSupplies(layout, letters, lmModule, 1, 0, {125});
    ASSERT_TRUE(result.Plan) << result.Message;
    const TSupplyPlan& plan = *result.Plan;
    ExpectPartsWellFormed(plan, letters);
    EXPECT_EQ(plan.Supplies.size(), 3u);
    ASSERT_EQ(plan.Items.size(), 3u);
    EXPECT_EQ(plan.Items[0].Parts, 2);
    EXPECT_EQ(plan.Items[0].Modules, 120);
    EXPECT_EQ(plan.Items[2].Letter, 1u);
}

TEST(SupplyPlanParts, CutLettersEqualEveryAssignmentOfTheirRowsTried) {
    // A letter too heavy for the largest supply beside whole letters: the
    // plan is the best over the whole letters and the heavy letter's rows.
    TRandom random(731);
    const std::vector<std::vector<double>> ratingSets{
        {60, 100, 150}, {100}, {35, 36, 150}, {12.5, 40, 75, 320}, kDefaultSupplyRatings};
    for (int trial = 0; trial < 150; ++trial) {
        const std::vector<double>& ratings = random.Pick(ratingSets);
        const double reserve = random.Pick(std::vector<double>{0, 20, 25});
        const double watts = random.Pick(std::vector<double>{0.5, 0.8, 1.2});
        const double roomModules = ratings.back() / (1 + reserve / 100) / watts;
        const int mostInARow = static_cast<int>(std::floor(roomModules));
        std::vector<std::int64_t> heavy;
        std::int64_t heavyModules = 0;
        while (heavy.size() < 7 &&
               (heavy.size() < 2 || !(static_cast<double>(heavyModules) > roomModules))) {
            heavy.push_back(random.Int(std::max(1, mostInARow / 5), mostInARow));
            heavyModules += heavy.back();
        }
        if (!(static_cast<double>(heavyModules) > roomModules))
            continue;
        std::vector<std::vector<std::int64_t>> rows;
        const int before = random.Int(0, 1);
        for (int l = 0; l < before; ++l)
            rows.push_back({random.Int(1, mostInARow)});
        const std::size_t heavyLetter = rows.size();
        rows.push_back(heavy);
        // At most nine loads, for the brute force.
        const int after = 9 - before - static_cast<int>(heavy.size());
        for (int l = random.Int(0, after); l > 0; --l)
            rows.push_back({random.Int(1, mostInARow)});

        std::vector<TLedLetter> letters;
        const TLedLayout layout = LettersOfRows(rows, letters);
        std::vector<double> loads;
        for (const std::vector<std::int64_t>& letterRows : rows)
            for (std::int64_t modules : letterRows)
                loads.push_back(static_cast<double>(modules) * watts);
        const TSupplyPlanResult result =
            PlanSupplies(layout, letters, lmModule, watts, reserve, ratings);
        ASSERT_TRUE(result.Plan) << result.Message;
        const TSupplyPlan& plan = *result.Plan;
        ExpectPartsWellFormed(plan, letters);
        for (const TPlanItem& item : plan.Items)
            EXPECT_EQ(item.Parts > 1, item.Letter == heavyLetter) << "trial " << trial;
        const TPlanCost best = test::BruteForcePlan(loads, ratings, reserve);
        const TPlanCost got = test::CostOfSupplies(plan.Supplies);
        EXPECT_EQ(got.Count, best.Count) << "trial " << trial;
        EXPECT_NEAR(got.Total, best.Total, 1e-9) << "trial " << trial;
        EXPECT_EQ(plan.Method, TPlanMethod::Exact);
        EXPECT_EQ(plan.Cut, TPlanCut::Rows);
    }
}

TEST(SupplyPlanParts, PartsAreTheRowsOnOneSupplyInRowOrder) {
    // Rows of 1, 2, 4, … 128 modules in a shuffled order: a part's modules
    // tell exactly which rows it holds. A whole letter before and a second
    // cut letter after it share the search.
    TRandom random(99);
    for (int trial = 0; trial < 20; ++trial) {
        std::vector<std::int64_t> rows;
        for (int bit = 0; bit < 8; ++bit)
            rows.push_back(std::int64_t{1} << bit);
        for (std::size_t i = rows.size(); i > 1; --i)
            std::swap(rows[i - 1],
                      rows[static_cast<std::size_t>(random.Int(0, static_cast<int>(i) - 1))]);
        // The largest carries the heaviest row whole.
        const std::vector<double> ratings =
            random.Pick(std::vector<std::vector<double>>{{130}, {60, 100, 150}, {70, 130}});
        std::vector<TLedLetter> letters;
        const TLedLayout layout =
            LettersOfRows({{random.Int(1, 50)}, rows, {40, 40, 40, 40}}, letters);
        const TSupplyPlanResult result = PlanSupplies(layout, letters, lmModule, 1, 0, ratings);
        ASSERT_TRUE(result.Plan) << result.Message;
        const TSupplyPlan& plan = *result.Plan;
        ExpectPartsWellFormed(plan, letters);

        std::vector<std::size_t> lowestRows;
        std::int64_t seen = 0;
        for (const TPlanItem& item : plan.Items) {
            if (item.Letter != 1)
                continue;
            EXPECT_EQ(seen & item.Modules, 0) << "a row in two parts";
            seen |= item.Modules;
            std::size_t lowest = rows.size();
            for (std::size_t r = 0; r < rows.size(); ++r)
                if (item.Modules & rows[r])
                    lowest = std::min(lowest, r);
            lowestRows.push_back(lowest);
        }
        EXPECT_EQ(seen, 255);
        EXPECT_TRUE(std::is_sorted(lowestRows.begin(), lowestRows.end())) << "trial " << trial;
        EXPECT_EQ(std::set<std::size_t>(lowestRows.begin(), lowestRows.end()).size(),
                  lowestRows.size());
    }
}

TEST(SupplyPlanParts, ARowTooHeavyIsCutByRunsAndARunByModules) {
    // 60 and 100 W supplies at 1 W a module. The bottom row has a run of
    // 250 modules, cut into 100 + 100 + 50 as it goes, and a run of 30; the
    // top row two runs of 70 and 75 that each fit a supply and are kept
    // whole. The best plan puts the 30 with the 70 and the 50 alone on 60 W.
    TLedLayout layout;
    layout.Runs = {TLedRun{0, 250, 0, 250}, TLedRun{260, 290, 0, 30}, TLedRun{0, 70, 1, 70},
                   TLedRun{80, 155, 1, 75}};
    layout.Modules = 425;
    std::vector<TLedLetter> letters(1);
    letters[0].RunCount = 4;
    letters[0].Modules = 425;
    const TSupplyPlanResult result = PlanSupplies(layout, letters, lmModule, 1, 0, {60, 100});
    ASSERT_TRUE(result.Plan) << result.Message;
    const TSupplyPlan& plan = *result.Plan;
    ExpectPartsWellFormed(plan, letters);
    EXPECT_EQ(plan.Cut, TPlanCut::InsideRows);
    EXPECT_EQ(plan.Supplies.size(), 5u);
    EXPECT_EQ(plan.TotalRating, 4 * 100 + 60);
    std::vector<std::int64_t> parts;
    for (const TPlanItem& item : plan.Items)
        parts.push_back(item.Modules);
    EXPECT_EQ(parts, (std::vector<std::int64_t>{100, 100, 50, 100, 75}));
    for (const TPlanItem& item : plan.Items)
        EXPECT_EQ(item.Meters, 0);
}

TEST(SupplyPlanParts, ATallLetterOfAHundredThousandRowsIsPlanned) {
    // 100000 rows of 10 modules at 0,72 W with 20 % kept free: 46 rows
    // (331,2 W) are the most a 400 W supply carries, and 2174 supplies of
    // 46 rows leave room for only four rows less, so every one is 400 W.
    std::vector<TLedLetter> letters;
    const TLedLayout layout = LettersOfRows({std::vector<std::int64_t>(100000, 10)}, letters);
    const TSupplyPlanResult result =
        PlanSupplies(layout, letters, lmModule, 0.72, 20, kDefaultSupplyRatings);
    ASSERT_TRUE(result.Plan) << result.Message;
    const TSupplyPlan& plan = *result.Plan;
    ExpectPartsWellFormed(plan, letters);
    EXPECT_EQ(plan.Supplies.size(), (100000 + 45) / 46);
    EXPECT_EQ(plan.Items.size(), plan.Supplies.size());
    EXPECT_EQ(plan.TotalRating, 2174 * 400);
}

TEST(SupplyPlanParts, TheMethodSaysWhatTheExactPlanCovers) {
    TSupplyPlan plan;
    plan.Method = TPlanMethod::Exact;
    plan.Cut = TPlanCut::None;
    EXPECT_EQ(PlanMethodText(plan),
              "Yöntem: kesin çözüm (en az trafo, eşit sayıda en küçük toplam güç).");
    plan.Cut = TPlanCut::Rows;
    EXPECT_EQ(PlanMethodText(plan),
              "Yöntem: tek parça harfler ve bölünen harflerin sıraları için kesin çözüm (en az "
              "trafo, eşit sayıda en küçük toplam güç).");
    plan.Cut = TPlanCut::InsideRows;
    EXPECT_EQ(PlanMethodText(plan),
              "Yöntem: tek parça harfler ve bölünen harflerin sıraları için kesin çözüm (en az "
              "trafo, eşit sayıda en küçük toplam güç); en büyük trafoya sığmayan sıralar bundan "
              "önce kendi içinde bölündü.");
    plan.Cut = TPlanCut::Lengths;
    EXPECT_EQ(PlanMethodText(plan),
              "Yöntem: parçalar için kesin çözüm (en az trafo, eşit sayıda en küçük toplam güç); "
              "harfler bundan önce en büyük trafoya göre bölündü.");
    plan.Method = TPlanMethod::Heuristic;
    EXPECT_EQ(PlanMethodText(plan),
              "Yöntem: yaklaşık çözüm (ilk uyan azalan sıra ve iyileştirme); harf ve parça sayısı "
              "kesin çözüm için fazla.");
}

} // namespace
} // namespace kandilor
