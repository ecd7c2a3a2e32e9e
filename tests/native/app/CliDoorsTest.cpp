// kandilor-cli's doors: an output never destroys an input, nothing of a
// failed read is written, every part of a drawing that was not read is
// named, and options that would print a wrong estimate are refused.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "CliRun.h"
#include "TempFolder.h"
#include "app/cli/Cli.h"

namespace kandilor {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = KANDILOR_FIXTURES_DIR;

using TRun = test::TCliRun;

std::string Contents(const fs::path& File) {
    std::ifstream in(File, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class CliDoors : public test::TTempFolderTest {
protected:
    void SetUp() override {
        TTempFolderTest::SetUp();
        FDrawing = FFolder / "victim.svg";
        fs::copy_file(kFixtures + "/demo-sign.svg", FDrawing);
        FOriginal = Contents(FDrawing);
    }
    // Nothing but the given names in the folder: no temporary file left.
    void ExpectFolderHolds(std::vector<std::string> Names) const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(FFolder))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        std::sort(Names.begin(), Names.end());
        EXPECT_EQ(found, Names);
    }

    fs::path FDrawing;
    std::string FOriginal;
};

TEST_F(CliDoors, PreviewThatIsTheDrawingIsRefusedBeforeAnythingHappens) {
    fs::create_hard_link(FDrawing, FFolder / "hard.svg");
    fs::create_symlink(FDrawing, FFolder / "soft.svg");
    fs::create_directories(FFolder / "sub");
    for (const fs::path& preview : {FDrawing, FFolder / "hard.svg", FFolder / "soft.svg",
                                    FFolder / "sub" / ".." / "victim.svg"}) {
        const TRun run = test::RunCliWith({FDrawing.string(), "--preview", preview.string()});
        EXPECT_EQ(run.Code, kCliUsageError) << preview;
        EXPECT_EQ(run.Out, "") << "nothing is read: " << preview;
        EXPECT_NE(run.Err.find(": okunan çizimin üzerine yazılmaz"), std::string::npos) << run.Err;
        EXPECT_EQ(Contents(FDrawing), FOriginal) << preview;
    }
    // The same drawing reached through a link as the drawing argument.
    const TRun viaLink =
        test::RunCliWith({(FFolder / "soft.svg").string(), "--preview", FDrawing.string()});
    EXPECT_EQ(viaLink.Code, kCliUsageError);
    EXPECT_EQ(Contents(FDrawing), FOriginal);
}

TEST_F(CliDoors, FailedReadWritesNoOutput) {
    // No drawing: the live selection cannot be read here, and the named
    // file, which holds a drawing, stays as it was.
    const TRun live = test::RunCliWith({"--preview", FDrawing.string()});
    EXPECT_EQ(live.Code, kCliReadFailed);
    EXPECT_EQ(Contents(FDrawing), FOriginal);

    const fs::path broken = FFolder / "broken.svg";
    std::ofstream(broken) << "<svg width='10mm' height='10mm'><path d='M0 0 L1 1'";
    const TRun failed =
        test::RunCliWith({broken.string(), "--preview", (FFolder / "new.svg").string()});
    EXPECT_EQ(failed.Code, kCliReadFailed);
    ExpectFolderHolds({"victim.svg", "broken.svg"});
}

TEST_F(CliDoors, PreviewReplacesAnOldFileWholeAndLeavesNoTemporary) {
    const fs::path picture = FFolder / "preview.svg";
    std::ofstream(picture) << std::string(100000, 'x');
    const TRun run = test::RunCliWith({FDrawing.string(), "--preview", picture.string()});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    const std::string written = Contents(picture);
    EXPECT_EQ(written.rfind("<svg", 0), 0u);
    EXPECT_EQ(written.find('x' + std::string(99, 'x')), std::string::npos);
    ExpectFolderHolds({"victim.svg", "preview.svg"});
}

TEST_F(CliDoors, AReplacedOutputKeepsItsPermissions) {
    const fs::path picture = FFolder / "private.svg";
    std::ofstream(picture) << "old";
    fs::permissions(picture, fs::perms::owner_read | fs::perms::owner_write);
    const TRun run = test::RunCliWith({FDrawing.string(), "--preview", picture.string()});
    ASSERT_EQ(run.Code, kCliOk) << run.Err;
    EXPECT_EQ(Contents(picture).rfind("<svg", 0), 0u);
    EXPECT_EQ(fs::status(picture).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(CliDoors, FailedWriteHasItsOwnExitCode) {
    const fs::path target = FFolder / "no-such-folder" / "p.svg";
    const TRun run = test::RunCliWith({FDrawing.string(), "--preview", target.string()});
    EXPECT_EQ(run.Code, kCliWriteFailed);
    EXPECT_NE(run.Err.find("önizleme yazılamadı: "), std::string::npos) << run.Err;
    // The estimate itself was made and printed.
    EXPECT_NE(run.Out.find("victim.svg"), std::string::npos);
    ExpectFolderHolds({"victim.svg"});
}

TEST_F(CliDoors, OutputsThatAreNotRegularFilesAreNeverReplaced) {
    // Renaming over a device, a pipe or a folder would replace it with a
    // file: /dev/null for everyone on the machine.
    const fs::path pipe = FFolder / "pipe.svg";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    fs::create_symlink(pipe, FFolder / "to-pipe.svg");
    for (const fs::path& target : {pipe, FFolder / "to-pipe.svg", FFolder, fs::path("/dev/null")}) {
        const TRun run = test::RunCliWith({FDrawing.string(), "--preview", target.string()});
        EXPECT_EQ(run.Code, kCliUsageError) << target;
        EXPECT_EQ(run.Out, "") << target;
        EXPECT_NE(run.Err.find(": sıradan bir dosya değil"), std::string::npos) << run.Err;
    }
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(CliDoors, NamesFromTheFileStayOnTheirLine) {
    const fs::path drawing = FFolder / "ids.svg";
    std::ofstream(drawing) << "<svg width='10mm' height='10mm'><path d='M0 0 H5 V5 Z'/>"
                              "<path id='a&#10;b&#27;[2J' d='Q'/></svg>";
    const TRun run = test::RunCliWith({drawing.string()});
    EXPECT_EQ(run.Err, "kandilor-cli: " + drawing.string() +
                           ":1: path #a\\nb\\x1b[2J atlandı: geçersiz yol verisi, karakter 1\n");
}

// A file name may hold a line break, a terminal escape (C0 or C1, in UTF-8
// or as a stray byte), DEL or a tab: every message naming it stays one
// line and shows those bytes escaped, never sends them to the terminal.
TEST_F(CliDoors, FileNamesWithControlCharactersStayOnOneLine) {
    const std::string odd = "a\nb\x1b[2J\x7f\xc2\x9b\x9b\tc\rd";
    const std::string shown = "a\\nb\\x1b[2J\\x7f\\xc2\\x9b\\x9b\\tc\\rd";
    const std::string f = FFolder.string();
    const std::string tabela = kFixtures + "/Tabela.svg";
    fs::create_directory(FFolder / odd);
    fs::create_symlink(FDrawing, FFolder / (odd + ".svg"));

    struct TCase {
        std::vector<std::string> Args;
        int Code;
        std::string FirstErrLine;
    } const cases[] = {
        {{tabela, "--preview", f + "/" + odd + "/yok/p.svg"},
         kCliWriteFailed,
         "kandilor-cli: önizleme yazılamadı: " + f + "/" + shown +
             "/yok/p.svg: No such file or directory"},
        {{tabela, "--preview", f + "/" + odd},
         kCliUsageError,
         "kandilor-cli: --preview " + f + "/" + shown +
             ": sıradan bir dosya değil, üzerine yazılmaz"},
        {{FDrawing.string(), "--preview", f + "/" + odd + ".svg"},
         kCliUsageError,
         "kandilor-cli: --preview " + f + "/" + shown + ".svg: okunan çizimin üzerine yazılmaz"},
        {{tabela, "--" + odd}, kCliUsageError, "kandilor-cli: bilinmeyen seçenek --" + shown},
    };
    for (const TCase& c : cases) {
        const TRun run = test::RunCliWith(c.Args);
        EXPECT_EQ(run.Code, c.Code) << c.FirstErrLine;
        EXPECT_EQ(run.Err.substr(0, run.Err.find('\n')), c.FirstErrLine);
    }

    // A drawing of that name that cannot be read: the status line names it,
    // and the five texts stay five lines.
    const TRun missing = test::RunCliWith({f + "/" + odd + "/yok.svg"});
    EXPECT_EQ(missing.Code, kCliReadFailed);
    EXPECT_EQ(missing.Out, "Yerleşim önizlemesi\n"
                           "CorelDRAW’da harfleri veya LED yollarını seçin.\n"
                           "—\n"
                           "Çizim dosyası okunamadı: " +
                               f + "/" + shown +
                               "/yok.svg: dosya bulunamadı\n"
                               "\n");

    // Read, with a part left out: the summary and the skipped part's line.
    const fs::path drawing = FFolder / odd / "c.svg";
    // A letter large enough to hold an LED, so that no note follows the texts.
    std::ofstream(drawing) << "<svg width='100mm' height='100mm' viewBox='0 0 100 100'>"
                              "<path d='M0 0 H50 V50 Z'/><path id='x' d='Q'/></svg>";
    const TRun read = test::RunCliWith({drawing.string()});
    EXPECT_EQ(read.Code, kCliOk);
    EXPECT_EQ(read.Err, "kandilor-cli: " + f + "/" + shown +
                            "/c.svg:1: path #x atlandı: geçersiz yol verisi, karakter 1\n");
    EXPECT_EQ(std::count(read.Out.begin(), read.Out.end(), '\n'), 5) << read.Out;
}

TEST_F(CliDoors, DecimalSeparatorIsACommaOrAPoint) {
    for (const char* separator : {"", "1", ";", ",,", " ", "٫"}) {
        const TRun run = test::RunCliWith({FDrawing.string(), "--decimal-separator", separator});
        EXPECT_EQ(run.Code, kCliUsageError) << '"' << separator << '"';
        EXPECT_EQ(run.Out, "");
    }
    for (const char* separator : {",", "."})
        EXPECT_EQ(test::RunCliWith({FDrawing.string(), "--decimal-separator", separator}).Code,
                  kCliOk);
}

TEST_F(CliDoors, EveryUnreadPartIsCountedAndNamed) {
    // Four letters: one reads, one is scaled off every limit, one has bad
    // path data, one a broken transform; a text lacks a glyph for 中.
    const fs::path drawing = FFolder / "four.svg";
    std::ofstream(drawing)
        << "<svg xmlns='http://www.w3.org/2000/svg' width='1000mm' height='400mm' "
           "viewBox='0 0 1000 400'>\n"
           "<path id='A' d='M10 10 H210 V210 H10 Z'/>\n"
           "<path id='B' transform='scale(1e300)' d='M260 10 H460 V210 H260 Z'/>\n"
           "<path id='C' d='M510 10 H710 V210 H510 Z q'/>\n"
           "<g><path id='D' transform='rotate(45) garbage' d='M760 10 H960 V210 H760 Z'/></g>\n"
           "<text id='T' x='10' y='350' font-size='80'>ÇORBA中</text>\n"
           "</svg>\n";
    const TRun text = test::RunCliWith({drawing.string()});
    EXPECT_EQ(text.Code, kCliOk);
    EXPECT_NE(text.Out.find("4 nesne okunamadı. "), std::string::npos) << text.Out;
    const std::string file = drawing.string();
    EXPECT_EQ(text.Err, "kandilor-cli: " + file +
                            ":3: path #B atlandı: koordinatlar sınırın dışında\n"
                            "kandilor-cli: " +
                            file +
                            ":4: path #C atlandı: geçersiz yol verisi, karakter 27\n"
                            "kandilor-cli: " +
                            file +
                            ":5: path #D atlandı: geçersiz transform değeri\n"
                            "kandilor-cli: " +
                            file +
                            ":6: text #T atlandı: yazı tipinde glifi olmayan "
                            "karakterler çizilmedi: “中” (U+4E2D)\n");

    const TRun json = test::RunCliWith({drawing.string(), "--json"});
    ASSERT_EQ(json.Code, kCliOk);
    EXPECT_EQ(json.Err, "");
    const nlohmann::json j = nlohmann::json::parse(json.Out);
    EXPECT_EQ(j["drawing"]["skippedShapes"], 4);
    EXPECT_EQ(j["drawing"]["shapes"].size(), 2u);
    const auto& skipped = j["drawing"]["skippedElements"];
    ASSERT_EQ(skipped.size(), 4u);
    EXPECT_EQ(skipped[1], (nlohmann::json{{"element", "path"},
                                          {"id", "C"},
                                          {"line", 4},
                                          {"reason", "geçersiz yol verisi, karakter 27"},
                                          {"counted", true}}));
    EXPECT_EQ(skipped[3]["element"], "text");
}

TEST_F(CliDoors, SkippedPartsAreNamedEvenWhenNothingCouldBeRead) {
    const fs::path drawing = FFolder / "none.svg";
    std::ofstream(drawing) << "<svg width='10mm' height='10mm'><path id='x' d='M0 0 Q'/></svg>";
    const TRun run = test::RunCliWith({drawing.string()});
    EXPECT_EQ(run.Code, kCliReadFailed);
    EXPECT_NE(run.Out.find("Seçimde ölçülebilen vektör yolu bulunamadı."), std::string::npos);
    EXPECT_NE(run.Err.find(":1: path #x atlandı: "), std::string::npos) << run.Err;
}

} // namespace
} // namespace kandilor
