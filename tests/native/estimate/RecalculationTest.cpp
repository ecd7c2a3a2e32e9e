#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "estimate/Recalculation.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::OpenPath;
using test::Square;

const std::string kPrompt = "CorelDRAW’da harfleri veya LED yollarını seçin.";
const std::string kReading = "CorelDRAW seçimi okunuyor…";
const std::string kPitchMessage =
    "Yerleşim aralıklarını milimetre cinsinden, sıfırdan büyük girin.";
const std::string kPowerInputsMessage =
    "Trafo hesabı için voltaj, tüketim ve kapasite payını girin.";
const std::string kPowerLimitsMessage = "Trafo hesabı için ürün değerlerini kontrol edin.";

// Three 300 mm squares side by side, 1200 x 300 mm in all. With a row pitch
// of 300 and a module pitch of 37.5 every letter takes one row of 8 modules.
TCorelSelection Tabela() {
    TCorelSelection selection;
    selection.DocumentName = "Tabela";
    selection.Drawing = {
        {Square(0, 0, 300, 300)}, {Square(450, 0, 750, 300)}, {Square(900, 0, 1200, 300)}};
    return selection;
}

// A 10 mm square that takes exactly one module at 100 mm pitches.
TCorelSelection OneModule() {
    TCorelSelection selection;
    selection.DocumentName = "Tek";
    selection.Drawing = {{Square(0, 0, 10, 10)}};
    return selection;
}

struct Texts {
    std::string modulePitch = "100";
    std::string rowPitch = "100";
    std::string voltage;
    std::string watts;
    std::string reserve = "20";
};

TRecalcResult Recalc(TLedMode mode, const TCorelSelection& selection, const Texts& texts,
                     bool readUnderWay = false, const std::string& separator = ",") {
    TRecalcInputs inputs(mode, selection);
    inputs.ModulePitchText = texts.modulePitch;
    inputs.RowPitchText = texts.rowPitch;
    inputs.VoltageText = texts.voltage;
    inputs.WattsText = texts.watts;
    inputs.ReserveText = texts.reserve;
    inputs.ReadUnderWay = readUnderWay;
    inputs.DecimalSeparator = separator;
    return RecalculateResults(inputs);
}

TEST(Recalculation, WorkedExampleModulesUnderADecimalComma) {
    const TCorelSelection selection = Tabela();
    const TRecalcResult r = Recalc(lmModule, selection, {"37,5", "300", "12", "0,72", "20"});
    EXPECT_EQ(r.PreviewTitle, "Yerleşim önizlemesi");
    EXPECT_EQ(r.SelectionText, "Tabela  ·  3 vektör nesne  ·  1200,0 × 300,0 mm");
    EXPECT_EQ(r.QuantityText, "24 adet");
    EXPECT_EQ(r.StatusText, "Harf içi yerleşim tahmini.");
    EXPECT_EQ(r.PowerText, "Yük 17,28 W   ·   Trafo 12 V DC / en az 1,73 A (20,8 W)");
    EXPECT_TRUE(r.HasLayout);
    EXPECT_EQ(r.Layout, BuildLayout(selection.Drawing, lmModule, 37.5, 300));

    const TRecalcResult point =
        Recalc(lmModule, selection, {"37.5", "300", "12", "0.72", "20"}, false, ".");
    EXPECT_EQ(point.SelectionText, "Tabela  ·  3 vektör nesne  ·  1200.0 × 300.0 mm");
    EXPECT_EQ(point.PowerText, "Yük 17.28 W   ·   Trafo 12 V DC / en az 1.73 A (20.8 W)");
}

TEST(Recalculation, WorkedExamplePathsWithSkippedShapes) {
    TCorelSelection selection = Tabela();
    selection.SkippedShapes = 2;
    selection.Drawing[0][0].LengthMm = 4000;
    selection.Drawing[1][0].LengthMm = 4000;
    selection.Drawing[2][0].LengthMm = 4345.6;
    // Neither pitch is read in path mode.
    const TRecalcResult r = Recalc(lmPath, selection, {"abc", "", "24", "9.6", "0"});
    EXPECT_EQ(r.PreviewTitle, "Çizim yolları");
    EXPECT_EQ(r.SelectionText, "Tabela  ·  3 vektör nesne  ·  1200,0 × 300,0 mm");
    EXPECT_EQ(r.QuantityText, "12,346 m");
    EXPECT_EQ(r.StatusText,
              "2 nesne okunamadı. Her seçili yol ölçülür. Neon için montaj hattını seçin.");
    EXPECT_EQ(r.PowerText, "Yük 118,52 W   ·   Trafo 24 V DC / en az 4,94 A (118,6 W)");
}

struct SituationCase {
    const char* name;
    TLedMode mode;
    bool withSelection;
    bool readUnderWay;
    Texts texts;
    const char* selectionText;
    const char* quantity;
    const char* status;
    const char* power;
    bool hasLayout;
};

