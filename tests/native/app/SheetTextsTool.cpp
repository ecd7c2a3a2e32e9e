// kandilor-sheet-texts DRAWING OUT: the texts of the drawing's estimate sheet
// as cairo and Pango lay it out, for the Windows suite to compare its GDI
// layout with. The estimate is the demo sheet's: profile 1, 12 V, 0,72 W, a
// fixed date, the heading fields set.

#include <fstream>
#include <iostream>

#include "SheetTexts.h"
#include "SheetTextsInputs.h"
#include "app/cli/DrawingReader.h"
#include "preview/SheetCairo.h"

int main(int Argc, char** Argv) {
    using namespace kandilor;
    if (Argc != 3) {
        std::cerr << "usage: kandilor-sheet-texts DRAWING OUT\n";
        return 2;
    }
    try {
        const TCorelSelection selection = ReadDrawingSelection(Argv[1]);
        const TSheetContent content = test::DemoSheetContent(selection);
        std::ofstream out(Argv[2], std::ios::binary);
        out << test::SheetTextLines(test::SheetTextItems(LayOutSheetForCairo(content)));
        out.close();
        if (!out) {
            std::cerr << "kandilor-sheet-texts: cannot write " << Argv[2] << '\n';
            return 3;
        }
    } catch (const std::exception& error) {
        std::cerr << "kandilor-sheet-texts: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
