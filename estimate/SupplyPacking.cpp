#include "estimate/SupplyPacking.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

#include "base/WorkBudget.h"

namespace kandilor {

namespace {

// The lower bounds weigh the loads' total, summed in one order, against what
// supplies carry by sums taken in others; loosened by this much they stay
// bounds. A looser bound only proves fewer plans the best.
constexpr long double kBoundSlack = 1e-9L;

// Past this many loads in one pair the exact repacking of two supplies is
// no longer cheap.
constexpr std::size_t kPairRepackItems = 6;
constexpr std::size_t kMaxPairRepacks = 1000;
constexpr std::size_t kMaxPairVisits = 200'000;
constexpr std::size_t kMaxBinEmptyingTries = 50;
// Loads tried on supplies by the improvement after first-fit decreasing, in
// all: however the loads fall, it stays a small multiple of the packing.
constexpr std::size_t kMaxImprovementSteps = 20'000'000;
constexpr std::size_t kMaxBoundSteps = 200'000;

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();

struct TCost {
    std::size_t Count = 0;
    double Total = 0;
    std::size_t Parts = 0; // letters on each supply, summed: the cuts to wire
};

// The plan's goals: fewer supplies, then a smaller total rating.
bool Better(const TCost& a, const TCost& b) {
    if (a.Count != b.Count)
        return a.Count < b.Count;
    return a.Total < b.Total - 1e-9 * std::max(1.0, std::fabs(b.Total));
}

// Between plans equal by the goals, the one that cuts letters into fewer
// parts: fewer leads to wire from one letter to several supplies.
bool Preferred(const TCost& a, const TCost& b) {
    if (Better(a, b) || Better(b, a))
        return Better(a, b);
    return a.Parts < b.Parts;
}

TCost CostOf(const std::vector<TPlanSupply>& bins) {
    TCost cost{bins.size(), 0};
    for (const TPlanSupply& bin : bins)
        cost.Total += bin.Rating;
    return cost;
}

// Every partition of the loads weighed, over subsets: the best plan for a
// set is the best for the set without one block that holds its lowest load,
// plus that block on its cheapest supply. About 3^n / 2 steps.
// The tables of one exact packing, kept between calls so that the many
// small packings of the improvement allocate nothing.
struct TExactTables {
    std::vector<double> Sum;
    std::vector<int> Cheapest;
    std::vector<std::uint32_t> Groups; // which groups (letters) a set holds
    std::vector<TCost> Best;
    std::vector<std::size_t> Block;
};

// The best cost for the loads Index names; Tables then hold its blocks.
// Loads of one group are parts of one letter: among the best plans, the
// one with the fewest parts is taken.
TCost SolveExactly(const std::vector<double>& loads, const std::vector<std::size_t>& groups,
                   const std::vector<std::size_t>& index, const TCapacity& capacity,
                   TExactTables& tables) {
    const std::vector<double>& ratings = capacity.Ratings();
    const std::size_t n = index.size();
    const std::size_t count = std::size_t{1} << n;
    // The groups of the loads numbered from 0 here: at most n of them.
    std::vector<std::size_t> groupBit(n);
    for (std::size_t b = 0; b < n; ++b) {
        groupBit[b] = b;
        for (std::size_t c = 0; c < b; ++c)
            if (groups[index[c]] == groups[index[b]]) {
                groupBit[b] = groupBit[c];
                break;
            }
    }
    std::vector<double>& sum = tables.Sum;
    std::vector<int>& cheapest = tables.Cheapest;
    std::vector<std::uint32_t>& groupsOf = tables.Groups;
    sum.assign(count, 0);
    cheapest.assign(count, -1);
    groupsOf.assign(count, 0);
    for (std::size_t s = 1; s < count; ++s) {
        const std::size_t low = s & (~s + 1);
        const auto bit = static_cast<std::size_t>(std::countr_zero(low));
        sum[s] = sum[s ^ low] + loads[index[bit]];
        groupsOf[s] = groupsOf[s ^ low] | (std::uint32_t{1} << groupBit[bit]);
        // A set can only fit when the set without its lowest load does.
        if (s == low || cheapest[s ^ low] >= 0)
            cheapest[s] = capacity.Cheapest(sum[s]);
    }

    std::vector<TCost>& best = tables.Best;
    std::vector<std::size_t>& block = tables.Block;
    best.assign(count, TCost{kNone, 0});
    block.assign(count, 0);
    best[0] = TCost{0, 0};
    for (std::size_t s = 1; s < count; ++s) {
        const std::size_t low = s & (~s + 1);
        const std::size_t rest = s ^ low;
        // Every subset of the rest, the empty one included, joined to low.
        for (std::size_t t = rest;; t = (t - 1) & rest) {
            const std::size_t part = t | low;
            const int r = cheapest[part];
            if (r >= 0 && best[s ^ part].Count != kNone) {
                const TCost candidate{
                    best[s ^ part].Count + 1,
                    best[s ^ part].Total + ratings[static_cast<std::size_t>(r)],
                    best[s ^ part].Parts +
                        static_cast<std::size_t>(std::popcount(groupsOf[part]))};
                if (best[s].Count == kNone || Preferred(candidate, best[s])) {
                    best[s] = candidate;
                    block[s] = part;
                }
            }
            if (t == 0)
                break;
        }
    }
    return best[count - 1];
}

// The supplies of the plan SolveExactly found, each carrying the sum the
// rule was asked about.
std::vector<TPlanSupply> ExactBins(const std::vector<std::size_t>& index, const TCapacity& capacity,
                                   const TExactTables& tables) {
    const std::size_t n = index.size();
    const std::size_t count = std::size_t{1} << n;
    std::vector<TPlanSupply> bins;
    for (std::size_t s = count - 1; s != 0;) {
        const std::size_t part = tables.Block[s];
        TPlanSupply bin;
        bin.Rating = capacity.Ratings()[static_cast<std::size_t>(tables.Cheapest[part])];
        bin.Load = tables.Sum[part];
        for (std::size_t b = 0; b < n; ++b)
            if (part & (std::size_t{1} << b))
                bin.Items.push_back(index[b]);
        bins.push_back(std::move(bin));
        s ^= part;
    }
    return bins;
}

// The leftmost open supply with room for a load, in O(log n): a tree over
// the supplies keeping the largest room below each node, grown as supplies
// are opened.
class TRoomTree {
public:
    void Set(std::size_t bin, double room) {
        while (bin >= FLeaves)
            Grow();
        std::size_t node = bin + FLeaves;
        FRoom[node] = room;
        for (node /= 2; node >= 1; node /= 2)
            FRoom[node] = std::max(FRoom[2 * node], FRoom[2 * node + 1]);
    }

