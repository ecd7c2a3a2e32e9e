#include "svg/SvgFontLookup.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <fontconfig/fontconfig.h>

#include "svg/SvgErrors.h"
#include "svg/SvgText.h"

namespace kandilor {

namespace {

using TPattern = std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>;

const FcChar8* FcText(const std::string& Text) {
    return reinterpret_cast<const FcChar8*>(Text.c_str());
}

char LowerAscii(char Character) {
    return Character >= 'A' && Character <= 'Z' ? static_cast<char>(Character - 'A' + 'a')
                                                : Character;
}

// Names compared as fontconfig compares families: neither case nor blanks
// count, so "DejaVuSans" is the family "DejaVu Sans".
bool SameName(std::string_view A, std::string_view B) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (true) {
        while (i < A.size() && A[i] == ' ') {
            ++i;
        }
        while (j < B.size() && B[j] == ' ') {
            ++j;
        }
        if (i == A.size() || j == B.size()) {
            return i == A.size() && j == B.size();
        }
        if (LowerAscii(A[i]) != LowerAscii(B[j])) {
            return false;
        }
        ++i;
        ++j;
    }
}

std::string_view NameOf(const FcChar8* Value) {
    return reinterpret_cast<const char*>(Value);
}

// "Arial, 'DejaVu Sans', sans-serif" -> Arial / DejaVu Sans / sans-serif.
std::vector<std::string> SplitFamilies(const std::string& List) {
    std::vector<std::string> families;
    std::string current;
    char quote = '\0';
    auto flush = [&] {
        std::size_t first = current.find_first_not_of(" \t\r\n");
        std::size_t last = current.find_last_not_of(" \t\r\n");
        if (first != std::string::npos) {
            families.push_back(current.substr(first, last - first + 1));
        }
        current.clear();
    };
    for (char c : List) {
        if (quote != '\0') {
            if (c == quote) {
                quote = '\0';
            } else {
                current += c;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ',') {
            flush();
        } else {
            current += c;
        }
    }
    flush();
    return families;
}

// CSS keywords: case does not count, blanks do.
bool IsGenericFamily(std::string_view Family) {
    for (std::string_view generic :
         {"serif", "sans-serif", "monospace", "cursive", "fantasy", "system-ui"}) {
        if (Family.size() == generic.size() &&
            std::equal(Family.begin(), Family.end(), generic.begin(),
                       [](char A, char B) { return LowerAscii(A) == B; })) {
            return true;
        }
    }
    return false;
}

// A pattern asking for Name as Object (a family or a PostScript name), in
// the weight and upright, with fontconfig's rules applied as every program
// of the system applies them.
TPattern Ask(const char* Object, const std::string& Name, bool Bold) {
    TPattern pattern(FcPatternCreate(), &FcPatternDestroy);
    if (!pattern) {
        return pattern;
    }
    FcPatternAddString(pattern.get(), Object, FcText(Name));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, Bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    return pattern;
}

// Whether the shaper reads Face: OpenType's TrueType or CFF outlines, not a
// Type 1 face, which has none of the tables shaping needs.
bool Shapeable(const FcPattern* Face) {
    FcChar8* format = nullptr;
    if (FcPatternGetString(Face, FC_FONTFORMAT, 0, &format) != FcResultMatch) {
        return false;
    }
    const std::string_view name = NameOf(format);
    return name == "TrueType" || name == "CFF";
}

// fontconfig always answers with some face, whatever was asked; the
// callers decide whether it is the one asked for. Where its best face is
// one the shaper cannot read (a family installed as Type 1 too, as Nimbus
// Sans Narrow's .pfb beside its .otf), the next best of fontconfig's own
// order that it can read.
TPattern BestFace(FcPattern* Asked) {
    FcResult result = FcResultNoMatch;
    TPattern face(Asked ? FcFontMatch(nullptr, Asked, &result) : nullptr, &FcPatternDestroy);
    if (face && result != FcResultMatch) {
        face.reset();
    }
    if (!face || Shapeable(face.get())) {
        return face;
    }
    face.reset();
    using TFontSet = std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)>;
    const TFontSet sorted(FcFontSort(nullptr, Asked, FcFalse, nullptr, &result), &FcFontSetDestroy);
    if (!sorted) {
        return face;
    }
    for (int i = 0; i < sorted->nfont; ++i) {
        if (Shapeable(sorted->fonts[i])) {
            face.reset(FcFontRenderPrepare(nullptr, Asked, sorted->fonts[i]));
            break;
        }
    }
    return face;
}

bool Names(const FcPattern* Face, const char* Object, const std::string& Name) {
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(Face, Object, i, &value) == FcResultMatch; ++i) {
        if (SameName(NameOf(value), Name)) {
            return true;
        }
    }
    return false;
}

