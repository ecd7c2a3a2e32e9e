/*
 * Turns the text of --supplies into ratings, or into one error line when it could be read in more
 * than one way. The text is split into trimmed items, and the ambiguity checks work on those
 * strings, since the parsed numbers would no longer show how they were typed. Only a list that
 * passes them is converted item by item and handed to NormalizeSupplyRatings.
 */
#include "app/cli/CliSupplyRatings.h"

#include <algorithm>

#include "base/TextTrim.h"
#include "estimate/NumberFormat.h"
#include "estimate/NumberRead.h"
#include "estimate/SupplyPlan.h"

namespace kandilor {

namespace {

// As TryReadNumber trims a typed number.
std::string_view Trimmed(std::string_view Text) {
    return Trim(Text, kControlCharactersAndSpace);
}

bool AllDigits(std::string_view Text) {
    return !Text.empty() &&
           std::all_of(Text.begin(), Text.end(), [](char C) { return C >= '0' && C <= '9'; });
}

// "1.000", "12,500": a thousands group, or a fraction of three digits.
bool LooksGrouped(std::string_view Item) {
    // The mark must follow one to three characters that do not start with 0: "12.500" passes,
    // while "0,500" can only be a fraction and "1234,500" has too many digits for a leading group.
    const std::size_t mark = Item.find_first_of(".,");
    if (mark == std::string_view::npos || mark == 0 || mark > 3 || Item.front() == '0')
        return false;
    return AllDigits(Item.substr(0, mark)) && Item.size() - mark - 1 == 3 &&
           AllDigits(Item.substr(mark + 1));
}

std::string Watts(double Value) {
    return FormatGeneral(Value, ",") + " W";
}

std::vector<std::string_view> Split(std::string_view Text, char Separator) {
    std::vector<std::string_view> items;
    for (;;) {
        // At the last item find gives npos, and substr then takes the whole rest. Empty items are
        // kept: "60;" gives "60" and "", and an empty text gives one empty item.
        const std::size_t at = Text.find(Separator);
        items.push_back(Trimmed(Text.substr(0, at)));
        if (at == std::string_view::npos)
            return items;
        Text.remove_prefix(at + 1);
    }
}

TSupplyRatingsParse Refused(std::string Error) {
    TSupplyRatingsParse parse;
    parse.Error = std::move(Error);
    return parse;
}

} // namespace

TSupplyRatingsParse ParseSupplyRatings(std::string_view Text) {
    // One semicolon anywhere makes it the only separator, so in "60;37,5" the comma stays inside
    // the second item.
    const bool semicolons = Text.find(';') != std::string_view::npos;
    const std::vector<std::string_view> items = Split(Text, semicolons ? ';' : ',');
    const std::string given = "--supplies " + std::string(Text) + ": ";

    for (const std::string_view item : items) {
        if (!LooksGrouped(item))
            continue;
        double fraction = 0;
        TryReadNumber(item, fraction);
        std::string whole(item);
        // Dropping the mark gives the thousands reading: "12.500" becomes "12500".
        whole.erase(whole.find_first_of(".,"), 1);
        // The fraction written as this kind of list reads it unambiguously.
        const std::string fractionTyped = FormatGeneral(fraction, semicolons ? "," : ".");
        return Refused(given + Watts(fraction) + " mı, yoksa " + whole +
                       " W mı? Binlik ayırıcı kullanmayın: " + whole + " ya da " + fractionTyped +
                       " yazın.");
    }
    if (!semicolons) {
        for (std::size_t i = 1; i < items.size(); ++i) {
            // A second item of three digits is left to the grouped check below; "60,75" stops
            // here, because 75 could be the decimals of 60.
            if (!AllDigits(items[i - 1]) || !AllDigits(items[i]) || items[i].size() > 2)
                continue;
            const std::string a(items[i - 1]);
            const std::string b(items[i]);
            return Refused(given + a + ',' + b + " W mı, yoksa " + a + " W ve " + b +
                           " W mı? Listeyi noktalı virgülle ayırın (37,5;60) ya da kesiri "
                           "noktayla yazın (37.5).");
        }
        // "1,500" or "1,500,000": groups of three digits after one to three
        // are a thousands separator to an English eye, a decimal comma to a
        // Turkish one (with two items), and a list to the program. Refused
        // when the whole list reads so and the thousands reading is a rating
        // the plan could take, or with two items always.
        const bool grouped = items.size() >= 2 && AllDigits(items[0]) && items[0].size() <= 3 &&
                             items[0].front() != '0' &&
                             std::all_of(items.begin() + 1, items.end(), [](std::string_view Item) {
                                 return AllDigits(Item) && Item.size() == 3;
                             });
        if (grouped) {
            std::string thousands;
            std::string list;
            for (std::size_t k = 0; k < items.size(); ++k) {
                thousands += items[k];
                list += (k == 0                  ? ""
                         : k + 1 == items.size() ? " ve "
                                                 : ", ") +
                        std::string(items[k]) + " W";
            }
            double value = 0;
            TryReadNumber(thousands, value);
            // With the limit of 10000000 that the last message names, "1,500,000" gives 1500000
            // and is refused, but "60,100,150" gives 60100150, beyond any rating, and goes on as a
            // list.
            if (items.size() == 2 || value <= kMaxSupplyRating) {
                std::string readings = thousands + " W mı";
                // Only a list of two items has a decimal reading as well, so "1,500" is named with
                // three readings and longer lists with two.
                if (items.size() == 2)
                    readings =
                        std::string(items[0]) + ',' + std::string(items[1]) + " W mı, " + readings;
                return Refused(given + readings + ", yoksa " + list +
                               " mi? Listeyi noktalı virgülle ayırın (60;100), sayıyı ayırıcısız "
                               "yazın (1500).");
            }
        }
    }

    std::vector<double> ratings;
    // A list with too many items is not converted at all, and the loop ends at the first
    // unreadable item.
    bool readable = items.size() <= kMaxSupplyRatings;
    for (std::size_t i = 0; readable && i < items.size(); ++i) {
        double rating = 0;
        readable = TryReadNumber(items[i], rating);
        ratings.push_back(rating);
    }
    TSupplyRatingsParse parse;
    // Unreadable items and a list that NormalizeSupplyRatings turns down both leave Ratings empty,
    // so they share the one message below.
    if (readable)
        parse.Ratings = NormalizeSupplyRatings(ratings);
    if (!parse.Ratings)
        parse.Error = "--supplies watt cinsinden trafo güçlerini alır, noktalı virgülle "
                      "(60;100;37,5) ya da virgülle (60,100,150) ayrılmış; en çok 64 değer, her "
                      "biri 0’dan büyük ve en çok 10000000";
    return parse;
}

} // namespace kandilor
