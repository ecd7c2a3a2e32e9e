#pragma once
// A span's characters cut into the runs a shaper sets one at a time (one
// face, one script, one direction) and put in the order a left-to-right
// line shows them: a Hebrew or Arabic word reads from the right, a number
// inside it from the left. The order is the Unicode bidirectional
// algorithm's for a left-to-right paragraph of letters, numbers and neutral
// characters; explicit embeddings and isolates, which sign text does not
// use, are read as neutral characters.

#include <cstddef>
#include <vector>

#include <hb.h>

namespace kandilor {

struct TSvgTextRun {
    std::size_t Begin = 0; // the span's characters [Begin, End), in logical order
    std::size_t End = 0;
    std::size_t Face = 0; // the face its characters were given
    hb_script_t Script = HB_SCRIPT_COMMON;
    bool RightToLeft = false;
    friend bool operator==(const TSvgTextRun&, const TSvgTextRun&) = default;
};

// Faces[i] is the face that draws Codes[i] (as many of them as of Codes).
// The runs come left to right as they stand on the line. A neutral
// character (a space, punctuation, a digit) takes the script of the text
// around it, so a word and its full stop stay one run.
std::vector<TSvgTextRun> SvgTextRuns(const std::vector<char32_t>& Codes,
                                     const std::vector<std::size_t>& Faces);

} // namespace kandilor