// fontconfig's rules bind the families that are the same font as the one
// asked for (its metric-compatible aliases) strongly, as the asked family
// itself; what they only offer in its place, a look-alike or the generic
// default, is bound weakly. Browsers take the strong ones as the family.
bool BoundAsSame(const FcPattern* Asked, const FcPattern* Face) {
    FcChar8* family = nullptr;
    for (int i = 0; FcPatternGetString(Face, FC_FAMILY, i, &family) == FcResultMatch; ++i) {
        FcValue value;
        FcValueBinding binding = FcValueBindingWeak;
        for (int j = 0;
             FcPatternGetWithBinding(Asked, FC_FAMILY, j, &value, &binding) == FcResultMatch; ++j) {
            if (binding == FcValueBindingStrong && value.type == FcTypeString &&
                SameName(NameOf(value.u.s), NameOf(family))) {
                return true;
            }
        }
    }
    return false;
}

std::optional<TSvgFontFile> FileOf(const FcPattern* Face) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(Face, FC_FILE, 0, &file) != FcResultMatch) {
        return std::nullopt;
    }
    int index = 0;
    if (FcPatternGetInteger(Face, FC_INDEX, 0, &index) != FcResultMatch) {
        index = 0;
    }
    FcChar8* family = nullptr;
    const bool named = FcPatternGetString(Face, FC_FAMILY, 0, &family) == FcResultMatch;
    return TSvgFontFile{std::string(NameOf(file)), index,
                        named ? std::string(NameOf(family)) : std::string()};
}

struct TFoundFace {
    TSvgFontFile File;
    bool MetricCompatible = false;
};

std::optional<TFoundFace> FindFamily(const std::string& Family, bool Bold) {
    const TPattern asked = Ask(FC_FAMILY, Family, Bold);
    const TPattern face = BestFace(asked.get());
    if (face && (IsGenericFamily(Family) || Names(face.get(), FC_FAMILY, Family))) {
        if (std::optional<TSvgFontFile> file = FileOf(face.get())) {
            return TFoundFace{*file, false};
        }
    }
    // A PostScript name names one face, its weight and slant with it.
    const TPattern byName = Ask(FC_POSTSCRIPT_NAME, Family, Bold);
    const TPattern named = BestFace(byName.get());
    if (named && Names(named.get(), FC_POSTSCRIPT_NAME, Family)) {
        if (std::optional<TSvgFontFile> file = FileOf(named.get())) {
            return TFoundFace{*file, false};
        }
    }
    if (face && BoundAsSame(asked.get(), face.get())) {
        if (std::optional<TSvgFontFile> file = FileOf(face.get())) {
            return TFoundFace{*file, true};
        }
    }
    return std::nullopt;
}

TSvgFontFile FallbackFont(bool Bold) {
    std::optional<TFoundFace> fallback = FindFamily(kFallbackFontFamily, Bold);
    if (!fallback) {
        throw ESvgError(std::string(kTextConversionFailedPrefix) +
                        "yazı tipi bulunamadı: " + kFallbackFontFamily);
    }
    return fallback->File;
}

} // namespace

// The first family of the list that the system has, by any of its names, is
// used; DejaVu Sans when none is. A list that starts with a generic family
// asks for no font in particular, so nothing stands in for it.
TSvgResolvedFont ResolveSvgFont(const std::string& FamilyList, bool Bold) {
    const std::vector<std::string> families = SplitFamilies(FamilyList);
    const bool named = !families.empty() && !IsGenericFamily(families.front());
    TSvgResolvedFont resolved;
    bool found = false;
    for (std::size_t i = 0; i < families.size() && !found; ++i) {
        if (std::optional<TFoundFace> face = FindFamily(families[i], Bold)) {
            resolved.File = face->File;
            resolved.Substituted = named && (i > 0 || face->MetricCompatible);
            resolved.MetricCompatible = named && i == 0 && face->MetricCompatible;
            found = true;
        }
    }
    if (!found) {
        resolved.File = FallbackFont(Bold);
        resolved.Substituted = named;
    }
    if (resolved.Substituted) {
        resolved.Requested = families.front();
    }
    return resolved;
}

} // namespace kandilor
