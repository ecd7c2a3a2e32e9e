#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/AutomationErrors.h"
#include "automation/MemberAccess.h"
#include "drawing/DrawingBuilder.h"
#include "standin/StandinCorel.h"

namespace kandilor {
namespace {

// The smallest drawing that reaches every fault point used here: item 1 of the selection is a
// curve with one sub-path for curve info, and item 2 is a text whose conversion lets
// CreateDocumentFrom succeed.
TDrawingModel OneCurveModel() {
    TDrawingShape copy =
        DrawingTextCopy("Kopya", 10, 0, 0, TDrawingPathBuilder().MoveTo(0, 0).LineTo(1, 1).Build());
    return DrawingModel(DrawingDocument(
        "Çizim", kCorelUnitMillimetre,
        {DrawingCurveShape("A", TDrawingPathBuilder().MoveTo(0, 0).LineTo(4, 0).Build()),
         DrawingTextShape("T", 10, 0, 0, DrawingConversion(kCorelUnitMillimetre, copy))}));
}

TEST(StandinFaultTest, FailsTheChosenCallWithAnAutomationError) {
    TStandinCorel corel(OneCurveModel());
    corel.FailCall(3, TStandinFault::Automation("Sunucu meşgul", kRpcEDisconnected));
    TAutomationObject application = corel.Connect("CorelDRAW.Application");   // call 1
    TAutomationObject documents = GetObjectMember(*application, "Documents"); // call 2
    try {
        documents->Get("Count"); // call 3
        FAIL() << "call 3 was answered";
    } catch (const EAutomationError& error) {
        EXPECT_EQ(error.Code(), kRpcEDisconnected);
        EXPECT_STREQ(error.what(), "Sunucu meşgul");
    }
    EXPECT_EQ(corel.Calls()[2].Outcome, TStandinOutcome::Injected);
    EXPECT_EQ(GetInt32(*documents, "Count"), 1) << "only the chosen call fails";
}

// A conversion fault surfaces as a different exception type from an automation fault, so client
// code that handles the two separately can be tested for both.
TEST(StandinFaultTest, FailsWithAConversionError) {
    TStandinCorel corel(OneCurveModel());
    corel.FailMember("Name", TStandinFault::Conversion("Dönüştürülemedi"));
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject document = GetObjectMember(*application, "ActiveDocument");
    EXPECT_THROW(document->Get("Name"), EConversionError);
}

TEST(StandinFaultTest, FailsOnlyTheChosenOccurrenceOfAMember) {
    TStandinCorel corel(OneCurveModel());
    // The last argument picks the occurrence: of three reads of Count the first and third are
    // answered and only the second fails.
    corel.FailMember("Count", TStandinFault::Automation("x"), 2);
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject documents = GetObjectMember(*application, "Documents");
    EXPECT_NO_THROW(documents->Get("Count"));
    EXPECT_THROW(documents->Get("Count"), EAutomationError);
    EXPECT_NO_THROW(documents->Get("Count"));
}

// Connect counts as call 1 and can be failed like any other. It must not leave a reference counted
// for the application that was never handed out.
TEST(StandinFaultTest, FailsTheConnection) {
    TStandinCorel corel(OneCurveModel());
    corel.FailCall(1, TStandinFault::Automation("Sınıf kayıtlı değil"));
    EXPECT_THROW(corel.Connect("CorelDRAW.Application"), EAutomationError);
    EXPECT_EQ(corel.LiveReferences(), 0);
}

// Returning takes a function that makes the value. The wrong type passes through Get without an
// error and shows only when the caller converts it, which is why the test uses Get and ToInt32
// separately.
TEST(StandinFaultTest, AnswersAWrongTypedValue) {
    TStandinCorel corel(OneCurveModel());
    corel.FailMember("Unit",
                     TStandinFault::Returning([] { return TAutomationValue::String("mm"); }));
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject document = GetObjectMember(*application, "ActiveDocument");
    const TAutomationValue unit = document->Get("Unit");
    EXPECT_EQ(unit.Kind(), TValueKind::String);
    EXPECT_THROW(ToInt32(unit), EConversionError);
}

TEST(StandinFaultTest, ReplacedCreateDocumentFromMakesNoDocument) {
    TStandinCorel corel(OneCurveModel());
    corel.FailMember("CreateDocumentFrom",
                     TStandinFault::Returning([] { return TAutomationValue::Null(); }));
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject text = GetItem(
        *GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange"), 2);
    EXPECT_EQ(text->Call("CreateDocumentFrom", {TAutomationArg::Boolean(true)}).Kind(),
              TValueKind::Null);
    EXPECT_TRUE(corel.TemporaryDocuments().empty());
}

// CallNoResult has nowhere to deliver a substituted value, so the call is carried out as usual.
// The document closes and, since Dirty was not cleared first, is recorded as closed while dirty.
TEST(StandinFaultTest, WrongValueForACallWithoutResultStillActs) {
    TStandinCorel corel(OneCurveModel());
    corel.FailMember("Close", TStandinFault::Returning([] { return TAutomationValue::Int32(1); }));
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject text = GetItem(
        *GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange"), 2);
    TAutomationObject temporary =
        ToObject(text->Call("CreateDocumentFrom", {TAutomationArg::Boolean(true)}));
    temporary->CallNoResult("Close", {});
    EXPECT_TRUE(corel.TemporaryDocuments()[0].Closed);
    EXPECT_TRUE(corel.TemporaryDocuments()[0].ClosedWhileDirty);
}

TEST(StandinFaultTest, CurveInfoFetchComesBackEmptyInsteadOfRaising) {
    for (const TStandinFault& fault :
         {TStandinFault::Automation("x"), TStandinFault::Conversion("y"),
          TStandinFault::Returning([] { return TAutomationValue::Int32(0); })}) {
        TStandinCorel corel(OneCurveModel());
        corel.FailMember("GetCurveInfo", fault);
        TAutomationObject application = corel.Connect("CorelDRAW.Application");
        TAutomationObject shape = GetItem(
            *GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange"),
            1);
        TAutomationObject subPath =
            GetItem(*GetObjectMember(*GetObjectMember(*shape, "Curve"), "SubPaths"), 1);
        EXPECT_TRUE(subPath->FetchCurveInfo().empty());
        EXPECT_EQ(corel.Calls().back().Outcome, TStandinOutcome::Injected);
    }
}

// An object that has no curve info gives the same empty array as a planted fault; here the outcome
// is Failed and not Injected.
TEST(StandinFaultTest, CurveInfoOnAnythingButASubPathIsEmpty) {
    TStandinCorel corel(OneCurveModel());
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    EXPECT_TRUE(application->FetchCurveInfo().empty());
    EXPECT_EQ(corel.Calls().back().Outcome, TStandinOutcome::Failed);
}

// Both rules match the read of Count, and the one added first wins, giving the automation error.
// Fetching Documents itself passes, because the predicate sees the class of the called object,
// which is the application.
TEST(StandinFaultTest, FirstMatchingRuleDecides) {
    TStandinCorel corel(OneCurveModel());
    corel.FailWhen(
        [](const TStandinCall& Call) { return Call.Class == TStandinObjectClass::Documents; },
        TStandinFault::Automation("ilk", kEFail));
    corel.FailMember("Count", TStandinFault::Conversion("ikinci"));
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    TAutomationObject documents = GetObjectMember(*application, "Documents");
    EXPECT_THROW(documents->Get("Count"), EAutomationError);
    corel.ClearFaults();
    EXPECT_NO_THROW(documents->Get("Count"));
}

// The connection was call 1 until the record was cleared. Afterwards the next call is number 1
// again, so the fault hits the read of Documents, and the handle obtained earlier stays usable.
TEST(StandinFaultTest, ClearCallsStartsOrdinalsAgain) {
    TStandinCorel corel(OneCurveModel());
    TAutomationObject application = corel.Connect("CorelDRAW.Application");
    corel.ClearCalls();
    corel.FailCall(1, TStandinFault::Automation("x"));
    EXPECT_THROW(application->Get("Documents"), EAutomationError);
    EXPECT_EQ(corel.Calls().size(), 1u);
}

} // namespace
} // namespace kandilor
