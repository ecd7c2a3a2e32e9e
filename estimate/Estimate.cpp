/*
 * Builds the estimate from a recalculation and renders it as aligned plain text or as
 * tab-separated clipboard text. BuildEstimate fills the estimate in stages and returns at the
 * first one whose input is missing, leaving the later fields at their defaults. The rendering
 * functions read those flags and the optional plan to decide which columns and sections appear.
 * Both texts draw on the same tables, headings and method lines, and differ in alignment, line
 * endings and the result lines and notes that only the clipboard gets.
 */
#include "estimate/Estimate.h"

#include <algorithm>
#include <cstdint>

#include "estimate/InputTexts.h"
#include "estimate/NumberFormat.h"
#include "estimate/PowerSupply.h"

namespace kandilor {

namespace {

constexpr const char* kLettersTitle = "Harfler";
constexpr const char* kPathsTitle = "Yollar";
constexpr const char* kModulesHeader = "Modül (adet)";
constexpr const char* kStripHeader = "Şerit (m)";
constexpr const char* kPathHeader = "Uzunluk (m)";
constexpr const char* kTotalRow = "Toplam";
// The doubled percent sign prints one before the number, as Turkish writes it. PlanHeading must
// pass voltage, reserve, summary and total rating in this order, for example "Trafo planı (12 V
// DC, kapasite payı %20): 2 × 100 W + 1 × 60 W = 260 W".
constexpr const char* kPlanHeadingPattern = "Trafo planı (%g V DC, kapasite payı %%%g): %s = %g W";
constexpr const char* kExactMethod =
    "Yöntem: kesin çözüm (en az trafo, eşit sayıda en küçük toplam güç).";
// With letters cut, the search weighs the letters that fit whole and the
// rows of the others; what was cut before it (a row too heavy alone, a path
// into equal lengths) is fixed.
constexpr const char* kExactForRowsMethod =
    "Yöntem: tek parça harfler ve bölünen harflerin sıraları için kesin çözüm (en az trafo, eşit "
    "sayıda en küçük toplam güç).";
constexpr const char* kExactForRowsCutInsideMethod =
    "Yöntem: tek parça harfler ve bölünen harflerin sıraları için kesin çözüm (en az trafo, eşit "
    "sayıda en küçük toplam güç); en büyük trafoya sığmayan sıralar bundan önce kendi içinde "
    "bölündü.";
constexpr const char* kExactForPartsMethod =
    "Yöntem: parçalar için kesin çözüm (en az trafo, eşit sayıda en küçük toplam güç); harfler "
    "bundan önce en büyük trafoya göre bölündü.";
constexpr const char* kHeuristicMethod =
    "Yöntem: yaklaşık çözüm (ilk uyan azalan sıra ve iyileştirme); harf ve parça sayısı kesin "
    "çözüm için fazla.";
// Takes the window's current and rating first, then the current and rating of the calculation
// without noise.
constexpr const char* kPowerRoundingPattern =
    "Trafo satırındaki %.2f A (%.1f W), ondalık değerlerin ikili gösterimindeki küçük fark "
    "yüzünden bir adım yukarı yuvarlandı; tam hesapla %.2f A (%.1f W) yeter.";
constexpr const char* kSplitNote =
    "Bir trafoya sığmayan harfler sıra sıra, gerekirse sıra içinde bölündü.";
constexpr const char* kPathSplitNote = "Bir trafoya sığmayan yollar eşit uzunluklara bölündü.";

double LetterLoad(const TEstimate& E, const TLedLetter& Letter) {
    return E.Mode == lmModule ? static_cast<double>(Letter.Modules) * E.Consumption
                              : Letter.Meters * E.Consumption;
}

std::string Integer(std::size_t Value) {
    return FormatInteger(static_cast<std::int64_t>(Value));
}

// The supplies (numbered from 1) each letter's loads went on.
std::vector<std::vector<std::size_t>> SuppliesOfLetters(const TEstimate& E) {
    // One list per letter even without a plan, so the result can be indexed by letter in either
    // case.
    std::vector<std::vector<std::size_t>> of(E.Letters.size());
    if (!E.Plan)
        return of;
    for (std::size_t s = 0; s < E.Plan->Supplies.size(); ++s)
        for (std::size_t item : E.Plan->Supplies[s].Items) {
            // Two steps of indices: a supply lists positions in the plan's Items, and the item
            // there names the letter. Several parts of one letter can share a supply, so its
            // number is added only once.
            std::vector<std::size_t>& list = of[E.Plan->Items[item].Letter];
            if (std::find(list.begin(), list.end(), s + 1) == list.end())
                list.push_back(s + 1);
        }
    for (auto& list : of)
        std::sort(list.begin(), list.end());
    return of;
}

std::string JoinNumbers(const std::vector<std::size_t>& Numbers) {
    std::string text;
    for (std::size_t n : Numbers) {
        if (!text.empty())
            text += ", ";
        text += Integer(n);
    }
    return text;
}

// Display width in characters: UTF-8 continuation bytes take no column.
std::size_t Columns(const std::string& Text) {
    // "Genişlik" is nine bytes but eight columns, as "ş" takes two bytes. Padding by byte count
    // would shift every row that has such letters.
    return static_cast<std::size_t>(std::count_if(Text.begin(), Text.end(), [](char C) {
        return (static_cast<unsigned char>(C) & 0xC0) != 0x80;
    }));
}

// Columns separated by two spaces; the first (numbers and the totals'
// name) and a last column holding a list left aligned, the others (figures)
// right aligned.
std::string AlignedTable(const TTextTable& Table, bool LastIsList) {
    // All rows are measured before any is written, because a later row can widen a column. The
    // list grows as needed, so rows may differ in length.
    std::vector<std::size_t> widths;
    for (const auto& row : Table)
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (widths.size() <= c)
                widths.push_back(0);
            widths[c] = std::max(widths[c], Columns(row[c]));
        }
    std::string text;
    for (const auto& row : Table) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                line += "  ";
            // Cannot go below zero: the width is the largest Columns value of this column, taken
            // over the same rows.
            const std::string pad(widths[c] - Columns(row[c]), ' ');
            // The last column is that of the longest row. A shorter row's last cell does not count
            // as the list and stays right aligned.
            const bool left = c == 0 || (LastIsList && c + 1 == widths.size());
            line += left ? row[c] + pad : pad + row[c];
        }
        // Left-aligned cells at the end, such as the empty supply cell of the totals row, would
        // otherwise leave blanks behind.
        while (!line.empty() && line.back() == ' ')
            line.pop_back();
        text += line + '\n';
    }
    return text;
}

