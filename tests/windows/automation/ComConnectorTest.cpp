// Finding CorelDRAW by its ProgID, every way it can go: not registered,
// registered without a server, created in process, running elsewhere.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/AutomationErrors.h"
#include "automation/MemberAccess.h"
#include "automation/com/ComConnector.h"
#include "standin/com/StandinRegistry.h"
#include "tests/native/corel/ReaderFixtures.h"
#include "tests/windows/standin/StandinComSupport.h"

namespace kandilor::test {
namespace {

class ComConnectorTest : public testing::Test {
protected:
    void SetUp() override {
        FApartment.emplace();
        RegisterInProcessStandin();
    }

    std::optional<TComApartment> FApartment;
};

// The stand-in's classes removed for one test, and put back after it.
class TWithoutInProcessStandin {
public:
    // The destructor restores the registration however the test ends, also when an ASSERT returns
    // early. A copy would register the classes again on its own destruction, while the first
    // object was still meant to keep them away.
    TWithoutInProcessStandin() { UnregisterInProcessStandin(); }
    ~TWithoutInProcessStandin() { RegisterInProcessStandin(); }
    TWithoutInProcessStandin(const TWithoutInProcessStandin&) = delete;
    TWithoutInProcessStandin& operator=(const TWithoutInProcessStandin&) = delete;
};

// Returns a plain string: the application and the temporaries of the member chain are released by
// the time the caller has it, which the LiveObjects check below relies on.
std::string DocumentName(IAutomationConnector& Connector) {
    TAutomationObject application = Connector.Connect(kCorelProgId);
    return GetString(*GetObjectMember(*application, "ActiveDocument"), "Name");
}

TDrawingModel NamedModel(const std::string& Name) {
    return DrawingModel(DrawingDocument(Name, kCorelUnitMillimetre,
                                        {DrawingCurveShape("A", SquareCurve(0, 0, 5))}));
}

TEST_F(ComConnectorTest, ProgIdNotRegistered) {
    TWithoutInProcessStandin unregistered;
    TComConnector connector;
    // Connect throws the bare OLE error; ReadOutcome below yields the same text behind the
    // connect-failed message.
    try {
        connector.Connect(kCorelProgId);
        ADD_FAILURE() << "connected without a registration";
    } catch (const EAutomationError& error) {
        EXPECT_EQ(static_cast<HRESULT>(error.Code()), CO_E_CLASSSTRING);
        EXPECT_EQ(std::string(error.what()), "OLE error 800401F3");
    }
    EXPECT_EQ(ReadOutcome(connector),
              ReaderError(std::string(kCorelConnectFailedMessage) + "OLE error 800401F3"));
}

TEST_F(ComConnectorTest, RegisteredWithoutServerCannotBeCreated) {
    // The order matters: the guard takes the classes away first, then the ProgID is put back, so
    // the lookup succeeds and creation fails with 80040154 in place of 800401F3.
    TWithoutInProcessStandin unregistered;
    ASSERT_EQ(RegisterStandinProgId(), S_OK);
    TComConnector connector;
    EXPECT_EQ(ReadOutcome(connector),
              ReaderError(std::string(kCorelConnectFailedMessage) +
                          "OLE error 80040154, ProgID: \"CorelDRAW.Application\""));
}

TEST_F(ComConnectorTest, RegisteredAndNotRunningIsCreatedInProcess) {
    TStandinControl control;
    control.Load(WriteModelFile(NamedModel("Yerel.cdr"), "local"));
    TComConnector connector;
    EXPECT_EQ(DocumentName(connector), "Yerel.cdr");
    EXPECT_EQ(control.CallLog(), (std::vector<std::string>{"Connect CorelDRAW.Application",
                                                           "Application Get ActiveDocument",
                                                           "Application.ActiveDocument Get Name"}));
    EXPECT_EQ(control.LiveObjects(), 0);
}

TEST_F(ComConnectorTest, RunningIsFoundInTheRunningObjectTable) {
    TStandinControl control;
    // The two models differ in name, so the name read back tells which server answered: Yerel.cdr
    // the in-process one, Uzak.cdr the separate process.
    control.Load(WriteModelFile(NamedModel("Yerel.cdr"), "local"));
    TComConnector connector;
    {
        TStandinServerProcess server(WriteModelFile(NamedModel("Uzak.cdr"), "remote"));
        EXPECT_EQ(DocumentName(connector), "Uzak.cdr");
        EXPECT_TRUE(control.CallLog().empty());
        EXPECT_EQ(server.Stop(), 0u);
    }
    // Once the server has left the table, CorelDRAW is created again.
    EXPECT_EQ(DocumentName(connector), "Yerel.cdr");
}

} // namespace
} // namespace kandilor::test
