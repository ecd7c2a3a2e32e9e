/*
 * Turns the text of a d attribute into calls on a TSvgPathBuilder. Run walks the data command by
 * command, and Command reads the arguments of one letter through Numbers, makes them absolute and
 * draws the segment. The scanner's position is shared by all three, so whatever one of them reads
 * is gone for the next. A failure stops the walk at once and comes back as an offset, while
 * segments drawn before it stay in the builder.
 */
#include "svg/SvgPathData.h"

#include <array>

#include "svg/SvgNumbers.h"

namespace kandilor {

namespace {

bool IsCommand(char Character) {
    switch (Character) {
    case 'M':
    case 'm':
    case 'L':
    case 'l':
    case 'H':
    case 'h':
    case 'V':
    case 'v':
    case 'C':
    case 'c':
    case 'S':
    case 's':
    case 'Q':
    case 'q':
    case 'T':
    case 't':
    case 'A':
    case 'a':
    case 'Z':
    case 'z':
        return true;
    default:
        return false;
    }
}

// Mirrors a control point through the current point so that the next curve leaves in the direction
// the last one arrived: (30, 10) about (40, 40) gives (50, 70).
TSvgPoint Reflect(const TSvgPoint& Control, const TSvgPoint& About) {
    return TSvgPoint{2 * About.X - Control.X, 2 * About.Y - Control.Y};
}

class TPathReader {
public:
    TPathReader(std::string_view Data, TSvgPathBuilder& Builder, double Tolerance)
        : FScanner(Data), FBuilder(Builder), FTolerance(Tolerance) {}

    std::optional<std::size_t> Run();

private:
    bool Numbers(double* Values, std::size_t Count);
    bool Command(char Letter);