// Cells are written as they stand, without quoting, so they must hold no tab or line break of
// their own.
std::string Tabbed(const TTextTable& Table) {
    std::string text;
    for (const auto& row : Table) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0)
                text += '\t';
            text += row[c];
        }
        text += "\r\n";
    }
    return text;
}

} // namespace

TEstimate BuildEstimate(const TRecalcInputs& Inputs, const TRecalcResult& Result,
                        const std::vector<double>& Ratings, const TImportNotes& Import) {
    TEstimate e;
    e.Mode = Inputs.Mode;
    // Made before the layout is asked for, because the import's notes are wanted even when there
    // is nothing to estimate.
    e.Notes = DrawingNoteTexts(Result, Inputs.Mode, Import, Inputs.DecimalSeparator);
    if (!Result.HasLayout)
        return e;
    e.Letters = Result.Letters;

    // Read as the recalculation reads them.
    const TProductValues product =
        ReadProductValues(Inputs.VoltageText, Inputs.WattsText, Inputs.ReserveText);
    // Kept before the check for complete inputs: the letter table can show its power column from
    // the consumption alone, while a plan also needs voltage and reserve.
    e.HasConsumption = product.HasConsumption;
    e.Consumption = product.Consumption;
    e.HasPowerInputs = product.Complete();
    if (!e.HasPowerInputs)
        return e;
    e.Voltage = product.Voltage;
    e.Reserve = product.Reserve;
    const double consumption = product.Consumption;
    const double voltage = product.Voltage;
    const double reserve = product.Reserve;

    const double quantity =
        Inputs.Mode == lmModule ? static_cast<double>(Result.Layout.Modules) : Result.Layout.Meters;
    // The negated comparison also catches a quantity that is not a number. PlanMessage stays empty
    // on this way out, so the texts show no plan section at all.
    if (!(quantity > 0) || Ratings.empty())
        return e; // nothing draws power
    // The plan stands where the window sizes a supply, and not beyond.
    const std::optional<TPowerSupply> window =
        SizePowerSupply(quantity, consumption, reserve, voltage);
    if (!window) {
        // The message takes the plan's place: with Plan empty, the texts print it where the plan
        // would stand.
        e.PlanMessage = kPowerOutOfLimitsMessage;
        return e;
    }
    const std::optional<TPowerSupply> exact =
        SizePowerSupplyWithoutNoise(quantity, consumption, reserve, voltage);
    // The note is written only when both calculations succeed and differ in current or rating;
    // otherwise it stays empty and the texts leave its line out.
    if (exact && (exact->Current != window->Current || exact->Rating != window->Rating))
        e.PowerRoundingNote = FormatText(
            kPowerRoundingPattern, {window->Current, window->Rating, exact->Current, exact->Rating},
            Inputs.DecimalSeparator);
    // The plan gets the inputs already checked above, and the load comes from the same layout as
    // the window's supply.
    TSupplyPlanResult plan =
        PlanSupplies(Result.Layout, e.Letters, Inputs.Mode, consumption, reserve, Ratings);
    e.Plan = std::move(plan.Plan);
    e.PlanMessage = std::move(plan.Message);
    return e;
}