    // The first supply whose room is at least Need, or kNone.
    std::size_t FirstWithRoom(double need) const {
        if (!(FRoom[1] >= need))
            return kNone;
        std::size_t node = 1;
        while (node < FLeaves)
            node = FRoom[2 * node] >= need ? 2 * node : 2 * node + 1;
        return node - FLeaves;
    }

private:
    std::size_t FLeaves = 1;
    std::vector<double> FRoom = std::vector<double>(2, -1);

    void Grow() {
        std::vector<double> room(4 * FLeaves, -1);
        std::copy(FRoom.begin() + static_cast<std::ptrdiff_t>(FLeaves), FRoom.end(),
                  room.begin() + static_cast<std::ptrdiff_t>(2 * FLeaves));
        FLeaves *= 2;
        FRoom = std::move(room);
        for (std::size_t node = FLeaves; node-- > 1;)
            FRoom[node] = std::max(FRoom[2 * node], FRoom[2 * node + 1]);
    }
};

// Each supply on the smallest rating that still carries its load.
void ShrinkRatings(std::vector<TPlanSupply>& bins, const TCapacity& capacity) {
    for (TPlanSupply& bin : bins) {
        const int r = capacity.Cheapest(bin.Load);
        if (r >= 0)
            bin.Rating = capacity.Ratings()[static_cast<std::size_t>(r)];
    }
}

// First-fit decreasing on the largest supply. The tree holds each supply's
// room left by the rule, so the supply it finds is the first the rule takes
// the load on.
std::vector<TPlanSupply> PackFirstFitDecreasing(const std::vector<double>& loads,
                                                const TCapacity& capacity) {
    // Heaviest first, equal loads in their order.
    std::vector<std::pair<double, std::size_t>> order;
    order.reserve(loads.size());
    for (std::size_t i = 0; i < loads.size(); ++i)
        order.emplace_back(-loads[i], i);
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return a.first < b.first || (a.first == b.first && a.second < b.second);
    });

