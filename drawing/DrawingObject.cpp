/*
 * Serves automation calls on an in-memory drawing through one object class whose behaviour is
 * chosen by the kind of node it stands for. A call enters Serve, is shown to the observer, passes
 * the closed and write checks in Answer and reaches the handler for the node's class, which
 * returns a plain value or a child object made by Child. Objects share one state holding the model
 * and the records of temporary documents, which are addressed by index. CreateDocumentFrom opens
 * such a record, objects reached through it carry its index, and Close cuts them all off. The
 * model itself is not written to here.
 */
#include "drawing/DrawingObject.h"

#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "automation/AutomationErrors.h"
#include "automation/VariantConversion.h"

namespace kandilor {

namespace {

using TKind = TDrawingCallKind;
using TClass = TDrawingObjectClass;

// How a member is meant to be called.
enum class TAccess : std::uint8_t { Property, Indexed, Method };

// Put and CurveInfo match no access, so a member tested through Is can never be written. That is
// why Dirty is matched by hand in AnswerTemporaryDocument.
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

// Counts and indexes travel as signed 32-bit integers. A size above 2147483647 throws instead of
// wrapping to a negative count.
std::int32_t CountOf(std::size_t Size) {
    if (Size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::length_error("drawing collection too large to count in 32 bits");
    return static_cast<std::int32_t>(Size);
}

// One call as the server serves it.
struct TRequest {
    TKind Kind;
    std::string_view Member;
    // A reference, often to a temporary vector built in Get, GetIndexed or Put. It lives until
    // that call returns, so a request must not be stored.
    const std::vector<TAutomationArg>& Args;
};

// One node of the drawing as a client sees it. It holds pointers into the model and not copies of
// it, so the model's vectors must not be resized while objects are alive.
class TDrawingObject final : public IAutomationObject {
public:
    TDrawingObject(std::shared_ptr<TDrawingServer::TState> State, TDrawingNodeRef Node,
                   std::string Path)
        : FState(std::move(State)), FNode(Node), FPath(std::move(Path)) {
        // The count goes up here and down in the destructor under the same condition.
        // FNode.Temporary must therefore not change during the object's life, and copying is
        // deleted so that no object is counted down without having been counted up.
        if (FNode.Temporary)
            ++FState->LiveTemporaryObjects;
        if (FState->Observer)
            FState->Observer->ObjectMade(FNode.Temporary.has_value());
    }
    ~TDrawingObject() override {
        if (FNode.Temporary)
            --FState->LiveTemporaryObjects;
        if (FState->Observer)
            FState->Observer->ObjectReleased(FNode.Temporary.has_value());
    }
    TDrawingObject(const TDrawingObject&) = delete;
    TDrawingObject& operator=(const TDrawingObject&) = delete;

    TAutomationValue Get(std::string_view Member) override { return Serve(TKind::Get, Member, {}); }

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
    TAutomationValue Serve(TKind Kind, std::string_view Member,
                           const std::vector<TAutomationArg>& Args);
    TAutomationValue Answer(const TRequest& Call);

    TAutomationValue AnswerApplication(const TRequest& Call);
    TAutomationValue AnswerDocument(const TRequest& Call);
    TAutomationValue AnswerTemporaryDocument(const TRequest& Call);
    TAutomationValue AnswerCollection(const TRequest& Call);
    TAutomationValue AnswerShape(const TRequest& Call);
    TAutomationValue AnswerSubPath(const TRequest& Call);
    TAutomationValue AnswerSegment(const TRequest& Call);

    std::optional<TAutomationValue> Observe(TKind Kind, std::string_view Member,
                                            const std::vector<TAutomationArg>& Args) const {
        if (!FState->Observer)
            return std::nullopt;
        return FState->Observer->BeforeCall(
            TDrawingCall{FPath, FNode.Class, FNode.Temporary.has_value(), Member, Kind, Args});
    }
    // Reports how a call ended. Serve and FetchCurveInfo use it for answered calls, Fail for those
    // it raises.
    void Ended(TDrawingCallEnd End) const {
        if (FState->Observer)
            FState->Observer->AfterCall(End);
    }
    [[noreturn]] void Fail(TDrawingCallEnd End, THResult Code, const std::string& Message) const;
    // True when the call is for Member, which must be reached with Access.
    bool Is(const TRequest& Call, std::string_view Name, TAccess Access) const;
    void RequireArgCount(const TRequest& Call, std::size_t Count) const;
    [[noreturn]] void UnknownMember() const;
    bool TemporaryClosed() const;

    // A child inherits the temporary document of its parent unless the node already names one. A
    // shape in temporary document 0 that is copied again yields a node naming 1, and 1 is kept.
    // PageIndex is deliberately left alone, so it does not pass from a page shape to its group
    // members.
    TAutomationValue Child(TDrawingNodeRef Node, std::string Path) const {
        Node.Temporary = Node.Temporary ? Node.Temporary : FNode.Temporary;
        return TAutomationValue::Object(MakeDrawingObject(FState, Node, std::move(Path)));
    }
    TAutomationValue CurveChild(const TDrawingCurve* Curve, std::string_view Member) const;
    std::string MemberPath(std::string_view Member) const {
        return FPath + "." + std::string(Member);
    }

    std::shared_ptr<TDrawingServer::TState> FState;
    // Class decides which of the node's pointers is set, and the handlers dereference that pointer
    // unchecked. Whoever builds a node must fill in both together.
    TDrawingNodeRef FNode;
    std::string FPath;
};

TAutomationValue TDrawingObject::Serve(TKind Kind, std::string_view Member,
                                       const std::vector<TAutomationArg>& Args) {
    const TRequest call{Kind, Member, Args};
    // The test is whether the observer returned anything at all, so an empty value also counts as
    // a replacement. An exception from the observer leaves before the model is consulted.
    if (std::optional<TAutomationValue> replaced = Observe(Kind, Member, Args)) {
        // A result the client asked for is replaced before anything
        // happens, so a replaced CreateDocumentFrom makes no document nobody
        // could close.
        if (Kind == TKind::Get || Kind == TKind::GetIndexed || Kind == TKind::Call)
            return std::move(*replaced);
        // Put and CallNoResult have no result to replace, so the observer's value is dropped and
        // the call still takes effect.
        Answer(call);
        Ended(TDrawingCallEnd::Answered);
        return {};
    }
    TAutomationValue answer = Answer(call);
    Ended(TDrawingCallEnd::Answered);
    return answer;
}

std::vector<std::byte> TDrawingObject::FetchCurveInfo() noexcept {
    // Every failure of this fetch comes back empty, never raised.
    try {
        // Here a replacement from the observer means an empty result, whatever value it holds. The
        // function is noexcept, so an exception of a type not caught below would terminate the
        // program.
        if (Observe(TKind::CurveInfo, "GetCurveInfo", {}))
            return {};
    } catch (const EAutomationError&) {
        return {};
    } catch (const EConversionError&) {
        return {};
    } catch (const std::bad_alloc&) {
        return {};
    }
    try {
        // The class test is needed because a Segments node also carries a SubPath pointer, yet has
        // no curve info of its own.
        if (TemporaryClosed() || FNode.Class != TClass::SubPath) {
            Ended(TDrawingCallEnd::Failed);
            return {};
        }
        // The copy is made before the end is reported, so running out of memory here is not
        // announced as an answered call.
        std::vector<std::byte> info = FNode.SubPath->CurveInfo;
        Ended(TDrawingCallEnd::Answered);
        return info;
    } catch (const std::bad_alloc&) {
        return {};
    }
}

// The observer hears of the end before the exception leaves, because Serve does not get to report
// it once Answer has thrown.
void TDrawingObject::Fail(TDrawingCallEnd End, THResult Code, const std::string& Message) const {
    Ended(End);
    throw EAutomationError(Code, Message);
}

// Has three outcomes: false when the name differs, true when name and access both fit, and an
// exception when only the name fits. Reading ConvertUnits as a property thus gives "Member not
// found.", while a name no handler tests falls through to "Unknown name.". Names are compared
// exactly, including case.
bool TDrawingObject::Is(const TRequest& Call, std::string_view Name, TAccess Access) const {
    if (Call.Member != Name)
        return false;
    if (!Accepts(Access, Call.Kind))
        Fail(TDrawingCallEnd::Failed, kDispEMemberNotFound, "Member not found.");
    return true;
}

void TDrawingObject::RequireArgCount(const TRequest& Call, std::size_t Count) const {
    if (Call.Args.size() != Count)
        Fail(TDrawingCallEnd::Failed, kDispEBadParamCount, "Invalid number of parameters.");
}

// Never returns, which is why the cases in Answer that end with it need neither a break nor a
// return.
void TDrawingObject::UnknownMember() const {
    Fail(TDrawingCallEnd::Failed, kDispEUnknownName, "Unknown name.");
}

// Entries are appended and not erased in this code, so an index stays valid after Close. Removing
// a closed entry would make later indexes point at the wrong document.
bool TDrawingObject::TemporaryClosed() const {
    return FNode.Temporary && FState->TemporaryDocuments[*FNode.Temporary].Closed;
}

TAutomationValue TDrawingObject::CurveChild(const TDrawingCurve* Curve,
                                            std::string_view Member) const {
    // A missing curve is answered with a null object and not an error, so the client can tell "no
    // curve" from a failed call.
    if (Curve == nullptr)
        return TAutomationValue::Object(nullptr);
    TDrawingNodeRef node;
    node.Class = TClass::Curve;
    node.Curve = Curve;
    return Child(node, MemberPath(Member));
}

TAutomationValue TDrawingObject::Answer(const TRequest& Call) {
    // This comes before the write check, so setting Dirty or any other member on a closed
    // temporary document reports the disconnection and not a denied access.
    if (TemporaryClosed())
        Fail(TDrawingCallEnd::Failed, kRpcEDisconnected,
             "The object invoked has disconnected from its clients.");
    // The user's document is only ever read: every property write except a
    // temporary document's Dirty is refused, whatever the member.
    if (Call.Kind == TKind::Put &&
        !(FNode.Class == TClass::TemporaryDocument && Call.Member == "Dirty"))
        Fail(TDrawingCallEnd::Refused, kEAccessDenied, "Access is denied.");

    switch (FNode.Class) {
    case TClass::Application:
        return AnswerApplication(Call);
    case TClass::Documents:
        if (Is(Call, "Count", TAccess::Property))
            return TAutomationValue::Int32(CountOf(FState->Model.Documents.size()));
        UnknownMember();
    case TClass::Document:
        return AnswerDocument(Call);
    case TClass::TemporaryDocument:
        return AnswerTemporaryDocument(Call);
    case TClass::Page:
        if (Is(Call, "Shapes", TAccess::Property)) {
            TDrawingNodeRef node;
            node.Class = TClass::PageShapes;
            // Page nodes are made by a temporary document, so Child has given them its index. The
            // shapes belong to the source shape's conversion and are shared by every temporary
            // document made from it.
            node.Shapes = &FState->TemporaryConversions[*FNode.Temporary]->PageShapes;
            return Child(node, MemberPath("Shapes"));
        }
        UnknownMember();
    // The first three hold a list of shapes, the last two the parts of a curve; all five offer
    // Count and a one-based Item.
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
            TDrawingNodeRef node;
            node.Class = TClass::SubPaths;
            node.Curve = FNode.Curve;
            return Child(node, MemberPath("SubPaths"));
        }
        UnknownMember();
    case TClass::SubPath:
        return AnswerSubPath(Call);
    case TClass::Segment:
        return AnswerSegment(Call);
    case TClass::Node:
        if (Is(Call, "PositionX", TAccess::Property))
            return TAutomationValue::Double(FNode.Position.X);
        if (Is(Call, "PositionY", TAccess::Property))
            return TAutomationValue::Double(FNode.Position.Y);
        UnknownMember();
    case TClass::None:
        break;
    }
    UnknownMember();
}

TAutomationValue TDrawingObject::AnswerApplication(const TRequest& Call) {
    const TDrawingModel& model = FState->Model;
    if (Is(Call, "Documents", TAccess::Property)) {
        TDrawingNodeRef node;
        node.Class = TClass::Documents;
        return Child(node, MemberPath("Documents"));
    }
    if (Is(Call, "ActiveDocument", TAccess::Property)) {
        // An index past the last document is treated like no active document: both give a null
        // object.
        if (!model.ActiveDocument || *model.ActiveDocument >= model.Documents.size())
            return TAutomationValue::Object(nullptr);
        TDrawingNodeRef node;
        node.Class = TClass::Document;
        node.Document = &model.Documents[*model.ActiveDocument];
        return Child(node, MemberPath("ActiveDocument"));
    }
    if (Is(Call, "ConvertUnits", TAccess::Method)) {
        // Must come first, since the three arguments are indexed without further checks.
        RequireArgCount(Call, 3);
        const std::vector<TAutomationArg>& args = Call.Args;
        const double value = ToDouble(args[0].ToValue());
        const std::optional<double> from = CorelMillimetresPerUnit(ToInt32(args[1].ToValue()));
        const std::optional<double> to = CorelMillimetresPerUnit(ToInt32(args[2].ToValue()));
        if (!from || !to)
            Fail(TDrawingCallEnd::Failed, kEInvalidArg, "The parameter is incorrect.");
        // Goes through millimetres: a value of 2 with factors 25.4 and 10 gives 2 * 25.4 / 10 =
        // 5.08.
        return TAutomationValue::Double(value * *from / *to);
    }
    UnknownMember();
}

TAutomationValue TDrawingObject::AnswerDocument(const TRequest& Call) {
    const TDrawingDocument& document = *FNode.Document;
    if (Is(Call, "Name", TAccess::Property))
        return TAutomationValue::String(document.Name);
    if (Is(Call, "Unit", TAccess::Property))
        return TAutomationValue::Int32(document.Unit);
    if (Is(Call, "SelectionRange", TAccess::Property)) {
        TDrawingNodeRef node;
        node.Class = TClass::Selection;
        node.Shapes = &document.Selection;
        return Child(node, MemberPath("SelectionRange"));
    }
    // Closing the user's document is refused before the arguments are counted. Only temporary
    // documents can be closed.
    if (Is(Call, "Close", TAccess::Method))
        Fail(TDrawingCallEnd::Refused, kEAccessDenied, "Access is denied.");
    UnknownMember();
}

TAutomationValue TDrawingObject::AnswerTemporaryDocument(const TRequest& Call) {
    const std::size_t index = *FNode.Temporary;
    TDrawingTemporaryDocument& state = FState->TemporaryDocuments[index];
    if (Is(Call, "ActivePage", TAccess::Property)) {
        TDrawingNodeRef node;
        node.Class = TClass::Page;
        return Child(node, MemberPath("ActivePage"));
    }
    // The unit comes from the conversion and may differ from that of the document the shape was
    // taken from.
    if (Is(Call, "Unit", TAccess::Property))
        return TAutomationValue::Int32(FState->TemporaryConversions[index]->Unit);
    // The one member that can be written, and it can only be written: any other kind of call on it
    // is "Member not found.". The value must already be a Boolean, since nothing is converted.
    if (Call.Member == "Dirty") {
        if (Call.Kind != TKind::Put)
            Fail(TDrawingCallEnd::Failed, kDispEMemberNotFound, "Member not found.");
        const TAutomationArg& value = Call.Args.at(0);
        if (value.Kind() != TArgKind::Boolean)
            Fail(TDrawingCallEnd::Failed, kDispETypeMismatch, "Type mismatch.");
        state.Dirty = value.BooleanValue();
        return {};
    }
    if (Is(Call, "Close", TAccess::Method)) {
        RequireArgCount(Call, 0);
        // From the next call on, this object and those made under the same index answer as
        // disconnected, a second Close included. The Dirty flag is recorded now because it can no
        // longer be changed through them.
        state.Closed = true;
        state.ClosedWhileDirty = state.Dirty;
        return {};
    }
    UnknownMember();
}

TAutomationValue TDrawingObject::AnswerCollection(const TRequest& Call) {
    std::size_t size = 0;
    switch (FNode.Class) {
    case TClass::SubPaths:
        size = FNode.Curve->SubPaths.size();
        break;
    case TClass::Segments:
        size = FNode.SubPath->Segments.size();
        break;
    // Selection, GroupMembers and PageShapes all keep their list in FNode.Shapes. A new collection
    // class without that pointer needs its own case here and in the switch below.
    default:
        size = FNode.Shapes->size();
        break;
    }
    if (Is(Call, "Count", TAccess::Property))
        return TAutomationValue::Int32(CountOf(size));
    if (!Is(Call, "Item", TAccess::Indexed))
        UnknownMember();

    // Is has let only GetIndexed through, and that call always brings exactly one Int32 argument.
    const std::int32_t index = Call.Args.at(0).Int32Value();
    // Indexes start at 1: with three items, 1 to 3 are accepted and become 0 to 2, while 0 and 4
    // fail. Without the lower test, 0 would pass and wrap around in the subtraction below.
    if (index < 1 || static_cast<std::size_t>(index) > size)
        Fail(TDrawingCallEnd::Failed, kDispEBadIndex, "Invalid index.");
    const std::size_t at = static_cast<std::size_t>(index) - 1;
    const std::string positional = FPath + "(" + std::to_string(index) + ")";

    TDrawingNodeRef node;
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
        const TDrawingShape& shape = (*FNode.Shapes)[at];
        node.Class = TClass::Shape;
        node.Shape = &shape;
        // Only direct members of a temporary page get a PageIndex. It selects their conversion
        // flag and is what permits ConvertToCurves.
        if (FNode.Class == TClass::PageShapes)
            node.PageIndex = at;
        // A named shape starts a new path with its name, so its curve appears as "Logo.Curve"
        // instead of the whole route. An unnamed one keeps the parent's path and its number, such
        // as "(2)".
        return Child(node, shape.Name.empty() ? positional : shape.Name);
    }
    }
}

