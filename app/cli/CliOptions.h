#pragma once
// The command line of kandilor-cli.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "preview/SheetFiles.h"

namespace kandilor {

struct TCliOptions {
    std::optional<int> Profile;
    // Each text is taken exactly as if typed into that box, after the profile.
    std::optional<std::string> ModulePitchText;
    std::optional<std::string> RowPitchText;
    std::optional<std::string> VoltageText;
    std::optional<std::string> WattsText;
    std::optional<std::string> ReserveText;
    std::optional<std::string> DecimalSeparator;
    bool Json = false;
    bool Letters = false; // the letter table and the supply plan after the five texts
    // Supply ratings in watts, sorted and checked; none: the default series.
    std::optional<std::vector<double>> SupplyRatings;
    std::optional<std::string> PreviewFile;
    std::int32_t PreviewWidth = 667; // the preview box at the window's start size
    std::int32_t PreviewHeight = 317;
    std::optional<std::string> ReportFile;         // the estimate sheet, .pdf or .png
    TSheetFormat ReportFormat = TSheetFormat::Pdf; // as ReportFile's name asks
    // The sheet's heading fields, each as given.
    struct {
        std::optional<std::string> Firm;
        std::optional<std::string> Customer;
        std::optional<std::string> Job;
    } Heading;
    bool Help = false;
    bool Version = false;
    std::optional<std::string> Drawing; // an SVG file; none reads the live selection
};

// The options, or the reason they cannot be used (a short sentence).
struct TCliParse {
    TCliOptions Options;
    std::string Error;
};

TCliParse ParseCliOptions(const std::vector<std::string>& Args);

extern const char* const kCliUsage;

} // namespace kandilor
