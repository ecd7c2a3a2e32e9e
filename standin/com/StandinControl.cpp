#include "standin/com/StandinControl.h"

#include <filesystem>
#include <iterator>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/com/ComOwners.h"
#include "drawing/DrawingModelFile.h"
#include "standin/com/StandinComBase.h"
#include "standin/com/StandinRecordInfo.h"
#include "win32/Utf16.h"

namespace kandilor {

namespace {

using Microsoft::WRL::ComPtr;

// Ids count from 1 because 0 is DISPID_VALUE, the default member. A new member needs three entries
// that agree: an id here, its name in kControlMembers and a case in Answer.
enum TControlMember : DISPID {
    cmLoad = 1,
    cmFailCall,
    cmAnswerText,
    cmSetCurveInfoForm,
    cmClearRecords,
    cmCallLog,
    cmInvokeLog,
    cmTemporaryDocuments,
    cmRefusedWrites,
    cmLiveReferences,
    cmLiveObjects,
    cmLiveRecordInfos,
};

constexpr std::pair<std::wstring_view, DISPID> kControlMembers[] = {
    {L"Load", cmLoad},
    {L"FailCall", cmFailCall},
    {L"AnswerText", cmAnswerText},
    {L"SetCurveInfoForm", cmSetCurveInfoForm},
    {L"ClearRecords", cmClearRecords},
    {L"CallLog", cmCallLog},
    {L"InvokeLog", cmInvokeLog},
    {L"TemporaryDocuments", cmTemporaryDocuments},
    {L"RefusedWrites", cmRefusedWrites},
    {L"LiveReferences", cmLiveReferences},
    {L"LiveObjects", cmLiveObjects},
    {L"LiveRecordInfos", cmLiveRecordInfos},
};

// Arguments of the wrong count or type: the caller's mistake, said plainly.
class EBadControlCall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The separator stands between items, with none at the end: "a" and "b" give "a\nb". An empty list
// gives an empty string.
std::string Lines(const std::vector<std::string>& Items) {
    std::string text;
    for (const std::string& item : Items)
        text += (text.empty() ? "" : "\n") + item;
    return text;
}

class TStandinControl final : public TStandinComObject<IDispatch> {
public:
    explicit TStandinControl(TStandinControlHooks Hooks) : FHooks(std::move(Hooks)) {}

    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
        if (Count == nullptr)
            return E_POINTER;
        *Count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** TypeInfo) override {
        if (TypeInfo != nullptr)
            *TypeInfo = nullptr;
        return DISP_E_BADINDEX;
    }
    // Names must match exactly, case included. Just the first name can be a member; later ones
    // would be argument names, which this object does not know. "Load" with "path" gives the ids 1
    // and DISPID_UNKNOWN and the status DISP_E_UNKNOWNNAME, so a caller may find a usable first id
    // despite the failure.
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID Iid, LPOLESTR* Names, UINT Count, LCID,
                                            DISPID* Ids) override {
        if (Iid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (Names == nullptr || Ids == nullptr || Count == 0)
            return E_INVALIDARG;
        HRESULT status = S_OK;
        for (UINT i = 0; i < Count; ++i) {
            Ids[i] = DISPID_UNKNOWN;
            for (const auto& [name, id] : kControlMembers)
                if (i == 0 && Names[i] != nullptr && name == Names[i])
                    Ids[i] = id;
            if (Ids[i] == DISPID_UNKNOWN)
                status = DISP_E_UNKNOWNNAME;
        }
        return status;
    }

    // The call flags are ignored, so a log can be read as a property or called as a method with
    // the same outcome.
    HRESULT STDMETHODCALLTYPE Invoke(DISPID Id, REFIID Iid, LCID, WORD, DISPPARAMS* Parameters,
                                     VARIANT* Result, EXCEPINFO* Exception, UINT*) override {
        if (Iid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        // Result is an out-parameter that may hold garbage, so it is initialised, not cleared:
        // clearing would try to free whatever its bytes happen to mean.
        if (Result != nullptr)
            VariantInit(Result);
        DISPPARAMS none{};
        const DISPPARAMS& parameters = Parameters ? *Parameters : none;
        // No C++ exception may cross the COM boundary. The two specific handlers must come before
        // std::exception, from which both types derive, or their own codes would be lost.
        try {
            return Answer(Id, parameters, Result);
        } catch (const std::bad_alloc&) {
            return E_OUTOFMEMORY;
        } catch (const EBadControlCall& error) {
            return ReportException(Exception, DISP_E_TYPEMISMATCH, error.what());
        } catch (const std::exception& error) {
            // Loading a model, mostly: its message says what is wrong with the file.
            return ReportException(Exception, E_FAIL, error.what());
        }
    }

private:
    HRESULT Answer(DISPID Id, const DISPPARAMS& Parameters, VARIANT* Result);

    // DISPPARAMS stores the last argument first, so Index, counted from 0 in reading order, is
    // turned round: of three arguments, Index 0 reads rgvarg[2]. The count is checked on each
    // access, before the array is touched, and named arguments are refused.
    static const VARIANT& Argument(const DISPPARAMS& Parameters, UINT Index, UINT Count) {
        if (Parameters.cArgs != Count || Parameters.cNamedArgs != 0)
            throw EBadControlCall("wrong number of arguments");
        return Parameters.rgvarg[Count - 1 - Index];
    }
    // The length comes from the BSTR itself, so embedded zero characters survive. A null BSTR is
    // by COM convention an empty string.
    static std::wstring Text(const DISPPARAMS& Parameters, UINT Index, UINT Count) {
        const VARIANT& value = Argument(Parameters, Index, Count);
        if (V_VT(&value) != VT_BSTR)
            throw EBadControlCall("argument " + std::to_string(Index + 1) + " is not a string");
        return V_BSTR(&value) ? std::wstring(V_BSTR(&value), SysStringLen(V_BSTR(&value)))
                              : std::wstring();
    }
    // The type must be VT_I4 exactly; nothing is coerced, so a client that sends a VT_I2 is
    // refused.
    static LONG Integer(const DISPPARAMS& Parameters, UINT Index, UINT Count) {
        const VARIANT& value = Argument(Parameters, Index, Count);
        if (V_VT(&value) != VT_I4)
            throw EBadControlCall("argument " + std::to_string(Index + 1) + " is not VT_I4");
        return V_I4(&value);
    }

    // The type is set last: if the conversion throws, Result is still VT_EMPTY and the caller has
    // nothing to free. The caller owns the string afterwards.
    static void StoreText(VARIANT* Result, const std::string& Value) {
        if (Result == nullptr)
            return;
        V_BSTR(Result) = TBstr::FromUtf16(Utf8ToUtf16(Value)).Release();
        V_VT(Result) = VT_BSTR;
    }
    static void StoreInteger(VARIANT* Result, std::int64_t Value) {
        if (Result == nullptr)
            return;
        V_VT(Result) = VT_I8;
        V_I8(Result) = Value;
    }

    TStandinControlHooks FHooks;
};

HRESULT TStandinControl::Answer(DISPID Id, const DISPPARAMS& Parameters, VARIANT* Result) {
    // Load is handled before the current server is fetched or locked. The model is read completely
    // before Replace runs, so a file that fails to load throws here and leaves the present server
    // in place.
    if (Id == cmLoad) {
        const std::filesystem::path file(Text(Parameters, 0, 1));
        FHooks.Replace(std::make_shared<TStandinComServer>(LoadDrawingModelFile(file)));
        return S_OK;
    }
    // Declared before the lock, so that it is destroyed after it: should another thread replace
    // the server meanwhile, this reference keeps the mutex alive until it is unlocked.
    const std::shared_ptr<TStandinComServer> server = FHooks.Current();
    auto lock = server->Lock();
    TStandinCorel& corel = server->Corel();
    switch (Id) {
    case cmFailCall: {
        const LONG ordinal = Integer(Parameters, 0, 3);
        // Checked before the cast to an unsigned type, where -1 would become a huge ordinal. The
        // other arguments are converted before FailCall is entered, so a bad one registers no
        // fault.
        if (ordinal < 1)
            throw EBadControlCall("a call ordinal counts from 1");
        corel.FailCall(static_cast<std::size_t>(ordinal),
                       TStandinFault::Automation(Utf16ToUtf8(Text(Parameters, 1, 3)),
                                                 static_cast<THResult>(Integer(Parameters, 2, 3))));
        return S_OK;
    }
    case cmAnswerText: {
        const std::string member = Utf16ToUtf8(Text(Parameters, 0, 2));
        const std::string text = Utf16ToUtf8(Text(Parameters, 1, 2));
        // A fixed answer goes in by the same road as a fault, one that returns a value. The lambda
        // owns a copy of the text because it runs on later calls, when this local is gone.
        corel.FailMember(
            member, TStandinFault::Returning([text] { return TAutomationValue::String(text); }));
        return S_OK;
    }
    case cmSetCurveInfoForm: {
        const LONG form = Integer(Parameters, 0, 1);
        // The range is checked before the cast, so the server holds none but the named forms, 0 to
        // 9.
        if (form < 0 || form >= kCurveInfoFormCount)
            throw EBadControlCall("no such curve-info form: " + std::to_string(form));
        server->SetCurveInfoForm(static_cast<TCurveInfoForm>(form));
        return S_OK;
    }
    case cmClearRecords:
        Argument(Parameters, 0, 0);
        corel.ClearCalls();
        server->ClearInvokes();
        return S_OK;
    case cmCallLog:
        StoreText(Result, Lines(corel.CallTexts()));
        return S_OK;
    case cmInvokeLog:
        StoreText(Result, Lines(server->Invokes()));
        return S_OK;
    case cmTemporaryDocuments: {
        std::vector<std::string> lines;
        for (const TStandinTemporaryDocument& document : corel.TemporaryDocuments())
            lines.push_back(document.Object + " dirty=" + (document.Dirty ? "1" : "0") +
                            " closed=" + (document.Closed ? "1" : "0") +
                            " closedWhileDirty=" + (document.ClosedWhileDirty ? "1" : "0"));
        StoreText(Result, Lines(lines));
        return S_OK;
    }
    case cmRefusedWrites:
        StoreText(Result, Lines(corel.RefusedWrites()));
        return S_OK;
    case cmLiveReferences:
        StoreInteger(Result, corel.LiveReferences());
        return S_OK;
    case cmLiveObjects:
        StoreInteger(Result, server->LiveObjects());
        return S_OK;
    // This count comes from a free function, not from the server, so unlike the two counts above
    // it is not tied to the server now in place.
    case cmLiveRecordInfos:
        StoreInteger(Result, LiveStandinRecordInfos());
        return S_OK;
    default:
        return DISP_E_MEMBERNOTFOUND;
    }
}

} // namespace

ComPtr<IDispatch> MakeStandinControl(TStandinControlHooks Hooks) {
    return AdoptNew<IDispatch>(new TStandinControl(std::move(Hooks)));
}

} // namespace kandilor
