// Every call of one read, failed in turn: the reader's answer must be what
// its rules say for that call, the temporary document must still be marked
// not dirty and closed, and no reference may stay behind.

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReaderFixtures.h"

namespace kandilor {
namespace {

using test::ReaderError;
using test::ReadOutcome;
using test::SweepModel;
using test::TReadOutcome;

constexpr const char* kInjectedMessage = "Enjekte edilen hata";

// Calls outside one leaf shape's geometry: a failure there ends the read.
// The document-level ConvertUnits passes the unit by reference, the one for
// a temporary document by value.
bool EndsTheRead(const TStandinCall& Call) {
    switch (Call.Class) {
    case TStandinObjectClass::None:
    case TStandinObjectClass::Documents:
    case TStandinObjectClass::Document:
    case TStandinObjectClass::Selection:
    case TStandinObjectClass::GroupMembers:
        return true;
    case TStandinObjectClass::Application:
        return Call.Member != "ConvertUnits" || Call.Args.at(1).IsByRef();
    case TStandinObjectClass::Shape:
        return !Call.InTemporaryDocument && (Call.Member == "Type" || Call.Member == "Shapes");
    default:
        return false;
    }
}

// The leaf whose geometry the call belongs to: the last shape whose Type was read.
std::string LeafOf(const std::vector<TStandinCall>& Calls, std::size_t Index) {
    for (std::size_t i = Index + 1; i-- > 0;) {
        const TStandinCall& call = Calls[i];
        if (call.Class == TStandinObjectClass::Shape && call.Member == "Type" &&
            !call.InTemporaryDocument)
            return call.Object;
    }
    return {};
}

TReadOutcome ReadWithLeafSkipped(const std::string& Leaf) {
    TStandinCorel corel(SweepModel(Leaf));
    return ReadOutcome(corel);
}

// What the stand-in's record must show after any read: every temporary
// document cleared of Dirty and then closed as its last two calls, nothing
// reached through it afterwards, nothing written to the user's document and
// every reference released.
void CheckCleanup(const TStandinCorel& Corel, const std::string& Context) {
    EXPECT_EQ(Corel.LiveReferences(), 0) << Context;
    EXPECT_TRUE(Corel.RefusedWrites().empty()) << Context;
    const std::vector<TStandinCall>& calls = Corel.Calls();
    for (const TStandinTemporaryDocument& temporary : Corel.TemporaryDocuments()) {
        std::vector<std::size_t> own;
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (calls[i].Object == temporary.Object)
                own.push_back(i);
        ASSERT_GE(own.size(), 2u) << Context;
        const TStandinCall& dirty = calls[own[own.size() - 2]];
        const TStandinCall& close = calls[own.back()];
        EXPECT_EQ(dirty.Text(), temporary.Object + " Put Dirty = bool false") << Context;
        EXPECT_EQ(close.Text(), temporary.Object + " CallNoResult Close()") << Context;
        for (std::size_t i = own.back() + 1; i < calls.size(); ++i)
            EXPECT_FALSE(calls[i].InTemporaryDocument) << Context << ": " << calls[i].Text();
    }
}

struct TSweepBaseline {
    std::vector<TStandinCall> Calls;
    TReadOutcome Outcome;
};

TSweepBaseline Baseline() {
    TStandinCorel corel(SweepModel());
    TSweepBaseline baseline;
    baseline.Outcome = ReadOutcome(corel);
    baseline.Calls = corel.Calls();
    return baseline;
}

TEST(ReaderFaultSweepTest, BaselineTakesEveryRoad) {
    const TSweepBaseline baseline = Baseline();
    ASSERT_EQ(baseline.Outcome.Kind, TReadOutcome::TKind::Selection) << baseline.Outcome;
    EXPECT_EQ(baseline.Outcome.Selection.Drawing.size(), 4u);
    EXPECT_EQ(baseline.Outcome.Selection.SkippedShapes, 1);
    auto has = [&](TStandinObjectClass Class, const char* Member) {
        for (const TStandinCall& call : baseline.Calls)
            if (call.Class == Class && call.Member == Member)
                return true;
        return false;
    };
    EXPECT_TRUE(has(TStandinObjectClass::GroupMembers, "Item"));
    EXPECT_TRUE(has(TStandinObjectClass::Shape, "Curve"));
    EXPECT_TRUE(has(TStandinObjectClass::Shape, "DisplayCurve"));
    EXPECT_TRUE(has(TStandinObjectClass::Shape, "CreateDocumentFrom"));
    EXPECT_TRUE(has(TStandinObjectClass::TemporaryDocument, "Close"));
    EXPECT_TRUE(has(TStandinObjectClass::Segment, "StartingControlPointX"));
    EXPECT_TRUE(has(TStandinObjectClass::SubPath, "GetCurveInfo"));
}

TEST(ReaderFaultSweepTest, EveryCallFailingWithAnAutomationError) {
    const TSweepBaseline baseline = Baseline();
    for (std::size_t k = 0; k < baseline.Calls.size(); ++k) {
        const TStandinCall& failed = baseline.Calls[k];
        const std::string context = "call " + std::to_string(k + 1) + ": " + failed.Text();

        TReadOutcome expected;
        if (failed.Kind == TStandinCallKind::Connect)
            expected = ReaderError(std::string(kCorelConnectFailedMessage) + kInjectedMessage);
        else if (failed.Kind == TStandinCallKind::CurveInfo)
            expected = baseline.Outcome; // the segment walk reads the same geometry
        else if (EndsTheRead(failed))
            expected = {TReadOutcome::TKind::AutomationError, {}, kInjectedMessage};
        else
            expected = ReadWithLeafSkipped(LeafOf(baseline.Calls, k));

        TStandinCorel corel(SweepModel());
        corel.FailCall(k + 1, TStandinFault::Automation(kInjectedMessage));
        EXPECT_EQ(ReadOutcome(corel), expected) << context;
        ASSERT_GT(corel.Calls().size(), k) << context;
        EXPECT_EQ(corel.Calls()[k].Text(), failed.Text()) << context << ": the read diverged";
        EXPECT_EQ(corel.Calls()[k].Outcome, TStandinOutcome::Injected) << context;
        CheckCleanup(corel, context);
    }
}

TEST(ReaderFaultSweepTest, EveryCallFailingWithAConversionError) {
    const TSweepBaseline baseline = Baseline();
    for (std::size_t k = 0; k < baseline.Calls.size(); ++k) {
        const TStandinCall& failed = baseline.Calls[k];
        const std::string context = "call " + std::to_string(k + 1) + ": " + failed.Text();

        // Never absorbed, never turned into the connection message.
        const TReadOutcome expected =
            failed.Kind == TStandinCallKind::CurveInfo
                ? baseline.Outcome
                : TReadOutcome{TReadOutcome::TKind::ConversionError, {}, kInjectedMessage};

        TStandinCorel corel(SweepModel());
        corel.FailCall(k + 1, TStandinFault::Conversion(kInjectedMessage));
        EXPECT_EQ(ReadOutcome(corel), expected) << context;
        CheckCleanup(corel, context);
    }
}

// Each call answering a value of the wrong kind instead: text where numbers
// and objects are expected, or null. Calls without a result ignore it.
TEST(ReaderFaultSweepTest, EveryCallAnsweringAWrongTypedValue) {
    const TSweepBaseline baseline = Baseline();
    const TReadOutcome mismatch{TReadOutcome::TKind::ConversionError, {}, "Type mismatch."};
    for (bool null : {false, true}) {
        for (std::size_t k = 0; k < baseline.Calls.size(); ++k) {
            const TStandinCall& failed = baseline.Calls[k];
            const std::string context = std::string(null ? "null" : "text") + " from call " +
                                        std::to_string(k + 1) + ": " + failed.Text();

            TReadOutcome expected = mismatch;
            switch (failed.Kind) {
            case TStandinCallKind::Connect:
            case TStandinCallKind::CurveInfo:
            case TStandinCallKind::Put:
            case TStandinCallKind::CallNoResult:
                expected = baseline.Outcome;
                break;
            default:
                if (failed.Member == "Name" && !null) {
                    expected = baseline.Outcome;
                    expected.Selection.DocumentName = "x";
                } else if ((failed.Member == "Curve" || failed.Member == "DisplayCurve") && null) {
                    // No curve is a shape without geometry, not an error.
                    expected = ReadWithLeafSkipped(LeafOf(baseline.Calls, k));
                }
                break;
            }

            TStandinCorel corel(SweepModel());
            corel.FailCall(k + 1, TStandinFault::Returning([null] {
                               return null ? TAutomationValue::Null()
                                           : TAutomationValue::String("x");
                           }));
            EXPECT_EQ(ReadOutcome(corel), expected) << context;
            CheckCleanup(corel, context);
        }
    }
}

} // namespace
} // namespace kandilor
