/*
 * Turns a drawing model into line-based text and rebuilds it from such text, for saving to and
 * loading from a file. A line is one record: a keyword and its fields, separated by spaces, and a
 * parent record states how many repeated children follow it. TWriter emits parents before
 * children, and TReader descends through the same order with one record of lookahead, so a change
 * to a record's fields or position must be made on both sides. A parse problem leaves as an
 * EDrawingModelError naming the source and the line.
 */
#include "drawing/DrawingModelFile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "base/Utf8Text.h"
#include "drawing/DrawingBuilder.h"
#include "drawing/DrawingFileLimits.h"
#include "drawing/InputFile.h"

namespace kandilor {

namespace {

// The length of the magic word Text starts with, today's or the earlier
// one, or 0. Neither is the start of the other, so at most one matches.
std::size_t MagicLength(std::string_view Text) {
    for (const std::string_view magic :
         {std::string_view(kDrawingModelMagic), std::string_view(kDrawingModelEarlierMagic)})
        if (Text.substr(0, magic.size()) == magic)
            return magic.size();
    return 0;
}

// Counts larger than this are refused before anything is built from them.
constexpr std::uint64_t kMaxCount = 1'000'000'000;

// The position in this array is the file order of a shape's curves: WriteShape indexes it by hand,
// and ReadShape turns the found index into the matching field of the shape. Reordering it means
// changing both.
constexpr std::string_view kCurveFields[] = {"Curve", "DisplayCurve", "ConvertedCurve"};

constexpr char kHexDigits[] = "0123456789ABCDEF";

void AppendHexByte(std::string& Out, unsigned char Byte) {
    Out += kHexDigits[Byte >> 4];
    Out += kHexDigits[Byte & 0xF];
}

int HexValue(char C) {
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    return -1;
}

// Goes through UTF-8 explicitly, because path::string() uses the platform's narrow encoding, which
// on Windows may be unable to hold the name.
std::string PathText(const std::filesystem::path& File) {
    const std::u8string text = File.u8string();
    return std::string(text.begin(), text.end());
}

// ---- writing ----

class TWriter {
public:
    std::string Take() { return std::move(FOut); }

    // A record is Begin, then its fields, then End. The indentation is for human readers: the
    // tokenizer skips leading spaces, and nesting comes from the counts.
    void Begin(int Depth, std::string_view Keyword) {
        FOut.append(static_cast<std::size_t>(Depth) * 2, ' ');
        FOut += Keyword;
    }
    void End() { FOut += '\n'; }

    // Text goes out as it is and must hold no space, quote or line end, or the reader would split
    // the field; free text belongs in String.
    void Word(std::string_view Text) {
        FOut += ' ';
        FOut += Text;
    }
    void Integer(std::int64_t Value) { Word(std::to_string(Value)); }
    void Count(std::size_t Value) { Word(std::to_string(Value)); }

    // to_chars without a precision gives the shortest digits that from_chars turns back into the
    // same double, whatever the locale: 0.1 is written as 0.1, not with seventeen digits.
    void Number(double Value) {
        char buffer[64];
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, Value);
        if (error != std::errc{})
            throw EDrawingModelError(std::string(kDrawingModelWriteFailed) + "sayı yazılamadı");
        Word(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }

    void Point(const TDrawingPoint& Value) {
        Number(Value.X);
        Number(Value.Y);
    }