    std::vector<TPlanSupply> bins;
    TRoomTree tree;
    for (const auto& heaviest : order) {
        const std::size_t item = heaviest.second;
        std::size_t bin = tree.FirstWithRoom(loads[item]);
        if (bin == kNone) {
            if (bins.size() > kMaxPlanSupplies)
                return bins; // the caller reports too many supplies
            bin = bins.size();
            bins.push_back(TPlanSupply{capacity.Largest(), 0, {}});
        }
        bins[bin].Items.push_back(item);
        bins[bin].Load += loads[item];
        tree.Set(bin, capacity.RoomLeft(bins[bin].Load));
    }
    return bins;
}

// Tries to empty the lightest supplies into the others, each taking what
// still fits the largest rating.
void EmptyLightSupplies(std::vector<TPlanSupply>& bins, const std::vector<double>& loads,
                        const TCapacity& capacity, TWorkBudget& budget) {
    std::vector<double> trial;
    std::vector<std::size_t> target;
    for (std::size_t attempt = 0; attempt < kMaxBinEmptyingTries && bins.size() > 1; ++attempt) {
        if (!budget.Spend(bins.size()))
            return;
        std::size_t lightest = 0;
        for (std::size_t b = 1; b < bins.size(); ++b)
            if (bins[b].Load < bins[lightest].Load)
                lightest = b;
        // The loads each supply would carry, summed as they will be kept.
        trial.clear();
        for (const TPlanSupply& bin : bins)
            trial.push_back(bin.Load);
        const std::vector<std::size_t>& moving = bins[lightest].Items;
        target.assign(moving.size(), kNone);
        for (std::size_t k = 0; k < moving.size(); ++k) {
            const double load = loads[moving[k]];
            for (std::size_t b = 0; b < bins.size() && target[k] == kNone; ++b) {
                if (!budget.Spend(1))
                    return;
                if (b != lightest && capacity.FitsLargest(trial[b] + load)) {
                    trial[b] += load;
                    target[k] = b;
                }
            }
            if (target[k] == kNone)
                return;
        }
        for (std::size_t k = 0; k < moving.size(); ++k)
            bins[target[k]].Items.push_back(moving[k]);
        for (std::size_t b = 0; b < bins.size(); ++b)
            bins[b].Load = trial[b];
        bins.erase(bins.begin() + static_cast<std::ptrdiff_t>(lightest));
    }
}

// The least sum of two ratings whose rooms together hold a load (a bound:
// the loads may not split that well), looked up among every pair of ratings
// sorted by room.
class TPairBound {
public:
    explicit TPairBound(const TCapacity& capacity) {
        const std::size_t m = capacity.Ratings().size();
        for (std::size_t r = 0; r < m; ++r)
            for (std::size_t q = r; q < m; ++q)
                FPairs.push_back({PairRoom(capacity, r, q),
                                  capacity.Ratings()[r] + capacity.Ratings()[q]});
        std::sort(FPairs.begin(), FPairs.end());
        // From the largest room down: the least rating among the rooms at
        // least this large.
        for (std::size_t i = FPairs.size() - 1; i-- > 0;)
            FPairs[i].second = std::min(FPairs[i].second, FPairs[i + 1].second);
    }

