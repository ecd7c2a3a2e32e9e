/*
 * Makes late-bound calls on an IDispatch. The getters, calls and puts of TComObject differ only in
 * their flags and in whether they want a result; Invoke looks up the member's id, turns the
 * arguments into VARIANTs, makes the call and converts the answer or raises the error.
 * FetchCurveInfo goes its own way, since it needs the raw bytes of a record array and answers an
 * empty vector where the others raise.
 */
#include "automation/com/ComObject.h"

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "automation/com/ComErrors.h"
#include "automation/com/ComOwners.h"
#include "automation/com/ComValues.h"
#include "win32/Utf16.h"

namespace kandilor {

namespace {

using Microsoft::WRL::ComPtr;

// Invoke's locale: the binding converts nothing through OLE, so the
// peer is given no language to convert by.
constexpr LCID kInvokeLocale = 0;

class TComObject final : public IAutomationObject {
public:
    explicit TComObject(ComPtr<IDispatch> Dispatch) : FDispatch(std::move(Dispatch)) {
        // Checked once here, so the methods use FDispatch without testing it.
        if (!FDispatch)
            throw std::invalid_argument("a COM object needs an IDispatch");
    }

    TAutomationValue Get(std::string_view Member) override {
        // Both flags, because the name alone does not tell whether the peer has a method or a
        // property behind it.
        return Invoke(Member, DISPATCH_METHOD | DISPATCH_PROPERTYGET, {}, true);
    }

    TAutomationValue GetIndexed(std::string_view Member, std::int32_t Index) override {
        return Invoke(Member, DISPATCH_METHOD | DISPATCH_PROPERTYGET,
                      {TAutomationArg::Int32(Index)}, true);
    }

    TAutomationValue Call(std::string_view Member,
                          const std::vector<TAutomationArg>& Args) override {
        return Invoke(Member, DISPATCH_METHOD, Args, true);
    }

    void CallNoResult(std::string_view Member, const std::vector<TAutomationArg>& Args) override {
        Invoke(Member, DISPATCH_METHOD, Args, false);
    }

    void Put(std::string_view Member, const TAutomationArg& Value) override {
        Invoke(Member, DISPATCH_PROPERTYPUT, {Value}, false);
    }

    std::vector<std::byte> FetchCurveInfo() noexcept override;

    // Borrowed: the pointer is good only while this object lives, unless the caller adds a
    // reference.
    IDispatch* Dispatch() const noexcept { return FDispatch.Get(); }

private:
    DISPID Resolve(std::string_view Member) const {
        std::wstring name = Utf8ToUtf16(Member);
        // A local copy, since GetIDsOfNames wants a writable, null-terminated wide string.
        LPOLESTR names[] = {name.data()};
        DISPID id = DISPID_UNKNOWN;
        CheckHResult(FDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id));
        return id;
    }

    TAutomationValue Invoke(std::string_view Member, WORD Flags,
                            const std::vector<TAutomationArg>& Args, bool WantResult);

