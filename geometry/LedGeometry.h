#pragma once
// Millimetre geometry and LED layout results. Coordinates are millimetres,
// x to the right, y upwards, as CorelDRAW keeps them.

#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <vector>

namespace kandilor {

struct TPointMm {
    double X = 0;
    double Y = 0;

    static TPointMm Create(double AX, double AY) { return TPointMm{AX, AY}; }
    friend bool operator==(const TPointMm&, const TPointMm&) = default;
};

// Field order Left, Bottom, Right, Top: the y axis points up.
struct TBoundsMm {
    double Left = 0;
    double Bottom = 0;
    double Right = 0;
    double Top = 0;

    void Include(const TPointMm& Point);
    double Width() const { return Right - Left; }
    double Height() const { return Top - Bottom; }
    friend bool operator==(const TBoundsMm&, const TBoundsMm&) = default;
};

// One flattened sub-path. LengthMm is the length CorelDRAW measured for the
// sub-path, not the length of the polyline.
struct TContour {
    std::vector<TPointMm> Points;
    bool Closed = false;
    double LengthMm = 0;
    TBoundsMm Bounds;

    // Sets Bounds to the box of Points; a contour without points keeps the
    // zero box instead of reading past the end.
    void MeasureBounds();
    friend bool operator==(const TContour&, const TContour&) = default;
};

// The contours of one selected object, and a drawing of such shapes, in the
// order they were read; the layout's run order and tie-breaks follow it.
using TShape = std::vector<TContour>;
using TDrawing = std::vector<TShape>;

enum TLedMode : std::uint8_t {
    lmModule = 0, // module LEDs on rows inside letters, counted
    lmStrip = 1,  // strip LED on rows inside letters, in metres
    lmPath = 2,   // neon or hose along every path, in metres
};

// One horizontal piece of a row inside one letter.
struct TLedRun {
    double Left = 0;
    double Right = 0;
    double Y = 0;
    std::int32_t ModuleCount = 0;
    friend bool operator==(const TLedRun&, const TLedRun&) = default;
};

struct TLedLayout {
    std::vector<TLedRun> Runs;
    std::int64_t Modules = 0; // up to 100000 runs x 1000000 modules
    double Meters = 0;
    std::int32_t SkippedOpenPaths = 0;
    friend bool operator==(const TLedLayout&, const TLedLayout&) = default;
};

// A spacing the mode uses is not positive.
class EArgumentException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The drawing needs more rows, modules or runs than a layout may hold.
class ERangeError : public std::range_error {
public:
    using std::range_error::range_error;
};

// The box over the stored Bounds of every contour; (0, 0, 0, 0) when the
// drawing has no contour. The origin is not part of the result unless a
// contour covers it.
TBoundsMm DrawingBounds(const TDrawing& Drawing);

// Lengths summed along the paths (lmPath), or rows and runs laid inside the
// closed letters (lmModule, lmStrip). Raises EArgumentException for a spacing
// the mode uses that is not positive, ERangeError when a limit is passed;
// either way no layout is returned.
TLedLayout BuildLayout(const TDrawing& Drawing, TLedMode Mode, double ModulePitch, double RowPitch);

inline constexpr const char* kPitchesNotPositiveMessage =
    "Yerleşim aralıkları sıfırdan büyük olmalı.";
inline constexpr const char* kTooManyRowsMessage = "Çizim boyutuna göre sıra aralığını artırın.";
inline constexpr const char* kTooManyModulesMessage =
    "Çizim boyutuna göre modül aralığını artırın.";
inline constexpr const char* kTooManyRunsMessage =
    "Daha az nesne seçin veya sıra aralığını artırın.";

inline constexpr std::int32_t kMaxRowsPerLetter = 100000;
inline constexpr std::int32_t kMaxModulesPerRun = 1000000;
inline constexpr std::size_t kMaxRuns = 100000;

std::ostream& operator<<(std::ostream& Out, const TPointMm& Point);
std::ostream& operator<<(std::ostream& Out, const TBoundsMm& Bounds);
std::ostream& operator<<(std::ostream& Out, const TLedRun& Run);

} // namespace kandilor