    // What two supplies of ratings r and q carry together, summed in any
    // order.
    static double PairRoom(const TCapacity& capacity, std::size_t r, std::size_t q) {
        return static_cast<double>(
            (static_cast<long double>(capacity.MostLoad(r)) + capacity.MostLoad(q)) *
            (1 + kBoundSlack));
    }

    double Least(double load) const {
        const auto at = std::lower_bound(
            FPairs.begin(), FPairs.end(), load,
            [](const std::pair<double, double>& pair, double value) { return pair.first < value; });
        return at == FPairs.end() ? std::numeric_limits<double>::infinity() : at->second;
    }

private:
    std::vector<std::pair<double, double>> FPairs; // room, rating
};

// Two supplies' loads, too many to weigh every split, put on two cheaper
// ratings if first-fit decreasing finds a way: each pair of ratings
// cheaper than Total, with room for Load, tried from the cheapest. Empty
// when none was found.
std::optional<std::array<TPlanSupply, 2>> CheaperTwo(std::vector<std::size_t> items,
                                                     const std::vector<double>& loads,
                                                     const TCapacity& capacity, double load,
                                                     double total, TWorkBudget& budget) {
    const std::vector<double>& ratings = capacity.Ratings();
    if (!budget.Spend(items.size() * (1 + static_cast<std::size_t>(std::bit_width(items.size())))))
        return std::nullopt;
    std::stable_sort(items.begin(), items.end(),
                     [&](std::size_t a, std::size_t b) { return loads[a] > loads[b]; });
    std::vector<std::pair<double, std::pair<std::size_t, std::size_t>>> pairs;
    for (std::size_t r = 0; r < ratings.size(); ++r)
        for (std::size_t q = r; q < ratings.size(); ++q)
            if (ratings[r] + ratings[q] < total && TPairBound::PairRoom(capacity, r, q) >= load)
                pairs.push_back({ratings[r] + ratings[q], {q, r}});
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [sum, pair] : pairs) {
        if (!budget.Spend(2 * items.size()))
            return std::nullopt;
        std::array<TPlanSupply, 2> two{TPlanSupply{ratings[pair.first], 0, {}},
                                       TPlanSupply{ratings[pair.second], 0, {}}};
        bool placed = true;
        for (std::size_t item : items) {
            TPlanSupply* into = nullptr;
            for (TPlanSupply& bin : two)
                if (capacity.Fits(bin.Load + loads[item], bin.Rating)) {
                    into = &bin;
                    break;
                }
            if (!into) {
                placed = false;
                break;
            }
            into->Items.push_back(item);
            into->Load += loads[item];
        }
        if (placed && !two[0].Items.empty() && !two[1].Items.empty())
            return two;
    }
    return std::nullopt;
}

