#include "ui/SupplyPlan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>

namespace kandilor {

namespace {

// Loads are sums of products of doubles; a plan that fills a supply to the
// watt must not fail on the last bit of a sum taken in another order.
constexpr long double kFitTolerance = 1e-12L;

// Past this many loads in one pair the exact repacking of two supplies is
// no longer cheap.
constexpr std::size_t kPairRepackItems = 6;
constexpr std::size_t kMaxPairRepacks = 1000;
constexpr std::size_t kMaxPairVisits = 200'000;
constexpr std::size_t kMaxBinEmptyingTries = 50;

struct TCost {
    std::size_t Count = 0;
    double Total = 0;
};

bool Better(const TCost& a, const TCost& b) {
    if (a.Count != b.Count)
        return a.Count < b.Count;
    return a.Total < b.Total - 1e-9 * std::max(1.0, std::fabs(b.Total));
}

// The smallest rating (index into the ascending Ratings) that carries Load,
// or -1 when none does.
int CheapestRating(double load, const std::vector<double>& ratings, double reserve) {
    for (std::size_t r = 0; r < ratings.size(); ++r)
        if (LoadFits(load, ratings[r], reserve))
            return static_cast<int>(r);
    return -1;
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
    std::vector<TCost> Best;
    std::vector<std::size_t> Block;
};

// The best cost for the loads Index names; Tables then hold its blocks.
TCost SolveExactly(const std::vector<double>& loads, const std::vector<std::size_t>& index,
                   const std::vector<double>& ratings, double reserve, TExactTables& tables) {
    const std::size_t n = index.size();
    const std::size_t count = std::size_t{1} << n;
    std::vector<double>& sum = tables.Sum;
    std::vector<int>& cheapest = tables.Cheapest;
    sum.assign(count, 0);
    cheapest.assign(count, -1);
    for (std::size_t s = 1; s < count; ++s) {
        const std::size_t low = s & (~s + 1);
        const auto bit = static_cast<std::size_t>(std::countr_zero(low));
        sum[s] = sum[s ^ low] + loads[index[bit]];
        // A set can only fit when the set without its lowest load does.
        if (s == low || cheapest[s ^ low] >= 0)
            cheapest[s] = CheapestRating(sum[s], ratings, reserve);
    }

    constexpr std::size_t none = std::numeric_limits<std::size_t>::max();
    std::vector<TCost>& best = tables.Best;
    std::vector<std::size_t>& block = tables.Block;
    best.assign(count, TCost{none, 0});
    block.assign(count, 0);
    best[0] = TCost{0, 0};
    for (std::size_t s = 1; s < count; ++s) {
        const std::size_t low = s & (~s + 1);
        const std::size_t rest = s ^ low;
        // Every subset of the rest, the empty one included, joined to low.
        for (std::size_t t = rest;; t = (t - 1) & rest) {
            const std::size_t part = t | low;
            const int r = cheapest[part];
            if (r >= 0 && best[s ^ part].Count != none) {
                const TCost candidate{best[s ^ part].Count + 1,
                                      best[s ^ part].Total + ratings[static_cast<std::size_t>(r)]};
                if (best[s].Count == none || Better(candidate, best[s])) {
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

// The supplies of the plan SolveExactly found.
std::vector<TPlanSupply> ExactBins(const std::vector<double>& loads,
                                   const std::vector<std::size_t>& index,
                                   const std::vector<double>& ratings, const TExactTables& tables) {
    const std::size_t n = index.size();
    const std::size_t count = std::size_t{1} << n;
    const std::vector<std::size_t>& block = tables.Block;
    const std::vector<int>& cheapest = tables.Cheapest;
    std::vector<TPlanSupply> bins;
    for (std::size_t s = count - 1; s != 0;) {
        const std::size_t part = block[s];
        TPlanSupply bin;
        bin.Rating = ratings[static_cast<std::size_t>(cheapest[part])];
        for (std::size_t b = 0; b < n; ++b) {
            if (part & (std::size_t{1} << b)) {
                bin.Items.push_back(index[b]);
                bin.Load += loads[index[b]];
            }
        }
        bins.push_back(std::move(bin));
        s ^= part;
    }
    return bins;
}

// The leftmost open supply with room for a load, in O(log n): a tree over
// the supplies keeping the largest room below each node.
class TRoomTree {
public:
    explicit TRoomTree(std::size_t capacity) {
        while (Leaves < capacity)
            Leaves *= 2;
        Room.assign(2 * Leaves, -1);
    }

    void Set(std::size_t bin, double room) {
        std::size_t node = bin + Leaves;
        Room[node] = room;
        for (node /= 2; node >= 1; node /= 2)
            Room[node] = std::max(Room[2 * node], Room[2 * node + 1]);
    }

    // The first supply whose room is at least Need, or npos.
    std::size_t FirstWithRoom(double need) const {
        if (!(Room[1] >= need))
            return npos;
        std::size_t node = 1;
        while (node < Leaves)
            node = Room[2 * node] >= need ? 2 * node : 2 * node + 1;
        return node - Leaves;
    }

    static constexpr std::size_t npos = std::numeric_limits<std::size_t>::max();

private:
    std::size_t Leaves = 1;
    std::vector<double> Room;
};

// Each supply on the smallest rating that still carries its load.
void ShrinkRatings(std::vector<TPlanSupply>& bins, const std::vector<double>& ratings,
                   double reserve) {
    for (TPlanSupply& bin : bins) {
        const int r = CheapestRating(bin.Load, ratings, reserve);
        if (r >= 0)
            bin.Rating = ratings[static_cast<std::size_t>(r)];
    }
}

// First-fit decreasing on the largest supply.
std::vector<TPlanSupply> PackFirstFitDecreasing(const std::vector<double>& loads,
                                                const std::vector<double>& ratings,
                                                double reserve) {
    std::vector<std::size_t> order(loads.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return loads[a] > loads[b]; });

    const double largest = ratings.back();
    const double room =
        static_cast<double>(largest / (static_cast<long double>(reserve) / 100 + 1));
    std::vector<TPlanSupply> bins;
    TRoomTree tree(std::min(loads.size(), kMaxPlanSupplies + 1));
    for (std::size_t item : order) {
        std::size_t bin = tree.FirstWithRoom(loads[item]);
        // The tree's room is a difference; the rule itself decides.
        if (bin != TRoomTree::npos && !LoadFits(bins[bin].Load + loads[item], largest, reserve))
            bin = TRoomTree::npos;
        if (bin == TRoomTree::npos) {
            if (bins.size() > kMaxPlanSupplies)
                return bins; // the caller reports too many supplies
            bin = bins.size();
            bins.push_back(TPlanSupply{largest, 0, {}});
        }
        bins[bin].Items.push_back(item);
        bins[bin].Load += loads[item];
        tree.Set(bin, room - bins[bin].Load);
    }
    return bins;
}

// Tries to empty the lightest supplies into the others, each taking what
// still fits the largest rating.
void EmptyLightSupplies(std::vector<TPlanSupply>& bins, const std::vector<double>& loads,
                        const std::vector<double>& ratings, double reserve) {
    const double largest = ratings.back();
    for (std::size_t attempt = 0; attempt < kMaxBinEmptyingTries && bins.size() > 1; ++attempt) {
        std::size_t lightest = 0;
        for (std::size_t b = 1; b < bins.size(); ++b)
            if (bins[b].Load < bins[lightest].Load)
                lightest = b;
        std::vector<double> added(bins.size(), 0);
        std::vector<std::size_t> target(bins[lightest].Items.size(), 0);
        bool placed = true;
        for (std::size_t k = 0; k < bins[lightest].Items.size() && placed; ++k) {
            const double load = loads[bins[lightest].Items[k]];
            placed = false;
            for (std::size_t b = 0; b < bins.size(); ++b) {
                if (b == lightest || !LoadFits(bins[b].Load + added[b] + load, largest, reserve))
                    continue;
                added[b] += load;
                target[k] = b;
                placed = true;
                break;
            }
        }
        if (!placed)
            return;
        for (std::size_t k = 0; k < bins[lightest].Items.size(); ++k) {
            TPlanSupply& bin = bins[target[k]];
            bin.Items.push_back(bins[lightest].Items[k]);
            bin.Load += loads[bins[lightest].Items[k]]; // in the order it was checked
        }
        bins.erase(bins.begin() + static_cast<std::ptrdiff_t>(lightest));
    }
}

// The least sum of two ratings whose rooms together hold a load (a bound:
// the loads may not split that well), looked up among every pair of ratings
// sorted by room.
class TPairBound {
public:
    TPairBound(const std::vector<double>& ratings, double reserve) {
        const long double keep = static_cast<long double>(reserve) / 100 + 1;
        for (std::size_t r = 0; r < ratings.size(); ++r)
            for (std::size_t q = r; q < ratings.size(); ++q)
                Pairs.push_back({static_cast<double>((ratings[r] / keep + ratings[q] / keep) *
                                                     (1 + kFitTolerance)),
                                 ratings[r] + ratings[q]});
        std::sort(Pairs.begin(), Pairs.end());
        // From the largest room down: the least rating among the rooms at
        // least this large.
        for (std::size_t i = Pairs.size() - 1; i-- > 0;)
            Pairs[i].second = std::min(Pairs[i].second, Pairs[i + 1].second);
    }

    double Least(double load) const {
        const auto at = std::lower_bound(
            Pairs.begin(), Pairs.end(), load,
            [](const std::pair<double, double>& pair, double value) { return pair.first < value; });
        return at == Pairs.end() ? std::numeric_limits<double>::infinity() : at->second;
    }

private:
    std::vector<std::pair<double, double>> Pairs; // room, rating
};

// Two supplies' loads, too many to weigh every split, put on two cheaper
// ratings if first-fit decreasing finds a way: each pair of ratings
// cheaper than Total tried from the cheapest. Empty when none was found.
std::optional<std::array<TPlanSupply, 2>> CheaperTwo(std::vector<std::size_t> items,
                                                     const std::vector<double>& loads,
                                                     const std::vector<double>& ratings,
                                                     double reserve, double total) {
    std::stable_sort(items.begin(), items.end(),
                     [&](std::size_t a, std::size_t b) { return loads[a] > loads[b]; });
    std::vector<std::pair<double, std::pair<std::size_t, std::size_t>>> pairs;
    for (std::size_t r = 0; r < ratings.size(); ++r)
        for (std::size_t q = r; q < ratings.size(); ++q)
            if (ratings[r] + ratings[q] < total)
                pairs.push_back({ratings[r] + ratings[q], {q, r}});
    std::sort(pairs.begin(), pairs.end());
    for (const auto& [sum, pair] : pairs) {
        std::array<TPlanSupply, 2> two{TPlanSupply{ratings[pair.first], 0, {}},
                                       TPlanSupply{ratings[pair.second], 0, {}}};
        bool placed = true;
        for (std::size_t item : items) {
            TPlanSupply* into = nullptr;
            for (TPlanSupply& bin : two)
                if (LoadFits(bin.Load + loads[item], bin.Rating, reserve)) {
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
                 const std::vector<double>& ratings, double reserve) {
    constexpr int kMaxSweeps = 2;
    const TPairBound pairBound(ratings, reserve);
    TExactTables tables;
    std::vector<std::size_t> both;
    std::size_t repacks = 0;
    std::size_t visits = 0;
    bool improved = true;
    for (int sweep = 0; sweep < kMaxSweeps && improved; ++sweep) {
        improved = false;
        for (std::size_t a = 0; a < bins.size(); ++a) {
            for (std::size_t b = a + 1; b < bins.size(); ++b) {
                if (++visits > kMaxPairVisits || repacks >= kMaxPairRepacks)
                    return;
                const std::size_t items = bins[a].Items.size() + bins[b].Items.size();
                const double load = bins[a].Load + bins[b].Load;
                const TCost before{2, bins[a].Rating + bins[b].Rating};
                // Together on one supply: the best a pair can do.
                if (LoadFits(load, ratings.back(), reserve)) {
                    const int r = CheapestRating(load, ratings, reserve);
                    bins[a].Items.insert(bins[a].Items.end(), bins[b].Items.begin(),
                                         bins[b].Items.end());
                    bins[a].Load = load;
                    bins[a].Rating = ratings[static_cast<std::size_t>(r)];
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
                if (items > kPairRepackItems) {
                    ++repacks;
                    both.assign(bins[a].Items.begin(), bins[a].Items.end());
                    both.insert(both.end(), bins[b].Items.begin(), bins[b].Items.end());
                    if (auto two = CheaperTwo(both, loads, ratings, reserve, before.Total)) {
                        bins[a] = std::move((*two)[0]);
                        bins[b] = std::move((*two)[1]);
                        improved = true;
                    }
                    continue;
                }
                ++repacks;
                both.assign(bins[a].Items.begin(), bins[a].Items.end());
                both.insert(both.end(), bins[b].Items.begin(), bins[b].Items.end());
                if (!Better(SolveExactly(loads, both, ratings, reserve, tables), before))
                    continue;
                std::vector<TPlanSupply> repacked = ExactBins(loads, both, ratings, tables);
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

// The least total rating Count supplies can have when together they must
// carry Load: ratings tried in non-decreasing order, within a step budget.
// Empty when the budget ran out.
std::optional<double> LeastTotalRating(std::size_t count, double load,
                                       const std::vector<double>& ratings, double reserve) {
    constexpr std::size_t kMaxCount = 16;
    constexpr std::size_t kMaxSteps = 200'000;
    if (count == 0 || count > kMaxCount)
        return std::nullopt;
    const long double keep = static_cast<long double>(reserve) / 100 + 1;
    std::optional<double> best;
    std::size_t steps = 0;
    bool exhausted = false;
    // Chosen ratings so far: their sum and the load they carry.
    auto search = [&](auto&& self, std::size_t left, std::size_t from, double total,
                      long double room) -> void {
        if (exhausted || ++steps > kMaxSteps) {
            exhausted = true;
            return;
        }
        if (best && total >= *best)
            return;
        if (left == 0) {
            if (room * (1 + kFitTolerance) >= load)
                best = total;
            return;
        }
        for (std::size_t r = from; r < ratings.size(); ++r) {
            // Even the largest for the rest cannot carry the load: a larger
            // rating here is needed.
            if ((room + ratings[r] / keep + (left - 1) * (ratings.back() / keep)) *
                    (1 + kFitTolerance) <
                load)
                continue;
            self(self, left - 1, r, total + ratings[r], room + ratings[r] / keep);
        }
    };
    search(search, count, 0, 0.0, 0.0L);
    if (exhausted)
        return std::nullopt;
    return best;
}

// A heuristic plan is still the best one when it meets both lower bounds:
// no fewer supplies than the load fills at the largest rating, and no
// smaller total than that many supplies can have.
bool ProvedBest(const std::vector<TPlanSupply>& bins, const std::vector<double>& loads,
                const std::vector<double>& ratings, double reserve) {
    long double total = 0;
    for (double load : loads)
        total += load;
    const long double largestRoom =
        static_cast<long double>(ratings.back()) / (static_cast<long double>(reserve) / 100 + 1);
    const auto fewest =
        static_cast<std::size_t>(std::ceil(total / largestRoom * (1 - kFitTolerance)));
    if (bins.size() != std::max<std::size_t>(fewest, 1))
        return false;
    const std::optional<double> least =
        LeastTotalRating(bins.size(), static_cast<double>(total), ratings, reserve);
    return least && !Better(TCost{bins.size(), *least}, CostOf(bins));
}

// Largest rating first, then by the first load each carries.
void Order(std::vector<TPlanSupply>& bins) {
    for (TPlanSupply& bin : bins)
        std::sort(bin.Items.begin(), bin.Items.end());
    std::sort(bins.begin(), bins.end(), [](const TPlanSupply& a, const TPlanSupply& b) {
        if (a.Rating != b.Rating)
            return a.Rating > b.Rating;
        return a.Items.front() < b.Items.front();
    });
}

} // namespace

bool LettersCut(const TSupplyPlan& Plan) {
    return std::any_of(Plan.Items.begin(), Plan.Items.end(),
                       [](const TPlanItem& item) { return item.Parts > 1; });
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
    TPacking packing;
    if (Loads.empty())
        return packing;
    if (Loads.size() <= kExactPlanItems) {
        std::vector<std::size_t> index(Loads.size());
        std::iota(index.begin(), index.end(), std::size_t{0});
        TExactTables tables;
        SolveExactly(Loads, index, Ratings, Reserve, tables);
        packing.Bins = ExactBins(Loads, index, Ratings, tables);
        packing.Method = TPlanMethod::Exact;
    } else {
        packing.Bins = PackFirstFitDecreasing(Loads, Ratings, Reserve);
        packing.Method = TPlanMethod::Heuristic;
        if (packing.Bins.size() <= kMaxPlanSupplies) {
            EmptyLightSupplies(packing.Bins, Loads, Ratings, Reserve);
            ShrinkRatings(packing.Bins, Ratings, Reserve);
            RepackPairs(packing.Bins, Loads, Ratings, Reserve);
            if (ProvedBest(packing.Bins, Loads, Ratings, Reserve))
                packing.Method = TPlanMethod::Exact;
        }
    }
    Order(packing.Bins);
    return packing;
}

} // namespace kandilor

namespace kandilor {

namespace {

// The loads of the letters, a letter too heavy for the largest supply cut
// into pieces: whole rows while they fit, a row too heavy by its runs, a run
// too heavy by modules or by length.
class TLoadCutter {
public:
    TLoadCutter(TLedMode mode, double consumption, double largest, double reserve)
        : Mode(mode), Consumption(consumption), Largest(largest), Reserve(reserve) {}

    std::string Message;

    bool Fits(double load) const { return LoadFits(load, Largest, Reserve); }

    double LoadOf(std::int64_t modules, double meters) const {
        return Mode == lmModule ? static_cast<double>(modules) * Consumption : meters * Consumption;
    }

    // Adds the pieces of one letter to Items; false with Message when the
    // letter cannot be carried at all.
    bool Cut(const TLedLayout& layout, const TLedLetter& letter, std::size_t index,
             std::vector<TPlanItem>& items) {
        const std::size_t first = items.size();
        if (Mode == lmPath) {
            if (!CutLength(index, letter.Meters, items))
                return false;
        } else {
            TPlanItem piece{index, 0, 0, 0, 0, 0};
            const std::size_t end = letter.FirstRun + letter.RunCount;
            for (std::size_t r = letter.FirstRun; r < end;) {
                // One row: the runs at the same height.
                std::size_t rowEnd = r + 1;
                while (rowEnd < end && layout.Runs[rowEnd].Y == layout.Runs[r].Y)
                    ++rowEnd;
                std::int64_t rowModules = 0;
                double rowMeters = 0;
                for (std::size_t k = r; k < rowEnd; ++k) {
                    rowModules += layout.Runs[k].ModuleCount;
                    if (Mode == lmStrip)
                        rowMeters = RunMeters(layout.Runs[k]) + rowMeters;
                }
                if (Fits(LoadOf(piece.Modules + rowModules, piece.Meters + rowMeters))) {
                    Add(piece, rowModules, rowMeters);
                } else {
                    Close(piece, items);
                    if (Fits(LoadOf(rowModules, rowMeters))) {
                        Add(piece, rowModules, rowMeters);
                    } else {
                        for (std::size_t k = r; k < rowEnd; ++k)
                            if (!CutRun(layout.Runs[k], index, piece, items))
                                return false;
                    }
                }
                r = rowEnd;
            }
            Close(piece, items);
        }
        const auto parts = static_cast<std::int32_t>(items.size() - first);
        for (std::size_t k = first; k < items.size(); ++k) {
            items[k].Part = static_cast<std::int32_t>(k - first) + 1;
            items[k].Parts = parts;
        }
        return true;
    }

private:
    TLedMode Mode;
    double Consumption;
    double Largest;
    double Reserve;

    static double RunMeters(const TLedRun& run) { return (run.Right - run.Left) / 1000; }

    void Add(TPlanItem& piece, std::int64_t modules, double meters) const {
        piece.Modules += modules;
        piece.Meters = meters + piece.Meters;
        piece.Load = LoadOf(piece.Modules, piece.Meters);
    }

    static void Close(TPlanItem& piece, std::vector<TPlanItem>& items) {
        if (piece.Modules > 0 || piece.Meters > 0)
            items.push_back(piece);
        piece = TPlanItem{piece.Letter, 0, 0, 0, 0, 0};
    }

    // A run that fits joins the open piece or starts one; a run that does
    // not is cut into pieces of its own.
    bool CutRun(const TLedRun& run, std::size_t index, TPlanItem& piece,
                std::vector<TPlanItem>& items) {
        const std::int64_t modules = run.ModuleCount;
        const double meters = Mode == lmStrip ? RunMeters(run) : 0;
        if (Fits(LoadOf(piece.Modules + modules, piece.Meters + meters))) {
            Add(piece, modules, meters);
            return true;
        }
        if (Mode == lmStrip) {
            Close(piece, items);
            if (Fits(LoadOf(0, meters))) {
                Add(piece, 0, meters);
                return true;
            }
            return CutLength(index, meters, items);
        }
        // As many modules as one supply carries: the open piece is filled
        // up, then full pieces follow, and what is left stays open for the
        // next run.
        const double room = Largest / (Reserve / 100 + 1) / Consumption;
        std::int64_t per = room >= 1 ? static_cast<std::int64_t>(std::min(room, 1e9)) : 0;
        while (per > 0 && !Fits(LoadOf(per, 0)))
            --per;
        if (per == 0) {
            Message = kPlanPieceTooLargeMessage;
            return false;
        }
        if ((piece.Modules + modules) / per > static_cast<std::int64_t>(kMaxPlanSupplies)) {
            Message = kPlanTooManySuppliesMessage;
            return false;
        }
        for (std::int64_t left = modules; left > 0;) {
            if (piece.Modules >= per)
                Close(piece, items);
            const std::int64_t take = std::min(left, per - piece.Modules);
            Add(piece, take, 0);
            left -= take;
        }
        return true;
    }

    // A length cut into equal pieces, as few as carry it.
    bool CutLength(std::size_t index, double meters, std::vector<TPlanItem>& items) {
        if (Fits(LoadOf(0, meters))) {
            items.push_back(TPlanItem{index, 0, 0, 0, meters, LoadOf(0, meters)});
            return true;
        }
        const double room = Largest / (Reserve / 100 + 1);
        double pieces = std::ceil(LoadOf(0, meters) / room);
        // Also refuses an infinite or not-a-number length.
        if (!(pieces <= kMaxPlanSupplies)) {
            Message = kPlanTooManySuppliesMessage;
            return false;
        }
        while (!Fits(LoadOf(0, meters / pieces)))
            ++pieces;
        if (pieces > kMaxPlanSupplies) {
            Message = kPlanTooManySuppliesMessage;
            return false;
        }
        const double each = meters / pieces;
        for (double p = 0; p < pieces; ++p)
            items.push_back(TPlanItem{index, 0, 0, 0, each, LoadOf(0, each)});
        return true;
    }
};

} // namespace

TSupplyPlanResult PlanSupplies(const TLedLayout& Layout, const std::vector<TLedLetter>& Letters,
                               TLedMode Mode, double Consumption, double Reserve,
                               const std::vector<double>& Ratings) {
    TSupplyPlanResult result;
    TLoadCutter cutter(Mode, Consumption, Ratings.back(), Reserve);
    // A module heavier than the largest supply cannot go anywhere.
    if (Mode == lmModule && !cutter.Fits(cutter.LoadOf(1, 0)) &&
        std::any_of(Letters.begin(), Letters.end(),
                    [](const TLedLetter& letter) { return letter.Modules > 0; })) {
        result.Message = kPlanPieceTooLargeMessage;
        return result;
    }
    // More load than the most supplies a plan may hold carry: said before
    // any letter is cut, which also bounds the pieces of the cut letters.
    long double total = 0;
    for (const TLedLetter& letter : Letters)
        total += cutter.LoadOf(letter.Modules, letter.Meters);
    const long double room =
        static_cast<long double>(Ratings.back()) / (static_cast<long double>(Reserve) / 100 + 1);
    if (!(total <= room * kMaxPlanSupplies)) {
        result.Message = kPlanTooManySuppliesMessage;
        return result;
    }

    TSupplyPlan plan;
    for (std::size_t l = 0; l < Letters.size(); ++l) {
        const TLedLetter& letter = Letters[l];
        const double load = cutter.LoadOf(letter.Modules, letter.Meters);
        // A letter without modules or length needs no supply.
        if (!(load > 0))
            continue;
        if (cutter.Fits(load)) {
            plan.Items.push_back(TPlanItem{l, 1, 1, letter.Modules, letter.Meters, load});
        } else if (!cutter.Cut(Layout, letter, l, plan.Items)) {
            result.Message = cutter.Message;
            return result;
        }
    }

    std::vector<double> loads;
    loads.reserve(plan.Items.size());
    for (const TPlanItem& item : plan.Items)
        loads.push_back(item.Load);
    TPacking packing = PackLoads(loads, Ratings, Reserve);
    if (packing.Bins.size() > kMaxPlanSupplies) {
        result.Message = kPlanTooManySuppliesMessage;
        return result;
    }
    plan.Supplies = std::move(packing.Bins);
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
