// The window's whole recalculation for the demo sign, as one keystroke in the
// row pitch box costs it: the product against the same steps with the
// reference letter fill. The drawing is read through the stand-in once,
// outside every timed loop.

#include <benchmark/benchmark.h>

#include <string>

#include "app/cli/DrawingReader.h"
#include "bench/ReferenceRecalculation.h"
#include "bench/support/PeakMemory.h"
#include "estimate/Recalculation.h"
#include "geometry/LedGeometry.h"

namespace kandilor::bench {
namespace {

const TCorelSelection& DemoSign() {
    static const TCorelSelection selection =
        ReadDrawingSelection(KANDILOR_FIXTURES_DIR "/demo-sign.svg");
    return selection;
}

// The first profile's mode with the module pitch typed as 10 mm and a
// product's values filled in, so that the power supply is sized too.
TRecalcInputs DemoInputs(const std::string& RowPitch) {
    TRecalcInputs inputs(lmModule, DemoSign());
    inputs.ModulePitchText = "10";
    inputs.RowPitchText = RowPitch;
    inputs.VoltageText = "12";
    inputs.WattsText = "0,72";
    inputs.ReserveText = "20";
    inputs.DecimalSeparator = ",";
    return inputs;
}

using TRecalculate = TRecalcResult (*)(const TRecalcInputs&);

TRecalcResult Product(const TRecalcInputs& Inputs) {
    return RecalculateResults(Inputs);
}

void Measure(benchmark::State& state, std::string rowPitch, TRecalculate recalculate) {
    const TRecalcInputs inputs = DemoInputs(rowPitch);
    // Both sides must give the same result, or the ratio compares nothing.
    const TRecalcResult product = RecalculateResults(inputs);
    const std::string difference = RecalcDifference(product, ReferenceRecalculateResults(inputs));
    if (!difference.empty()) {
        state.SkipWithError(("the reference recalculation differs: " + difference).c_str());
        return;
    }

    double peakMiB = 0;
    for (auto _ : state) {
        const TPeakMemory memory;
        TRecalcResult result = recalculate(inputs);
        benchmark::DoNotOptimize(result);
        peakMiB = memory.PeakMiB();
    }
    state.counters["runs"] = static_cast<double>(product.Layout.Runs.size());
    state.counters["modules"] = static_cast<double>(product.Layout.Modules);
    // 1 when the recalculation ends at a layout limit: the time is the time
    // until that error.
    state.counters["limit_error"] = product.HasLayout ? 0 : 1;
    state.counters["peak_MiB"] = peakMiB;
}

// The product's fill alone on the same drawing, to show what share of the
// recalculation it takes.
void MeasureFill(benchmark::State& state, double rowPitch) {
    for (auto _ : state) {
        try {
            TLedLayout layout = BuildLayout(DemoSign().Drawing, lmModule, 10, rowPitch);
            benchmark::DoNotOptimize(layout);
        } catch (const ERangeError& error) {
            benchmark::DoNotOptimize(error);
        }
    }
}

#define KANDILOR_RECALC_BENCH(Case, RowPitch, RowPitchMm)                                          \
    BENCHMARK_CAPTURE(Measure, Case##_Reference, RowPitch, ReferenceRecalculateResults)            \
        ->Name("DemoSignRowPitch" #Case "/Reference")                                              \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Repetitions(5)                                                                           \
        ->ReportAggregatesOnly(true);                                                              \
    BENCHMARK_CAPTURE(Measure, Case##_Product, RowPitch, Product)                                  \
        ->Name("DemoSignRowPitch" #Case "/Product")                                                \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Repetitions(10)                                                                          \
        ->ReportAggregatesOnly(true);                                                              \
    BENCHMARK_CAPTURE(MeasureFill, Case##_ProductFill, RowPitchMm)                                 \
        ->Name("DemoSignRowPitch" #Case "/ProductFillOnly")                                        \
        ->Unit(benchmark::kMillisecond)                                                            \
        ->Repetitions(10)                                                                          \
        ->ReportAggregatesOnly(true)

KANDILOR_RECALC_BENCH(100, "100", 100);
KANDILOR_RECALC_BENCH(10, "10", 10);
KANDILOR_RECALC_BENCH(1, "1", 1);
KANDILOR_RECALC_BENCH(0_5, "0,5", 0.5);
KANDILOR_RECALC_BENCH(0_1, "0,1", 0.1);

} // namespace
} // namespace kandilor::bench
