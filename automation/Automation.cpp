/*
 * Builds, reads back and prints the tagged values exchanged with a peer object. An answered value
 * is a variant whose active index doubles as its kind, so the factories start from an empty value
 * and emplace the matching alternative. An argument instead keeps its kind beside one slot per
 * payload type, and its accessors check the kind before they answer. ToValue leads from the
 * argument form to the value form, and the stream operators print either one by switching on the
 * kind.
 */
#include "automation/Automation.h"

#include <ostream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "automation/VariantConversion.h"

namespace kandilor {

TAutomationValue TAutomationValue::Null() {
    TAutomationValue value;
    // TNull is at index 1, which is TValueKind::Null; without this line the value would stay at
    // index 0, Empty. The variant's order and the enum's must change together.
    value.FValue.emplace<TNull>();
    return value;
}

TAutomationValue TAutomationValue::Boolean(bool Value) {
    TAutomationValue value;
    value.FValue.emplace<bool>(Value);
    return value;
}

TAutomationValue TAutomationValue::Int32(std::int32_t Value) {
    TAutomationValue value;
    value.FValue.emplace<std::int32_t>(Value);
    return value;
}

TAutomationValue TAutomationValue::Double(double Value) {
    TAutomationValue value;
    value.FValue.emplace<double>(Value);
    return value;
}

TAutomationValue TAutomationValue::Currency(TCurrency Value) {
    TAutomationValue value;
    value.FValue.emplace<TCurrency>(Value);
    return value;
}

TAutomationValue TAutomationValue::String(std::string Value) {
    TAutomationValue value;
    value.FValue.emplace<std::string>(std::move(Value));
    return value;
}

TAutomationValue TAutomationValue::Object(TAutomationObject Value) {
    TAutomationValue value;
    // A null pointer still selects the object alternative, so the kind is Object, not Null.
    value.FValue.emplace<TAutomationObject>(std::move(Value));
    return value;
}

TAutomationObject TAutomationValue::TakeObject() {
    TAutomationObject object = std::move(std::get<TAutomationObject>(FValue));
    // Moving out of the pointer alone would leave an Object holding null. Emptied like this, a
    // second TakeObject raises std::bad_variant_access; a value of another kind raises it above
    // and stays unchanged.
    FValue.emplace<std::monostate>();
    return object;
}

TAutomationArg TAutomationArg::Boolean(bool Value) {
    // Unused slots get fixed values in all four factories, because the defaulted comparison looks
    // at every field. Two Int32(3) are equal, while Int32(3) and Int32ByRef(3) differ by kind.
    return TAutomationArg(TArgKind::Boolean, Value, 0, TCurrency{});
}

TAutomationArg TAutomationArg::Int32(std::int32_t Value) {
    return TAutomationArg(TArgKind::Int32, false, Value, TCurrency{});
}

TAutomationArg TAutomationArg::Int32ByRef(std::int32_t Value) {
    return TAutomationArg(TArgKind::Int32ByRef, false, Value, TCurrency{});
}

TAutomationArg TAutomationArg::Currency(TCurrency Value) {
    return TAutomationArg(TArgKind::Currency, false, 0, Value);
}

bool TAutomationArg::BooleanValue() const {
    if (FKind != TArgKind::Boolean)
        throw std::logic_error("automation argument is not a Boolean");
    return FBoolean;
}

std::int32_t TAutomationArg::Int32Value() const {
    if (FKind != TArgKind::Int32 && FKind != TArgKind::Int32ByRef)
        throw std::logic_error("automation argument is not an integer");
    return FInt32;
}

TCurrency TAutomationArg::CurrencyValue() const {
    if (FKind != TArgKind::Currency)
        throw std::logic_error("automation argument is not currency");
    return FCurrency;
}

TAutomationValue TAutomationArg::ToValue() const {
    switch (FKind) {
    case TArgKind::Boolean:
        return TAutomationValue::Boolean(FBoolean);
    case TArgKind::Int32:
    // The by-reference mark is dropped here: "i4& 3" becomes "i4 3".
    case TArgKind::Int32ByRef:
        return TAutomationValue::Int32(FInt32);
    case TArgKind::Currency:
        return TAutomationValue::Currency(FCurrency);
    }
    throw std::logic_error("unknown automation argument kind");
}

std::ostream& operator<<(std::ostream& Out, TValueKind Kind) {
    switch (Kind) {
    case TValueKind::Empty:
        return Out << "empty";
    case TValueKind::Null:
        return Out << "null";
    case TValueKind::Boolean:
        return Out << "bool";
    case TValueKind::Int32:
        return Out << "i4";
    case TValueKind::Double:
        return Out << "r8";
    case TValueKind::Currency:
        return Out << "cy";
    case TValueKind::String:
        return Out << "str";
    case TValueKind::Object:
        return Out << "object";
    }
    // Reached only by a number outside the enum, which prints "?" instead of raising.
    return Out << "?";
}

std::ostream& operator<<(std::ostream& Out, const TAutomationValue& Value) {
    // The kind comes first and payloads bring their own leading space, so Empty and Null print as
    // the bare word.
    Out << Value.Kind();
    switch (Value.Kind()) {
    case TValueKind::Empty:
    case TValueKind::Null:
        return Out;
    case TValueKind::Boolean:
        return Out << (Value.BooleanValue() ? " true" : " false");
    case TValueKind::Int32:
        return Out << ' ' << Value.Int32Value();
    case TValueKind::Double:
        return Out << ' ' << Value.DoubleValue();
    case TValueKind::Currency:
        return Out << ' ' << CurrencyToString(Value.CurrencyValue());
    case TValueKind::String:
        return Out << " \"" << Value.StringValue() << '"';
    case TValueKind::Object:
        // Only null or not is shown, never an address, so the text is the same from run to run.
        return Out << (Value.ObjectValue() ? "" : " null");
    }
    return Out;
}

std::ostream& operator<<(std::ostream& Out, const TAutomationArg& Arg) {
    switch (Arg.Kind()) {
    case TArgKind::Boolean:
        return Out << (Arg.BooleanValue() ? "bool true" : "bool false");
    case TArgKind::Int32:
        return Out << "i4 " << Arg.Int32Value();
    case TArgKind::Int32ByRef:
        return Out << "i4& " << Arg.Int32Value();
    case TArgKind::Currency:
        return Out << "cy " << CurrencyToString(Arg.CurrencyValue());
    }
    return Out;
}

std::string Describe(const TAutomationArg& Arg) {
    // A fresh stream keeps the result independent of format flags set on any other stream.
    std::ostringstream out;
    out << Arg;
    return out.str();
}

} // namespace kandilor
