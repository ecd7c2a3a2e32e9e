#pragma once
// The worker that reads the CorelDRAW selection off the main thread. It
// keeps the selection read, or the message of the error that ended the
// read, for the window's termination handler; it never touches the window.

#include <functional>
#include <string>

#include "corel/CorelSelection.h"
#include "ui/win32/Thread.h"

namespace kandilor {

class TSelectionReader final : public TThread {
public:
    // Runs inside the worker's COM apartment and returns the selection, or
    // raises with the message the user is to read.
    using TReadFunction = std::function<TCorelSelection()>;

    // Reads the live CorelDRAW selection through COM.
    TSelectionReader();
    // Reads with Read instead; an empty one reads CorelDRAW.
    explicit TSelectionReader(TReadFunction Read);

    // The selection read; stays empty unless the read succeeds.
    TCorelSelection Selection;
    // The message of the error that ended the read; empty on success.
    std::string ErrorMessage;

protected:
    void Execute() override;

private:
    TReadFunction FRead;
};

// ReadCorelSelection through the COM connector, for a thread that has
// entered its apartment.
TCorelSelection ReadCorelSelectionThroughCom();

} // namespace kandilor
