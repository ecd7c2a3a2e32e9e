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

TSheetTable SheetTable(TTextTable Rows, bool HasTotals, std::string RowNoun) {
    TSheetTable table;
    table.Rows = std::move(Rows);
    table.HasTotals = HasTotals;
    table.RowNoun = std::move(RowNoun);
    return table;
}

} // namespace

std::string DateText(int Day, int Month, int Year) {
    char text[40]; // room for any int, which the compiler cannot rule out
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", Day, Month, Year);
    return text;
}

std::string LocalDateText() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (!local)
        throw std::runtime_error("bugünün tarihi bilinmiyor");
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
        WriteOutputFile(PathFromUtf8(name), RenderSheet(content, Options.ReportFormat));
    } catch (const std::exception& error) {
        // The sheet's drawing failing (out of memory) is a failed output as
        // much as the disk refusing it.
        WriteCliError(Err, std::string("tahmin sayfası yazılamadı: ") + error.what());
        return kCliWriteFailed;
    }
    return kCliOk;
}

} // namespace kandilor
