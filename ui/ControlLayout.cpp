// Placement of the window's controls: the alignment of docked panels, the
// anchors of the rest, all lengths scaled to the screen's resolution.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/ControlTable.h"

namespace kandilor {

namespace {

// Lengths are worked in 64 bits so that no client size can overflow them.
struct TBox {
    // Edges are relative to the client area of the control's parent, not to the window.
    std::int64_t Left = 0;
    std::int64_t Top = 0;
    std::int64_t Right = 0;
    std::int64_t Bottom = 0;
};

struct TSize64 {
    std::int64_t Width = 0;
    std::int64_t Height = 0;
};

// Values beyond 32 bits stop at the limit and do not wrap: 3,000,000,000 becomes 2,147,483,647.
std::int32_t Clamp32(std::int64_t Value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        Value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// One run over the control table. Boxes and client sizes share the table's indexes, so entry i of
// each belongs to control i. Measure and Reference are kept by reference and pointer, and must
// outlive the arranger.
class TArranger {
public:
    TArranger(std::int32_t Dpi, const TMeasureLabel& Measure, const std::vector<TSize64>* Reference)
        : FDpi(Dpi), FMeasure(Measure), FReference(Reference), FControls(CalculatorControls()),
          FBoxes(FControls.size()), FClientSizes(FControls.size()) {}

    // Places the children of Parent, then calls itself for each child panel with the size that
    // panel has just received. The parent names in the table must form a tree: a panel inside
    // itself would never end the recursion.
    void Arrange(std::string_view Parent, TSize64 Size, TSize64 ReferenceSize) {
        const TEdges padding = PaddingOf(Parent);
        TBox free{padding.Left, padding.Top, Size.Width - padding.Right,
                  Size.Height - padding.Bottom};
        // The order decides who gets the corners: top and bottom panels span the full width, left
        // ones take the height between them, and the client child gets what remains. Within one
        // alignment the table order counts.
        for (TAlign align : {TAlign::Top, TAlign::Bottom, TAlign::Left, TAlign::Client})
            for (std::size_t i : ChildrenOf(Parent, align))
                Dock(i, align, free);
        // Anchored children ignore the area left by docking; their table position counts from the
        // parent's client corner.
        for (std::size_t i : ChildrenOf(Parent, TAlign::None))
            Anchor(i, Size, ReferenceSize);

        for (std::size_t i : ChildrenOf(Parent, std::nullopt)) {
            if (FControls[i].Kind != TControlKind::Panel)
                continue;
            const TSize64 own = FClientSizes[i];
            // The starting run has no reference, so each panel is compared with itself and the
            // anchors move nothing.
            const TSize64 reference = FReference ? (*FReference)[i] : own;
            Arrange(FControls[i].Name, own, reference);
        }
    }

    const std::vector<TBox>& Boxes() const { return FBoxes; }
    const std::vector<TSize64>& ClientSizes() const { return FClientSizes; }

private:
    std::int64_t Scale(std::int64_t Value) const { return ScaleForDpi(Clamp32(Value), FDpi); }

    // A name without an entry in the control table gets no padding.
    TEdges PaddingOf(std::string_view Name) const {
        const TControlSpec* item = FindControl(Name);
        if (item == nullptr)
            return TEdges{};
        return TEdges{Clamp32(Scale(item->Padding.Left)), Clamp32(Scale(item->Padding.Top)),
                      Clamp32(Scale(item->Padding.Right)), Clamp32(Scale(item->Padding.Bottom))};
    }

    // Children of Parent with the given alignment (all children for none),
    // in table order.
    std::vector<std::size_t> ChildrenOf(std::string_view Parent,
                                        std::optional<TAlign> Align) const {
        std::vector<std::size_t> result;
        for (std::size_t i = 0; i < FControls.size(); ++i)
            if (FControls[i].Parent == Parent && (!Align || FControls[i].Align == *Align))
                result.push_back(i);
        return result;
    }

    // Takes a strip off Free for one child, so each call depends on those before it. With Free.Top
    // 0, margins 4 above and 6 below and a height of 30, a top child spans 4 to 34 and the next
    // starts from 40. Neighbours' margins add up.
    void Dock(std::size_t Index, TAlign Align, TBox& Free) {
        const TControlSpec& item = FControls[Index];
        const std::int64_t ml = Scale(item.Margins.Left);
        const std::int64_t mt = Scale(item.Margins.Top);
        const std::int64_t mr = Scale(item.Margins.Right);
        const std::int64_t mb = Scale(item.Margins.Bottom);
        const std::int64_t width = Scale(item.Rect.Width);
        const std::int64_t height = Scale(item.Rect.Height);
        TBox box;
        switch (Align) {
        case TAlign::Top:
            box = {Free.Left + ml, Free.Top + mt, Free.Right - mr, Free.Top + mt + height};
            Free.Top = box.Bottom + mb;
            break;
        // Works upwards: with Free.Bottom 400 and the same margins and height, the box spans 364
        // to 394 and Free ends at 360.
        case TAlign::Bottom:
            box = {Free.Left + ml, Free.Bottom - mb - height, Free.Right - mr, Free.Bottom - mb};
            Free.Bottom = box.Top - mt;
            break;
        case TAlign::Left:
            box = {Free.Left + ml, Free.Top + mt, Free.Left + ml + width, Free.Bottom - mb};
            Free.Left = box.Right + mr;
            break;
        // Free is not reduced here, so a second client child would be given the same area as the
        // first.
        case TAlign::Client:
        case TAlign::None:
            box = {Free.Left + ml, Free.Top + mt, Free.Right - mr, Free.Bottom - mb};
            break;
        }
        Place(Index, box);
    }

    // Moves or stretches a child by what its parent gained over the starting layout. Say it spans
    // 300 to 380 and the parent grew by 100: anchored right only it spans 400 to 480, left and
    // right 300 to 480, and without the right anchor it stays.
    void Anchor(std::size_t Index, TSize64 Size, TSize64 ReferenceSize) {
        const TControlSpec& item = FControls[Index];
        // The far edges are scaled as sums, not as scaled widths and heights, so that a control
        // starting where another ends still does after rounding. The sum is made in 64 bits before
        // it is clamped.
        TBox box{Scale(item.Rect.Left), Scale(item.Rect.Top),
                 Scale(std::int64_t{item.Rect.Left} + item.Rect.Width),
                 Scale(std::int64_t{item.Rect.Top} + item.Rect.Height)};
        // Both are negative when the parent is smaller than at the start, which moves or shrinks
        // the child.
        const std::int64_t dx = Size.Width - ReferenceSize.Width;
        const std::int64_t dy = Size.Height - ReferenceSize.Height;
        if (item.Anchors.Right) {
            if (!item.Anchors.Left)
                box.Left += dx;
            box.Right += dx;
        }
        if (item.Anchors.Bottom) {
            if (!item.Anchors.Top)
                box.Top += dy;
            box.Bottom += dy;
        }
        // Comes after the anchors and overrides their right and bottom edges: the label keeps its
        // top left corner and takes the measured size. Without a measuring function the table's
        // size stands.
        if (item.AutoSize && FMeasure) {
            const TPixelSize measured = FMeasure(item, ScaleForDpi(item.Font.PixelHeight, FDpi));
            box.Right = box.Left + measured.Width;
            box.Bottom = box.Top + measured.Height;
        }
        Place(Index, box);
    }

    // A parent too small for its children leaves them empty, never inverted.
    void Place(std::size_t Index, TBox Box) {
        // The left and top edges stay: a box from 50 to 30 becomes 50 to 50, of width 0.
        Box.Right = std::max(Box.Right, Box.Left);
        Box.Bottom = std::max(Box.Bottom, Box.Top);
        FBoxes[Index] = Box;
        // The whole box counts as client area, without any border. Arrange reads this size when it
        // goes into a panel.
        FClientSizes[Index] = TSize64{Box.Right - Box.Left, Box.Bottom - Box.Top};
    }

    std::int32_t FDpi;
    const TMeasureLabel& FMeasure;
    const std::vector<TSize64>* FReference;
    // Must stay declared before the two vectors, whose initialisers take their length from it.
    const std::vector<TControlSpec>& FControls;
    std::vector<TBox> FBoxes;
    std::vector<TSize64> FClientSizes;
};

} // namespace

// Returns one placement per table entry, in table order, each pointing to its entry in the table
// and giving edges relative to the parent.
std::vector<TControlPlacement> LayoutControls(std::int32_t ClientWidth, std::int32_t ClientHeight,
                                              std::int32_t Dpi, const TMeasureLabel& Measure) {
    const TWindowSpec& window = CalculatorWindow();
    // The anchors keep the distances of the starting layout at this
    // resolution, so that layout is worked out first.
    const TSize64 reference{ScaleForDpi(window.ClientWidth, Dpi),
                            ScaleForDpi(window.ClientHeight, Dpi)};
    TArranger starting(Dpi, Measure, nullptr);
    starting.Arrange(window.Name, reference, reference);

    // Holds a pointer into the starting run's sizes, so that run must live until this one is done.
    // At the starting client size both runs agree, as the differences are 0 at each level.
    TArranger current(Dpi, Measure, &starting.ClientSizes());
    current.Arrange(window.Name, TSize64{ClientWidth, ClientHeight}, reference);

    const std::vector<TControlSpec>& controls = CalculatorControls();
    std::vector<TControlPlacement> placements;
    placements.reserve(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const TBox& box = current.Boxes()[i];
        placements.push_back(TControlPlacement{&controls[i],
                                               TScreenRect{Clamp32(box.Left), Clamp32(box.Top),
                                                           Clamp32(box.Right), Clamp32(box.Bottom)},
                                               ScaleForDpi(controls[i].Font.PixelHeight, Dpi)});
    }
    return placements;
}

} // namespace kandilor
