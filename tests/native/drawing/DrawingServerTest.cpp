// The in-memory drawing as kandilor-cli serves it: no observer, the same
// answers and the same refusals; and the observer seam the stand-in is
// built on, held to what it promises.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/AutomationErrors.h"
#include "automation/MemberAccess.h"
#include "automation/VariantConversion.h"
#include "drawing/DrawingBuilder.h"
#include "drawing/DrawingServer.h"
#include "tests/native/support/DrawingFixtures.h"

namespace kandilor {
namespace {

using test::AutomationCode;
using test::TextModel;

// The server is built with the drawing alone, so every answer and refusal below comes from the
// server itself. The reads at the top settle the facts the table relies on: the selection counts
// two, and item 1 is a curve shape.
TEST(DrawingServerTest, ServesWithoutAnObserverAndRefusesAsCorelDrawWould) {
    TDrawingServer server(TextModel());
    TAutomationObject application = server.Connect("CorelDRAW.Application");
    TAutomationObject document = GetObjectMember(*application, "ActiveDocument");
    TAutomationObject selection = GetObjectMember(*document, "SelectionRange");
    TAutomationObject square = GetItem(*selection, 1);
    EXPECT_EQ(GetString(*document, "Name"), "Tabela.cdr");
    EXPECT_EQ(GetInt32(*selection, "Count"), 2);
    EXPECT_EQ(GetInt32(*square, "Type"), kCorelShapeCurve);

    struct TCase {
        const char* What;
        std::function<void()> Call;
        THResult Code;
    };
    // Each lambda captures by reference and runs only in the loop below, so the handles and the
    // server must stay alive until then. With Count 2 the valid indexes are 1 and 2, which is why
    // 0 and 3 are the two bad neighbours tried.
    const std::vector<TCase> cases = {
        {"unknown member", [&] { square->Get("Outline"); }, kDispEUnknownName},
        {"property called as a method", [&] { square->Call("Type", {}); }, kDispEMemberNotFound},
        {"index past Count", [&] { selection->GetIndexed("Item", 3); }, kDispEBadIndex},
        {"index 0", [&] { selection->GetIndexed("Item", 0); }, kDispEBadIndex},
        {"write to the user's document",
         [&] { document->Put("Name", TAutomationArg::Boolean(false)); }, kEAccessDenied},
        {"closing the user's document", [&] { document->CallNoResult("Close", {}); },
         kEAccessDenied},
        {"converting the user's shape", [&] { square->CallNoResult("ConvertToCurves", {}); },
         kEAccessDenied},
        {"copy of a shape without a conversion",
         [&] { square->Call("CreateDocumentFrom", {TAutomationArg::Boolean(true)}); }, kEFail},
        {"another application", [&] { server.Connect("Excel.Application"); }, kCoEClassString},
    };
    // AutomationCode turns the refusal into its result code, and What is printed on a mismatch to
    // tell which row failed.
    for (const TCase& c : cases)
        EXPECT_EQ(AutomationCode(c.Call), c.Code) << c.What;
    // The refused CreateDocumentFrom on the square must leave no record behind.
    EXPECT_TRUE(server.TemporaryDocuments().empty());
}

// A record outlives Close and goes only when ForgetTemporaryDocuments finds no handle left on that
// document. The inner block exists to release the handles between the two calls.
TEST(DrawingServerTest, TemporaryDocumentsAreForgottenOnlyOnceNothingRefersToThem) {
    TDrawingServer server(TextModel());
    {
        TAutomationObject application = server.Connect("CorelDRAW.Application");
        TAutomationObject text = GetItem(
            *GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange"),
            2);
        // Item 2 can be copied out this way, while the same call on item 1 is refused with kEFail
        // in the test above.
        TAutomationObject temporary =
            ToObject(text->Call("CreateDocumentFrom", {TAutomationArg::Boolean(true)}));
        TAutomationObject copy =
            GetItem(*GetObjectMember(*GetObjectMember(*temporary, "ActivePage"), "Shapes"), 1);
        // The same method is refused on the user's own shape; on the copy it has to succeed.
        copy->CallNoResult("ConvertToCurves", {});
        // Dirty is cleared before Close because the record notes whether the document was closed
        // while still dirty, which is checked below.
        temporary->Put("Dirty", TAutomationArg::Boolean(false));
        temporary->CallNoResult("Close", {});
        // A fatal assertion, since the next lines index element 0.
        ASSERT_EQ(server.TemporaryDocuments().size(), 1u);
        EXPECT_EQ(server.TemporaryDocuments()[0].Object, "Yazı.CreateDocumentFrom");
        EXPECT_TRUE(server.TemporaryDocuments()[0].Closed);
        EXPECT_FALSE(server.TemporaryDocuments()[0].ClosedWhileDirty);

        // The copy still refers to its document: it must find it closed.
        server.ForgetTemporaryDocuments();
        ASSERT_EQ(server.TemporaryDocuments().size(), 1u);
        // Being refused as disconnected, rather than as unknown, shows that the kept record still
        // answers for the handle.
        EXPECT_EQ(AutomationCode([&] { copy->Get("Curve"); }), kRpcEDisconnected);
    }
    server.ForgetTemporaryDocuments();
    EXPECT_TRUE(server.TemporaryDocuments().empty());
}

// Writes down what the server tells it, and replaces or fails the calls to
// one member.
class TWatcher final : public IDrawingCallObserver {
public:
    // The call is written down before anything else, so a failed or replaced call still leaves its
    // "before" line. Fail is tested first and wins if both fields name the same member. Returning
    // nullopt lets the server serve the call.
    std::optional<TAutomationValue> BeforeCall(const TDrawingCall& Call) override {
        Seen.push_back("before " + std::string(Call.Object) + " " + std::string(Call.Member));
        if (Call.Member == Fail)
            throw EAutomationError(kEFail, "watcher");
        if (Call.Member == Replace)
            return TAutomationValue::Int32(99);
        return std::nullopt;
    }
    // Anything that is neither Answered nor Refused is written as "failed".
    void AfterCall(TDrawingCallEnd End) override {
        Seen.push_back(End == TDrawingCallEnd::Answered  ? "answered"
                       : End == TDrawingCallEnd::Refused ? "refused"
                                                         : "failed");
    }
    // Made and released notices must come in pairs with the same flag, or the two counters do not
    // return to zero. Temporary counts a subset of Live.
    void ObjectMade(bool InTemporaryDocument) noexcept override {
        ++Live;
        Temporary += InTemporaryDocument ? 1 : 0;
    }
    void ObjectReleased(bool InTemporaryDocument) noexcept override {
        --Live;
        Temporary -= InTemporaryDocument ? 1 : 0;
    }