TAutomationValue TDrawingObject::AnswerShape(const TRequest& Call) {
    const TDrawingShape& shape = *FNode.Shape;
    if (Is(Call, "Type", TAccess::Property))
        return TAutomationValue::Int32(shape.Type);
    if (Is(Call, "Shapes", TAccess::Property)) {
        TDrawingNodeRef node;
        node.Class = TClass::GroupMembers;
        node.Shapes = &shape.Shapes;
        return Child(node, MemberPath("Shapes"));
    }
    if (Is(Call, "Curve", TAccess::Property)) {
        // The flag is kept per temporary document and page position, outside the shared model, so
        // converting one copy leaves the source and other copies as they were. A converted shape
        // without a ConvertedCurve still answers with its plain curve.
        const bool converted = FNode.Temporary && FNode.PageIndex &&
                               FState->TemporaryConverted[*FNode.Temporary][*FNode.PageIndex];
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
        // The argument must be a Boolean, but its value has no influence on the copy.
        if (Call.Args[0].Kind() != TArgKind::Boolean)
            Fail(TDrawingCallEnd::Failed, kDispETypeMismatch, "Type mismatch.");
        if (!shape.Conversion)
            Fail(TDrawingCallEnd::Failed, kEFail, "The shape cannot be copied to a new document.");
        // The size before the insertion is the index of the new entry. The three vectors below are
        // parallel and must grow together, as one index is used for all of them. Each call adds an
        // entry, even for the same shape.
        const std::size_t index = FState->TemporaryDocuments.size();
        TDrawingTemporaryDocument temporary;
        temporary.Object = MemberPath("CreateDocumentFrom");
        FState->TemporaryDocuments.push_back(temporary);
        FState->TemporaryConversions.push_back(&*shape.Conversion);
        // One flag for each shape on the page, all starting as not converted.
        FState->TemporaryConverted.emplace_back(shape.Conversion->PageShapes.size(), false);
        TDrawingNodeRef node;
        node.Class = TClass::TemporaryDocument;
        node.Temporary = index;
        return Child(node, temporary.Object);
    }
    if (Is(Call, "ConvertToCurves", TAccess::Method)) {
        // Only a copy on a temporary page may be changed.
        if (!FNode.Temporary || !FNode.PageIndex)
            Fail(TDrawingCallEnd::Refused, kEAccessDenied, "Access is denied.");
        RequireArgCount(Call, 0);
        // Takes effect on the next request for Curve; a curve object handed out earlier keeps
        // pointing at the curve it was made for. Repeating the call changes nothing.
        FState->TemporaryConverted[*FNode.Temporary][*FNode.PageIndex] = true;
        return {};
    }
    UnknownMember();
}

