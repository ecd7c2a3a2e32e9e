// The supply plan: the exact packing against every assignment tried, the
// heuristic's plans checked for what they promise, and letters cut when no
// supply carries them whole.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/SupplyPlan.h"
#include "tests/native/estimate/SupplyPlanBruteForce.h"
#include "tests/native/support/TestRandom.h"

namespace kandilor {
namespace {

using test::TRandom;

using test::BruteForcePlan;
using test::ExpectValidPacking;
using test::TPlanCost;

TPlanCost CostOf(const TPacking& packing) {
    return test::CostOfSupplies(packing.Bins);
}

TEST(SupplyPlan, ExactPackingEqualsEveryAssignmentTried) {
    TRandom random(20261216);
    const std::vector<std::vector<double>> ratingSets{
        kDefaultSupplyRatings, {60, 100, 150}, {100}, {35, 36, 150}, {12.5, 40, 75, 320}};
    for (int trial = 0; trial < 600; ++trial) {
        const std::vector<double>& ratings = ratingSets[static_cast<std::size_t>(
            random.Int(0, static_cast<int>(ratingSets.size()) - 1))];
        const double reserve =
            std::vector<double>{0, 10, 20, 33.3}[static_cast<std::size_t>(random.Int(0, 3))];
        const double room = ratings.back() / (1 + reserve / 100);
        const std::size_t n = static_cast<std::size_t>(random.Int(1, 8));
        std::vector<double> loads;
        for (std::size_t i = 0; i < n; ++i) {
            // Whole watts now and then, so that supplies fill to the watt.
            const double load =
                random.Int(0, 3) == 0 ? std::floor(random.Real(1, room)) : random.Real(0.01, room);
            loads.push_back(std::max(load, 0.01));
        }
        const TPacking packing = PackLoads(loads, ratings, reserve);
        ASSERT_EQ(packing.Method, TPlanMethod::Exact);
        ExpectValidPacking(packing, loads, ratings, reserve);
        const TPlanCost best = BruteForcePlan(loads, ratings, reserve);
        const TPlanCost got = CostOf(packing);
        EXPECT_EQ(got.Count, best.Count) << "trial " << trial;
        EXPECT_NEAR(got.Total, best.Total, 1e-9) << "trial " << trial;
    }
}

TEST(SupplyPlan, FullSuppliesToTheWattFit) {
    // 150 W of LEDs with 20 % reserve need 180 W: exactly a 180 W supply,
    // and two loads that only fit together when nothing is rounded away.
    const TPacking one = PackLoads({150}, {100, 180, 200}, 20);
    ASSERT_EQ(one.Bins.size(), 1u);
    EXPECT_EQ(one.Bins[0].Rating, 180);
    const TPacking two = PackLoads({0.1, 0.2}, {0.3}, 0);
    EXPECT_EQ(two.Bins.size(), 1u);
    const TPacking over = PackLoads({150.01}, {180, 200}, 20);
    EXPECT_EQ(over.Bins[0].Rating, 200);

    // 0,3 + 0,2 + 0,1 is 0,6 and 0,1 + 0,2 + 0,3 one bit more. On a rating
    // that takes the first sum and not the second, the supply carries the
    // sum the rule took.
    const double low = 0.3 + 0.2 + 0.1;
    const double high = 0.1 + 0.2 + 0.3;
    ASSERT_LT(low, high);
    double edge = low / (1 + 1e-12);
    for (int step = 0; step < 64 && !(LoadFits(low, edge, 0) && !LoadFits(high, edge, 0)); ++step)
        edge = std::nextafter(edge, LoadFits(low, edge, 0) ? 0.0 : 1.0);
    ASSERT_TRUE(LoadFits(low, edge, 0) && !LoadFits(high, edge, 0));
    const std::vector<double> tenths{0.1, 0.2, 0.3};
    const TPacking full = PackLoads(tenths, {edge}, 0);
    ASSERT_EQ(full.Bins.size(), 1u);
    ExpectValidPacking(full, tenths, {edge}, 0);
}

TEST(SupplyPlan, HeuristicAboveTheExactSizeKeepsItsPromises) {
    TRandom random(7);
    for (int trial = 0; trial < 100; ++trial) {
        const std::size_t n = static_cast<std::size_t>(random.Int(16, 400));
        std::vector<double> loads;
        double sum = 0;
        for (std::size_t i = 0; i < n; ++i) {
            loads.push_back(random.Real(0.5, 300));
            sum += loads.back();
        }
        const TPacking packing = PackLoads(loads, kDefaultSupplyRatings, 20);
        ExpectValidPacking(packing, loads, kDefaultSupplyRatings, 20);
        // No plan has fewer supplies than the loads fill at 400 W each; first
        // fit decreasing stays within 11/9 of the optimum plus one.
        const double lower = std::ceil(sum * 1.2 / 400);
        EXPECT_GE(static_cast<double>(packing.Bins.size()), lower);
        EXPECT_LE(static_cast<double>(packing.Bins.size()), std::ceil(lower * 11 / 9) + 1)
            << "trial " << trial;
    }
}

TEST(SupplyPlan, SuppliesFilledToTheEdgeOfTheRuleStayWithinIt) {
    // Tenths of a watt add up differently in different orders. With the
    // largest rating just where some sum of them fits and the same sum in
    // another order does not, the improvement that repacks supplies must
    // keep each supply's load one the rule took.
    TRandom random(1811);
    for (int trial = 0; trial < 4000; ++trial) {
        const std::size_t n = static_cast<std::size_t>(random.Int(16, 29));
        std::vector<double> loads;
        for (std::size_t i = 0; i < n; ++i)
            loads.push_back(random.Int(1, random.Chance(10) ? 9 : 4) * 0.1);
        double sum = 0;
        for (int k = random.Int(3, 7); k > 0; --k)
            sum += random.Pick(loads);
        double edge = sum / (1 + 1e-12);
        for (int step = random.Int(0, 4); step > 0; --step)
            edge = std::nextafter(edge, random.Chance(50) ? 0.0 : 1e9);
        if (!LoadFits(*std::max_element(loads.begin(), loads.end()), edge, 0))
            continue;
        const std::vector<double> ratings =
            random.Chance(50) ? std::vector<double>{edge} : std::vector<double>{edge / 2, edge};
        const TPacking packing = PackLoads(loads, ratings, 0);
        ExpectValidPacking(packing, loads, ratings, 0);
        if (HasFailure())
            FAIL() << "trial " << trial;
    }
}

TEST(SupplyPlan, HeuristicFindsTheObviousPlans) {
    // 30 loads of half a supply pair up exactly; 20 small loads on top fit in
    // the rooms nobody would leave empty.
    std::vector<double> loads(30, 100);
    const TPacking halves = PackLoads(loads, {200, 400}, 0);
    EXPECT_EQ(halves.Bins.size(), 8u); // 7 × 400 W for 28 loads, 1 × 200 W for 2
    EXPECT_EQ(CostOf(halves).Total, 7 * 400 + 200);
    // Both lower bounds are met, so the plan is known to be the best.
    EXPECT_EQ(halves.Method, TPlanMethod::Exact);
    // Light supplies are shrunk to the rating they need.
    const TPacking light = PackLoads(std::vector<double>(17, 3), kDefaultSupplyRatings, 0);
    ASSERT_EQ(light.Bins.size(), 1u);
    EXPECT_EQ(light.Bins[0].Rating, 60);
    EXPECT_EQ(light.Method, TPlanMethod::Exact);

    // 20 loads of 30,01 W: first-fit puts 13 on a 400 W supply and 7 on a
    // 300 W one; 11 and 9 go on 350 W and 300 W.
    const TPacking even = PackLoads(std::vector<double>(20, 30.01), kDefaultSupplyRatings, 0);
    ASSERT_EQ(even.Bins.size(), 2u);
    EXPECT_EQ(CostOf(even).Total, 650);

    // Loads just over half a supply each need one supply apiece, which the
    // lower bound (9 supplies for 3360 W) cannot show: said to be a heuristic.
    const TPacking apart = PackLoads(std::vector<double>(16, 210), {400}, 0);
    EXPECT_EQ(apart.Bins.size(), 16u);
    EXPECT_EQ(apart.Method, TPlanMethod::Heuristic);
}

// Letters of the given module counts, each drawing its modules alone.
std::vector<TLedLetter> LettersOfModules(const std::vector<std::int64_t>& modules,
                                         TLedLayout& layout) {
    std::vector<TLedLetter> letters(modules.size());
    for (std::size_t l = 0; l < modules.size(); ++l) {
        letters[l].Modules = modules[l];
        layout.Modules += modules[l];
    }
    return letters;
}

TEST(SupplyPlan, LettersFillingSuppliesToTheWattNeedNoMoreSupplies) {
    // 251 + 149 modules at 0,8 W are 320 W, which with 25 % kept free is
    // exactly a 400 W supply. Each pair of such letters fills one supply:
    // 16 pairs need 16 supplies however many letters the plan weighs, and
    // that many meet both lower bounds, so the plan is known to be the best.
    struct TCase {
        std::int64_t Large, Small;
        std::size_t Pairs;
    };
    for (const TCase& c : {TCase{251, 149, 16}, TCase{251, 149, 5000}, TCase{300, 100, 40}}) {
        std::vector<std::int64_t> modules(c.Pairs, c.Large);
        modules.insert(modules.end(), c.Pairs, c.Small);
        TLedLayout layout;
        const std::vector<TLedLetter> letters = LettersOfModules(modules, layout);
        const TSupplyPlanResult result = PlanSupplies(layout, letters, lmModule, 0.8, 25, {400});
        ASSERT_TRUE(result.Plan) << result.Message;
        EXPECT_EQ(result.Plan->Supplies.size(), c.Pairs) << c.Large << " + " << c.Small;
        EXPECT_EQ(result.Plan->TotalRating, 400.0 * static_cast<double>(c.Pairs));
        EXPECT_EQ(result.Plan->Method, TPlanMethod::Exact) << c.Pairs << " pairs";
    }
}

// Loads built to fill supplies exactly: module counts in pairs adding up to
// the modules one supply of the largest rating carries, at the reserves and
// consumptions of real products, so that every supply of the best plan is
// full to the watt and the best plan is known.
TEST(SupplyPlan, LoadsFillingSuppliesExactlyReachTheKnownBest) {
    const std::vector<double> ratingPool{60,  75,  100, 120, 150, 200, 240,
                                         300, 350, 360, 400, 480, 500, 600};
    struct TFill {
        double Rating, Reserve, Watts;
        std::int64_t Modules; // what one supply of Rating carries
    };
    std::vector<TFill> fills;
    for (double rating : ratingPool)
        for (double reserve : {20.0, 25.0})
            for (double watts : {0.6, 0.8, 1.2}) {
                const double modules = rating / (1 + reserve / 100) / watts;
                if (std::fabs(modules - std::round(modules)) < 1e-9 && modules >= 4)
                    fills.push_back({rating, reserve, watts, std::llround(modules)});
            }
    ASSERT_GE(fills.size(), 20u);

    TRandom random(4000320);
    for (int trial = 0; trial < 300; ++trial) {
        const TFill& fill = random.Pick(fills);
        std::vector<double> ratings{fill.Rating};
        for (int extra = random.Int(0, 3); extra > 0; --extra) {
            const double rating = random.Pick(ratingPool);
            if (rating < fill.Rating)
                ratings.push_back(rating);
        }
        ratings = *NormalizeSupplyRatings(ratings);
        // Few loads for the exact search now and then, mostly more.
        const std::size_t pairs =
            static_cast<std::size_t>(random.Chance(20) ? random.Int(1, 7) : random.Int(8, 400));
        const std::size_t fullAlone = static_cast<std::size_t>(random.Int(0, 3));
        std::vector<double> loads;
        for (std::size_t p = 0; p < pairs; ++p) {
            const std::int64_t part = random.Int(1, static_cast<int>(fill.Modules) - 1);
            loads.push_back(static_cast<double>(part) * fill.Watts);
            loads.push_back(static_cast<double>(fill.Modules - part) * fill.Watts);
        }
        for (std::size_t f = 0; f < fullAlone; ++f)
            loads.push_back(static_cast<double>(fill.Modules) * fill.Watts);
        for (std::size_t i = loads.size(); i > 1; --i)
            std::swap(loads[i - 1],
                      loads[static_cast<std::size_t>(random.Int(0, static_cast<int>(i) - 1))]);

        const TPacking packing = PackLoads(loads, ratings, fill.Reserve);
        ExpectValidPacking(packing, loads, ratings, fill.Reserve);
        const TPlanCost got = CostOf(packing);
        EXPECT_EQ(got.Count, pairs + fullAlone)
            << "trial " << trial << ": " << fill.Modules << " modules of " << fill.Watts << " W on "
            << fill.Rating << " W, " << fill.Reserve << " %";
        EXPECT_EQ(got.Total, fill.Rating * static_cast<double>(got.Count)) << "trial " << trial;
        // The best plan meets both lower bounds: the count the load fills
        // and the total that many supplies must have.
        EXPECT_EQ(packing.Method, TPlanMethod::Exact) << "trial " << trial;
    }
}

TEST(SupplyPlan, SupplyOrderIsLargestFirstThenByFirstLetter) {
    const TPacking packing = PackLoads({70, 340, 70, 340}, kDefaultSupplyRatings, 0);
    ASSERT_EQ(packing.Bins.size(), 3u);
    EXPECT_EQ(packing.Bins[0].Rating, 350);
    EXPECT_EQ(packing.Bins[0].Items, (std::vector<std::size_t>{1}));
    EXPECT_EQ(packing.Bins[1].Items, (std::vector<std::size_t>{3}));
    EXPECT_EQ(packing.Bins[2].Rating, 150);
    EXPECT_EQ(packing.Bins[2].Items, (std::vector<std::size_t>{0, 2}));
}

TEST(SupplyPlan, TotalRatingIsFreeOfSummingNoise) {
    std::vector<TLedLetter> letters(3600);
    TLedLayout layout;
    for (TLedLetter& letter : letters)
        letter.Modules = 1;
    layout.Modules = 3600;
    const TSupplyPlanResult result = PlanSupplies(layout, letters, lmModule, 0.08, 20, {0.1});
    ASSERT_TRUE(result.Plan) << result.Message;
    EXPECT_EQ(result.Plan->Supplies.size(), 3600u);
    EXPECT_EQ(result.Plan->TotalRating, 3600 * 0.1);
}

TEST(SupplyPlan, RatingsAreCheckedSortedAndUnique) {
    EXPECT_EQ(NormalizeSupplyRatings({150, 60, 100, 60}), (std::vector<double>{60, 100, 150}));
    for (const std::vector<double>& bad :
         {std::vector<double>{}, std::vector<double>{0}, std::vector<double>{-5, 60},
          std::vector<double>{std::nan("")}, std::vector<double>{1e300},
          std::vector<double>(65, 1)})
        EXPECT_FALSE(NormalizeSupplyRatings(bad).has_value());
}

// A letter of Rows rows, one run of Modules modules each (module pitch 1).
TLedLayout RowsLayout(int rows, int modules, std::vector<TLedLetter>& letters, double y0 = 0) {
    TLedLayout layout;
    TLedLetter letter;
    letter.FirstRun = 0;
    for (int r = 0; r < rows; ++r) {
        layout.Runs.push_back(TLedRun{0, static_cast<double>(modules), y0 + r, modules});
        layout.Modules += modules;
        letter.Modules += modules;
    }
    letter.RunCount = layout.Runs.size();
    letters.push_back(letter);
    return layout;
}

TEST(SupplyPlan, LetterHeavierThanEverySupplyIsCutByRows) {
    std::vector<TLedLetter> letters;
    const TLedLayout layout = RowsLayout(10, 30, letters); // 300 modules, 300 W at 1 W
    const TSupplyPlanResult result = PlanSupplies(layout, letters, lmModule, 1, 0, {60, 100});
    ASSERT_TRUE(result.Plan) << result.Message;
    const TSupplyPlan& plan = *result.Plan;
    // Whole rows of 30 W: three (90 W) on each of two 100 W supplies and
    // two (60 W) on each of two 60 W supplies, rather than three rows a
    // supply while they fit (90, 90, 90 and 30: 360 W).
    ASSERT_EQ(plan.Items.size(), 4u);
    std::vector<std::int64_t> modules;
    for (std::size_t i = 0; i < plan.Items.size(); ++i) {
        EXPECT_EQ(plan.Items[i].Part, static_cast<std::int32_t>(i) + 1);
        EXPECT_EQ(plan.Items[i].Parts, 4);
        modules.push_back(plan.Items[i].Modules);
    }
    std::sort(modules.begin(), modules.end());
    EXPECT_EQ(modules, (std::vector<std::int64_t>{60, 60, 90, 90}));
    ASSERT_EQ(plan.Supplies.size(), 4u);
    EXPECT_EQ(plan.TotalRating, 2 * 100 + 2 * 60);
}

TEST(SupplyPlan, RowsAndRunsTooHeavyAreCutFurther) {
    // One row of 250 modules at 1 W, 100 W supplies: 100 + 100 + 50 modules.
    std::vector<TLedLetter> letters;
    const TLedLayout layout = RowsLayout(1, 250, letters);
    const TSupplyPlanResult result = PlanSupplies(layout, letters, lmModule, 1, 0, {100});
    ASSERT_TRUE(result.Plan) << result.Message;
    ASSERT_EQ(result.Plan->Items.size(), 3u);
    EXPECT_EQ(result.Plan->Items[2].Modules, 50);
    EXPECT_EQ(result.Plan->Items[2].Parts, 3);

    // A module heavier than the largest supply: no plan, and why, however
    // small the supply.
    for (const double rating : {100.0, 1e-7, 4.9e-324}) {
        const TSupplyPlanResult none = PlanSupplies(layout, letters, lmModule, 150, 0, {rating});
        EXPECT_FALSE(none.Plan);
        EXPECT_EQ(none.Message, kPlanPieceTooLargeMessage) << rating;
    }

    // Two runs of 70 in one row, too heavy together: each fits a supply and
    // is kept whole, and parts carry no metres in module mode.
    TLedLayout row;
    row.Runs = {TLedRun{0, 70, 0, 70}, TLedRun{80, 150, 0, 70}};
    row.Modules = 140;
    std::vector<TLedLetter> one(1);
    one[0].RunCount = 2;
    one[0].Modules = 140;
    const TSupplyPlanResult filled = PlanSupplies(row, one, lmModule, 1, 0, {100});
    ASSERT_TRUE(filled.Plan) << filled.Message;
    ASSERT_EQ(filled.Plan->Items.size(), 2u);
    EXPECT_EQ(filled.Plan->Items[0].Modules, 70);
    EXPECT_EQ(filled.Plan->Items[1].Modules, 70);
    EXPECT_EQ(filled.Plan->Items[0].Meters, 0);
}

TEST(SupplyPlan, PiecesOfARunOrAPathAreAsLargeAsTheRuleAllows) {
    // 500 modules at 0,56 W are 280 W, a 350 W supply with 25 % kept free,
    // though 280 W / 0,56 W comes out a hair under 500: a run of 1000 is two
    // full pieces, not 499 + 499 + 2.
    std::vector<TLedLetter> letters;
    const TLedLayout layout = RowsLayout(1, 1000, letters);
    const TSupplyPlanResult run = PlanSupplies(layout, letters, lmModule, 0.56, 25, {350});
    ASSERT_TRUE(run.Plan) << run.Message;
    EXPECT_EQ(run.Plan->Items.size(), 2u);
    EXPECT_EQ(run.Plan->Items[0].Modules, 500);
    EXPECT_EQ(run.Plan->Supplies.size(), 2u);

    // The neon that draws 120 W at 14,4 W/m comes out a hair over 120 W,
    // its halves a hair over 60 W, within what the rule takes: two pieces on
    // 60 W supplies, not three.
    std::vector<TLedLetter> path(1);
    path[0].Meters = 120 / 14.4;
    const TSupplyPlanResult length = PlanSupplies(TLedLayout{}, path, lmPath, 14.4, 0, {60});
    ASSERT_TRUE(length.Plan) << length.Message;
    EXPECT_EQ(length.Plan->Items.size(), 2u);
    EXPECT_EQ(length.Plan->Supplies.size(), 2u);
    EXPECT_EQ(length.Plan->Cut, TPlanCut::Lengths);
}

TEST(SupplyPlan, PathsAreCutByLength) {
    // 10 m of neon at 12 W/m is 120 W: two 5 m pieces on 60 W, filled to the
    // watt; a short path beside it needs its own supply.
    std::vector<TLedLetter> letters(2);
    letters[0].Meters = 10;
    letters[1].Meters = 1;
    const TSupplyPlanResult result = PlanSupplies(TLedLayout{}, letters, lmPath, 12, 0, {60});
    ASSERT_TRUE(result.Plan) << result.Message;
    ASSERT_EQ(result.Plan->Items.size(), 3u);
    EXPECT_DOUBLE_EQ(result.Plan->Items[0].Meters, 5);
    EXPECT_EQ(result.Plan->Items[1].Parts, 2);
    EXPECT_EQ(result.Plan->Items[2].Letter, 1u);
    EXPECT_EQ(result.Plan->Supplies.size(), 3u);
}

TEST(SupplyPlan, LettersWithoutLoadNeedNoSupplyAndHugeLoadsAreRefused) {
    std::vector<TLedLetter> letters(3);
    letters[1].Modules = 5;
    TLedLayout layout;
    layout.Modules = 5;
    const TSupplyPlanResult result = PlanSupplies(layout, letters, lmModule, 1, 20, {60});
    ASSERT_TRUE(result.Plan);
    ASSERT_EQ(result.Plan->Items.size(), 1u);
    EXPECT_EQ(result.Plan->Items[0].Letter, 1u);

    // More than ten thousand supplies' worth, or a length without end.
    letters[1].Meters = 1e9;
    for (double meters : {1e9, std::numeric_limits<double>::infinity()}) {
        letters[1].Meters = meters;
        const TSupplyPlanResult huge = PlanSupplies(TLedLayout{}, letters, lmPath, 10, 0, {60});
        EXPECT_FALSE(huge.Plan);
        EXPECT_EQ(huge.Message, kPlanTooManySuppliesMessage);
    }
}

} // namespace
} // namespace kandilor
