/*
 * Carries one set of fixed input texts through recalculation and estimate into the sheet's
 * content, so that for a given selection every caller starts from the same figures.
 */
#pragma once
// The estimate both platforms lay the compared sheet out for.

#include "estimate/Estimate.h"
#include "estimate/InputTexts.h"
#include "preview/SheetContent.h"

namespace kandilor::test {

inline TSheetContent DemoSheetContent(const TCorelSelection& Selection) {
    TInputTexts texts = StartInputTexts();
    ChooseProfile(texts, 1);
    texts.Voltage = "12";
    texts.Watts = "0,72";
    TRecalcInputs inputs(ModeForProfileIndex(texts.Profile), Selection);
    SetInputTexts(inputs, texts);
    inputs.DecimalSeparator = ",";
    const TRecalcResult result = RecalculateResults(inputs);
    const TEstimate estimate = BuildEstimate(inputs, result, kDefaultSupplyRatings);
    // The date is a literal, so the content does not change with the day it is built; the comma
    // repeats the separator set in inputs.
    return SheetContentOf(Selection, texts, result, estimate, ",", "16.12.2026",
                          {"Işık Tabela", "Çorba Evi", "Cephe tabelası"});
}

} // namespace kandilor::test
