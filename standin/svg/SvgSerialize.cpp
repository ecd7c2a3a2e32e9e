/*
 * Stores an SVG document as line-based text and reads it back. TWriter puts tokens on a line with
 * spaces between them, and TReader splits one line at a time into tokens and checks them. The
 * write and read functions mirror each other: optional parts of a shape are left out when they
 * hold nothing and are recognised by keyword, so both sides must keep the same order and number of
 * values. The reader holds one current line that the functions pass along, and its limits count
 * down over the whole document. Bad input ends in an ESvgError that names the source and the line.
 */
#include "standin/svg/SvgSerialize.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>
#include <vector>

#include "standin/svg/SvgErrors.h"

namespace kandilor {

namespace {

// ---- writing ----

class TWriter {
public:
    // Adds the text as it stands, without quotes or escapes, so it must not contain spaces or line
    // breaks; free text belongs in String.
    void Word(std::string_view Text) {
        Separate();
        FOut += Text;
    }

    void Number(double Value) {
        // Refused here because TReader::Number accepts finite values only, so such a file could
        // not be read back.
        if (!std::isfinite(Value)) {
            throw ESvgError(std::string(kSvgModelWriteFailedPrefix) + "sonlu olmayan sayı");
        }
        char buffer[64];
        // Without a precision, to_chars writes the shortest text that from_chars turns back into
        // the same double, independent of the locale. That fits easily into 64 characters.
        const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, Value);
        Word(std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
    }

    void Integer(long long Value) { Word(std::to_string(Value)); }

    // Control characters are escaped so that a string never breaks its line, since the reader
    // splits at line ends before it looks at quotes. Byte 7 becomes \x07; bytes from 0x80 up, such
    // as those of UTF-8 letters, pass unchanged.
    void String(std::string_view Text) {
        Separate();
        FOut += '"';
        for (char c : Text) {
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
            default:
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    static constexpr char kHex[] = "0123456789ABCDEF";
                    const auto byte = static_cast<unsigned char>(c);
                    FOut += "\\x";
                    FOut += kHex[byte >> 4];
                    FOut += kHex[byte & 0xF];
                } else {
                    FOut += c;
                }
            }
        }
        FOut += '"';
    }

    void Point(const TSvgPoint& Value) {
        Number(Value.X);
        Number(Value.Y);
    }

    void EndLine() {
        FOut += '\n';
        FLineStart = true;
    }

    // Moves the text out, so it is the last call on a writer.
    std::string Take() { return std::move(FOut); }

private:
    void Separate() {
        if (!FLineStart) {
            FOut += ' ';
        }
        FLineStart = false;
    }

    std::string FOut;
    bool FLineStart = true;
};

// Counts come before the items they count, so the reader knows how many lines follow. One open
// line from (0,0) to (5,0) gives "curve 1", "subpath 0 0 0 1" and "L 5 0".
void WriteCurve(TWriter& Out, const TSvgCurve& Curve) {
    Out.Word("curve");
    Out.Integer(static_cast<long long>(Curve.SubPaths.size()));
    Out.EndLine();
    for (const TSvgSubPath& subPath : Curve.SubPaths) {
        Out.Word("subpath");
        Out.Integer(subPath.Closed ? 1 : 0);
        Out.Point(subPath.Start);
        Out.Integer(static_cast<long long>(subPath.Segments.size()));
        Out.EndLine();
        for (const TSvgSegment& segment : subPath.Segments) {
            if (segment.Type == sgCubic) {
                Out.Word("C");
                Out.Point(segment.StartControl);
                Out.Point(segment.EndControl);
            } else {
                // The control points of a straight segment are not stored; the reader leaves them
                // at their defaults.
                Out.Word("L");
            }
            Out.Point(segment.End);
            Out.EndLine();
        }
    }
}

