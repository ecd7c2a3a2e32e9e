#pragma once
// Letters too heavy for the largest supply cut into loads it carries: by
// their rows, a row too heavy by its runs, a run too heavy by modules
// (filling each piece) or by length (equal pieces). The packing then
// decides which of those loads share a supply; the loads of a letter on one
// supply are one part of it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "estimate/SupplyCapacity.h"
#include "estimate/SupplyPlan.h"
#include "geometry/LedGeometry.h"
#include "geometry/LedLetters.h"

namespace kandilor {

// One load of the search: a whole letter, a row of a letter too heavy for
// the largest supply, or a run or a piece of one where a row alone is too
// heavy (a piece of a path in path mode). Kept in letter order and, within a
// letter, in row order.
struct TUnit {
    std::size_t Letter = 0;
    std::size_t Row = 0; // numbered across the plan; the pieces of a row share it
    std::int64_t Modules = 0;
    double Meters = 0;
    double Load = 0;
};

// The loads of the letters: a letter that fits the largest supply whole, a
// letter too heavy by its rows, a row too heavy by its runs, a run too heavy
// by modules, filling each piece, or by length into equal pieces.
class TLetterCutter {
public:
    TLetterCutter(TLedMode Mode, double Consumption, const TCapacity& Capacity)
        : FMode(Mode), FConsumption(Consumption), FCapacity(Capacity) {}

    double LoadOf(std::int64_t Modules, double Meters) const {
        return FMode == lmModule ? static_cast<double>(Modules) * FConsumption
                                 : Meters * FConsumption;
    }

    bool Fits(double Load) const { return FCapacity.FitsLargest(Load); }

    // Adds the loads of one letter to Units; false with Message when the
    // letter cannot be carried at all.
    bool Add(const TLedLayout& Layout, const TLedLetter& Letter, std::size_t Index,
             std::vector<TUnit>& Units);

    const std::string& Message() const { return FMessage; }
    TLedMode Mode() const { return FMode; }

private:
    TLedMode FMode;
    double FConsumption;
    const TCapacity& FCapacity;
    std::int64_t FFullPieces = 0; // pieces of runs that fill a supply alone
    std::size_t FRow = 0;         // the row (or whole letter) whose loads are added
    std::string FMessage;

    static double RunMeters(const TLedRun& Run) { return (Run.Right - Run.Left) / 1000; }

    bool AddRun(const TLedRun& Run, std::size_t Index, std::vector<TUnit>& Units);
    // The most modules one supply carries, or 0 when not even one fits.
    // Runs hold at most a million modules, so no more are ever asked for.
    std::int64_t MostModules() const;
    // A run too heavy by its modules: pieces of as many modules as one
    // supply carries along the run, and what is left.
    bool AddModules(std::size_t Index, std::int64_t Modules, std::vector<TUnit>& Units);
    // A length cut into equal pieces, as few as carry it.
    bool AddLength(std::size_t Index, double Meters, std::vector<TUnit>& Units);
};

// The plan's parts and supplies from the packing of the units (Bins' Items
// index into Units): the units of a letter on one supply are one part of
// it, numbered in the order of their first unit, which is row order.
TSupplyPlan PlanOfParts(const std::vector<TUnit>& Units, const std::vector<TPlanSupply>& Bins,
                        const TLetterCutter& Cutter);

} // namespace kandilor
