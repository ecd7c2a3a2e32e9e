#pragma once
// A small in-memory drawing shared by the suites of the drawing server and
// of the stand-in built on it: a square letter and a text whose conversion
// gives a square copy on a page of another unit.

#include <functional>

#include "automation/AutomationErrors.h"
#include "drawing/DrawingBuilder.h"

namespace kandilor::test {

inline TDrawingCurve SquareCurve(double Size) {
    return TDrawingPathBuilder()
        .MoveTo(0, 0)
        .LineTo(Size, 0)
        .LineTo(Size, Size)
        .LineTo(0, Size)
        .Close()
        .Build();
}

inline TDrawingModel TextModel() {
    TDrawingShape copy = DrawingTextCopy("Kopya", 80, 50, 20, SquareCurve(10));
    return DrawingModel(DrawingDocument(
        "Tabela.cdr", kCorelUnitMillimetre,
        {DrawingCurveShape("A", SquareCurve(5)),
         DrawingTextShape("Yazı", 40, 3, 4, DrawingConversion(kCorelUnitPoint, copy))}));
}

// The HRESULT of the automation error Call raises; 0 when it raises none.
inline THResult AutomationCode(const std::function<void()>& Call) {
    try {
        Call();
    } catch (const EAutomationError& error) {
        return error.Code();
    }
    return 0;
}

} // namespace kandilor::test
