// The supply plan: the letters cut where they are too heavy for the
// largest supply (LetterCutting), their loads packed onto supplies
// (SupplyPacking), and the parts of the letters read back from the packing.

#include "estimate/SupplyPlan.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "estimate/LetterCutting.h"
#include "estimate/SupplyCapacity.h"
#include "estimate/SupplyPacking.h"

namespace kandilor {

namespace {

// Loads are sums of products of doubles; a plan that fills a supply to the
// watt must not fail on the last bit of a sum taken in another order.
constexpr long double kFitTolerance = 1e-12L;

} // namespace

bool LettersCut(const TSupplyPlan& Plan) {
    return std::any_of(Plan.Items.begin(), Plan.Items.end(),
                       [](const TPlanItem& Item) { return Item.Parts > 1; });
}

bool LoadFits(double Load, double Rating, double Reserve) {
    // The window's supply power: the load with the reserve added.
    const long double need = (static_cast<long double>(Reserve) / 100 + 1) * Load;
    return need <= static_cast<long double>(Rating) * (1 + kFitTolerance);
}

std::optional<std::vector<double>> NormalizeSupplyRatings(const std::vector<double>& Ratings) {
    if (Ratings.empty() || Ratings.size() > kMaxSupplyRatings)
        return std::nullopt;
    std::vector<double> sorted;
    for (double rating : Ratings) {
        if (!(rating > 0) || !(rating <= kMaxSupplyRating))
            return std::nullopt;
        sorted.push_back(rating);
    }
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    return sorted;
}

TPacking PackLoads(const std::vector<double>& Loads, const std::vector<double>& Ratings,
                   double Reserve) {
    std::vector<std::size_t> groups(Loads.size());
    std::iota(groups.begin(), groups.end(), std::size_t{0});
    TPacking packing = PackGroupedLoads(Loads, groups, TCapacity(Ratings, Reserve));
    OrderSupplies(packing.Bins);
    return packing;
}

TSupplyPlanResult PlanSupplies(const TLedLayout& Layout, const std::vector<TLedLetter>& Letters,
                               TLedMode Mode, double Consumption, double Reserve,
                               const std::vector<double>& Ratings) {
    TSupplyPlanResult result;
    const TCapacity capacity(Ratings, Reserve);
    TLetterCutter cutter(Mode, Consumption, capacity);
    // A module heavier than the largest supply cannot go anywhere.
    if (Mode == lmModule && !cutter.Fits(cutter.LoadOf(1, 0)) &&
        std::any_of(Letters.begin(), Letters.end(),
                    [](const TLedLetter& Letter) { return Letter.Modules > 0; })) {
        result.Message = kPlanPieceTooLargeMessage;
        return result;
    }
    // More load than the most supplies a plan may hold carry: said before
    // any letter is cut, which also bounds the loads of the cut letters.
    long double total = 0;
    for (const TLedLetter& letter : Letters)
        total += cutter.LoadOf(letter.Modules, letter.Meters);
    if (!(total <= static_cast<long double>(capacity.LargestMostLoad()) * kMaxPlanSupplies)) {
        result.Message = kPlanTooManySuppliesMessage;
        return result;
    }

    std::vector<TUnit> units;
    for (std::size_t l = 0; l < Letters.size(); ++l) {
        // A letter without modules or length needs no supply.
        if (!(cutter.LoadOf(Letters[l].Modules, Letters[l].Meters) > 0))
            continue;
        if (!cutter.Add(Layout, Letters[l], l, units)) {
            result.Message = cutter.Message();
            return result;
        }
    }

    std::vector<double> loads;
    std::vector<std::size_t> groups;
    loads.reserve(units.size());
    groups.reserve(units.size());
    for (const TUnit& unit : units) {
        loads.push_back(unit.Load);
        groups.push_back(unit.Letter);
    }
    const TPacking packing = PackGroupedLoads(loads, groups, capacity);
    if (packing.Bins.size() > kMaxPlanSupplies) {
        result.Message = kPlanTooManySuppliesMessage;
        return result;
    }
    TSupplyPlan plan = PlanOfParts(units, packing.Bins, cutter);
    plan.Method = packing.Method;
    // Count times rating for each rating, so that many supplies of a rating
    // with a fraction add up without the noise of a long sum.
    for (std::size_t s = 0; s < plan.Supplies.size();) {
        std::size_t same = s;
        while (same < plan.Supplies.size() && plan.Supplies[same].Rating == plan.Supplies[s].Rating)
            ++same;
        plan.TotalRating += static_cast<double>(same - s) * plan.Supplies[s].Rating;
        s = same;
    }
    result.Plan = std::move(plan);
    return result;
}

} // namespace kandilor
