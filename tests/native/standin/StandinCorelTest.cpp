#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/AutomationErrors.h"
#include "automation/MemberAccess.h"
#include "drawing/DrawingBuilder.h"
#include "standin/StandinCorel.h"
#include "tests/native/support/DrawingFixtures.h"

namespace kandilor {
namespace {

using test::AutomationCode;
using test::TextModel;

// Walks the plain path from the application down to one shape. Each step asks the object that the
// step before returned, so a failure here usually explains failures in the later tests too.
TEST(StandinCorelTest, AnswersTheApplicationAndItsDocument) {
    TStandinCorel corel(TextModel());
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject documents = GetObjectMember(*application, "Documents");
    EXPECT_EQ(GetInt32(*documents, "Count"), 1);
    TAutomationObject document = GetObjectMember(*application, "ActiveDocument");
    EXPECT_EQ(GetString(*document, "Name"), "Tabela.cdr");
    EXPECT_EQ(GetInt32(*document, "Unit"), kCorelUnitMillimetre);
    TAutomationObject selection = GetObjectMember(*document, "SelectionRange");
    EXPECT_EQ(GetInt32(*selection, "Count"), 2);
    // Items are counted from one, so 2 is the last of the two selected shapes: the text.
    TAutomationObject shape = GetItem(*selection, 2);
    EXPECT_EQ(GetInt32(*shape, "Type"), kCorelShapeText);
    EXPECT_EQ(GetDouble(*shape, "SizeWidth"), 40);
}

// A model without documents still has an application and an empty Documents collection. The
// missing active document is a value of kind Object holding a null pointer, not an error and not
// another kind, so the test reads it with Get and looks at kind and pointer separately.
TEST(StandinCorelTest, WithoutActiveDocumentAnswersANullObject) {
    TDrawingModel model;
    TStandinCorel corel(model);
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    EXPECT_EQ(GetInt32(*GetObjectMember(*application, "Documents"), "Count"), 0);
    const TAutomationValue active = application->Get("ActiveDocument");
    EXPECT_EQ(active.Kind(), TValueKind::Object);
    EXPECT_EQ(active.ObjectValue(), nullptr);
}

// The ProgID is checked at connection time, so a client that asks for another server gets the
// class-string error from Connect and never holds an object.
TEST(StandinCorelTest, RefusesAnotherProgId) {
    TStandinCorel corel(TextModel());
    EXPECT_EQ(AutomationCode([&] { corel.Connect("Excel.Application"); }), kCoEClassString);
}

// The source unit is passed both by value and by reference and the amount both as currency and as
// integer, because the conversion has to accept each of these argument forms.
TEST(StandinCorelTest, ConvertUnitsOverCorelDrawsCodes) {
    struct TCase {
        TAutomationArg Value;
        TAutomationArg From;
        std::int32_t To;
        double Expected;
    };
    // The rows fix the factors between unit codes: 1 of code 2 gives 304.8 of code 3, 2 of code 4
    // give 20 of code 3, and 72 of code 14 give 1 of code 1. A TCurrency built directly counts
    // ten-thousandths, so 5000 is 0.5, and equal source and target codes must leave it unchanged.
    const std::vector<TCase> cases = {
        {TAutomationArg::Currency(TCurrency::FromWhole(1)), TAutomationArg::Int32ByRef(1), 3, 25.4},
        {TAutomationArg::Currency(TCurrency::FromWhole(1)), TAutomationArg::Int32(2), 3, 304.8},
        {TAutomationArg::Currency(TCurrency::FromWhole(2)), TAutomationArg::Int32(4), 3, 20},
        {TAutomationArg::Currency(TCurrency::FromWhole(1)), TAutomationArg::Int32(7), 4, 100},
        {TAutomationArg::Int32(72), TAutomationArg::Int32(14), 1, 1},
        {TAutomationArg::Currency(TCurrency{5000}), TAutomationArg::Int32(3), 3, 0.5},
    };
    TStandinCorel corel(TextModel());
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    for (const TCase& c : cases) {
        const double result = ToDouble(
            application->Call("ConvertUnits", {c.Value, c.From, TAutomationArg::Int32(c.To)}));
        // Compared with a tolerance of a few last-place units, since the factors are applied in
        // floating point. The message names the value and source unit, which tells the rows apart.
        EXPECT_DOUBLE_EQ(result, c.Expected) << Describe(c.Value) << " " << Describe(c.From);
    }
    // Unit code 5 is refused as an invalid argument even though the argument count and types are
    // right.
    EXPECT_EQ(AutomationCode([&] {
                  application->Call("ConvertUnits",
                                    {TAutomationArg::Int32(1), TAutomationArg::Int32(5),
                                     TAutomationArg::Int32(3)});
              }),
              kEInvalidArg);
    // A wrong number of arguments has an error code of its own, distinct from the one for a bad
    // unit.
    EXPECT_EQ(
        AutomationCode([&] { application->Call("ConvertUnits", {TAutomationArg::Int32(1)}); }),
        kDispEBadParamCount);
}

// With two shapes selected the valid indexes are 1 and 2. Both neighbours, 0 and 3, must raise the
// bad-index error, which catches a zero-based lookup at either end.
TEST(StandinCorelTest, CollectionsCountFromOne) {
    TStandinCorel corel(TextModel());
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject selection =
        GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange");
    EXPECT_EQ(AutomationCode([&] { selection->GetIndexed("Item", 0); }), kDispEBadIndex);
    EXPECT_EQ(AutomationCode([&] { selection->GetIndexed("Item", 3); }), kDispEBadIndex);
    EXPECT_EQ(GetInt32(*GetItem(*selection, 1), "Type"), kCorelShapeCurve);
}

// A known name used the wrong way and a name that does not exist are different errors:
// ConvertUnits read as a property and Documents called as a method are "member not found", while
// Windows is "unknown name".
TEST(StandinCorelTest, MembersAnswerOnlyTheirOwnCallKind) {
    TStandinCorel corel(TextModel());
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    EXPECT_EQ(AutomationCode([&] { application->Get("ConvertUnits"); }), kDispEMemberNotFound);
    EXPECT_EQ(AutomationCode([&] { application->Call("Documents", {}); }), kDispEMemberNotFound);
    EXPECT_EQ(AutomationCode([&] { application->Get("Windows"); }), kDispEUnknownName);
    // The last record is the Get of Windows. A refused call is recorded as well, with its outcome
    // marked Failed.
    EXPECT_EQ(corel.Calls().back().Outcome, TStandinOutcome::Failed);
}

// Tries property writes and methods on both the active document and a shape in it. Each must be
// denied and also noted, so that a test of client code can prove afterwards that nothing tried to
// alter the user's drawing.
TEST(StandinCorelTest, NeverLetsTheUsersDocumentChange) {
    TStandinCorel corel(TextModel());
    {
        TAutomationObject application = corel.Connect("CorelDRAW.Application");
        TAutomationObject document = GetObjectMember(*application, "ActiveDocument");
        TAutomationObject shape = GetItem(*GetObjectMember(*document, "SelectionRange"), 1);
        EXPECT_EQ(AutomationCode([&] { document->Put("Dirty", TAutomationArg::Boolean(false)); }),
                  kEAccessDenied);
        EXPECT_EQ(AutomationCode([&] { document->CallNoResult("Close", {}); }), kEAccessDenied);
        EXPECT_EQ(AutomationCode([&] { shape->CallNoResult("ConvertToCurves", {}); }),
                  kEAccessDenied);
        EXPECT_EQ(AutomationCode([&] { shape->Put("LeftX", TAutomationArg::Int32(0)); }),
                  kEAccessDenied);
    }
    // Refused writes are listed in call order, without the reads in between. The document is
    // labelled by the path that led to it, the shape by its own name A, and arguments carry their
    // type, as in "i4 0".
    const std::vector<std::string> expected = {
        "Application.ActiveDocument Put Dirty = bool false",
        "Application.ActiveDocument CallNoResult Close()",
        "A CallNoResult ConvertToCurves()",
        "A Put LeftX = i4 0",
    };
    EXPECT_EQ(corel.RefusedWrites(), expected);
    // The handles died with the inner scope, so the denied calls must not have left a reference
    // behind.
    EXPECT_EQ(corel.LiveReferences(), 0);
}

TEST(StandinCorelTest, TemporaryDocumentLivesUntilClosed) {
    TStandinCorel corel(TextModel());
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject text = GetItem(
        *GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange"), 2);
    TAutomationObject temporary =
        ToObject(text->Call("CreateDocumentFrom", {TAutomationArg::Boolean(true)}));
    // The temporary document has its own unit. The same text measures 40 in the millimetre
    // document and 80 in this one measured in points, so a reader must take the unit from the
    // document the shape belongs to.
    EXPECT_EQ(GetInt32(*temporary, "Unit"), kCorelUnitPoint);
    TAutomationObject pageShapes =
        GetObjectMember(*GetObjectMember(*temporary, "ActivePage"), "Shapes");
    ASSERT_EQ(GetInt32(*pageShapes, "Count"), 1);
    TAutomationObject copy = GetItem(*pageShapes, 1);
    EXPECT_EQ(GetDouble(*copy, "SizeWidth"), 80);
    EXPECT_TRUE(IsNothing(copy->Get("Curve"))) << "a text has no curve before conversion";
    // Conversion changes the copy in place: the same handle answers nothing for Curve before the
    // call and a curve after it.
    copy->CallNoResult("ConvertToCurves", {});
    EXPECT_FALSE(IsNothing(copy->Get("Curve")));

    ASSERT_EQ(corel.TemporaryDocuments().size(), 1u);
    EXPECT_TRUE(corel.TemporaryDocuments()[0].Dirty);
    // A new temporary document starts dirty. Clearing the flag has to come before Close, because
    // closing records whether the document was still dirty at that moment.
    temporary->Put("Dirty", TAutomationArg::Boolean(false));
    temporary->CallNoResult("Close", {});
    const TStandinTemporaryDocument& state = corel.TemporaryDocuments()[0];
    EXPECT_EQ(state.Object, "Yazı.CreateDocumentFrom");
    EXPECT_TRUE(state.Closed);
    EXPECT_FALSE(state.ClosedWhileDirty);
    // What was reached through it is gone with it.
    EXPECT_EQ(AutomationCode([&] { copy->Get("LeftX"); }), kRpcEDisconnected);
    // Closing twice is an error as well: the handle still exists, but the object behind it is
    // disconnected.
    EXPECT_EQ(AutomationCode([&] { temporary->CallNoResult("Close", {}); }), kRpcEDisconnected);
    EXPECT_TRUE(corel.RefusedWrites().empty());

    // Clearing the record keeps the document while objects of it live, and
    // forgets it once they are gone: a long run of reads does not grow it.
    corel.ClearCalls();
    ASSERT_EQ(corel.TemporaryDocuments().size(), 1u);
    EXPECT_EQ(AutomationCode([&] { copy->Get("LeftX"); }), kRpcEDisconnected);
    // These three are the handles still held on the temporary document; the ones used on the way,
    // such as its page, were released at the end of their statements. The text it was made from
    // and the application stay alive and do not keep it in the list. The removal itself happens in
    // the next ClearCalls.
    copy.reset();
    pageShapes.reset();
    temporary.reset();
    corel.ClearCalls();
    EXPECT_TRUE(corel.TemporaryDocuments().empty());
}

// Only a shape whose model carries a conversion can be turned into a document. The curve has none,
// so the call fails, and no half-made document may remain in the list.
TEST(StandinCorelTest, ShapeWithoutConversionCannotMakeADocument) {
    TStandinCorel corel(TextModel());
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject curve = GetItem(
        *GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange"), 1);
    EXPECT_EQ(
        AutomationCode([&] { curve->Call("CreateDocumentFrom", {TAutomationArg::Boolean(true)}); }),
        kEFail);
    EXPECT_TRUE(corel.TemporaryDocuments().empty());
}

// Counts handles, not distinct objects: the application plus two separate answers for the same
// document make 3, and leaving the scope brings it back to 1.
TEST(StandinCorelTest, CountsLiveReferences) {
    TStandinCorel corel(TextModel());
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    EXPECT_EQ(corel.LiveReferences(), 1);
    {
        TAutomationObject document = GetObjectMember(*application, "ActiveDocument");
        TAutomationObject again = GetObjectMember(*application, "ActiveDocument");
        EXPECT_EQ(corel.LiveReferences(), 3) << "every answer is a reference of its own";
        // An answer nobody keeps is released at once.
        application->Get("Documents");
        EXPECT_EQ(corel.LiveReferences(), 3);
    }
    EXPECT_EQ(corel.LiveReferences(), 1);
    application.reset();
    EXPECT_EQ(corel.LiveReferences(), 0);
}

TEST(StandinCorelTest, ReferenceMayOutliveTheStandin) {
    TAutomationObject application;
    {
        TStandinCorel corel(TextModel());
        application = corel.Connect("CorelDRAW.Application");
    }
    EXPECT_EQ(GetInt32(*GetObjectMember(*application, "Documents"), "Count"), 1);
}

// Pins the text form of the record. A property step appends ".Member" to the label of its parent,
// an indexed step appends "(n)", and a shape with a name starts a new label from that name.
TEST(StandinCorelTest, RecordsEveryCallWithItsArguments) {
    TStandinCorel corel(TextModel());
    {
        TAutomationObject application = corel.Connect("CorelDRAW.Application");
        TAutomationObject selection =
            GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange");
        TAutomationObject shape = GetItem(*selection, 1);
        TAutomationObject subPath =
            GetItem(*GetObjectMember(*GetObjectMember(*shape, "Curve"), "SubPaths"), 1);
        // Curve info is a byte array in records of 32 bytes, so the five records here make 160
        // bytes.
        EXPECT_EQ(subPath->FetchCurveInfo().size(), 5u * 32);
        TAutomationObject end =
            GetObjectMember(*GetItem(*GetObjectMember(*subPath, "Segments"), 2), "EndNode");
        EXPECT_EQ(GetDouble(*end, "PositionY"), 5);
        application->Call("ConvertUnits",
                          {TAutomationArg::Currency(TCurrency::FromWhole(1)),
                           TAutomationArg::Int32ByRef(3), TAutomationArg::Int32(3)});
    }
    // Thirteen calls, the connection first. The steps made inside nested helper calls are listed
    // too, while releasing the handles at the end of the scope adds no entry.
    const std::vector<std::string> expected = {
        "Connect CorelDRAW.Application",
        "Application Get ActiveDocument",
        "Application.ActiveDocument Get SelectionRange",
        "Application.ActiveDocument.SelectionRange GetIndexed Item(1)",
        "A Get Curve",
        "A.Curve Get SubPaths",
        "A.Curve.SubPaths GetIndexed Item(1)",
        "A.Curve.SubPaths(1) CurveInfo GetCurveInfo",
        "A.Curve.SubPaths(1) Get Segments",
        "A.Curve.SubPaths(1).Segments GetIndexed Item(2)",
        "A.Curve.SubPaths(1).Segments(2) Get EndNode",
        "A.Curve.SubPaths(1).Segments(2).EndNode Get PositionY",
        "Application Call ConvertUnits(cy 1, i4& 3, i4 3)",
    };
    EXPECT_EQ(corel.CallTexts(), expected);
    const TStandinCall& convert = corel.Calls().back();
    // Ordinals count from one, so the last ordinal equals the number of calls, while indexes into
    // Calls() start at zero.
    EXPECT_EQ(convert.Ordinal, expected.size());
    EXPECT_EQ(convert.Class, TStandinObjectClass::Application);
    ASSERT_EQ(convert.Args.size(), 3u);
    EXPECT_TRUE(convert.Args[1].IsByRef());
    EXPECT_FALSE(convert.Args[2].IsByRef());
    // The class belongs to the object that was called, not to the one returned: entry 3 is Item(1)
    // on the selection, although its answer is a shape.
    EXPECT_EQ(corel.Calls()[3].Class, TStandinObjectClass::Selection);
    EXPECT_EQ(corel.Calls()[7].Kind, TStandinCallKind::CurveInfo);
}

// Keeping only the latest call must not disturb the numbering: Connect is call 1, the active
// document 2, the selection 3, the item 4, and the read of Curve is call 5, which the fault waits
// for.
TEST(StandinCorelTest, WithoutTheRecordOnlyTheCallUnderWayIsKept) {
    TStandinCorel corel(TextModel());
    corel.KeepCallRecord(false);
    corel.FailCall(5, TStandinFault::Automation("beşinci"));
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject selection =
        GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange");
    TAutomationObject shape = GetItem(*selection, 1);
    EXPECT_EQ(
        corel.CallTexts(),
        std::vector<std::string>{"Application.ActiveDocument.SelectionRange GetIndexed Item(1)"});
    EXPECT_EQ(corel.Calls().back().Ordinal, 4u);
    // Faults still find their call by its ordinal.
    EXPECT_THROW(shape->Get("Curve"), EAutomationError);
    // The failed call replaced the one before it, so the record still holds a single entry.
    EXPECT_EQ(corel.Calls().size(), 1u);
}

// Without a name a shape has no short label, so the record falls back to the path through the
// selection with its one-based index.
TEST(StandinCorelTest, ShapesWithoutNameAreNamedByTheirWay) {
    TDrawingModel model = TextModel();
    model.Documents[0].Selection[0].Name.clear();
    TStandinCorel corel(model);
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject shape = GetItem(
        *GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange"), 1);
    // The value does not matter here; the read is made only to put a call on the shape into the
    // record.
    GetInt32(*shape, "Type");
    EXPECT_EQ(corel.Calls().back().Text(), "Application.ActiveDocument.SelectionRange(1) Get Type");
}

} // namespace
} // namespace kandilor
