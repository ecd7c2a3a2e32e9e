// The estimate's texts, exactly as every front end shows them.

#include <string>

#include <gtest/gtest.h>

#include "estimate/Estimate.h"
#include "tests/native/support/ContourBuilders.h"

namespace kandilor {
namespace {

using test::Square;

struct TSign {
    TCorelSelection Selection;
    TSign() {
        Selection.DocumentName = "Tabela";
        // An O (ring) 200 × 300 mm and an I 50 × 300 mm, in that order.
        Selection.Drawing = {{Square(0, 0, 200, 300), Square(50, 50, 150, 250)},
                             {Square(300, 0, 350, 300)}};
    }
    TRecalcInputs Inputs(TLedMode mode) const {
        TRecalcInputs inputs(mode, Selection);
        inputs.ModulePitchText = "50";
        inputs.RowPitchText = "50";
        inputs.VoltageText = "12";
        inputs.WattsText = "0,72";
        inputs.ReserveText = "20";
        return inputs;
    }
};

TEST(Estimate, TextOfAModuleSign) {
    const TSign sign;
    const TRecalcInputs inputs = sign.Inputs(lmModule);
    const TRecalcResult result = RecalculateResults(inputs);
    const TEstimate estimate = BuildEstimate(inputs, result, kDefaultSupplyRatings);
    // The O: 6 rows at 50 mm, the four through the counter in two runs of
    // one module, the outer two of four modules; the I: 6 modules.
    EXPECT_EQ(EstimateText(estimate, result, ","),
              "Harfler\n"
              "No      Nesne  Genişlik (mm)  Yükseklik (mm)  Modül (adet)  Güç (W)  Trafo\n"
              "1           1          200,0           300,0            16    11,52  1\n"
              "2           2           50,0           300,0             6     4,32  1\n"
              "Toplam                                                  22    15,84\n"
              "\n"
              "Trafo planı (12 V DC, kapasite payı %20): 1 × 60 W = 60 W\n"
              "Yöntem: kesin çözüm (en az trafo, eşit sayıda en küçük toplam güç).\n"
              "Trafo  Güç (W)  Yük (W)  Yük + pay (W)  Harfler\n"
              "1           60    15,84          19,01  1, 2\n");
}

TEST(Estimate, ClipboardTextOfAStripSignWithALetterCut) {
    const TSign sign;
    TRecalcInputs inputs = sign.Inputs(lmStrip);
    inputs.WattsText = "300";
    inputs.DecimalSeparator = ".";
    const TRecalcResult result = RecalculateResults(inputs);
    const TEstimate estimate = BuildEstimate(inputs, result, {60, 100, 150});
    // The O carries 240 W, more than a 150 W supply takes with 20 % kept
    // free (125 W): its rows (60, 30, 30, 30, 30, 60 W) go on two supplies.
    EXPECT_EQ(EstimateClipboardText(estimate, result, "."),
              "Yerleşim önizlemesi\r\n"
              "Tabela  ·  2 vektör nesne  ·  350.0 × 300.0 mm\r\n"
              "1.100 m\r\n"
              "Harf içi yerleşim tahmini.\r\n"
              "Yük 330.00 W   ·   Trafo 12 V DC / en az 33.01 A (396.1 W)\r\n"
              "\r\n"
              "Harfler\r\n"
              "No\tNesne\tGenişlik (mm)\tYükseklik (mm)\tŞerit (m)\tGüç (W)\tTrafo\r\n"
              "1\t1\t200.0\t300.0\t0.800\t240.00\t1, 2\r\n"
              "2\t2\t50.0\t300.0\t0.300\t90.00\t3\r\n"
              "Toplam\t\t\t\t1.100\t330.00\t\r\n"
              "\r\n"
              "Trafo planı (12 V DC, kapasite payı %20): 3 × 150 W = 450 W\r\n"
              "Yöntem: tek parça harfler ve bölünen harflerin sıraları için kesin çözüm (en az "
              "trafo, eşit sayıda en küçük toplam güç).\r\n"
              "Bir trafoya sığmayan harfler sıra sıra, gerekirse sıra içinde bölündü.\r\n"
              "Trafo satırındaki 33.01 A (396.1 W), ondalık değerlerin ikili gösterimindeki "
              "küçük fark yüzünden bir adım yukarı yuvarlandı; tam hesapla 33.00 A (396.0 W) "
              "yeter.\r\n"
              "Trafo\tGüç (W)\tYük (W)\tYük + pay (W)\tHarfler\r\n"
              "1\t150\t120.00\t144.00\t1 (1/2)\r\n"
              "2\t150\t120.00\t144.00\t1 (2/2)\r\n"
              "3\t150\t90.00\t108.00\t2\r\n");
}

TEST(Estimate, WithoutPowerInputsOrLetters) {
    const TSign sign;
    TRecalcInputs inputs = sign.Inputs(lmModule);
    inputs.VoltageText = "";
    const TRecalcResult result = RecalculateResults(inputs);
    const TEstimate estimate = BuildEstimate(inputs, result, kDefaultSupplyRatings);
    EXPECT_FALSE(estimate.Plan);
    EXPECT_EQ(EstimateText(estimate, result, ","),
              "Harfler\n"
              "No      Nesne  Genişlik (mm)  Yükseklik (mm)  Modül (adet)  Güç (W)\n"
              "1           1          200,0           300,0            16    11,52\n"
              "2           2           50,0           300,0             6     4,32\n"
              "Toplam                                                  22    15,84\n");

    const TCorelSelection nothing;
    const TRecalcInputs empty(lmModule, nothing);
    const TRecalcResult none = RecalculateResults(empty);
    EXPECT_EQ(EstimateClipboardText(BuildEstimate(empty, none, kDefaultSupplyRatings), none, ","),
              "Yerleşim önizlemesi\r\n"
              "CorelDRAW’da harfleri veya LED yollarını seçin.\r\n"
              "—\r\n"
              "\r\n"
              "\r\n"
              "\r\n"
              "Harfler\r\n"
              "Tabloya girecek harf yok.\r\n");
}

} // namespace
} // namespace kandilor