    ComPtr<IDispatch> FDispatch;
};

TAutomationValue TComObject::Invoke(std::string_view Member, WORD Flags,
                                    const std::vector<TAutomationArg>& Args, bool WantResult) {
    const DISPID id = Resolve(Member);

    // IDispatch takes the arguments last first. The by-reference integers
    // point into slots that live until the call has returned.
    const std::size_t count = Args.size();
    TVariantArray arguments(count);
    // Sized once and never grown: a reallocation would move the slots away from the by-reference
    // arguments that point at them.
    std::vector<LONG> slots(count, 0);
    // With three arguments, arguments[0] takes Args[2] and arguments[2] takes Args[0].
    for (std::size_t i = 0; i < count; ++i)
        ArgumentToVariant(Args[count - 1 - i], arguments[i], slots[i]);

    DISPID putId = DISPID_PROPERTYPUT;
    DISPPARAMS parameters{};
    parameters.rgvarg = arguments.Data();
    parameters.cArgs = static_cast<UINT>(count);
    // A property put must name its new value DISPID_PROPERTYPUT. Named arguments come first in
    // rgvarg, and Put passes just the one value, so it is arguments[0].
    if (Flags == DISPATCH_PROPERTYPUT) {
        parameters.rgdispidNamedArgs = &putId;
        parameters.cNamedArgs = 1;
    }

    TVariant result;
    EXCEPINFO exception{};
    TExcepInfoStrings exceptionStrings(exception); // freed even after a success
    UINT argumentError = 0;
    const HRESULT status =
        FDispatch->Invoke(id, IID_NULL, kInvokeLocale, Flags, &parameters,
                          WantResult ? result.Receive() : nullptr, &exception, &argumentError);
    // The strings in exception are still alive here; exceptionStrings frees them as the raised
    // error leaves this scope.
    if (FAILED(status))
        RaiseAutomationError(status, exception);
    if (!WantResult)
        return {};
    // Converted before result is cleared: text is copied to UTF-8 and an object takes its own
    // reference.
    return ValueFromVariant(result.Get());
}

// Only std::bad_alloc is caught, so under noexcept any other exception thrown in here would end
// the program.
std::vector<std::byte> TComObject::FetchCurveInfo() noexcept {
    try {
        OLECHAR name[] = L"GetCurveInfo";
        LPOLESTR names[] = {name};
        DISPID id = DISPID_UNKNOWN;
        if (FAILED(FDispatch->GetIDsOfNames(IID_NULL, names, 1, 0, &id)))
            return {};

        // Declared before the lock so that the lock is undone first: a
        // locked array cannot be cleared.
        TVariant result;
        DISPPARAMS none{};
        if (FAILED(FDispatch->Invoke(id, IID_NULL, 0, DISPATCH_METHOD, &none, result.Receive(),
                                     nullptr, nullptr)))
            return {};
        // An exact match, so a by-reference array is refused as well.
        if (V_VT(&result.Get()) != (VT_ARRAY | VT_RECORD))
            return {};
        SAFEARRAY* array = V_ARRAY(&result.Get());
        // The element size has to match exactly, because the byte count below is computed from
        // kCurveInfoRecordSize and not from the array.
        if (array == nullptr || SafeArrayGetDim(array) != 1 ||
            SafeArrayGetElemsize(array) != kCurveInfoRecordSize)
            return {};
        LONG lower = 0;
        LONG upper = 0;
        if (FAILED(SafeArrayGetLBound(array, 1, &lower)) ||
            FAILED(SafeArrayGetUBound(array, 1, &upper)))
            return {};
        // In 64 bits, so that no pair of 32-bit bounds can wrap around.
        const std::int64_t span = static_cast<std::int64_t>(upper) - lower;
        // The span is one less than the record count: bounds 0 and 4 give a span of 4 and five
        // records. Fewer than two records are refused, and so are more than kCurveInfoMaxRecords.
        if (span < 1 || span >= static_cast<std::int64_t>(kCurveInfoMaxRecords))
            return {};
        const std::size_t size = (static_cast<std::size_t>(span) + 1) * kCurveInfoRecordSize;

        TSafeArrayAccess access(array);
        if (access.Data() == nullptr)
            return {};
        std::vector<std::byte> bytes(size);
        std::memcpy(bytes.data(), access.Data(), size);
        return bytes;
    } catch (const std::bad_alloc&) {
        // No memory for the copy or the name: the segment walk reads the sub-path.
        return {};
    }
}

} // namespace

TAutomationObject WrapDispatch(ComPtr<IDispatch> Dispatch) {
    return std::make_unique<TComObject>(std::move(Dispatch));
}

IDispatch* DispatchOf(const IAutomationObject& Object) noexcept {
    // The pointer form of the cast gives null for another class, where the reference form would
    // throw.
    const auto* com = dynamic_cast<const TComObject*>(&Object);
    return com ? com->Dispatch() : nullptr;
}

} // namespace kandilor