    TSvgScanner FScanner;
    TSvgPathBuilder& FBuilder;
    double FTolerance;
    // The reflected control point of S and T only follows a command of its own kind.
    TSvgPoint FLastCubicControl;
    TSvgPoint FLastQuadControl;
    bool FLastWasCubic = false;
    bool FLastWasQuad = false;
};

// Separators are skipped between numbers but not before the first, so the caller must have moved
// past whatever precedes it. On failure, Values may be partly filled and must not be drawn.
bool TPathReader::Numbers(double* Values, std::size_t Count) {
    for (std::size_t i = 0; i < Count; ++i) {
        if (i > 0) {
            FScanner.SkipSeparator();
        }
        if (!FScanner.ReadNumber(Values[i])) {
            return false;
        }
    }
    return true;
}

bool TPathReader::Command(char Letter) {
    const bool relative = Letter >= 'a' && Letter <= 'z';
    // Taken before anything is drawn: all points of a relative command, control points included,
    // count from where the command began and not from each other.
    const TSvgPoint current = FBuilder.Current();
    auto point = [&](double X, double Y) {
        return relative ? TSvgPoint{current.X + X, current.Y + Y} : TSvgPoint{X, Y};
    };
    std::array<double, 7> v{};
    bool cubic = false;
    bool quad = false;
    switch (Letter) {
    case 'M':
    case 'm':
        if (!Numbers(v.data(), 2)) {
            return false;
        }
        FBuilder.MoveTo(point(v[0], v[1]));
        break;
    case 'L':
    case 'l':
        if (!Numbers(v.data(), 2)) {
            return false;
        }
        FBuilder.LineTo(point(v[0], v[1]));
        break;
    case 'H':
    case 'h':
        if (!Numbers(v.data(), 1)) {
            return false;
        }
        FBuilder.LineTo(TSvgPoint{relative ? current.X + v[0] : v[0], current.Y});
        break;
    case 'V':
    case 'v':
        if (!Numbers(v.data(), 1)) {
            return false;
        }
        FBuilder.LineTo(TSvgPoint{current.X, relative ? current.Y + v[0] : v[0]});
        break;
    case 'C':
    case 'c': {
        if (!Numbers(v.data(), 6)) {
            return false;
        }
        // Kept in absolute coordinates, as a following S may be absolute or relative whatever this
        // command was.
        FLastCubicControl = point(v[2], v[3]);
        FBuilder.CubicTo(point(v[0], v[1]), FLastCubicControl, point(v[4], v[5]));
        cubic = true;
        break;
    }
    case 'S':
    case 's': {
        if (!Numbers(v.data(), 4)) {
            return false;
        }
        // Without a cubic just before, the first control point falls on the current point, as SVG
        // asks.
        const TSvgPoint first = FLastWasCubic ? Reflect(FLastCubicControl, current) : current;
        FLastCubicControl = point(v[0], v[1]);
        FBuilder.CubicTo(first, FLastCubicControl, point(v[2], v[3]));
        cubic = true;
        break;
    }
    case 'Q':
    case 'q':
        if (!Numbers(v.data(), 4)) {
            return false;
        }
        FLastQuadControl = point(v[0], v[1]);
        FBuilder.QuadTo(FLastQuadControl, point(v[2], v[3]));
        quad = true;
        break;
    case 'T':
    case 't':
        if (!Numbers(v.data(), 2)) {
            return false;
        }
        // The control point is stored even when it was not reflected, so a chain of T carries on
        // from it. After a lineto to P, the first T uses P itself and the second T mirrors P about
        // the first one's end.
        FLastQuadControl = FLastWasQuad ? Reflect(FLastQuadControl, current) : current;
        FBuilder.QuadTo(FLastQuadControl, point(v[0], v[1]));
        quad = true;
        break;
    case 'A':
    case 'a': {
        bool large = false;
        bool sweep = false;
        if (!Numbers(v.data(), 3)) {
            return false;
        }
        // SVG writes a flag as a single 0 or 1 that may touch what follows: in "a5 5 0 0110 20"
        // the flags are 0 and 1 and the end is 10, 20. Reading them as numbers would swallow 0110
        // whole.
        FScanner.SkipSeparator();
        if (!FScanner.ReadFlag(large)) {
            return false;
        }
        FScanner.SkipSeparator();
        if (!FScanner.ReadFlag(sweep)) {
            return false;
        }
        FScanner.SkipSeparator();
        if (!Numbers(v.data() + 3, 2)) {
            return false;
        }
        FBuilder.ArcTo(v[0], v[1], v[2], large, sweep, point(v[3], v[4]), FTolerance);
        break;
    }
    default: // 'Z', 'z'
        FBuilder.Close();
        break;
    }
    // Set after every successful command, so a command of another kind in between makes the next S
    // or T start without a reflection.
    FLastWasCubic = cubic;
    FLastWasQuad = quad;
    return true;
}

std::optional<std::size_t> TPathReader::Run() {
    FScanner.SkipSpaces();
    if (FScanner.AtEnd()) {
        return std::nullopt;
    }
    // Holds the last command as it was carried out. "M 0 0 10 0 10 10" stores M and then L, so the
    // third pair is a lineto as well. It stays '\0' until the first command, which has to be a
    // moveto.
    char previous = '\0';
    while (!FScanner.AtEnd()) {
        const std::size_t commandAt = FScanner.Position();
        char letter = FScanner.Peek();
        if (IsCommand(letter)) {
            FScanner.Advance();
            FScanner.SkipSpaces();
        } else if (FScanner.StartsNumber() && previous != '\0' && previous != 'Z' &&
                   previous != 'z') {
            // Repeated arguments repeat the command; after a moveto they are linetos.
            letter = previous == 'M' ? 'L' : previous == 'm' ? 'l' : previous;
        } else {
            // Neither a known letter nor a number that may repeat a command; numbers right after a
            // closepath end up here too, since it takes no arguments.
            return commandAt;
        }
        if (previous == '\0' && letter != 'M' && letter != 'm') {
            return commandAt;
        }
        if (!Command(letter)) {
            // Here the fault lies among the arguments, so the scanner's own position is reported
            // and not commandAt.
            return FScanner.Position();
        }
        previous = letter;
        FScanner.SkipSeparator();
    }
    return std::nullopt;
}

} // namespace

std::optional<std::size_t> ParseSvgPathData(std::string_view Data, TSvgPathBuilder& Builder,
                                            double Tolerance) {
    return TPathReader(Data, Builder, Tolerance).Run();
}

} // namespace kandilor
