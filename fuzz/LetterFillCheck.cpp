// Drawings made from the input, laid out by the product and by the plain
// reference fill: the same runs and totals to the bit, or the same error with
// the same message; and what every layout must hold whatever the drawing.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "estimate/SupplyPlan.h"
#include "fuzz/FuzzChecks.h"
#include "fuzz/FuzzInput.h"
#include "geometry/LedGeometry.h"
#include "geometry/LedLetters.h"
#include "tests/native/support/FillComparison.h"
#include "tests/native/support/LetterChecks.h"
#include "tests/native/support/ReferenceLetterFill.h"

namespace kandilor::fuzz {

namespace {

constexpr std::size_t kMaxShapes = 4;
// Counted over the whole drawing, not per shape. Drawing also stops reading input once this many
// contours exist.
constexpr std::size_t kMaxContours = 48;
// Polygon draws 2 + Choice(kMaxPoints - 1) points, so 2 to 24.
constexpr std::size_t kMaxPoints = 24;
// Row-edge visits of the reference fill beyond which it is left out: the
// product alone is still checked for its invariants.
constexpr double kReferenceBudget = 4e7;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// How the coordinates of one drawing are made.
enum class TScale { Grid, Fine, Huge, Tiny, Raw };

// Turns the input stream into a drawing whose coordinates all follow one Scale. Input is a
// reference to the caller's stream: every call here uses up bytes, so the order of the reads is
// part of what a stored input means, and changing it turns that input into another case.
struct TDrawingMaker {
    TFuzzInput& Input;
    TScale Scale;

    double Coordinate() {
        switch (Scale) {
        case TScale::Grid:
            return static_cast<double>(Input.Byte() % 64);
        case TScale::Fine:
            // Four bytes are used up but only the low 16 bits count, read as signed: 0x0040 gives
            // 1, 0xFFFF gives -1/64. The range is -512 to just under 512.
            return static_cast<double>(static_cast<std::int16_t>(Input.Uint32() & 0xFFFF)) / 64.0;
        case TScale::Huge:
            // At most 1.5e301: sums and differences of a few such values stay finite, while the
            // product of two nonzero ones overflows to infinity.
            return static_cast<double>(Input.Byte() % 16) * 1e300;
        case TScale::Tiny:
            return static_cast<double>(Input.Byte() % 64) * 1e-9;
        case TScale::Raw:
            // One byte value in sixteen leads to an odd number, zero among them, so a read past
            // the end of the input gives kOdd[0], a NaN.
            if (Input.Choice(16) == 0) {
                static constexpr double kOdd[] = {kNaN, kInf, -kInf, -0.0, 1e308, -1e308};
                return kOdd[Input.Choice(std::size(kOdd))];
            }
            return static_cast<double>(static_cast<std::int16_t>(Input.Uint32() & 0xFFFF));
        }
        return 0;
    }

    TContour Finish(std::vector<TPointMm> Points, bool Closed) {
        TContour contour;
        contour.Points = std::move(Points);
        contour.Closed = Closed;
        // 1 to 256, unrelated to the points. A path total must therefore come from LengthMm; one
        // measured from the points would not match.
        contour.LengthMm = 1 + Input.Byte();
        contour.MeasureBounds();
        // Boxes that disagree with the points never come from the reader;
        // both fills must still agree on them.
        if (Scale == TScale::Raw && Input.Choice(8) == 0)
            contour.Bounds.Top = contour.Bounds.Bottom + contour.Bounds.Height() / 2;
        return contour;
    }

    TContour Polygon() {
        std::vector<TPointMm> points;
        const std::size_t count = 2 + Input.Choice(kMaxPoints - 1);
        for (std::size_t i = 0; i < count && !Input.Exhausted(); ++i)
            points.push_back({Coordinate(), Coordinate()});
        // The loop above stops when the input runs out and may leave no point or one. The missing
        // points are made from zero reads: coordinate 0 in each scale but Raw, where they are NaN.
        while (points.size() < 2)
            points.push_back({Coordinate(), Coordinate()});
        // Seven in eight polygons are closed. A zero byte means open, so a polygon begun with the
        // last bytes of the input is open.
        return Finish(std::move(points), Input.Choice(8) != 0);
    }

