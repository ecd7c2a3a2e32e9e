#include "ui/win32/SelectionReader.h"

#include "automation/com/ComApartment.h"
#include "automation/com/ComConnector.h"
#include "ui/win32/ExceptionBarrier.h"

namespace kandilor {

TCorelSelection ReadCorelSelectionThroughCom() {
    TComConnector connector;
    return ReadCorelSelection(connector);
}

TSelectionReader::TSelectionReader() : TSelectionReader(TReadFunction{}) {}

TSelectionReader::TSelectionReader(TReadFunction Read)
    : FRead(Read ? std::move(Read) : TReadFunction(&ReadCorelSelectionThroughCom)) {}

void TSelectionReader::Execute() {
    try {
        // Left again, once, whether the read succeeds or fails; a failure
        // to enter it leaves nothing to leave.
        const TComApartment apartment;
        // Nothing of a failed read is kept: Selection is written only with a
        // whole result.
        Selection = FRead();
    } catch (...) {
        ErrorMessage = CurrentExceptionMessage();
    }
}

} // namespace kandilor
