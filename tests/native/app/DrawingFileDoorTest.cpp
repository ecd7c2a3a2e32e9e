// What a drawing file is comes from its content, not its name, and every
// file that cannot be read ends in a message naming the file and the
// reason, never quoting the file's content, within the size limit.

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "app/cli/DrawingReader.h"
#include "drawing/DrawingModelFile.h"
#include "drawing/InputFile.h"

namespace kandilor {
namespace {

namespace fs = std::filesystem;

const std::string kFixtures = KANDILOR_FIXTURES_DIR;

class DrawingFileDoor : public test::TTempFolderTest {
protected:
    // The stream is a temporary that closes at the end of its statement, so the content is on disk
    // before the path is returned. Binary mode keeps control bytes and gzip data unchanged.
    std::string Write(const std::string& Name, const std::string& Content) const {
        const fs::path path = FFolder / Name;
        std::ofstream(path, std::ios::binary) << Content;
        return path.string();
    }

    // The message of a load that must fail.
    static std::string Failure(const std::string& File) {
        // A load that succeeds returns "loaded" rather than failing here, so the caller's
        // comparison shows it beside the message that was expected.
        try {
            LoadDrawingFile(File);
        } catch (const std::exception& error) {
            return error.what();
        }
        return "loaded";
    }
};

std::string Demo() {
    std::ifstream in(kFixtures + "/demo-sign.svg", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Gzip(const std::string& Data) {
    z_stream stream{};
    // 16 + MAX_WBITS asks zlib for a gzip header and trailer instead of its own format; an .svgz
    // file is gzip.
    EXPECT_EQ(deflateInit2(&stream, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound has to follow deflateInit2, as it depends on the settings. A buffer of that
    // size lets one deflate call with Z_FINISH take the whole input and end with Z_STREAM_END, so
    // no loop is needed.
    std::string out(deflateBound(&stream, Data.size()), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data.data()));
    stream.avail_in = static_cast<uInt>(Data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&stream, Z_FINISH), Z_STREAM_END);
    // Cuts the buffer from the upper bound to the bytes really written; otherwise zero bytes would
    // trail the gzip data.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

TEST_F(DrawingFileDoor, ContentNotNameSaysWhatTheFileIs) {
    const TCorelSelection demo = ReadDrawingSelection(kFixtures + "/demo-sign.svg");
    const std::string model =
        WriteDrawingModel(LoadDrawingFile(kFixtures + "/demo-sign.svg").Model);
    for (const auto& [name, content] : {std::pair<std::string, std::string>{"demo.svg.bak", Demo()},
                                        {"demo-sign", Demo()},
                                        {"with-bom.svg", "\xEF\xBB\xBF" + Demo()},
                                        {"demo.svgz", Gzip(Demo())},
                                        {"model.svg", model}}) {
        TCorelSelection read = ReadDrawingSelection(Write(name, content));
        // Every copy has a different file name and so a different document name. With that one
        // field levelled, the rest of the selection must be equal without tolerance.
        read.DocumentName = demo.DocumentName; // the name is the file's own
        EXPECT_EQ(read, demo) << name;
    }
}

TEST_F(DrawingFileDoor, FilesThatAreNotDrawingsAreNamedWithoutTheirContent) {
    // A marker that would stand out in a message. The table compares whole messages, so any quoted
    // content would make them differ; the model case below searches for the marker instead.
    const std::string secret = "gizli-icerik-4711";
    struct TCase {
        std::string Name;
        std::string Content;
        std::string Reason;
    } const cases[] = {
        {"noise.svg", "\x01\x02" + secret, "SVG çizimi ya da model dosyası değil"},
        {"text.svg", secret + "\n", "SVG çizimi ya da model dosyası değil"},
        {"empty.svg", "", "SVG çizimi ya da model dosyası değil"},
        {"not-svg.svgz", Gzip(secret), "sıkıştırılmış dosyanın içi SVG değil"},
        {"broken.svgz", Gzip(Demo()).substr(0, 200), "sıkıştırılmış dosya eksik"},
        {"garbage.svgz", std::string("\x1F\x8B") + secret, "sıkıştırılmış dosya bozuk"},
    };
    // Two of the compressed cases differ in how they break: the first 200 bytes of a good gzip
    // file have a valid start and simply stop, which is reported as incomplete, while plain text
    // after the two gzip signature bytes is reported as corrupt.
    for (const TCase& c : cases) {
        const std::string file = Write(c.Name, c.Content);
        EXPECT_EQ(Failure(file), "Çizim dosyası okunamadı: " + file + ": " + c.Reason) << c.Name;
    }
    // A model file whose body is broken names the line, not the token.
    const std::string model = Write("broken.model", "kandilor-drawing-model 1\nmodel " + secret);
    const std::string message = Failure(model);
    EXPECT_NE(message.find(model), std::string::npos) << message;
    EXPECT_NE(message.find("satır 2"), std::string::npos) << message;
    EXPECT_EQ(message.find(secret), std::string::npos) << message;
}

TEST_F(DrawingFileDoor, DevicesPipesFoldersAndHugeFilesAreRefusedUnread) {
    const std::string fifo = (FFolder / "pipe.svg").string();
    // Opening a pipe for reading normally waits until someone writes to it, and nobody does here,
    // so a loader that opened it that way would hang. /dev/zero in turn never ends, so the kind of
    // file has to be settled before its content is read.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = (FFolder / "huge.svg").string();
    { std::ofstream(huge) << "<svg/>"; }
    // One byte over the limit, the smallest size that must be refused. The stream above sits in
    // its own block so that it is closed before the file is resized.
    fs::resize_file(huge, kMaxDrawingFileBytes + 1); // sparse: costs no disk
    struct TCase {
        std::string File;
        std::string Reason;
    } const cases[] = {
        {"/dev/zero", "bu bir dosya değil"},
        {"/dev/urandom", "bu bir dosya değil"},
        {fifo, "bu bir dosya değil"},
        {FFolder.string(), "bu bir dosya değil"},
        {huge, "dosya çok büyük (en fazla 64 MB)"},
        {(FFolder / "missing.svg").string(), "dosya bulunamadı"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Failure(c.File), "Çizim dosyası okunamadı: " + c.File + ": " + c.Reason);
}

TEST_F(DrawingFileDoor, CompressedDrawingThatUnpacksPastTheLimitIsRefused) {
    std::string bomb = "<svg width='10mm' height='10mm'>";
    bomb.append(kMaxDrawingFileBytes, ' ');
    bomb += "</svg>";
    const std::string file = Write("bomb.svgz", Gzip(bomb));
    // The packed file stays under 1 MiB, far below the limit on file size, so only a limit on the
    // unpacked data can refuse it. The spaces alone fill that limit and the tags around them go
    // past it.
    EXPECT_LT(fs::file_size(file), 1u << 20);
    EXPECT_EQ(Failure(file),
              "Çizim dosyası okunamadı: " + file +
                  ": sıkıştırılmış dosyanın açılmış hali çok büyük (en fazla 64 MB)");
}

} // namespace
} // namespace kandilor
