/*
 * Parses a transform list into a single matrix and offers the basic matrices and a stretch
 * measure. ParseSvgTransform reads one function at a time, MakeTransform turns its name and
 * arguments into a matrix, and the product builds up from left to right, so the rightmost function
 * acts on a point first. A matrix maps x to A*x + C*y + E and y to B*x + D*y + F. One malformed
 * function voids the whole list.
 */
#include "svg/SvgTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "svg/SvgNumbers.h"

namespace kandilor {

namespace {

double Radians(double Degrees) {
    return Degrees * std::numbers::pi / 180.0;
}

bool IsFinite(const TSvgMatrix& Matrix) {
    return std::isfinite(Matrix.A) && std::isfinite(Matrix.B) && std::isfinite(Matrix.C) &&
           std::isfinite(Matrix.D) && std::isfinite(Matrix.E) && std::isfinite(Matrix.F);
}

// The argument count is part of the match, and names are case-sensitive: translate with three
// numbers or "skewx" gives nothing.
std::optional<TSvgMatrix> MakeTransform(std::string_view Name, const std::vector<double>& Args) {
    const std::size_t count = Args.size();
    if (Name == "matrix" && count == 6) {
        return TSvgMatrix{Args[0], Args[1], Args[2], Args[3], Args[4], Args[5]};
    }
    if (Name == "translate" && (count == 1 || count == 2)) {
        return SvgTranslate(Args[0], count == 2 ? Args[1] : 0.0);
    }
    if (Name == "scale" && (count == 1 || count == 2)) {
        // A single factor serves both axes, whereas a single translate value leaves y at 0.
        return SvgScale(Args[0], count == 2 ? Args[1] : Args[0]);
    }
    if (Name == "rotate" && (count == 1 || count == 3)) {
        if (count == 1) {
            return SvgRotate(Args[0]);
        }
        // Moves the centre to the origin, turns, and moves it back. With rotate(90 10 0), the
        // point (11, 0) goes to (1, 0), then (0, 1), then (10, 1).
        return TSvgMatrix::Compose(
            SvgTranslate(Args[1], Args[2]),
            TSvgMatrix::Compose(SvgRotate(Args[0]), SvgTranslate(-Args[1], -Args[2])));
    }
    if (Name == "skewX" && count == 1) {
        return TSvgMatrix{1, 0, std::tan(Radians(Args[0])), 1, 0, 0};
    }
    if (Name == "skewY" && count == 1) {
        return TSvgMatrix{1, std::tan(Radians(Args[0])), 0, 1, 0, 0};
    }
    return std::nullopt;
}

} // namespace

TSvgMatrix SvgTranslate(double X, double Y) {
    return TSvgMatrix{1, 0, 0, 1, X, Y};
}

TSvgMatrix SvgScale(double X, double Y) {
    return TSvgMatrix{X, 0, 0, Y, 0, 0};
}

TSvgMatrix SvgRotate(double Degrees) {
    // Quarter turns exactly, so rotate(90) moves points without rounding dust.
    const double turns = Degrees / 90.0;
    // Infinity equals its own floor, so without the finite test it would reach the table index
    // below as NaN.
    if (std::isfinite(turns) && turns == std::floor(turns)) {
        static constexpr double kCos[] = {1, 0, -1, 0};
        static constexpr double kSin[] = {0, 1, 0, -1};
        // The inner fmod keeps the sign, so 4 is added and the remainder taken again to land in 0
        // to 3. For -90 degrees: -1, then 3, giving cosine 0 and sine -1.
        const auto quarter = static_cast<std::size_t>(std::fmod(std::fmod(turns, 4.0) + 4.0, 4.0));
        return TSvgMatrix{kCos[quarter], kSin[quarter], -kSin[quarter], kCos[quarter], 0, 0};
    }
    const double angle = Radians(Degrees);
    return TSvgMatrix{std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
}

// Computes the larger singular value: sum is half the sum of both squared stretches, spread half
// their difference. For scale(3 2), sum is 6.5, the determinant 6 and spread 2.5, so the result is
// the root of 9, which is 3.
double SvgMaxStretch(const TSvgMatrix& Matrix) {
    const double sum = 0.5 * (Matrix.A * Matrix.A + Matrix.B * Matrix.B + Matrix.C * Matrix.C +
                              Matrix.D * Matrix.D);
    const double determinant = Matrix.A * Matrix.D - Matrix.B * Matrix.C;
    // Equal stretches, as in a rotation, can round to just below zero, and the root would be NaN.
    const double spread = std::sqrt(std::max(0.0, sum * sum - determinant * determinant));
    return std::sqrt(sum + spread);
}

std::optional<TSvgMatrix> ParseSvgTransform(std::string_view Text) {
    TSvgScanner scanner(Text);
    TSvgMatrix result;
    scanner.SkipSpaces();
    while (!scanner.AtEnd()) {
        const std::string_view name = scanner.ReadWord();
        if (name.empty()) {
            return std::nullopt;
        }
        scanner.SkipSpaces();
        if (scanner.Peek() != '(') {
            return std::nullopt;
        }
        scanner.Advance();
        scanner.SkipSpaces();
        std::vector<double> args;
        while (scanner.Peek() != ')') {
            double value = 0;
            // No function takes more than six numbers, so a seventh fails at once. Empty brackets
            // pass this loop and are refused by MakeTransform.
            if (args.size() == 6 || !scanner.ReadNumber(value)) {
                return std::nullopt;
            }
            args.push_back(value);
            scanner.SkipSeparator();
        }
        scanner.Advance();
        const std::optional<TSvgMatrix> step = MakeTransform(name, args);
        if (!step) {
            return std::nullopt;
        }
        // The new step goes on the right: translate(10 0) scale(2) takes x = 1 to 2, then to 12.
        result = TSvgMatrix::Compose(result, *step);
        // Finite arguments can still overflow when multiplied, as scale(1e200) scale(1e200) does.
        if (!IsFinite(result)) {
            return std::nullopt;
        }
        scanner.SkipSeparator();
    }
    return result;
}

} // namespace kandilor
