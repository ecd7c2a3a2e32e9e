#include "preview/SheetContent.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <variant>

#include "estimate/NumberFormat.h"
#include "estimate/NumberRead.h"
#include "geometry/InteriorPoint.h"

namespace kandilor {

namespace {

constexpr const char* kNotEntered = "girilmedi";

bool IsDigit(char C) {
    return C >= '0' && C <= '9';
}

// Every run of four or more digits of a whole part grouped by three, as
// Turkish writes large numbers ("1.180,0", "7.500 × 400 W"); the digits
// after a decimal separator stay as they are.
std::string GroupNumbers(const std::string& Text, std::string_view DecimalSeparator) {
    const char mark = DecimalSeparator == "." ? ',' : '.';
    std::string out;
    for (std::size_t i = 0; i < Text.size();) {
        if (!IsDigit(Text[i])) {
            out += Text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < Text.size() && IsDigit(Text[end]))
            ++end;
        const std::size_t mark0 = DecimalSeparator.size();
        const bool fraction = mark0 > 0 && i >= mark0 + 1 &&
                              Text.compare(i - mark0, mark0, DecimalSeparator) == 0 &&
                              IsDigit(Text[i - mark0 - 1]);
        for (std::size_t d = i; d < end; ++d) {
            if (!fraction && d > i && (end - d) % 3 == 0)
                out += mark;
            out += Text[d];
        }
        i = end;
    }
    return out;
}

TSheetTable GroupedTable(TTextTable Rows, bool HasTotals, std::string_view DecimalSeparator) {
    TSheetTable table;
    for (std::size_t r = 1; r < Rows.size(); ++r)
        for (std::string& cell : Rows[r])
            cell = GroupNumbers(cell, DecimalSeparator);
    table.Rows = std::move(Rows);
    table.HasTotals = HasTotals;
    return table;
}

std::string Measure(double Value, std::string_view Unit, std::string_view DecimalSeparator) {
    return GroupNumbers(FormatGeneral(Value, DecimalSeparator), DecimalSeparator) + ' ' +
           std::string(Unit);
}

std::string PitchText(const std::string& Typed, std::string_view DecimalSeparator) {
    double value = 0;
    if (!TryReadNumber(Typed, value) || !(value > 0))
        return kNotEntered;
    return Measure(value, "mm", DecimalSeparator);
}

std::vector<TSheetFact> InputFacts(const TInputTexts& Texts, const TEstimate& Estimate,
                                   std::string_view DecimalSeparator) {
    std::vector<TSheetFact> facts;
    const std::optional<TLedProfile> profile = ProfileAt(Texts.Profile);
    facts.push_back({"LED tipi", profile ? std::string(profile->Text) : kNotEntered});
    const TModeInputs reads = InputsForMode(Estimate.Mode);
    if (reads.ModulePitchEnabled)
        facts.push_back({"Modül aralığı", PitchText(Texts.ModulePitch, DecimalSeparator)});
    if (reads.RowPitchEnabled)
        facts.push_back({"Sıra aralığı", PitchText(Texts.RowPitch, DecimalSeparator)});
    const TProductValues product = ReadProductValues(Texts.Voltage, Texts.Watts, Texts.Reserve);
    facts.push_back({"Ürün voltajı", product.HasVoltage
                                         ? Measure(product.Voltage, "V DC", DecimalSeparator)
                                         : kNotEntered});
    facts.push_back({"Tüketim", product.HasConsumption
                                    ? Measure(product.Consumption,
                                              Estimate.Mode == lmModule ? "W / modül" : "W / m",
                                              DecimalSeparator)
                                    : kNotEntered});
    facts.push_back(
        {"Kapasite payı", product.HasReserve
                              ? '%' + GroupNumbers(FormatGeneral(product.Reserve, DecimalSeparator),
                                                   DecimalSeparator)
                              : kNotEntered});
    return facts;
}

// "2 × 150 W + 1 × 60 W, 12 V DC": every supply to buy, by rating, as
// the plan's heading sums them, its numbers grouped.
std::string SuppliesToBuy(const TEstimate& Estimate, std::string_view DecimalSeparator) {
    return GroupNumbers(PlanSummary(*Estimate.Plan, DecimalSeparator), DecimalSeparator) + ", " +
           Measure(Estimate.Voltage, "V DC", DecimalSeparator);
}

std::vector<TSheetFact> SummaryFacts(const TRecalcResult& Result, const TEstimate& Estimate,
                                     std::string_view DecimalSeparator) {
    std::vector<TSheetFact> facts;
    const double quantity = Estimate.Mode == lmModule ? static_cast<double>(Result.Layout.Modules)
                                                      : Result.Layout.Meters;
    // The quantity as the window's own line gives it, metres to the
    // millimetre, so the two never read differently on one page.
    if (Estimate.Mode == lmModule)
        facts.push_back(
            {"LED modül", FormatGroupedInteger(Result.Layout.Modules, DecimalSeparator) + " adet"});
    else
        facts.push_back({Estimate.Mode == lmStrip ? "Şerit LED" : "Neon / hortum LED",
                         GroupNumbers(FormatFixed(Result.Layout.Meters, 3, DecimalSeparator),
                                      DecimalSeparator) +
                             " m"});
    if (Estimate.HasConsumption) {
        const double load =
            static_cast<double>(static_cast<long double>(quantity) * Estimate.Consumption);
        facts.push_back(
            {"Toplam yük",
             GroupNumbers(FormatFixed(load, 2, DecimalSeparator), DecimalSeparator) + " W"});
    } else {
        facts.push_back({"Toplam yük", "ürünün tüketimi girilmedi"});
    }
    if (Estimate.Plan)
        facts.push_back({"Alınacak trafolar", SuppliesToBuy(Estimate, DecimalSeparator)});
    else if (!Estimate.PlanMessage.empty())
        facts.push_back({"Alınacak trafolar", Estimate.PlanMessage});
    else
        facts.push_back({"Alınacak trafolar", "ürünün voltajı, tüketimi ve kapasite payı "
                                              "girildiğinde hesaplanır"});
    return facts;
}

// How the plan was made, in words a customer reads: no method names.
std::string PlanSentence(const TEstimate& Estimate) {
    const TSupplyPlan& plan = *Estimate.Plan;
    std::string text =
        plan.Method == TPlanMethod::Exact
            ? "Bu plan en az sayıda trafoyu, bunlar arasından da en küçük toplam gücü seçer."
            : "Harf sayısı çok olduğu için plan hızlı bir yolla yapıldı; daha az trafo ile de "
              "kurulabilir.";
    if (const std::string note = PlanSplitNote(plan); !note.empty())
        text += ' ' + note;
    if (!Estimate.PowerRoundingNote.empty())
        text += ' ' + Estimate.PowerRoundingNote;
    return text;
}

// The box of Bounds in the preview's pixels, or nothing when undrawable.
std::optional<TScreenRect> BoxOf(const TPreviewFit& Fit, const TBoundsMm& Bounds) {
    const std::optional<TScreenPoint> a = Fit.MapPoint(Bounds.Left, Bounds.Top);
    const std::optional<TScreenPoint> b = Fit.MapPoint(Bounds.Right, Bounds.Bottom);
    if (!a || !b)
        return std::nullopt;
    return TScreenRect{a->X, a->Y, b->X, b->Y};
}

bool Overlap(const TBoundsMm& A, const TBoundsMm& B) {
    return A.Left < B.Right && B.Left < A.Right && A.Bottom < B.Top && B.Bottom < A.Top;
}

// The work of keeping numbers off other letters, in boxes compared and
// points of other letters scanned across: a pile of thousands of letters
// on one spot, or tens of thousands in a column, would have every letter
// compared and scanned with nearly all the others, for minutes to hours.
// Past it, a number keeps out of its own letter's counters and of the
// letters met so far only; every letter still gets its number.
constexpr std::size_t kLabelWorkBudget = 20'000'000;
// A point of another letter is met on each of the few dozen lines across
// the letter that the search for room for its number tries.
constexpr std::size_t kWorkPerHolePoint = 50;

// Each letter's number at a point of its own area: inside its body, out of
// its counters and of the other letters lying on it, as many as the work
// budget meets.
std::vector<TSheetLabel> LetterLabels(const TCorelSelection& Selection, const TEstimate& Estimate,
                                      const TPreviewFit& Fit) {
    std::vector<TSheetLabel> labels;
    const auto contourOf = [&](std::size_t Shape, std::size_t Contour) -> const TContour* {
        if (Shape >= Selection.Drawing.size() || Contour >= Selection.Drawing[Shape].size())
            return nullptr;
        return &Selection.Drawing[Shape][Contour];
    };
    // Letters by the left edge of their box, so the letters lying on one
    // are found without looking at all of them.
    std::vector<std::size_t> byLeft(Estimate.Letters.size());
    for (std::size_t i = 0; i < byLeft.size(); ++i)
        byLeft[i] = i;
    std::sort(byLeft.begin(), byLeft.end(), [&](std::size_t A, std::size_t B) {
        return Estimate.Letters[A].Bounds.Left < Estimate.Letters[B].Bounds.Left;
    });
    std::size_t work = 0;
    for (std::size_t i = 0; i < Estimate.Letters.size(); ++i) {
        const TLedLetter& letter = Estimate.Letters[i];
        const TContour* body = contourOf(letter.Shape, letter.Contour);
        if (!body)
            continue;
        TPointMm at;
        if (Estimate.Mode == lmPath) {
            at = PathMidpoint(*body);
        } else {
            std::vector<const TContour*> holes;
            for (std::size_t c : letter.Counters)
                if (const TContour* counter = contourOf(letter.Shape, c))
                    holes.push_back(counter);
            for (std::size_t j : byLeft) {
                if (work > kLabelWorkBudget)
                    break;
                ++work;
                const TLedLetter& other = Estimate.Letters[j];
                if (other.Bounds.Left >= letter.Bounds.Right)
                    break;
                if (j == i || !Overlap(letter.Bounds, other.Bounds))
                    continue;
                if (const TContour* otherBody = contourOf(other.Shape, other.Contour)) {
                    holes.push_back(otherBody);
                    work += otherBody->Points.size() * kWorkPerHolePoint;
                }
            }
            at = InteriorPoint(*body, holes);
        }
        const std::optional<TScreenPoint> anchor = Fit.MapPoint(at.X, at.Y);
        const std::optional<TScreenRect> box = BoxOf(Fit, letter.Bounds);
        if (!anchor || !box)
            continue;
        labels.push_back({anchor->X + 0.5, anchor->Y + 0.5, *box, std::to_string(i + 1)});
    }
    return labels;
}

} // namespace

std::string DateText(int Day, int Month, int Year) {
    char text[40]; // room for any int, which the compiler cannot rule out
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", Day, Month, Year);
    return text;
}

TSheetContent SheetContentOf(const TCorelSelection& Selection, const TInputTexts& Texts,
                             const TRecalcResult& Result, const TEstimate& Estimate,
                             std::string_view DecimalSeparator, const std::string& Date,
                             const TSheetHeading& Heading) {
    TSheetContent c;
    c.Title = kSheetTitle;
    c.DocumentName = Selection.DocumentName;
    c.Date = Date;
    c.Heading = Heading;
    c.Inputs = InputFacts(Texts, Estimate, DecimalSeparator);
    c.Summary = SummaryFacts(Result, Estimate, DecimalSeparator);
    c.PreviewWidth = kSheetPreviewWidth;
    c.PreviewHeight = kSheetPreviewHeight;
    c.Preview = PlanPreview(Selection, Result.Layout, Result.HasLayout, Estimate.Mode,
                            c.PreviewWidth, c.PreviewHeight, kSheetPreviewFontFamily);
    if (!Selection.Drawing.empty()) {
        // The fit the plan used, so the numbers sit on the letters drawn.
        const TPreviewFit fit =
            FitPreview(DrawingBounds(Selection.Drawing), c.PreviewWidth, c.PreviewHeight);
        c.Labels = LetterLabels(Selection, Estimate, fit);
    }
    c.PreviewTitle = Result.PreviewTitle;
    c.SelectionText = Result.SelectionText;
    c.QuantityText = Result.QuantityText;
    c.PowerText = Result.PowerText;
    c.StatusText = Result.StatusText;
    c.Notes = Estimate.Notes;

    c.LettersHeading = LettersHeading(Estimate.Mode);
    if (Estimate.Letters.empty()) {
        c.LettersNote = kNoLettersText;
    } else {
        TTextTable letters = LetterTable(Estimate, Result, DecimalSeparator);
        // A letter's watts are its load, not a supply's power.
        for (std::string& header : letters.front())
            if (header == "Güç (W)")
                header = "Yük (W)";
        c.Letters = GroupedTable(std::move(letters), true, DecimalSeparator);
    }

    if (Estimate.Plan) {
        c.PlanHeading = GroupNumbers(PlanHeading(Estimate, DecimalSeparator), DecimalSeparator);
        c.PlanSentence = PlanSentence(Estimate);
        c.Plan = GroupedTable(PlanTable(Estimate, DecimalSeparator), false, DecimalSeparator);
    } else {
        c.PlanMessage = Estimate.PlanMessage;
    }
    return c;
}

TPreviewPlan InSheetFont(TPreviewPlan Plan, const std::string& Family) {
    for (TDrawOp& op : Plan)
        if (auto* text = std::get_if<TDrawTextOp>(&op);
            text && text->Font.Family == kSheetPreviewFontFamily)
            text->Font.Family = Family;
    return Plan;
}

} // namespace kandilor
