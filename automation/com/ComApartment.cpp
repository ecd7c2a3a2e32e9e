#include "automation/com/ComApartment.h"

#include <objbase.h>

#include "automation/com/ComErrors.h"

namespace kandilor {

TComApartment::TComApartment() : FStatus(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {
    CheckHResult(FStatus);
}

TComApartment::~TComApartment() {
    CoUninitialize();
}

} // namespace kandilor
