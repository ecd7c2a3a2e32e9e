#include "ui/win32/SelectionReader.h"

#include "automation/com/ComApartment.h"
#include "automation/com/ComConnector.h"
#include "ui/win32/ExceptionBarrier.h"

namespace kandilor {

void TReadReports::ShapesRead(std::int32_t Done, std::int32_t Total) {
    if (FWindow == nullptr)
        return;
    const ULONGLONG now = GetTickCount64();
    if (Done != 0 && Done != Total && now - FLastProgress < 100)
        return;
    FLastProgress = now;
    const auto packed = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(Done)) << 32) |
                        static_cast<std::uint32_t>(Total);
    PostMessageW(FWindow, FMessage, rrShapesRead, static_cast<LPARAM>(packed));
}

void TReadReports::PeerBusy(std::uint32_t WaitedMs) noexcept {
    if (FWindow != nullptr)
        PostMessageW(FWindow, FMessage, rrPeerBusy, static_cast<LPARAM>(WaitedMs));
}

TCorelSelection ReadCorelSelectionThroughCom(TReadReports& Reports) {
    TComConnector connector;
    return ReadCorelSelection(connector, &Reports);
}

TSelectionReader::TSelectionReader() : TSelectionReader(TReadFunction{}) {}

TSelectionReader::TSelectionReader(TReadFunction Read, HWND ReportWindow, UINT ReportMessage)
    : FRead(Read ? std::move(Read) : TReadFunction(&ReadCorelSelectionThroughCom)),
      FReports(ReportWindow, ReportMessage) {}

void TSelectionReader::Execute() {
    try {
        // Left again, once, whether the read succeeds or fails; a failure
        // to enter it leaves nothing to leave.
        const TComApartment apartment;
        // A CorelDRAW showing a dialog turns calls away for a while; the
        // filter waits for it, and is gone again before the apartment.
        const TBusyPeerFilterScope busyPeer(&FReports);
        // Nothing of a failed read is kept: Selection is written only with a
        // whole result.
        Selection = FRead(FReports);
    } catch (...) {
        ErrorMessage = CurrentExceptionMessage();
    }
}

} // namespace kandilor