    // Quotes a name so that it stays on one line and reads back byte for byte. Multi-byte
    // characters are copied whole; bytes that are not valid UTF-8 and control characters are
    // escaped, because the reader refuses them raw. A lone 0xFF, for example, has sequence length
    // 0 and becomes \xFF. An empty Text still gives a pair of quotes, which keeps the field count
    // right.
    void String(std::string_view Text) {
        FOut += " \"";
        std::size_t at = 0;
        while (at < Text.size()) {
            const char c = Text[at];
            const std::size_t length = Utf8SequenceLength(Text.substr(at));
            if (length > 1) {
                FOut.append(Text.substr(at, length));
                at += length;
                continue;
            }
            ++at;
            switch (c) {
            case '"':
                FOut += "\\\"";
                break;
            case '\\':
                FOut += "\\\\";
                break;
            case '\n':
                FOut += "\\n";
                break;
            case '\r':
                FOut += "\\r";
                break;
            case '\t':
                FOut += "\\t";
                break;
            default: {
                const auto byte = static_cast<unsigned char>(c);
                if (length == 1 && byte >= 0x20 && byte != 0x7F) {
                    FOut += c;
                } else {
                    FOut += "\\x";
                    AppendHexByte(FOut, byte);
                }
            }
            }
        }
        FOut += '"';
    }

private:
    std::string FOut;
};

// Picks a short spelling where it loses nothing. An empty array has its own word, distinct from
// derived, because a sub-path may have segments and still answer nothing. Derived needs an exact
// match: an array altered in a single byte is written out in full, so deliberately broken data
// survives a round trip.
void WriteCurveInfo(TWriter& Out, const TDrawingSubPath& SubPath) {
    if (SubPath.CurveInfo.empty()) {
        Out.Word("none");
        return;
    }
    if (SubPath.CurveInfo == EncodeCurveInfo(CurveElementsOf(SubPath))) {
        Out.Word("derived");
        return;
    }
    std::string hex = "bytes:";
    for (std::byte b : SubPath.CurveInfo)
        AppendHexByte(hex, static_cast<unsigned char>(b));
    Out.Word(hex);
}

void WriteCurve(TWriter& Out, int Depth, std::string_view Field, const TDrawingCurve& Curve) {
    Out.Begin(Depth, "curve");
    Out.Word(Field);
    Out.Count(Curve.SubPaths.size());
    Out.End();
    for (const TDrawingSubPath& subPath : Curve.SubPaths) {
        Out.Begin(Depth + 1, "subpath");
        Out.Word(subPath.Closed ? "1" : "0");
        Out.Number(subPath.Length);
        Out.Point(subPath.Start);
        Out.Count(subPath.Segments.size());
        WriteCurveInfo(Out, subPath);
        Out.End();
        for (const TDrawingSegment& segment : subPath.Segments) {
            Out.Begin(Depth + 2, "segment");
            Out.Integer(segment.Type);
            Out.Point(segment.StartingControlPoint);
            Out.Point(segment.EndingControlPoint);
            Out.Point(segment.End);
            Out.End();
        }
    }
}

// Writes the shape's own record, then its curves, its conversion and finally its group members.
// The sixth field counts the group members alone; curves and a conversion are recognised by
// keyword, and page shapes are counted on the conversion record.
void WriteShape(TWriter& Out, int Depth, const TDrawingShape& Shape) {
    Out.Begin(Depth, "shape");
    Out.Integer(Shape.Type);
    Out.String(Shape.Name);
    Out.Number(Shape.SizeWidth);
    Out.Number(Shape.LeftX);
    Out.Number(Shape.BottomY);
    Out.Count(Shape.Shapes.size());
    Out.End();
    // An absent curve leaves no record, while a present curve without sub-paths writes a count of
    // 0. That keeps a null object apart from an empty curve after reading.
    if (Shape.Curve)
        WriteCurve(Out, Depth + 1, kCurveFields[0], *Shape.Curve);
    if (Shape.DisplayCurve)
        WriteCurve(Out, Depth + 1, kCurveFields[1], *Shape.DisplayCurve);
    if (Shape.ConvertedCurve)
        WriteCurve(Out, Depth + 1, kCurveFields[2], *Shape.ConvertedCurve);
    if (Shape.Conversion) {
        Out.Begin(Depth + 1, "conversion");
        Out.Integer(Shape.Conversion->Unit);
        Out.Count(Shape.Conversion->PageShapes.size());
        Out.End();
        for (const TDrawingShape& copy : Shape.Conversion->PageShapes)
            WriteShape(Out, Depth + 2, copy);
    }
    for (const TDrawingShape& member : Shape.Shapes)
        WriteShape(Out, Depth + 1, member);
}

// ---- reading ----

struct TToken {
    std::string Text;
    bool Quoted = false;
};

// One line taken apart. Tokens[0] is the keyword, so field numbers start at 1. Line is stored
// because a parent record is still in use after FLine has moved on to its children.
struct TRecord {
    std::size_t Line = 0;
    std::vector<TToken> Tokens;
};

class TReader {
public:
    TReader(std::string_view Text, const std::string& SourceName)
        : FText(Text), FSource(SourceName) {}

