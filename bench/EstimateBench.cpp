// What the estimate adds to a recalculation: the letters from the fill and
// the supply plan, beside the layout's own cost, for the 5000-sub-path
// paragraph, the demo sign and a letter of 100000 rows too heavy for any
// supply; and the plan alone for 10000 letters that fill supplies to the
// watt in pairs.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/cli/DrawingReader.h"
#include "bench/LayoutDrawings.h"
#include "estimate/SupplyPlan.h"
#include "geometry/LedLetters.h"

namespace kandilor::bench {
namespace {

struct TCase {
    TDrawing Drawing;
    double ModulePitch;
    double RowPitch;
    double Consumption; // watts per module
};

const TCase& ParagraphCase() {
    static const TCase c{{Paragraph(5000)}, 10, 10, 0.72};
    return c;
}

// 100000 rows of about 10 modules: every row a load of the search.
const TCase& TallLetterCase() {
    static const TCase c{TallLetter(100000, 20000), 100, 1, 0.72};
    return c;
}

const TCase& DemoSignCase() {
    static const TCase c{ReadDrawingSelection(KANDILOR_FIXTURES_DIR "/demo-sign.svg").Drawing, 10,
                         1, 0.72};
    return c;
}

// The layout alone, as the recalculation made it before letters.
void Layout(benchmark::State& state, const TCase& c) {
    for (auto _ : state) {
        TLedLayout layout = BuildLayout(c.Drawing, lmModule, c.ModulePitch, c.RowPitch);
        benchmark::DoNotOptimize(layout);
    }
}

// The layout with its letters, as the recalculation makes it now.
void LayoutWithLetters(benchmark::State& state, const TCase& c) {
    std::size_t letters = 0;
    for (auto _ : state) {
        std::vector<TLedLetter> list;
        TLedLayout layout = BuildLayout(c.Drawing, lmModule, c.ModulePitch, c.RowPitch, list);
        letters = list.size();
        benchmark::DoNotOptimize(layout);
    }
    state.counters["letters"] = static_cast<double>(letters);
}

// The supply plan over those letters with the default ratings.
void SupplyPlan(benchmark::State& state, const TCase& c) {
    std::vector<TLedLetter> letters;
    const TLedLayout layout = BuildLayout(c.Drawing, lmModule, c.ModulePitch, c.RowPitch, letters);
    std::size_t supplies = 0;
    std::size_t parts = 0;
    bool exact = false;
    for (auto _ : state) {
        TSupplyPlanResult plan =
            PlanSupplies(layout, letters, lmModule, c.Consumption, 20, kDefaultSupplyRatings);
        if (!plan.Plan) {
            state.SkipWithError(plan.Message.c_str());
            return;
        }
        supplies = plan.Plan->Supplies.size();
        parts = plan.Plan->Items.size();
        exact = plan.Plan->Method == TPlanMethod::Exact;
        benchmark::DoNotOptimize(plan);
    }
    state.counters["supplies"] = static_cast<double>(supplies);
    state.counters["parts"] = static_cast<double>(parts);
    state.counters["exact"] = exact ? 1 : 0;
}

// 5000 letters of 251 modules and 5000 of 149 at 0,8 W with 25 % kept
// free: each pair is exactly a 400 W supply's 320 W, and 5000 supplies are
// the best plan. Stops with an error when the plan takes more.
void ExactFills(benchmark::State& state) {
    constexpr std::size_t kPairs = 5000;
    std::vector<TLedLetter> letters(2 * kPairs);
    TLedLayout layout;
    for (std::size_t l = 0; l < letters.size(); ++l) {
        letters[l].Modules = l < kPairs ? 251 : 149;
        layout.Modules += letters[l].Modules;
    }
    std::size_t supplies = 0;
    bool exact = false;
    for (auto _ : state) {
        TSupplyPlanResult plan = PlanSupplies(layout, letters, lmModule, 0.8, 25, {400});
        if (!plan.Plan || plan.Plan->Supplies.size() != kPairs) {
            state.SkipWithError("not the best plan");
            return;
        }
        supplies = plan.Plan->Supplies.size();
        exact = plan.Plan->Method == TPlanMethod::Exact;
        benchmark::DoNotOptimize(plan);
    }
    state.counters["supplies"] = static_cast<double>(supplies);
    state.counters["exact"] = exact ? 1 : 0;
}

BENCHMARK_CAPTURE(Layout, Paragraph, ParagraphCase())
    ->Name("Paragraph5000/Layout")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LayoutWithLetters, Paragraph, ParagraphCase())
    ->Name("Paragraph5000/LayoutWithLetters")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SupplyPlan, Paragraph, ParagraphCase())
    ->Name("Paragraph5000/SupplyPlan")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Layout, DemoSign, DemoSignCase())
    ->Name("DemoSignRowPitch1/Layout")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(LayoutWithLetters, DemoSign, DemoSignCase())
    ->Name("DemoSignRowPitch1/LayoutWithLetters")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SupplyPlan, DemoSign, DemoSignCase())
    ->Name("DemoSignRowPitch1/SupplyPlan")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(Layout, TallLetter, TallLetterCase())
    ->Name("TallLetter100000Rows/Layout")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(SupplyPlan, TallLetter, TallLetterCase())
    ->Name("TallLetter100000Rows/SupplyPlan")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(ExactFills)->Name("ExactFills10000/SupplyPlan")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kandilor::bench
