/*
 * Turns the findings of a recalculation and the notes of an import into Turkish sentences, one per
 * kind of finding and one per replaced font. Zero-based letter indices become printed numbers,
 * which are joined into ranges, grouped by letter where they come in pairs, and cut to a fixed
 * number of entries before they go into a sentence. The helpers compare neighbours only, so they
 * depend on sorted input. DrawingNoteTexts fixes the order of the notes and leaves out each kind
 * that has nothing to tell.
 */
#include "estimate/DrawingNotes.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

#include "estimate/NumberFormat.h"

namespace kandilor {

namespace {

// Letters are named by their number in the letter table, as it prints it:
// an identifier, never grouped, so "1002" cannot mix with the list's commas.
std::string Number(std::size_t Index) {
    // Index 0 prints as "1". Callers pass zero-based indices and must not add one themselves.
    return FormatInteger(static_cast<std::int64_t>(Index + 1));
}

// "a, b, c" with at most kMaxNamedInNote of them, then how many more.
std::string List(const std::vector<std::string>& Items, std::string_view Separator) {
    // The limit counts entries, not letters: a range such as "8–17" is one entry. Twelve entries
    // give the first ten and then " … ve 2 tane daha".
    std::string text;
    for (std::size_t i = 0; i < Items.size() && i < kMaxNamedInNote; ++i)
        text += (i == 0 ? "" : ", ") + Items[i];
    if (Items.size() > kMaxNamedInNote)
        text += " … ve " +
                FormatGroupedInteger(static_cast<std::int64_t>(Items.size() - kMaxNamedInNote),
                                     Separator) +
                " tane daha";
    return text;
}

// "a; b; c" with at most kMaxNamedInNote of them, then how many more Units.
std::string SemicolonList(const std::vector<std::string>& Items, std::string_view Separator,
                          std::string_view Unit) {
    // Semicolons keep apart entries that hold commas themselves, such as "1 ile 8–17, 19". The
    // tail counts whole entries in the given unit: 13 groups with "harf" end in "; … ve 3 harf
    // daha".
    std::string text;
    for (std::size_t i = 0; i < Items.size() && i < kMaxNamedInNote; ++i)
        text += (i == 0 ? "" : "; ") + Items[i];
    if (Items.size() > kMaxNamedInNote)
        text += "; … ve " +
                FormatGroupedInteger(static_cast<std::int64_t>(Items.size() - kMaxNamedInNote),
                                     Separator) +
                " " + std::string(Unit) + " daha";
    return text;
}

// Item numbers, runs of three or more consecutive ones as "8–17".
std::vector<std::string> Numbers(const std::vector<std::size_t>& Items) {
    std::vector<std::string> texts;
    // Items must be ascending and without duplicates, since a run grows only while the next item
    // is exactly one higher. Indices 7, 8, 9, 11 give "8–10" and "12"; indices 7, 8 are too short
    // a run and give "8" and "9".
    for (std::size_t i = 0; i < Items.size();) {
        std::size_t end = i + 1;
        while (end < Items.size() && Items[end] == Items[end - 1] + 1)
            ++end;
        if (end - i >= 3) {
            texts.push_back(Number(Items[i]) + "–" + Number(Items[end - 1]));
        } else {
            for (std::size_t k = i; k < end; ++k)
                texts.push_back(Number(Items[k]));
        }
        i = end;
    }
    return texts;
}

// Pairs sorted by their Key, one group per key: "1 ile 8–17, 19".
template <class TPair, class TKeyOf, class TValueOf>
std::vector<std::string> Grouped(const std::vector<TPair>& Pairs, TKeyOf KeyOf, TValueOf ValueOf,
                                 std::string_view Joiner, std::string_view Separator) {
    std::vector<std::string> groups;
    // Only neighbouring pairs are joined, so a key that came back later would start a second
    // group. With " ile " the pairs (0,7), (0,8), (0,9), (2,4) give "1 ile 8–10" and "3 ile 5".
    // The values within one key must be ascending too, or Numbers finds no ranges.
    for (std::size_t i = 0; i < Pairs.size();) {
        std::vector<std::size_t> values;
        // Starting at i itself, the first comparison matches the pair with itself. Every group
        // thus has a value, and the outer loop always moves on.
        std::size_t end = i;
        for (; end < Pairs.size() && KeyOf(Pairs[end]) == KeyOf(Pairs[i]); ++end)
            values.push_back(ValueOf(Pairs[end]));
        // The values of one group are shortened by List on their own, apart from the limit on the
        // number of groups that SemicolonList applies later.
        groups.push_back(Number(KeyOf(Pairs[i])) + std::string(Joiner) +
                         List(Numbers(values), Separator));
        i = end;
    }
    return groups;
}

std::string Size(const TBoundsMm& Box, std::string_view Separator) {
    return FormatFixed(Box.Width(), 1, Separator) + " × " +
           FormatFixed(Box.Height(), 1, Separator) + " mm";
}

// "text #baslik, satır 12".
std::string Place(const std::string& Element, const std::string& Id, std::size_t Line) {
    // An empty Id and a Line of 0 stand for unknown and are left out, so the element name alone
    // can be the whole text.
    std::string text = Element;
    if (!Id.empty())
        text += " #" + Id;
    if (Line != 0)
        text += ", satır " + FormatInteger(static_cast<std::int64_t>(Line));
    return text;
}

} // namespace

std::vector<std::string> DrawingNoteTexts(const TRecalcResult& Result, TLedMode Mode,
                                          const TImportNotes& Import,
                                          std::string_view DecimalSeparator) {
    std::vector<std::string> notes;
    const std::string_view sep = DecimalSeparator;
    if (Result.HasLayout) {
        const TLetterFindings& f = Result.Findings;
        const bool paths = Mode == lmPath;
        // The trailing space belongs to the word, as the number is appended directly: Copy 2 of
        // Original 0 reads "harf 3 = harf 1".
        const char* item = paths ? "yol " : "harf ";
        std::vector<std::string> copies;
        std::vector<std::size_t> holes;
        for (const TStackedCopy& copy : f.Copies) {
            if (copy.Counter) {
                // The same letter can come up more than once here, and a repeated index would
                // break the runs in Numbers, so each letter is kept once.
                if (std::find(holes.begin(), holes.end(), copy.Copy) == holes.end())
                    holes.push_back(copy.Copy);
            } else {
                copies.push_back(item + Number(copy.Copy) + " = " + item + Number(copy.Original));
            }
        }
        if (!copies.empty())
            notes.push_back("Üst üste kopya: " + List(copies, sep) + ". Kopyalar da " +
                            (paths ? "ölçüldü" : "sayıldı") + "; fazlasını CorelDRAW’da silin.");
        // Holes were collected in the order of the copies; Numbers needs them ascending to form
        // ranges.
        std::sort(holes.begin(), holes.end());
        if (!holes.empty())
            notes.push_back("İç boşluğu iki kez çizilmiş harf: " + List(Numbers(holes), sep) +
                            ". Boşluğa da LED yerleşti; fazla kopyayı CorelDRAW’da silin.");
        if (!f.Overlaps.empty())
            notes.push_back(
                "Üst üste binen harfler: " +
                SemicolonList(Grouped(
                                  f.Overlaps, [](const TLetterOverlap& O) { return O.First; },
                                  [](const TLetterOverlap& O) { return O.Second; }, " ile ", sep),
                              sep, "harf") +
                ". Ortak kısım iki kez sayıldı; harfleri CorelDRAW’da Kaynak (Weld) ile "
                "birleştirin.");
        if (!f.Nested.empty())
            notes.push_back(
                "İç içe harfler: " +
                SemicolonList(Grouped(
                                  f.Nested, [](const TNestedLetter& N) { return N.Outer; },
                                  [](const TNestedLetter& N) { return N.Inner; }, " içinde ", sep),
                              sep, "harf") +
                ". İkisi de dolduruldu; içteki bir iç boşluksa harfleri CorelDRAW’da Birleştir "
                "(Combine) ile tek nesne yapın, değilse fazlasını silin.");
        if (!f.Hairlines.empty()) {
            std::vector<std::string> thin;
            // An index beyond the letters has no bounds to print and is skipped. The singular or
            // plural of the heading follows the entries that were kept.
            for (std::size_t l : f.Hairlines)
                if (l < Result.Letters.size())
                    thin.push_back(Number(l) + " (" + Size(Result.Letters[l].Bounds, sep) + ")");
            notes.push_back((thin.size() == 1 ? "Çok ince harf: " : "Çok ince harfler: ") +
                            List(thin, sep) +
                            ". İçine LED sığmaz ama sayıldı; çizim hatasıysa CorelDRAW’da silin.");
        }
        if (f.Incomplete)
            notes.push_back("Çizimde üst üste çok fazla çizgi var; kopya ve çakışma denetimi "
                            "yarıda kaldı, başkaları da olabilir.");
    }
    // One note per family list asked for, naming where it was asked. A font
    // of the same widths keeps every measure: it is named as such, not as a
    // font to install.
    using TFontKey = std::tuple<std::string, std::string, bool>;
    // The key holds all three values, so one requested family that was replaced by two different
    // fonts gets two notes, each with its own places.
    std::map<TFontKey, std::vector<std::string>> fonts;
    // The map iterates in key order; this list keeps the order of first appearance, so notes
    // follow the import's order and not the alphabet.
    std::vector<TFontKey> order;
    for (const TFontSubstitution& font : Import.Fonts) {
        const TFontKey key{font.Requested, font.Used, font.MetricCompatible};
        // An existing entry is left as it is, and added is true only the first time, which keeps
        // each key in the order list once.
        auto [entry, added] = fonts.try_emplace(key);
        if (added)
            order.push_back(key);
        entry->second.push_back(Place(font.Element, font.Id, font.Line));
    }
    for (const TFontKey& key : order) {
        const auto& [requested, used, sameWidths] = key;
        notes.push_back(
            sameWidths ? "Yazı tipi yüklü değil: “" + requested + "” yerine ölçüleri aynı " + used +
                             " ile ölçüldü (" + List(fonts[key], sep) +
                             "). Harflerin genişliği aynı, biçimi biraz farklı; sonuç çok az "
                             "değişebilir."
                       : "Yazı tipi yüklü değil: “" + requested + "” yerine " + used +
                             " ile ölçüldü (" + List(fonts[key], sep) +
                             "). Yazı tipini kurun ya da metni CorelDRAW’da eğriye dönüştürün.");
    }
    // One note for every feature left out, its places grouped by feature.
    if (!Import.Ignored.empty()) {
        // The same pairing as for the fonts: kinds remembers the order in which features first
        // appeared, places collects where each was found.
        std::vector<std::string> kinds;
        std::map<std::string, std::vector<std::string>> places;
        for (const TIgnoredFeature& ignored : Import.Ignored) {
            auto [entry, added] = places.try_emplace(ignored.Feature);
            if (added)
                kinds.push_back(ignored.Feature);
            entry->second.push_back(Place(ignored.Element, ignored.Id, ignored.Line));
        }
        std::vector<std::string> features;
        // Shortening happens twice: at most ten places within a feature, counted in "yer", and
        // then at most ten features in the sentence. One entry can read "clip-path (path #a, satır
        // 3; g, satır 9)".
        for (const std::string& feature : kinds)
            features.push_back(feature + " (" + SemicolonList(places[feature], sep, "yer") + ")");
        notes.push_back("Yok sayılan çizim özelliği: " + List(features, sep) +
                        ". Bu kısımlar o özellik olmadan ölçüldü; CorelDRAW’daki çizim farklı "
                        "olabilir.");
    }
    return notes;
}

} // namespace kandilor
