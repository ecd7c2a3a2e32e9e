// What an output name on kandilor-cli's command line may lead to: a file
// marked read-only is left alone, a symbolic link is written through and
// stays a link, a name the system cannot look up is refused with the
// system's reason, and every name is printed on one line whatever bytes it
// holds. Each for --preview and, where the build draws the sheet, --report.

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "CliRun.h"
#include "TempFolder.h"
#include "app/cli/Cli.h"
#include "preview/SheetFiles.h"

namespace kandilor {
namespace {

namespace fs = std::filesystem;

const std::string kDemo = std::string(KANDILOR_FIXTURES_DIR) + "/demo-sign.svg";

std::string Contents(const fs::path& File) {
    std::ifstream in(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteText(const fs::path& File, const std::string& Text) {
    std::ofstream(File, std::ios::binary) << Text;
}

struct TOutputOption {
    std::string Option;
    std::string Extension;
    std::string Start; // how the written file begins
};

std::vector<TOutputOption> OutputOptions() {
    std::vector<TOutputOption> options{{"--preview", ".svg", "<svg"}};
    if (SheetFormatUnavailable(TSheetFormat::Pdf).empty())
        options.push_back({"--report", ".pdf", "%PDF"});
    return options;
}

// Nothing printed, nothing written: the run stopped before the read.
void ExpectRefused(const test::TCliRun& Run, const std::string& What) {
    EXPECT_EQ(Run.Code, kCliUsageError) << What << '\n' << Run.Err;
    EXPECT_EQ(Run.Out, "") << What;
}

class CliOutputName : public test::TTempFolderTest {};

TEST_F(CliOutputName, AReadOnlyFileIsNotReplaced) {
    for (const TOutputOption& o : OutputOptions()) {
        const fs::path target = FFolder / ("son" + o.Extension);
        WriteText(target, "eski");
        fs::permissions(target,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        const test::TCliRun run = test::RunCliWith({kDemo, o.Option, target.string()});
        ExpectRefused(run, o.Option);
        EXPECT_EQ(run.Err.rfind("kandilor-cli: " + o.Option + ' ' + target.string() +
                                    ": salt okunur bir dosya, üzerine yazılmaz",
                                0),
                  0u)
            << run.Err;
        EXPECT_EQ(Contents(target), "eski");
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
}

// Written through, as the shell's ">" and cp write through a link: the
// file the link points at gets the output, and the link stays a link.
TEST_F(CliOutputName, ALinkToAFileIsWrittenThroughAndStaysALink) {
    for (const TOutputOption& o : OutputOptions()) {
        fs::create_directory(FFolder / o.Option);
        const fs::path file = FFolder / o.Option / ("asil" + o.Extension);
        WriteText(file, "eski");
        const fs::path link = FFolder / ("baglanti" + o.Extension);
        // Relative, through a second link: the end of the chain is written.
        fs::create_symlink(o.Option + "/asil" + o.Extension, FFolder / ("ara" + o.Extension));
        fs::create_symlink("ara" + o.Extension, link);
        const test::TCliRun run = test::RunCliWith({kDemo, o.Option, link.string()});
        ASSERT_EQ(run.Code, kCliOk) << run.Err;
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), "ara" + o.Extension);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(file)));
        EXPECT_EQ(Contents(file).rfind(o.Start, 0), 0u) << o.Option;
        // No temporary left beside the link or the file.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(FFolder / o.Option))
            names.push_back(entry.path().filename().string());
        EXPECT_EQ(names, std::vector<std::string>{"asil" + o.Extension});
    }
}

TEST_F(CliOutputName, ALinkToNothingIsRefusedAndKept) {
    for (const TOutputOption& o : OutputOptions()) {
        const fs::path link = FFolder / ("bos" + o.Extension);
        const std::string pointsAt = (FFolder / "yok" / ("hedef" + o.Extension)).string();
        fs::create_symlink(pointsAt, link);
        const test::TCliRun run = test::RunCliWith({kDemo, o.Option, link.string()});
        ExpectRefused(run, o.Option);
        EXPECT_EQ(run.Err, "kandilor-cli: " + o.Option + ' ' + link.string() +
                               ": sembolik bağlantının gösterdiği dosya yok (" + pointsAt +
                               "); bağlantı bir dosyayla değiştirilmez\n");
        EXPECT_TRUE(fs::is_symlink(link));
        EXPECT_EQ(fs::read_symlink(link), pointsAt);
    }
}

// A lookup that fails for another reason than a missing name says the
// system's reason, and nothing is read.
TEST_F(CliOutputName, ANameTheSystemCannotLookUpIsRefusedWithItsReason) {
    fs::create_symlink("dongu-b", FFolder / "dongu-a");
    fs::create_symlink("dongu-a", FFolder / "dongu-b");
    const fs::path file = FFolder / "dosya";
    WriteText(file, "bir dosya, klasör değil");
    struct TCase {
        std::string Name; // before the extension
        int Error;
    } const cases[] = {
        {(FFolder / std::string(300, 'u')).string(), ENAMETOOLONG},
        {(FFolder / "dongu-a").string() + "/x", ELOOP},
        {(FFolder / "dongu-a").string(), ELOOP}, // extension added: dongu-a.svg is missing
        {(file / "x").string(), ENOTDIR},
    };
    fs::create_symlink("dongu-a", FFolder / "dongu-a.svg");
    fs::create_symlink("dongu-a", FFolder / "dongu-a.pdf");
    for (const TOutputOption& o : OutputOptions()) {
        for (const TCase& c : cases) {
            const std::string name = c.Name + o.Extension;
            const test::TCliRun run = test::RunCliWith({kDemo, o.Option, name});
            ExpectRefused(run, name);
            EXPECT_EQ(run.Err, "kandilor-cli: " + o.Option + ' ' + name +
                                   ": dosyaya ulaşılamıyor: " + std::strerror(c.Error) + '\n');
        }
    }
    EXPECT_EQ(Contents(file), "bir dosya, klasör değil");
}

// The working folder changed for one test and given back however it ends.
class TWorkingFolder {
public:
    explicit TWorkingFolder(const fs::path& Folder) : FBefore(fs::current_path()) {
        fs::current_path(Folder);
    }
    ~TWorkingFolder() { fs::current_path(FBefore); }
    TWorkingFolder(const TWorkingFolder&) = delete;
    TWorkingFolder& operator=(const TWorkingFolder&) = delete;

private:
    fs::path FBefore;
};

// A value forgotten before the next option is not a file named after the
// option; an empty name is no file either. Run in a folder of the test's
// own, so a file named "--json" would show. A number with a minus is a
// value, as the window takes it typed into a box.
TEST_F(CliOutputName, AnOptionOrNothingWhereANameIsDueIsBadUsage) {
    const TWorkingFolder here(FFolder);
    const std::vector<std::vector<std::string>> refused{
        {kDemo, "--preview", "--json"}, {kDemo, "--preview", "--letters", "x.svg"},
        {kDemo, "--report", "--json"},  {kDemo, "--voltage", "--watts", "0,72"},
        {kDemo, "--supplies", "-h"},    {kDemo, "--preview", ""},
        {kDemo, "--report", ""},
    };
    for (const auto& args : refused) {
        const test::TCliRun run = test::RunCliWith(args);
        ExpectRefused(run, args[1] + ' ' + args[2]);
        EXPECT_EQ(run.Err.rfind("kandilor-cli: " + args[1] + ' ', 0), 0u) << run.Err;
    }
    EXPECT_TRUE(fs::is_empty(FFolder));

    const test::TCliRun negative =
        test::RunCliWith({kDemo, "--profile", "1", "--voltage", "-12", "--watts", "-0,72"});
    EXPECT_EQ(negative.Code, kCliOk) << negative.Err;
    EXPECT_NE(negative.Out.find("104 adet\n"), std::string::npos) << negative.Out;
}

} // namespace
} // namespace kandilor
