#pragma once
// What one reading of the CorelDRAW selection delivers, and the reading.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/Automation.h"
#include "corel/CorelCodes.h"
#include "geometry/LedGeometry.h"

namespace kandilor {

struct TCorelSelection {
    // One entry per leaf shape that yielded at least one contour, in walk
    // order (selection order, group members depth first). Empty means
    // nothing has been read.
    TDrawing Drawing;
    // The active document's Name, UTF-8.
    std::string DocumentName;
    // Leaf shapes (never groups) that yielded no contour, failed reads included.
    std::int32_t SkippedShapes = 0;
    friend bool operator==(const TCorelSelection&, const TCorelSelection&) = default;
};

// The reader's own failures; they carry only their message.
class ECorelSelectionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr const char* kCorelProgId = "CorelDRAW.Application";
// Followed directly by the automation error's own message.
inline constexpr const char* kCorelConnectFailedMessage =
    "CorelDRAW bağlantısı kurulamadı. CorelDRAW’da çizimi açıp nesneleri seçin ve tekrar "
    "deneyin. ";
inline constexpr const char* kCorelNoDocumentMessage = "CorelDRAW’da bir çizim açın.";
inline constexpr const char* kCorelNothingSelectedMessage =
    "CorelDRAW’da ölçülecek harfleri veya yolları seçin.";
inline constexpr const char* kCorelNoVectorPathMessage =
    "Seçimde ölçülebilen vektör yolu bulunamadı. Gerekirse metnin bir kopyasını CorelDRAW’da "
    "Ctrl+Q ile eğriye dönüştürün.";

// Connects through Connector to "CorelDRAW.Application" and reads the active
// document's selection into millimetre contours. Raises ECorelSelectionError
// with one of the messages above, EAutomationError for a failing call
// outside one leaf shape's geometry, and EConversionError for any value that
// does not convert; nothing is returned then. Only temporary documents it
// creates itself are ever written to. Every reference is released on return.
// A read that would flatten into more points than kMaxReadPoints ends with
// ECorelReadLimitError (corel/PointBudget.h).
TCorelSelection ReadCorelSelection(IAutomationConnector& Connector);

// Told how far a read has come: the selection's top-level shapes read so
// far of those selected, first with Done 0 once the count is known, then
// after each shape. A read of many shapes across processes takes seconds;
// this is what a window shows meanwhile.
class ISelectionReadProgress {
public:
    virtual void ShapesRead(std::int32_t Done, std::int32_t Total) = 0;

protected:
    ~ISelectionReadProgress() = default;
};

// ReadCorelSelection, reporting to Progress (which may be null).
TCorelSelection ReadCorelSelection(IAutomationConnector& Connector,
                                   ISelectionReadProgress* Progress);

class TPointBudget;

// One selected shape: groups walked member by member, depth first; a leaf
// appends at most one entry to Drawing or counts in SkippedShapes. An
// automation error inside a leaf's geometry is absorbed (the leaf counts as
// skipped); one while reading a Type or a group's members passes on.
// With a Budget, every kept contour's points are spent from it.
void WalkShape(IAutomationObject& Application, IAutomationObject& Shape, TDrawing& Drawing,
               double Scale, std::int32_t& SkippedShapes, TPointBudget* Budget = nullptr);

// A text shape converted to curves on a temporary document of its own and
// mapped back onto the shape's place and width in millimetres. The temporary
// document is marked not dirty and closed on every path.
void AppendConvertedCopy(IAutomationObject& Application, IAutomationObject& Shape,
                         std::vector<TContour>& Contours, double Scale,
                         TPointBudget* Budget = nullptr);

} // namespace kandilor
