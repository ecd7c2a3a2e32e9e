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
bool Better(const TCost& A, const TCost& B) {
    if (A.Count != B.Count)
        return A.Count < B.Count;
    return A.Total < B.Total - 1e-9 * std::max(1.0, std::fabs(B.Total));
}

// Between plans equal by the goals, the one that cuts letters into fewer
// parts: fewer leads to wire from one letter to several supplies.
bool Preferred(const TCost& A, const TCost& B) {
    if (Better(A, B) || Better(B, A))
        return Better(A, B);
    return A.Parts < B.Parts;
}

TCost CostOf(const std::vector<TPlanSupply>& Bins) {
    TCost cost{Bins.size(), 0};
    for (const TPlanSupply& bin : Bins)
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
TCost SolveExactly(const std::vector<double>& Loads, const std::vector<std::size_t>& Groups,
                   const std::vector<std::size_t>& Index, const TCapacity& Capacity,
                   TExactTables& Tables) {
    const std::vector<double>& ratings = Capacity.Ratings();
    const std::size_t n = Index.size();
    const std::size_t count = std::size_t{1} << n;
    // The groups of the loads numbered from 0 here: at most n of them.
    std::vector<std::size_t> groupBit(n);
    for (std::size_t b = 0; b < n; ++b) {
        groupBit[b] = b;
        for (std::size_t c = 0; c < b; ++c)
            if (Groups[Index[c]] == Groups[Index[b]]) {
                groupBit[b] = groupBit[c];
                break;
            }
    }
    std::vector<double>& sum = Tables.Sum;
    std::vector<int>& cheapest = Tables.Cheapest;
    std::vector<std::uint32_t>& groupsOf = Tables.Groups;
    sum.assign(count, 0);
    cheapest.assign(count, -1);
    groupsOf.assign(count, 0);
    for (std::size_t s = 1; s < count; ++s) {
        const std::size_t low = s & (~s + 1);
        const auto bit = static_cast<std::size_t>(std::countr_zero(low));
        sum[s] = sum[s ^ low] + Loads[Index[bit]];
        groupsOf[s] = groupsOf[s ^ low] | (std::uint32_t{1} << groupBit[bit]);
        // A set can only fit when the set without its lowest load does.
        if (s == low || cheapest[s ^ low] >= 0)
            cheapest[s] = Capacity.Cheapest(sum[s]);
    }

    std::vector<TCost>& best = Tables.Best;
    std::vector<std::size_t>& block = Tables.Block;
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
                const TCost candidate{best[s ^ part].Count + 1,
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
std::vector<TPlanSupply> ExactBins(const std::vector<std::size_t>& Index, const TCapacity& Capacity,
                                   const TExactTables& Tables) {
    const std::size_t n = Index.size();
    const std::size_t count = std::size_t{1} << n;
    std::vector<TPlanSupply> bins;
    for (std::size_t s = count - 1; s != 0;) {
        const std::size_t part = Tables.Block[s];
        TPlanSupply bin;
        bin.Rating = Capacity.Ratings()[static_cast<std::size_t>(Tables.Cheapest[part])];
        bin.Load = Tables.Sum[part];
        for (std::size_t b = 0; b < n; ++b)
            if (part & (std::size_t{1} << b))
                bin.Items.push_back(Index[b]);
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
    void Set(std::size_t Bin, double Room) {
        while (Bin >= FLeaves)
            Grow();
        std::size_t node = Bin + FLeaves;
        FRoom[node] = Room;
        for (node /= 2; node >= 1; node /= 2)
            FRoom[node] = std::max(FRoom[2 * node], FRoom[2 * node + 1]);
    }

    // The first supply whose room is at least Need, or kNone.
    std::size_t FirstWithRoom(double Need) const {
        if (!(FRoom[1] >= Need))
            return kNone;
        std::size_t node = 1;
        while (node < FLeaves)
            node = FRoom[2 * node] >= Need ? 2 * node : 2 * node + 1;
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
void ShrinkRatings(std::vector<TPlanSupply>& Bins, const TCapacity& Capacity) {
    for (TPlanSupply& bin : Bins) {
        const int r = Capacity.Cheapest(bin.Load);
        if (r >= 0)
            bin.Rating = Capacity.Ratings()[static_cast<std::size_t>(r)];
    }
}

// First-fit decreasing on the largest supply. The tree holds each supply's
// room left by the rule, so the supply it finds is the first the rule takes
// the load on.
std::vector<TPlanSupply> PackFirstFitDecreasing(const std::vector<double>& Loads,
                                                const TCapacity& Capacity) {
    // Heaviest first, equal loads in their order.
    std::vector<std::pair<double, std::size_t>> order;
    order.reserve(Loads.size());
    for (std::size_t i = 0; i < Loads.size(); ++i)
        order.emplace_back(-Loads[i], i);
    std::sort(order.begin(), order.end(), [](const auto& A, const auto& B) {
        return A.first < B.first || (A.first == B.first && A.second < B.second);
    });

    std::vector<TPlanSupply> bins;
    TRoomTree tree;
    for (const auto& heaviest : order) {
        const std::size_t item = heaviest.second;
        std::size_t bin = tree.FirstWithRoom(Loads[item]);
        if (bin == kNone) {
            if (bins.size() > kMaxPlanSupplies)
                return bins; // the caller reports too many supplies
            bin = bins.size();
            bins.push_back(TPlanSupply{Capacity.Largest(), 0, {}});
        }
        bins[bin].Items.push_back(item);
        bins[bin].Load += Loads[item];
        tree.Set(bin, Capacity.RoomLeft(bins[bin].Load));
    }
    return bins;
}

// Tries to empty the lightest supplies into the others, each taking what
// still fits the largest rating.
void EmptyLightSupplies(std::vector<TPlanSupply>& Bins, const std::vector<double>& Loads,
                        const TCapacity& Capacity, TWorkBudget& Budget) {
    std::vector<double> trial;
    std::vector<std::size_t> target;
    for (std::size_t attempt = 0; attempt < kMaxBinEmptyingTries && Bins.size() > 1; ++attempt) {
        if (!Budget.Spend(Bins.size()))
            return;
        std::size_t lightest = 0;
        for (std::size_t b = 1; b < Bins.size(); ++b)
            if (Bins[b].Load < Bins[lightest].Load)
                lightest = b;
        // The loads each supply would carry, summed as they will be kept.
        trial.clear();
        for (const TPlanSupply& bin : Bins)
            trial.push_back(bin.Load);
        const std::vector<std::size_t>& moving = Bins[lightest].Items;
        target.assign(moving.size(), kNone);
        for (std::size_t k = 0; k < moving.size(); ++k) {
            const double load = Loads[moving[k]];
            for (std::size_t b = 0; b < Bins.size() && target[k] == kNone; ++b) {
                if (!Budget.Spend(1))
                    return;
                if (b != lightest && Capacity.FitsLargest(trial[b] + load)) {
                    trial[b] += load;
                    target[k] = b;
                }
            }
            if (target[k] == kNone)
                return;
        }
        for (std::size_t k = 0; k < moving.size(); ++k)
            Bins[target[k]].Items.push_back(moving[k]);
        for (std::size_t b = 0; b < Bins.size(); ++b)
            Bins[b].Load = trial[b];
        Bins.erase(Bins.begin() + static_cast<std::ptrdiff_t>(lightest));
    }
}

// The least sum of two ratings whose rooms together hold a load (a bound:
// the loads may not split that well), looked up among every pair of ratings
// sorted by room.
class TPairBound {
public:
    explicit TPairBound(const TCapacity& Capacity) {
        const std::size_t m = Capacity.Ratings().size();
        for (std::size_t r = 0; r < m; ++r)
            for (std::size_t q = r; q < m; ++q)
                FPairs.push_back(
                    {PairRoom(Capacity, r, q), Capacity.Ratings()[r] + Capacity.Ratings()[q]});
        std::sort(FPairs.begin(), FPairs.end());
        // From the largest room down: the least rating among the rooms at
        // least this large.
        for (std::size_t i = FPairs.size() - 1; i-- > 0;)
            FPairs[i].second = std::min(FPairs[i].second, FPairs[i + 1].second);
    }

    // What two supplies of ratings r and q carry together, summed in any
    // order.
    static double PairRoom(const TCapacity& Capacity, std::size_t R, std::size_t Q) {
        return static_cast<double>(
            (static_cast<long double>(Capacity.MostLoad(R)) + Capacity.MostLoad(Q)) *
            (1 + kBoundSlack));
    }

    double Least(double Load) const {
        const auto at = std::lower_bound(
            FPairs.begin(), FPairs.end(), Load,
            [](const std::pair<double, double>& Pair, double Value) { return Pair.first < Value; });
        return at == FPairs.end() ? std::numeric_limits<double>::infinity() : at->second;
    }

private:
    std::vector<std::pair<double, double>> FPairs; // room, rating
};

// Two supplies' loads, too many to weigh every split, put on two cheaper
// ratings if first-fit decreasing finds a way: each pair of ratings
// cheaper than Total, with room for Load, tried from the cheapest. Empty
// when none was found.
std::optional<std::array<TPlanSupply, 2>> CheaperTwo(std::vector<std::size_t> Items,
                                                     const std::vector<double>& Loads,
                                                     const TCapacity& Capacity, double Load,
                                                     double Total, TWorkBudget& Budget) {
    const std::vector<double>& ratings = Capacity.Ratings();
    if (!Budget.Spend(Items.size() * (1 + static_cast<std::size_t>(std::bit_width(Items.size())))))
        return std::nullopt;
    std::stable_sort(Items.begin(), Items.end(),
                     [&](std::size_t A, std::size_t B) { return Loads[A] > Loads[B]; });
    std::vector<std::pair<double, std::pair<std::size_t, std::size_t>>> pairs;
    for (std::size_t r = 0; r < ratings.size(); ++r)
        for (std::size_t q = r; q < ratings.size(); ++q)
            if (ratings[r] + ratings[q] < Total && TPairBound::PairRoom(Capacity, r, q) >= Load)
                pairs.push_back({ratings[r] + ratings[q], {q, r}});
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [sum, pair] : pairs) {
        if (!Budget.Spend(2 * Items.size()))
            return std::nullopt;
        std::array<TPlanSupply, 2> two{TPlanSupply{ratings[pair.first], 0, {}},
                                       TPlanSupply{ratings[pair.second], 0, {}}};
        bool placed = true;
        for (std::size_t item : Items) {
            TPlanSupply* into = nullptr;
            for (TPlanSupply& bin : two)
                if (Capacity.Fits(bin.Load + Loads[item], bin.Rating)) {
                    into = &bin;
                    break;
                }
            if (!into) {
                placed = false;
                break;
            }
            into->Items.push_back(item);
            into->Load += Loads[item];
        }
        if (placed && !two[0].Items.empty() && !two[1].Items.empty())
            return two;
    }
    return std::nullopt;
}

// Two supplies at a time repacked exactly, while that makes the plan
// better: fewer supplies or a smaller total rating.
void RepackPairs(std::vector<TPlanSupply>& Bins, const std::vector<double>& Loads,
                 const std::vector<std::size_t>& Groups, const TCapacity& Capacity,
                 TWorkBudget& Budget) {
    constexpr int kMaxSweeps = 2;
    const TPairBound pairBound(Capacity);
    TExactTables tables;
    std::vector<std::size_t> both;
    std::size_t repacks = 0;
    std::size_t visits = 0;
    bool improved = true;
    for (int sweep = 0; sweep < kMaxSweeps && improved; ++sweep) {
        improved = false;
        for (std::size_t a = 0; a < Bins.size(); ++a) {
            for (std::size_t b = a + 1; b < Bins.size(); ++b) {
                if (++visits > kMaxPairVisits || repacks >= kMaxPairRepacks || !Budget.Spend(1))
                    return;
                const std::size_t items = Bins[a].Items.size() + Bins[b].Items.size();
                const double load = Bins[a].Load + Bins[b].Load;
                const TCost before{2, Bins[a].Rating + Bins[b].Rating};
                // Together on one supply: the best a pair can do.
                if (Capacity.FitsLargest(load)) {
                    if (!Budget.Spend(Bins[b].Items.size()))
                        return;
                    const int r = Capacity.Cheapest(load);
                    Bins[a].Items.insert(Bins[a].Items.end(), Bins[b].Items.begin(),
                                         Bins[b].Items.end());
                    Bins[a].Load = load;
                    Bins[a].Rating = Capacity.Ratings()[static_cast<std::size_t>(r)];
                    Bins.erase(Bins.begin() + static_cast<std::ptrdiff_t>(b));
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
                if (!Budget.Spend(items))
                    return;
                both.assign(Bins[a].Items.begin(), Bins[a].Items.end());
                both.insert(both.end(), Bins[b].Items.begin(), Bins[b].Items.end());
                if (items > kPairRepackItems) {
                    if (auto two = CheaperTwo(both, Loads, Capacity, load, before.Total, Budget)) {
                        Bins[a] = std::move((*two)[0]);
                        Bins[b] = std::move((*two)[1]);
                        improved = true;
                    }
                    continue;
                }
                if (!Better(SolveExactly(Loads, Groups, both, Capacity, tables), before))
                    continue;
                std::vector<TPlanSupply> repacked = ExactBins(both, Capacity, tables);
                improved = true;
                Bins[a] = std::move(repacked[0]);
                if (repacked.size() == 2) {
                    Bins[b] = std::move(repacked[1]);
                } else {
                    Bins.erase(Bins.begin() + static_cast<std::ptrdiff_t>(b));
                    --b;
                }
            }
        }
    }
}

// No plan carries the loads on fewer supplies: none carries more than the
// largest rating's most load.
std::size_t FewestSupplies(long double Total, const TCapacity& Capacity) {
    const long double fewest = std::ceil(Total * (1 - kBoundSlack) / Capacity.LargestMostLoad());
    return fewest > 1 ? static_cast<std::size_t>(fewest) : 1;
}

// The least total rating Count supplies can have when together they carry
// Total, each at most its rating's most load: no plan of Count supplies
// costs less. Counted as what smaller ratings save against Count supplies of
// the largest: each saves its difference in rating and gives up its
// difference in load carried, and no more load may be given up than Count
// supplies of the largest leave spare. Weighed exactly within a step
// budget; past it, the most any mix could save at the best saving per watt.
double LeastTotalRating(std::size_t Count, long double Total, const TCapacity& Capacity) {
    const std::vector<double>& ratings = Capacity.Ratings();
    const auto supplies = static_cast<long double>(Count);
    const long double full = supplies * ratings.back();
    const long double spare = supplies * Capacity.LargestMostLoad() - Total * (1 - kBoundSlack);
    if (ratings.size() == 1 || !(spare > 0))
        return static_cast<double>(full);

    struct TSaving {
        long double Rating;
        long double Load;
    };
    std::vector<TSaving> savings; // the smallest rating, the largest saving, first
    for (std::size_t r = 0; r + 1 < ratings.size(); ++r)
        savings.push_back(
            {static_cast<long double>(ratings.back()) - ratings[r],
             static_cast<long double>(Capacity.LargestMostLoad()) - Capacity.MostLoad(r)});
    // The best saving per watt given up among savings[j..]; two ratings
    // whose most loads are the same give up nothing.
    std::vector<long double> rate(savings.size() + 1, 0);
    for (std::size_t j = savings.size(); j-- > 0;)
        rate[j] = std::max(rate[j + 1], savings[j].Load > 0
                                            ? savings[j].Rating / savings[j].Load
                                            : std::numeric_limits<long double>::infinity());
    // The most savings[j..] can save on Left supplies giving up Room.
    const auto most = [&](std::size_t J, long double Left, long double Room) {
        const long double bySupplies = Left * savings[J].Rating;
        return std::isfinite(rate[J]) ? std::min(bySupplies, Room * rate[J]) : bySupplies;
    };

    long double best = 0;
    TWorkBudget budget(kMaxBoundSteps);
    const auto search = [&](const auto& Self, std::size_t J, std::size_t Left, long double Room,
                            long double Saved) -> void {
        if (!budget.Spend(1))
            return;
        best = std::max(best, Saved);
        if (J == savings.size() || Left == 0 ||
            !(Saved + most(J, static_cast<long double>(Left), Room) > best))
            return;
        std::size_t take = Left;
        if (savings[J].Load > 0)
            take = static_cast<std::size_t>(
                std::min(static_cast<long double>(Left), std::floor(Room / savings[J].Load)));
        for (std::size_t k = take + 1; k-- > 0 && !budget.Exhausted();)
            Self(Self, J + 1, Left - k, Room - static_cast<long double>(k) * savings[J].Load,
                 Saved + static_cast<long double>(k) * savings[J].Rating);
    };
    search(search, 0, Count, spare, 0.0L);
    if (budget.Exhausted())
        best = most(0, supplies, spare);
    return static_cast<double>(full - best);
}

// A heuristic plan is still the best one when it meets both lower bounds:
// no fewer supplies than the load fills at the largest rating, and no
// smaller total than that many supplies can have.
bool ProvedBest(const std::vector<TPlanSupply>& Bins, const std::vector<double>& Loads,
                const TCapacity& Capacity) {
    long double total = 0;
    for (double load : Loads)
        total += load;
    if (Bins.size() != FewestSupplies(total, Capacity))
        return false;
    const double least = LeastTotalRating(Bins.size(), total, Capacity);
    return !Better(TCost{Bins.size(), least}, CostOf(Bins));
}

} // namespace

void OrderSupplies(std::vector<TPlanSupply>& Bins) {
    for (TPlanSupply& bin : Bins)
        std::sort(bin.Items.begin(), bin.Items.end());
    std::sort(Bins.begin(), Bins.end(), [](const TPlanSupply& A, const TPlanSupply& B) {
        if (A.Rating != B.Rating)
            return A.Rating > B.Rating;
        return A.Items.front() < B.Items.front();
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
