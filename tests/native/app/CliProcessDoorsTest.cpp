// The built kandilor-cli where only a real process shows the door: standard
// output that swallows the estimate (a full disk, a closed stream, a reader
// that went away), a file size limit, and files and folders of another
// user. None of them may end as "done" or leave a temporary file behind.

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "CliProcess.h"
#include "TempFolder.h"
#include "app/cli/Cli.h"
#include "preview/SheetFiles.h"

namespace kandilor {
namespace {

namespace fs = std::filesystem;
using test::RunCliProcess;
using test::TProcessRun;
using test::TProcessSetup;
using test::TStandardOutput;

const std::string kDemo = std::string(KANDILOR_FIXTURES_DIR) + "/demo-sign.svg";
const std::vector<std::string> kDemoRun{kDemo, "--profile", "1",   "--voltage",
                                        "12",  "--watts",   "0,72"};

std::vector<std::string> With(std::vector<std::string> Args, const std::vector<std::string>& More) {
    Args.insert(Args.end(), More.begin(), More.end());
    return Args;
}

std::string Contents(const fs::path& File) {
    std::ifstream in(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> Names(const fs::path& Folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(Folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string StandardOutputLost(int Error) {
    return std::string("kandilor-cli: standart çıktı yazılamadı: ") + std::strerror(Error) + '\n';
}

// The output files this build writes: the preview, and the sheet where
// cairo draws it.
struct TOutput {
    std::string Option;
    std::string Name;
    std::string Start;
};

std::vector<TOutput> Outputs() {
    std::vector<TOutput> outputs{{"--preview", "onizleme.svg", "<svg"}};
    if (SheetFormatUnavailable(TSheetFormat::Pdf).empty())
        outputs.push_back({"--report", "tahmin.pdf", "%PDF"});
    return outputs;
}

class CliProcessDoors : public test::TTempFolderTest {};

TEST_F(CliProcessDoors, StandardOutputThatTakesNothingIsAFailedWrite) {
    struct TCase {
        TStandardOutput Output;
        int Error;
    } const cases[] = {
        {TStandardOutput::DevFull, ENOSPC},
        {TStandardOutput::Closed, EBADF},
    };
    // The five texts fit stdio's buffer and are lost when it is flushed
    // at the end; the JSON of the demo sign does not, so its first write
    // fails in the middle of the run.
    for (const std::vector<std::string>& args :
         {kDemoRun, With(kDemoRun, {"--json"}), std::vector<std::string>{"--help"}}) {
        for (const TCase& c : cases) {
            TProcessSetup setup;
            setup.Output = c.Output;
            const TProcessRun run = RunCliProcess(args, setup);
            EXPECT_EQ(run.Signal, 0);
            EXPECT_EQ(run.Code, kCliWriteFailed) << args.back() << ' ' << run.Err;
            EXPECT_TRUE(run.Err.ends_with(StandardOutputLost(c.Error))) << run.Err;
        }
    }
    // Written whole, it is done.
    const TProcessRun whole = RunCliProcess(With(kDemoRun, {"--json"}));
    EXPECT_EQ(whole.Code, kCliOk) << whole.Err;
    EXPECT_GT(whole.Out.size(), std::size_t{BUFSIZ});
    EXPECT_EQ(whole.Out.back(), '\n');
}

// Standard error names the parts of a drawing that were not read; when it
// takes nothing, the names are lost and the run is not done.
TEST_F(CliProcessDoors, StandardErrorThatTakesNothingIsAFailedWrite) {
    const fs::path drawing = FFolder / "eksik.svg";
    std::ofstream(drawing) << "<svg width='100mm' height='100mm' viewBox='0 0 100 100'>"
                              "<rect width='50' height='50'/><path id='x' d='Q'/></svg>";
    TProcessSetup setup;
    setup.ErrorToDevFull = true;
    EXPECT_EQ(RunCliProcess({drawing.string()}, setup).Code, kCliWriteFailed);
    // With nothing to name, nothing is lost.
    const fs::path whole = FFolder / "tam.svg";
    std::ofstream(whole) << "<svg width='100mm' height='100mm' viewBox='0 0 100 100'>"
                            "<rect width='50' height='50'/></svg>";
    EXPECT_EQ(RunCliProcess({whole.string()}, setup).Code, kCliOk);
}

// Root replacing another user's file leaves it that user's, as it was.
TEST_F(CliProcessDoors, AReplacedFileKeepsItsOwner) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    for (const TOutput& o : Outputs()) {
        const fs::path file = FFolder / o.Name;
        std::ofstream(file) << "eski";
        ASSERT_EQ(::chown(file.c_str(), 65534, 65534), 0);
        const TProcessRun run = RunCliProcess(With(kDemoRun, {o.Option, file.string()}));
        EXPECT_EQ(run.Code, kCliOk) << run.Err;
        EXPECT_EQ(Contents(file).rfind(o.Start, 0), 0u);
        struct stat owner {};
        ASSERT_EQ(::stat(file.c_str(), &owner), 0);
        EXPECT_EQ(owner.st_uid, 65534u);
        EXPECT_EQ(owner.st_gid, 65534u);
    }
}

// "| head -2" gone before the estimate is printed: the run is not killed,
// the files are written all the same, and the lost output is exit 3.
TEST_F(CliProcessDoors, AReaderThatWentAwayLeavesTheOutputsWritten) {
    for (const TOutput& o : Outputs()) {
        const fs::path file = FFolder / o.Name;
        TProcessSetup setup;
        setup.Output = TStandardOutput::ClosedPipe;
        const TProcessRun run = RunCliProcess(With(kDemoRun, {o.Option, file.string()}), setup);
        EXPECT_EQ(run.Signal, 0) << strsignal(run.Signal);
        EXPECT_EQ(run.Code, kCliWriteFailed) << run.Err;
        EXPECT_TRUE(run.Err.ends_with(StandardOutputLost(EPIPE))) << run.Err;
        EXPECT_EQ(Contents(file).rfind(o.Start, 0), 0u) << o.Option;
    }
    EXPECT_EQ(Names(FFolder).size(), Outputs().size());
}

// ulimit -f 1: the file grows past the limit, the write fails with its
// reason, the old file stays as it was and no temporary file is left.
TEST_F(CliProcessDoors, AFileSizeLimitLeavesTheOldFileAndNoTemporary) {
    for (const TOutput& o : Outputs()) {
        const fs::path file = FFolder / o.Name;
        std::ofstream(file) << "eski";
        TProcessSetup setup;
        setup.FileSizeLimit = 1024;
        const TProcessRun run = RunCliProcess(With(kDemoRun, {o.Option, file.string()}), setup);
        EXPECT_EQ(run.Signal, 0) << strsignal(run.Signal);
        EXPECT_EQ(run.Code, kCliWriteFailed) << run.Err;
        EXPECT_NE(run.Err.find(file.string() + ": " + std::strerror(EFBIG)), std::string::npos)
            << run.Err;
        EXPECT_EQ(Contents(file), "eski");
        EXPECT_NE(run.Out.find("104 adet\n"), std::string::npos) << run.Out;
    }
    std::set<std::string> expected;
    for (const TOutput& o : Outputs())
        expected.insert(o.Name);
    EXPECT_EQ(Names(FFolder), expected);
}

// What the user may not do, the program does not do for them: a folder
// they may not search is refused with the system's reason, and a file of
// someone else's in a folder they may write is not replaced, although the
// rename would be allowed. Run as user nobody where the tests run as root.
TEST_F(CliProcessDoors, AnotherUsersFilesAndFoldersAreRefused) {
    const bool root = ::geteuid() == 0;
    TProcessSetup setup;
    setup.AsNobody = root;

    const fs::path locked = FFolder / "kilitli";
    fs::create_directory(locked);
    fs::permissions(locked, root ? fs::perms::owner_all : fs::perms::none);
    for (const TOutput& o : Outputs()) {
        const std::string name = (locked / o.Name).string();
        const TProcessRun run = RunCliProcess(With(kDemoRun, {o.Option, name}), setup);
        EXPECT_EQ(run.Code, kCliUsageError) << run.Err;
        EXPECT_EQ(run.Out, "");
        EXPECT_EQ(run.Err, "kandilor-cli: " + o.Option + ' ' + name +
                               ": dosyaya ulaşılamıyor: " + std::strerror(EACCES) + '\n');
    }
    fs::permissions(locked, fs::perms::owner_all);

    if (!root)
        GTEST_SKIP() << "a file of another user needs root to be made";
    const fs::path shared = FFolder / "ortak";
    fs::create_directory(shared);
    fs::permissions(shared, fs::perms::all);
    for (const TOutput& o : Outputs()) {
        const fs::path file = shared / o.Name;
        std::ofstream(file) << "root'un";
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write |
                                  fs::perms::group_read | fs::perms::others_read);
        const TProcessRun run = RunCliProcess(With(kDemoRun, {o.Option, file.string()}), setup);
        EXPECT_EQ(run.Code, kCliUsageError) << run.Err;
        EXPECT_EQ(run.Err, "kandilor-cli: " + o.Option + ' ' + file.string() +
                               ": salt okunur bir dosya, üzerine yazılmaz (" +
                               std::strerror(EACCES) + ")\n");
        EXPECT_EQ(Contents(file), "root'un");
        struct stat owner {};
        ASSERT_EQ(::stat(file.c_str(), &owner), 0);
        EXPECT_EQ(owner.st_uid, 0u);
    }
}

} // namespace
} // namespace kandilor
