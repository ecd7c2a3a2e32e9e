// The letter fill at the layout's limits: the straightforward reference fill
// against the product's on the same drawings, with the heap each needs.

#include <benchmark/benchmark.h>

#include <stdexcept>

#include "bench/LayoutDrawings.h"
#include "bench/support/PeakMemory.h"
#include "geometry/LedGeometry.h"
#include "tests/native/support/ReferenceLetterFill.h"

namespace kandilor::bench {
namespace {

using TBuild = TLedLayout (*)(const TDrawing&, TLedMode, double, double);

struct TCase {
    TDrawing Drawing;
    double ModulePitch;
    double RowPitch;
    std::size_t Runs; // what the layout must hold, so that no case is timed hollow
};

const TCase& TallLetterCase() {
    static const TCase c{TallLetter(100000, 20000), 10, 1, 100000};
    return c;
}
const TCase& ParagraphCase() {
    // 40 letters a line; 4 kinds of letter averaging 2.5 sub-paths.
    static const TCase c{{Paragraph(5000)}, 10, 10, 0};
    return c;
}
const TCase& RingsCase() {
    static const TCase c{{ConcentricRings(5000)}, 10, 400, 0};
    return c;
}
const TCase& RunsLimitCase() {
    static const TCase c{{Bars(100, 1000)}, 10, 1, 100000};
    return c;
}

void Measure(benchmark::State& state, const TCase& c, TBuild build) {
    double peakMiB = 0;
    std::size_t runs = 0;
    for (auto _ : state) {
        const TPeakMemory memory;
        TLedLayout layout = build(c.Drawing, lmModule, c.ModulePitch, c.RowPitch);
        runs = layout.Runs.size();
        benchmark::DoNotOptimize(layout);
        peakMiB = memory.PeakMiB();
    }
    if (c.Runs != 0 && runs != c.Runs) {
        state.SkipWithError("the layout does not hold the runs the case is built for");
        return;
    }
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["peak_MiB"] = peakMiB;
}

TLedLayout Product(const TDrawing& d, TLedMode m, double mp, double rp) {
    return BuildLayout(d, m, mp, rp);
}
TLedLayout Reference(const TDrawing& d, TLedMode m, double mp, double rp) {
    return test::ReferenceBuildLayout(d, m, mp, rp);
}

// The reference takes seconds on the limit cases: one run of each of three
// repetitions; the product is repeated more often.
#define KANDILOR_LAYOUT_BENCH(Case, CaseOf)                                                        \
    BENCHMARK_CAPTURE(Measure, Case##_Reference, CaseOf(), Reference)                              \
        ->Name(#Case "/Reference")                                                                 \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Iterations(1)                                                                            \
        ->Repetitions(3)                                                                           \
        ->ReportAggregatesOnly(true);                                                              \
    BENCHMARK_CAPTURE(Measure, Case##_Product, CaseOf(), Product)                                  \
        ->Name(#Case "/Product")                                                                   \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Repetitions(10)                                                                          \
        ->ReportAggregatesOnly(true)

KANDILOR_LAYOUT_BENCH(TallLetter100000Rows20000Edges, TallLetterCase);
KANDILOR_LAYOUT_BENCH(Paragraph5000SubPaths, ParagraphCase);
KANDILOR_LAYOUT_BENCH(ConcentricRings5000, RingsCase);
KANDILOR_LAYOUT_BENCH(Runs100000, RunsLimitCase);

} // namespace
} // namespace kandilor::bench