// ReadShape tests for curve, text, bitmap and members once each in this order, so a section
// written elsewhere would not be recognised. Members follow their parent recursively, each as a
// full shape.
void WriteShape(TWriter& Out, const TSvgShape& Shape) {
    Out.Word("shape");
    Out.Integer(Shape.Type);
    Out.String(Shape.Name);
    Out.EndLine();
    if (!Shape.Curve.SubPaths.empty()) {
        WriteCurve(Out, Shape.Curve);
    }
    if (!(Shape.Text == TSvgText{})) {
        const TSvgMatrix& m = Shape.Text.Transform;
        Out.Word("text");
        Out.Integer(static_cast<long long>(Shape.Text.Spans.size()));
        for (double value : {m.A, m.B, m.C, m.D, m.E, m.F}) {
            Out.Number(value);
        }
        Out.EndLine();
        for (const TSvgTextSpan& span : Shape.Text.Spans) {
            Out.Word("span");
            Out.String(span.Content);
            Out.String(span.FontFamily);
            Out.Number(span.FontSize);
            Out.Integer(span.FontWeight);
            Out.Integer(span.Anchor);
            Out.Integer(span.HasX ? 1 : 0);
            Out.Number(span.X);
            Out.Integer(span.HasY ? 1 : 0);
            Out.Number(span.Y);
            Out.Number(span.DX);
            Out.Number(span.DY);
            Out.EndLine();
        }
        // Written even when there are no outlines, as "curve 0", because the reader expects a
        // curve after the spans without testing for it.
        WriteCurve(Out, Shape.Text.Outlines);
    }
    if (!(Shape.Bitmap == TSvgBitmap{})) {
        Out.Word("bitmap");
        for (const TSvgPoint& corner : Shape.Bitmap.Corners) {
            Out.Point(corner);
        }
        Out.EndLine();
    }
    if (!Shape.Members.empty()) {
        Out.Word("members");
        Out.Integer(static_cast<long long>(Shape.Members.size()));
        Out.EndLine();
        for (const TSvgShape& member : Shape.Members) {
            WriteShape(Out, member);
        }
    }
}

// ---- reading ----

struct TToken {
    std::string Text;
    bool Quoted = false;
};

// Holds only a view of the text, which must outlive the reader. No line is loaded at first, so
// NextLine has to run before Keyword, Expect or a value is used. References from Keyword and
// String hold until the next NextLine.
class TReader {
public:
    TReader(std::string_view Text, const std::string& Source) : FText(Text), FSource(Source) {}

    [[noreturn]] void Fail(const std::string& Reason) const {
        throw ESvgError(std::string(kSvgModelReadFailedPrefix) + FSource + ": satır " +
                        std::to_string(FLine) + ": " + Reason);
    }

    // Reads the next line into tokens; the keyword is the first.
    void NextLine();
    const std::string& Keyword() const { return FTokens.front().Text; }
    bool AtEnd() const { return FEnd; }
    void Expect(std::string_view Keyword, std::size_t Arguments) const;

    double Number(std::size_t Index) const;
    long long Integer(std::size_t Index, long long Minimum, long long Maximum) const;
    bool Flag(std::size_t Index) const { return Integer(Index, 0, 1) == 1; }
    const std::string& String(std::size_t Index) const;
    TSvgPoint Point(std::size_t Index) const { return TSvgPoint{Number(Index), Number(Index + 1)}; }

    // Draws on the document's limits.
    void TakeSegments(long long Count) {
        if (static_cast<std::size_t>(Count) > FSegments) {
            Fail("çok fazla eğri parçası");
        }
        FSegments -= static_cast<std::size_t>(Count);
    }
    void TakeShape() {
        if (FShapes == 0) {
            Fail("çok fazla nesne");
        }
        --FShapes;
    }
    void TakeSkipped() {
        if (FSkipped == 0) {
            Fail("çok fazla atlanan öğe");
        }
        --FSkipped;
    }

private:
    std::string_view FText;
    std::string FSource;
    std::size_t FPosition = 0;
    std::size_t FLine = 0;
    bool FEnd = false;
    std::vector<TToken> FTokens;
    std::size_t FSegments = kMaxSvgSegments;
    std::size_t FShapes = kMaxSvgShapes;
    std::size_t FSkipped = kMaxSvgSkipped;
};

