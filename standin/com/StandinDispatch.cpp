#include "standin/com/StandinDispatch.h"

#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation/AutomationErrors.h"
#include "automation/com/ComOwners.h"
#include "standin/com/StandinComBase.h"
#include "standin/com/StandinMemberNames.h"
#include "win32/Utf16.h"

namespace kandilor {

namespace {

using Microsoft::WRL::ComPtr;

// The seam call an Invoke stands for.
enum class TCallKind { Get, GetIndexed, Call, CallNoResult, Put };

class TStandinDispatch final : public TStandinComObject<IDispatch> {
public:
    TStandinDispatch(std::shared_ptr<TStandinComServer> Server, TAutomationObject Object)
        : FServer(std::move(Server)), FObject(std::move(Object)) {
        // The live count is a plain integer, so it changes under the lock, here and in the
        // destructor.
        auto lock = FServer->Lock();
        FServer->ObjectCreated();
    }

    ~TStandinDispatch() override {
        auto lock = FServer->Lock();
        // Released by hand because members are destroyed after this body, when the lock is already
        // gone. FServer itself goes later still, so the mutex outlives the lock on it.
        FObject.reset(); // the stand-in counts the reference as released
        FServer->ObjectDestroyed();
    }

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

    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID Iid, LPOLESTR* Names, UINT Count, LCID,
                                            DISPID* Ids) override {
        if (Iid != IID_NULL)
            return DISP_E_UNKNOWNINTERFACE;
        if (Names == nullptr || Ids == nullptr || Count == 0)
            return E_INVALIDARG;
        auto lock = FServer->Lock();
        HRESULT status = S_OK;
        // An id says that the table knows the name, not that this object has the member; that
        // comes out at Invoke. Names after the first get DISPID_UNKNOWN and make the whole call
        // report DISP_E_UNKNOWNNAME.
        for (UINT i = 0; i < Count; ++i) {
            std::optional<DISPID> id =
                Names[i] ? StandinMemberId(Names[i]) : std::optional<DISPID>();
            if (id && StandinMemberName(*id) == "GetCurveInfo" &&
                FServer->CurveInfoForm() == TCurveInfoForm::NoSuchMember)
                id.reset();
            // Only the member's own name is known; named arguments are not.
            Ids[i] = id && i == 0 ? *id : DISPID_UNKNOWN;
            if (Ids[i] == DISPID_UNKNOWN)
                status = DISP_E_UNKNOWNNAME;
        }
        return status;
    }

    HRESULT STDMETHODCALLTYPE Invoke(DISPID Id, REFIID Iid, LCID Locale, WORD Flags,
                                     DISPPARAMS* Parameters, VARIANT* Result, EXCEPINFO* Exception,
                                     UINT* ArgumentError) override;

private:
    HRESULT Answer(std::string_view Member, WORD Flags, const DISPPARAMS& Parameters,
                   VARIANT* Result, EXCEPINFO* Exception, UINT* ArgumentError);
    HRESULT AnswerCurveInfo(WORD Flags, const DISPPARAMS& Parameters, VARIANT* Result,
                            EXCEPINFO* Exception);
    HRESULT Failed(const std::exception& Error, THResult Code, EXCEPINFO* Exception);
    void Store(TAutomationValue Value, VARIANT& Into);

