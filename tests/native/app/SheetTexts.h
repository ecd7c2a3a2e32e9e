#pragma once
// The texts of a laid-out estimate sheet, one per line with its page and
// place, for comparing the sheet one platform lays out with another's: the
// demo sign's sheet as cairo and Pango lay it out on Linux is written by
// kandilor-sheet-texts, and the Windows suite lays out the same with GDI and
// compares item by item.

#include <cstdio>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "preview/SheetLayout.h"

namespace kandilor::test {

struct TSheetTextItem {
    std::size_t Page = 0;
    double Left = 0;
    double Baseline = 0;
    std::string Text;
};

inline std::vector<TSheetTextItem> SheetTextItems(const TSheetDocument& Document) {
    std::vector<TSheetTextItem> items;
    for (std::size_t p = 0; p < Document.Pages.size(); ++p)
        for (const TSheetOp& op : Document.Pages[p].Ops)
            if (const auto* text = std::get_if<TSheetTextOp>(&op))
                items.push_back({p + 1, text->Left, text->Baseline, text->Text});
    return items;
}

// "page<TAB>left<TAB>baseline<TAB>text" lines.
inline std::string SheetTextLines(const std::vector<TSheetTextItem>& Items) {
    std::string out;
    for (const TSheetTextItem& item : Items) {
        char place[64];
        std::snprintf(place, sizeof place, "%zu\t%.2f\t%.2f\t", item.Page, item.Left,
                      item.Baseline);
        out += place + item.Text + '\n';
    }
    return out;
}

inline std::vector<TSheetTextItem> ParseSheetTextLines(const std::string& Lines) {
    std::vector<TSheetTextItem> items;
    std::istringstream in(Lines);
    std::string line;
    while (std::getline(in, line)) {
        TSheetTextItem item;
        std::istringstream fields(line);
        std::string page, left, baseline;
        std::getline(fields, page, '\t');
        std::getline(fields, left, '\t');
        std::getline(fields, baseline, '\t');
        std::getline(fields, item.Text);
        item.Page = std::stoul(page);
        item.Left = std::stod(left);
        item.Baseline = std::stod(baseline);
        items.push_back(item);
    }
    return items;
}

} // namespace kandilor::test
