#pragma once
// A selection read that a test scripts: it can hold until released, return a
// given selection or fail with a message, and it tells how many workers
// still hold it and whether it ran inside a single-threaded apartment.

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "corel/CorelSelection.h"
#include "ui/win32/SelectionReader.h"

namespace kandilor::test {

class TScriptedRead {
public:
    TScriptedRead();

    // The read function for a window; every copy shares this script.
    TSelectionReader::TReadFunction Function() const;

    // Reads from now on wait until Release (or a minute, then fail).
    void Hold();
    void Release();
    void ReturnSelection(TCorelSelection Selection);
    void FailWith(std::string Message);

    int Started() const;
    int Finished() const;
    // True when every read so far ran in a single-threaded COM apartment.
    bool AlwaysInApartment() const;
    // True when every read so far found a message filter on its apartment.
    bool AlwaysWithBusyFilter() const;
    // Reads from now on first tell Report's reports (before they hold).
    void ReportFirst(std::function<void(TReadReports&)> Report);
    // Owners of the script's state: the script, each copy of Function() that
    // is alive (the window keeps one, each worker one).
    long Holders() const;
    // Waits (without running messages) until N reads have started.
    bool WaitStarted(int N, std::chrono::milliseconds Timeout = std::chrono::seconds(10)) const;
    // Waits (without running messages) until N reads have returned or failed.
    bool WaitFinished(int N, std::chrono::milliseconds Timeout = std::chrono::seconds(10)) const;

private:
    struct TState;
    std::shared_ptr<TState> FState;
};

// A selection of one square letter, Width x Height millimetres with its lower
// left corner at the origin, in the document DocumentName.
TCorelSelection SquareLetterSelection(const std::string& DocumentName, double Width, double Height);

} // namespace kandilor::test
