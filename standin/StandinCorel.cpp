#include "standin/StandinCorel.h"

#include <sstream>
#include <utility>

#include "standin/StandinObject.h"
#include "standin/StandinState.h"

namespace kandilor {

namespace {

const char* KindName(TStandinCallKind Kind) {
    switch (Kind) {
    case TStandinCallKind::Connect:
        return "Connect";
    case TStandinCallKind::Get:
        return "Get";
    case TStandinCallKind::GetIndexed:
        return "GetIndexed";
    case TStandinCallKind::Call:
        return "Call";
    case TStandinCallKind::CallNoResult:
        return "CallNoResult";
    case TStandinCallKind::Put:
        return "Put";
    case TStandinCallKind::CurveInfo:
        return "CurveInfo";
    }
    return "?";
}

} // namespace

std::string TStandinCall::Text() const {
    std::ostringstream out;
    if (Kind == TStandinCallKind::Connect) {
        out << "Connect " << Member;
        return out.str();
    }
    out << Object << ' ' << KindName(Kind) << ' ' << Member;
    switch (Kind) {
    case TStandinCallKind::GetIndexed:
        out << '(' << (Args.empty() ? 0 : Args[0].Int32Value()) << ')';
        break;
    case TStandinCallKind::Call:
    case TStandinCallKind::CallNoResult:
        out << '(';
        for (std::size_t i = 0; i < Args.size(); ++i)
            out << (i ? ", " : "") << Args[i];
        out << ')';
        break;
    case TStandinCallKind::Put:
        if (!Args.empty())
            out << " = " << Args[0];
        break;
    default:
        break;
    }
    return out.str();
}

TStandinFault TStandinFault::Automation(std::string Message, THResult Code) {
    TStandinFault fault;
    fault.FKind = TKind::AutomationError;
    fault.FCode = Code;
    fault.FMessage = std::move(Message);
    return fault;
}

TStandinFault TStandinFault::Conversion(std::string Message, THResult Code) {
    TStandinFault fault;
    fault.FKind = TKind::ConversionError;
    fault.FCode = Code;
    fault.FMessage = std::move(Message);
    return fault;
}

TStandinFault TStandinFault::Returning(std::function<TAutomationValue()> Make) {
    TStandinFault fault;
    fault.FKind = TKind::WrongValue;
    fault.FMake = std::move(Make);
    return fault;
}

std::size_t TStandinCorel::TState::Record(std::string_view Object, TStandinObjectClass Class,
                                          bool InTemporary, std::string_view Member,
                                          TStandinCallKind Kind, std::vector<TAutomationArg> Args) {
    TStandinCall call;
    call.Ordinal = ++CallCount;
    // Calls never nest: the one before this has ended and may go.
    if (!KeepCalls)
        Calls.clear();
    call.Object = std::string(Object);
    call.Class = Class;
    call.InTemporaryDocument = InTemporary;
    call.Member = std::string(Member);
    call.Kind = Kind;
    call.Args = std::move(Args);
    Calls.push_back(std::move(call));
    ++MemberCounts[std::string(Member)];
    return Calls.size() - 1;
}

const TStandinFault* TStandinCorel::TState::FindFault(std::size_t CallIndex) const {
    const TStandinCall& call = Calls[CallIndex];
    const auto count = MemberCounts.find(call.Member);
    const std::size_t occurrence = count == MemberCounts.end() ? 0 : count->second;
    for (const TRule& rule : Rules)
        if (rule.Matches(call, occurrence))
            return &rule.Fault;
    return nullptr;
}

TStandinCorel::TStandinCorel(TStandinModel Model)
    : FState(std::make_shared<TState>(std::move(Model))) {}

TStandinCorel::~TStandinCorel() = default;

TAutomationObject TStandinCorel::Connect(std::string_view ProgId) {
    const std::size_t call =
        FState->Record("", TStandinObjectClass::None, false, ProgId, TStandinCallKind::Connect, {});
    if (const TStandinFault* fault = FState->FindFault(call)) {
        FState->Calls[call].Outcome = TStandinOutcome::Injected;
        if (fault->Kind() == TStandinFault::TKind::AutomationError)
            throw EAutomationError(fault->Code(), fault->Message());
        if (fault->Kind() == TStandinFault::TKind::ConversionError)
            throw EConversionError(fault->Code(), fault->Message());
    }
    if (ProgId != "CorelDRAW.Application") {
        FState->Calls[call].Outcome = TStandinOutcome::Failed;
        throw EAutomationError(kCoEClassString, "Invalid class string");
    }
    TStandinNodeRef application;
    application.Class = TStandinObjectClass::Application;
    return MakeStandinObject(FState, application, "Application");
}

void TStandinCorel::FailCall(std::size_t Ordinal, TStandinFault Fault) {
    FState->Rules.push_back(
        {[Ordinal](const TStandinCall& Call, std::size_t) { return Call.Ordinal == Ordinal; },
         std::move(Fault)});
}

void TStandinCorel::FailMember(std::string Member, TStandinFault Fault, std::size_t Occurrence) {
    FState->Rules.push_back({[Member = std::move(Member), Occurrence](const TStandinCall& Call,
                                                                      std::size_t CallOccurrence) {
                                 return Call.Member == Member &&
                                        (Occurrence == 0 || CallOccurrence == Occurrence);
                             },
                             std::move(Fault)});
}

void TStandinCorel::FailWhen(std::function<bool(const TStandinCall&)> Matches,
                             TStandinFault Fault) {
    FState->Rules.push_back({[Matches = std::move(Matches)](const TStandinCall& Call, std::size_t) {
                                 return Matches(Call);
                             },
                             std::move(Fault)});
}

void TStandinCorel::ClearFaults() {
    FState->Rules.clear();
}

const std::vector<TStandinCall>& TStandinCorel::Calls() const {
    return FState->Calls;
}

std::vector<std::string> TStandinCorel::CallTexts() const {
    std::vector<std::string> texts;
    texts.reserve(FState->Calls.size());
    for (const TStandinCall& call : FState->Calls)
        texts.push_back(call.Text());
    return texts;
}

void TStandinCorel::KeepCallRecord(bool Keep) {
    FState->KeepCalls = Keep;
}

void TStandinCorel::ClearCalls() {
    FState->Calls.clear();
    FState->CallCount = 0;
    FState->MemberCounts.clear();
    // A long-lived stand-in makes a temporary document on every read of a
    // text; once nothing refers to them their records go with the calls.
    if (FState->LiveTemporaryReferences == 0) {
        FState->TemporaryDocuments.clear();
        FState->TemporaryConversions.clear();
        FState->TemporaryConverted.clear();
    }
}

std::int64_t TStandinCorel::LiveReferences() const {
    return FState->LiveReferences;
}

const std::vector<TStandinTemporaryDocument>& TStandinCorel::TemporaryDocuments() const {
    return FState->TemporaryDocuments;
}

const std::vector<std::string>& TStandinCorel::RefusedWrites() const {
    return FState->RefusedWrites;
}

const TStandinModel& TStandinCorel::Model() const {
    return FState->Model;
}

} // namespace kandilor
