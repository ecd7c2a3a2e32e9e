/*
 * Breaks letters into loads the largest supply carries, then turns the packing of those loads into
 * numbered parts. Add goes from the whole letter to rows, runs and pieces, and stops at the first
 * level that fits. The row number and the count of full pieces run on from letter to letter, so a
 * cutter serves one plan. PlanOfParts needs the units in the order Add produced them, with each
 * unit in a bin.
 */
#include "estimate/LetterCutting.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "estimate/SupplyPacking.h"

namespace kandilor {

namespace {

// Stands for "no bin" or "no part yet", since 0 is a valid index.
constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

} // namespace

bool TLetterCutter::Add(const TLedLayout& Layout, const TLedLetter& Letter, std::size_t Index,
                        std::vector<TUnit>& Units) {
    const double load = LoadOf(Letter.Modules, Letter.Meters);
    // Counted here for the whole letter and again below for each row, so numbers may be skipped
    // but two rows never share one. The pieces of a path keep the number given here.
    ++FRow;
    if (Fits(load)) {
        Units.push_back(TUnit{Index, FRow, Letter.Modules, Letter.Meters, load});
        return true;
    }
    if (FMode == lmPath)
        return AddLength(Index, Letter.Meters, Units);
    const std::size_t end = Letter.FirstRun + Letter.RunCount;
    for (std::size_t r = Letter.FirstRun; r < end;) {
        // One row: the runs at the same height.
        std::size_t rowEnd = r + 1;
        // The comparison is exact and looks at neighbours: the runs of a row must be adjacent and
        // hold the identical Y, or they count as separate rows.
        while (rowEnd < end && Layout.Runs[rowEnd].Y == Layout.Runs[r].Y)
            ++rowEnd;
        std::int64_t rowModules = 0;
        double rowMeters = 0;
        for (std::size_t k = r; k < rowEnd; ++k) {
            rowModules += Layout.Runs[k].ModuleCount;
            if (FMode == lmStrip)
                rowMeters += RunMeters(Layout.Runs[k]);
        }
        const double rowLoad = LoadOf(rowModules, rowMeters);
        ++FRow;
        if (Fits(rowLoad)) {
            Units.push_back(TUnit{Index, FRow, rowModules, rowMeters, rowLoad});
        } else {
            // A failure returns at once and leaves the units already added in the list, so a
            // caller must not use it after false.
            for (std::size_t k = r; k < rowEnd; ++k)
                if (!AddRun(Layout.Runs[k], Index, Units))
                    return false;
        }
        r = rowEnd;
    }
    return true;
}

bool TLetterCutter::AddRun(const TLedRun& Run, std::size_t Index, std::vector<TUnit>& Units) {
    const double meters = FMode == lmStrip ? RunMeters(Run) : 0;
    const double load = LoadOf(Run.ModuleCount, meters);
    if (Fits(load)) {
        Units.push_back(TUnit{Index, FRow, Run.ModuleCount, meters, load});
        return true;
    }
    return FMode == lmStrip ? AddLength(Index, meters, Units)
                            : AddModules(Index, Run.ModuleCount, Units);
}

std::int64_t TLetterCutter::MostModules() const {
    constexpr std::int64_t kEnough = 1'000'000'000;
    // The division only gives a starting point; Fits decides, so that the count agrees with the
    // test used everywhere else here. With a most load of 150 and 0.72 per module the guess is
    // 208, and the loops then try 208 and 209. The limit of 1e9 is applied before the cast to keep
    // it in range.
    const double guess = FCapacity.LargestMostLoad() / FConsumption;
    std::int64_t most = guess >= 1 ? static_cast<std::int64_t>(std::min(guess, 1e9)) : 0;
    while (most > 0 && !Fits(LoadOf(most, 0)))
        --most;
    while (most < kEnough && Fits(LoadOf(most + 1, 0)))
        ++most;
    return most;
}

bool TLetterCutter::AddModules(std::size_t Index, std::int64_t Modules, std::vector<TUnit>& Units) {
    const std::int64_t most = MostModules();
    if (most == 0) {
        FMessage = kPlanPieceTooLargeMessage;
        return false;
    }
    // Each full piece needs a supply of its own.
    FFullPieces += Modules / most;
    // The count covers the runs of earlier letters too, and is tested before the loop so that a
    // huge run does not fill memory. With 208 as the most, a run of 500 adds 2 here and then
    // yields pieces of 208, 208 and 84.
    if (FFullPieces > static_cast<std::int64_t>(kMaxPlanSupplies)) {
        FMessage = kPlanTooManySuppliesMessage;
        return false;
    }
    for (std::int64_t left = Modules; left > 0;) {
        const std::int64_t take = std::min(left, most);
        Units.push_back(TUnit{Index, FRow, take, 0, LoadOf(take, 0)});
        left -= take;
    }
    return true;
}

bool TLetterCutter::AddLength(std::size_t Index, double Meters, std::vector<TUnit>& Units) {
    double pieces = std::ceil(LoadOf(0, Meters) / FCapacity.LargestMostLoad());
    // Also refuses an infinite or not-a-number length.
    if (!(pieces <= kMaxPlanSupplies)) {
        FMessage = kPlanTooManySuppliesMessage;
        return false;
    }
    // Rounding can put the quotient just beside a whole number, so fewer pieces are tried first,
    // then more, with Fits deciding. For 10 m at 14.4 W/m and a most load of 60, 144 / 60 gives 3
    // pieces; 2 would draw 72 each, so 3 of 48 stay.
    while (pieces > 1 && Fits(LoadOf(0, Meters / (pieces - 1))))
        --pieces;
    while (!Fits(LoadOf(0, Meters / pieces)))
        if (++pieces > kMaxPlanSupplies) {
            FMessage = kPlanTooManySuppliesMessage;
            return false;
        }
    const double each = Meters / pieces;
    for (double p = 0; p < pieces; ++p)
        Units.push_back(TUnit{Index, FRow, 0, each, LoadOf(0, each)});
    return true;
}

TSupplyPlan PlanOfParts(const std::vector<TUnit>& Units, const std::vector<TPlanSupply>& Bins,
                        const TLetterCutter& Cutter) {
    // The inverse of the bins' item lists. It is used below as an index without a check, so a unit
    // missing from the bins would read out of range.
    std::vector<std::size_t> binOf(Units.size(), kNone);
    for (std::size_t b = 0; b < Bins.size(); ++b)
        for (std::size_t u : Bins[b].Items)
            binOf[u] = b;

    TSupplyPlan plan;
    std::vector<std::size_t> partOf(Units.size(), kNone);
    std::vector<std::size_t> partOnBin(Bins.size(), kNone); // of the letter at hand
    std::vector<std::size_t> touched;
    // Runs once a letter's units are through, as the number of parts is not known earlier. The
    // load is computed from the summed modules or metres, not added up from the units. Only the
    // touched bins are reset, which keeps the cost independent of the number of bins.
    const auto finishLetter = [&](std::size_t FirstPart) {
        const auto parts = static_cast<std::int32_t>(plan.Items.size() - FirstPart);
        for (std::size_t p = FirstPart; p < plan.Items.size(); ++p) {
            TPlanItem& item = plan.Items[p];
            item.Part = static_cast<std::int32_t>(p - FirstPart) + 1;
            item.Parts = parts;
            item.Load = Cutter.LoadOf(item.Modules, item.Meters);
        }
        for (std::size_t b : touched)
            partOnBin[b] = kNone;
        touched.clear();
    };
    std::size_t firstPart = 0;
    for (std::size_t u = 0; u < Units.size(); ++u) {
        const TUnit& unit = Units[u];
        if (u > 0 && Units[u - 1].Letter != unit.Letter) {
            finishLetter(firstPart);
            firstPart = plan.Items.size();
        }
        // Units of one letter on bins 0, 1, 0 make two parts: the first takes units 1 and 3, the
        // second takes unit 2.
        std::size_t& part = partOnBin[binOf[u]];
        if (part == kNone) {
            part = plan.Items.size();
            touched.push_back(binOf[u]);
            plan.Items.push_back(TPlanItem{unit.Letter, 0, 0, 0, 0, 0});
        }
        plan.Items[part].Modules += unit.Modules;
        plan.Items[part].Meters += unit.Meters;
        partOf[u] = part;
    }
    // The last letter has no successor to close it in the loop. Without units this does nothing.
    finishLetter(firstPart);

    // What the plan cut is what ended on more than one supply: a letter at
    // the border of the rule may find all its rows on one again.
    bool rowCut = false;
    // Comparing neighbours is enough: the units of a row are consecutive, so if they lie on
    // different bins, some adjacent pair does.
    for (std::size_t u = 1; u < Units.size(); ++u)
        rowCut = rowCut || (Units[u].Row == Units[u - 1].Row && binOf[u] != binOf[u - 1]);
    if (!LettersCut(plan))
        plan.Cut = TPlanCut::None;
    else if (Cutter.Mode() == lmPath)
        plan.Cut = TPlanCut::Lengths;
    else
        plan.Cut = rowCut ? TPlanCut::InsideRows : TPlanCut::Rows;

    std::vector<std::size_t> listedOn(plan.Items.size(), kNone);
    for (std::size_t b = 0; b < Bins.size(); ++b) {
        TPlanSupply supply{Bins[b].Rating, Bins[b].Load, {}};
        // Several units of a part lie on the same bin, but the supply must list that part once.
        for (std::size_t u : Bins[b].Items)
            if (listedOn[partOf[u]] != b) {
                listedOn[partOf[u]] = b;
                supply.Items.push_back(partOf[u]);
            }
        plan.Supplies.push_back(std::move(supply));
    }
    OrderSupplies(plan.Supplies);
    return plan;
}

} // namespace kandilor