    // Name of the member whose calls throw kEFail; compared exactly, whatever object is called.
    std::string Fail;
    // Name of the member whose calls are given 99 in place of the server's answer.
    std::string Replace;
    std::vector<std::string> Seen;
    int Live = 0;
    int Temporary = 0;
};

TEST(DrawingServerTest, TellsTheObserverEveryCallAndObject) {
    // The test holds its own shared pointer, so the watcher can be read after the server is
    // destroyed.
    auto watcher = std::make_shared<TWatcher>();
    watcher->Fail = "Name";
    watcher->Replace = "Count";
    {
        TDrawingServer server(TextModel(), watcher);
        TAutomationObject application = server.Connect("CorelDRAW.Application");
        TAutomationObject document = GetObjectMember(*application, "ActiveDocument");
        // One for the application and one for the document. The selection fetched in the next
        // check is an unnamed temporary, released at the end of its statement.
        EXPECT_EQ(watcher->Live, 2);
        // Replaced: answered without being served.
        EXPECT_EQ(GetInt32(*GetObjectMember(*document, "SelectionRange"), "Count"), 99);
        // Failed by the observer: the server does not serve it either.
        EXPECT_EQ(AutomationCode([&] { document->Get("Name"); }), kEFail);
        // Failed and refused by the server itself.
        EXPECT_EQ(AutomationCode([&] { document->Get("Outline"); }), kDispEUnknownName);
        // An access denial is reported as "refused", whereas the unknown member above is reported
        // as "failed".
        EXPECT_EQ(AutomationCode([&] { document->Put("Unit", TAutomationArg::Int32(1)); }),
                  kEAccessDenied);
        // A curve-info fetch on what is no sub-path comes back empty, failed.
        EXPECT_TRUE(document->FetchCurveInfo().empty());
    }
    // The objects are gone; the server went before them.
    EXPECT_EQ(watcher->Live, 0);
    EXPECT_EQ(watcher->Temporary, 0);
    // Eight calls give fourteen lines: six have a "before" and an ending, while the replaced Count
    // and the failed Name have only "before", because AfterCall is not told of calls the server
    // did not serve. Connect reports an empty object, hence the two spaces in the first line.
    // Later objects are named by the dotted path that led to them.
    const std::vector<std::string> expected = {
        "before  CorelDRAW.Application",
        "answered",
        "before Application ActiveDocument",
        "answered",
        "before Application.ActiveDocument SelectionRange",
        "answered",
        "before Application.ActiveDocument.SelectionRange Count",
        "before Application.ActiveDocument Name",
        "before Application.ActiveDocument Outline",
        "failed",
        "before Application.ActiveDocument Unit",
        "refused",
        "before Application.ActiveDocument GetCurveInfo",
        "failed",
    };
    EXPECT_EQ(watcher->Seen, expected);
}

// For a read, the observer's value stands in for the answer; a write still has to reach the
// document.
TEST(DrawingServerTest, AReplacedWriteIsStillServed) {
    auto watcher = std::make_shared<TWatcher>();
    watcher->Replace = "Dirty";
    TDrawingServer server(TextModel(), watcher);
    TAutomationObject application = server.Connect("CorelDRAW.Application");
    TAutomationObject text = GetItem(
        *GetObjectMember(*GetObjectMember(*application, "ActiveDocument"), "SelectionRange"), 2);
    TAutomationObject temporary =
        ToObject(text->Call("CreateDocumentFrom", {TAutomationArg::Boolean(true)}));
    // Only the new document's handle counts here; the text shape belongs to the user's document.
    EXPECT_EQ(watcher->Temporary, 1);
    // The member matches Replace, so BeforeCall returns 99 for this write instead of nullopt.
    temporary->Put("Dirty", TAutomationArg::Boolean(false));
    ASSERT_EQ(server.TemporaryDocuments().size(), 1u);
    // The record shows the false that was written, so the server carried out the Put.
    EXPECT_FALSE(server.TemporaryDocuments()[0].Dirty);
}

} // namespace
} // namespace kandilor