    TDrawingModel ReadModel() {
        // Other content fails here, on its first line, before any of it is
        // taken apart into tokens.
        const std::optional<std::string_view> first = NextLine();
        if (!first)
            Fail(FLine + 1, "dosya beklenmedik yerde bitti");
        if (!StartsWithMagic(*first))
            Fail(FLine, "model dosyası başlığı yok");
        const TRecord header = Tokenize(*first);
        if (header.Tokens.size() != 2 || header.Tokens[0].Quoted)
            Fail(header.Line, "model dosyası başlığı yok");
        if (header.Tokens[1].Text != std::to_string(kDrawingModelVersion))
            Fail(header.Line, "sürüm desteklenmiyor (yalnızca sürüm " +
                                  std::to_string(kDrawingModelVersion) + " okunur)");

        TRecord model = Expect("model", 2);
        TDrawingModel result;
        const std::size_t documents = Count(model, 1);
        // An unquoted none means no active document; in quotes it goes on to Count, which refuses
        // it. The index is not compared with the document count, since an out-of-range index is a
        // valid model state.
        if (!(model.Tokens[2].Text == "none" && !model.Tokens[2].Quoted))
            result.ActiveDocument = Count(model, 2);
        // Documents are appended one by one and nothing is reserved from the count. A line
        // claiming a million documents thus fails at the first missing record instead of
        // allocating for them.
        for (std::size_t i = 0; i < documents; ++i)
            result.Documents.push_back(ReadDocument());

        Expect("end", 0);
        if (std::optional<TRecord> extra = TryNext())
            Fail(extra->Line, "'end' satırından sonra metin var");
        return result;
    }

private:
    [[noreturn]] void Fail(std::size_t Line, const std::string& Reason) const {
        throw EDrawingModelError(std::string(kDrawingModelReadFailed) + FSource + ": satır " +
                                 std::to_string(Line) + ": " + Reason);
    }

    std::optional<TRecord> TryNext() {
        if (FPeeked) {
            std::optional<TRecord> record = std::move(FPeeked);
            // Moving from an optional leaves it engaged, so without the reset the emptied record
            // would be handed out again.
            FPeeked.reset();
            return record;
        }
        while (const std::optional<std::string_view> line = NextLine()) {
            TRecord record = Tokenize(*line);
            if (!record.Tokens.empty())
                return record;
        }
        return std::nullopt;
    }

    // The next line that holds more than spaces, without its line end.
    std::optional<std::string_view> NextLine() {
        // Blank lines are counted before they are skipped, so FLine matches the numbering of a
        // text editor. A last line without a line end is accepted. The returned view points into
        // FText, so nothing is copied.
        while (FAt < FText.size()) {
            const std::size_t end = FText.find('\n', FAt);
            std::string_view line = FText.substr(
                FAt, end == std::string_view::npos ? std::string_view::npos : end - FAt);
            FAt = end == std::string_view::npos ? FText.size() : end + 1;
            ++FLine;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            if (line.find_first_not_of(' ') != std::string_view::npos)
                return line;
        }
        return std::nullopt;
    }

    // The magic word, after the spaces the reader allows, as a whole token.
    static bool StartsWithMagic(std::string_view Line) {
        Line.remove_prefix(std::min(Line.find_first_not_of(' '), Line.size()));
        const std::size_t magic = MagicLength(Line);
        return magic != 0 && (Line.size() == magic || Line[magic] == ' ');
    }

    // Where a field is wrong, by its place on the line: the file's own text
    // is never repeated back.
    [[noreturn]] void FailField(const TRecord& Record, std::size_t Index,
                                const std::string& Reason) const {
        Fail(Record.Line, std::to_string(Index) + ". alan: " + Reason);
    }

