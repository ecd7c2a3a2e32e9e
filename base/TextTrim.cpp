/*
 * Narrows a view from the front, then from the back; a text of nothing but trimmed bytes is used
 * up by the first loop.
 */
#include "base/TextTrim.h"

namespace kandilor {

std::string_view Trim(std::string_view Text, std::string_view Characters) {
    while (!Text.empty() && Characters.find(Text.front()) != std::string_view::npos)
        Text.remove_prefix(1);
    while (!Text.empty() && Characters.find(Text.back()) != std::string_view::npos)
        Text.remove_suffix(1);
    return Text;
}

} // namespace kandilor