TAutomationValue TDrawingObject::AnswerSubPath(const TRequest& Call) {
    const TDrawingSubPath& subPath = *FNode.SubPath;
    if (Is(Call, "Length", TAccess::Property))
        return TAutomationValue::Double(subPath.Length);
    if (Is(Call, "Closed", TAccess::Property))
        return TAutomationValue::Boolean(subPath.Closed);
    if (Is(Call, "Segments", TAccess::Property)) {
        TDrawingNodeRef node;
        node.Class = TClass::Segments;
        node.SubPath = &subPath;
        return Child(node, MemberPath("Segments"));
    }
    if (Is(Call, "StartNode", TAccess::Property)) {
        TDrawingNodeRef node;
        node.Class = TClass::Node;
        // The position is copied into the node, so a Node object needs no pointer back to its
        // sub-path or segment.
        node.Position = subPath.Start;
        return Child(node, MemberPath("StartNode"));
    }
    UnknownMember();
}

// A segment gives its end point but no start, which a client has to take from the segment before
// it or from the sub-path's StartNode.
TAutomationValue TDrawingObject::AnswerSegment(const TRequest& Call) {
    const TDrawingSegment& segment = *FNode.Segment;
    if (Is(Call, "EndNode", TAccess::Property)) {
        TDrawingNodeRef node;
        node.Class = TClass::Node;
        node.Position = segment.End;
        return Child(node, MemberPath("EndNode"));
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
    UnknownMember();
}

} // namespace

// Stands outside the unnamed namespace so that other code can create the first object; Child uses
// it for the rest. Each object keeps a share of State, so the state lives at least as long as the
// last object.
TAutomationObject MakeDrawingObject(std::shared_ptr<TDrawingServer::TState> State,
                                    TDrawingNodeRef Node, std::string Path) {
    return std::make_unique<TDrawingObject>(std::move(State), Node, std::move(Path));
}

} // namespace kandilor