    TRecord Next() {
        std::optional<TRecord> record = TryNext();
        if (!record)
            Fail(FLine + 1, "dosya beklenmedik yerde bitti");
        return std::move(*record);
    }

    // The next record's keyword without taking it; empty at the end.
    std::string_view PeekKeyword() {
        // The record is parsed now and kept, so a malformed line fails at the peek. The returned
        // view refers to FPeeked and is valid until the next record is taken. A quoted first token
        // counts as no keyword, which leaves the refusal to the next Expect.
        if (!FPeeked)
            FPeeked = TryNext();
        if (!FPeeked || FPeeked->Tokens[0].Quoted)
            return {};
        return FPeeked->Tokens[0].Text;
    }

    // Takes a record and checks its keyword and exact field count. Fields excludes the keyword, so
    // Expect("subpath", 6) wants 7 tokens. The field readers index Tokens without a range check
    // and depend on this check having passed.
    TRecord Expect(std::string_view Keyword, std::size_t Fields) {
        TRecord record = Next();
        if (record.Tokens[0].Quoted || record.Tokens[0].Text != Keyword) {
            // GCC 12 at -O3 inlines std::string's insert behind "..." + std::string and
            // raises a false -Wrestrict alarm about the copy inside it.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wrestrict"
#endif
            Fail(record.Line, "'" + std::string(Keyword) + "' bekleniyordu");
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
        }
        if (record.Tokens.size() != Fields + 1)
            Fail(record.Line, "'" + std::string(Keyword) + "' satırında " + std::to_string(Fields) +
                                  " alan olmalı, " + std::to_string(record.Tokens.size() - 1) +
                                  " var");
        return record;
    }

    TRecord Tokenize(std::string_view Line) const {
        TRecord record;
        record.Line = FLine;
        // The line is checked as a whole before it is split, so the code below can work byte by
        // byte: a space, quote or backslash byte cannot be part of a longer UTF-8 character.
        for (std::size_t at = 0; at < Line.size();) {
            const std::size_t length = Utf8SequenceLength(Line.substr(at));
            if (length == 0)
                Fail(FLine, "geçersiz UTF-8");
            at += length;
        }
        std::size_t at = 0;
        while (true) {
            while (at < Line.size() && Line[at] == ' ')
                ++at;
            if (at >= Line.size())
                return record;
            TToken token;
            if (Line[at] == '"') {
                token.Quoted = true;
                at = ReadString(Line, at + 1, token.Text);
                if (at < Line.size() && Line[at] != ' ')
                    Fail(FLine, "dizgiden sonra boşluk bekleniyordu");
            } else {
                // For the last token find gives npos, and end - at is then still large enough for
                // substr to take the rest of the line. A tab is no separator and stays in the
                // token.
                const std::size_t end = Line.find(' ', at);
                token.Text = std::string(Line.substr(at, end - at));
                if (token.Text.find('"') != std::string::npos)
                    Fail(FLine, "beklenmedik tırnak");
                at = end == std::string_view::npos ? Line.size() : end;
            }
            record.Tokens.push_back(std::move(token));
        }
    }

    // Reads the string body after its opening quote; returns the index after
    // the closing quote.
    std::size_t ReadString(std::string_view Line, std::size_t At, std::string& Out) const {
        while (At < Line.size()) {
            const char c = Line[At++];
            if (c == '"')
                return At;
            if (c != '\\') {
                // Without the cast, bytes from 0x80 up would be negative where char is signed, and
                // non-ASCII letters would be refused as control characters.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
                    Fail(FLine, "dizgide kaçışsız denetim karakteri");
                Out += c;
                continue;
            }
            if (At >= Line.size())
                break;
            const char escape = Line[At++];
            switch (escape) {
            case '"':
            case '\\':
                Out += escape;
                break;
            case 'n':
                Out += '\n';
                break;
            case 'r':
                Out += '\r';
                break;
            case 't':
                Out += '\t';
                break;
            case 'x': {
                // Two digits are needed, and a missing one yields -1 like a wrong one. \x41 gives
                // 4 * 16 + 1 = 65, the letter A. The result may be a byte that is not valid UTF-8,
                // which is how names holding such bytes come back.
                const int high = At < Line.size() ? HexValue(Line[At]) : -1;
                const int low = At + 1 < Line.size() ? HexValue(Line[At + 1]) : -1;
                if (high < 0 || low < 0)
                    Fail(FLine, "geçersiz \\x kaçışı");
                Out += static_cast<char>(high * 16 + low);
                At += 2;
                break;
            }
            default:
                Fail(FLine, "geçersiz kaçış");
            }
        }
        Fail(FLine, "kapanmamış dizgi");
    }