// Two supplies at a time repacked exactly, while that makes the plan
// better: fewer supplies or a smaller total rating.
void RepackPairs(std::vector<TPlanSupply>& bins, const std::vector<double>& loads,
                 const std::vector<std::size_t>& groups, const TCapacity& capacity,
                 TWorkBudget& budget) {
    constexpr int kMaxSweeps = 2;
    const TPairBound pairBound(capacity);
    TExactTables tables;
    std::vector<std::size_t> both;
    std::size_t repacks = 0;
    std::size_t visits = 0;
    bool improved = true;
    for (int sweep = 0; sweep < kMaxSweeps && improved; ++sweep) {
        improved = false;
        for (std::size_t a = 0; a < bins.size(); ++a) {
            for (std::size_t b = a + 1; b < bins.size(); ++b) {
                if (++visits > kMaxPairVisits || repacks >= kMaxPairRepacks || !budget.Spend(1))
                    return;
                const std::size_t items = bins[a].Items.size() + bins[b].Items.size();
                const double load = bins[a].Load + bins[b].Load;
                const TCost before{2, bins[a].Rating + bins[b].Rating};
                // Together on one supply: the best a pair can do.
                if (capacity.FitsLargest(load)) {
                    if (!budget.Spend(bins[b].Items.size()))
                        return;
                    const int r = capacity.Cheapest(load);
                    bins[a].Items.insert(bins[a].Items.end(), bins[b].Items.begin(),
                                         bins[b].Items.end());
                    bins[a].Load = load;
                    bins[a].Rating = capacity.Ratings()[static_cast<std::size_t>(r)];
                    bins.erase(bins.begin() + static_cast<std::ptrdiff_t>(b));
                    --b;
                    improved = true;
                    continue;
                }
                // Still two supplies: two single loads stay as they are, each
                // on its cheapest rating; otherwise, unless two ratings that
                // carry the load together cost less, there is nothing to gain.
                if (items <= 2 || !(pairBound.Least(load) < before.Total))
                    continue;
                ++repacks;
                if (!budget.Spend(items))
                    return;
                both.assign(bins[a].Items.begin(), bins[a].Items.end());
                both.insert(both.end(), bins[b].Items.begin(), bins[b].Items.end());
                if (items > kPairRepackItems) {
                    if (auto two = CheaperTwo(both, loads, capacity, load, before.Total, budget)) {
                        bins[a] = std::move((*two)[0]);
                        bins[b] = std::move((*two)[1]);
                        improved = true;
                    }
                    continue;
                }
                if (!Better(SolveExactly(loads, groups, both, capacity, tables), before))
                    continue;
                std::vector<TPlanSupply> repacked = ExactBins(both, capacity, tables);
                improved = true;
                bins[a] = std::move(repacked[0]);
                if (repacked.size() == 2) {
                    bins[b] = std::move(repacked[1]);
                } else {
                    bins.erase(bins.begin() + static_cast<std::ptrdiff_t>(b));
                    --b;
                }
            }
        }
    }
}

// No plan carries the loads on fewer supplies: none carries more than the
// largest rating's most load.
std::size_t FewestSupplies(long double total, const TCapacity& capacity) {
    const long double fewest = std::ceil(total * (1 - kBoundSlack) / capacity.LargestMostLoad());
    return fewest > 1 ? static_cast<std::size_t>(fewest) : 1;
}

