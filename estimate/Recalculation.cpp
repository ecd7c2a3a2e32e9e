/*
 * Turns one set of inputs into the layout and the texts that describe it. The work runs in a fixed
 * order: reset the result, summarise the selection, read the pitches the mode needs, build the
 * layout, then derive quantity, status and power from it. Each stage writes its fields before the
 * next can stop the run, so an early return leaves the earlier texts standing and the later ones
 * at their reset values. The public overloads share this one path and differ only in who builds
 * the layout and who owns the result.
 */
#include "estimate/Recalculation.h"

#include <cstdint>
#include <optional>

#include "estimate/InputTexts.h"
#include "estimate/NumberFormat.h"
#include "estimate/NumberRead.h"
#include "estimate/PowerSupply.h"

namespace kandilor {

namespace {

constexpr const char* kNoResult = "—";
constexpr const char* kPathTitle = "Çizim yolları";
constexpr const char* kLayoutTitle = "Yerleşim önizlemesi";
constexpr const char* kSelectPrompt = "CorelDRAW’da harfleri veya LED yollarını seçin.";
constexpr const char* kReading = "CorelDRAW seçimi okunuyor…";
// Placeholders must match the arguments of the FormatText call in number, order and kind; a
// mismatch raises std::invalid_argument at run time, not at compile time.
constexpr const char* kSummaryPattern = "%s  ·  %d vektör nesne  ·  %.1f × %.1f mm";
constexpr const char* kPitchFailure =
    "Yerleşim aralıklarını milimetre cinsinden, sıfırdan büyük girin.";
constexpr const char* kModulesPattern = "%d adet";
constexpr const char* kMetersPattern = "%.3f m";
constexpr const char* kSkippedShapesPattern = "%d nesne okunamadı. ";
constexpr const char* kOpenPathsPattern = "%d açık yol harf içi yerleşime alınmadı. ";
constexpr const char* kNoClosedLetters = "Yerleşim için kapalı harf eğrileri seçin.";
constexpr const char* kPathSentence = "Her seçili yol ölçülür. Neon için montaj hattını seçin.";
constexpr const char* kLetterSentence = "Harf içi yerleşim tahmini.";
constexpr const char* kPowerInputsMissing =
    "Trafo hesabı için voltaj, tüketim ve kapasite payını girin.";
constexpr const char* kPowerPattern = "Yük %.2f W   ·   Trafo %g V DC / en az %.2f A (%.1f W)";

// A pitch the mode reads must be a number greater than zero.
std::optional<double> ReadPitch(const std::string& Text) {
    double value = 0;
    // "12,5" gives 12.5, while "", "12 mm", "0" and "-3" all give an empty result.
    if (!TryReadNumber(Text, value) || !(value > 0))
        return std::nullopt;
    return value;
}

} // namespace

namespace {

// Build empty: the product's BuildLayout, which also gives the letters.
void Recalculate(const TRecalcInputs& Inputs, TRecalcResult& Result, TLayoutBuilder Build) {
    const TCorelSelection& selection = Inputs.Selection;
    const std::string_view separator = Inputs.DecimalSeparator;

    // Result may still hold an earlier run. Every early return below relies on these values, for
    // instance the dash as quantity when a pitch is unreadable.
    Result.HasLayout = false;
    Result.Layout = TLedLayout{};
    Result.Letters.clear();
    Result.Findings = TLetterFindings{};
    Result.QuantityText = kNoResult;
    Result.PowerText.clear();
    Result.StatusText.clear();

    Result.PreviewTitle = Inputs.Mode == lmPath ? kPathTitle : kLayoutTitle;

    if (selection.Drawing.empty()) {
        Result.SelectionText = Inputs.ReadUnderWay ? kReading : kSelectPrompt;
        return;
    }

    // The summary stands whatever the inputs hold, so it comes before them.
    const TBoundsMm bounds = DrawingBounds(selection.Drawing);
    Result.SelectionText =
        FormatText(kSummaryPattern,
                   {selection.DocumentName, static_cast<std::int64_t>(selection.Drawing.size()),
                    bounds.Width(), bounds.Height()},
                   separator);

    // A pitch the mode does not read stays 0 and its text is never looked at, so a bad row pitch
    // cannot stop lmPath, nor a bad module pitch lmStrip.
    double modulePitch = 0;
    double rowPitch = 0;
    if (Inputs.Mode == lmModule) {
        const std::optional<double> pitch = ReadPitch(Inputs.ModulePitchText);
        if (!pitch) {
            Result.StatusText = kPitchFailure;
            return;
        }
        modulePitch = *pitch;
    }
    if (Inputs.Mode == lmModule || Inputs.Mode == lmStrip) {
        const std::optional<double> pitch = ReadPitch(Inputs.RowPitchText);
        if (!pitch) {
            Result.StatusText = kPitchFailure;
            return;
        }
        rowPitch = *pitch;
    }

    // Only the size limits are an expected outcome here; the argument error
    // cannot happen after the pitch checks and is left to the caller.
    try {
        // A Build function has no way to hand back letters, so Letters stays empty on this branch
        // and the findings step is skipped too.
        if (Build)
            Result.Layout = Build(selection.Drawing, Inputs.Mode, modulePitch, rowPitch);
        else
            Result.Layout =
                BuildLayout(selection.Drawing, Inputs.Mode, modulePitch, rowPitch, Result.Letters);
    } catch (const ERangeError& error) {
        Result.StatusText = error.what();
        return;
    }
    // Set only once the builder has returned; after an exception it is still false.
    Result.HasLayout = true;
    const TLedLayout& layout = Result.Layout;
    if (!Build)
        Result.Findings =
            FindLetterFindings(selection.Drawing, Inputs.Mode, Result.Layout, Result.Letters);

    // Modules or metres, the same unit that WattsText counts per, so the power step can multiply
    // the two directly.
    double quantity = 0;
    if (Inputs.Mode == lmModule) {
        quantity = static_cast<double>(layout.Modules);
        Result.QuantityText = FormatText(kModulesPattern, {layout.Modules}, separator);
    } else {
        quantity = layout.Meters;
        Result.QuantityText = FormatText(kMetersPattern, {layout.Meters}, separator);
    }

    // The skip notices end in a space so that exactly one closing sentence can follow. Two unread
    // shapes and no quantity give "2 nesne okunamadı. Yerleşim için kapalı harf eğrileri seçin."
    std::string status;
    if (selection.SkippedShapes > 0)
        status += FormatText(kSkippedShapesPattern,
                             {static_cast<std::int64_t>(selection.SkippedShapes)}, separator);
    if (layout.SkippedOpenPaths > 0)
        status += FormatText(kOpenPathsPattern,
                             {static_cast<std::int64_t>(layout.SkippedOpenPaths)}, separator);
    if (!(quantity > 0))
        status += kNoClosedLetters;
    else if (Inputs.Mode == lmPath)
        status += kPathSentence;
    else
        status += kLetterSentence;
    Result.StatusText = status;

    // SizePowerSupply requires a quantity above zero; without one the power line stays empty.
    if (!(quantity > 0))
        return;

    const TProductValues product =
        ReadProductValues(Inputs.VoltageText, Inputs.WattsText, Inputs.ReserveText);
    if (!product.Complete()) {
        Result.PowerText = kPowerInputsMissing;
        return;
    }

    const std::optional<TPowerSupply> supply =
        SizePowerSupply(quantity, product.Consumption, product.Reserve, product.Voltage);
    if (!supply) {
        Result.PowerText = kPowerOutOfLimitsMessage;
        return;
    }
    // With a comma separator, 5 m at 10 W per metre, 20 % reserve and 24 V show a load of 50,00 W,
    // then 2,50 A and 60,0 W.
    Result.PowerText = FormatText(
        kPowerPattern, {supply->Load, product.Voltage, supply->Current, supply->Rating}, separator);
}

} // namespace

void RecalculateResults(const TRecalcInputs& Inputs, TRecalcResult& Result) {
    Recalculate(Inputs, Result, nullptr);
}

// A null Build behaves like the overload without one.
void RecalculateResults(const TRecalcInputs& Inputs, TRecalcResult& Result, TLayoutBuilder Build) {
    Recalculate(Inputs, Result, Build);
}

// Texts.Profile is not carried over, as the inputs have no field for it; mode, separator and
// reading flag keep their values.
void SetInputTexts(TRecalcInputs& Inputs, const TInputTexts& Texts) {
    Inputs.ModulePitchText = Texts.ModulePitch;
    Inputs.RowPitchText = Texts.RowPitch;
    Inputs.VoltageText = Texts.Voltage;
    Inputs.WattsText = Texts.Watts;
    Inputs.ReserveText = Texts.Reserve;
}

TInputTexts InputTextsOf(const TRecalcInputs& Inputs, int Profile) {
    TInputTexts texts;
    texts.Profile = Profile;
    texts.ModulePitch = Inputs.ModulePitchText;
    texts.RowPitch = Inputs.RowPitchText;
    texts.Voltage = Inputs.VoltageText;
    texts.Watts = Inputs.WattsText;
    texts.Reserve = Inputs.ReserveText;
    return texts;
}

TRecalcResult RecalculateResults(const TRecalcInputs& Inputs) {
    TRecalcResult result;
    RecalculateResults(Inputs, result);
    return result;
}

} // namespace kandilor
