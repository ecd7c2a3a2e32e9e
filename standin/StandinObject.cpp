/*
 * Serves a plain drawing model as a tree of automation objects. Each object holds the shared
 * state, a node reference to the part of the model it stands for, and a label telling how it was
 * reached. Serve records a call, applies a matching fault or passes the call to Answer, which
 * picks a handler by the node's class; handlers hand out further objects through Child.
 * FetchCurveInfo goes its own way, since it may not raise. Calls are passed along by their index
 * in the record, and what happens to temporary documents is kept in the state, not in the model.
 */
#include "standin/StandinObject.h"

#include <limits>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "automation/VariantConversion.h"

namespace kandilor {

namespace {

using TKind = TStandinCallKind;
using TClass = TStandinObjectClass;

// How a member is meant to be called.
enum class TAccess : std::uint8_t { Property, Indexed, Method };

// Put and CurveInfo fit none of the three ways, so a member that can be written needs its own
// check (see Dirty in AnswerTemporaryDocument).
bool Accepts(TAccess Access, TKind Kind) {
    switch (Access) {
    case TAccess::Property:
        return Kind == TKind::Get;
    case TAccess::Indexed:
        return Kind == TKind::GetIndexed;
    case TAccess::Method:
        return Kind == TKind::Call || Kind == TKind::CallNoResult;
    }
    return false;
}

// Counts are answered as 32-bit integers: 2147483647 still passes, one more raises
// std::length_error instead of wrapping to a negative count.
std::int32_t CountOf(std::size_t Size) {
    if (Size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("stand-in collection too large to count in 32 bits");
    return static_cast<std::int32_t>(Size);
}

// One object is one reference handed out. The node's pointers reach into data the object does not
// own, so the model must stay in place while objects are alive; holding FState by shared_ptr keeps
// the state for as long as the last of them.
class TStandinObject final : public IAutomationObject {
public:
    // References into temporary documents are counted twice, in the total and in a count of their
    // own. FNode is not changed after this, so the destructor takes back exactly what was added
    // here.
    TStandinObject(std::shared_ptr<TStandinCorel::TState> State, TStandinNodeRef Node,
                   std::string Label)
        : FState(std::move(State)), FNode(Node), FLabel(std::move(Label)) {
        ++FState->LiveReferences;
        if (FNode.Temporary)
            ++FState->LiveTemporaryReferences;
    }
    ~TStandinObject() override {
        --FState->LiveReferences;
        if (FNode.Temporary)
            --FState->LiveTemporaryReferences;
    }

    TAutomationValue Get(std::string_view Member) override { return Serve(TKind::Get, Member, {}); }

    // The index travels as the call's only argument; AnswerCollection and the call's text both
    // read it from there.
    TAutomationValue GetIndexed(std::string_view Member, std::int32_t Index) override {
        return Serve(TKind::GetIndexed, Member, {TAutomationArg::Int32(Index)});
    }

    TAutomationValue Call(std::string_view Member,
                          const std::vector<TAutomationArg>& Args) override {
        return Serve(TKind::Call, Member, Args);
    }

    void CallNoResult(std::string_view Member, const std::vector<TAutomationArg>& Args) override {
        Serve(TKind::CallNoResult, Member, Args);
    }

    void Put(std::string_view Member, const TAutomationArg& Value) override {
        Serve(TKind::Put, Member, {Value});
    }

    std::vector<std::byte> FetchCurveInfo() noexcept override;

private:
    TAutomationValue Serve(TKind Kind, std::string_view Member, std::vector<TAutomationArg> Args);
    TAutomationValue Answer(std::size_t Call);

    TAutomationValue AnswerApplication(std::size_t Call);
    TAutomationValue AnswerDocument(std::size_t Call);
    TAutomationValue AnswerTemporaryDocument(std::size_t Call);
    TAutomationValue AnswerCollection(std::size_t Call);
    TAutomationValue AnswerShape(std::size_t Call);
    TAutomationValue AnswerSubPath(std::size_t Call);
    TAutomationValue AnswerSegment(std::size_t Call);

    // The reference holds only until Calls grows or is cleared, which is why the handlers pass the
    // index around and look the entry up again.
    const TStandinCall& Recorded(std::size_t Call) const { return FState->Calls[Call]; }
    [[noreturn]] void Fail(std::size_t Call, TStandinOutcome Outcome, THResult Code,
                           const std::string& Message);
    // True when the call is for Member, which must be reached with Access.
    bool Is(std::size_t Call, std::string_view Name, TAccess Access);
    void RequireArgCount(std::size_t Call, std::size_t Count);
    [[noreturn]] void UnknownMember(std::size_t Call);
    bool TemporaryClosed() const;

    // A child belongs to its parent's temporary document unless Node names one itself. With
    // document 0, its page, the shapes on it and their curves all carry 0, so closing it cuts off
    // the whole branch. PageIndex is not handed down.
    TAutomationValue Child(TStandinNodeRef Node, std::string Label) const {
        Node.Temporary = Node.Temporary ? Node.Temporary : FNode.Temporary;
        return TAutomationValue::Object(MakeStandinObject(FState, Node, std::move(Label)));
    }
    TAutomationValue CurveChild(const TStandinCurve* Curve, std::string_view Member) const;
    std::string MemberLabel(std::string_view Member) const {
        return FLabel + "." + std::string(Member);
    }

    // Shared with the objects made from this one; the counts, the record and the temporary
    // documents' state live here.
    std::shared_ptr<TStandinCorel::TState> FState;
    TStandinNodeRef FNode;
    std::string FLabel;
};

// The order matters: the call is recorded first so that the fault rules can look at it, and the
// model is touched only once no fault has stopped the call.
TAutomationValue TStandinObject::Serve(TKind Kind, std::string_view Member,
                                       std::vector<TAutomationArg> Args) {
    const std::size_t call = FState->Record(FLabel, FNode.Class, FNode.Temporary.has_value(),
                                            Member, Kind, std::move(Args));
    const TStandinFault* fault = FState->FindFault(call);
    if (fault == nullptr)
        return Answer(call);

    // Marked before the throw, so the record tells an injected error from one raised by Answer.
    FState->Calls[call].Outcome = TStandinOutcome::Injected;
    switch (fault->Kind()) {
    case TStandinFault::TKind::AutomationError:
        throw EAutomationError(fault->Code(), fault->Message());
    case TStandinFault::TKind::ConversionError:
        throw EConversionError(fault->Code(), fault->Message());
    case TStandinFault::TKind::WrongValue:
        break;
    }
    // A result the client asked for is replaced before anything happens, so
    // a replaced CreateDocumentFrom makes no document nobody could close.
    if (Kind == TKind::Get || Kind == TKind::GetIndexed || Kind == TKind::Call)
        return fault->MakeValue();
    // Only Put and CallNoResult get here, and they still take effect. When Answer raises, Fail
    // overwrites Injected with Refused or Failed, so a forbidden write stays forbidden under a
    // WrongValue fault.
    Answer(call);
    return {};
}

// Recorded under the member name GetCurveInfo, which is what a rule by member has to name. Only
// std::bad_alloc is caught; being noexcept, the method would end the program on any other
// exception thrown inside it.
std::vector<std::byte> TStandinObject::FetchCurveInfo() noexcept {
    try {
        const std::size_t call = FState->Record(FLabel, FNode.Class, FNode.Temporary.has_value(),
                                                "GetCurveInfo", TKind::CurveInfo, {});
        // Every failure of this fetch comes back empty, never raised.
        if (FState->FindFault(call) != nullptr) {
            FState->Calls[call].Outcome = TStandinOutcome::Injected;
            return {};
        }
        // Bytes come from a sub-path alone; asking another class of object, or one whose temporary
        // document is closed, is a failed call.
        if (TemporaryClosed() || FNode.Class != TClass::SubPath) {
            FState->Calls[call].Outcome = TStandinOutcome::Failed;
            return {};
        }
        // Returned as a copy, so the client's buffer is its own. An empty CurveInfo goes out like
        // any other and is not marked as failed.
        return FNode.SubPath->CurveInfo;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// The outcome, and for a refusal the call's text, are stored before the throw, as nothing after it
// runs. Handlers count on this not returning and leave out a return after it.
void TStandinObject::Fail(std::size_t Call, TStandinOutcome Outcome, THResult Code,
                          const std::string& Message) {
    FState->Calls[Call].Outcome = Outcome;
    if (Outcome == TStandinOutcome::Refused)
        FState->RefusedWrites.push_back(Recorded(Call).Text());
    throw EAutomationError(Code, Message);
}

// Has three endings: false when the name differs, so the handler can try its next member; true
// when name and access fit; and an exception when the name fits but the access does not. Count
// read with an index thus raises "Member not found." and not "Unknown name.". Names are compared
// exactly, case included.
bool TStandinObject::Is(std::size_t Call, std::string_view Name, TAccess Access) {
    if (Recorded(Call).Member != Name)
        return false;
    if (!Accepts(Access, Recorded(Call).Kind))
        Fail(Call, TStandinOutcome::Failed, kDispEMemberNotFound, "Member not found.");
    return true;
}

// Must run before a handler indexes Args, since operator[] does not check the range.
void TStandinObject::RequireArgCount(std::size_t Call, std::size_t Count) {
    if (Recorded(Call).Args.size() != Count)
        Fail(Call, TStandinOutcome::Failed, kDispEBadParamCount, "Invalid number of parameters.");
}

void TStandinObject::UnknownMember(std::size_t Call) {
    Fail(Call, TStandinOutcome::Failed, kDispEUnknownName, "Unknown name.");
}

// The Closed flag is looked up at each call, so objects handed out before the document was closed
// notice it as well.
bool TStandinObject::TemporaryClosed() const {
    return FNode.Temporary && FState->TemporaryDocuments[*FNode.Temporary].Closed;
}

// A shape without a curve answers a null object rather than an error, so the client has to test
// what it gets.
TAutomationValue TStandinObject::CurveChild(const TStandinCurve* Curve,
                                            std::string_view Member) const {
    if (Curve == nullptr)
        return TAutomationValue::Object(nullptr);
    TStandinNodeRef node;
    node.Class = TClass::Curve;
    node.Curve = Curve;
    return Child(node, MemberLabel(Member));
}

TAutomationValue TStandinObject::Answer(std::size_t Call) {
    // Comes before the write check: a Put on a closed temporary document counts as Failed, not
    // Refused, and a second Close fails here as well.
    if (TemporaryClosed())
        Fail(Call, TStandinOutcome::Failed, kRpcEDisconnected,
             "The object invoked has disconnected from its clients.");
    const TStandinCall& call = Recorded(Call);
    // The user's document is only ever read: every property write except a
    // temporary document's Dirty is refused, whatever the member.
    if (call.Kind == TKind::Put &&
        !(FNode.Class == TClass::TemporaryDocument && call.Member == "Dirty"))
        Fail(Call, TStandinOutcome::Refused, kEAccessDenied, "Access is denied.");

    switch (FNode.Class) {
    case TClass::Application:
        return AnswerApplication(Call);
    case TClass::Documents:
        if (Is(Call, "Count", TAccess::Property))
            return TAutomationValue::Int32(CountOf(FState->Model.Documents.size()));
        // Never returns, so control cannot run on into the next case; the same goes for the other
        // calls like it in this switch.
        UnknownMember(Call);
    case TClass::Document:
        return AnswerDocument(Call);
    case TClass::TemporaryDocument:
        return AnswerTemporaryDocument(Call);
    case TClass::Page:
        if (Is(Call, "Shapes", TAccess::Property)) {
            TStandinNodeRef node;
            node.Class = TClass::PageShapes;
            // Page objects are made by AnswerTemporaryDocument and inherit its index through
            // Child, so Temporary holds a value here.
            node.Shapes = &FState->TemporaryConversions[*FNode.Temporary]->PageShapes;
            return Child(node, MemberLabel("Shapes"));
        }
        UnknownMember(Call);
    case TClass::Selection:
    case TClass::GroupMembers:
    case TClass::PageShapes:
    case TClass::SubPaths:
    case TClass::Segments:
        return AnswerCollection(Call);
    case TClass::Shape:
        return AnswerShape(Call);
    case TClass::Curve:
        if (Is(Call, "SubPaths", TAccess::Property)) {
            TStandinNodeRef node;
            node.Class = TClass::SubPaths;
            node.Curve = FNode.Curve;
            return Child(node, MemberLabel("SubPaths"));
        }
        UnknownMember(Call);
    case TClass::SubPath:
        return AnswerSubPath(Call);
    case TClass::Segment:
        return AnswerSegment(Call);
    case TClass::Node:
        if (Is(Call, "PositionX", TAccess::Property))
            return TAutomationValue::Double(FNode.Position.X);
        if (Is(Call, "PositionY", TAccess::Property))
            return TAutomationValue::Double(FNode.Position.Y);
        UnknownMember(Call);
    case TClass::None:
        break;
    }
    UnknownMember(Call);
}

TAutomationValue TStandinObject::AnswerApplication(std::size_t Call) {
    const TStandinModel& model = FState->Model;
    if (Is(Call, "Documents", TAccess::Property)) {
        TStandinNodeRef node;
        node.Class = TClass::Documents;
        return Child(node, MemberLabel("Documents"));
    }
    if (Is(Call, "ActiveDocument", TAccess::Property)) {
        // The range is tested as well as the presence: index 2 with two documents answers a null
        // object.
        if (!model.ActiveDocument || *model.ActiveDocument >= model.Documents.size())
            return TAutomationValue::Object(nullptr);
        TStandinNodeRef node;
        node.Class = TClass::Document;
        node.Document = &model.Documents[*model.ActiveDocument];
        return Child(node, MemberLabel("ActiveDocument"));
    }
    if (Is(Call, "ConvertUnits", TAccess::Method)) {
        RequireArgCount(Call, 3);
        const std::vector<TAutomationArg>& args = Recorded(Call).Args;
        const double value = ToDouble(args[0].ToValue());
        const std::optional<double> from = StandinMillimetresPerUnit(ToInt32(args[1].ToValue()));
        const std::optional<double> to = StandinMillimetresPerUnit(ToInt32(args[2].ToValue()));
        // One unknown unit code is enough to fail the call; past this line both factors may be
        // dereferenced.
        if (!from || !to)
            Fail(Call, TStandinOutcome::Failed, kEInvalidArg, "The parameter is incorrect.");
        // Converts by way of millimetres: 2 from inches (code 1) to centimetres (code 4) is 2 *
        // 25.4 / 10 = 5.08.
        return TAutomationValue::Double(value * *from / *to);
    }
    UnknownMember(Call);
}

TAutomationValue TStandinObject::AnswerDocument(std::size_t Call) {
    const TStandinDocument& document = *FNode.Document;
    if (Is(Call, "Name", TAccess::Property))
        return TAutomationValue::String(document.Name);
    if (Is(Call, "Unit", TAccess::Property))
        return TAutomationValue::Int32(document.Unit);
    if (Is(Call, "SelectionRange", TAccess::Property)) {
        TStandinNodeRef node;
        node.Class = TClass::Selection;
        node.Shapes = &document.Selection;
        return Child(node, MemberLabel("SelectionRange"));
    }
    // Closing the user's document counts as a forbidden write, so it goes into RefusedWrites too.
    // Asked for as a property, it fails in Is first and is not listed there.
    if (Is(Call, "Close", TAccess::Method))
        Fail(Call, TStandinOutcome::Refused, kEAccessDenied, "Access is denied.");
    UnknownMember(Call);
}

TAutomationValue TStandinObject::AnswerTemporaryDocument(std::size_t Call) {
    const std::size_t index = *FNode.Temporary;
    // A reference into a vector that CreateDocumentFrom appends to; it is good within this method,
    // which adds no document.
    TStandinTemporaryDocument& state = FState->TemporaryDocuments[index];
    if (Is(Call, "ActivePage", TAccess::Property)) {
        TStandinNodeRef node;
        node.Class = TClass::Page;
        return Child(node, MemberLabel("ActivePage"));
    }
    if (Is(Call, "Unit", TAccess::Property))
        return TAutomationValue::Int32(FState->TemporaryConversions[index]->Unit);
    // Compared by hand because Is would turn down a Put whatever access it was given. Reading
    // Dirty fails: the flag can only be written.
    if (Recorded(Call).Member == "Dirty") {
        if (Recorded(Call).Kind != TKind::Put)
            Fail(Call, TStandinOutcome::Failed, kDispEMemberNotFound, "Member not found.");
        const TAutomationArg& value = Recorded(Call).Args.at(0);
        // No conversion is tried: an integer 0 is a type mismatch, not false.
        if (value.Kind() != TArgKind::Boolean)
            Fail(Call, TStandinOutcome::Failed, kDispETypeMismatch, "Type mismatch.");
        state.Dirty = value.BooleanValue();
        return {};
    }
    if (Is(Call, "Close", TAccess::Method)) {
        RequireArgCount(Call, 0);
        // The entry is only flagged, not removed, because other objects find their document by its
        // index. Dirty is copied at this moment: Put Dirty = false followed by Close leaves
        // ClosedWhileDirty false. Later writes are stopped in Answer.
        state.Closed = true;
        state.ClosedWhileDirty = state.Dirty;
        return {};
    }
    UnknownMember(Call);
}

// Serves the five collection classes alike. Sub-paths and segments hang on a curve or a sub-path,
// while the selection, group members and page shapes share the Shapes pointer, so they take the
// default branches.
TAutomationValue TStandinObject::AnswerCollection(std::size_t Call) {
    std::size_t size = 0;
    switch (FNode.Class) {
    case TClass::SubPaths:
        size = FNode.Curve->SubPaths.size();
        break;
    case TClass::Segments:
        size = FNode.SubPath->Segments.size();
        break;
    default:
        size = FNode.Shapes->size();
        break;
    }
    if (Is(Call, "Count", TAccess::Property))
        return TAutomationValue::Int32(CountOf(size));
    if (!Is(Call, "Item", TAccess::Indexed))
        UnknownMember(Call);

    const std::int32_t index = Recorded(Call).Args.at(0).Int32Value();
    // Testing for less than 1 first keeps negative numbers away from the cast, which would make
    // them huge. In a collection of 3, indexes 1 to 3 pass and 0 and 4 fail; 3 becomes position 2.
    if (index < 1 || static_cast<std::size_t>(index) > size)
        Fail(Call, TStandinOutcome::Failed, kDispEBadIndex, "Invalid index.");
    const std::size_t at = static_cast<std::size_t>(index) - 1;
    // Labels keep the client's index, counted from 1: "A.Curve.SubPaths" with 2 becomes
    // "A.Curve.SubPaths(2)".
    const std::string positional = FLabel + "(" + std::to_string(index) + ")";

    TStandinNodeRef node;
    switch (FNode.Class) {
    case TClass::SubPaths:
        node.Class = TClass::SubPath;
        node.SubPath = &FNode.Curve->SubPaths[at];
        return Child(node, positional);
    case TClass::Segments:
        node.Class = TClass::Segment;
        node.Segment = &FNode.SubPath->Segments[at];
        return Child(node, positional);
    default: {
        const TStandinShape& shape = (*FNode.Shapes)[at];
        node.Class = TClass::Shape;
        node.Shape = &shape;
        // Only a shape directly on a temporary page gets a PageIndex, which is what
        // ConvertToCurves asks for. A member of a group on that page has none, so converting it is
        // refused.
        if (FNode.Class == TClass::PageShapes)
            node.PageIndex = at;
        return Child(node, shape.Name.empty() ? positional : shape.Name);
    }
    }
}

TAutomationValue TStandinObject::AnswerShape(std::size_t Call) {
    const TStandinShape& shape = *FNode.Shape;
    if (Is(Call, "Type", TAccess::Property))
        return TAutomationValue::Int32(shape.Type);
    if (Is(Call, "Shapes", TAccess::Property)) {
        TStandinNodeRef node;
        node.Class = TClass::GroupMembers;
        node.Shapes = &shape.Shapes;
        return Child(node, MemberLabel("Shapes"));
    }
    if (Is(Call, "Curve", TAccess::Property)) {
        // The two tests on the left guard the dereferences on the right; a shape in the user's
        // document has neither index and counts as unconverted.
        const bool converted = FNode.Temporary && FNode.PageIndex &&
                               FState->TemporaryConverted[*FNode.Temporary][*FNode.PageIndex];
        // A converted shape without a ConvertedCurve goes on answering its plain Curve.
        // DisplayCurve does not depend on the conversion at all.
        if (converted && shape.ConvertedCurve)
            return CurveChild(&*shape.ConvertedCurve, "Curve");
        return CurveChild(shape.Curve ? &*shape.Curve : nullptr, "Curve");
    }
    if (Is(Call, "DisplayCurve", TAccess::Property))
        return CurveChild(shape.DisplayCurve ? &*shape.DisplayCurve : nullptr, "DisplayCurve");
    if (Is(Call, "SizeWidth", TAccess::Property))
        return TAutomationValue::Double(shape.SizeWidth);
    if (Is(Call, "LeftX", TAccess::Property))
        return TAutomationValue::Double(shape.LeftX);
    if (Is(Call, "BottomY", TAccess::Property))
        return TAutomationValue::Double(shape.BottomY);
    if (Is(Call, "CreateDocumentFrom", TAccess::Method)) {
        RequireArgCount(Call, 1);
        // Only the argument's type is checked; true and false have the same effect.
        if (Recorded(Call).Args[0].Kind() != TArgKind::Boolean)
            Fail(Call, TStandinOutcome::Failed, kDispETypeMismatch, "Type mismatch.");
        if (!shape.Conversion)
            Fail(Call, TStandinOutcome::Failed, kEFail,
                 "The shape cannot be copied to a new document.");
        // The new document's index is the size before the push. The three vectors below run in
        // parallel and must grow together, since this one index is used in all of them.
        const std::size_t index = FState->TemporaryDocuments.size();
        TStandinTemporaryDocument temporary;
        temporary.Object = MemberLabel("CreateDocumentFrom");
        FState->TemporaryDocuments.push_back(temporary);
        FState->TemporaryConversions.push_back(&*shape.Conversion);
        // One flag for each shape on the page, none converted yet: a conversion with two
        // PageShapes starts as false, false.
        FState->TemporaryConverted.emplace_back(shape.Conversion->PageShapes.size(), false);
        TStandinNodeRef node;
        node.Class = TClass::TemporaryDocument;
        // Set here so that Child does not pass on the parent's index. A copy made from a shape on
        // temporary document 0 belongs to the new document 1 and stays usable once 0 is closed.
        node.Temporary = index;
        return Child(node, temporary.Object);
    }
    if (Is(Call, "ConvertToCurves", TAccess::Method)) {
        // Only a copy on a temporary page may be changed.
        if (!FNode.Temporary || !FNode.PageIndex)
            Fail(Call, TStandinOutcome::Refused, kEAccessDenied, "Access is denied.");
        // Comes after the refusal, so an attempt on the user's shape is listed as refused whatever
        // its arguments.
        RequireArgCount(Call, 0);
        // Converting sets only this flag and leaves the model alone; doing it again changes
        // nothing. Curve objects handed out earlier keep pointing to the old curve.
        FState->TemporaryConverted[*FNode.Temporary][*FNode.PageIndex] = true;
        return {};
    }
    UnknownMember(Call);
}

// GetCurveInfo is not among these members: it is served by FetchCurveInfo, and asked for through
// Get or Call it is an unknown name.
TAutomationValue TStandinObject::AnswerSubPath(std::size_t Call) {
    const TStandinSubPath& subPath = *FNode.SubPath;
    if (Is(Call, "Length", TAccess::Property))
        return TAutomationValue::Double(subPath.Length);
    if (Is(Call, "Closed", TAccess::Property))
        return TAutomationValue::Boolean(subPath.Closed);
    if (Is(Call, "Segments", TAccess::Property)) {
        TStandinNodeRef node;
        node.Class = TClass::Segments;
        node.SubPath = &subPath;
        return Child(node, MemberLabel("Segments"));
    }
    if (Is(Call, "StartNode", TAccess::Property)) {
        TStandinNodeRef node;
        node.Class = TClass::Node;
        // The position is copied into the node, so a node object needs no pointer to its sub-path
        // or segment.
        node.Position = subPath.Start;
        return Child(node, MemberLabel("StartNode"));
    }
    UnknownMember(Call);
}

// Control points are answered whatever the segment's Type says, so on a line the client gets the
// values stored in the model, zeros by default.
TAutomationValue TStandinObject::AnswerSegment(std::size_t Call) {
    const TStandinSegment& segment = *FNode.Segment;
    if (Is(Call, "EndNode", TAccess::Property)) {
        TStandinNodeRef node;
        node.Class = TClass::Node;
        node.Position = segment.End;
        return Child(node, MemberLabel("EndNode"));
    }
    if (Is(Call, "Type", TAccess::Property))
        return TAutomationValue::Int32(segment.Type);
    if (Is(Call, "StartingControlPointX", TAccess::Property))
        return TAutomationValue::Double(segment.StartingControlPoint.X);
    if (Is(Call, "StartingControlPointY", TAccess::Property))
        return TAutomationValue::Double(segment.StartingControlPoint.Y);
    if (Is(Call, "EndingControlPointX", TAccess::Property))
        return TAutomationValue::Double(segment.EndingControlPoint.X);
    if (Is(Call, "EndingControlPointY", TAccess::Property))
        return TAutomationValue::Double(segment.EndingControlPoint.Y);
    UnknownMember(Call);
}

} // namespace

// Makes a new object at each call, so reading the same member twice gives two live references,
// each counted until it is destroyed.
TAutomationObject MakeStandinObject(std::shared_ptr<TStandinCorel::TState> State,
                                    TStandinNodeRef Node, std::string Label) {
    return std::make_unique<TStandinObject>(std::move(State), Node, std::move(Label));
}

} // namespace kandilor
