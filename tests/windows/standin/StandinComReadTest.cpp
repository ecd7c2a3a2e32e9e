// The reader against the stand-in CorelDRAW through real COM: in the
// reader's own process (the DLL, created through CoCreateInstance) and
// across processes (the server program, found in the running object table,
// every call marshalled). Whatever the road, the selection must be the one
// the in-memory stand-in gives, bit for bit.

#include <windows.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "StandinComSupport.h"
#include "automation/MemberAccess.h"
#include "automation/com/ComConnector.h"
#include "automation/com/ComErrors.h"
#include "tests/native/corel/ReaderFixtures.h"

namespace kandilor::test {
namespace {

constexpr const char* kInjectedMessage = "Enjekte edilen hata";

class StandinComReadTest : public testing::Test {
protected:
    void SetUp() override {
        FApartment.emplace();
        RegisterInProcessStandin();
    }

    std::optional<TComApartment> FApartment;
};

// A drawing in inches, so that no scale is 1 and every coordinate goes
// through the unit conversion.
TDrawingModel InchModel() {
    TDrawingCurve swoosh = TDrawingPathBuilder()
                               .MoveTo(0.125, 0.5)
                               .CubicTo(1.0 / 3.0, 2.75, 2.5, -0.1, 3, 1)
                               .LineTo(3, 0.2)
                               .Close()
                               .Build();
    return DrawingModel(DrawingDocument(
        "Ölçü.cdr", kCorelUnitInch,
        {DrawingCurveShape("S", swoosh),
         DrawingGroup("G", {DrawingOutlineShape("E", kCorelShapeEllipse, SquareCurve(1, 1, 0.5)),
                            DrawingPlainShape("Resim", kCorelShapeBitmap)})}));
}

TEST_F(StandinComReadTest, ThreeRoadsGiveTheSameSelectionBitForBit) {
    const std::filesystem::path nothing = WriteModelFile(TDrawingModel{}, "nothing");
    struct TDrawing {
        const char* Name;
        TDrawingModel Model;
    };
    for (const TDrawing& drawing :
         {TDrawing{"representative", RepresentativeModel()}, TDrawing{"sweep", SweepModel()},
          TDrawing{"inches", InchModel()}}) {
        SCOPED_TRACE(drawing.Name);
        TStandinCorel memory(drawing.Model);
        const TCorelSelection expected = ReadCorelSelection(memory);
        ASSERT_FALSE(expected.Drawing.empty());
        const std::filesystem::path file = WriteModelFile(drawing.Model, drawing.Name);

        TStandinControl control;
        control.Load(file);
        TComConnector connector;
        EXPECT_EQ(SelectionDifference(ReadCorelSelection(connector), expected), "");
        // The same members, in the same order, reached the stand-in.
        EXPECT_EQ(control.CallLog(), memory.CallTexts());
        EXPECT_EQ(control.LiveReferences(), 0);
        EXPECT_EQ(control.LiveObjects(), 0);

        // The DLL now serves no drawing: what is read comes from the server
        // program through the running object table.
        control.Load(nothing);
        {
            TStandinServerProcess server(file);
            EXPECT_EQ(SelectionDifference(ReadCorelSelection(connector), expected), "");
            EXPECT_EQ(server.Stop(), 0u);
        }
        EXPECT_TRUE(control.CallLog().empty());
    }
}

// Wine cannot marshal VT_RECORD arrays between processes: across them
// GetCurveInfo comes back empty and the segment walk reads the sub-path
// (which the test above shows gives the same contours). Should a Wine ever
// carry the array, it must arrive intact.
TEST_F(StandinComReadTest, CurveInfoAcrossProcessesIsIntactOrNothing) {
    const TDrawingModel model = RepresentativeModel();
    const std::vector<std::byte> expected =
        model.Documents[0].Selection[0].Curve->SubPaths[0].CurveInfo;
    ASSERT_FALSE(expected.empty());
    TStandinServerProcess server(WriteModelFile(model, "curveinfo"));
    TComConnector connector;
    TAutomationObject application = connector.Connect(kCorelProgId);
    TAutomationObject document = GetObjectMember(*application, "ActiveDocument");
    TAutomationObject shape = GetItem(*GetObjectMember(*document, "SelectionRange"), 1);
    TAutomationObject subPath =
        GetItem(*GetObjectMember(*GetObjectMember(*shape, "Curve"), "SubPaths"), 1);
    const std::vector<std::byte> fetched = subPath->FetchCurveInfo();
    if (!fetched.empty()) {
        EXPECT_EQ(fetched, expected);
    }
    EXPECT_EQ(GetInt32(*GetObjectMember(*subPath, "Segments"), "Count"), 3);
}

// What the server receives is what CorelDRAW would: the flags, argument
// types and order of the reader's member tables.
TEST_F(StandinComReadTest, ArgumentsArriveAsThePeerSeesThem) {
    TStandinControl control;
    control.Load(WriteModelFile(RepresentativeModel(), "arguments"));
    TComConnector connector;
    ReadCorelSelection(connector);
    const std::vector<std::string> invokes = control.InvokeLog();
    auto calls = [&](const std::string& Member) {
        std::vector<std::string> found;
        for (const std::string& invoke : invokes)
            if (invoke.starts_with(Member + " "))
                found.push_back(invoke);
        return found;
    };
    // The document is in centimetres (4), the temporary one in millimetres (3).
    EXPECT_EQ(calls("ConvertUnits"),
              (std::vector<std::string>{
                  "ConvertUnits METHOD (VT_I4 3, VT_I4|VT_BYREF 4, VT_CY 1) result excepinfo "
                  "argerr lcid=0",
                  "ConvertUnits METHOD (VT_I4 3, VT_I4 3, VT_CY 1) result excepinfo argerr "
                  "lcid=0"}));
    EXPECT_EQ(calls("CreateDocumentFrom"),
              (std::vector<std::string>{
                  "CreateDocumentFrom METHOD (VT_BOOL -1) result excepinfo argerr lcid=0"}));
    EXPECT_EQ(calls("Dirty"),
              (std::vector<std::string>{"Dirty PROPERTYPUT (VT_BOOL 0) named(DISPID_PROPERTYPUT) "
                                        "excepinfo argerr lcid=0"}));
    EXPECT_EQ(calls("Close"),
              (std::vector<std::string>{"Close METHOD () excepinfo argerr lcid=0"}));
    EXPECT_EQ(calls("ConvertToCurves"),
              (std::vector<std::string>{"ConvertToCurves METHOD () excepinfo argerr lcid=0"}));
    const std::vector<std::string> curveInfo = calls("GetCurveInfo");
    ASSERT_FALSE(curveInfo.empty());
    for (const std::string& invoke : curveInfo)
        EXPECT_EQ(invoke, "GetCurveInfo METHOD () result lcid=0");
    EXPECT_EQ(calls("Item").front(),
              "Item METHOD|PROPERTYGET (VT_I4 1) result excepinfo argerr lcid=0");
    EXPECT_EQ(calls("Documents").front(),
              "Documents METHOD|PROPERTYGET () result excepinfo argerr lcid=0");
}

// Every call of a read failed in turn, now through COM: the reader must
// answer as it does against the in-memory stand-in, with the failure's
// EXCEPINFO text, and leave nothing open or referenced.
TEST_F(StandinComReadTest, FaultSweepThroughTheInProcessServer) {
    const std::filesystem::path file = WriteModelFile(SweepModel(), "sweep");
    TStandinCorel baseline(SweepModel());
    ReadOutcome(baseline);
    const std::size_t count = baseline.Calls().size();
    ASSERT_GT(count, 50u);

    TStandinControl control;
    TComConnector connector;
    for (std::size_t k = 0; k < count; ++k) {
        const std::string context =
            "call " + std::to_string(k + 1) + ": " + baseline.Calls()[k].Text();
        TStandinCorel memory(SweepModel());
        memory.FailCall(k + 1, TStandinFault::Automation(kInjectedMessage));
        TReadOutcome expected = ReadOutcome(memory);
        // Creating the object gives COM no room for a message: the system's
        // text for the code stands in for it.
        if (k == 0)
            expected = ReaderError(std::string(kCorelConnectFailedMessage) + OleErrorText(E_FAIL) +
                                   ", ProgID: \"CorelDRAW.Application\"");

        control.Load(file);
        control.FailCall(k + 1, kInjectedMessage);
        EXPECT_EQ(ReadOutcome(connector), expected) << context;
        EXPECT_EQ(control.CallLog(), memory.CallTexts()) << context;

        // Every temporary document was closed, unless closing it was the
        // call that failed.
        const bool closeFailed = baseline.Calls()[k].Member == "Close";
        std::vector<std::string> temporaries;
        for (const TStandinTemporaryDocument& document : memory.TemporaryDocuments()) {
            EXPECT_TRUE(document.Closed || closeFailed) << context;
            temporaries.push_back(document.Object + " dirty=" + (document.Dirty ? "1" : "0") +
                                  " closed=" + (document.Closed ? "1" : "0") +
                                  " closedWhileDirty=" + (document.ClosedWhileDirty ? "1" : "0"));
        }
        EXPECT_EQ(control.TemporaryDocuments(), temporaries) << context;
        EXPECT_TRUE(control.RefusedWrites().empty()) << context;
        EXPECT_EQ(control.LiveReferences(), 0) << context;
        EXPECT_EQ(control.LiveObjects(), 0) << context;
    }
}

// The server program ends while the reader waits for its answer: the
// failure of that call is the reader's error, with the system's text.
TEST_F(StandinComReadTest, ServerEndedMidReadReachesTheCallerAsAnAutomationError) {
    const std::filesystem::path file = WriteModelFile(RepresentativeModel(), "killed");
    TStandinServerProcess server(file, {.HangOn = "SelectionRange"});

    std::optional<EAutomationError> failure;
    std::string other;
    std::thread reader([&] {
        try {
            TComApartment apartment;
            TComConnector connector;
            ReadCorelSelection(connector);
            other = "the read succeeded";
        } catch (const EAutomationError& error) {
            failure = error;
        } catch (const std::exception& error) {
            other = error.what();
        }
    });
    server.WaitUntilHung();
    server.Kill();
    reader.join();

    ASSERT_TRUE(failure.has_value()) << other;
    const HRESULT code = static_cast<HRESULT>(failure->Code());
    EXPECT_TRUE(code == RPC_E_DISCONNECTED ||
                code == HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE) ||
                code == HRESULT_FROM_WIN32(RPC_S_CALL_FAILED) || code == RPC_E_SERVERFAULT)
        << std::hex << code;
    EXPECT_EQ(failure->what(), OleErrorText(code));
}

} // namespace
} // namespace kandilor::test
