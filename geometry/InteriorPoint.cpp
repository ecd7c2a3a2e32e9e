#include "geometry/InteriorPoint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace kandilor {

namespace {

// Horizontal lines tried across a body; enough to find the bowl of a B or
// the bar of an H, few enough for a sign of thousands of letters.
constexpr int kScanLines = 24;

bool Finite(const TBoundsMm& Box) {
    return std::isfinite(Box.Left) && std::isfinite(Box.Right) && std::isfinite(Box.Bottom) &&
           std::isfinite(Box.Top);
}

TPointMm BoxMiddle(const TBoundsMm& Box) {
    return {(Box.Left + Box.Right) / 2, (Box.Bottom + Box.Top) / 2};
}

// Where the closed outline of Contour crosses the line at Along, measured
// across it: horizontal lines (Vertical false) give x, vertical ones y.
void Crossings(const TContour& Contour, double Along, bool Vertical, std::vector<double>& Out) {
    const std::vector<TPointMm>& p = Contour.Points;
    const std::size_t n = p.size();
    if (n < 2)
        return;
    for (std::size_t i = 0; i < n; ++i) {
        const TPointMm& a = p[i];
        const TPointMm& b = p[(i + 1) % n];
        const double a0 = Vertical ? a.X : a.Y;
        const double b0 = Vertical ? b.X : b.Y;
        const double a1 = Vertical ? a.Y : a.X;
        const double b1 = Vertical ? b.Y : b.X;
        // Half-open on each edge, so a vertex on the line counts once.
        if ((a0 > Along) != (b0 > Along))
            Out.push_back(a1 + (Along - a0) * (b1 - a1) / (b0 - a0));
    }
}

// The runs inside one closed outline along a line, as pairs of ends.
std::vector<double> RunsOf(const TContour& Contour, double Along, bool Vertical) {
    std::vector<double> at;
    Crossings(Contour, Along, Vertical, at);
    std::erase_if(at, [](double V) { return !std::isfinite(V); });
    std::sort(at.begin(), at.end());
    if (at.size() % 2 != 0)
        at.pop_back();
    return at;
}

// The runs of the body's area along a line with every hole's runs taken
// out: a letter on a frame's counter is outside the frame, whatever the
// count of outlines crossed says.
std::vector<double> Runs(const TContour& Body, const std::vector<const TContour*>& Holes,
                         double Along, bool Vertical) {
    std::vector<std::pair<double, double>> holes;
    for (const TContour* hole : Holes) {
        const std::vector<double> h = RunsOf(*hole, Along, Vertical);
        for (std::size_t i = 0; i + 1 < h.size(); i += 2)
            holes.emplace_back(h[i], h[i + 1]);
    }
    std::sort(holes.begin(), holes.end());
    const std::vector<double> body = RunsOf(Body, Along, Vertical);
    std::vector<double> out;
    for (std::size_t i = 0; i + 1 < body.size(); i += 2) {
        double from = body[i];
        const double to = body[i + 1];
        for (const auto& [start, end] : holes) {
            if (end <= from)
                continue;
            if (start >= to)
                break;
            if (start > from) {
                out.push_back(from);
                out.push_back(start);
            }
            from = std::max(from, end);
            if (from >= to)
                break;
        }
        if (from < to) {
            out.push_back(from);
            out.push_back(to);
        }
    }
    return out;
}

} // namespace

TPointMm InteriorPoint(const TContour& Body, const std::vector<const TContour*>& Holes) {
    TBoundsMm box = Body.Bounds;
    if (!Finite(box))
        return {0, 0};
    const double height = box.Height();
    TPointMm best = BoxMiddle(box);
    double bestRoom = -1;
    if (!(height > 0) || Body.Points.size() < 3)
        return best;
    for (int k = 0; k < kScanLines; ++k) {
        const double y = box.Bottom + height * (k + 0.5) / kScanLines;
        const std::vector<double> across = Runs(Body, Holes, y, false);
        for (std::size_t i = 0; i + 1 < across.size(); i += 2) {
            const double width = across[i + 1] - across[i];
            if (!(width > 0) || width <= bestRoom)
                continue; // cannot beat the best: its room is at most its width
            const double x = (across[i] + across[i + 1]) / 2;
            const std::vector<double> up = Runs(Body, Holes, x, true);
            for (std::size_t j = 0; j + 1 < up.size(); j += 2) {
                if (!(up[j] <= y && y <= up[j + 1]))
                    continue;
                const double room = std::min(width, up[j + 1] - up[j]);
                if (room > bestRoom) {
                    bestRoom = room;
                    best = {x, (up[j] + up[j + 1]) / 2};
                }
            }
        }
    }
    return best;
}

TPointMm PathMidpoint(const TContour& Path) {
    const std::vector<TPointMm>& p = Path.Points;
    if (p.empty())
        return {0, 0};
    double total = 0;
    for (std::size_t i = 1; i < p.size(); ++i)
        total += std::hypot(p[i].X - p[i - 1].X, p[i].Y - p[i - 1].Y);
    if (!(total > 0) || !std::isfinite(total))
        return p.front();
    double left = total / 2;
    for (std::size_t i = 1; i < p.size(); ++i) {
        const double step = std::hypot(p[i].X - p[i - 1].X, p[i].Y - p[i - 1].Y);
        if (step >= left && step > 0) {
            const double t = left / step;
            return {p[i - 1].X + (p[i].X - p[i - 1].X) * t, p[i - 1].Y + (p[i].Y - p[i - 1].Y) * t};
        }
        left -= step;
    }
    return p.back();
}

} // namespace kandilor
