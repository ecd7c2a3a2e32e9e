/*
 * Replaces references to entities declared in the document type by their text, ahead of the XML
 * parser. TExpander goes through the input once: SkipMarkup collects the declarations into
 * FEntities when it meets the document type, and later references are looked up there by Expand,
 * which calls itself for references inside values. Begin copies the text between references, and
 * the stretches recorded along the way let OriginalOffset lead a position in the expanded text
 * back to the input. Limits on count, depth and size stop input that would grow without measure.
 */
#include "svg/SvgEntities.h"

#include <algorithm>
#include <map>

namespace kandilor {

namespace {

// Bytes from 0x80 up are accepted, so names in multi-byte UTF-8 match without being decoded.
bool IsNameCharacter(char C) {
    const auto u = static_cast<unsigned char>(C);
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' ||
           C == ':' || C == '-' || C == '.' || u >= 0x80;
}

bool IsSpace(char C) {
    return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

// These five are left in the text for the parser to resolve; expanding "&lt;" here would turn
// escaped text into markup.
bool IsPredefined(std::string_view Name) {
    return Name == "lt" || Name == "gt" || Name == "amp" || Name == "apos" || Name == "quot";
}

// Entity names quoted in messages are cut: a name is the file's content.
std::string Shown(std::string_view Name) {
    constexpr std::size_t kShown = 40;
    // Appended piece by piece: GCC 12 at -O3 takes "&" + std::string for an
    // overlapping copy (a false -Wrestrict alarm).
    std::string shown = "&";
    shown += Name.substr(0, kShown);
    if (Name.size() > kShown)
        shown += "…";
    shown += ';';
    return shown;
}

struct TEntity {
    bool External = false;
    std::string Value;
};

// Good for one Run, which moves the result out. The input must outlive the object, since FXml is
// only a view of it.
class TExpander {
public:
    explicit TExpander(std::string_view Xml) : FXml(Xml) {}

    // Returns nothing when no reference was replaced, and the input then stands as it is. Replaced
    // text is not scanned again here, as Expand has already resolved the references inside it.
    std::optional<TSvgExpandedXml> Run() {
        std::size_t copiedUpTo = 0;
        std::size_t i = 0;
        while (i < FXml.size()) {
            const char c = FXml[i];
            if (c == '<') {
                i = SkipMarkup(i);
                continue;
            }
            if (c != '&') {
                ++i;
                continue;
            }
            const std::optional<std::string_view> name = ReferenceAt(FXml, i);
            if (!name || IsPredefined(*name)) {
                ++i;
                continue;
            }
            // Copy what came before, then the replacement.
            Begin(copiedUpTo, i);
            // With "&x;" at offset 100 and the value "hello", the stretches are {0, 0, copied},
            // {100, 100, replaced} and, after the five bytes, {105, 103, copied}.
            FResult.Stretches.push_back({FResult.Text.size(), i, false});
            Expand(*name, i, 0);
            // The 2 stands for the "&" and the ";" around the name.
            i += name->size() + 2;
            copiedUpTo = i;
        }
        if (!FExpanded)
            return std::nullopt;
        Begin(copiedUpTo, FXml.size());
        return std::move(FResult);
    }

private:
    // Offset must be a position in FXml, not in an entity's value, or the line would be wrong.
    [[noreturn]] void Fail(std::size_t Offset, const std::string& Reason) const {
        throw ESvgEntityError("XML hatası, satır " + std::to_string(SvgLineAt(FXml, Offset)) +
                              ": " + Reason);
    }

    // The name of a general entity reference "&name;" at At, if it is one.
    static std::optional<std::string_view> ReferenceAt(std::string_view Text, std::size_t At) {
        std::size_t end = At + 1;
        if (end < Text.size() && Text[end] == '#')
            return std::nullopt; // a character reference, the parser's
        while (end < Text.size() && IsNameCharacter(Text[end]))
            ++end;
        if (end == At + 1 || end >= Text.size() || Text[end] != ';')
            return std::nullopt; // a bare ampersand: the parser keeps it as text
        return Text.substr(At + 1, end - At - 1);
    }

    // The first call copies from the very start and ignores From, which is still 0 then. Until
    // that call nothing is allocated. Later calls add a stretch only when there is text, so
    // adjacent references leave no empty one between them.
    void Begin(std::size_t From, std::size_t To) {
        if (!FExpanded) {
            FExpanded = true;
            FResult.Text.reserve(FXml.size());
            FResult.Stretches.push_back({0, 0, true});
            FResult.Text.append(FXml.substr(0, To));
            return;
        }
        if (To > From) {
            FResult.Stretches.push_back({FResult.Text.size(), From, true});
            FResult.Text.append(FXml.substr(From, To - From));
        }
    }

    // Tested before appending and against the whole result so far, copied text included.
    void Append(std::string_view Text, std::size_t Reference) {
        if (FResult.Text.size() + Text.size() > kMaxSvgEntityBytes)
            Fail(Reference, "varlıkların açılımı çok büyük");
        FResult.Text.append(Text);
    }

    // Reference stays the outermost reference through all levels, so an error inside a value is
    // reported at the line where the document used the entity.
    void Expand(std::string_view Name, std::size_t Reference, int Depth) {
        // Counts nested replacements too, over the whole document. This bounds the work even for
        // entities with empty values, which the size limit would not notice.
        if (++FReplacements > kMaxSvgEntityReplacements)
            Fail(Reference, "çok fazla varlık başvurusu");
        if (Depth >= kMaxSvgEntityNesting)
            Fail(Reference, "varlıklar çok derin iç içe: " + Shown(Name));
        const auto found = FEntities.find(Name);
        if (found == FEntities.end())
            Fail(Reference, "tanımsız varlık " + Shown(Name));
        if (found->second.External)
            Fail(Reference, "dış varlık desteklenmiyor: " + Shown(Name));
        // Only entities still open count: a value may use the same entity twice, but a naming b
        // and b naming a is refused.
        if (std::find(FOpen.begin(), FOpen.end(), Name) != FOpen.end())
            Fail(Reference, "varlık kendine başvuruyor: " + Shown(Name));
        FOpen.push_back(Name);
        const std::string_view value = found->second.Value;
        std::size_t from = 0;
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (value[i] != '&')
                continue;
            const std::optional<std::string_view> inner = ReferenceAt(value, i);
            if (!inner || IsPredefined(*inner))
                continue;
            Append(value.substr(from, i - from), Reference);
            Expand(*inner, Reference, Depth + 1);
            // Stops on the ";" because the loop adds the last step. In "a&b;c" i goes from 1 to 3,
            // from becomes 4, and the loop continues at "c".
            i += inner->size() + 1;
            from = i + 1;
        }
        Append(value.substr(from), Reference);
        FOpen.pop_back();
    }

    // Past the markup starting at At: comments, CDATA, processing
    // instructions and the document type are not searched for references;
    // the document type's entity declarations are collected.
    std::size_t SkipMarkup(std::size_t At) {
        // An unclosed construct runs to the end of the input, which ends the scan.
        auto skipTo = [&](std::string_view End) {
            const std::size_t end = FXml.find(End, At);
            return end == std::string_view::npos ? FXml.size() : end + End.size();
        };
        const std::string_view rest = FXml.substr(At);
        if (rest.starts_with("<!--"))
            return skipTo("-->");
        if (rest.starts_with("<![CDATA["))
            return skipTo("]]>");
        if (rest.starts_with("<?"))
            return skipTo("?>");
        if (rest.starts_with("<!DOCTYPE"))
            return ReadDocumentType(At + 9);
        return At + 1; // a tag: its attribute values are searched like text
    }

    std::size_t SkipQuoted(std::size_t At) const {
        const char quote = FXml[At];
        const std::size_t end = FXml.find(quote, At + 1);
        return end == std::string_view::npos ? FXml.size() : end + 1;
    }

    // At is just past "<!DOCTYPE". Quoted strings are skipped whole, so a ">" or "[" inside an
    // identifier does not end the search. Comments in the internal subset are passed over so that
    // a declaration inside one does not count.
    std::size_t ReadDocumentType(std::size_t At) {
        std::size_t i = At;
        while (i < FXml.size() && FXml[i] != '[' && FXml[i] != '>') {
            if (FXml[i] == '"' || FXml[i] == '\'')
                i = SkipQuoted(i);
            else
                ++i;
        }
        if (i < FXml.size() && FXml[i] == '[') {
            ++i;
            while (i < FXml.size() && FXml[i] != ']') {
                const std::string_view rest = FXml.substr(i);
                if (rest.starts_with("<!--")) {
                    const std::size_t end = FXml.find("-->", i);
                    i = end == std::string_view::npos ? FXml.size() : end + 3;
                } else if (rest.starts_with("<!ENTITY")) {
                    i = ReadEntity(i + 8);
                } else if (rest.starts_with("<")) {
                    while (i < FXml.size() && FXml[i] != '>') {
                        if (FXml[i] == '"' || FXml[i] == '\'')
                            i = SkipQuoted(i);
                        else
                            ++i;
                    }
                    ++i;
                } else {
                    ++i;
                }
            }
        }
        const std::size_t end = FXml.find('>', i);
        return end == std::string_view::npos ? FXml.size() : end + 1;
    }

    // At is just past "<!ENTITY". Parameter entities are read to find their end but not stored. An
    // external entity is stored with its flag, so merely declaring it is no error; Expand fails
    // when it is used.
    std::size_t ReadEntity(std::size_t At) {
        std::size_t i = At;
        auto spaces = [&] {
            while (i < FXml.size() && IsSpace(FXml[i]))
                ++i;
        };
        spaces();
        const bool parameter = i < FXml.size() && FXml[i] == '%';
        if (parameter) {
            ++i;
            spaces();
        }
        const std::size_t nameStart = i;
        while (i < FXml.size() && IsNameCharacter(FXml[i]))
            ++i;
        const std::string name(FXml.substr(nameStart, i - nameStart));
        spaces();
        TEntity entity;
        if (i < FXml.size() && (FXml[i] == '"' || FXml[i] == '\'')) {
            const std::size_t close = FXml.find(FXml[i], i + 1);
            const std::size_t end = close == std::string_view::npos ? FXml.size() : close;
            entity.Value = std::string(FXml.substr(i + 1, end - i - 1));
            i = std::min(end + 1, FXml.size());
        } else {
            entity.External = true; // SYSTEM or PUBLIC: never fetched
        }
        while (i < FXml.size() && FXml[i] != '>') {
            if (FXml[i] == '"' || FXml[i] == '\'')
                i = SkipQuoted(i);
            else
                ++i;
        }
        // The first declaration of a name binds, as XML says.
        if (!parameter && !name.empty())
            FEntities.emplace(name, std::move(entity));
        // For an unclosed declaration this is one past the end of the input. The caller's loop
        // tests and its final find accept such a position and end at the input's size.
        return i + 1;
    }

    std::string_view FXml;
    std::map<std::string, TEntity, std::less<>> FEntities;
    std::vector<std::string_view> FOpen; // the entities being replaced, outermost first
    std::size_t FReplacements = 0;
    bool FExpanded = false;
    TSvgExpandedXml FResult;
};

} // namespace

// Finds the last stretch starting at or before Offset, which needs Stretches in rising order of
// Start. With the stretches {100, 100, replaced} and {105, 103, copied}, offset 107 gives 103 + 2
// = 105, while 102 lies in the replacement and gives 100, the place of the "&".
std::size_t TSvgExpandedXml::OriginalOffset(std::size_t Offset) const {
    const auto after = std::upper_bound(
        Stretches.begin(), Stretches.end(), Offset,
        [](std::size_t Value, const TStretch& Stretch) { return Value < Stretch.Start; });
    if (after == Stretches.begin())
        return Offset;
    const TStretch& stretch = *(after - 1);
    return stretch.Copied ? stretch.Original + (Offset - stretch.Start) : stretch.Original;
}

std::optional<TSvgExpandedXml> ExpandSvgEntities(std::string_view Xml) {
    return TExpander(Xml).Run();
}

std::size_t SvgLineAt(std::string_view Text, std::size_t Offset) {
    const std::size_t end = std::min(Offset, Text.size());
    return 1 + static_cast<std::size_t>(
                   std::count(Text.begin(), Text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

} // namespace kandilor
