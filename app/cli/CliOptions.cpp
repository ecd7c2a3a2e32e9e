#include "app/cli/CliOptions.h"

#include <charconv>
#include <string_view>

#include "app/cli/CliSupplyRatings.h"
#include "estimate/LedProfiles.h"
#include "estimate/NumberText.h"

namespace kandilor {

const char* const kCliUsage =
    "Usage: kandilor-cli [OPTIONS] [DRAWING.svg]\n"
    "Estimates the LEDs and the power supply of a sign, as the Kandilor window does.\n"
    "Without DRAWING the live CorelDRAW selection is read (Windows only).\n"
    "\n"
    "  --profile N            LED profile N (0-4), as chosen in the window's list:\n"
    "                         its mode and pitches; voltage and consumption emptied\n"
    "  --module-pitch TEXT    --row-pitch TEXT    --voltage TEXT    --watts TEXT\n"
    "  --reserve TEXT         each TEXT taken exactly as typed into that box\n"
    "  --decimal-separator S  , or . (default: the user's regional settings)\n"
    "  --json                 one JSON object instead of text lines\n"
    "  --letters              also the letter table and the supply plan\n"
    "  --supplies LIST        supply ratings in watts for the plan, separated by ;\n"
    "                         (37,5;60) or by commas (60,100,150); refused where an\n"
    "                         item could be a decimal or a thousands group (37,5 1.000)\n"
    "                         (default 60,100,150,200,300,350,400)\n"
    "  --preview FILE.svg     also write the preview as the window paints it\n"
    "  --preview-size WxH     the preview box in pixels (default 667x317)\n"
    "  --report FILE.pdf      also write the estimate sheet, one A4 page (or FILE.png)\n"
    "  --help, --version\n"
    "\n"
    "An output file replaces a regular file only, never a read-only one; a symbolic\n"
    "link is written through to its file, a link to nothing is refused. A name\n"
    "beginning with '-' is written ./-name.\n"
    "\n"
    "Exit codes: 0 done; 1 the read failed (the texts show its message); 2 bad usage\n"
    "(nothing read or written); 3 an output file or standard output could not be\n"
    "written. Each part of an SVG drawing that was not read is named on standard\n"
    "error.\n"
    "\n"
    "Profiles:\n";

namespace {

bool ParseInt(std::string_view text, std::int32_t& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

bool ParseSize(std::string_view text, std::int32_t& width, std::int32_t& height) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos)
        return false;
    return ParseInt(text.substr(0, x), width) && ParseInt(text.substr(x + 1), height) &&
           width > 0 && height > 0 && width <= 16384 && height <= 16384;
}

// An argument that looks like an option where a value was due is an option
// the user gave with the value forgotten ("--preview --json"), never a
// file named "--json". A number may begin with a minus: the window takes
// "-5" typed into a box, so the command line does too.
bool LooksLikeOption(const std::string& Arg) {
    double number = 0;
    return Arg.size() > 1 && Arg[0] == '-' && !TryReadNumber(Arg, number);
}

} // namespace

TCliParse ParseCliOptions(const std::vector<std::string>& Args) {
    TCliParse result;
    TCliOptions& o = result.Options;
    // After "--" every argument is a drawing's name, also one starting '-'.
    bool optionsEnded = false;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        auto value = [&](std::optional<std::string>& target) {
            if (i + 1 >= Args.size()) {
                result.Error = arg + " needs a value";
                return false;
            }
            if (LooksLikeOption(Args[i + 1])) {
                result.Error = arg + " bir değer bekliyor, ama ardından " + Args[i + 1] +
                               " seçeneği geliyor";
                return false;
            }
            target = Args[++i];
            return true;
        };
        // An empty name would be the working folder's own entry; a file
        // starting with '-' is written "./-name".
        auto fileName = [&](std::optional<std::string>& target) {
            if (!value(target))
                return false;
            if (target->empty()) {
                result.Error = arg + " için bir dosya adı verin";
                return false;
            }
            return true;
        };
        if (optionsEnded || arg.size() <= 1 || arg[0] != '-') {
            if (o.Drawing) {
                result.Error = "only one drawing can be read at a time";
                return result;
            }
            o.Drawing = arg;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            o.Help = true;
        } else if (arg == "--version") {
            o.Version = true;
        } else if (arg == "--json") {
            o.Json = true;
        } else if (arg == "--letters") {
            o.Letters = true;
        } else if (arg == "--supplies") {
            std::optional<std::string> text;
            if (!value(text))
                return result;
            TSupplyRatingsParse ratings = ParseSupplyRatings(*text);
            if (!ratings.Ratings) {
                result.Error = std::move(ratings.Error);
                return result;
            }
            o.SupplyRatings = std::move(ratings.Ratings);
        } else if (arg == "--profile") {
            std::optional<std::string> text;
            if (!value(text))
                return result;
            std::int32_t index = 0;
            if (!ParseInt(*text, index) || !ProfileAt(index)) {
                result.Error =
                    "--profile takes a number from 0 to " + std::to_string(kLedProfiles.size() - 1);
                return result;
            }
            o.Profile = index;
        } else if (arg == "--module-pitch") {
            if (!value(o.ModulePitchText))
                return result;
        } else if (arg == "--row-pitch") {
            if (!value(o.RowPitchText))
                return result;
        } else if (arg == "--voltage") {
            if (!value(o.VoltageText))
                return result;
        } else if (arg == "--watts") {
            if (!value(o.WattsText))
                return result;
        } else if (arg == "--reserve") {
            if (!value(o.ReserveText))
                return result;
        } else if (arg == "--decimal-separator") {
            if (!value(o.DecimalSeparator))
                return result;
            // Anything else would run into the digits: "11800" for 1180,0.
            if (*o.DecimalSeparator != "," && *o.DecimalSeparator != ".") {
                result.Error = "--decimal-separator takes , or .";
                return result;
            }
        } else if (arg == "--preview") {
            if (!fileName(o.PreviewFile))
                return result;
        } else if (arg == "--preview-size") {
            std::optional<std::string> text;
            if (!value(text))
                return result;
            if (!ParseSize(*text, o.PreviewWidth, o.PreviewHeight)) {
                result.Error = "--preview-size takes WIDTHxHEIGHT in pixels, e.g. 667x317";
                return result;
            }
        } else if (arg == "--report") {
            if (!fileName(o.ReportFile))
                return result;
            const std::optional<TSheetFormat> format = SheetFormatOf(*o.ReportFile);
            if (!format) {
                result.Error = "--report takes FILE.pdf or FILE.png";
                return result;
            }
            o.ReportFormat = *format;
        } else {
            result.Error = "unknown option " + arg;
            return result;
        }
    }
    return result;
}

} // namespace kandilor