    const TToken& Field(const TRecord& Record, std::size_t Index, bool Quoted) const {
        const TToken& token = Record.Tokens[Index];
        if (token.Quoted != Quoted)
            FailField(Record, Index,
                      Quoted ? "dizgi bekleniyordu" : "tırnaksız değer bekleniyordu");
        return token;
    }

    double Number(const TRecord& Record, std::size_t Index) const {
        const std::string& text = Field(Record, Index, false).Text;
        double value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole token must be used up: 12mm parses as 12 but stops at the first m and is
        // refused. A value beyond the range of double sets error.
        if (error != std::errc{} || end != text.data() + text.size())
            FailField(Record, Index, "sayı değil");
        return value;
    }

    TDrawingPoint Point(const TRecord& Record, std::size_t Index) const {
        return TDrawingPoint{Number(Record, Index), Number(Record, Index + 1)};
    }

    // Codes are not checked against a known list here, so unfamiliar units and shape types load as
    // given. 2147483648 is one past the largest value and is refused.
    std::int32_t Integer(const TRecord& Record, std::size_t Index) const {
        const std::string& text = Field(Record, Index, false).Text;
        std::int32_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size())
            FailField(Record, Index, "32 bitlik tam sayı değil");
        return value;
    }

    // Parsing into an unsigned type rejects a minus sign. The limit is applied before the cast, so
    // the value fits even a 32-bit size_t.
    std::size_t Count(const TRecord& Record, std::size_t Index) const {
        const std::string& text = Field(Record, Index, false).Text;
        std::uint64_t value = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error != std::errc{} || end != text.data() + text.size() || value > kMaxCount)
            FailField(Record, Index, "geçersiz sayım");
        return static_cast<std::size_t>(value);
    }

    bool Flag(const TRecord& Record, std::size_t Index) const {
        const std::string& text = Field(Record, Index, false).Text;
        if (text != "0" && text != "1")
            FailField(Record, Index, "0 ya da 1 bekleniyordu");
        return text == "1";
    }

