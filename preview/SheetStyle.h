#pragma once
// The estimate sheet's look, shared by the parts of its layout
// (SheetLayout.cpp and the files beside it): the page's measures in points,
// its colours and its type. Nothing outside the layout uses it.

#include "preview/SheetLayout.h"

namespace kandilor::sheet {

inline constexpr double kMargin = 42.52; // 15 mm
inline constexpr double kContentWidth = kSheetPageWidth - 2 * kMargin;
inline constexpr double kFooterTop = kSheetPageHeight - kMargin - 13;
inline constexpr double kContentBottom = kFooterTop - 8;

inline constexpr TColor kInk{0x1F, 0x29, 0x33};
inline constexpr TColor kMuted{0x5E, 0x6B, 0x75};
inline constexpr TColor kRule{0xC4, 0xCC, 0xD6};
inline constexpr TColor kStripe{0xF3, 0xF6, 0xF8};
inline constexpr TColor kAccent{0x00, 0x6D, 0x71};
inline constexpr TColor kSummaryFill{0xE8, 0xF3, 0xF3};
inline constexpr TColor kWhite{0xFF, 0xFF, 0xFF};
// The notes on the drawing, in the window's colour for them.
inline constexpr TColor kNote{0x9A, 0x4B, 0x00};

// Line height for a size, and where the baseline sits below a line's top.
inline double LineHeight(double Size) {
    return Size * 1.4;
}
inline double BaselineBelowTop(double Size) {
    return Size * 1.02;
}

inline constexpr TSheetFont kTitleFont{20, true, false};
inline constexpr TSheetFont kDateFont{9.5, false, false};
inline constexpr TSheetFont kHeadingFont{11, true, false};
inline constexpr TSheetFont kSmallHeadingFont{9, true, false};
inline constexpr TSheetFont kFactNameFont{8.5, false, false};
inline constexpr TSheetFont kFactValueFont{9.5, false, false};
inline constexpr TSheetFont kSummaryValueFont{11, true, false};
inline constexpr TSheetFont kSummaryLeadFont{15, true, false};
inline constexpr TSheetFont kQuantityFont{14, true, false};
inline constexpr TSheetFont kPowerFont{9.5, true, false};
inline constexpr TSheetFont kSmallFont{8.5, false, false};
inline constexpr TSheetFont kPlanHeadingFont{10, true, false};
inline constexpr TSheetFont kFooterFont{7.5, false, false};
inline constexpr TSheetFont kContinuedFont{8.5, false, false};
inline constexpr TSheetFont kCellFont{8.5, false, false};
inline constexpr TSheetFont kCellBoldFont{8.5, true, false};
inline constexpr TSheetFont kLabelFont{6.5, true, false};
inline constexpr TSheetFont kSmallLabelFont{4, false, false};

} // namespace kandilor::sheet
