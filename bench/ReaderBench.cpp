// Reading the demo sign: flattening its glyph cubics, and the whole reader
// over the in-memory stand-in CorelDRAW, once with every sub-path's
// curve-info array and once with the arrays removed so that every sub-path
// is walked segment by segment. The stand-in records each automation call;
// the counters say how many a sub-path cost.

#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/DrawingReader.h"
#include "corel/CorelSelection.h"
#include "corel/CubicFlattening.h"
#include "drawing/DrawingModel.h"
#include "standin/StandinCorel.h"

namespace kandilor::bench {
namespace {

const TDrawingModel& DemoModel() {
    static const TDrawingModel model =
        LoadDrawingFile(KANDILOR_FIXTURES_DIR "/demo-sign.svg").Model;
    return model;
}

// The curves the reader meets, with millimetres per unit of the document
// that holds each: a curve shape's Curve, the Curve of a text's converted
// copy on its temporary document, any other shape's DisplayCurve.
template <typename Visit>
void ForEachReadCurve(const std::vector<TDrawingShape>& Shapes, double Mm, Visit visit) {
    for (const TDrawingShape& shape : Shapes) {
        if (shape.Type == kCorelShapeGroup) {
            ForEachReadCurve(shape.Shapes, Mm, visit);
        } else if (shape.Type == kCorelShapeText) {
            if (!shape.Conversion)
                continue;
            const double copyMm = CorelMillimetresPerUnit(shape.Conversion->Unit).value_or(1);
            for (const TDrawingShape& copy : shape.Conversion->PageShapes) {
                const auto& curve = copy.ConvertedCurve ? copy.ConvertedCurve : copy.Curve;
                if (curve)
                    visit(*curve, copyMm);
            }
        } else if (shape.Type == kCorelShapeCurve) {
            if (shape.Curve)
                visit(*shape.Curve, Mm);
        } else if (shape.Type != kCorelShapeBitmap && shape.Type != kCorelShapeGuideline) {
            if (shape.DisplayCurve)
                visit(*shape.DisplayCurve, Mm);
        }
    }
}

template <typename Change> void ChangeEachCurve(std::vector<TDrawingShape>& Shapes, Change change) {
    for (TDrawingShape& shape : Shapes) {
        for (auto* curve : {&shape.Curve, &shape.DisplayCurve, &shape.ConvertedCurve})
            if (*curve)
                change(**curve);
        if (shape.Conversion)
            ChangeEachCurve(shape.Conversion->PageShapes, change);
        ChangeEachCurve(shape.Shapes, change);
    }
}

using TCubic = std::array<TPointMm, 4>;

// The demo sign's cubics in millimetres, as the reader flattens them: the
// letters' outlines, the frame's arcs, the neon line and the converted text.
const std::vector<TCubic>& DemoCubics() {
    static const std::vector<TCubic> cubics = [] {
        const TDrawingDocument& document = DemoModel().Documents.at(0);
        std::vector<TCubic> found;
        ForEachReadCurve(
            document.Selection, CorelMillimetresPerUnit(document.Unit).value_or(1),
            [&](const TDrawingCurve& curve, double mm) {
                auto at = [mm](const TDrawingPoint& p) { return TPointMm{p.X * mm, p.Y * mm}; };
                for (const TDrawingSubPath& path : curve.SubPaths) {
                    TDrawingPoint current = path.Start;
                    for (const TDrawingSegment& segment : path.Segments) {
                        if (segment.Type == kCorelSegmentCubic)
                            found.push_back({at(current), at(segment.StartingControlPoint),
                                             at(segment.EndingControlPoint), at(segment.End)});
                        current = segment.End;
                    }
                }
            });
        return found;
    }();
    return cubics;
}

void FlattenDemoCubics(benchmark::State& state) {
    const std::vector<TCubic>& cubics = DemoCubics();
    if (cubics.empty()) {
        state.SkipWithError("the demo sign holds no cubic");
        return;
    }
    std::vector<TPointMm> points;
    for (auto _ : state) {
        points.clear();
        for (const TCubic& c : cubics)
            FlattenCubic(c[0], c[1], c[2], c[3], 0, points);
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(cubics.size()));
    state.counters["cubics"] = static_cast<double>(cubics.size());
    state.counters["points_per_cubic"] =
        static_cast<double>(points.size()) / static_cast<double>(cubics.size());
}

// What the recorded calls of one reading add up to.
struct TCallCount {
    std::size_t All = 0;
    std::size_t SubPaths = 0;    // sub-paths taken from a collection by Item
    std::size_t CurveInfo = 0;   // GetCurveInfo fetches
    std::size_t Attributes = 0;  // Length and Closed
    std::size_t SegmentWalk = 0; // calls of the member-by-member walk
    std::size_t WalkedPaths = 0; // sub-paths whose Segments were read
    std::size_t Segments = 0;    // segments walked
    std::size_t Cubics = 0;      // of which cubics
};

TCallCount CountCalls(const std::vector<TStandinCall>& Calls) {
    using TClass = TStandinObjectClass;
    TCallCount count;
    for (const TStandinCall& call : Calls) {
        ++count.All;
        switch (call.Class) {
        case TClass::SubPaths:
            if (call.Kind == TStandinCallKind::GetIndexed)
                ++count.SubPaths;
            break;
        case TClass::SubPath:
            if (call.Kind == TStandinCallKind::CurveInfo)
                ++count.CurveInfo;
            else if (call.Member == "Length" || call.Member == "Closed")
                ++count.Attributes;
            else {
                ++count.SegmentWalk; // Segments, StartNode
                if (call.Member == "Segments")
                    ++count.WalkedPaths;
            }
            break;
        case TClass::Segments:
        case TClass::Node:
            ++count.SegmentWalk;
            break;
        case TClass::Segment:
            ++count.SegmentWalk;
            if (call.Member == "EndNode")
                ++count.Segments;
            if (call.Member == "StartingControlPointX")
                ++count.Cubics;
            break;
        default:
            break;
        }
    }
    return count;
}

void ReadDemoSign(benchmark::State& state, bool curveInfo) {
    TDrawingModel model = DemoModel();
    if (!curveInfo)
        for (TDrawingDocument& document : model.Documents)
            ChangeEachCurve(document.Selection, [](TDrawingCurve& curve) {
                for (TDrawingSubPath& path : curve.SubPaths)
                    path.CurveInfo.clear();
            });

    // A fresh stand-in for every reading, made and dropped outside the
    // timing: it copies the model and keeps the temporary documents the
    // text's conversion leaves.
    std::optional<TStandinCorel> corel;
    std::size_t contours = 0;
    for (auto _ : state) {
        state.PauseTiming();
        corel.reset();
        corel.emplace(model);
        state.ResumeTiming();
        const TCorelSelection selection = ReadCorelSelection(*corel);
        contours = 0;
        for (const TShape& shape : selection.Drawing)
            contours += shape.size();
        benchmark::DoNotOptimize(selection);
    }
    if (!corel)
        return;

    const TCallCount count = CountCalls(corel->Calls());
    if (count.SubPaths == 0) {
        state.SkipWithError("no sub-path was read");
        return;
    }
    // The walk's price: five calls a sub-path, five a straight segment and
    // nine a cubic.
    const std::size_t walkPrice =
        5 * count.WalkedPaths + 5 * (count.Segments - count.Cubics) + 9 * count.Cubics;
    if (count.SegmentWalk != walkPrice) {
        state.SkipWithError("the segment walk did not cost what its calls add up to");
        return;
    }
    const auto perPath = [&](std::size_t n) {
        return static_cast<double>(n) / static_cast<double>(count.SubPaths);
    };
    state.counters["subpaths"] = static_cast<double>(count.SubPaths);
    state.counters["contours"] = static_cast<double>(contours);
    state.counters["calls"] = static_cast<double>(count.All);
    state.counters["calls_per_subpath"] = perPath(count.All);
    state.counters["geometry_calls_per_subpath"] = perPath(count.CurveInfo + count.SegmentWalk);
    state.counters["curveinfo_per_subpath"] = perPath(count.CurveInfo);
    state.counters["length_closed_per_subpath"] = perPath(count.Attributes);
    state.counters["walk_calls_per_subpath"] = perPath(count.SegmentWalk);
    state.counters["walked_lines"] = static_cast<double>(count.Segments - count.Cubics);
    state.counters["walked_cubics"] = static_cast<double>(count.Cubics);
}

BENCHMARK(FlattenDemoCubics)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ReadDemoSign, CurveInfo, true)
    ->Name("ReadDemoSign/CurveInfo")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(ReadDemoSign, SegmentWalk, false)
    ->Name("ReadDemoSign/SegmentWalk")
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace kandilor::bench
