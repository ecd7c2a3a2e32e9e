#include "bench/ReferenceRecalculation.h"

#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "tests/native/support/ReferenceLetterFill.h"
#include "ui/NumberText.h"
#include "ui/PowerSupply.h"

namespace kandilor::bench {

namespace {

// The recalculation's own texts; a drift from the product's shows up as a
// difference before anything is timed.
constexpr const char* kNoResult = "—";
constexpr const char* kPathTitle = "Çizim yolları";
constexpr const char* kLayoutTitle = "Yerleşim önizlemesi";
constexpr const char* kSelectPrompt = "CorelDRAW’da harfleri veya LED yollarını seçin.";
constexpr const char* kReading = "CorelDRAW seçimi okunuyor…";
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
constexpr const char* kPowerOutOfLimits = "Trafo hesabı için ürün değerlerini kontrol edin.";
constexpr const char* kPowerPattern = "Yük %.2f W   ·   Trafo %g V DC / en az %.2f A (%.1f W)";

std::optional<double> ReadPitch(const std::string& Text) {
    double value = 0;
    if (!TryReadNumber(Text, value) || !(value > 0))
        return std::nullopt;
    return value;
}

bool SameBits(double A, double B) {
    return std::bit_cast<std::uint64_t>(A) == std::bit_cast<std::uint64_t>(B);
}

} // namespace

TRecalcResult ReferenceRecalculateResults(const TRecalcInputs& Inputs) {
    TRecalcResult result;
    const TCorelSelection& selection = Inputs.Selection;
    const std::string_view separator = Inputs.DecimalSeparator;

    result.QuantityText = kNoResult;
    result.PreviewTitle = Inputs.Mode == lmPath ? kPathTitle : kLayoutTitle;
    if (selection.Drawing.empty()) {
        result.SelectionText = Inputs.ReadUnderWay ? kReading : kSelectPrompt;
        return result;
    }

    const TBoundsMm bounds = DrawingBounds(selection.Drawing);
    result.SelectionText =
        FormatText(kSummaryPattern,
                   {selection.DocumentName, static_cast<std::int64_t>(selection.Drawing.size()),
                    bounds.Width(), bounds.Height()},
                   separator);

    double modulePitch = 0;
    double rowPitch = 0;
    if (Inputs.Mode == lmModule) {
        const std::optional<double> pitch = ReadPitch(Inputs.ModulePitchText);
        if (!pitch) {
            result.StatusText = kPitchFailure;
            return result;
        }
        modulePitch = *pitch;
    }
    if (Inputs.Mode == lmModule || Inputs.Mode == lmStrip) {
        const std::optional<double> pitch = ReadPitch(Inputs.RowPitchText);
        if (!pitch) {
            result.StatusText = kPitchFailure;
            return result;
        }
        rowPitch = *pitch;
    }

    try {
        result.Layout =
            test::ReferenceBuildLayout(selection.Drawing, Inputs.Mode, modulePitch, rowPitch);
    } catch (const ERangeError& error) {
        result.StatusText = error.what();
        return result;
    }
    result.HasLayout = true;
    const TLedLayout& layout = result.Layout;

    double quantity = 0;
    if (Inputs.Mode == lmModule) {
        quantity = static_cast<double>(layout.Modules);
        result.QuantityText = FormatText(kModulesPattern, {layout.Modules}, separator);
    } else {
        quantity = layout.Meters;
        result.QuantityText = FormatText(kMetersPattern, {layout.Meters}, separator);
    }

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
    result.StatusText = status;
    if (!(quantity > 0))
        return result;

    double voltage = 0;
    double consumption = 0;
    double reserve = 0;
    if (!TryReadNumber(Inputs.VoltageText, voltage) || !(voltage > 0) ||
        !TryReadNumber(Inputs.WattsText, consumption) || !(consumption > 0) ||
        !TryReadNumber(Inputs.ReserveText, reserve) || !(reserve >= 0)) {
        result.PowerText = kPowerInputsMissing;
        return result;
    }
    const std::optional<TPowerSupply> supply =
        SizePowerSupply(quantity, consumption, reserve, voltage);
    if (!supply) {
        result.PowerText = kPowerOutOfLimits;
        return result;
    }
    result.PowerText = FormatText(
        kPowerPattern, {supply->Load, voltage, supply->Current, supply->Rating}, separator);
    return result;
}

std::string RecalcDifference(const TRecalcResult& Product, const TRecalcResult& Reference) {
    if (Product.HasLayout != Reference.HasLayout)
        return "one has a layout, the other not";
    for (const auto& [name, a, b] :
         {std::tuple{"title", &Product.PreviewTitle, &Reference.PreviewTitle},
          std::tuple{"selection", &Product.SelectionText, &Reference.SelectionText},
          std::tuple{"quantity", &Product.QuantityText, &Reference.QuantityText},
          std::tuple{"status", &Product.StatusText, &Reference.StatusText},
          std::tuple{"power", &Product.PowerText, &Reference.PowerText}})
        if (*a != *b)
            return std::string(name) + " text: \"" + *a + "\" against \"" + *b + "\"";
    const TLedLayout& p = Product.Layout;
    const TLedLayout& r = Reference.Layout;
    if (p.Runs.size() != r.Runs.size())
        return std::to_string(p.Runs.size()) + " runs against " + std::to_string(r.Runs.size());
    for (std::size_t k = 0; k < p.Runs.size(); ++k) {
        const TLedRun& a = p.Runs[k];
        const TLedRun& b = r.Runs[k];
        if (!SameBits(a.Left, b.Left) || !SameBits(a.Right, b.Right) || !SameBits(a.Y, b.Y) ||
            a.ModuleCount != b.ModuleCount)
            return "run " + std::to_string(k) + " differs";
    }
    if (p.Modules != r.Modules || !SameBits(p.Meters, r.Meters) ||
        p.SkippedOpenPaths != r.SkippedOpenPaths)
        return "totals differ";
    return {};
}

} // namespace kandilor::bench
