/*
 * Loads a drawing file by what its first bytes show and serves it to the CorelDRAW reader.
 * LoadDrawingFile reads the content, KindOf sorts it, and the matching branch yields a
 * TDrawingFile; gzip content is inflated and sorted once more. ReadDrawingSelection then runs
 * ReadCorelSelection on a server over that model.
 */
#include "app/cli/DrawingReader.h"
#include "app/cli/Utf8Path.h"

#include <stdexcept>
#include <string_view>

#include "drawing/DrawingModelFile.h"
#include "drawing/DrawingServer.h"
#include "drawing/InputFile.h"

namespace kandilor {

namespace {

enum class TDrawingKind { Svg, Gzip, Model, Unknown };

bool StartsWith(std::string_view Text, std::string_view Prefix) {
    return Text.substr(0, Prefix.size()) == Prefix;
}

TDrawingKind KindOf(std::string_view Content) {
    if (StartsWith(Content, "\x1F\x8B"))
        return TDrawingKind::Gzip;
    // UTF-16 byte order marks: XML the parser decodes itself.
    if (StartsWith(Content, "\xFF\xFE") || StartsWith(Content, "\xFE\xFF"))
        return TDrawingKind::Svg;
    if (StartsWith(Content, "\xEF\xBB\xBF"))
        Content.remove_prefix(3);
    std::size_t first = 0;
    while (first < Content.size() && (Content[first] == ' ' || Content[first] == '\t' ||
                                      Content[first] == '\r' || Content[first] == '\n'))
        ++first;
    // A leading < is enough here; whether the text really is SVG is left to the loader.
    if (first < Content.size() && Content[first] == '<')
        return TDrawingKind::Svg;
    if (LooksLikeDrawingModel(Content))
        return TDrawingKind::Model;
    return TDrawingKind::Unknown;
}

// Being noreturn, it lets LoadDrawingFile end without a return value after the switch.
[[noreturn]] void Fail(const std::string& File, const std::string& Reason) {
    throw ECorelSelectionError(kDrawingReadFailedPrefix + File + ": " + Reason);
}

} // namespace

TDrawingFile LoadDrawingFile(const std::string& File) {
    const std::filesystem::path path = PathFromUtf8(File);
    std::string content;
    try {
        content = ReadInputFile(path);
    } catch (const EInputFileError& Error) {
        Fail(File, InputFileProblemReason(Error.Problem()));
    }
    switch (KindOf(content)) {
    case TDrawingKind::Svg:
        return SvgAsDrawingFile(content, File);
    case TDrawingKind::Gzip: {
        std::string inflated;
        try {
            // The limit holds for the inflated size, as a small gzip file can expand enormously.
            inflated = InflateGzip(content, kMaxDrawingFileBytes);
        } catch (const std::runtime_error& Error) {
            Fail(File, Error.what());
        }
        // Only SVG is accepted inside gzip: a compressed model file or a second gzip layer ends
        // here.
        if (KindOf(inflated) != TDrawingKind::Svg)
            Fail(File, "sıkıştırılmış dosyanın içi SVG değil");
        return SvgAsDrawingFile(inflated, File);
    }
    case TDrawingKind::Model: {
        std::string_view text = content;
        // KindOf dropped the byte order mark from its own view only, so content still has it.
        if (StartsWith(text, "\xEF\xBB\xBF"))
            text.remove_prefix(3);
        return TDrawingFile{ReadDrawingModel(text, Utf8FromPath(path)), {}, {}};
    }
    case TDrawingKind::Unknown:
        break;
    }
    Fail(File, "SVG çizimi ya da model dosyası değil");
}

TCorelSelection ReadDrawingSelection(const TDrawingFile& Drawing) {
    TDrawingServer corel(Drawing.Model);
    return ReadCorelSelection(corel);
}

// The loaded file is gone after the call, so a caller who needs SkippedParts or Import has to load
// it first and use the other overload.
TCorelSelection ReadDrawingSelection(const std::string& File) {
    return ReadDrawingSelection(LoadDrawingFile(File));
}

} // namespace kandilor