    // Inverse of WriteCurveInfo. Explicit bytes are taken as they are: their number need not be a
    // multiple of the 32-byte record, so a broken array can be stored and loaded.
    std::vector<std::byte> CurveInfo(const TRecord& Record, std::size_t Index,
                                     const TDrawingSubPath& SubPath) const {
        const std::string& text = Field(Record, Index, false).Text;
        if (text == "none")
            return {};
        if (text == "derived")
            return EncodeCurveInfo(CurveElementsOf(SubPath));
        constexpr std::string_view prefix = "bytes:";
        if (text.compare(0, prefix.size(), prefix) != 0)
            FailField(Record, Index, "eğri bilgisi none, derived ya da bytes: olmalı");
        const std::string_view hex = std::string_view(text).substr(prefix.size());
        // An empty array is spelled none, so bytes: with nothing after it is refused; an odd digit
        // count would leave half a byte.
        if (hex.empty() || hex.size() % 2 != 0)
            FailField(Record, Index, "eğri bilgisinin onaltılık baytları eksik");
        std::vector<std::byte> bytes;
        bytes.reserve(hex.size() / 2);
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const int high = HexValue(hex[i]);
            const int low = HexValue(hex[i + 1]);
            if (high < 0 || low < 0)
                FailField(Record, Index, "eğri bilgisinde onaltılık olmayan rakam");
            bytes.push_back(static_cast<std::byte>(high * 16 + low));
        }
        return bytes;
    }

    TDrawingDocument ReadDocument() {
        const TRecord record = Expect("document", 3);
        TDrawingDocument document;
        document.Name = Field(record, 1, true).Text;
        document.Unit = Integer(record, 2);
        const std::size_t shapes = Count(record, 3);
        for (std::size_t i = 0; i < shapes; ++i)
            document.Selection.push_back(ReadShape(1));
        return document;
    }

    // Reads a shape and, by recursion, its page shapes and members. Depth is 1 for a selected
    // shape and grows by one for both kinds of child; testing it before descending bounds the
    // stack however deeply the file nests.
    TDrawingShape ReadShape(int Depth) {
        const TRecord record = Expect("shape", 6);
        if (Depth > kDrawingModelMaxNesting)
            Fail(record.Line,
                 "şekiller " + std::to_string(kDrawingModelMaxNesting) + " düzeyden derin iç içe");
        // As many shapes as an SVG drawing may hold: each one served costs
        // the reader its calls, and the file's size alone allows millions.
        if (++FShapes > kDrawingModelMaxShapes)
            Fail(record.Line,
                 "çok fazla şekil (en fazla " + std::to_string(kDrawingModelMaxShapes) + ")");
        TDrawingShape shape;
        shape.Type = Integer(record, 1);
        shape.Name = Field(record, 2, true).Text;
        shape.SizeWidth = Number(record, 3);
        shape.LeftX = Number(record, 4);
        shape.BottomY = Number(record, 5);
        const std::size_t members = Count(record, 6);

        // The lowest index in kCurveFields still allowed. After Curve (0) it is 1, so
        // ConvertedCurve (2) may follow and raises it to 3; a DisplayCurve (1) or a second Curve
        // after that lies below it and is refused.
        std::size_t nextField = 0;
        while (PeekKeyword() == "curve") {
            const TRecord curve = Expect("curve", 2);
            const std::string& field = Field(curve, 1, false).Text;
            std::size_t which = 0;
            while (which < std::size(kCurveFields) && kCurveFields[which] != field)
                ++which;
            if (which == std::size(kCurveFields))
                FailField(curve, 1, "bilinmeyen eğri alanı");
            if (which < nextField)
                Fail(curve.Line, "eğri alanı " + field + " tekrarlanmış ya da sırası bozuk");
            nextField = which + 1;
            std::optional<TDrawingCurve>& target =
                which == 0 ? shape.Curve : (which == 1 ? shape.DisplayCurve : shape.ConvertedCurve);
            target = ReadCurve(Count(curve, 2));
        }
        // The conversion is optional, so its keyword is peeked. It is tested once, and a second
        // conversion record fails in the Expect that comes next.
        if (PeekKeyword() == "conversion") {
            const TRecord conversion = Expect("conversion", 2);
            TDrawingConversion value;
            value.Unit = Integer(conversion, 1);
            const std::size_t pageShapes = Count(conversion, 2);
            for (std::size_t i = 0; i < pageShapes; ++i)
                value.PageShapes.push_back(ReadShape(Depth + 1));
            shape.Conversion = std::move(value);
        }
        for (std::size_t i = 0; i < members; ++i)
            shape.Shapes.push_back(ReadShape(Depth + 1));
        return shape;
    }

    // The subpath record is kept while its segments are read, because its last field may depend on
    // them. The start point takes fields 3 and 4, which is why the segment count is field 5.
    TDrawingCurve ReadCurve(std::size_t SubPaths) {
        TDrawingCurve curve;
        for (std::size_t i = 0; i < SubPaths; ++i) {
            const TRecord record = Expect("subpath", 6);
            TDrawingSubPath subPath;
            subPath.Closed = Flag(record, 1);
            subPath.Length = Number(record, 2);
            subPath.Start = Point(record, 3);
            const std::size_t segments = Count(record, 5);
            for (std::size_t k = 0; k < segments; ++k) {
                const TRecord line = Expect("segment", 7);
                TDrawingSegment segment;
                segment.Type = Integer(line, 1);
                segment.StartingControlPoint = Point(line, 2);
                segment.EndingControlPoint = Point(line, 4);
                segment.End = Point(line, 6);
                subPath.Segments.push_back(segment);
            }
            // Derived curve info needs the segments, so it is read last.
            subPath.CurveInfo = CurveInfo(record, 6, subPath);
            curve.SubPaths.push_back(std::move(subPath));
        }
        return curve;
    }

    // FText and FSource refer to the caller's objects, which must outlive the reader;
    // ReadDrawingModel uses a temporary reader within one statement. The model returned holds
    // copies.
    std::string_view FText;
    const std::string& FSource;
    std::size_t FAt = 0;
    std::size_t FLine = 0;
    // Runs over the whole file, nested shapes included, and is not reset per document.
    std::size_t FShapes = 0;
    std::optional<TRecord> FPeeked;
};

} // namespace

