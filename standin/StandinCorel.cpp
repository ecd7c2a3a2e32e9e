/*
 * Puts a recorder between a test and the in-memory drawing server. TStandinCorel and the server
 * share one TRecorder: BeforeCall files a call, counts it and looks for a fault rule that matches,
 * and AfterCall then writes how the call ended onto that same last entry. The rules are predicates
 * kept in one list, so their order decides which wins. The remaining methods read or reset what
 * the recorder holds, or pass straight through to the server.
 */
#include "standin/StandinCorel.h"

#include <optional>
#include <sstream>
#include <utility>

#include "standin/StandinRecorder.h"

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
        // An indexed read shows its index from Args[0]; with no argument recorded the text shows 0
        // instead of reading past the end.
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

// Make is only stored here and runs anew for each call the rule replaces, so a rule that matches
// twice asks for two values.
TStandinFault TStandinFault::Returning(std::function<TAutomationValue()> Make) {
    TStandinFault fault;
    fault.FKind = TKind::WrongValue;
    fault.FMake = std::move(Make);
    return fault;
}

// Returning nothing lets the call go ahead, a value is what replaces its answer, and an error
// fault leaves by exception. The call is filed and counted before the rules are asked, so a failed
// call uses up an ordinal and an occurrence too.
std::optional<TAutomationValue> TStandinCorel::TRecorder::BeforeCall(const TDrawingCall& Call) {
    TStandinCall call;
    call.Ordinal = ++CallCount;
    // Calls never nest: the one before this has ended and may go.
    if (!KeepCalls)
        Calls.clear();
    call.Object = std::string(Call.Object);
    call.Class = Call.Class;
    call.InTemporaryDocument = Call.InTemporaryDocument;
    call.Member = std::string(Call.Member);
    call.Kind = Call.Kind;
    call.Args = Call.Args;
    Calls.push_back(std::move(call));
    ++MemberCounts[std::string(Call.Member)];

    const TStandinFault* fault = FindFault();
    if (fault == nullptr)
        return std::nullopt;
    Calls.back().Outcome = TStandinOutcome::Injected;
    switch (fault->Kind()) {
    case TStandinFault::TKind::AutomationError:
        throw EAutomationError(fault->Code(), fault->Message());
    case TStandinFault::TKind::ConversionError:
        throw EConversionError(fault->Code(), fault->Message());
    case TStandinFault::TKind::WrongValue:
        break;
    }
    return fault->MakeValue();
}

// Works on Calls.back(), so the entry BeforeCall pushed must still be there and still be the last.
void TStandinCorel::TRecorder::AfterCall(TDrawingCallEnd End) {
    TStandinCall& call = Calls.back();
    switch (End) {
    case TDrawingCallEnd::Answered:
        // An injected value stays the call's outcome.
        return;
    case TDrawingCallEnd::Refused:
        call.Outcome = TStandinOutcome::Refused;
        // Stored as text, apart from Calls, so a refusal outlives both the one-call record and
        // ClearCalls.
        RefusedWrites.push_back(call.Text());
        return;
    case TDrawingCallEnd::Failed:
        call.Outcome = TStandinOutcome::Failed;
        return;
    }
}

void TStandinCorel::TRecorder::ObjectMade(bool) noexcept {
    ++LiveReferences;
}

void TStandinCorel::TRecorder::ObjectReleased(bool) noexcept {
    --LiveReferences;
}

// The occurrence handed to the rules counts calls to a member by name over all objects: Count read
// on two collections gives 1, then 2. The result points into Rules and holds only until that list
// changes.
const TStandinFault* TStandinCorel::TRecorder::FindFault() const {
    const TStandinCall& call = Calls.back();
    const auto count = MemberCounts.find(call.Member);
    const std::size_t occurrence = count == MemberCounts.end() ? 0 : count->second;
    for (const TRule& rule : Rules)
        if (rule.Matches(call, occurrence))
            return &rule.Fault;
    return nullptr;
}

// FRecorder is declared before FServer and so is built first; the server's initializer already
// needs it.
TStandinCorel::TStandinCorel(TDrawingModel Model)
    : FRecorder(std::make_shared<TRecorder>()), FServer(std::move(Model), FRecorder) {}

TStandinCorel::~TStandinCorel() = default;

TAutomationObject TStandinCorel::Connect(std::string_view ProgId) {
    return FServer.Connect(ProgId);
}

void TStandinCorel::FailCall(std::size_t Ordinal, TStandinFault Fault) {
    FRecorder->Rules.push_back(
        {[Ordinal](const TStandinCall& Call, std::size_t) { return Call.Ordinal == Ordinal; },
         std::move(Fault)});
}

// Occurrences run from the start or the last ClearCalls, not from when the rule was added: after
// two calls to Count, Occurrence 3 picks the next one and 1 no longer matches.
void TStandinCorel::FailMember(std::string Member, TStandinFault Fault, std::size_t Occurrence) {
    FRecorder->Rules.push_back({[Member = std::move(Member),
                                 Occurrence](const TStandinCall& Call, std::size_t CallOccurrence) {
                                    return Call.Member == Member &&
                                           (Occurrence == 0 || CallOccurrence == Occurrence);
                                },
                                std::move(Fault)});
}

void TStandinCorel::FailWhen(std::function<bool(const TStandinCall&)> Matches,
                             TStandinFault Fault) {
    FRecorder->Rules.push_back(
        {[Matches = std::move(Matches)](const TStandinCall& Call, std::size_t) {
             return Matches(Call);
         },
         std::move(Fault)});
}

void TStandinCorel::ClearFaults() {
    FRecorder->Rules.clear();
}

const std::vector<TStandinCall>& TStandinCorel::Calls() const {
    return FRecorder->Calls;
}

std::vector<std::string> TStandinCorel::CallTexts() const {
    std::vector<std::string> texts;
    texts.reserve(FRecorder->Calls.size());
    for (const TStandinCall& call : FRecorder->Calls)
        texts.push_back(call.Text());
    return texts;
}

// Switching the record off drops nothing at once; the next BeforeCall clears the earlier calls.
void TStandinCorel::KeepCallRecord(bool Keep) {
    FRecorder->KeepCalls = Keep;
}

// Ordinals and occurrences restart but the rules stay, so a FailCall(3) that has fired will fire
// again on the third call from here.
void TStandinCorel::ClearCalls() {
    FRecorder->Calls.clear();
    FRecorder->CallCount = 0;
    FRecorder->MemberCounts.clear();
    // A long-lived stand-in makes a temporary document on every read of a
    // text; once nothing refers to them their records go with the calls.
    FServer.ForgetTemporaryDocuments();
}

std::int64_t TStandinCorel::LiveReferences() const {
    return FRecorder->LiveReferences;
}

const std::vector<TStandinTemporaryDocument>& TStandinCorel::TemporaryDocuments() const {
    return FServer.TemporaryDocuments();
}

const std::vector<std::string>& TStandinCorel::RefusedWrites() const {
    return FRecorder->RefusedWrites;
}

const TDrawingModel& TStandinCorel::Model() const {
    return FServer.Model();
}

} // namespace kandilor
