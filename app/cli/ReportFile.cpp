#include "app/cli/ReportFile.h"

#include <cstdio>
#include <ctime>
#include <ostream>
#include <stdexcept>
#include <system_error>

#include "app/cli/CliMessage.h"
#include "app/cli/CliOutputRefusal.h"
#include "app/cli/OutputFile.h"
#include "app/cli/Utf8Path.h"
#include "preview/PreviewPlan.h"

namespace kandilor {

namespace {

constexpr const char* kSheetFont = "DejaVu Sans";

bool EndsWithNoCase(std::string_view Text, std::string_view Ending) {
    if (Text.size() < Ending.size())
        return false;
    const std::string_view tail = Text.substr(Text.size() - Ending.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c =
            tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != Ending[i])
            return false;
    }
    return true;
}

// Two output names that would end in the same file: an existing file
// reached both ways, or one path not written yet spelt two ways.
bool SameOutput(const std::filesystem::path& A, const std::filesystem::path& B) {
    if (IsSameFile(A, B))
        return true;
    // Made absolute first: a relative name with nothing of it on disk
    // stays relative in weakly_canonical, and "x.pdf" would not meet
    // "./x.pdf".
    std::error_code errorA;
    std::error_code errorB;
    const std::filesystem::path a =
        std::filesystem::weakly_canonical(std::filesystem::absolute(A, errorA), errorA);
    const std::filesystem::path b =
        std::filesystem::weakly_canonical(std::filesystem::absolute(B, errorB), errorB);
    return !errorA && !errorB && a == b;
}

TSheetTable SheetTable(TTextTable Rows, bool HasTotals, std::string RowNoun) {
    TSheetTable table;
    table.Rows = std::move(Rows);
    table.HasTotals = HasTotals;
    table.RowNoun = std::move(RowNoun);
    return table;
}

} // namespace

std::optional<TSheetFormat> SheetFormatOf(std::string_view FileName) {
    if (EndsWithNoCase(FileName, ".pdf"))
        return TSheetFormat::Pdf;
    if (EndsWithNoCase(FileName, ".png"))
        return TSheetFormat::Png;
    return std::nullopt;
}

int RefuseReportFile(const TCliOptions& Options, std::ostream& Err) {
    if (!Options.ReportFile)
        return kCliOk;
    const std::string& name = *Options.ReportFile;
    if (!SheetRenderingAvailable()) {
        WriteCliError(Err, "--report is not available in this build: it was built without "
                           "cairo, which draws the sheet");
        return kCliUsageError;
    }
    const std::filesystem::path report = PathFromUtf8(name);
    if (Options.Drawing && IsSameFile(PathFromUtf8(*Options.Drawing), report)) {
        WriteCliError(Err, "--report " + name + " would overwrite the drawing being read");
        return kCliUsageError;
    }
    if (Options.PreviewFile && SameOutput(PathFromUtf8(*Options.PreviewFile), report)) {
        WriteCliError(Err, "--report " + name + " is the --preview file too");
        return kCliUsageError;
    }
    return RefuseOutputName("--report", name, Err);
}

std::string DateText(int Day, int Month, int Year) {
    char text[40]; // room for any int, which the compiler cannot rule out
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", Day, Month, Year);
    return text;
}

std::string LocalDateText() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local)
        throw std::runtime_error("the local date is not known");
    return DateText(local->tm_mday, local->tm_mon + 1, local->tm_year + 1900);
}

TSheetContent SheetContentOf(const TCorelSelection& Selection, const TRecalcResult& Result,
                             const TEstimate& Estimate, std::string_view DecimalSeparator,
                             const std::string& Date) {
    TSheetContent c;
    c.Title = kSheetTitle;
    c.DocumentName = Selection.DocumentName;
    c.Date = Date;
    c.PreviewWidth = kSheetPreviewWidth;
    c.PreviewHeight = kSheetPreviewHeight;
    c.Preview = PlanPreview(Selection, Result.Layout, Result.HasLayout, Estimate.Mode,
                            c.PreviewWidth, c.PreviewHeight, kSheetFont);
    if (!Selection.Drawing.empty()) {
        // The fit the plan used, so the numbers sit on the letters drawn.
        const TPreviewFit fit =
            FitPreview(DrawingBounds(Selection.Drawing), c.PreviewWidth, c.PreviewHeight);
        for (std::size_t i = 0; i < Estimate.Letters.size(); ++i) {
            const TBoundsMm& box = Estimate.Letters[i].Bounds;
            const std::optional<TScreenPoint> centre =
                fit.MapPoint((box.Left + box.Right) / 2, (box.Bottom + box.Top) / 2);
            if (centre)
                c.Labels.push_back({centre->X + 0.5, centre->Y + 0.5, std::to_string(i + 1)});
        }
    }
    c.PreviewTitle = Result.PreviewTitle;
    c.SelectionText = Result.SelectionText;
    c.QuantityText = Result.QuantityText;
    c.StatusText = Result.StatusText;
    c.PowerText = Result.PowerText;
    c.Notes = Estimate.Notes;

    const bool paths = Estimate.Mode == lmPath;
    c.LettersHeading = LettersHeading(Estimate.Mode);
    if (Estimate.Letters.empty())
        c.LettersNote = kNoLettersText;
    else
        c.Letters = SheetTable(LetterTable(Estimate, Result, DecimalSeparator), true,
                               paths ? "yol" : "harf");

    if (Estimate.Plan) {
        c.PlanHeading = PlanHeading(Estimate, DecimalSeparator);
        c.PlanMethod = PlanMethodText(*Estimate.Plan);
        if (const std::string note = PlanSplitNote(*Estimate.Plan); !note.empty())
            c.PlanMethod += ' ' + note;
        if (!Estimate.PowerRoundingNote.empty())
            c.PlanMethod += ' ' + Estimate.PowerRoundingNote;
        c.Plan = SheetTable(PlanTable(Estimate, DecimalSeparator), false, "trafo");
    } else {
        c.PlanMessage = Estimate.PlanMessage;
    }
    return c;
}

int WriteReportFile(const TCliOptions& Options, const TCliPlatform& Platform,
                    const TCorelSelection& Selection, const TRecalcResult& Result,
                    const TEstimate& Estimate, std::string_view DecimalSeparator,
                    std::ostream& Err) {
    if (!Options.ReportFile)
        return kCliOk;
    const std::string& name = *Options.ReportFile;
    try {
        const std::string date = Platform.Today ? Platform.Today() : LocalDateText();
        const TSheetContent content =
            SheetContentOf(Selection, Result, Estimate, DecimalSeparator, date);
        const std::optional<TSheetFormat> format = SheetFormatOf(name);
        if (!format)
            throw EOutputFileError(name + ": neither .pdf nor .png");
        WriteOutputFile(PathFromUtf8(name), RenderSheet(content, *format));
    } catch (const std::exception& error) {
        // The sheet's drawing failing (out of memory) is a failed output as
        // much as the disk refusing it.
        WriteCliError(Err, std::string("the estimate sheet could not be written: ") + error.what());
        return kCliWriteFailed;
    }
    return kCliOk;
}

} // namespace kandilor
