// What the estimate adds to a recalculation: the letters from the fill and
// the supply plan, beside the layout's own cost, for the 5000-sub-path
// paragraph and the demo sign.

#include <benchmark/benchmark.h>

#include <vector>

#include "app/cli/DrawingReader.h"
#include "bench/LayoutDrawings.h"
#include "geometry/LedLetters.h"
#include "ui/SupplyPlan.h"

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

const TCase& DemoSignCase() {
    static const TCase c{ReadDrawingThroughStandin(KANDILOR_FIXTURES_DIR "/demo-sign.svg").Drawing,
                         10, 1, 0.72};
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
    bool exact = false;
    for (auto _ : state) {
        TSupplyPlanResult plan =
            PlanSupplies(layout, letters, lmModule, c.Consumption, 20, kDefaultSupplyRatings);
        if (!plan.Plan) {
            state.SkipWithError("no plan");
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

} // namespace
} // namespace kandilor::bench