// The header carries today's magic word, so a model read from a file with the earlier one is saved
// under the new one. A single active document gives the line "model 1 0", and "model 1 none" when
// it is not active.
std::string WriteDrawingModel(const TDrawingModel& Model) {
    TWriter out;
    out.Begin(0, kDrawingModelMagic);
    out.Integer(kDrawingModelVersion);
    out.End();
    out.Begin(0, "model");
    out.Count(Model.Documents.size());
    if (Model.ActiveDocument)
        out.Count(*Model.ActiveDocument);
    else
        out.Word("none");
    out.End();
    for (const TDrawingDocument& document : Model.Documents) {
        out.Begin(0, "document");
        out.String(document.Name);
        out.Integer(document.Unit);
        out.Count(document.Selection.size());
        out.End();
        for (const TDrawingShape& shape : document.Selection)
            WriteShape(out, 1, shape);
    }
    out.Begin(0, "end");
    out.End();
    return out.Take();
}

TDrawingModel ReadDrawingModel(std::string_view Text, const std::string& SourceName) {
    return TReader(Text, SourceName).ReadModel();
}

void SaveDrawingModelFile(const std::filesystem::path& File, const TDrawingModel& Model) {
    // The text is complete before the file is opened, because trunc empties an existing file: a
    // number that cannot be formatted then leaves the old file as it was.
    const std::string text = WriteDrawingModel(Model);
    std::ofstream out(File, std::ios::binary | std::ios::trunc);
    if (out)
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // close flushes the buffer, and a full disk may show up at that point, so the stream is tested
    // after it. The same test catches a failed open.
    out.close();
    if (!out)
        throw EDrawingModelError(std::string(kDrawingModelWriteFailed) + PathText(File));
}

TDrawingModel LoadDrawingModelFile(const std::filesystem::path& File) {
    const std::string label = PathText(File);
    std::string text;
    try {
        // Links are followed; directories, devices, pipes and sockets are
        // refused unopened, and nothing past the size limit is read.
        text = ReadInputFile(File);
    } catch (const EInputFileError& Error) {
        // A missing model file has always been one that cannot be opened.
        const char* reason = Error.Problem() == TInputFileProblem::Missing
                                 ? "dosya açılamadı"
                                 : InputFileProblemReason(Error.Problem());
        throw EDrawingModelError(std::string(kDrawingModelReadFailed) + label + ": " + reason);
    }
    // Stays outside the try block: parse errors are already EDrawingModelError with this label and
    // pass through unchanged.
    return ReadDrawingModel(text, label);
}

// Recognises a model file from its first bytes without parsing it. The version number may have any
// value, so an unsupported one still reaches the reader and gets its version message. Unlike the
// reader, it allows no spaces before the magic word. With " 1" and a line feed after that word,
// rest starts at the 1, digits is 1 and the line feed found there makes the answer true.
bool LooksLikeDrawingModel(std::string_view Head) {
    const std::size_t magic = MagicLength(Head);
    if (magic == 0 || Head.size() <= magic + 1 || Head[magic] != ' ')
        return false;
    const std::string_view rest = Head.substr(magic + 1);
    const std::size_t digits = rest.find_first_not_of("0123456789");
    if (digits == 0)
        return false;
    // The version ends the line, or the head was cut short inside it.
    return digits == std::string_view::npos || rest.substr(digits, 1) == "\n" ||
           rest.substr(digits, 2) == "\r\n" || (rest[digits] == '\r' && digits + 1 == rest.size());
}

} // namespace kandilor
