// The demo sign read over and over through real COM, in the reader's own
// process (the DLL) and across processes (the server program). Every read
// must give the same selection and leave nothing behind: no stand-in object
// alive, no handle open in either process, no memory beyond a small bound.
// The figures at start and end are printed for the record.

#include <windows.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "StandinComSupport.h"
#include "automation/com/ComConnector.h"
#include "drawing/DrawingModelFile.h"
#include "standin/StandinCorel.h"

namespace kandilor::test {
namespace {

// Heaps, COM's tables and the marshaller's caches fill during the first
// reads; counting starts after them. Across processes each read is some
// thousand round trips, so the caches are full after a few reads.
constexpr int kWarmUpReads = 20;
constexpr int kCrossProcessWarmUpReads = 5;
// Committed memory moves page by page; the bound leaves room for a heap that
// grows a few pages. Smaller leaks show in the heap blocks (in process) and
// leaked objects in the stand-in's live counts after every read.
constexpr std::size_t kMemoryBound = 256 * 1024;
constexpr DWORD kHandleBound = 4;
// Across processes Wine's RPC runtime starts another worker thread when
// calls meet one still busy and keeps it for later calls, a few at most; a
// thread's stack is committed whole there (about 3 MiB with its guard and
// signal stacks), so each such thread is allowed its stack. Wine frees an
// ended thread's stack only when the next thread ends, so one stack more
// than the threads added may still be committed.
constexpr DWORD kThreadBound = 4;
constexpr std::size_t kThreadMemory = 4 * 1024 * 1024;
// Blocks a cache may still take after the warm-up; a leak of one block a
// read is hundreds.
constexpr std::size_t kHeapBlockBound = 16;

const std::filesystem::path& DemoSignModel() {
    static const std::filesystem::path path(KANDILOR_DEMO_SIGN_MODEL);
    return path;
}

const TCorelSelection& ExpectedSelection() {
    static const TCorelSelection selection = [] {
        TStandinCorel memory(LoadDrawingModelFile(DemoSignModel()));
        return ReadCorelSelection(memory);
    }();
    return selection;
}

std::string Figures(const char* Road, const char* Whose, const TProcessFigures& Start,
                    const TProcessFigures& End) {
    return std::string(Road) + ", " + Whose + ": handles " + std::to_string(Start.Handles) +
           " -> " + std::to_string(End.Handles) + ", threads " + std::to_string(Start.Threads) +
           " -> " + std::to_string(End.Threads) + ", private memory " +
           std::to_string(Start.PrivateBytes / 1024) + " -> " +
           std::to_string(End.PrivateBytes / 1024) + " KiB, working set " +
           std::to_string(Start.WorkingSet / 1024) + " -> " +
           std::to_string(End.WorkingSet / 1024) + " KiB";
}

void Report(const std::string& Line) {
    std::printf("[ soak     ] %s\n", Line.c_str());
    std::fflush(stdout);
    ::testing::Test::RecordProperty("figures", Line);
}

void ExpectNoGrowth(const TProcessFigures& Start, const TProcessFigures& End) {
    EXPECT_LE(End.Handles, Start.Handles + kHandleBound);
    EXPECT_LE(End.Threads, Start.Threads + kThreadBound);
    const std::size_t newThreads = End.Threads > Start.Threads ? End.Threads - Start.Threads : 0;
    EXPECT_LE(End.PrivateBytes,
              Start.PrivateBytes + kMemoryBound + (newThreads + 1) * kThreadMemory);
}

// Reads until Count reads have been made, checking each; Between runs after
// every read (also during the WarmUp reads) and Measure once after the
// warm-up and once at the end.
template <typename TBetween, typename TMeasure>
void Soak(int WarmUp, int Count, TBetween Between, TMeasure Measure) {
    ASSERT_FALSE(ExpectedSelection().Drawing.empty());
    TComConnector connector;
    for (int read = 1; read <= Count; ++read) {
        const std::string difference =
            SelectionDifference(ReadCorelSelection(connector), ExpectedSelection());
        ASSERT_EQ(difference, "") << "read " << read;
        Between(read);
        if (::testing::Test::HasFailure())
            return;
        if (read == WarmUp || read == Count)
            Measure(read == Count);
    }
}

// The figures must see what they are meant to catch, on Windows and under
// Wine alike (which answers some of the system's counters with 0).
TEST(ProcessFigures, SeeHandlesAndMemoryComeAndGo) {
    const TProcessFigures before = ProcessFigures();
    std::vector<HANDLE> events;
    for (int i = 0; i < 10; ++i)
        events.push_back(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    constexpr std::size_t kBlock = 4 * 1024 * 1024;
    void* block = VirtualAlloc(nullptr, kBlock, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    ASSERT_NE(block, nullptr);
    const TProcessFigures during = ProcessFigures();
    EXPECT_GT(before.Threads, 0u);
    EXPECT_GE(during.Handles, before.Handles + 10);
    EXPECT_GE(during.PrivateBytes, before.PrivateBytes + kBlock);
    for (HANDLE event : events)
        CloseHandle(event);
    VirtualFree(block, 0, MEM_RELEASE);
    const TProcessFigures after = ProcessFigures();
    EXPECT_LE(after.Handles, before.Handles + kHandleBound);
    EXPECT_LT(after.PrivateBytes, before.PrivateBytes + kBlock);
}

class StandinComSoak : public testing::Test {
protected:
    void SetUp() override { RegisterInProcessStandin(); }

    TComApartment FApartment;
};

TEST_F(StandinComSoak, AThousandReadsInProcessLeaveNothingBehind) {
    TStandinControl control;
    control.Load(DemoSignModel());
    TProcessFigures start;
    TProcessFigures end;
    THeapFigures heapStart;
    THeapFigures heapEnd;
    Soak(
        kWarmUpReads, 1000,
        [&](int Read) {
            // The records of a thousand reads would be the growth measured.
            control.ClearRecords();
            ASSERT_EQ(control.LiveObjects(), 0) << "read " << Read;
            ASSERT_EQ(control.LiveReferences(), 0) << "read " << Read;
            ASSERT_EQ(control.LiveRecordInfos(), 0) << "read " << Read;
        },
        [&](bool AtEnd) {
            (AtEnd ? end : start) = ProcessFigures();
            (AtEnd ? heapEnd : heapStart) = OwnHeapFigures();
        });
    if (HasFailure())
        return;
    Report(Figures("1000 reads in process", "the reader's process", start, end) + ", heap blocks " +
           std::to_string(heapStart.Blocks) + " -> " + std::to_string(heapEnd.Blocks) + " (" +
           std::to_string(heapStart.Bytes) + " -> " + std::to_string(heapEnd.Bytes) +
           " bytes), live stand-in objects 0 after every read");
    ExpectNoGrowth(start, end);
    EXPECT_LE(heapEnd.Blocks, heapStart.Blocks + kHeapBlockBound);
}

// Under Wine one call across processes costs a round trip through the
// wineserver, and arrays of curve-info records do not cross (the segment
// walk reads every sub-path, thousands of calls a read): a read of the demo
// sign takes about 7 s, not milliseconds. The suite makes 20 reads, 15 of
// them counted: an object, reference or handle left behind by each read
// shows at once or as 15 over the bound, and a leak the bounds let through
// in 15 reads needs a longer soak; KANDILOR_CROSS_PROCESS_SOAK_READS asks
// for one (1000 take two hours).
int CrossProcessReads() {
    constexpr int kSuiteReads = 20;
    const char* text = std::getenv("KANDILOR_CROSS_PROCESS_SOAK_READS");
    if (text == nullptr || *text == '\0')
        return kSuiteReads;
    int reads = 0;
    const std::string_view view(text);
    const auto [end, error] = std::from_chars(view.data(), view.data() + view.size(), reads);
    if (error != std::errc() || end != view.data() + view.size() ||
        reads <= kCrossProcessWarmUpReads)
        throw std::invalid_argument("KANDILOR_CROSS_PROCESS_SOAK_READS must be a count above " +
                                    std::to_string(kCrossProcessWarmUpReads));
    return reads;
}

TEST_F(StandinComSoak, ReadsAcrossProcessesLeaveNothingBehind) {
    TStandinControl inProcess;
    inProcess.Load(WriteModelFile({}, "nothing")); // no drawing but the server's
    TStandinServerProcess server(DemoSignModel());
    TStandinControl control = TStandinControl::OfServerProgram();
    // The application in the table, and what it refers to.
    const std::int64_t objects = control.LiveObjects();
    const std::int64_t references = control.LiveReferences();
    const int count = CrossProcessReads();
    TProcessFigures start;
    TProcessFigures serverStart;
    TProcessFigures end;
    TProcessFigures serverEnd;
    Soak(
        kCrossProcessWarmUpReads, count,
        [&](int Read) {
            control.ClearRecords();
            ASSERT_EQ(control.LiveObjects(), objects) << "read " << Read;
            ASSERT_EQ(control.LiveReferences(), references) << "read " << Read;
        },
        [&](bool AtEnd) {
            (AtEnd ? end : start) = ProcessFigures();
            (AtEnd ? serverEnd : serverStart) = ProcessFigures(server.Process());
        });
    if (HasFailure())
        return;
    EXPECT_TRUE(inProcess.CallLog().empty());
    const std::string road = std::to_string(count) + " reads across processes";
    EXPECT_GT(serverStart.Handles, 0u);
    EXPECT_GT(serverStart.PrivateBytes, 0u);
    Report(Figures(road.c_str(), "the reader's process", start, end) + "; live stand-in objects " +
           std::to_string(objects) + " (the application) and " + "references " +
           std::to_string(references) + " after every read, as before the first");
    Report(Figures(road.c_str(), "the server's process", serverStart, serverEnd));
    ExpectNoGrowth(start, end);
    ExpectNoGrowth(serverStart, serverEnd);
    EXPECT_EQ(server.Stop(), 0u);
}

} // namespace
} // namespace kandilor::test
