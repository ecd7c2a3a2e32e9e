#include "app/cli/ReportFile.h"

#include <ctime>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "app/cli/CliMessage.h"
#include "app/cli/CliOutputRefusal.h"
#include "app/cli/OutputFile.h"
#include "app/cli/Utf8Path.h"
#include "preview/SheetFiles.h"

namespace kandilor {

namespace {

// Whether the name of a further page may be written: not the drawing, not
// the preview, replaceable as every output must be. Err gets the reason.
bool PageNameAllowed(const TCliOptions& Options, const std::string& Name, std::ostream& Err) {
    const std::string named = "--report " + Name;
    const std::filesystem::path path = PathFromUtf8(Name);
    if (Options.Drawing && IsSameFile(PathFromUtf8(*Options.Drawing), path)) {
        WriteCliError(Err, named + ": okunan çizimin üzerine yazılmaz");
        return false;
    }
    if (Options.PreviewFile && SameOutput(PathFromUtf8(*Options.PreviewFile), path)) {
        WriteCliError(Err, named + ": --preview dosyasıyla aynı");
        return false;
    }
    return RefuseOutputName("--report", Name, Err) == kCliOk;
}

TSheetHeading HeadingOf(const TCliOptions& Options) {
    TSheetHeading heading;
    heading.Firm = Options.Heading.Firm.value_or("");
    heading.Customer = Options.Heading.Customer.value_or("");
    heading.Job = Options.Heading.Job.value_or("");
    return heading;
}

} // namespace

std::string LocalDateText() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local)
        throw std::runtime_error("bugünün tarihi bilinmiyor");
    return DateText(local->tm_mday, local->tm_mon + 1, local->tm_year + 1900);
}

int WriteReportFile(const TCliOptions& Options, const TCliPlatform& Platform,
                    const TCorelSelection& Selection, const TInputTexts& Texts,
                    const TRecalcResult& Result, const TEstimate& Estimate,
                    std::string_view DecimalSeparator, std::ostream& Err) {
    if (!Options.ReportFile)
        return kCliOk;
    const std::string& name = *Options.ReportFile;
    std::vector<std::string> files;
    try {
        const std::string date = Platform.Today ? Platform.Today() : LocalDateText();
        const TSheetContent content = SheetContentOf(Selection, Texts, Result, Estimate,
                                                     DecimalSeparator, date, HeadingOf(Options));
        files = RenderSheetFiles(content, Options.ReportFormat);
    } catch (const std::exception& error) {
        // The sheet's drawing failing (out of memory) is a failed output as
        // much as the disk refusing it.
        WriteCliError(Err, std::string("tahmin sayfası yazılamadı: ") + error.what());
        return kCliWriteFailed;
    }
    // Every page's name is checked before the first is written, so a
    // refused page leaves no sheet half replaced.
    for (std::size_t page = 2; page <= files.size(); ++page) {
        std::ostringstream why;
        if (!PageNameAllowed(Options, SheetPageFileName(name, page), why)) {
            Err << why.str();
            WriteCliError(Err, "tahmin sayfası yazılamadı: " + std::to_string(files.size()) +
                                   " sayfanın hiçbiri yazılmadı");
            return kCliWriteFailed;
        }
    }
    for (std::size_t page = 1; page <= files.size(); ++page) {
        const std::string pageName = SheetPageFileName(name, page);
        try {
            WriteOutputFile(PathFromUtf8(pageName), files[page - 1]);
        } catch (const std::exception& error) {
            WriteCliError(Err, "tahmin sayfası yazılamadı: " + pageName + ": " + error.what());
            return kCliWriteFailed;
        }
    }
    return kCliOk;
}

} // namespace kandilor