// What stands after one run, situation by situation.
TEST(Recalculation, WhatStandsAfterOneRun) {
    const char* summary = "Tabela  ·  3 vektör nesne  ·  1200,0 × 300,0 mm";
    const Texts valid{"37,5", "300", "12", "0,72", "20"};
    const std::string letters = "Harf içi yerleşim tahmini.";
    const SituationCase cases[] = {
        {"no shapes, no read", lmModule, false, false, valid, kPrompt.c_str(), "—", "", "", false},
        {"no shapes, read under way", lmStrip, false, true, valid, kReading.c_str(), "—", "", "",
         false},
        {"module pitch 0",
         lmModule,
         true,
         false,
         {"0", "300", "12", "0,72", "20"},
         summary,
         "—",
         kPitchMessage.c_str(),
         "",
         false},
        {"module pitch negative",
         lmModule,
         true,
         false,
         {"-5", "300", "12", "0,72", "20"},
         summary,
         "—",
         kPitchMessage.c_str(),
         "",
         false},
        {"module pitch not a number",
         lmModule,
         true,
         false,
         {"abc", "300", "", "", ""},
         summary,
         "—",
         kPitchMessage.c_str(),
         "",
         false},
        {"module pitch empty",
         lmModule,
         true,
         false,
         {"", "300", "", "", ""},
         summary,
         "—",
         kPitchMessage.c_str(),
         "",
         false},
        {"row pitch empty in strip",
         lmStrip,
         true,
         false,
         {"37,5", "", "", "", ""},
         summary,
         "—",
         kPitchMessage.c_str(),
         "",
         false},
        {"too many rows",
         lmStrip,
         true,
         false,
         {"", "0,001", "", "", ""},
         summary,
         "—",
         "Çizim boyutuna göre sıra aralığını artırın.",
         "",
         false},
        {"power inputs empty",
         lmModule,
         true,
         false,
         {"37,5", "300", "", "", "20"},
         summary,
         "24 adet",
         letters.c_str(),
         kPowerInputsMessage.c_str(),
         true},
        {"voltage 0",
         lmModule,
         true,
         false,
         {"37,5", "300", "0", "0,72", "20"},
         summary,
         "24 adet",
         letters.c_str(),
         kPowerInputsMessage.c_str(),
         true},
        {"reserve -1",
         lmModule,
         true,
         false,
         {"37,5", "300", "12", "0,72", "-1"},
         summary,
         "24 adet",
         letters.c_str(),
         kPowerInputsMessage.c_str(),
         true},
        {"consumption empty",
         lmModule,
         true,
         false,
         {"37,5", "300", "12", "", "20"},
         summary,
         "24 adet",
         letters.c_str(),
         kPowerInputsMessage.c_str(),
         true},
        {"consumption overflowing the load",
         lmModule,
         true,
         false,
         {"37,5", "300", "12", "1e308", "20"},
         summary,
         "24 adet",
         letters.c_str(),
         kPowerLimitsMessage.c_str(),
         true},
        {"strip ignores the module pitch",
         lmStrip,
         true,
         false,
         {"abc", "300", "24", "9,6", "0"},
         summary,
         "0,900 m",
         letters.c_str(),
         "Yük 8,64 W   ·   Trafo 24 V DC / en az 0,36 A (8,7 W)",
         true},
        {"everything valid", lmModule, true, false, valid, summary, "24 adet", letters.c_str(),
         "Yük 17,28 W   ·   Trafo 12 V DC / en az 1,73 A (20,8 W)", true},
    };
    const TCorelSelection tabela = Tabela();
    const TCorelSelection empty;
    for (const SituationCase& c : cases) {
        const TRecalcResult r =
            Recalc(c.mode, c.withSelection ? tabela : empty, c.texts, c.readUnderWay);
        EXPECT_EQ(r.PreviewTitle, c.mode == lmPath ? "Çizim yolları" : "Yerleşim önizlemesi")
            << c.name;
        EXPECT_EQ(r.SelectionText, c.selectionText) << c.name;
        EXPECT_EQ(r.QuantityText, c.quantity) << c.name;
        EXPECT_EQ(r.StatusText, c.status) << c.name;
        EXPECT_EQ(r.PowerText, c.power) << c.name;
        EXPECT_EQ(r.HasLayout, c.hasLayout) << c.name;
        if (!c.hasLayout) {
            EXPECT_EQ(r.Layout, TLedLayout{}) << c.name;
        }
    }
}

