#include "estimate/DrawingNotes.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "estimate/NumberText.h"

namespace kandilor {

namespace {

std::string Number(std::size_t index, std::string_view separator) {
    return FormatGroupedInteger(static_cast<std::int64_t>(index + 1), separator);
}

// "a, b, c" with at most kMaxNamedInNote of them, then how many more.
std::string List(const std::vector<std::string>& items, std::string_view separator) {
    std::string text;
    for (std::size_t i = 0; i < items.size() && i < kMaxNamedInNote; ++i)
        text += (i == 0 ? "" : ", ") + items[i];
    if (items.size() > kMaxNamedInNote)
        text += " … ve " +
                FormatGroupedInteger(static_cast<std::int64_t>(items.size() - kMaxNamedInNote),
                                     separator) +
                " tane daha";
    return text;
}

// Item numbers, runs of three or more consecutive ones as "8–17".
std::vector<std::string> Numbers(const std::vector<std::size_t>& items, std::string_view separator) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < items.size();) {
        std::size_t end = i + 1;
        while (end < items.size() && items[end] == items[end - 1] + 1)
            ++end;
        if (end - i >= 3) {
            texts.push_back(Number(items[i], separator) + "–" + Number(items[end - 1], separator));
        } else {
            for (std::size_t k = i; k < end; ++k)
                texts.push_back(Number(items[k], separator));
        }
        i = end;
    }
    return texts;
}

std::string Size(const TBoundsMm& box, std::string_view separator) {
    return FormatFixed(box.Width(), 1, separator) + " × " + FormatFixed(box.Height(), 1, separator) +
           " mm";
}

// "text #baslik, satır 12".
std::string Place(const TFontSubstitution& font, std::string_view separator) {
    std::string text = font.Element;
    if (!font.Id.empty())
        text += " #" + font.Id;
    if (font.Line != 0)
        text += ", satır " + FormatGroupedInteger(static_cast<std::int64_t>(font.Line), separator);
    return text;
}

} // namespace

std::vector<std::string> DrawingNoteTexts(const TRecalcResult& Result, TLedMode Mode,
                                          const std::vector<TFontSubstitution>& Fonts,
                                          std::string_view DecimalSeparator) {
    std::vector<std::string> notes;
    const std::string_view sep = DecimalSeparator;
    if (Result.HasLayout) {
        const TLetterFindings& f = Result.Findings;
        const bool paths = Mode == lmPath;
        const char* item = paths ? "yol " : "harf ";
        std::vector<std::string> copies;
        std::vector<std::size_t> holes;
        for (const TStackedCopy& copy : f.Copies) {
            if (copy.Counter) {
                if (std::find(holes.begin(), holes.end(), copy.Copy) == holes.end())
                    holes.push_back(copy.Copy);
            } else {
                copies.push_back(item + Number(copy.Copy, sep) + " = " + item +
                                 Number(copy.Original, sep));
            }
        }
        if (!copies.empty())
            notes.push_back("Üst üste kopya: " + List(copies, sep) + ". Kopyalar da " +
                            (paths ? "ölçüldü" : "sayıldı") +
                            "; fazlasını CorelDRAW’da silin.");
        std::sort(holes.begin(), holes.end());
        if (!holes.empty())
            notes.push_back("İç boşluğu iki kez çizilmiş harf: " + List(Numbers(holes, sep), sep) +
                            ". Boşluğa da LED yerleşti; fazla kopyayı CorelDRAW’da silin.");
        if (!f.Overlaps.empty()) {
            // Grouped by the first letter: "1 ile 8–17, 19; 4 ile 5".
            std::vector<std::string> groups;
            for (std::size_t i = 0; i < f.Overlaps.size();) {
                std::vector<std::size_t> others;
                std::size_t end = i;
                for (; end < f.Overlaps.size() && f.Overlaps[end].First == f.Overlaps[i].First;
                     ++end)
                    others.push_back(f.Overlaps[end].Second);
                groups.push_back(Number(f.Overlaps[i].First, sep) + " ile " +
                                 List(Numbers(others, sep), sep));
                i = end;
            }
            std::string listed;
            for (std::size_t g = 0; g < groups.size() && g < kMaxNamedInNote; ++g)
                listed += (g == 0 ? "" : "; ") + groups[g];
            if (groups.size() > kMaxNamedInNote)
                listed += "; … ve " +
                          FormatGroupedInteger(
                              static_cast<std::int64_t>(groups.size() - kMaxNamedInNote), sep) +
                          " harf daha";
            notes.push_back("Üst üste binen harfler: " + listed +
                            ". Ortak kısım iki kez sayıldı; harfleri CorelDRAW’da Kaynak (Weld) "
                            "ile birleştirin.");
        }
        if (!f.Hairlines.empty()) {
            std::vector<std::string> thin;
            for (std::size_t l : f.Hairlines)
                if (l < Result.Letters.size())
                    thin.push_back(Number(l, sep) + " (" + Size(Result.Letters[l].Bounds, sep) + ")");
            notes.push_back((thin.size() == 1 ? "Çok ince harf: " : "Çok ince harfler: ") +
                            List(thin, sep) +
                            ". İçine LED sığmaz ama sayıldı; çizim hatasıysa CorelDRAW’da silin.");
        }
        if (f.Incomplete)
            notes.push_back("Çizimde üst üste çok fazla çizgi var; kopya ve çakışma denetimi "
                            "yarıda kaldı, başkaları da olabilir.");
    }
    // One note per family list asked for, naming where it was asked.
    std::map<std::pair<std::string, std::string>, std::vector<std::string>> fonts;
    std::vector<std::pair<std::string, std::string>> order;
    for (const TFontSubstitution& font : Fonts) {
        const auto key = std::make_pair(font.Requested, font.Used);
        auto [entry, added] = fonts.try_emplace(key);
        if (added)
            order.push_back(key);
        entry->second.push_back(Place(font, sep));
    }
    for (const auto& key : order)
        notes.push_back("Yazı tipi yüklü değil: “" + key.first + "” yerine " + key.second +
                        " ile ölçüldü (" + List(fonts[key], sep) +
                        "). Yazı tipini kurun ya da metni CorelDRAW’da eğriye dönüştürün.");
    return notes;
}

} // namespace kandilor
