/*
 * Checks the two steps that turn a sub-path's curve-info bytes into points. ReadCurveInfo cuts the
 * byte block into 32-byte records and copies them into elements; CurveInfoToPoints then checks the
 * order of element types, maps the positions and flattens cubics. Both answer bad input with an
 * empty result rather than an error or a partial one. The steps are tested apart: Element builds
 * input for the second, while Record and TCurveInfoOnly supply raw bytes to the first.
 */
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "automation/AutomationErrors.h"
#include "corel/CorelCurves.h"

namespace kandilor {
namespace {

using P = TPointMm;

TCorelCurveElement Element(double X, double Y, std::int32_t Type) {
    // Value-initialised, so NodeType and Flags are zero unless a test sets them.
    TCorelCurveElement element{};
    element.X = X;
    element.Y = Y;
    element.ElementType = Type;
    return element;
}

TEST(CurveInfoToPointsTest, BrokenArraysAreDiscardedWhole) {
    struct TCase {
        const char* Name;
        std::vector<std::int32_t> Types;
    };
    // A good array is one 0, then any mix of 1 (line end) and the triple 3, 3, 2 (two control
    // points and a cubic end). Each row breaks that pattern in one way; the last shows that a
    // valid beginning is not kept when a later part fails.
    const std::vector<TCase> cases = {
        {"no element", {}},
        {"one element", {0}},
        {"first element not a start", {1, 1}},
        {"a second start", {0, 1, 0, 1}},
        {"a lone cubic end", {0, 1, 2}},
        {"a control point followed by a line end", {0, 3, 1, 2}},
        {"control, control, line end", {0, 3, 3, 1}},
        {"control, cubic end", {0, 3, 2, 1}},
        {"a triple cut short", {0, 1, 3, 3}},
        {"an unknown code", {0, 1, 7}},
        {"a good cubic then a broken one", {0, 3, 3, 2, 3, 2}},
    };
    for (const TCase& c : cases) {
        std::vector<TCorelCurveElement> elements;
        // Positions are finite and differ in x, so the types are the only reason for rejection.
        for (std::size_t i = 0; i < c.Types.size(); ++i)
            elements.push_back(Element(static_cast<double>(i), 1, c.Types[i]));
        EXPECT_TRUE(CurveInfoToPoints(elements, 1, 0, 0).empty()) << c.Name;
    }
}

TEST(CurveInfoToPointsTest, StartAndLineEndGiveTheirMappedPositions) {
    const std::vector<TCorelCurveElement> elements = {Element(3, 4, 0), Element(5, -1, 1)};
    // The second point is 5 × 2 + 10 = 20 and -1 × 2 - 5 = -7: scale first, then offset.
    EXPECT_EQ(CurveInfoToPoints(elements, 2, 10, -5), (std::vector<P>{{16, 3}, {20, -7}}));
}

TEST(CurveInfoToPointsTest, CubicIsFlattenedAfterMapping) {
    // 0.15 units off the chord: flat at scale 1 (0.15 mm), not at scale 2 (0.3 mm).
    const std::vector<TCorelCurveElement> elements = {Element(0, 0, 0), Element(3, 0.15, 3),
                                                      Element(7, 0.15, 3), Element(10, 0, 2),
                                                      Element(10, 5, 1)};
    // A flat cubic adds just its end point; its control points never appear in the result.
    EXPECT_EQ(CurveInfoToPoints(elements, 1, 0, 0), (std::vector<P>{{0, 0}, {10, 0}, {10, 5}}));
    const std::vector<P> scaled = CurveInfoToPoints(elements, 2, 0, 0);
    // The same elements now yield extra points, so flatness is judged in millimetres after
    // scaling. Testing it in drawing units would make the result's precision depend on the
    // document's unit.
    EXPECT_GT(scaled.size(), 3u);
    EXPECT_EQ(scaled.front(), (P{0, 0}));
    // The last point belongs to the line end, which makes the one before it the cubic's end, hit
    // exactly despite the subdivision.
    EXPECT_EQ(scaled[scaled.size() - 2], (P{20, 0}));
    EXPECT_EQ(scaled.back(), (P{20, 10}));
}

TEST(CurveInfoToPointsTest, KeepsRepeatedPointsAndAddsNoClosingPoint) {
    const std::vector<TCorelCurveElement> elements = {Element(0, 0, 0), Element(0, 0, 1),
                                                      Element(4, 0, 1), Element(0, 0, 1)};
    // Four elements give four points: the zero-length line is not merged away, and the return to
    // (0, 0) is there because an element says so.
    EXPECT_EQ(CurveInfoToPoints(elements, 1, 0, 0),
              (std::vector<P>{{0, 0}, {0, 0}, {4, 0}, {0, 0}}));
}

TEST(CurveInfoToPointsTest, NodeTypeAndFlagsPlayNoPart) {
    std::vector<TCorelCurveElement> elements = {Element(0, 0, 0), Element(4, 0, 1)};
    elements[0].NodeType = 99;
    elements[1].Flags = 0xFF;
    elements[1].NodeType = -3;
    EXPECT_EQ(CurveInfoToPoints(elements, 1, 0, 0), (std::vector<P>{{0, 0}, {4, 0}}));
}

// Answers FetchCurveInfo with fixed bytes; any other call is a test fault.
class TCurveInfoOnly final : public IAutomationObject {
public:
    explicit TCurveInfoOnly(std::vector<std::byte> Bytes) : FBytes(std::move(Bytes)) {}
    TAutomationValue Get(std::string_view) override {
        throw EAutomationError(kEFail, "unexpected");
    }
    TAutomationValue GetIndexed(std::string_view, std::int32_t) override {
        throw EAutomationError(kEFail, "unexpected");
    }
    TAutomationValue Call(std::string_view, const std::vector<TAutomationArg>&) override {
        throw EAutomationError(kEFail, "unexpected");
    }
    void CallNoResult(std::string_view, const std::vector<TAutomationArg>&) override {
        throw EAutomationError(kEFail, "unexpected");
    }
    void Put(std::string_view, const TAutomationArg&) override {
        throw EAutomationError(kEFail, "unexpected");
    }
    // Hands out a copy, so the same object can be read repeatedly.
    std::vector<std::byte> FetchCurveInfo() noexcept override { return FBytes; }

private:
    std::vector<std::byte> FBytes;
};

std::vector<std::byte> Record(double X, double Y, std::int32_t Type, std::int32_t NodeType,
                              std::uint8_t Flags) {
    // The layout is X at byte 0, Y at 8, type at 16, node type at 20 and flags at 24, leaving
    // bytes 25 to 31 as padding. A nonzero filler makes a field read too wide or from the wrong
    // place show up.
    std::vector<std::byte> bytes(32, std::byte{0xEE}); // padding is carried, not read
    std::memcpy(bytes.data(), &X, 8);
    std::memcpy(bytes.data() + 8, &Y, 8);
    std::memcpy(bytes.data() + 16, &Type, 4);
    std::memcpy(bytes.data() + 20, &NodeType, 4);
    std::memcpy(bytes.data() + 24, &Flags, 1);
    return bytes;
}

TEST(ReadCurveInfoTest, CopiesTheRecordsFieldByField) {
    std::vector<std::byte> bytes = Record(1.5, -2, 0, 17, 3);
    // Differs from the first record in all fields, so a wrong stride or a swapped field fails. The
    // negative node type checks that the sign survives, and 0x80 that the flags byte is treated as
    // unsigned.
    const std::vector<std::byte> second = Record(8, 9.25, 1, -4, 0x80);
    bytes.insert(bytes.end(), second.begin(), second.end());
    TCurveInfoOnly subPath(bytes);
    const std::vector<TCorelCurveElement> elements = ReadCurveInfo(subPath);
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].X, 1.5);
    EXPECT_EQ(elements[0].Y, -2);
    EXPECT_EQ(elements[0].ElementType, 0);
    EXPECT_EQ(elements[0].NodeType, 17);
    EXPECT_EQ(elements[0].Flags, 3);
    EXPECT_EQ(elements[1].X, 8);
    EXPECT_EQ(elements[1].Y, 9.25);
    EXPECT_EQ(elements[1].ElementType, 1);
    EXPECT_EQ(elements[1].NodeType, -4);
    EXPECT_EQ(elements[1].Flags, 0x80);
}

TEST(ReadCurveInfoTest, AnythingButTwoOrMoreWholeRecordsIsEmpty) {
    const std::vector<std::byte> one = Record(0, 0, 0, 0, 0);
    std::vector<std::byte> twoAndABit = one;
    twoAndABit.insert(twoAndABit.end(), one.begin(), one.end());
    // One byte past two records, 65 in all: the surplus is not trimmed off, it voids the whole
    // block. The other sizes are 0, 32 and 63, the last one byte short of the 64-byte minimum.
    twoAndABit.push_back(std::byte{0});
    for (const auto& bytes :
         {std::vector<std::byte>{}, one, twoAndABit, std::vector<std::byte>(63, std::byte{0})}) {
        TCurveInfoOnly subPath(bytes);
        EXPECT_TRUE(ReadCurveInfo(subPath).empty()) << bytes.size() << " bytes";
    }
}

} // namespace
} // namespace kandilor