TTextTable LetterTable(const TEstimate& Estimate, const TRecalcResult& Result,
                       std::string_view DecimalSeparator) {
    const TEstimate& e = Estimate;
    TTextTable table;
    // The header, each letter's row and the totals row add the optional columns under the same
    // conditions and in the same order. A column added to one must be added to all three, or the
    // cells slip under the wrong heading.
    std::vector<std::string> header{"No", "Nesne", "Genişlik (mm)", "Yükseklik (mm)"};
    header.push_back(e.Mode == lmModule  ? kModulesHeader
                     : e.Mode == lmStrip ? kStripHeader
                                         : kPathHeader);
    if (e.HasConsumption)
        header.push_back("Güç (W)");
    if (e.Plan)
        header.push_back("Trafo");
    table.push_back(header);

    const auto supplies = SuppliesOfLetters(e);
    for (std::size_t l = 0; l < e.Letters.size(); ++l) {
        const TLedLetter& letter = e.Letters[l];
        // Letter and Shape are both zero-based and printed from one: the first letter, with Shape
        // 4, starts its row with "1" and "5".
        std::vector<std::string> row{Integer(l + 1), Integer(letter.Shape + 1),
                                     FormatFixed(letter.Bounds.Width(), 1, DecimalSeparator),
                                     FormatFixed(letter.Bounds.Height(), 1, DecimalSeparator)};
        row.push_back(e.Mode == lmModule ? FormatInteger(letter.Modules)
                                         : FormatFixed(letter.Meters, 3, DecimalSeparator));
        if (e.HasConsumption)
            row.push_back(FormatFixed(LetterLoad(e, letter), 2, DecimalSeparator));
        // A letter none of whose loads went on a supply gets a dash, so the cell is not mistaken
        // for a lost value.
        if (e.Plan)
            row.push_back(supplies[l].empty() ? "—" : JoinNumbers(supplies[l]));
        table.push_back(row);
    }

    // The totals are the window's: the layout's own quantity and load.
    std::vector<std::string> total{kTotalRow, "", "", ""};
    const double quantity =
        e.Mode == lmModule ? static_cast<double>(Result.Layout.Modules) : Result.Layout.Meters;
    total.push_back(e.Mode == lmModule ? FormatInteger(Result.Layout.Modules)
                                       : FormatFixed(Result.Layout.Meters, 3, DecimalSeparator));
    if (e.HasConsumption) {
        // Calculated from the whole quantity, not by adding up the rows, so it can differ from the
        // sum of the printed figures: three letters of 1.004 W each show 1.00, and the total shows
        // 3.01.
        const double load = static_cast<double>(static_cast<long double>(quantity) * e.Consumption);
        total.push_back(FormatFixed(load, 2, DecimalSeparator));
    }
    // Supplies have no total; the empty cell keeps this row as long as the header.
    if (e.Plan)
        total.push_back("");
    table.push_back(total);
    return table;
}

