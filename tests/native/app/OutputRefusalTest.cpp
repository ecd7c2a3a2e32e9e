// The one check of an output's name, called directly as the model tool and
// the sheet's further pages call it: which rule refuses a name, in which
// order, and the words kandilor-cli prints for it.

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempFolder.h"
#include "app/cli/CliOutputRefusal.h"

namespace kandilor {
namespace {

namespace fs = std::filesystem;

using TKind = TOutputRefusal::TKind;
using TLookupKind = TOutputLookup::TKind;

class OutputRefusal : public test::TTempFolderTest {};

TEST_F(OutputRefusal, EachRuleRefusesInItsOrderWithItsWords) {
    const std::string drawing = (FFolder / "tabela.svg").string();
    const std::string preview = (FFolder / "onizleme.svg").string();
    const std::string readOnly = (FFolder / "salt.pdf").string();
    std::ofstream(drawing) << "<svg/>";
    std::ofstream(preview) << "<svg/>";
    std::ofstream(readOnly) << "eski";
    fs::permissions(readOnly, fs::perms::owner_read);
    fs::create_hard_link(drawing, FFolder / "kopya.svg");
    fs::create_symlink("yok.pdf", FFolder / "bos.pdf");
    fs::create_directory(FFolder / "klasor");
    const std::vector<TTakenOutput> taken{{"--preview", preview}};

    struct TCase {
        std::string Name;
        std::optional<std::string> Drawing;
        TKind Kind;
        TLookupKind Lookup;
        std::string Why;   // after "--report <name>: "; empty when it may be written
        bool Whole = true; // false: the system's reason may follow
    } const cases[] = {
        {drawing, drawing, TKind::Drawing, TLookupKind::Missing, "okunan çizimin üzerine yazılmaz"},
        // A hard link is the drawing too.
        {(FFolder / "kopya.svg").string(), drawing, TKind::Drawing, TLookupKind::Missing,
         "okunan çizimin üzerine yazılmaz"},
        // The preview's file, spelt another way.
        {(FFolder / "." / "onizleme.svg").string(), drawing, TKind::Taken, TLookupKind::Missing,
         "--preview dosyasıyla aynı"},
        // The drawing is found before the outputs taken.
        {preview, preview, TKind::Drawing, TLookupKind::Missing, "okunan çizimin üzerine yazılmaz"},
        {(FFolder / "klasor").string(), drawing, TKind::Unfit, TLookupKind::NotRegular,
         "sıradan bir dosya değil, üzerine yazılmaz"},
        {readOnly, drawing, TKind::Unfit, TLookupKind::ReadOnly,
         "salt okunur bir dosya, üzerine yazılmaz", false},
        {(FFolder / "bos.pdf").string(), drawing, TKind::Unfit, TLookupKind::DanglingLink,
         "sembolik bağlantının gösterdiği dosya yok (yok.pdf); bağlantı bir dosyayla "
         "değiştirilmez"},
        // Without a drawing (the live selection) only the other rules apply.
        {drawing, std::nullopt, TKind::None, TLookupKind::Regular, ""},
        {(FFolder / "yeni.pdf").string(), drawing, TKind::None, TLookupKind::Missing, ""},
    };
    for (const TCase& c : cases) {
        const TOutputRefusal refusal = CheckOutputName(c.Name, c.Drawing, taken);
        EXPECT_EQ(refusal.Kind, c.Kind) << c.Name;
        EXPECT_EQ(refusal.Lookup.Kind, c.Lookup) << c.Name;
        EXPECT_EQ(refusal.TakenBy, c.Kind == TKind::Taken ? "--preview" : "") << c.Name;
        const std::string text = OutputRefusalText("--report", c.Name, refusal);
        const std::string expected = c.Why.empty() ? "" : "--report " + c.Name + ": " + c.Why;
        if (c.Whole)
            EXPECT_EQ(text, expected);
        else
            EXPECT_EQ(text.rfind(expected, 0), 0u) << text;
    }
}

} // namespace
} // namespace kandilor
