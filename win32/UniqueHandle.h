#pragma once
// One owner for every kind of Win32 handle. The handle's type and the call
// that gives it back to the system are template parameters, so an owner is
// one line (using TFont = TUniqueHandle<HFONT, &DeleteObject>): move-only,
// the handle given back exactly once, on every path. Some handles go back
// together with another one, which TUniqueHandleWith keeps beside them: a
// context from GetDC is released to its window, an object selected into a
// context is undone by selecting back into that context what it displaced.
// A call with nothing to hand back (CloseClipboard after OpenClipboard,
// CoUninitialize after CoInitializeEx) is owned by TUniqueCall the same way.

#include <windows.h>

#include <utility>

namespace kandilor {

// What "no handle" is. Most kinds use null; file handles from CreateFileW
// use INVALID_HANDLE_VALUE, which is not a constant, hence functions.
template <class THandle> constexpr THandle NullHandle() noexcept {
    return THandle{};
}
inline HANDLE InvalidHandleValue() noexcept {
    return INVALID_HANDLE_VALUE;
}

// Owns one handle, given back with Close(Handle) unless it is Empty().
template <class THandle, auto Close, auto Empty = &NullHandle<THandle>> class TUniqueHandle {
public:
    TUniqueHandle() noexcept = default;
    explicit TUniqueHandle(THandle Handle) noexcept : FHandle(Handle) {}
    ~TUniqueHandle() { Reset(); }
    TUniqueHandle(TUniqueHandle&& Other) noexcept : FHandle(Other.Release()) {}
    TUniqueHandle& operator=(TUniqueHandle&& Other) noexcept {
        if (this != &Other)
            Reset(Other.Release());
        return *this;
    }
    TUniqueHandle(const TUniqueHandle&) = delete;
    TUniqueHandle& operator=(const TUniqueHandle&) = delete;

    THandle Get() const noexcept { return FHandle; }
    explicit operator bool() const noexcept { return FHandle != Empty(); }

    // Gives the owned handle back now and owns Handle instead.
    void Reset(THandle Handle = Empty()) noexcept {
        const THandle previous = std::exchange(FHandle, Handle);
        if (previous != Empty())
            static_cast<void>(Close(previous));
    }
    // Hands the handle to the caller, who gives it back; the owner is empty.
    [[nodiscard]] THandle Release() noexcept { return std::exchange(FHandle, Empty()); }

private:
    THandle FHandle = Empty();
};

// Owns one handle that goes back with Close(Partner, Handle): the partner
// (a window for its context, a context for what a selection displaced)
// stays with the handle through moves.
template <class THandle, class TPartner, auto Close, auto Empty = &NullHandle<THandle>>
class TUniqueHandleWith {
public:
    TUniqueHandleWith() noexcept = default;
    TUniqueHandleWith(TPartner Partner, THandle Handle) noexcept
        : FPartner(Partner), FHandle(Handle) {}
    ~TUniqueHandleWith() { Reset(); }
    TUniqueHandleWith(TUniqueHandleWith&& Other) noexcept
        : FPartner(std::exchange(Other.FPartner, TPartner{})), FHandle(Other.Release()) {}
    TUniqueHandleWith& operator=(TUniqueHandleWith&& Other) noexcept {
        if (this != &Other) {
            const TPartner partner = std::exchange(Other.FPartner, TPartner{});
            Reset(partner, Other.Release());
        }
        return *this;
    }
    TUniqueHandleWith(const TUniqueHandleWith&) = delete;
    TUniqueHandleWith& operator=(const TUniqueHandleWith&) = delete;

    THandle Get() const noexcept { return FHandle; }
    TPartner Partner() const noexcept { return FPartner; }
    explicit operator bool() const noexcept { return FHandle != Empty(); }

    // Gives the owned handle back to its partner now and owns Handle, with
    // Partner, instead.
    void Reset(TPartner Partner = TPartner{}, THandle Handle = Empty()) noexcept {
        const TPartner partner = std::exchange(FPartner, Partner);
        const THandle previous = std::exchange(FHandle, Handle);
        if (previous != Empty())
            static_cast<void>(Close(partner, previous));
    }
    // Hands the handle to the caller, who gives it back to Partner(); the
    // owner keeps no handle.
    [[nodiscard]] THandle Release() noexcept { return std::exchange(FHandle, Empty()); }

private:
    TPartner FPartner{};
    THandle FHandle = Empty();
};

// Owns one call of Undo() that is due because the call it undoes
// succeeded: made once, when the owner goes or is Reset, unless it was
// Released or moved to another owner first.
template <auto Undo> class TUniqueCall {
public:
    // Due says whether the call it undoes succeeded; by default it did.
    explicit TUniqueCall(bool Due = true) noexcept : FDue(Due) {}
    ~TUniqueCall() { Reset(); }
    TUniqueCall(TUniqueCall&& Other) noexcept : FDue(std::exchange(Other.FDue, false)) {}
    TUniqueCall& operator=(TUniqueCall&& Other) noexcept {
        if (this != &Other) {
            Reset();
            FDue = std::exchange(Other.FDue, false);
        }
        return *this;
    }
    TUniqueCall(const TUniqueCall&) = delete;
    TUniqueCall& operator=(const TUniqueCall&) = delete;

    explicit operator bool() const noexcept { return FDue; }

    // Makes the call now if it is due; nothing is due afterwards.
    void Reset() noexcept {
        if (std::exchange(FDue, false))
            static_cast<void>(Undo());
    }
    // The caller undoes it, or it needs no undoing any more; the owner
    // makes no call.
    void Release() noexcept { FDue = false; }

private:
    bool FDue;
};

// The kernel's and the heaps' owners every Windows folder shares.
using TKernelHandle = TUniqueHandle<HANDLE, &CloseHandle>;
using TFileHandle = TUniqueHandle<HANDLE, &CloseHandle, &InvalidHandleValue>;
using TLocalMemory = TUniqueHandle<HLOCAL, &LocalFree>;
using TGlobalMemory = TUniqueHandle<HGLOBAL, &GlobalFree>;
using TWindowHandle = TUniqueHandle<HWND, &DestroyWindow>;

} // namespace kandilor
