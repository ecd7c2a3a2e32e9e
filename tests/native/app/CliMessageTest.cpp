// The one escaping of kandilor-cli's messages: whatever bytes a name holds,
// it prints on one line, sends no control to the terminal, and keeps every
// well-formed character that is not a control.

#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/cli/CliMessage.h"

namespace kandilor {
namespace {

TEST(CliMessage, ControlsAndStrayBytesAreEscapedTextIsKept) {
    struct TCase {
        std::string In;
        std::string Shown;
    } const cases[] = {
        {"Tabela.svg", "Tabela.svg"},
        {"Çorba · 1180,0 × 380,0 mm — ’…", "Çorba · 1180,0 × 380,0 mm — ’…"},
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {std::string("nul\0x", 5), "nul\\x00x"},
        {"\x1b[2J\x07\x7f", "\\x1b[2J\\x07\\x7f"},
        {"\xc2\x80\xc2\x9b\xc2\x9f", "\\xc2\\x80\\xc2\\x9b\\xc2\\x9f"}, // C1, in UTF-8
        {"\xc2\xa0\xc2\xbf", "\xc2\xa0\xc2\xbf"},                       // the first after C1
        {"\x9b"
         "31m",
         "\\x9b31m"}, // an 8-bit CSI
        {"tabela-\xff.svg \xed\xa0\x80", "tabela-\\xff.svg \\xed\\xa0\\x80"},
        {"\xc3", "\\xc3"}, // cut short
        {"C:\\Tabela\\a.svg", "C:\\Tabela\\a.svg"},
        {"😀", "😀"},
        // Direction overrides and isolates would turn the rest of the line.
        {"tabela\u202Egvs.exe", "tabela\\u202egvs.exe"},
        {"\u2066a\u2069 \u200F", "\\u2066a\\u2069 \\u200f"},
        // A line separator would break the message; invisible ones make two
        // names look alike. A joiner inside a word is left alone.
        {"a\u2028b\u2029c", "a\\u2028b\\u2029c"},
        {"\uFEFFtabela\u200B.svg\u00AD", "\\ufefftabela\\u200b.svg\\u00ad"},
        {"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645",
         "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TerminalText(c.In), c.Shown) << c.Shown;
}

TEST(CliMessage, OneMessageIsOneLineWithTheProgramsName) {
    std::ostringstream err;
    WriteCliError(err, "--preview a\nb.svg: dosyaya ulaşılamıyor");
    WriteProgramLine(err, "kandilor-drawing-model", "x\x1b");
    EXPECT_EQ(err.str(), "kandilor-cli: --preview a\\nb.svg: dosyaya ulaşılamıyor\n"
                         "kandilor-drawing-model: x\\x1b\n");
}

} // namespace
} // namespace kandilor
