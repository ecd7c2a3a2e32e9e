#pragma once
// Which power supplies to buy and which letters go on which. Every letter
// goes whole onto one supply. The rows of a letter too heavy for the largest
// supply are loads of the same search as the whole letters (a row too heavy
// by its runs, a run too heavy by modules, filling each piece, or by
// length), so the search decides which rows share a supply; the rows of a
// letter on one supply are one part of it. No supply carries more than its
// rating divided by (1 + reserve / 100), decided by LoadFits alone. The plan
// uses as few supplies as it can and, among plans with that many, the
// smallest total rating: exactly for up to kExactPlanItems loads, by
// first-fit decreasing with local improvement above that; such a plan counts
// as exact when it meets the lower bounds of both goals.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "geometry/LedGeometry.h"
#include "geometry/LedLetters.h"

namespace kandilor {

// A common series of constant-voltage LED supplies, in watts, offered in
// the same ratings at 5, 12 and 24 V by the usual makers.
inline const std::vector<double> kDefaultSupplyRatings{60, 100, 150, 200, 300, 350, 400};

inline constexpr std::size_t kExactPlanItems = 15;
inline constexpr std::size_t kMaxPlanSupplies = 10000;
inline constexpr std::size_t kMaxSupplyRatings = 64;
inline constexpr double kMaxSupplyRating = 10'000'000;

enum class TPlanMethod : std::uint8_t {
    Exact,     // every partition weighed (dynamic programming over subsets), or a
               // heuristic plan that meets the lower bounds of both goals
    Heuristic, // first-fit decreasing, then improved pairwise (merged, repacked
               // exactly, or moved onto two cheaper ratings)
};

// Where letters were cut, which says what an exact plan is exact over: the
// search weighs the letters that fit a supply whole and the rows of the
// others, and only what was cut before it is fixed.
enum class TPlanCut : std::uint8_t {
    None,       // every letter whole
    Rows,       // letters too heavy for the largest supply, between their rows
    InsideRows, // also a row too heavy for it, between its runs (and a run too
                // heavy by modules or length), before the search
    Lengths,    // paths too heavy for it, into equal lengths before the search
};

// One load on a supply: a whole letter (Parts 1) or part Part of Parts, the
// rows of the letter on that supply (with the pieces of a row too heavy
// alone; in path mode one of the path's equal lengths). Parts are numbered
// in row order, by the lowest row each holds.
struct TPlanItem {
    std::size_t Letter = 0; // index into the letters
    std::int32_t Part = 1;
    std::int32_t Parts = 1;
    std::int64_t Modules = 0; // module mode
    double Meters = 0;        // strip and path mode
    double Load = 0;          // watts, without the reserve
    friend bool operator==(const TPlanItem&, const TPlanItem&) = default;
};

struct TPlanSupply {
    double Rating = 0;              // watts
    double Load = 0;                // watts on it, without the reserve
    std::vector<std::size_t> Items; // into TSupplyPlan::Items, in letter order
    friend bool operator==(const TPlanSupply&, const TPlanSupply&) = default;
};

struct TSupplyPlan {
    std::vector<TPlanItem> Items;      // in letter order, parts in row order
    std::vector<TPlanSupply> Supplies; // largest rating first, then by first letter
    TPlanMethod Method = TPlanMethod::Exact;
    TPlanCut Cut = TPlanCut::None;
    double TotalRating = 0;
};

// A plan, or the reason there is none (one of the messages below).
struct TSupplyPlanResult {
    std::optional<TSupplyPlan> Plan;
    std::string Message;
};

inline constexpr const char* kPlanPieceTooLargeMessage =
    "Trafo planı yapılamadı: en büyük trafo tek bir modülü bile taşımıyor.";
inline constexpr const char* kPlanTooManySuppliesMessage =
    "Trafo planı yapılamadı: 10000’den fazla trafo gerekiyor. Daha büyük trafolar girin.";

// Ratings sorted, without duplicates, checked: each greater than zero and at
// most kMaxSupplyRating, at most kMaxSupplyRatings of them. Empty when the
// list cannot be used.
std::optional<std::vector<double>> NormalizeSupplyRatings(const std::vector<double>& Ratings);

// The plan for the letters of Layout. Consumption is watts per module
// (module mode) or per metre, Reserve percent, both already checked as the
// recalculation checks them (greater than zero, not negative). Letters that
// draw nothing need no supply and are left out. Ratings as returned by
// NormalizeSupplyRatings.
TSupplyPlanResult PlanSupplies(const TLedLayout& Layout, const std::vector<TLedLetter>& Letters,
                               TLedMode Mode, double Consumption, double Reserve,
                               const std::vector<double>& Ratings);

// The packing itself, for tests and benchmarks: bins of Ratings for Loads,
// each bin's load at most its rating / (1 + Reserve / 100). Every load must
// fit the largest rating. Bins hold indices into Loads.
struct TPacking {
    std::vector<TPlanSupply> Bins;
    TPlanMethod Method = TPlanMethod::Exact;
};
TPacking PackLoads(const std::vector<double>& Loads, const std::vector<double>& Ratings,
                   double Reserve);

// Whether any letter was cut into parts.
bool LettersCut(const TSupplyPlan& Plan);

// Whether Load may go on a supply of Rating with Reserve percent kept free.
bool LoadFits(double Load, double Rating, double Reserve);

} // namespace kandilor
