#include "automation/com/ComApartment.h"

#include "automation/com/ComErrors.h"

namespace kandilor {

// A refusal raises; the failed CoInitializeEx leaves nothing to undo.
TComApartment::TComApartment() : FInitialization(COINIT_APARTMENTTHREADED) {
    CheckHResult(FInitialization.Status());
}

} // namespace kandilor
