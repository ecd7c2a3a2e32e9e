#include "preview/SheetLetterNumbers.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace kandilor::sheet {

namespace {

// Rows of letter numbers under the preview, at most.
constexpr std::size_t kMaxCalloutRows = 2;

struct TDisc {
    double X, Y, R;
};

bool Collides(const std::vector<TDisc>& Placed, double X, double Y, double R) {
    return std::any_of(Placed.begin(), Placed.end(), [&](const TDisc& D) {
        return std::hypot(D.X - X, D.Y - Y) < D.R + R + 0.5;
    });
}

void Disc(TPageWriter& W, const std::string& Number, double X, double Y, double R,
          const TSheetFont& Font) {
    W.Ops().push_back(TSheetDiscOp{X, Y, R, kWhite, kAccent, 0.6});
    const double width = W.Width(Number, Font);
    W.Text(Number, X - width / 2, Y + Font.Size * 0.36, Font, kInk);
}

double Radius(TPageWriter& W, const std::string& Number, const TSheetFont& Font) {
    return std::max(W.Width(Number, Font) / 2, Font.Size * 0.37) + Font.Size * 0.34;
}

} // namespace

void SetLetterNumbers(TPageWriter& W, const std::vector<TSheetLabel>& Labels, double Top,
                      double Height, double Scale) {
    const double left = kMargin;
    std::vector<TDisc> placed;
    std::vector<std::size_t> outside;
    struct TInPlace {
        std::size_t Label;
        double X, Y, R;
        TSheetFont Font;
    };
    std::vector<TInPlace> inPlace;
    for (std::size_t i = 0; i < Labels.size(); ++i) {
        const TSheetLabel& label = Labels[i];
        const double x = left + label.AnchorX * Scale;
        const double y = Top + label.AnchorY * Scale;
        if (!std::isfinite(x) || !std::isfinite(y))
            continue;
        const double boxWidth = (label.Box.Right - label.Box.Left) * Scale;
        const double boxHeight = (label.Box.Bottom - label.Box.Top) * Scale;
        const double r = Radius(W, label.Text, kLabelFont);
        const bool fits = boxWidth >= 1.6 * r && boxHeight >= 1.6 * r && x - r >= left &&
                          x + r <= left + kContentWidth && y - r >= Top && y + r <= Top + Height;
        if (fits && !Collides(placed, x, y, r)) {
            placed.push_back({x, y, r});
            inPlace.push_back({i, x, y, r, kLabelFont});
        } else {
            outside.push_back(i);
        }
    }

    // Numbers that did not fit on their letters, in rows under the
    // preview, in the order of their letters from left to right.
    if (!outside.empty()) {
        std::sort(outside.begin(), outside.end(), [&](std::size_t A, std::size_t B) {
            return Labels[A].AnchorX < Labels[B].AnchorX;
        });
        double r = 0;
        for (std::size_t i : outside)
            r = std::max(r, Radius(W, Labels[i].Text, kLabelFont));
        const double step = 2 * r + 4;
        const auto perRow =
            std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(kContentWidth / step)));
        // More than the rows under the preview hold (a sign of hundreds of
        // small letters, where leader lines would only tangle): every
        // number is set small on its own letter.
        if (outside.size() > perRow * kMaxCalloutRows) {
            for (const std::size_t i : outside) {
                const TSheetLabel& label = Labels[i];
                const double x = left + label.AnchorX * Scale;
                const double y = Top + label.AnchorY * Scale;
                inPlace.push_back(
                    {i, x, y, Radius(W, label.Text, kSmallLabelFont), kSmallLabelFont});
            }
            outside.clear();
        }
        const std::size_t rows = (outside.size() + perRow - 1) / perRow;
        // The numbers go round the rows in their letters' order, and each
        // sits as near under its letter as its neighbours in the row leave
        // room for, so the leader lines stay short and hardly cross.
        const double rowTop = W.Y + 6;
        const double leftmost = kMargin + r;
        const double rightmost = kMargin + kContentWidth - r;
        std::vector<double> xs(outside.size());
        for (std::size_t row = 0; row < rows; ++row) {
            std::vector<std::size_t> members;
            for (std::size_t k = row; k < outside.size(); k += rows)
                members.push_back(k);
            // Rightwards from each letter as far as the one before needs,
            // then back from the right edge where the row ran past it.
            for (std::size_t m = 0; m < members.size(); ++m) {
                const double wanted = std::clamp(left + Labels[outside[members[m]]].AnchorX * Scale,
                                                 leftmost, rightmost);
                xs[members[m]] = m == 0 ? wanted : std::max(wanted, xs[members[m - 1]] + step);
            }
            for (std::size_t m = members.size(); m-- > 0;) {
                const double limit =
                    m + 1 == members.size() ? rightmost : xs[members[m + 1]] - step;
                xs[members[m]] = std::min(xs[members[m]], limit);
            }
        }
        auto place = [&](std::size_t K) {
            return std::pair{xs[K], rowTop + r + static_cast<double>(K % rows) * step};
        };
        for (std::size_t k = 0; k < outside.size(); ++k) {
            const auto [x, y] = place(k);
            const TSheetLabel& label = Labels[outside[k]];
            const double ax = left + label.AnchorX * Scale;
            const double ay = Top + label.AnchorY * Scale;
            W.Ops().push_back(TSheetLineOp{x, y - r, ax, ay, 0.4, kAccent});
            W.Ops().push_back(TSheetDiscOp{ax, ay, 1.4, kWhite, kAccent, 0.5});
        }
        for (std::size_t k = 0; k < outside.size(); ++k) {
            const auto [x, y] = place(k);
            Disc(W, Labels[outside[k]].Text, x, y, r, kLabelFont);
        }
        W.Y = rowTop + static_cast<double>(rows) * step;
    }
    // The numbers on the letters go over the leader lines.
    for (const TInPlace& label : inPlace) {
        const std::string& number = Labels[label.Label].Text;
        if (label.Font == kSmallLabelFont) {
            // Crowded: the number alone, which covers less of the letters.
            W.Text(number, label.X - W.Width(number, label.Font) / 2,
                   label.Y + label.Font.Size * 0.36, label.Font, kInk);
        } else {
            Disc(W, number, label.X, label.Y, label.R, label.Font);
        }
    }
}

} // namespace kandilor::sheet