void TReader::NextLine() {
    if (FPosition >= FText.size()) {
        // Counts the absent line, so the message names the place where more input was expected.
        ++FLine;
        Fail("dosya erken bitiyor");
    }
    std::size_t end = FText.find('\n', FPosition);
    if (end == std::string_view::npos) {
        end = FText.size();
    }
    std::string_view line = FText.substr(FPosition, end - FPosition);
    // Without a final line break this lands one past the size, which the test at the top also
    // treats as the end.
    FPosition = end + 1;
    ++FLine;
    if (line.ends_with('\r')) {
        line.remove_suffix(1); // a checkout that turned the line ends
    }
    FTokens.clear();
    std::size_t i = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        TToken token;
        // Quotes matter only at the start of a token; inside an unquoted one they are ordinary
        // characters.
        if (line[i] != '"') {
            while (i < line.size() && line[i] != ' ') {
                token.Text += line[i++];
            }
            FTokens.push_back(std::move(token));
            continue;
        }
        token.Quoted = true;
        ++i;
        for (;;) {
            if (i >= line.size()) {
                Fail("kapanmayan metin");
            }
            const char c = line[i++];
            if (c == '"') {
                break;
            }
            if (c != '\\') {
                token.Text += c;
                continue;
            }
            if (i >= line.size()) {
                Fail("kapanmayan metin");
            }
            const char escaped = line[i++];
            switch (escaped) {
            case '"':
            case '\\':
                token.Text += escaped;
                break;
            case 'n':
                token.Text += '\n';
                break;
            case 'r':
                token.Text += '\r';
                break;
            case 't':
                token.Text += '\t';
                break;
            case 'x': {
                unsigned value = 0;
                const char* first = line.data() + i;
                const auto [last, error] = std::from_chars(
                    first, first + std::min<std::size_t>(2, line.size() - i), value, 16);
                // from_chars also stops after a single digit, so the end position is checked to
                // insist on two. "\x0A" gives one byte of value 10, and "\x7" before the closing
                // quote fails.
                if (error != std::errc() || last != first + 2) {
                    Fail("geçersiz kaçış dizisi");
                }
                token.Text += static_cast<char>(value);
                i += 2;
                break;
            }
            default:
                Fail("geçersiz kaçış dizisi");
            }
        }
        FTokens.push_back(std::move(token));
    }
    // Blank lines are refused too. After this test the first token exists and is unquoted, which
    // Keyword and Expect rely on.
    if (FTokens.empty() || FTokens.front().Quoted) {
        Fail("satır bir anahtar sözcükle başlamıyor");
    }
}

// The exact count is what keeps the indexes used afterwards in range. The keyword is token 0, so
// the arguments are numbered from 1.
void TReader::Expect(std::string_view Keyword, std::size_t Arguments) const {
    if (FTokens.front().Text != Keyword) {
        Fail("“" + std::string(Keyword) + "” bekleniyordu, “" + FTokens.front().Text + "” bulundu");
    }
    if (FTokens.size() != Arguments + 1) {
        Fail("“" + std::string(Keyword) + "” satırında değer sayısı yanlış");
    }
}

double TReader::Number(std::size_t Index) const {
    const TToken& token = FTokens[Index];
    double value = 0;
    const char* first = token.Text.data();
    const char* last = first + token.Text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole token must be used up, so "1.5mm" fails. from_chars accepts "inf" and "nan", which
    // is why the finite test is needed as well.
    if (token.Quoted || error != std::errc() || end != last || !std::isfinite(value)) {
        Fail("geçersiz sayı “" + token.Text + "”");
    }
    return value;
}

// Both bounds are included. Callers choose them so that the result can be cast to an enum, a flag
// or a 32-bit integer without leaving its range. "12.0" is refused, as parsing stops at the point.
long long TReader::Integer(std::size_t Index, long long Minimum, long long Maximum) const {
    const TToken& token = FTokens[Index];
    long long value = 0;
    const char* first = token.Text.data();
    const char* last = first + token.Text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    if (token.Quoted || error != std::errc() || end != last || value < Minimum || value > Maximum) {
        Fail("geçersiz tamsayı “" + token.Text + "”");
    }
    return value;
}

const std::string& TReader::String(std::size_t Index) const {
    if (!FTokens[Index].Quoted) {
        Fail("tırnak içinde metin bekleniyordu");
    }
    return FTokens[Index].Text;
}

constexpr long long kMaxCount = std::numeric_limits<std::int32_t>::max();

// Adds the coordinate limit to the finite test that Number already makes.
TSvgPoint CheckedPoint(const TReader& In, std::size_t Index) {
    const TSvgPoint point = In.Point(Index);
    if (std::abs(point.X) > kMaxSvgCoordinate || std::abs(point.Y) > kMaxSvgCoordinate) {
        In.Fail("koordinat sınırın dışında");
    }
    return point;
}