    // Squares and diamonds around a centre: nested rings whose edges and
    // vertices share heights with the rows.
    TContour Ring(double Cx, double Cy, double R) {
        std::vector<TPointMm> points;
        if (Input.Choice(2) == 0)
            points = {{Cx - R, Cy - R}, {Cx + R, Cy - R}, {Cx + R, Cy + R}, {Cx - R, Cy + R}};
        else
            points = {{Cx, Cy - R}, {Cx + R, Cy}, {Cx, Cy + R}, {Cx - R, Cy}};
        // Reversing the corners turns the winding, so nested rings come with equal as well as
        // opposite directions.
        if (Input.Choice(2) == 0)
            std::reverse(points.begin(), points.end());
        return Finish(std::move(points), true);
    }

    // Starts with one empty shape so that drawing.back() is valid from the first turn. Each turn
    // reads at least the byte of its choice, so the loop ends even when a turn adds nothing.
    // Shapes may stay empty.
    TDrawing Drawing() {
        TDrawing drawing(1);
        std::size_t contours = 0;
        while (!Input.Exhausted() && contours < kMaxContours) {
            switch (Input.Choice(8)) {
            case 0:
                // At kMaxShapes the choice is spent without effect, and later contours go on into
                // the last shape.
                if (drawing.size() < kMaxShapes)
                    drawing.emplace_back();
                break;
            case 1:
            case 2: {
                const double cx = Coordinate(), cy = Coordinate();
                // A radius of 1 to 32, brought to the size of the coordinates for Huge and Tiny;
                // unscaled, it would vanish beside 1e300 or dwarf 1e-9.
                double r = 1 + Input.Byte() % 32;
                if (Scale == TScale::Huge)
                    r *= 1e300;
                if (Scale == TScale::Tiny)
                    r *= 1e-9;
                // One to four rings share a centre, each 0.25, 0.5 or 0.75 times the one before:
                // 16, 8, 4 when the factor is 0.5 each time. The contour limit is tested here too,
                // because the outer loop looks at it only between turns.
                for (std::size_t depth = 1 + Input.Choice(4); depth > 0 && contours < kMaxContours;
                     --depth, ++contours) {
                    drawing.back().push_back(Ring(cx, cy, r));
                    r *= 0.25 * static_cast<double>(1 + Input.Choice(3));
                }
                break;
            }
            case 3:
                if (!drawing.back().empty()) {
                    const TShape& shape = drawing.back();
                    // An exact copy of a contour already in this shape, so that all its edges
                    // coincide with another's. The standard library allows push_back of a vector's
                    // own element even when the vector has to grow.
                    drawing.back().push_back(shape[Input.Choice(shape.size())]);
                    ++contours;
                }
                break;
            // Choices 4 to 7, half of all byte values, give a polygon.
            default:
                drawing.back().push_back(Polygon());
                ++contours;
            }
        }
        return drawing;
    }
};

// The first twelve pitches are positive and finite; the last four are 0, -1, NaN and infinity. One
// pick past the table takes any bit pattern from the input.
double Pitch(TFuzzInput& Input, TScale Scale) {
    static constexpr double kPitches[] = {1,  2,  2.5, 5,    0.5, 3,  7,    0.25,
                                          10, 30, 100, 1e-6, 0,   -1, kNaN, kInf};
    const std::size_t pick = Input.Choice(std::size(kPitches) + 1);
    double pitch = pick < std::size(kPitches) ? kPitches[pick] : Input.RawDouble();
    // Only the twelve ordinary pitches follow the scale, so that rows still meet contours of that
    // size. The special values and raw patterns stay as drawn.
    if (Scale == TScale::Huge && pick < 12)
        pitch *= 1e300;
    if (Scale == TScale::Tiny && pick < 12)
        pitch *= 1e-9;
    return pitch;
}

using test::TFillOutcome;

// Comparing bits tells 0.0 from -0.0 and lets a NaN equal itself, neither of which == does.
std::uint64_t Bits(double v) {
    return std::bit_cast<std::uint64_t>(v);
}

// What any delivered layout holds, by the rules of the fill alone.
std::string Invariants(const TDrawing& Drawing, TLedMode Mode, double ModulePitch, double RowPitch,
                       const TFillOutcome& Outcome) {
    // Paths use no pitch, strips only the row pitch, modules both. A NaN fails "> 0" and counts as
    // not valid, while infinity counts as valid.
    const bool pitchesValid =
        Mode == lmPath || (RowPitch > 0 && (Mode != lmModule || ModulePitch > 0));
    if (!Outcome.Layout) {
        const bool argument = Outcome.Error.starts_with("EArgumentException: ");
        // Holds both ways: bad pitches must give EArgumentException, and valid ones must never do
        // so, even when a limit on rows, modules or runs is exceeded.
        if (argument != !pitchesValid)
            return "error \"" + Outcome.Error + "\" for pitches that are " +
                   (pitchesValid ? "valid" : "not valid");
        const std::string message = Outcome.Error.substr(Outcome.Error.find(": ") + 2);
        if (argument ? message != kPitchesNotPositiveMessage
                     : message != kTooManyRowsMessage && message != kTooManyModulesMessage &&
                           message != kTooManyRunsMessage)
            return "unknown message: " + Outcome.Error;
        return {};
    }
    if (!pitchesValid)
        return "a layout for pitches that are not valid";
    const TLedLayout& layout = *Outcome.Layout;
    std::int32_t open = 0;
    double pathMeters = 0;
    for (const TShape& shape : Drawing)
        for (const TContour& contour : shape) {
            open += contour.Closed ? 0 : 1;
            // The total is compared bit by bit, so each length is divided before it is added, in
            // drawing order. Adding first and dividing once could round differently.
            pathMeters = contour.LengthMm / 1000 + pathMeters;
        }
    if (Mode == lmPath) {
        if (!layout.Runs.empty() || layout.Modules != 0 || layout.SkippedOpenPaths != 0 ||
            Bits(layout.Meters) != Bits(pathMeters))
            return "a path layout that is not the sum of the path lengths";
        return {};
    }
    if (layout.Runs.size() > kMaxRuns)
        return "more runs than the limit";
    if (layout.SkippedOpenPaths != open)
        return std::to_string(layout.SkippedOpenPaths) + " skipped open paths, " +
               std::to_string(open) + " open contours";
    std::int64_t modules = 0;
    double meters = 0;
    for (const TLedRun& run : layout.Runs) {
        std::ostringstream shown;
        shown.precision(17);
        shown << run;
        // Written as a negated comparison so that a run with a NaN end fails as well.
        if (!(run.Right - run.Left > 0.000001))
            return "a run no longer than 0.000001: " + shown.str();
        if (Mode == lmModule && (run.ModuleCount < 1 || run.ModuleCount > kMaxModulesPerRun))
            return "a module run with a count out of range: " + shown.str();
        if (Mode == lmStrip && run.ModuleCount != 0)
            return "a strip run with modules: " + shown.str();
        modules += run.ModuleCount;
        meters = (run.Right - run.Left) / 1000 + meters;
    }
    if (layout.Modules != modules)
        return "Modules " + std::to_string(layout.Modules) + ", the runs sum to " +
               std::to_string(modules);
    // Metres are summed for strips only; in module mode the field must be exactly +0.0.
    if (Bits(layout.Meters) != Bits(Mode == lmStrip ? meters : 0.0))
        return "Meters is not the sum of the run lengths";
    return {};
}

// Rows times edges the reference fill would walk, from the boxes alone.
double ReferenceWork(const TDrawing& Drawing, double RowPitch) {
    // Each closed contour counts its own rows times the edges of its whole shape. Two closed
    // squares of height 10 in one shape at row pitch 1 give 2 * (10 + 1) * 8 = 176. Open contours
    // add edges but no rows.
    double work = 0;
    for (const TShape& shape : Drawing) {
        double edges = 0;
        for (const TContour& contour : shape)
            edges += static_cast<double>(contour.Points.size());
        for (const TContour& contour : shape) {
            // The cap keeps a zero or tiny pitch from making the work infinite. A NaN or negative
            // quotient fails the test below and adds nothing.
            const double rows = std::min(contour.Bounds.Height() / RowPitch, 1e5 + 1);
            if (contour.Closed && rows > 0)
                work += (rows + 1) * edges;
        }
    }
    return work;
}

std::string Describe(const TDrawing& Drawing, TLedMode Mode, double ModulePitch, double RowPitch) {
    // Seventeen digits are enough to get the same double back, so a reported case can be rebuilt
    // exactly.
    std::ostringstream out;
    out.precision(17);
    out << "mode " << static_cast<int>(Mode) << ", pitches " << ModulePitch << " / " << RowPitch;
    for (const TShape& shape : Drawing) {
        out << "\nshape";
        for (const TContour& c : shape) {
            out << "\n  " << (c.Closed ? "closed " : "open ") << c.Bounds << ':';
            for (const TPointMm& p : c.Points)
                out << ' ' << p;
        }
    }
    return out.str();
}

// What every supply plan holds: each letter that draws power is on the plan
// whole or in all its parts, the parts add up to the letter, no supply
// carries more than its rating allows and each rating is one of the list. A
// letter that fits the largest supply is one load; the parts of a cut letter
// are its loads that share a supply, so no supply holds two parts of one
// letter; parts are numbered 1 to Parts in letter order; the plan says a
// letter was cut exactly when one was.
std::string PlanInvariants(const TLedLayout& layout, const std::vector<TLedLetter>& letters,
                           TLedMode mode, double consumption, double reserve,
                           const std::vector<double>& ratings) {
    const TSupplyPlanResult result =
        PlanSupplies(layout, letters, mode, consumption, reserve, ratings);
    // A refusal is accepted as long as it gives a reason; the rules below are for delivered plans.
    if (!result.Plan)
        return result.Message.empty() ? "no plan and no reason" : std::string{};
    const TSupplyPlan& plan = *result.Plan;
    if (plan.Supplies.size() > kMaxPlanSupplies)
        return "more supplies than a plan may hold";
    std::vector<std::int64_t> modules(letters.size(), 0);
    std::vector<double> meters(letters.size(), 0);
    std::vector<int> seen(plan.Items.size(), 0);
    double total = 0;
    for (const TPlanSupply& supply : plan.Supplies) {
        if (std::find(ratings.begin(), ratings.end(), supply.Rating) == ratings.end())
            return "a supply of a rating not on the list";
        if (!LoadFits(supply.Load, supply.Rating, reserve))
            return "a supply carries more than its rating allows";
        total += supply.Rating;
        double load = 0;
        for (std::size_t k = 0; k < supply.Items.size(); ++k) {
            const std::size_t i = supply.Items[k];
            // The range is tested before seen is touched. The count goes up on the first visit, so
            // a second one fails here, and a load never visited is found by the count after the
            // loop.
            if (i >= plan.Items.size() || seen[i]++ != 0)
                return "a load on no or on two supplies";
            const TPlanItem& item = plan.Items[i];
            for (std::size_t j = 0; j < k; ++j)
                if (plan.Items[supply.Items[j]].Letter == item.Letter)
                    return "two parts of letter " + std::to_string(item.Letter + 1) +
                           " on one supply";
            modules[item.Letter] += item.Modules;
            meters[item.Letter] += item.Meters;
            load += item.Load;
        }
        // The tolerance is relative above 1 and absolute below: 5e-7 for a load of 500, 1e-9 for
        // 0.2. The negation also turns down a NaN.
        if (!(std::fabs(load - supply.Load) <= 1e-9 * std::max(1.0, load)))
            return "a supply's load is not the sum of its parts";
    }
    if (std::count(seen.begin(), seen.end(), 1) != static_cast<std::ptrdiff_t>(seen.size()))
        return "a load on no supply";
    if (std::fabs(total - plan.TotalRating) > 1e-9 * std::max(1.0, total))
        return "the total rating is not the supplies' sum";
    for (std::size_t i = 0; i < plan.Items.size(); ++i) {
        const TPlanItem& item = plan.Items[i];
        // Loads of one letter stand side by side, so looking at the neighbours is enough. Letters
        // 0, 0, 0, 1 must carry parts 1, 2, 3 and then 1 again, and the last load of each letter
        // must have Part equal to Parts.
        const bool first = i == 0 || plan.Items[i - 1].Letter != item.Letter;
        const bool last = i + 1 == plan.Items.size() || plan.Items[i + 1].Letter != item.Letter;
        if (item.Letter >= letters.size() || (i > 0 && plan.Items[i - 1].Letter > item.Letter))
            return "the plan's loads are not in letter order";
        if (item.Part != (first ? 1 : plan.Items[i - 1].Part + 1) || item.Parts < 1 ||
            (last && item.Part != item.Parts))
            return "the parts of letter " + std::to_string(item.Letter + 1) +
                   " are not numbered 1 to Parts";
    }
    for (std::size_t l = 0; l < letters.size(); ++l) {
        const double load = mode == lmModule ? static_cast<double>(letters[l].Modules) * consumption
                                             : letters[l].Meters * consumption;
        // A letter without load need not be on the plan.
        if (!(load > 0))
            continue;
        // Module counts are whole and must match exactly; cut lengths are added in floating point
        // and get a tolerance.
        if (mode == lmModule ? modules[l] != letters[l].Modules
                             : !(std::fabs(meters[l] - letters[l].Meters) <=
                                 1e-9 * std::max(1.0, letters[l].Meters)))
            return "the plan's parts do not add up to letter " + std::to_string(l + 1);
        const auto parts = std::count_if(plan.Items.begin(), plan.Items.end(),
                                         [&](const TPlanItem& item) { return item.Letter == l; });
        // Takes the last rating as the largest, so the list must not be empty and must rise.
        if (parts != 1 && LoadFits(load, ratings.back(), reserve))
            return "letter " + std::to_string(l + 1) + " fits a supply whole but was cut";
    }
    if ((plan.Cut != TPlanCut::None) != LettersCut(plan))
        return "letters were cut but the plan does not say so, or the other way";
    if ((plan.Cut == TPlanCut::Lengths) != (LettersCut(plan) && mode == lmPath))
        return "paths cut into lengths, and the plan says otherwise, or the other way";
    return {};
}

} // namespace

// Reads the scale, both pitches and the drawing in that order, then the supply choices for each
// mode that gives a layout.
std::string CheckLetterFill(std::span<const std::uint8_t> Input) {
    TFuzzInput input(Input);
    static constexpr TScale kScales[] = {TScale::Grid, TScale::Grid, TScale::Grid, TScale::Fine,
                                         TScale::Fine, TScale::Huge, TScale::Tiny, TScale::Raw};
    const TScale scale = kScales[input.Choice(std::size(kScales))];
    const double modulePitch = Pitch(input, scale);
    const double rowPitch = Pitch(input, scale);
    TDrawingMaker maker{input, scale};
    const TDrawing drawing = maker.Drawing();

    // Decided once from the boxes and the row pitch, so an expensive drawing goes without the
    // reference in all three modes.
    const bool withReference = !(ReferenceWork(drawing, rowPitch) > kReferenceBudget);
    for (TLedMode mode : {lmModule, lmStrip, lmPath}) {
        const TFillOutcome product = test::ProductFill(drawing, mode, modulePitch, rowPitch);
        if (std::string failure = Invariants(drawing, mode, modulePitch, rowPitch, product);
            !failure.empty())
            return failure + "\n" + Describe(drawing, mode, modulePitch, rowPitch);
        if (std::string failure = test::LetterDifference(drawing, mode, modulePitch, rowPitch);
            !failure.empty())
            return failure + "\n" + Describe(drawing, mode, modulePitch, rowPitch);
        if (product.Layout) {
            std::vector<TLedLetter> letters;
            const TLedLayout layout = BuildLayout(drawing, mode, modulePitch, rowPitch, letters);
            static constexpr double kConsumptions[] = {0.72, 14.4, 1e-6, 500, 1e300};
            static constexpr double kReserves[] = {20, 0, 33.3, 1e6};
            // Each list rises, as PlanInvariants needs for ratings.back().
            static const std::vector<double> kRatingLists[] = {
                {60, 100, 150, 200, 300, 350, 400}, {1}, {0.5, 7.25}, {1e-300}, {1e7}};
            // Unless the drawing stopped at kMaxContours, the input is used up by now and these
            // three choices take their first entries: 0.72, 20 and the seven-rating list.
            const double consumption = kConsumptions[input.Choice(std::size(kConsumptions))];
            const double reserve = kReserves[input.Choice(std::size(kReserves))];
            const std::vector<double>& ratings =
                kRatingLists[input.Choice(std::size(kRatingLists))];
            if (std::string failure =
                    PlanInvariants(layout, letters, mode, consumption, reserve, ratings);
                !failure.empty())
                return "supply plan: " + failure + "\n" +
                       Describe(drawing, mode, modulePitch, rowPitch);
        }
        if (!withReference)
            continue;
        const TFillOutcome reference = test::ReferenceFill(drawing, mode, modulePitch, rowPitch);
        if (std::string failure = test::FillDifference(product, reference); !failure.empty())
            return failure + "\n" + Describe(drawing, mode, modulePitch, rowPitch);
    }
    return {};
}

} // namespace kandilor::fuzz
