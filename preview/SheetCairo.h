#pragma once
// The estimate sheet with cairo and Pango (the Linux build): its layout
// measured by Pango in the sheet's font, and its pages drawn on any cairo
// surface. The files themselves come through SheetFiles.h.

#include <cairo.h>

#include <cstddef>
#include <string_view>

#include "preview/SheetLayout.h"

namespace kandilor {

// The sheet laid out with Pango's measure of DejaVu Sans.
TSheetDocument LayOutSheetForCairo(const TSheetContent& Content);

// Draws page Page of Document on Cr, a point being a unit of Cr's user
// space; Cr's state is as it was afterwards. Errors stay in Cr's status,
// as cairo keeps them.
void DrawSheetPageWithCairo(cairo_t* Cr, const TSheetDocument& Document, std::size_t Page);

// How many characters of Text no installed font can draw, after Pango's
// fallback from the sheet's font.
std::size_t SheetMissingGlyphs(std::string_view Text);

} // namespace kandilor