// Expects the "curve" line to be the current one.
TSvgCurve ReadCurve(TReader& In) {
    In.Expect("curve", 1);
    const long long subPaths = In.Integer(1, 0, kMaxCount);
    In.TakeSegments(subPaths); // every sub-path holds a segment
    TSvgCurve curve;
    for (long long i = 0; i < subPaths; ++i) {
        In.NextLine();
        In.Expect("subpath", 4);
        TSvgSubPath subPath;
        subPath.Closed = In.Flag(1);
        subPath.Start = CheckedPoint(In, 2);
        const long long segments = In.Integer(4, 1, kMaxCount);
        // One segment per sub-path was charged above, so only the rest is due. Two sub-paths with
        // 3 and 4 segments cost 2 + 2 + 3 = 7. Charging before the loop stops an excessive count
        // before its segments are read.
        In.TakeSegments(segments - 1);
        for (long long k = 0; k < segments; ++k) {
            In.NextLine();
            TSvgSegment segment;
            if (In.Keyword() == "C") {
                In.Expect("C", 6);
                segment.Type = sgCubic;
                segment.StartControl = CheckedPoint(In, 1);
                segment.EndControl = CheckedPoint(In, 3);
                segment.End = CheckedPoint(In, 5);
            } else {
                In.Expect("L", 2);
                segment.End = CheckedPoint(In, 1);
            }
            subPath.Segments.push_back(segment);
        }
        // An exact comparison works because numbers survive writing and reading unchanged.
        if (subPath.Closed && !(subPath.Segments.back().End == subPath.Start)) {
            In.Fail("kapalı alt yol başladığı noktada bitmiyor");
        }
        curve.SubPaths.push_back(std::move(subPath));
    }
    return curve;
}

// Starts on the shape's own line and ends on the line after the shape.
TSvgShape ReadShape(TReader& In, int Depth) {
    // Top-level shapes come in at depth 1 and members one deeper, so the deepest accepted level is
    // kMaxSvgNesting - 1. This bounds the recursion whatever the file says.
    if (Depth >= kMaxSvgNesting) {
        In.Fail("iç içe geçme sınırı aşıldı");
    }
    In.TakeShape();
    In.Expect("shape", 2);
    TSvgShape shape;
    // The range is checked before the cast. The type does not decide which sections follow; their
    // keywords do.
    shape.Type = static_cast<TSvgShapeType>(In.Integer(1, shRectangle, shGroup));
    shape.Name = In.String(2);
    In.NextLine();
    if (In.Keyword() == "curve") {
        shape.Curve = ReadCurve(In);
        In.NextLine();
    }
    if (In.Keyword() == "text") {
        In.Expect("text", 7);
        const long long spans = In.Integer(1, 0, kMaxCount);
        shape.Text.Transform = TSvgMatrix{In.Number(2), In.Number(3), In.Number(4),
                                          In.Number(5), In.Number(6), In.Number(7)};
        In.TakeSegments(spans); // as the loader counts them
        for (long long i = 0; i < spans; ++i) {
            In.NextLine();
            In.Expect("span", 11);
            TSvgTextSpan span;
            span.Content = In.String(1);
            span.FontFamily = In.String(2);
            span.FontSize = In.Number(3);
            span.FontWeight = static_cast<std::int32_t>(In.Integer(4, 1, 1000));
            span.Anchor = static_cast<TSvgTextAnchor>(In.Integer(5, taStart, taEnd));
            span.HasX = In.Flag(6);
            span.X = In.Number(7);
            span.HasY = In.Flag(8);
            span.Y = In.Number(9);
            span.DX = In.Number(10);
            span.DY = In.Number(11);
            shape.Text.Spans.push_back(std::move(span));
        }
        In.NextLine();
        shape.Text.Outlines = ReadCurve(In);
        In.NextLine();
    }
    if (In.Keyword() == "bitmap") {
        In.Expect("bitmap", 8);
        for (std::size_t i = 0; i < 4; ++i) {
            shape.Bitmap.Corners[i] = CheckedPoint(In, 1 + 2 * i);
        }
        In.NextLine();
    }
    if (In.Keyword() == "members") {
        In.Expect("members", 1);
        // At least one member is required, matching the writer, which leaves the section out when
        // there are none. Each member draws on the shape limit in its own call.
        const long long members = In.Integer(1, 1, kMaxCount);
        In.NextLine();
        for (long long i = 0; i < members; ++i) {
            shape.Members.push_back(ReadShape(In, Depth + 1));
        }
    }
    return shape;
}

} // namespace

