// GetCurveInfo through real IDispatch and SAFEARRAY: the one well-formed
// shape of answer is copied byte for byte, every other answer gives nothing
// and the segment walk reads the same contour.

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/MemberAccess.h"
#include "automation/com/ComConnector.h"
#include "corel/CorelCurves.h"
#include "standin/com/StandinCurveInfo.h"
#include "tests/native/corel/ReaderFixtures.h"
#include "tests/windows/standin/StandinComSupport.h"

namespace kandilor::test {
namespace {

class ComCurveInfoTest : public testing::Test {
protected:
    void SetUp() override {
        FApartment.emplace();
        RegisterInProcessStandin();
    }

    // Destroyed with the fixture, after the test body's locals, so the connector and its objects
    // are gone before the apartment is.
    std::optional<TComApartment> FApartment;
};

// A letter D with straight edges and one cubic, so both kinds of segment occur; Close adds the
// edge from (0, 20) back to (0, 0).
TDrawingModel LetterModel() {
    return DrawingModel(DrawingDocument("Harf.cdr", kCorelUnitMillimetre,
                                        {DrawingCurveShape("D", TDrawingPathBuilder()
                                                                    .MoveTo(0, 0)
                                                                    .LineTo(10, 0)
                                                                    .CubicTo(18, 0, 18, 20, 10, 20)
                                                                    .LineTo(0, 20)
                                                                    .Close()
                                                                    .Build())}));
}

bool Contains(const std::vector<std::string>& Lines, const std::string& Part) {
    for (const std::string& line : Lines)
        if (line.find(Part) != std::string::npos)
            return true;
    return false;
}

TEST_F(ComCurveInfoTest, OnlyTheWellFormedArrayIsRead) {
    const TDrawingModel model = LetterModel();
    const std::vector<std::byte>& records =
        model.Documents[0].Selection[0].Curve->SubPaths[0].CurveInfo;
    // Start, line, cubic (3), line, and the line that closes it.
    ASSERT_EQ(records.size(), 7 * kCurveInfoRecordSize);
    TStandinCorel memory(model);
    const TCorelSelection expected = ReadCorelSelection(memory);
    const std::filesystem::path file = WriteModelFile(model, "letter");

    struct TCase {
        TCurveInfoForm Form;
        const char* Name;
        bool Read;
    };
    // An array indexed from 1 holds the same elements and must be read like one indexed from 0. A
    // span of 0x3FFFFFF means 67,108,864 elements, as both bounds are included.
    const std::vector<TCase> cases = {
        {TCurveInfoForm::Records, "well formed", true},
        {TCurveInfoForm::LowerBoundOne, "indexed from 1", true},
        {TCurveInfoForm::WrongType, "VT_ARRAY | VT_UI1", false},
        {TCurveInfoForm::TwoDimensions, "two dimensions", false},
        {TCurveInfoForm::RecordSize24, "24-byte records", false},
        {TCurveInfoForm::OneElement, "one element", false},
        {TCurveInfoForm::SpanAtLimit, "upper - lower = 0x3FFFFFF", false},
        {TCurveInfoForm::SpanPastLimit, "bounds across the 32-bit range", false},
        {TCurveInfoForm::FailingInvoke, "failing Invoke", false},
        {TCurveInfoForm::NoSuchMember, "no such member", false},
    };
    TStandinControl control;
    TComConnector connector;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        control.Load(file);
        control.SetCurveInfoForm(static_cast<std::int32_t>(c.Form));
        {
            // The inner scope ends the application, shape and sub-path pointers; while they lived,
            // the LiveObjects count after it could not be zero.
            TAutomationObject application = connector.Connect(kCorelProgId);
            // Items count from 1, so item 1 here and below stands for Selection[0] and SubPaths[0]
            // of the model, whose records were taken above.
            TAutomationObject shape =
                GetItem(*GetObjectMember(*GetObjectMember(*application, "ActiveDocument"),
                                         "SelectionRange"),
                        1);
            TAutomationObject subPath =
                GetItem(*GetObjectMember(*GetObjectMember(*shape, "Curve"), "SubPaths"), 1);
            const std::vector<TCorelCurveElement> elements = ReadCurveInfo(*subPath);
            if (c.Read) {
                // The size has to be asserted before memcmp, which could otherwise read past the
                // end of the elements. An ASSERT leaves the whole test, so later cases are then
                // not tried.
                ASSERT_EQ(elements.size() * sizeof(TCorelCurveElement), records.size());
                EXPECT_EQ(std::memcmp(elements.data(), records.data(), records.size()), 0);
            } else {
                EXPECT_TRUE(elements.empty());
            }
        }
        EXPECT_EQ(control.LiveObjects(), 0);
        // Every array was unlocked and destroyed, whatever its shape.
        EXPECT_EQ(control.LiveRecordInfos(), 0);

        // The whole read: the same contour whichever road the sub-path took.
        control.ClearRecords();
        // With the records just cleared, the log checks after this read see its calls alone, not
        // those of ReadCurveInfo above.
        EXPECT_EQ(SelectionDifference(ReadCorelSelection(connector), expected), "");
        // StartNode is asked for by the segment walk, so it must appear exactly when the array was
        // refused.
        EXPECT_EQ(Contains(control.CallLog(), " Get StartNode"), !c.Read);
        // A name that does not resolve gives no id to invoke, so that case alone leaves no
        // GetCurveInfo line; a failing Invoke is still logged.
        EXPECT_EQ(Contains(control.InvokeLog(), "GetCurveInfo METHOD () result lcid=0"),
                  c.Form != TCurveInfoForm::NoSuchMember);
        EXPECT_EQ(control.LiveObjects(), 0);
    }
}

} // namespace
} // namespace kandilor::test
