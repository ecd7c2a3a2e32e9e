#pragma once
// --supplies LIST: the supply ratings of the plan, in watts. A Turkish user
// writes 37,5 for thirty-seven and a half and 1.000 for a thousand, so a
// list is read only where no item can mean another number: items are
// separated by ";" (each item read as a typed number, with a decimal comma
// or point), or by "," where none of them could be a decimal fraction.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kandilor {

struct TSupplyRatingsParse {
    // Sorted, without duplicates, checked as the plan needs them.
    std::optional<std::vector<double>> Ratings;
    // Otherwise why not, one Turkish line beginning "--supplies".
    std::string Error;
};

// Refused as ambiguous, with both readings named:
// - in a list without ";", two neighbouring items of digits alone where the
//   second has one or two digits ("37,5": 37,5 W, or 37 W and 5 W);
// - any item of one to three digits (the first not 0), a point or comma,
//   and exactly three digits ("1.000": 1 W, or 1000 W with a thousands
//   point). In a list without ";" only the point can occur in an item;
// - a list without ";" of an item of one to three digits followed only by
//   items of exactly three ("1,500": 1,5 W, 1500 W, or 1 W and 500 W;
//   "1,500,000"), unless there are more than two and the thousands reading
//   is beyond any rating ("60,100,150" is a list).
TSupplyRatingsParse ParseSupplyRatings(std::string_view Text);

} // namespace kandilor
