#include "app/cli/ReportFile.h"

#include <ctime>
#include <filesystem>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "app/cli/CliMessage.h"
#include "app/cli/CliOutputRefusal.h"
#include "app/cli/OutputFile.h"
#include "app/cli/Utf8Path.h"
#include "preview/SheetFiles.h"

namespace kandilor {

namespace {

// Where a page's picture ends up: its name, or the file a symbolic link of
// that name leads to, spelt one way.
std::filesystem::path WrittenAt(const std::string& Name) {
    const std::filesystem::path target = LookUpOutput(PathFromUtf8(Name)).Target;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(target, error);
    if (error)
        return target;
    const std::filesystem::path canonical = std::filesystem::weakly_canonical(absolute, error);
    return error ? absolute : canonical;
}

// Whether the name of a further page may be written: under the rules of
// every output, with the preview taken, and not an earlier page's file (a
// link "teklif-2.png" to "teklif.png" would have the second page replace
// the first). Written maps where each earlier page ends up to its number;
// Err gets the reason.
bool PageNameAllowed(const TCliOptions& Options, const std::string& Name,
                     std::map<std::filesystem::path, std::size_t>& Written, std::ostream& Err) {
    std::vector<TTakenOutput> taken;
    if (Options.PreviewFile)
        taken.push_back({"--preview", *Options.PreviewFile});
    if (const TOutputRefusal refusal = CheckOutputName(Name, Options.Drawing, taken);
        refusal.Kind != TOutputRefusal::TKind::None) {
        WriteCliError(Err, OutputRefusalText("--report", Name, refusal));
        return false;
    }
    const auto [earlier, added] = Written.emplace(WrittenAt(Name), Written.size() + 1);
    if (!added) {
        WriteCliError(Err, "--report " + Name + ": " + std::to_string(earlier->second) +
                               ". sayfayla aynı dosya");
        return false;
    }
    return true;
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
    std::map<std::filesystem::path, std::size_t> written{{WrittenAt(name), 1}};
    for (std::size_t page = 2; page <= files.size(); ++page) {
        std::ostringstream why;
        if (!PageNameAllowed(Options, SheetPageFileName(name, page), written, why)) {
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
