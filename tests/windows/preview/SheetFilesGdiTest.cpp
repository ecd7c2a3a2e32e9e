// The estimate sheet's files as Windows writes them: a PNG picture of A4 at
// 150 dots per inch for every page the layout makes, drawn where the layout
// put things; a PDF only where Windows' own PDF printer is installed, with
// the sentence that says so where it is not.
#include <windows.h>

#include <winspool.h>

#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "preview/SheetFiles.h"
#include "preview/SheetLayout.h"
#include "preview/win32/SheetGdi.h"
#include "tests/native/preview/SamplePlan.h"
#include "tests/windows/preview/PngChunks.h"
#include "tests/windows/preview/WicDecode.h"
#include "win32/GdiOwners.h"
#include "win32/UniqueHandle.h"

namespace kandilor {
namespace {

constexpr TColor kWhite{0xFF, 0xFF, 0xFF};

// A sheet whose letter table runs on over further pages, with every kind
// of text the sheet sets (Turkish letters, the typographic signs) and the
// sample plan as its preview.
TSheetContent LongContent() {
    TSheetContent c;
    c.Title = kSheetTitle;
    c.DocumentName = "Çiçekçi tabelası.cdr";
    c.Date = "18.12.2026";
    c.Heading = {"Işıklı Tabela Atölyesi", "Gül Çiçekçilik", "Cephe harfleri"};
    c.Inputs = {{"LED tipi", "Modül, 12 V"}, {"Modül aralığı", "100 mm"}};
    c.Summary = {{"Toplam modül", "1.234 adet"}, {"Toplam yük", "888,48 W"}};
    c.Preview = test::SamplePlan("DejaVu Sans");
    c.PreviewWidth = test::kSampleWidth;
    c.PreviewHeight = test::kSampleHeight;
    c.PreviewTitle = "Yerleşim önizlemesi";
    c.SelectionText = "Seçim: 24 harf · 1.180 × 420 mm";
    c.QuantityText = "1.234 adet";
    c.PowerText = "12 V · 888,48 W — 2 × 600 W trafo";
    c.StatusText = "Tahmin, seçimin dış hatlarından yapıldı.";
    c.LettersHeading = "Harfler";
    c.Letters.HasTotals = true;
    c.Letters.Rows.push_back({"No", "Harf", "Adet", "Yük"});
    for (int i = 1; i <= 160; ++i)
        c.Letters.Rows.push_back({std::to_string(i), "Ğ" + std::to_string(i), "12", "8,64 W"});
    c.Letters.Rows.push_back({"Toplam", "", "1.920", "1.382,40 W"});
    return c;
}

TSheetDocument LaidOutForPng(const TSheetContent& Content) {
    const TMemoryDc dc = CreateMemoryDc(nullptr);
    TGdiSheetMeasure measure(dc.Get(), 150.0 / 72.0);
    return LayOutSheet(Content, measure);
}

TEST(SheetFilesGdi, PngIsOnePictureOfA4PerPage) {
    const TSheetContent content = LongContent();
    const TSheetDocument document = LaidOutForPng(content);
    ASSERT_GE(document.Pages.size(), 2u) << "the table was meant to run on";
    EXPECT_EQ(SheetFormatUnavailable(TSheetFormat::Png), "");
    const std::vector<std::string> files = RenderSheetFiles(content, TSheetFormat::Png);
    ASSERT_EQ(files.size(), document.Pages.size());

    const test::TTestCom com;
    for (std::size_t page = 0; page < files.size(); ++page) {
        const test::TPngInfo info = test::ReadPngInfo(files[page]);
        ASSERT_TRUE(info.Valid) << "page " << page + 1 << ": " << info.Problem;
        EXPECT_EQ(info.Width, static_cast<std::uint32_t>(kSheetPngWidth));
        EXPECT_EQ(info.Height, static_cast<std::uint32_t>(kSheetPngHeight));
        EXPECT_TRUE(info.HasResolution && info.ResolutionUnit == 1 &&
                    info.PixelsPerUnitX == info.PixelsPerUnitY && info.PixelsPerUnitX >= 5905 &&
                    info.PixelsPerUnitX <= 5906)
            << "page " << page + 1 << " is not 150 dots per inch";

        test::TDecoded picture;
        test::Decode(files[page], picture);
        ASSERT_EQ(picture.Width, static_cast<UINT>(kSheetPngWidth));
        // The margins are white, and the page holds text.
        EXPECT_EQ(test::DecodedAt(picture, 5, 5), kWhite);
        EXPECT_EQ(test::DecodedAt(picture, kSheetPngWidth - 5, kSheetPngHeight - 5), kWhite);
        std::size_t inked = 0;
        for (std::size_t i = 0; i + 2 < picture.Pixels.size(); i += 3)
            if (picture.Pixels[i] < 0x80 && picture.Pixels[i + 1] < 0x80 &&
                picture.Pixels[i + 2] < 0x80)
                ++inked;
        EXPECT_GT(inked, 2000u) << "page " << page + 1 << " has hardly any dark ink";
    }

    // The first page's preview is where the layout put it: the sample's
    // probes, through the box's scale, at 150 dots per inch.
    const TSheetPreviewOp* box = nullptr;
    for (const TSheetOp& op : document.Pages[0].Ops)
        if (const auto* preview = std::get_if<TSheetPreviewOp>(&op))
            box = preview;
    ASSERT_NE(box, nullptr) << "the first page has no preview";
    test::TDecoded first;
    test::Decode(files[0], first);
    ASSERT_EQ(first.Width, static_cast<UINT>(kSheetPngWidth));
    const double scale = box->Width / test::kSampleWidth;
    const auto pixel = [](double Points) {
        return static_cast<UINT>(std::lround(Points * 150.0 / 72.0));
    };
    for (const test::TSampleProbe& probe : test::SampleProbes()) {
        const TColor seen = test::DecodedAt(first, pixel(box->Left + (probe.X + 0.5) * scale),
                                            pixel(box->Top + (probe.Y + 0.5) * scale));
        EXPECT_TRUE(test::Near(seen, probe.Color, 24))
            << probe.What << ": " << seen << ", not " << probe.Color;
    }
}

// Whether this machine has Windows' PDF printer, asked of the spooler here
// as the sheet's files must ask it.
bool HasPdfPrinter() {
    DWORD needed = 0;
    DWORD count = 0;
    EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed,
                  &count);
    if (needed == 0)
        return false;
    std::vector<std::uint64_t> buffer(needed / 8 + 1);
    if (!EnumPrintersW(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4,
                       reinterpret_cast<BYTE*>(buffer.data()),
                       static_cast<DWORD>(buffer.size() * 8), &needed, &count))
        return false;
    const auto* printers = reinterpret_cast<const PRINTER_INFO_4W*>(buffer.data());
    for (DWORD i = 0; i < count; ++i)
        if (std::wstring(printers[i].pPrinterName) == L"Microsoft Print to PDF")
            return true;
    return false;
}

// The files the sheet may leave in the user's temporary folder.
std::size_t TemporaryFilesLeft() {
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
    EXPECT_GT(length, 0u);
    WIN32_FIND_DATAW found{};
    const std::wstring pattern = std::wstring(folder, length) + L"kdl*.tmp";
    using TSearch = TUniqueHandle<HANDLE, &FindClose, &InvalidHandleValue>;
    const TSearch search(FindFirstFileW(pattern.c_str(), &found));
    if (!search)
        return 0;
    std::size_t count = 1;
    while (FindNextFileW(search.Get(), &found))
        ++count;
    return count;
}

TEST(SheetFilesGdi, PdfComesFromWindowsPdfPrinterOnly) {
    const std::string unavailable = SheetFormatUnavailable(TSheetFormat::Pdf);
    const std::size_t leftBefore = TemporaryFilesLeft();
    if (!HasPdfPrinter()) {
        EXPECT_EQ(unavailable,
                  "PDF için Windows’un “Microsoft Print to PDF” yazıcısı bu bilgisayarda yok: "
                  "tahmin sayfasını PNG olarak yazın (--report teklif.png) ya da Kandilor "
                  "penceresinden yazdırın.");
        try {
            RenderSheetFiles(LongContent(), TSheetFormat::Pdf);
            ADD_FAILURE() << "a PDF without the printer";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(
                std::string(error.what()).rfind("“Microsoft Print to PDF” ile PDF yazılamadı: ", 0),
                0u)
                << error.what();
        }
    } else {
        EXPECT_EQ(unavailable, "");
        const std::vector<std::string> files = RenderSheetFiles(LongContent(), TSheetFormat::Pdf);
        ASSERT_EQ(files.size(), 1u) << "one PDF with every page";
        EXPECT_EQ(files[0].rfind("%PDF-", 0), 0u);
    }
    EXPECT_EQ(TemporaryFilesLeft(), leftBefore) << "a temporary file was left behind";
}

} // namespace
} // namespace kandilor