std::string PlanSummary(const TSupplyPlan& Plan, std::string_view DecimalSeparator) {
    std::string text;
    // Counts runs of equal neighbours, so the order of the supplies matters: ratings 100, 100, 60
    // give "2 × 100 W + 1 × 60 W", while 100, 60, 100 would give three terms.
    for (std::size_t s = 0; s < Plan.Supplies.size();) {
        std::size_t same = s;
        while (same < Plan.Supplies.size() && Plan.Supplies[same].Rating == Plan.Supplies[s].Rating)
            ++same;
        if (!text.empty())
            text += " + ";
        text +=
            FormatText("%d × %g W", {static_cast<std::int64_t>(same - s), Plan.Supplies[s].Rating},
                       DecimalSeparator);
        s = same;
    }
    return text;
}

std::string PlanHeading(const TEstimate& Estimate, std::string_view DecimalSeparator) {
    // Without a plan the reason stands in for the heading, and it may be empty.
    if (!Estimate.Plan)
        return Estimate.PlanMessage;
    // The summary is a temporary string passed as a view. It lives until the end of this whole
    // expression, which covers the call; a view kept in a variable beforehand would dangle.
    return FormatText(kPlanHeadingPattern,
                      {Estimate.Voltage, Estimate.Reserve,
                       std::string_view(PlanSummary(*Estimate.Plan, DecimalSeparator)),
                       Estimate.Plan->TotalRating},
                      DecimalSeparator);
}

std::string PlanMethodText(const TSupplyPlan& Plan) {
    // Asked first, because the approximate method has one text however the letters were cut. Cut
    // only tells the exact texts apart.
    if (Plan.Method == TPlanMethod::Heuristic)
        return kHeuristicMethod;
    switch (Plan.Cut) {
    case TPlanCut::None:
        break;
    case TPlanCut::Rows:
        return kExactForRowsMethod;
    case TPlanCut::InsideRows:
        return kExactForRowsCutInsideMethod;
    case TPlanCut::Lengths:
        return kExactForPartsMethod;
    }
    return kExactMethod;
}

std::string PlanSplitNote(const TSupplyPlan& Plan) {
    // An empty text means nothing was cut, and callers then write no line for it.
    if (!LettersCut(Plan))
        return "";
    // Equal lengths are the cut for paths; both kinds of row cut share the other note.
    return Plan.Cut == TPlanCut::Lengths ? kPathSplitNote : kSplitNote;
}

std::string LettersHeading(TLedMode Mode) {
    return Mode == lmPath ? kPathsTitle : kLettersTitle;
}

