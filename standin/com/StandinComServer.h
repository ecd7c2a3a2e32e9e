#pragma once
// One stand-in CorelDRAW served through COM: the in-memory stand-in
// (TStandinCorel) answers every member, and this server keeps what only the
// COM road has: how each Invoke arrived, the objects alive, and how
// GetCurveInfo is to answer.

#include <windows.h>

#include <oaidl.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "standin/StandinCorel.h"
#include "standin/com/StandinCurveInfo.h"

namespace kandilor {

class TStandinComServer : public std::enable_shared_from_this<TStandinComServer> {
public:
    explicit TStandinComServer(TDrawingModel Model);
    TStandinComServer(const TStandinComServer&) = delete;
    TStandinComServer& operator=(const TStandinComServer&) = delete;

    // Held around everything that reaches the stand-in: an in-process
    // server may be called from more than one apartment thread.
    std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(FMutex); }

    TStandinCorel& Corel() { return FCorel; }

    // A new application object for a client; its Connect is the stand-in's
    // call like any other (so it can be failed: the code comes back, the
    // message as the thread's error info).
    HRESULT CreateApplication(REFIID Iid, void** Object) noexcept;

    // Each Invoke as the server received it (see DescribeInvoke).
    const std::vector<std::string>& Invokes() const { return FInvokes; }
    void RecordInvoke(std::string Text) { FInvokes.push_back(std::move(Text)); }
    void ClearInvokes() { FInvokes.clear(); }

    TCurveInfoForm CurveInfoForm() const { return FCurveInfoForm; }
    void SetCurveInfoForm(TCurveInfoForm Form) { FCurveInfoForm = Form; }

    // COM objects of this server still referenced by some client.
    std::int64_t LiveObjects() const { return FLiveObjects; }
    void ObjectCreated() { ++FLiveObjects; }
    void ObjectDestroyed() { --FLiveObjects; }

    // A member whose Invoke calls Hang instead of answering: a server that
    // stops in the middle of a read, for tests that then end its process.
    void HangOn(std::string Member, std::function<void()> Hang);
    bool HangsOn(std::string_view Member) const {
        return !FHangMember.empty() && Member == FHangMember;
    }
    void Hang() const { FHang(); }

private:
    std::recursive_mutex FMutex;
    TStandinCorel FCorel;
    std::vector<std::string> FInvokes;
    TCurveInfoForm FCurveInfoForm = TCurveInfoForm::Records;
    std::int64_t FLiveObjects = 0;
    std::string FHangMember;
    std::function<void()> FHang;
};

// How one Invoke arrived, arguments in DISPPARAMS order (last argument
// first), e.g.
//   "ConvertUnits METHOD (VT_I4 3, VT_I4|VT_BYREF 4, VT_CY 1) result excepinfo argerr lcid=0"
//   "Dirty PROPERTYPUT (VT_BOOL 0) named(DISPID_PROPERTYPUT) excepinfo argerr lcid=0"
// "result", "excepinfo" and "argerr" name the out-parameters the caller passed.
std::string DescribeInvoke(std::string_view Member, WORD Flags, LCID Locale,
                           const DISPPARAMS& Parameters, bool Result, bool ExceptionInfo,
                           bool ArgumentError);

// Fills Info (when given) as the stand-in reports a failure: scode Code,
// source "CorelDRAW.Application", the message as description; returns
// DISP_E_EXCEPTION.
HRESULT ReportException(EXCEPINFO* Info, HRESULT Code, const std::string& Message) noexcept;

// Sets the thread's error info to Message and returns Code, for failures
// outside Invoke (creating an object).
HRESULT ReportErrorInfo(HRESULT Code, const std::string& Message) noexcept;

} // namespace kandilor
