#pragma once
// The check every output file passes before anything is written, all in one
// place: an output never replaces the drawing being read or another output
// of the same run, and what its name leads to must be a file the user may
// replace, or nothing yet. kandilor-cli checks its outputs with it before
// anything is read, the estimate sheet the names of its further pages, and
// kandilor-drawing-model its model file.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "app/cli/CliOptions.h"
#include "app/cli/OutputFile.h"

namespace kandilor {

// An output the run writes already, which a later one must not replace.
struct TTakenOutput {
    std::string_view Option; // how a refusal names it: "--preview"
    std::string Name;
};

// Why an output's name may not be written.
struct TOutputRefusal {
    enum class TKind : std::uint8_t {
        None,    // it may be written
        Drawing, // it is the drawing being read (through links and hard links too)
        Taken,   // it ends in the file of an output named before it, TakenBy
        Unfit,   // what it leads to is no file the user may replace, as Lookup says
    };
    TKind Kind = TKind::None;
    std::string_view TakenBy;
    TOutputLookup Lookup;
};

// The one decision whether an output named Name may be written: not the
// Drawing, not the file of any of Taken (in their order), and what the name
// leads to a file the user may replace (a folder, device or pipe, a
// read-only file, a symbolic link to nothing, or a name the system cannot
// look up is not). The first reason found, in that order.
TOutputRefusal CheckOutputName(const std::string& Name, const std::optional<std::string>& Drawing,
                               std::span<const TTakenOutput> Taken);

// The refusal in the program's words, "<Option> <Name>: <why>", for a
// kandilor-cli error line; empty when the output may be written.
std::string OutputRefusalText(std::string_view Option, const std::string& Name,
                              const TOutputRefusal& Refusal);

// kCliOk, or kCliUsageError after saying on Err why an output is refused:
// the outputs in the order --preview, --report; for each, a sheet this build
// cannot draw, then what CheckOutputName refuses, with the outputs named
// before it taken.
int RefuseOutputs(const TCliOptions& Options, std::ostream& Err);

} // namespace kandilor
