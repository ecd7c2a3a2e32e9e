#pragma once
// A stand-in drawing through its model file and back, as the Windows
// servers receive it.

#include <string>

#include "drawing/DrawingModel.h"

namespace kandilor::fuzz {

// Empty when the two models answer every member alike: doubles to the bit,
// except that a NaN keeps only its sign.
std::string StandinModelDifference(const TDrawingModel& A, const TDrawingModel& B);

// Empty when Model written, read back and written again gives the same
// model and the same text; otherwise what differed.
std::string StandinRoundTripDifference(const TDrawingModel& Model);

} // namespace kandilor::fuzz