TEST(Recalculation, NoQuantityKeepsThePowerLineEmpty) {
    TCorelSelection selection;
    selection.DocumentName = "Yollar";
    selection.SkippedShapes = 1;
    selection.Drawing = {{OpenPath({{0, 0}, {50, 20}})}, {OpenPath({{0, 30}, {40, 30}})}};
    const Texts valid{"10", "10", "12", "1", "20"};

    const TRecalcResult modules = Recalc(lmModule, selection, valid);
    EXPECT_EQ(modules.SelectionText, "Yollar  ·  2 vektör nesne  ·  50,0 × 30,0 mm");
    EXPECT_EQ(modules.QuantityText, "0 adet");
    EXPECT_EQ(modules.StatusText, "1 nesne okunamadı. 2 açık yol harf içi yerleşime alınmadı. "
                                  "Yerleşim için kapalı harf eğrileri seçin.");
    EXPECT_EQ(modules.PowerText, "");
    EXPECT_TRUE(modules.HasLayout);

    const TRecalcResult strip = Recalc(lmStrip, selection, valid);
    EXPECT_EQ(strip.QuantityText, "0,000 m");
    EXPECT_EQ(strip.PowerText, "");
}

TEST(Recalculation, StripStatusCountsSkippedShapesAndOpenPaths) {
    TCorelSelection selection = OneModule();
    selection.SkippedShapes = 2;
    selection.Drawing[0].push_back(OpenPath({{0, 0}, {5, 5}}));
    const TRecalcResult r = Recalc(lmStrip, selection, {"", "100", "", "", ""});
    EXPECT_EQ(r.StatusText, "2 nesne okunamadı. 1 açık yol harf içi yerleşime alınmadı. Harf "
                            "içi yerleşim tahmini.");
    EXPECT_EQ(r.QuantityText, "0,010 m");
}

struct PowerCase {
    const char* voltage;
    const char* watts;
    const char* reserve;
    const char* power;
};

TEST(Recalculation, PowerSupplyOnOneModule) {
    const PowerCase cases[] = {
        // Both limits reached exactly pass.
        {"1", "10000000", "0",
         "Yük 10000000,00 W   ·   Trafo 1 V DC / en az 10000000,00 A (10000000,0 W)"},
        {"1", "10000001", "0", "Trafo hesabı için ürün değerlerini kontrol edin."},
        // Within the power limit, over the current limit.
        {"0,5", "6000000", "0", "Trafo hesabı için ürün değerlerini kontrol edin."},
        // 1.1 lies a hair above itself in binary, and no tolerance is applied.
        {"1", "1,1", "0", "Yük 1,10 W   ·   Trafo 1 V DC / en az 1,11 A (1,2 W)"},
        {"12.0", "1", "0", "Yük 1,00 W   ·   Trafo 12 V DC / en az 0,09 A (1,0 W)"},
        {"12,50", "1", "0", "Yük 1,00 W   ·   Trafo 12,5 V DC / en az 0,08 A (1,0 W)"},
        {"24", "5", "0", "Yük 5,00 W   ·   Trafo 24 V DC / en az 0,21 A (5,0 W)"},
        {"12", "10", "", "Trafo hesabı için voltaj, tüketim ve kapasite payını girin."},
        {"12", "nan", "0", "Trafo hesabı için voltaj, tüketim ve kapasite payını girin."},
    };
    const TCorelSelection selection = OneModule();
    for (const PowerCase& c : cases) {
        const TRecalcResult r =
            Recalc(lmModule, selection, {"100", "100", c.voltage, c.watts, c.reserve});
        EXPECT_EQ(r.QuantityText, "1 adet") << c.watts;
        EXPECT_EQ(r.PowerText, c.power) << c.voltage << " " << c.watts << " " << c.reserve;
    }
}

TEST(Recalculation, EveryRunStartsFromAFullReset) {
    const TCorelSelection tabela = Tabela();
    TRecalcInputs inputs(lmModule, tabela);
    inputs.ModulePitchText = "37,5";
    inputs.RowPitchText = "300";
    inputs.VoltageText = "12";
    inputs.WattsText = "1";
    inputs.ReserveText = "0";
    TRecalcResult result;
    RecalculateResults(inputs, result);
    ASSERT_TRUE(result.HasLayout);
    ASSERT_FALSE(result.PowerText.empty());

    inputs.ModulePitchText = "";
    RecalculateResults(inputs, result);
    EXPECT_FALSE(result.HasLayout);
    EXPECT_EQ(result.Layout, TLedLayout{});
    EXPECT_EQ(result.QuantityText, "—");
    EXPECT_EQ(result.PowerText, "");
    EXPECT_EQ(result.StatusText, kPitchMessage);

    const TCorelSelection empty;
    TRecalcInputs emptyInputs(lmPath, empty);
    RecalculateResults(emptyInputs, result);
    EXPECT_EQ(result.PreviewTitle, "Çizim yolları");
    EXPECT_EQ(result.SelectionText, kPrompt);
    EXPECT_EQ(result.StatusText, "");
}

TEST(Recalculation, SummaryOfAnUnnamedDocument) {
    TCorelSelection selection = OneModule();
    selection.DocumentName = "";
    const TRecalcResult r = Recalc(lmModule, selection, {"0", "0", "", "", ""});
    EXPECT_EQ(r.SelectionText, "  ·  1 vektör nesne  ·  10,0 × 10,0 mm");
}

} // namespace
} // namespace kandilor
