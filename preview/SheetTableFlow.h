#pragma once
// The estimate sheet's tables (the letter table, the supply plan) set on its
// pages: columns as wide as their cells in the backend's font, giving way
// and wrapping where the page is narrower; a row taller than a page cut
// between its lines; as many blocks side by side as the width takes; over
// as many pages as the rows need, the heading and the header row repeated;
// the totals under the last rows.

#include <string>

#include "preview/SheetContent.h"
#include "preview/SheetPageWriter.h"

namespace kandilor::sheet {

// Table set from the writer's line on; Heading names it again, with
// "(devam)", on every page it runs on to.
void FlowSheetTable(TPageWriter& W, const TSheetTable& Table, const std::string& Heading);

} // namespace kandilor::sheet
