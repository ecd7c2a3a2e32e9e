#pragma once
// The estimate sheet's preview and the letters' numbers on it: each number
// on its own letter where it fits without covering another, else in a row
// or two under the preview with a leader line to a point of its letter;
// past what those rows hold (a sign of hundreds of small letters), every
// number set small on its letter.

#include "preview/SheetPageWriter.h"

namespace kandilor::sheet {

void PreviewWithLetterNumbers(TPageWriter& W, const TSheetContent& C);

} // namespace kandilor::sheet
