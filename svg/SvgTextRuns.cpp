#include "svg/SvgTextRuns.h"

#include <algorithm>

namespace kandilor {

namespace {

enum TBidiClass { bcLeft, bcRight, bcNumber, bcNeutral };

bool IsRealScript(hb_script_t Script) {
    return Script != HB_SCRIPT_COMMON && Script != HB_SCRIPT_INHERITED &&
           Script != HB_SCRIPT_UNKNOWN && Script != HB_SCRIPT_INVALID;
}

// The direction a character or the line's edge casts on the neutral
// characters beside it: numbers count as right-to-left, as the
// bidirectional algorithm has them (a number after left-to-right text has
// become left-to-right text by then).
bool CastsRightToLeft(TBidiClass Class) {
    return Class == bcRight || Class == bcNumber;
}

} // namespace

std::vector<TSvgTextRun> SvgTextRuns(const std::vector<char32_t>& Codes,
                                     const std::vector<std::size_t>& Faces) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    const std::size_t count = Codes.size();
    std::vector<hb_script_t> scripts(count, HB_SCRIPT_COMMON);
    std::vector<TBidiClass> classes(count, bcNeutral);
    for (std::size_t i = 0; i < count; ++i) {
        const hb_script_t script = hb_unicode_script(unicode, Codes[i]);
        if (script == HB_SCRIPT_INHERITED && i > 0) {
            // A combining mark goes with the letter it sits on.
            scripts[i] = scripts[i - 1];
            classes[i] = classes[i - 1];
            continue;
        }
        scripts[i] = script;
        if (hb_unicode_general_category(unicode, Codes[i]) ==
            HB_UNICODE_GENERAL_CATEGORY_DECIMAL_NUMBER) {
            classes[i] = bcNumber;
        } else if (IsRealScript(script)) {
            classes[i] =
                hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL ? bcRight : bcLeft;
        }
    }
    // A number after left-to-right text, or at the start, is part of it.
    TBidiClass strong = bcLeft;
    for (TBidiClass& type : classes) {
        if (type == bcLeft || type == bcRight) {
            strong = type;
        } else if (type == bcNumber && strong == bcLeft) {
            type = bcLeft;
        }
    }
    // Levels: 0 left to right, 1 right to left, 2 a number inside
    // right-to-left text. Neutral characters between two of the same
    // direction take it; others, the line's (left to right).
    std::vector<int> levels(count, 0);
    for (std::size_t i = 0; i < count;) {
        if (classes[i] != bcNeutral) {
            levels[i] = classes[i] == bcLeft ? 0 : classes[i] == bcRight ? 1 : 2;
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < count && classes[end] == bcNeutral) {
            ++end;
        }
        const bool before = i > 0 && CastsRightToLeft(classes[i - 1]);
        const bool after = end < count && CastsRightToLeft(classes[end]);
        std::fill(levels.begin() + static_cast<std::ptrdiff_t>(i),
                  levels.begin() + static_cast<std::ptrdiff_t>(end), before && after ? 1 : 0);
        i = end;
    }
    // Neutral characters take the script of the text on their level before
    // them, else after them.
    for (std::size_t i = 1; i < count; ++i) {
        if (!IsRealScript(scripts[i]) && levels[i - 1] == levels[i]) {
            scripts[i] = scripts[i - 1];
        }
    }
    for (std::size_t i = count; i-- > 1;) {
        if (!IsRealScript(scripts[i - 1]) && levels[i - 1] == levels[i]) {
            scripts[i - 1] = scripts[i];
        }
    }
    std::vector<TSvgTextRun> runs;
    std::vector<int> runLevels;
    for (std::size_t i = 0; i < count; ++i) {
        const hb_script_t script = IsRealScript(scripts[i]) ? scripts[i] : HB_SCRIPT_COMMON;
        if (!runs.empty() && runs.back().Face == Faces[i] && runs.back().Script == script &&
            runLevels.back() == levels[i]) {
            runs.back().End = i + 1;
            continue;
        }
        runs.push_back(TSvgTextRun{i, i + 1, Faces[i], script, levels[i] % 2 == 1});
        runLevels.push_back(levels[i]);
    }
    // From the highest level down, every stretch of runs at that level or
    // above turns round.
    const int highest =
        runLevels.empty() ? 0 : *std::max_element(runLevels.begin(), runLevels.end());
    for (int level = highest; level >= 1; --level) {
        for (std::size_t i = 0; i < runs.size();) {
            if (runLevels[i] < level) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < runs.size() && runLevels[end] >= level) {
                ++end;
            }
            std::reverse(runs.begin() + static_cast<std::ptrdiff_t>(i),
                         runs.begin() + static_cast<std::ptrdiff_t>(end));
            std::reverse(runLevels.begin() + static_cast<std::ptrdiff_t>(i),
                         runLevels.begin() + static_cast<std::ptrdiff_t>(end));
            i = end;
        }
    }
    return runs;
}

} // namespace kandilor