std::string WriteSvgModel(const TSvgDocument& Document) {
    TWriter out;
    out.Word(kSvgModelMagic);
    out.Integer(kSvgModelVersion);
    out.EndLine();
    out.Word("document");
    out.String(Document.Name);
    out.Integer(Document.Unit);
    out.Number(Document.PageWidth);
    out.Number(Document.PageHeight);
    out.Integer(static_cast<long long>(Document.Shapes.size()));
    out.Integer(static_cast<long long>(Document.Skipped.size()));
    out.EndLine();
    for (const TSvgShape& shape : Document.Shapes) {
        WriteShape(out, shape);
    }
    for (const TSvgSkippedElement& skipped : Document.Skipped) {
        out.Word("skipped");
        out.String(skipped.Element);
        out.String(skipped.Id);
        out.String(skipped.Reason);
        out.EndLine();
    }
    // The closing line gives the reader something to move to after the last shape or skipped
    // element, and its absence shows that a file was cut short.
    out.Word("end");
    out.EndLine();
    return out.Take();
}

TSvgDocument ReadSvgModel(std::string_view Text, const std::string& SourceName) {
    TReader in(Text, SourceName);
    in.NextLine();
    in.Expect(kSvgModelMagic, 1);
    // Checked before the rest, so a file of another version gets its own message and not a
    // complaint about its layout.
    if (in.Integer(1, 0, kMaxCount) != kSvgModelVersion) {
        in.Fail("desteklenmeyen sürüm");
    }
    in.NextLine();
    in.Expect("document", 6);
    TSvgDocument document;
    document.Name = in.String(1);
    document.Unit = static_cast<std::int32_t>(in.Integer(2, 0, kMaxCount));
    // A factor of 0 marks a unit the program does not support.
    if (MillimetresPerUnit(document.Unit) == 0) {
        in.Fail("desteklenmeyen birim");
    }
    document.PageWidth = in.Number(3);
    document.PageHeight = in.Number(4);
    const long long shapes = in.Integer(5, 0, kMaxCount);
    const long long skipped = in.Integer(6, 0, kMaxCount);
    // From here on the current line is the next unread item: ReadShape leaves it that way, and the
    // loop over skipped elements moves on itself.
    in.NextLine();
    for (long long i = 0; i < shapes; ++i) {
        document.Shapes.push_back(ReadShape(in, 1));
    }
    for (long long i = 0; i < skipped; ++i) {
        in.TakeSkipped();
        in.Expect("skipped", 3);
        document.Skipped.push_back(TSvgSkippedElement{in.String(1), in.String(2), in.String(3)});
        in.NextLine();
    }
    in.Expect("end", 0);
    return document;
}

void SaveSvgModelFile(const std::filesystem::path& File, const TSvgDocument& Document) {
    // The text is complete before the file is opened, so a number that cannot be written throws
    // while an existing file is still untouched.
    const std::string text = WriteSvgModel(Document);
    std::ofstream out(File, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so the test below also catches errors that appear only then,
    // such as a full disk.
    out.close();
    if (!out) {
        throw ESvgError(std::string(kSvgModelWriteFailedPrefix) + SvgPathText(File) +
                        ": dosya yazılamadı");
    }
}

TSvgDocument LoadSvgModelFile(const std::filesystem::path& File) {
    // A million segments take some 60 MB; anything far beyond is no model.
    constexpr std::uintmax_t kMaxModelBytes = 512u * 1024u * 1024u;
    std::error_code error;
    // On failure file_size returns the largest possible value, which would look like a huge file.
    // The error test lets a missing file go on to the open below and get the proper message.
    if (std::filesystem::file_size(File, error) > kMaxModelBytes && !error) {
        throw ESvgError(std::string(kSvgModelReadFailedPrefix) + SvgPathText(File) +
                        ": dosya çok büyük");
    }
    std::ifstream in(File, std::ios::binary);
    if (!in) {
        throw ESvgError(std::string(kSvgModelReadFailedPrefix) + SvgPathText(File) +
                        ": dosya açılamadı");
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        throw ESvgError(std::string(kSvgModelReadFailedPrefix) + SvgPathText(File) +
                        ": dosya okunamadı");
    }
    // The temporary string lives until the call returns, long enough for the reader's view. An
    // empty file opens normally and fails in the first NextLine as ending too early.
    return ReadSvgModel(content.str(), SvgPathText(File));
}

} // namespace kandilor
