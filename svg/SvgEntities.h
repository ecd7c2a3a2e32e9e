#pragma once
// XML entity references, resolved before the XML parser sees the file. The
// parser knows the five predefined entities and character references only;
// design programs declare a few more in the document type (Illustrator
// writes xmlns="&ns_svg;"), and anything else must not reach the drawing as
// literal "&name;" glyphs. Declared internal entities are replaced within a
// budget (a "billion laughs" file is refused, not expanded); undefined and
// external ones are an error. External entities are never opened.

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kandilor {

// The replacement text may not grow the document past this, nor take more
// replacements, nor nest deeper.
inline constexpr std::size_t kMaxSvgEntityBytes = 64u * 1024u * 1024u;
inline constexpr std::size_t kMaxSvgEntityReplacements = 100000;
inline constexpr int kMaxSvgEntityNesting = 32;

// The reason, with the line of the reference: "XML hatası, satır 3:
// tanımsız varlık &foo;".
class ESvgEntityError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TSvgExpandedXml {
    std::string Text;
    // Text is made of stretches copied from the original and replacements
    // of references, in order.
    struct TStretch {
        std::size_t Start = 0;    // in Text
        std::size_t Original = 0; // where the copy comes from, or the reference
        bool Copied = true;
    };
    std::vector<TStretch> Stretches;

    // The offset in the original text that Offset in Text comes from.
    std::size_t OriginalOffset(std::size_t Offset) const;
};

// Nothing when Xml references no entity beyond the predefined ones (it is
// parsed as it is); else the document with every reference replaced.
std::optional<TSvgExpandedXml> ExpandSvgEntities(std::string_view Xml);

// Line (from 1) of Offset in Text.
std::size_t SvgLineAt(std::string_view Text, std::size_t Offset);

} // namespace kandilor
