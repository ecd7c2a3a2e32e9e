// Every drawing among the fixtures, read as the command line reads it, filled
// by the product and by the straightforward reference fill: the same layout
// to the last bit, or the same error.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/cli/DrawingReader.h"
#include "geometry/LedGeometry.h"
#include "tests/native/support/ReferenceLetterFill.h"

namespace kandilor {
namespace {

const std::filesystem::path kFixtures = KANDILOR_FIXTURES_DIR;

// Fixtures that are no drawing at all: their reading must fail.
const std::set<std::string> kUnreadable{"svg-broken.svg"};

struct TOutcome {
    std::optional<TLedLayout> Layout;
    std::string Error; // the exception's type and message
};

template <typename Build> TOutcome Outcome(Build build) {
    TOutcome outcome;
    try {
        outcome.Layout = build();
    } catch (const EArgumentException& e) {
        outcome.Error = std::string("EArgumentException: ") + e.what();
    } catch (const ERangeError& e) {
        outcome.Error = std::string("ERangeError: ") + e.what();
    }
    return outcome;
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Empty when both agree to the bit, otherwise the first difference.
std::string Difference(const TOutcome& product, const TOutcome& reference) {
    std::ostringstream out;
    if (product.Error != reference.Error ||
        product.Layout.has_value() != reference.Layout.has_value()) {
        out << "product error \"" << product.Error << "\", reference error \"" << reference.Error
            << '"';
        return out.str();
    }
    if (!product.Layout)
        return {};
    const TLedLayout& p = *product.Layout;
    const TLedLayout& r = *reference.Layout;
    if (p.Runs.size() != r.Runs.size()) {
        out << p.Runs.size() << " runs against " << r.Runs.size();
        return out.str();
    }
    for (std::size_t k = 0; k < p.Runs.size(); ++k) {
        const TLedRun& a = p.Runs[k];
        const TLedRun& b = r.Runs[k];
        if (!SameBits(a.Left, b.Left) || !SameBits(a.Right, b.Right) || !SameBits(a.Y, b.Y) ||
            a.ModuleCount != b.ModuleCount) {
            out << "run " << k << ": " << a << " against " << b;
            return out.str();
        }
    }
    if (p.Modules != r.Modules || !SameBits(p.Meters, r.Meters) ||
        p.SkippedOpenPaths != r.SkippedOpenPaths)
        out << "totals differ";
    return out.str();
}

std::vector<std::filesystem::path> SvgFixtures() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures))
        if (entry.is_regular_file() && entry.path().extension() == ".svg")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FixtureLetterFill, EveryFixtureFillsAsTheReferenceDoes) {
    // Row pitches from a keystroke's way to 10 mm and on to the finest the
    // demo sign is benchmarked at.
    const double rowPitches[] = {100, 10, 1, 0.1};
    const double modulePitches[] = {10, 1};
    std::set<std::string> compared;
    for (const std::filesystem::path& file : SvgFixtures()) {
        const std::string name = file.filename().string();
        if (kUnreadable.count(name) != 0) {
            EXPECT_ANY_THROW(ReadDrawingThroughStandin(file.string())) << name;
            continue;
        }
        const TCorelSelection selection = ReadDrawingThroughStandin(file.string());
        ASSERT_FALSE(selection.Drawing.empty()) << name;
        for (TLedMode mode : {lmModule, lmStrip})
            for (double modulePitch : modulePitches)
                for (double rowPitch : rowPitches) {
                    const TOutcome product = Outcome([&] {
                        return BuildLayout(selection.Drawing, mode, modulePitch, rowPitch);
                    });
                    const TOutcome reference = Outcome([&] {
                        return test::ReferenceBuildLayout(selection.Drawing, mode, modulePitch,
                                                          rowPitch);
                    });
                    EXPECT_EQ(Difference(product, reference), "")
                        << name << ", mode " << int(mode) << ", pitches " << modulePitch << " / "
                        << rowPitch;
                }
        compared.insert(name);
    }
    // The loop must have met the drawings this suite is about.
    for (const char* name : {"demo-sign.svg", "Tabela.svg", "svg-shapes.svg", "svg-text.svg"})
        EXPECT_EQ(compared.count(name), 1u) << name;
}

} // namespace
} // namespace kandilor
