#pragma once
// The late-bound seam between the reader and CorelDRAW. The reader sees the
// peer only as objects answering named members; the Windows binding
// implements them with IDispatch, VARIANT and SAFEARRAY, the stand-in in
// memory. Nothing here knows either of them.
//
// Binding contract, member by member (IAutomationObject):
//   Get           Invoke with DISPATCH_METHOD | DISPATCH_PROPERTYGET, no arguments.
//   GetIndexed    the same flags, one argument: the index as VT_I4 (counted from 1).
//   Call          DISPATCH_METHOD with the arguments, result wanted.
//   CallNoResult  DISPATCH_METHOD with the arguments, no result variant passed.
//   Put           DISPATCH_PROPERTYPUT, one argument, named DISPID_PROPERTYPUT.
//   FetchCurveInfo  "GetCurveInfo" resolved with GetIDsOfNames and invoked with
//                 DISPATCH_METHOD, no arguments; never raises (see below).
// Arguments are given first to last; the binding stores them in DISPPARAMS in
// reverse, as IDispatch wants. Member names are ASCII/UTF-8 and go to
// GetIDsOfNames with locale 0. A failing GetIDsOfNames or Invoke raises
// EAutomationError carrying the HRESULT and the peer's or the system's
// description (EXCEPINFO's bstrDescription when given, else the system text
// for the HRESULT).

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kandilor {

class TAutomationValue;
class TAutomationArg;

// OLE's currency: a 64-bit integer holding the value times 10000 (VT_CY).
struct TCurrency {
    std::int64_t Scaled = 0;

    static constexpr TCurrency FromWhole(std::int32_t Units) {
        return TCurrency{static_cast<std::int64_t>(Units) * 10000};
    }
    friend bool operator==(const TCurrency&, const TCurrency&) = default;
};

// A GetCurveInfo result is an array of 32-byte records; the binding accepts
// between 2 and this many of them (the byte size must fit 32 bits signed).
inline constexpr std::size_t kCurveInfoRecordSize = 32;
inline constexpr std::size_t kCurveInfoMaxRecords = 0x3FFFFFF;

// One peer object, seen through one owned reference. Destroying the object
// releases that reference (IDispatch::Release), so ownership through
// TAutomationObject releases deterministically on every path.
class IAutomationObject {
public:
    virtual ~IAutomationObject() = default;
    IAutomationObject(const IAutomationObject&) = delete;
    IAutomationObject& operator=(const IAutomationObject&) = delete;

    virtual TAutomationValue Get(std::string_view Member) = 0;
    virtual TAutomationValue GetIndexed(std::string_view Member, std::int32_t Index) = 0;
    virtual TAutomationValue Call(std::string_view Member,
                                  const std::vector<TAutomationArg>& Args) = 0;
    virtual void CallNoResult(std::string_view Member, const std::vector<TAutomationArg>& Args) = 0;
    virtual void Put(std::string_view Member, const TAutomationArg& Value) = 0;

    // The raw records of GetCurveInfo, or nothing. Any failure gives an empty
    // result and never an error: a missing member, a failing Invoke, a result
    // whose VARIANT type is not exactly VT_ARRAY | VT_RECORD (0x2024), a null
    // array, more or less than one dimension, an element size other than 32,
    // unreadable bounds, upper - lower (in 64 bits) below 1 or not below
    // 0x3FFFFFF, a failing SafeArrayAccessData, or no memory for the copy.
    // Otherwise the (upper - lower + 1) * 32 bytes are copied verbatim,
    // SafeArrayUnaccessData follows whether or not the copy succeeded, and
    // the result VARIANT is cleared on every path after the call.
    virtual std::vector<std::byte> FetchCurveInfo() noexcept = 0;

protected:
    IAutomationObject() = default;
};

using TAutomationObject = std::unique_ptr<IAutomationObject>;

// The kinds of value the peer answers; the order is that of the payloads.
enum class TValueKind : std::uint8_t {
    Empty,    // VT_EMPTY
    Null,     // VT_NULL
    Boolean,  // VT_BOOL
    Int32,    // VT_I4 (the binding widens VT_I1, VT_I2, VT_UI1, VT_UI2 and fitting VT_UI4, VT_I8)
    Double,   // VT_R8 (the binding widens VT_R4; VT_DECIMAL, VT_DATE and wider integers go here)
    Currency, // VT_CY
    String,   // VT_BSTR, as UTF-8
    Object,   // VT_DISPATCH, possibly a null reference
};

// A value the peer answered. Move-only, because an object value owns its
// reference.
class TAutomationValue {
public:
    TAutomationValue() = default; // empty

    static TAutomationValue Null();
    static TAutomationValue Boolean(bool Value);
    static TAutomationValue Int32(std::int32_t Value);
    static TAutomationValue Double(double Value);
    static TAutomationValue Currency(TCurrency Value);
    static TAutomationValue String(std::string Value);
    // A null pointer makes a null object reference (VT_DISPATCH holding NULL).
    static TAutomationValue Object(TAutomationObject Value);

    TValueKind Kind() const { return static_cast<TValueKind>(FValue.index()); }

    // The payload; each raises std::bad_variant_access for any other kind.
    bool BooleanValue() const { return std::get<bool>(FValue); }
    std::int32_t Int32Value() const { return std::get<std::int32_t>(FValue); }
    double DoubleValue() const { return std::get<double>(FValue); }
    TCurrency CurrencyValue() const { return std::get<TCurrency>(FValue); }
    const std::string& StringValue() const { return std::get<std::string>(FValue); }
    // Borrowed; null for a null object reference.
    IAutomationObject* ObjectValue() const { return std::get<TAutomationObject>(FValue).get(); }
    // Moves the reference out; the value is left empty.
    TAutomationObject TakeObject();

private:
    struct TNull {};
    std::variant<std::monostate, TNull, bool, std::int32_t, double, TCurrency, std::string,
                 TAutomationObject>
        FValue;
};

// The argument kinds the reader passes. An integer by reference is VT_I4 |
// VT_BYREF pointing at a local copy; what the peer writes back is not read.
enum class TArgKind : std::uint8_t {
    Boolean,    // VT_BOOL, VARIANT_TRUE or VARIANT_FALSE
    Int32,      // VT_I4
    Int32ByRef, // VT_I4 | VT_BYREF
    Currency,   // VT_CY
};

class TAutomationArg {
public:
    static TAutomationArg Boolean(bool Value);
    static TAutomationArg Int32(std::int32_t Value);
    static TAutomationArg Int32ByRef(std::int32_t Value);
    static TAutomationArg Currency(TCurrency Value);

    TArgKind Kind() const { return FKind; }
    bool IsByRef() const { return FKind == TArgKind::Int32ByRef; }

    // The payload; each raises std::logic_error for another kind. Int32Value
    // serves both integer kinds.
    bool BooleanValue() const;
    std::int32_t Int32Value() const;
    TCurrency CurrencyValue() const;

    // The argument as the callee reads it.
    TAutomationValue ToValue() const;

    friend bool operator==(const TAutomationArg&, const TAutomationArg&) = default;

private:
    TAutomationArg(TArgKind Kind, bool BooleanPart, std::int32_t Int32Part, TCurrency CurrencyPart)
        : FKind(Kind), FBoolean(BooleanPart), FInt32(Int32Part), FCurrency(CurrencyPart) {}

    TArgKind FKind;
    bool FBoolean;
    std::int32_t FInt32;
    TCurrency FCurrency;
};

// Finds the peer by ProgID: the running instance (CLSIDFromProgID,
// GetActiveObject, QueryInterface for IDispatch), else a new one
// (CoCreateInstance, in-process or local server). Returns a non-null object
// or raises EAutomationError; when creating fails its message ends with
// `, ProgID: "<ProgId>"`.
class IAutomationConnector {
public:
    virtual ~IAutomationConnector() = default;
    virtual TAutomationObject Connect(std::string_view ProgId) = 0;

protected:
    IAutomationConnector() = default;
    IAutomationConnector(const IAutomationConnector&) = default;
    IAutomationConnector& operator=(const IAutomationConnector&) = default;
};

// Readable forms for test failures and call records: "cy 1", "i4& 3", "str \"a\"".
std::ostream& operator<<(std::ostream& Out, TValueKind Kind);
std::ostream& operator<<(std::ostream& Out, const TAutomationValue& Value);
std::ostream& operator<<(std::ostream& Out, const TAutomationArg& Arg);
std::string Describe(const TAutomationArg& Arg);

} // namespace kandilor
