#pragma once
// The worker that reads the CorelDRAW selection off the main thread. It
// keeps the selection read, or the message of the error that ended the
// read, for the window's termination handler; it never touches the window.
// While it reads it posts how far it has come, and that CorelDRAW is busy,
// to a window of the caller's choice.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

#include "automation/com/BusyPeerFilter.h"
#include "corel/CorelSelection.h"
#include "ui/win32/Thread.h"

namespace kandilor {

// What the reports posted by TReadReports carry in WParam; LParam holds
// ReadReportDone/ReadReportTotal for progress, the milliseconds waited for
// a busy peer.
enum TReadReportKind : WPARAM { rrShapesRead = 1, rrPeerBusy = 2 };
inline std::int32_t ReadReportDone(LPARAM Value) {
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(Value) >> 32);
}
inline std::int32_t ReadReportTotal(LPARAM Value) {
    return static_cast<std::int32_t>(static_cast<std::uint64_t>(Value) & 0xFFFFFFFFu);
}

// Posts a read's progress and a busy peer's waits as Message to Window, on
// the reading thread; posting never blocks, and a window already gone
// loses them. Progress is posted at most ten times a second besides its
// first and last report.
class TReadReports final : public ISelectionReadProgress, public IBusyPeerObserver {
public:
    TReadReports(HWND Window, UINT Message) noexcept : FWindow(Window), FMessage(Message) {}

    void ShapesRead(std::int32_t Done, std::int32_t Total) override;
    void PeerBusy(std::uint32_t WaitedMs) noexcept override;

private:
    HWND FWindow;
    UINT FMessage;
    ULONGLONG FLastProgress = 0;
};

class TSelectionReader final : public TThread {
public:
    // Runs inside the worker's COM apartment, with a filter that waits for
    // a busy CorelDRAW registered there, and returns the selection, or
    // raises with the message the user is to read. Reports tells the
    // window how the read goes.
    using TReadFunction = std::function<TCorelSelection(TReadReports& Reports)>;

    // Reads the live CorelDRAW selection through COM.
    TSelectionReader();
    // Reads with Read instead; an empty one reads CorelDRAW. Reports go to
    // ReportWindow as ReportMessage (none with a null window).
    explicit TSelectionReader(TReadFunction Read, HWND ReportWindow = nullptr,
                              UINT ReportMessage = 0);

    // The selection read; stays empty unless the read succeeds.
    TCorelSelection Selection;
    // The message of the error that ended the read; empty on success.
    std::string ErrorMessage;

protected:
    void Execute() override;

private:
    TReadFunction FRead;
    TReadReports FReports;
};

// ReadCorelSelection through the COM connector, for a thread that has
// entered its apartment, reporting to Reports.
TCorelSelection ReadCorelSelectionThroughCom(TReadReports& Reports);

} // namespace kandilor