    std::shared_ptr<TStandinComServer> FServer;
    TAutomationObject FObject;
};

// The arguments first to last, as the seam has them; nothing when one has a
// type the seam never passes (ArgumentError then names it).
std::optional<std::vector<TAutomationArg>> SeamArguments(const DISPPARAMS& Parameters,
                                                         UINT* ArgumentError) {
    std::vector<TAutomationArg> args;
    // Walks rgvarg from its end, since the last argument is stored first: (VT_I4 3, VT_I4|VT_BYREF
    // 4, VT_CY 1) becomes currency 1, reference 4, integer 3. The test comes before the decrement,
    // so the unsigned k stops after 0 and an empty list is skipped.
    for (UINT k = Parameters.cArgs; k-- > 0;) {
        const VARIANT& value = Parameters.rgvarg[k];
        // In this switch, continue accepts the argument, while break falls to the refusal below; a
        // null reference takes that way too.
        switch (V_VT(&value)) {
        case VT_BOOL:
            args.push_back(TAutomationArg::Boolean(V_BOOL(&value) != VARIANT_FALSE));
            continue;
        case VT_I4:
            args.push_back(TAutomationArg::Int32(V_I4(&value)));
            continue;
        case VT_I4 | VT_BYREF:
            if (V_I4REF(&value) == nullptr)
                break;
            args.push_back(TAutomationArg::Int32ByRef(*V_I4REF(&value)));
            continue;
        case VT_CY:
            // Both sides hold the amount as a 64-bit integer, so no rounding through a double
            // takes place.
            args.push_back(TAutomationArg::Currency(TCurrency{V_CY(&value).int64}));
            continue;
        default:
            break;
        }
        // The reported position is the index into rgvarg, as IDispatch callers expect, not the
        // place in reading order.
        if (ArgumentError != nullptr)
            *ArgumentError = k;
        return std::nullopt;
    }
    return args;
}

HRESULT TStandinDispatch::Invoke(DISPID Id, REFIID Iid, LCID Locale, WORD Flags,
                                 DISPPARAMS* Parameters, VARIANT* Result, EXCEPINFO* Exception,
                                 UINT* ArgumentError) {
    if (Iid != IID_NULL)
        return DISP_E_UNKNOWNINTERFACE;
    // Ids outside the table are refused before anything is recorded, so they leave no trace in the
    // invoke log.
    const std::string_view member = StandinMemberName(Id);
    if (member.empty())
        return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none{};
    const DISPPARAMS& parameters = Parameters ? *Parameters : none;
    if (parameters.cArgs > 0 && parameters.rgvarg == nullptr)
        return E_INVALIDARG;
    if (parameters.cNamedArgs > 0 && parameters.rgdispidNamedArgs == nullptr)
        return E_INVALIDARG;
    if (Result != nullptr)
        VariantInit(Result);

    // Held until the answer is stored. The mutex has to be recursive: storing an object answer
    // constructs another dispatch object, which takes the same lock on this thread.
    auto lock = FServer->Lock();
    try {
        // Recorded before the flags and argument types are judged, so a call refused for either
        // still shows in the log.
        FServer->RecordInvoke(DescribeInvoke(member, Flags, Locale, parameters, Result != nullptr,
                                             Exception != nullptr, ArgumentError != nullptr));
        if (FServer->HangsOn(member))
            FServer->Hang();
        // The flags must be DISPATCH_METHOD alone. Combined with DISPATCH_PROPERTYGET, the call
        // goes through Answer as a get.
        if (member == "GetCurveInfo" && Flags == DISPATCH_METHOD)
            return AnswerCurveInfo(Flags, parameters, Result, Exception);
        return Answer(member, Flags, parameters, Result, Exception, ArgumentError);
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (const std::exception& error) {
        // A fault of the stand-in itself still reaches the caller as text.
        return ReportException(Exception, E_UNEXPECTED, error.what());
    }
}

HRESULT TStandinDispatch::Answer(std::string_view Member, WORD Flags, const DISPPARAMS& Parameters,
                                 VARIANT* Result, EXCEPINFO* Exception, UINT* ArgumentError) {
    TCallKind kind = TCallKind::Get;
    if (Flags == DISPATCH_PROPERTYPUT) {
        // By Automation convention the new value of a property put arrives as the one named
        // argument DISPID_PROPERTYPUT.
        if (Parameters.cNamedArgs != 1 || Parameters.rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)
            return DISP_E_PARAMNOTFOUND;
        if (Parameters.cArgs != 1)
            return DISP_E_BADPARAMCOUNT;
        kind = TCallKind::Put;
    } else if ((Flags & ~DISPATCH_METHOD) == DISPATCH_PROPERTYGET) {
        // Taken for flags 2 (get) and 3 (get or method), the pair some clients send when they
        // can't tell which is meant: 3 with the method bit removed is 2. A single argument makes
        // it an indexed get.
        if (Parameters.cNamedArgs != 0)
            return DISP_E_NONAMEDARGS;
        if (Parameters.cArgs > 1)
            return DISP_E_BADPARAMCOUNT;
        kind = Parameters.cArgs == 0 ? TCallKind::Get : TCallKind::GetIndexed;
    } else if (Flags == DISPATCH_METHOD) {
        if (Parameters.cNamedArgs != 0)
            return DISP_E_NONAMEDARGS;
        // A method call has no flag for a wanted result; the caller's result pointer decides which
        // seam call is made.
        kind = Result ? TCallKind::Call : TCallKind::CallNoResult;
    } else {
        // What remains is refused, such as DISPATCH_PROPERTYPUTREF or a put combined with another
        // flag.
        return DISP_E_MEMBERNOTFOUND;
    }

    std::optional<std::vector<TAutomationArg>> args = SeamArguments(Parameters, ArgumentError);
    if (!args)
        return DISP_E_TYPEMISMATCH;
    // An index is a 32-bit integer by value, nothing else.
    if (kind == TCallKind::GetIndexed && (*args)[0].Kind() != TArgKind::Int32) {
        // An indexed get has exactly one argument, so the one at fault is number 0. An integer by
        // reference is refused here although SeamArguments accepts it.
        if (ArgumentError != nullptr)
            *ArgumentError = 0;
        return DISP_E_TYPEMISMATCH;
    }

    const std::string name(Member);
    try {
        switch (kind) {
        case TCallKind::Get:
            if (Result)
                Store(FObject->Get(name), *Result);
            else
                FObject->Get(name);
            break;
        case TCallKind::GetIndexed:
            if (Result)
                Store(FObject->GetIndexed(name, (*args)[0].Int32Value()), *Result);
            else
                FObject->GetIndexed(name, (*args)[0].Int32Value());
            break;
        case TCallKind::Call:
            Store(FObject->Call(name, *args), *Result);
            break;
        case TCallKind::CallNoResult:
            FObject->CallNoResult(name, *args);
            break;
        case TCallKind::Put:
            FObject->Put(name, (*args)[0]);
            break;
        }
        return S_OK;
    } catch (const EAutomationError& error) {
        return Failed(error, error.Code(), Exception);
    } catch (const EConversionError& error) {
        return Failed(error, error.Code(), Exception);
    }
}

// A member the object lacks, or reached the wrong way, is not there for
// IDispatch either; every other failure is the stand-in's, with its message.
HRESULT TStandinDispatch::Failed(const std::exception& Error, THResult Code, EXCEPINFO* Exception) {
    const std::vector<TStandinCall>& calls = FServer->Corel().Calls();
    const bool own = !calls.empty() && calls.back().Outcome == TStandinOutcome::Failed;
    if (own && (Code == kDispEUnknownName || Code == kDispEMemberNotFound))
        return DISP_E_MEMBERNOTFOUND;
    return ReportException(Exception, static_cast<HRESULT>(Code), Error.what());
}

HRESULT TStandinDispatch::AnswerCurveInfo(WORD, const DISPPARAMS& Parameters, VARIANT* Result,
                                          EXCEPINFO* Exception) {
    if (Parameters.cArgs != 0 || Parameters.cNamedArgs != 0)
        return DISP_E_BADPARAMCOUNT;
    const TCurveInfoForm form = FServer->CurveInfoForm();
    // GetIDsOfNames hides the name in this form, but a client may have kept an id from before the
    // form was set.
    if (form == TCurveInfoForm::NoSuchMember)
        return DISP_E_MEMBERNOTFOUND;
    const std::vector<std::byte> bytes = FObject->FetchCurveInfo();
    const std::vector<TStandinCall>& calls = FServer->Corel().Calls();
    const TStandinOutcome outcome =
        calls.empty() ? TStandinOutcome::Answered : calls.back().Outcome;
    // Tested before the empty check; otherwise an injected fault that yields no bytes would pass
    // for a missing member.
    if (outcome == TStandinOutcome::Injected || form == TCurveInfoForm::FailingInvoke)
        return ReportException(Exception, E_FAIL, "GetCurveInfo failed.");
    if (bytes.empty())
        return DISP_E_MEMBERNOTFOUND; // not a sub-path, or one without an array
    if (Result == nullptr)
        return S_OK;
    return MakeCurveInfoAnswer(bytes, form, *Result);
}

// Into must already be VT_EMPTY, as Invoke leaves it: an empty value writes nothing, and no
// earlier content is freed.
void TStandinDispatch::Store(TAutomationValue Value, VARIANT& Into) {
    switch (Value.Kind()) {
    case TValueKind::Empty:
        return;
    case TValueKind::Null:
        V_VT(&Into) = VT_NULL;
        return;
    case TValueKind::Boolean:
        V_VT(&Into) = VT_BOOL;
        // VARIANT_TRUE is -1, not 1, so the bool is mapped rather than cast.
        V_BOOL(&Into) = Value.BooleanValue() ? VARIANT_TRUE : VARIANT_FALSE;
        return;
    case TValueKind::Int32:
        V_VT(&Into) = VT_I4;
        V_I4(&Into) = Value.Int32Value();
        return;
    case TValueKind::Double:
        V_VT(&Into) = VT_R8;
        V_R8(&Into) = Value.DoubleValue();
        return;
    case TValueKind::Currency:
        V_VT(&Into) = VT_CY;
        V_CY(&Into).int64 = Value.CurrencyValue().Scaled;
        return;
    case TValueKind::String:
        V_BSTR(&Into) = TBstr::FromUtf16(Utf8ToUtf16(Value.StringValue())).Release();
        V_VT(&Into) = VT_BSTR;
        return;
    case TValueKind::Object: {
        TAutomationObject object = Value.TakeObject();
        V_VT(&Into) = VT_DISPATCH;
        // Detach hands the new object's reference to the caller. An absent object is still an
        // answer, VT_DISPATCH with a null pointer.
        V_DISPATCH(&Into) =
            object ? MakeStandinDispatch(FServer, std::move(object)).Detach() : nullptr;
        return;
    }
    }
}

} // namespace

// Server must not be null: the constructor locks it at once.
ComPtr<IDispatch> MakeStandinDispatch(std::shared_ptr<TStandinComServer> Server,
                                      TAutomationObject Object) {
    return AdoptNew<IDispatch>(new TStandinDispatch(std::move(Server), std::move(Object)));
}

} // namespace kandilor