TTextTable PlanTable(const TEstimate& Estimate, std::string_view DecimalSeparator) {
    TTextTable table;
    if (!Estimate.Plan)
        return table;
    const TSupplyPlan& plan = *Estimate.Plan;
    table.push_back({"Trafo", "Güç (W)", "Yük (W)", "Yük + pay (W)",
                     Estimate.Mode == lmPath ? kPathsTitle : kLettersTitle});
    for (std::size_t s = 0; s < plan.Supplies.size(); ++s) {
        const TPlanSupply& supply = plan.Supplies[s];
        std::string letters;
        for (std::size_t i : supply.Items) {
            // The supply holds only positions; the letter and its part numbers are in the plan's
            // own item list.
            const TPlanItem& item = plan.Items[i];
            if (!letters.empty())
                letters += ", ";
            // A whole letter shows its number alone, a cut one also which part it is: "1, 2 (1/3)"
            // is letter 1 whole and the first of three parts of letter 2.
            letters += Integer(item.Letter + 1);
            if (item.Parts > 1)
                letters +=
                    FormatText(" (%d/%d)", {std::int64_t{item.Part}, std::int64_t{item.Parts}},
                               DecimalSeparator);
        }
        // The reserve is a percentage on top of the load: 20 on a load of 50 W gives 1.2 × 50 = 60
        // W. The sum is done in long double and narrowed once at the end.
        const double withReserve = static_cast<double>(
            (static_cast<long double>(Estimate.Reserve) / 100 + 1) * supply.Load);
        table.push_back({Integer(s + 1), FormatGeneral(supply.Rating, DecimalSeparator),
                         FormatFixed(supply.Load, 2, DecimalSeparator),
                         FormatFixed(withReserve, 2, DecimalSeparator), letters});
    }
    return table;
}

std::string EstimateText(const TEstimate& Estimate, const TRecalcResult& Result,
                         std::string_view DecimalSeparator) {
    std::string text = LettersHeading(Estimate.Mode) + '\n';
    // Without letters the text ends here, so a plan message is not shown either.
    if (Estimate.Letters.empty())
        return text + kNoLettersText + '\n';
    // The last column is a list only when the plan adds the supply numbers. Without a plan it
    // holds figures and must stay right aligned.
    text +=
        AlignedTable(LetterTable(Estimate, Result, DecimalSeparator), Estimate.Plan.has_value());
    if (Estimate.Plan) {
        text += '\n' + PlanHeading(Estimate, DecimalSeparator) + '\n';
        text += PlanMethodText(*Estimate.Plan) + '\n';
        if (const std::string note = PlanSplitNote(*Estimate.Plan); !note.empty())
            text += note + '\n';
        if (!Estimate.PowerRoundingNote.empty())
            text += Estimate.PowerRoundingNote + '\n';
        // The last column of this table always lists letters, so it is always left aligned.
        text += AlignedTable(PlanTable(Estimate, DecimalSeparator), true);
    } else if (!Estimate.PlanMessage.empty()) {
        text += '\n' + Estimate.PlanMessage + '\n';
    }
    return text;
}

std::string EstimateClipboardText(const TEstimate& Estimate, const TRecalcResult& Result,
                                  std::string_view DecimalSeparator) {
    std::string text;
    // These five lines are written even when empty, so each keeps its place at the top of the
    // pasted text. The notes after them take a line only when there are any.
    for (const std::string* line : {&Result.PreviewTitle, &Result.SelectionText,
                                    &Result.QuantityText, &Result.StatusText, &Result.PowerText})
        text += *line + "\r\n";
    for (const std::string& note : Estimate.Notes)
        text += note + "\r\n";
    text += "\r\n";
    text += LettersHeading(Estimate.Mode) + "\r\n";
    if (Estimate.Letters.empty())
        return text + kNoLettersText + "\r\n";
    text += Tabbed(LetterTable(Estimate, Result, DecimalSeparator));
    // Follows the same order of sections as EstimateText; a section added to one has to be added
    // to the other to keep them alike.
    if (Estimate.Plan) {
        text += "\r\n" + PlanHeading(Estimate, DecimalSeparator) + "\r\n";
        text += PlanMethodText(*Estimate.Plan) + "\r\n";
        if (const std::string note = PlanSplitNote(*Estimate.Plan); !note.empty())
            text += note + "\r\n";
        if (!Estimate.PowerRoundingNote.empty())
            text += Estimate.PowerRoundingNote + "\r\n";
        text += Tabbed(PlanTable(Estimate, DecimalSeparator));
    } else if (!Estimate.PlanMessage.empty()) {
        text += "\r\n" + Estimate.PlanMessage + "\r\n";
    }
    return text;
}

} // namespace kandilor
