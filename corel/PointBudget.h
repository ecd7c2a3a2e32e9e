#pragma once
// How many flattened points one reading of the selection may hold. A cubic
// alone may halve into 65,536 points, so a few hundred curves with wild
// control points would otherwise fill the machine's memory before the
// layout ever sees them. The budget ends such a read with a message that
// says what to do; every drawing below it reads exactly as without it.

#include <cstddef>

#include "corel/CorelSelection.h"

namespace kandilor {

// 4 million points are 64 MB of contours, and some fifty times what the
// largest real signs flatten into (a hundred letters of a few thousand
// points each); the whole read, layout and preview then stay well under a
// gigabyte.
inline constexpr std::size_t kMaxReadPoints = 4'000'000;

inline constexpr const char* kTooManyPointsMessage =
    "Seçimdeki eğriler çok fazla noktaya ayrışıyor. Daha az nesne seçin veya eğrileri "
    "CorelDRAW’da sadeleştirin.";

// The read's own limit was passed; a plain error of the reader, never
// absorbed as one shape's failure.
class ECorelReadLimitError : public ECorelSelectionError {
public:
    using ECorelSelectionError::ECorelSelectionError;
};

class TPointBudget {
public:
    explicit TPointBudget(std::size_t Points = kMaxReadPoints) : FLeft(Points) {}

    // Raises ECorelReadLimitError when Pending points (of the contour being
    // built) no longer fit what is left.
    void Check(std::size_t Pending) const {
        if (Pending > FLeft)
            throw ECorelReadLimitError(kTooManyPointsMessage);
    }
    // A kept contour's points are spent for the rest of the read.
    void Spend(std::size_t Points) {
        Check(Points);
        FLeft -= Points;
    }
    std::size_t Left() const { return FLeft; }

private:
    std::size_t FLeft;
};

} // namespace kandilor
