/*
 * Hands out the application object and puts calls and failures into the forms COM callers and the
 * records need. CreateApplication connects to the model under the server's lock, wraps the result
 * in an IDispatch that is given the server too, and answers with the interface asked for.
 * DescribeInvoke renders the raw arguments of an Invoke as one line of text. Failures leave by two
 * routes: ReportException fills an EXCEPINFO, while ReportErrorInfo sets the thread's error
 * object.
 */
#include "standin/com/StandinComServer.h"

#include <oleauto.h>

#include <cstdio>
#include <new>
#include <sstream>
#include <utility>

#include "automation/AutomationErrors.h"
#include "automation/VariantConversion.h"
#include "automation/com/ComOwners.h"
#include "standin/com/StandinComIds.h"
#include "standin/com/StandinDispatch.h"
#include "win32/Utf16.h"

namespace kandilor {

namespace {

// Joins the known flag names with "|" and appends leftover bits as a decimal number: 3 gives
// "METHOD|PROPERTYGET", 19 gives "METHOD|PROPERTYGET|16". Zero gives "0", so the text is never
// empty.
std::string FlagsText(WORD Flags) {
    static constexpr std::pair<WORD, const char*> kFlags[] = {
        {DISPATCH_METHOD, "METHOD"},
        {DISPATCH_PROPERTYGET, "PROPERTYGET"},
        {DISPATCH_PROPERTYPUT, "PROPERTYPUT"},
        {DISPATCH_PROPERTYPUTREF, "PROPERTYPUTREF"},
    };
    std::string text;
    for (const auto& [flag, name] : kFlags) {
        if ((Flags & flag) != 0)
            text += (text.empty() ? "" : "|") + std::string(name);
    }
    const WORD rest = Flags & ~(DISPATCH_METHOD | DISPATCH_PROPERTYGET | DISPATCH_PROPERTYPUT |
                                DISPATCH_PROPERTYPUTREF);
    if (rest != 0 || text.empty())
        text += (text.empty() ? "" : "|") + std::to_string(rest);
    return text;
}

// Shows type and value for the types listed; any other gives only its type number in hex, so a
// VT_R8 reads "VT_0x5".
std::string ArgumentText(const VARIANT& Value) {
    switch (V_VT(&Value)) {
    case VT_BOOL:
        // VARIANT_TRUE is -1, so true reads "VT_BOOL -1".
        return "VT_BOOL " + std::to_string(V_BOOL(&Value));
    case VT_I4:
        return "VT_I4 " + std::to_string(V_I4(&Value));
    case VT_I4 | VT_BYREF:
        return "VT_I4|VT_BYREF " + (V_I4REF(&Value) ? std::to_string(*V_I4REF(&Value)) : "null");
    case VT_CY:
        return "VT_CY " + CurrencyToString(TCurrency{V_CY(&Value).int64});
    case VT_BSTR:
        // A null BSTR counts as an empty string and prints as one. SysStringLen keeps text after
        // an embedded null, which a search for the terminator would lose.
        return "VT_BSTR \"" +
               Utf16ToUtf8(V_BSTR(&Value)
                               ? std::wstring_view(V_BSTR(&Value), SysStringLen(V_BSTR(&Value)))
                               : std::wstring_view()) +
               "\"";
    default: {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "VT_%#x", static_cast<unsigned>(V_VT(&Value)));
        return buffer;
    }
    }
}

} // namespace

TStandinComServer::TStandinComServer(TDrawingModel Model) : FCorel(std::move(Model)) {}

HRESULT TStandinComServer::CreateApplication(REFIID Iid, void** Object) noexcept {
    if (Object == nullptr)
        return E_POINTER;
    *Object = nullptr;
    auto lock = Lock();
    try {
        TAutomationObject application = FCorel.Connect("CorelDRAW.Application");
        // shared_from_this needs a server already owned by a shared_ptr, as CurrentServer makes
        // it. The local pointer drops its reference on return, leaving the caller the one
        // QueryInterface added.
        Microsoft::WRL::ComPtr<IDispatch> dispatch =
            MakeStandinDispatch(shared_from_this(), std::move(application));
        return dispatch->QueryInterface(Iid, Object);
    } catch (const EAutomationError& error) {
        return ReportErrorInfo(error.Code(), error.what());
    } catch (const EConversionError& error) {
        return ReportErrorInfo(error.Code(), error.what());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

void TStandinComServer::HangOn(std::string Member, std::function<void()> Hang) {
    // Holds one member at a time: a second call replaces the first pair.
    FHangMember = std::move(Member);
    FHang = std::move(Hang);
}

std::string DescribeInvoke(std::string_view Member, WORD Flags, LCID Locale,
                           const DISPPARAMS& Parameters, bool Result, bool ExceptionInfo,
                           bool ArgumentError) {
    std::ostringstream out;
    out << Member << ' ' << FlagsText(Flags) << " (";
    // COM passes arguments last first, and the text keeps that order: Move(1, 2) called as a
    // method with locale 0 and no out pointers reads "Move METHOD (VT_I4 2, VT_I4 1) lcid=0".
    for (UINT i = 0; i < Parameters.cArgs; ++i)
        out << (i ? ", " : "") << ArgumentText(Parameters.rgvarg[i]);
    out << ')';
    if (Parameters.cNamedArgs > 0) {
        out << " named(";
        for (UINT i = 0; i < Parameters.cNamedArgs; ++i) {
            const DISPID id = Parameters.rgdispidNamedArgs[i];
            out << (i ? ", " : "");
            // A property put names its new value with this reserved id, which is spelled out
            // instead of printed as -3.
            if (id == DISPID_PROPERTYPUT)
                out << "DISPID_PROPERTYPUT";
            else
                out << id;
        }
        out << ')';
    }
    if (Result)
        out << " result";
    if (ExceptionInfo)
        out << " excepinfo";
    if (ArgumentError)
        out << " argerr";
    out << " lcid=" << Locale;
    return out.str();
}

HRESULT ReportException(EXCEPINFO* Info, HRESULT Code, const std::string& Message) noexcept {
    if (Info != nullptr) {
        *Info = EXCEPINFO{};
        // The real code travels here, since the return value is always DISP_E_EXCEPTION; a caller
        // that passes no Info does not learn it.
        Info->scode = Code;
        try {
            // The strings pass to the caller of Invoke, which by COM's rules frees them.
            Info->bstrSource = TBstr::FromUtf16(kStandinErrorSource).Release();
            Info->bstrDescription = TBstr::FromUtf16(Utf8ToUtf16(Message)).Release();
        } catch (const std::bad_alloc&) {
            // The code alone still tells the caller what failed.
        }
    }
    return DISP_E_EXCEPTION;
}

HRESULT ReportErrorInfo(HRESULT Code, const std::string& Message) noexcept {
    Microsoft::WRL::ComPtr<ICreateErrorInfo> create;
    if (SUCCEEDED(CreateErrorInfo(&create))) {
        try {
            create->SetDescription(Utf8ToUtf16(Message).data());
            create->SetSource(const_cast<LPOLESTR>(kStandinErrorSource));
            Microsoft::WRL::ComPtr<IErrorInfo> info;
            // SetErrorInfo takes the reading interface, hence the query. It serves the current
            // thread, where the caller can fetch the text after seeing the failed code.
            if (SUCCEEDED(create.As(&info)))
                SetErrorInfo(0, info.Get());
        } catch (const std::bad_alloc&) {
            // As above: the code is returned whatever happens to the text.
        }
    }
    return Code;
}

} // namespace kandilor