// The least total rating Count supplies can have when together they carry
// Total, each at most its rating's most load: no plan of Count supplies
// costs less. Counted as what smaller ratings save against Count supplies of
// the largest: each saves its difference in rating and gives up its
// difference in load carried, and no more load may be given up than Count
// supplies of the largest leave spare. Weighed exactly within a step
// budget; past it, the most any mix could save at the best saving per watt.
double LeastTotalRating(std::size_t count, long double total, const TCapacity& capacity) {
    const std::vector<double>& ratings = capacity.Ratings();
    const auto supplies = static_cast<long double>(count);
    const long double full = supplies * ratings.back();
    const long double spare = supplies * capacity.LargestMostLoad() - total * (1 - kBoundSlack);
    if (ratings.size() == 1 || !(spare > 0))
        return static_cast<double>(full);

    struct TSaving {
        long double Rating;
        long double Load;
    };
    std::vector<TSaving> savings; // the smallest rating, the largest saving, first
    for (std::size_t r = 0; r + 1 < ratings.size(); ++r)
        savings.push_back({static_cast<long double>(ratings.back()) - ratings[r],
                           static_cast<long double>(capacity.LargestMostLoad()) -
                               capacity.MostLoad(r)});
    // The best saving per watt given up among savings[j..]; two ratings
    // whose most loads are the same give up nothing.
    std::vector<long double> rate(savings.size() + 1, 0);
    for (std::size_t j = savings.size(); j-- > 0;)
        rate[j] = std::max(rate[j + 1], savings[j].Load > 0
                                            ? savings[j].Rating / savings[j].Load
                                            : std::numeric_limits<long double>::infinity());
    // The most savings[j..] can save on Left supplies giving up Room.
    const auto most = [&](std::size_t j, long double left, long double room) {
        const long double bySupplies = left * savings[j].Rating;
        return std::isfinite(rate[j]) ? std::min(bySupplies, room * rate[j]) : bySupplies;
    };

    long double best = 0;
    TWorkBudget budget(kMaxBoundSteps);
    const auto search = [&](const auto& self, std::size_t j, std::size_t left, long double room,
                            long double saved) -> void {
        if (!budget.Spend(1))
            return;
        best = std::max(best, saved);
        if (j == savings.size() || left == 0 ||
            !(saved + most(j, static_cast<long double>(left), room) > best))
            return;
        std::size_t take = left;
        if (savings[j].Load > 0)
            take = static_cast<std::size_t>(
                std::min(static_cast<long double>(left), std::floor(room / savings[j].Load)));
        for (std::size_t k = take + 1; k-- > 0 && !budget.Exhausted();)
            self(self, j + 1, left - k, room - static_cast<long double>(k) * savings[j].Load,
                 saved + static_cast<long double>(k) * savings[j].Rating);
    };
    search(search, 0, count, spare, 0.0L);
    if (budget.Exhausted())
        best = most(0, supplies, spare);
    return static_cast<double>(full - best);
}

// A heuristic plan is still the best one when it meets both lower bounds:
// no fewer supplies than the load fills at the largest rating, and no
// smaller total than that many supplies can have.
bool ProvedBest(const std::vector<TPlanSupply>& bins, const std::vector<double>& loads,
                const TCapacity& capacity) {
    long double total = 0;
    for (double load : loads)
        total += load;
    if (bins.size() != FewestSupplies(total, capacity))
        return false;
    const double least = LeastTotalRating(bins.size(), total, capacity);
    return !Better(TCost{bins.size(), least}, CostOf(bins));
}

} // namespace

void OrderSupplies(std::vector<TPlanSupply>& Bins) {
    for (TPlanSupply& bin : Bins)
        std::sort(bin.Items.begin(), bin.Items.end());
    std::sort(Bins.begin(), Bins.end(), [](const TPlanSupply& a, const TPlanSupply& b) {
        if (a.Rating != b.Rating)
            return a.Rating > b.Rating;
        return a.Items.front() < b.Items.front();
    });
}

TPacking PackGroupedLoads(const std::vector<double>& Loads, const std::vector<std::size_t>& Groups,
                          const TCapacity& Capacity) {
    TPacking packing;
    if (Loads.empty())
        return packing;
    if (Loads.size() <= kExactPlanItems) {
        std::vector<std::size_t> index(Loads.size());
        std::iota(index.begin(), index.end(), std::size_t{0});
        TExactTables tables;
        SolveExactly(Loads, Groups, index, Capacity, tables);
        packing.Bins = ExactBins(index, Capacity, tables);
        packing.Method = TPlanMethod::Exact;
    } else {
        packing.Bins = PackFirstFitDecreasing(Loads, Capacity);
        packing.Method = TPlanMethod::Heuristic;
        if (packing.Bins.size() <= kMaxPlanSupplies) {
            TWorkBudget budget(kMaxImprovementSteps);
            EmptyLightSupplies(packing.Bins, Loads, Capacity, budget);
            ShrinkRatings(packing.Bins, Capacity);
            RepackPairs(packing.Bins, Loads, Groups, Capacity, budget);
            if (ProvedBest(packing.Bins, Loads, Capacity))
                packing.Method = TPlanMethod::Exact;
        }
    }
    return packing;
}

} // namespace kandilor
