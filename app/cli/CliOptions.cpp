/*
 * Turns the argument list into a TCliOptions, or into one error sentence, without opening a file
 * or writing anything. ParseCliOptions walks the arguments once from left to right; an option that
 * needs a value takes the next argument itself and moves the shared index past it. The first error
 * ends the walk and leaves the options half filled, so Error has to be looked at before Options,
 * as RunCli does. Numbers, sizes, ratings, the separator and the report's format are checked here,
 * while the texts for the window's boxes are passed on as given.
 */
#include "app/cli/CliOptions.h"

#include <charconv>
#include <string_view>

#include "app/cli/CliSupplyRatings.h"
#include "estimate/LedProfiles.h"
#include "estimate/NumberRead.h"

namespace kandilor {

// Ends with the heading of the profile list because WriteUsage prints the numbered profiles right
// after it. The header's extern declaration gives this const pointer external linkage, so the
// header must stay included here.
const char* const kCliUsage =
    "Kullanım: kandilor-cli [SEÇENEKLER] [ÇİZİM.svg]\n"
    "Bir tabelanın LED’lerini ve güç kaynağını Kandilor penceresi gibi hesaplar.\n"
    "ÇİZİM verilmezse CorelDRAW’daki o anki seçim okunur (yalnız Windows’ta).\n"
    "\n"
    "  --profile N            N numaralı LED profili (0-4), penceredeki listeden\n"
    "                         seçilmiş gibi: türü ve aralıkları; voltaj ve tüketim boş\n"
    "  --module-pitch METİN   --row-pitch METİN   --voltage METİN   --watts METİN\n"
    "  --reserve METİN        her METİN o kutuya yazılmış gibi alınır\n"
    "  --decimal-separator S  , ya da . (başlangıçta kullanıcının bölge ayarı)\n"
    "  --json                 metin satırları yerine tek bir JSON nesnesi\n"
    "  --letters              harf tablosu ve trafo planı da\n"
    "  --supplies LİSTE       planın trafo güçleri, watt olarak, ; ile ayrılmış\n"
    "                         (37,5;60) ya da virgülle (60,100,150); bir öğe ondalık\n"
    "                         ya da binlik grup da olabiliyorsa reddedilir (37,5 1.000)\n"
    "                         (başlangıçta 60,100,150,200,300,350,400)\n"
    "  --preview DOSYA.svg    önizlemeyi pencerenin çizdiği gibi dosyaya da yaz\n"
    "  --preview-size GxY     önizleme kutusu piksel olarak (başlangıçta 667x317)\n"
    "  --report DOSYA.pdf     tahmin sayfasını da yaz, A4: PDF bütün sayfaları tutar\n"
    "                         (Windows’ta “Microsoft Print to PDF” yazıcısıyla); DOSYA.png\n"
    "                         her sayfa için bir resimdir (150 dpi): DOSYA.png, sonra\n"
    "                         DOSYA-2.png, DOSYA-3.png …\n"
    "  --firm METİN  --customer METİN  --job METİN\n"
    "                         tahmin sayfasının başlığında firma, müşteri ve iş\n"
    "  --help, --version\n"
    "\n"
    "Bir çıktı dosyası yalnız sıradan bir dosyanın yerine yazılır, salt okunur bir\n"
    "dosyanın asla; sembolik bağlantının gösterdiği dosyaya yazılır, hiçbir yeri\n"
    "göstermeyen bağlantı reddedilir. '-' ile başlayan bir ad ./-ad diye yazılır.\n"
    "\n"
    "Çıkış kodları: 0 tamam; 1 okuma başarısız (mesajı durum satırında); 2 komut yanlış\n"
    "(hiçbir şey okunmadı ve yazılmadı); 3 bir çıktı dosyası ya da standart çıktı\n"
    "yazılamadı. SVG çiziminin okunamayan her parçası standart hatada adıyla yazılır.\n"
    "\n"
    "Profiller:\n";

namespace {

// The whole text must be the number: "12" is read, while "12px" stops at "p" and fails. Empty
// text, a leading space or plus sign, and a value beyond 32 bits fail as well.
bool ParseInt(std::string_view Text, std::int32_t& Value) {
    const char* end = Text.data() + Text.size();
    const auto [ptr, ec] = std::from_chars(Text.data(), end, Value);
    return ec == std::errc{} && ptr == end;
}

// Splits at the first "x": "667x317" gives 667 and 317, while "1x2x3" fails because "2x3" is not
// wholly a number. Both sides must lie in 1 to 16384. A failure may already have changed Width or
// Height, so the caller must then drop the result.
bool ParseSize(std::string_view Text, std::int32_t& Width, std::int32_t& Height) {
    const std::size_t x = Text.find('x');
    if (x == std::string_view::npos)
        return false;
    return ParseInt(Text.substr(0, x), Width) && ParseInt(Text.substr(x + 1), Height) &&
           Width > 0 && Height > 0 && Width <= 16384 && Height <= 16384;
}

// An argument that looks like an option where a value was due is an option
// the user gave with the value forgotten ("--preview --json"), never a
// file named "--json". A number may begin with a minus: the window takes
// "-5" typed into a box, so the command line does too.
bool LooksLikeOption(const std::string& Arg) {
    double number = 0;
    // A lone "-" and an empty text are values, not options.
    return Arg.size() > 1 && Arg[0] == '-' && !TryReadNumber(Arg, number);
}

} // namespace

// An option given twice keeps its last value; only a second drawing is an error.
TCliParse ParseCliOptions(const std::vector<std::string>& Args) {
    TCliParse result;
    TCliOptions& o = result.Options;
    // After "--" every argument is a drawing's name, also one starting '-'.
    bool optionsEnded = false;
    for (std::size_t i = 0; i < Args.size(); ++i) {
        const std::string& arg = Args[i];
        // Stores the next argument and steps the loop's index onto it, so the loop goes on behind
        // it: with "--voltage 12" at index 0, "12" is taken from index 1 and the next round starts
        // at 2. An empty value is accepted and leaves Target set, which differs from the option
        // not being given. On failure the error is already in result, and the caller must return
        // at once.
        auto value = [&](std::optional<std::string>& Target) {
            if (i + 1 >= Args.size()) {
                result.Error = arg + " bir değer bekliyor";
                return false;
            }
            if (LooksLikeOption(Args[i + 1])) {
                result.Error =
                    arg + " bir değer bekliyor, ama ardından " + Args[i + 1] + " seçeneği geliyor";
                return false;
            }
            Target = Args[++i];
            return true;
        };
        // An empty name would be the working folder's own entry; a file
        // starting with '-' is written "./-name".
        auto fileName = [&](std::optional<std::string>& Target) {
            // The shared check comes first, so a missing name or a following option gets its own
            // message before emptiness is tested.
            if (!value(Target))
                return false;
            if (Target->empty()) {
                result.Error = arg + " için bir dosya adı verin";
                return false;
            }
            return true;
        };
        // An empty argument and a lone "-" count as the drawing's name too.
        if (optionsEnded || arg.size() <= 1 || arg[0] != '-') {
            if (o.Drawing) {
                result.Error = "bir seferde tek bir çizim okunabilir";
                return result;
            }
            o.Drawing = arg;
        } else if (arg == "--") {
            // The marker itself is not kept; a second "--" would be read as the drawing's name.
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            // The walk goes on after this, so a wrong argument further along still wins over the
            // help text: RunCli tests Error first.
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
            // Without ratings the result carries the reason, which is passed on unchanged. When
            // the option is absent SupplyRatings stays unset and RunCli takes the default series.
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
            // "-1" gets this far, since a negative number is not taken for an option, and ParseInt
            // reads it; the range is left to ProfileAt.
            if (!ParseInt(*text, index) || !ProfileAt(index)) {
                result.Error = "--profile 0 ile " + std::to_string(kLedProfiles.size() - 1) +
                               " arasında bir sayı alır";
                return result;
            }
            o.Profile = index;
        } else if (arg == "--module-pitch") {
            // The box texts are only stored here. RunCli applies them after the profile, so
            // "--voltage 24 --profile 2" and the reverse order mean the same.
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
                result.Error = "--decimal-separator , ya da . alır";
                return result;
            }
        } else if (arg == "--preview") {
            if (!fileName(o.PreviewFile))
                return result;
        } else if (arg == "--preview-size") {
            std::optional<std::string> text;
            if (!value(text))
                return result;
            // Writes straight over the 667 and 317 defaults; a half-written pair does no harm
            // because the error is returned.
            if (!ParseSize(*text, o.PreviewWidth, o.PreviewHeight)) {
                result.Error =
                    "--preview-size piksel olarak GENİŞLİKxYÜKSEKLİK alır, örneğin 667x317";
                return result;
            }
        } else if (arg == "--firm") {
            if (!value(o.Heading.Firm))
                return result;
        } else if (arg == "--customer") {
            if (!value(o.Heading.Customer))
                return result;
        } else if (arg == "--job") {
            if (!value(o.Heading.Job))
                return result;
        } else if (arg == "--report") {
            if (!fileName(o.ReportFile))
                return result;
            // The format follows from the name's ending and is stored beside it, so a repeated
            // --report replaces both together.
            const std::optional<TSheetFormat> format = SheetFormatOf(*o.ReportFile);
            if (!format) {
                result.Error = "--report DOSYA.pdf ya da DOSYA.png alır";
                return result;
            }
            o.ReportFormat = *format;
        } else {
            result.Error = "bilinmeyen seçenek " + arg;
            return result;
        }
    }
    // Tested only after the walk, because --report may come after the heading options: "--firm A
    // --report b.pdf" is valid. An empty heading text counts as given.
    if ((o.Heading.Firm || o.Heading.Customer || o.Heading.Job) && !o.ReportFile)
        result.Error = "--firm, --customer ve --job yalnız --report ile kullanılır";
    return result;
}

} // namespace kandilor
