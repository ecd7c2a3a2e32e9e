// The Turkish user's guide quotes the window's texts and messages as
// <q class="msg">…</q>. Every such quote must be a text the program really
// shows, taken from the program's own constants and from its recalculation
// run on the guide's examples; and every message the program can show must
// be explained in the guide.

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "corel/CorelSelection.h"
#include "corel/PointBudget.h"
#include "estimate/Estimate.h"
#include "estimate/LedProfiles.h"
#include "estimate/Recalculation.h"
#include "geometry/LedGeometry.h"
#include "preview/PreviewPlan.h"
#include "tests/native/support/ContourBuilders.h"
#include "ui/ControlTable.h"

namespace kandilor {
namespace {

using test::OpenPath;
using test::Square;

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string Unescape(std::string text) {
    const std::pair<const char*, const char*> entities[] = {
        {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [entity, plain] : entities) {
        for (std::size_t at = text.find(entity); at != std::string::npos;
             at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), plain);
    }
    return text;
}

std::vector<std::string> GuideQuotes() {
    const std::string html = ReadFile(KANDILOR_USER_GUIDE);
    const std::regex quote(R"(<q class="msg">([^<]*)</q>)");
    std::vector<std::string> quotes;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), quote);
         it != std::sregex_iterator(); ++it)
        quotes.push_back(Unescape((*it)[1].str()));
    return quotes;
}

std::string TrimBlanks(std::string text) {
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

struct TSituation {
    const char* Name;
    TLedMode Mode;
    TCorelSelection Selection;
    const char* ModulePitch;
    const char* RowPitch;
    const char* Voltage;
    const char* Watts;
    const char* Reserve;
    bool ReadUnderWay;
};

TCorelSelection Selection(TDrawing drawing, std::int32_t skipped = 0) {
    TCorelSelection selection;
    selection.Drawing = std::move(drawing);
    selection.DocumentName = "Tabela";
    selection.SkippedShapes = skipped;
    return selection;
}

// The guide's examples and every road of the recalculation to a message.
std::vector<TSituation> Situations() {
    // Three 300 mm letters, 1200 x 300 mm together: 2 rows of 4 modules each
    // at these pitches, 24 modules.
    const TDrawing sign = {
        {Square(0, 0, 300, 300)}, {Square(450, 0, 750, 300)}, {Square(900, 0, 1200, 300)}};
    // A 100 mm O with a 50 mm counter.
    const TDrawing letterO = {{Square(0, 0, 100, 100), Square(25, 25, 75, 75)}};
    const TDrawing neon = {{OpenPath({{0, 0}, {12345.6, 0}}, 12345.6)}};
    const TDrawing openOnly = {{OpenPath({{0, 0}, {100, 0}}, 100)}};
    // Closed, but without height: no row, no open path, nothing counted.
    const TDrawing flat = {{test::Polygon({{0, 0}, {100, 0}}, true, 200)}};
    const TDrawing withOpen = {{Square(0, 0, 100, 100)}, {OpenPath({{0, 0}, {100, 0}}, 100)}};
    return {
        {"nothing read", lmModule, {}, "100", "100", "", "", "20", false},
        {"reading", lmModule, {}, "100", "100", "", "", "20", true},
        {"worked example", lmModule, Selection(sign), "75", "150", "12", "0,72", "20", false},
        {"no supply values", lmModule, Selection(sign), "75", "150", "", "", "20", false},
        {"supply out of range", lmModule, Selection(sign), "75", "150", "12", "1e300", "20", false},
        {"bad pitch", lmModule, Selection(sign), "0", "150", "12", "0,72", "20", false},
        {"too many rows", lmModule, Selection(sign), "100", "0,0001", "", "", "20", false},
        {"too many modules", lmModule, Selection(sign), "0,0001", "100", "", "", "20", false},
        // 60000 rows in each letter, more than 100000 runs together.
        {"too many runs", lmModule, Selection(sign), "1000", "0,005", "", "", "20", false},
        {"strip O", lmStrip, Selection(letterO), "", "30", "", "", "20", false},
        {"module O", lmModule, Selection(letterO), "30", "30", "", "", "20", false},
        {"neon", lmPath, Selection(neon), "", "", "24", "9.6", "0", false},
        {"neon with skipped shapes", lmPath, Selection(neon, 2), "", "", "24", "9.6", "0", false},
        {"counted parts", lmModule, Selection(withOpen, 2), "100", "100", "", "", "20", false},
        {"open paths only", lmModule, Selection(openOnly), "100", "100", "", "", "20", false},
        {"nothing to fill", lmModule, Selection(flat), "100", "100", "", "", "20", false},
        // The notes beside the results.
        {"stacked copy", lmModule, Selection({{Square(0, 0, 300, 300)}, {Square(0, 0, 300, 300)}}),
         "100", "100", "", "", "20", false},
        {"crossing and thin letters", lmModule,
         Selection(
             {{Square(0, 0, 100, 100)}, {Square(60, 20, 160, 120)}, {Square(0, 150, 100, 150.5)}}),
         "10", "10", "", "", "20", false},
        {"a hole drawn apart", lmModule,
         Selection({{Square(0, 0, 100, 100)}, {Square(20, 20, 80, 80)}}), "10", "10", "", "", "20",
         false},
        // 10 modules of 1.2 W at 12 V with 20 %: 14.4 W lies a hair above in binary.
        {"binary noise", lmModule, Selection({{Square(0, 0, 100, 10)}}), "10", "10", "12", "1,2",
         "20", false},
    };
}

TRecalcInputs Inputs(const TSituation& s) {
    TRecalcInputs inputs(s.Mode, s.Selection);
    inputs.ModulePitchText = s.ModulePitch;
    inputs.RowPitchText = s.RowPitch;
    inputs.VoltageText = s.Voltage;
    inputs.WattsText = s.Watts;
    inputs.ReserveText = s.Reserve;
    inputs.ReadUnderWay = s.ReadUnderWay;
    inputs.DecimalSeparator = ",";
    return inputs;
}

TRecalcResult Recalc(const TSituation& s) {
    return RecalculateResults(Inputs(s));
}

// What the estimate says beside the five texts: the notes on the drawing and
// the word on the power line's rounding.
std::vector<std::string> EstimateNotes(const TSituation& s) {
    const TRecalcInputs inputs = Inputs(s);
    const TRecalcResult result = RecalculateResults(inputs);
    const TEstimate estimate = BuildEstimate(inputs, result, kDefaultSupplyRatings);
    std::vector<std::string> notes = estimate.Notes;
    if (!estimate.PowerRoundingNote.empty())
        notes.push_back(estimate.PowerRoundingNote);
    return notes;
}

// The reader's messages; the connection message is followed by the
// system's own words, which the guide describes rather than quotes.
std::vector<std::string> ReaderMessages() {
    return {TrimBlanks(kCorelConnectFailedMessage), kCorelNoDocumentMessage,
            kCorelNothingSelectedMessage, kCorelNoVectorPathMessage, kTooManyPointsMessage};
}

// The preview menu's failure; the system's words follow it.
std::string CopyFailedMessage() {
    return TrimBlanks(kCopyEstimateFailedMessage);
}

std::vector<std::string> LayoutLimitMessages() {
    return {kTooManyRowsMessage, kTooManyModulesMessage, kTooManyRunsMessage};
}

// The closing sentences of the status line, each from a situation that has
// nothing to count before it.
std::vector<std::string> ClosingSentences() {
    std::vector<std::string> closings;
    for (const TSituation& s : Situations()) {
        const std::string name = s.Name;
        if (name == "worked example" || name == "neon" || name == "nothing to fill")
            closings.push_back(Recalc(s).StatusText);
    }
    return closings;
}

// The counted parts standing before a closing sentence, each ending in a
// full stop ("2 nesne okunamadı.").
std::vector<std::string> CountedParts(const std::string& status,
                                      const std::vector<std::string>& closings) {
    std::vector<std::string> parts;
    for (const std::string& closing : closings) {
        if (status.size() <= closing.size() ||
            status.compare(status.size() - closing.size(), closing.size(), closing) != 0)
            continue;
        const std::string counted = status.substr(0, status.size() - closing.size());
        std::size_t start = 0;
        for (std::size_t stop = counted.find(". "); stop != std::string::npos;
             stop = counted.find(". ", start)) {
            parts.push_back(counted.substr(start, stop + 1 - start));
            start = stop + 2;
        }
    }
    return parts;
}

// Every text the program can put before the user's eyes.
std::set<std::string> ProgramTexts() {
    std::set<std::string> texts;
    for (const std::string& m : ReaderMessages())
        texts.insert(m);
    for (const std::string& m : LayoutLimitMessages())
        texts.insert(m);
    texts.insert(kPreviewPlaceholder);
    texts.insert(kCopyEstimateMenuText);
    texts.insert(CopyFailedMessage());
    texts.insert(kNoLettersText);
    for (const TLedProfile& profile : kLedProfiles)
        texts.insert(std::string(profile.Text));
    for (TLedMode mode : {lmModule, lmStrip, lmPath})
        texts.insert(std::string(InputsForMode(mode).WattsCaption));
    for (const TControlSpec& control : CalculatorControls()) {
        if (!control.Text.empty())
            texts.insert(std::string(control.Text));
        if (!control.TextHint.empty())
            texts.insert(std::string(control.TextHint));
        for (std::string_view item : control.Items)
            texts.insert(std::string(item));
    }
    const std::vector<std::string> closings = ClosingSentences();
    for (const TSituation& s : Situations()) {
        const TRecalcResult r = Recalc(s);
        for (const std::string* text :
             {&r.PreviewTitle, &r.SelectionText, &r.QuantityText, &r.StatusText, &r.PowerText}) {
            if (!text->empty())
                texts.insert(*text);
        }
        for (const std::string& part : CountedParts(r.StatusText, closings))
            texts.insert(part);
        for (const std::string& note : EstimateNotes(s))
            texts.insert(note);
    }
    return texts;
}

TEST(UserGuide, QuotesOnlyTextsTheProgramShows) {
    const std::vector<std::string> quotes = GuideQuotes();
    ASSERT_GE(quotes.size(), 30u) << "the guide's quotes are not marked as <q class=\"msg\">";
    const std::set<std::string> texts = ProgramTexts();
    for (const std::string& quote : quotes) {
        EXPECT_EQ(quote.find('\n'), std::string::npos)
            << "a quote shown as typed must stay on one line: " << quote;
        EXPECT_TRUE(texts.count(quote)) << "the program never shows: «" << quote << "»";
    }
}

TEST(UserGuide, ExplainsEveryMessage) {
    const std::vector<std::string> quotes = GuideQuotes();
    auto quoted = [&](const std::string& text) {
        return std::find(quotes.begin(), quotes.end(), text) != quotes.end();
    };
    std::vector<std::string> messages = ReaderMessages();
    for (const std::string& m : LayoutLimitMessages())
        messages.push_back(m);
    messages.push_back(kPreviewPlaceholder);
    messages.push_back(kCopyEstimateMenuText);
    messages.push_back(CopyFailedMessage());

    // The fixed sentences of the summary, status and power lines, as the
    // recalculation writes them on its way to each result.
    enum class TLine { Selection, Status, Power };
    const std::pair<const char*, TLine> fixed[] = {
        {"nothing read", TLine::Selection},
        {"reading", TLine::Selection},
        {"bad pitch", TLine::Status},
        {"worked example", TLine::Status},
        {"neon", TLine::Status},
        {"nothing to fill", TLine::Status},
        {"no supply values", TLine::Power},
        {"supply out of range", TLine::Power},
    };
    const std::vector<TSituation> situations = Situations();
    for (const auto& [situation, line] : fixed) {
        const std::string name = situation;
        const auto s = std::find_if(situations.begin(), situations.end(),
                                    [&](const TSituation& x) { return x.Name == name; });
        ASSERT_NE(s, situations.end()) << name;
        const TRecalcResult r = Recalc(*s);
        switch (line) {
        case TLine::Selection:
            messages.push_back(r.SelectionText);
            break;
        case TLine::Status:
            messages.push_back(r.StatusText);
            break;
        case TLine::Power:
            messages.push_back(r.PowerText);
            break;
        }
        EXPECT_FALSE(messages.back().empty()) << name;
    }
    // Each kind of note, by an example.
    for (const char* name : {"stacked copy", "crossing and thin letters", "binary noise"}) {
        const auto s = std::find_if(situations.begin(), situations.end(), [&](const TSituation& x) {
            return std::string(x.Name) == name;
        });
        ASSERT_NE(s, situations.end()) << name;
        const std::vector<std::string> notes = EstimateNotes(*s);
        EXPECT_FALSE(notes.empty()) << name;
        messages.insert(messages.end(), notes.begin(), notes.end());
    }
    for (const std::string& message : messages)
        EXPECT_TRUE(quoted(message)) << "the guide does not explain «" << message << "»";
}

TEST(UserGuide, WorkedExamplesAreTheProgramsOwn) {
    // The sums the guide works through by hand, as the program gives them.
    for (const TSituation& s : Situations()) {
        const TRecalcResult r = Recalc(s);
        if (std::string(s.Name) == "worked example") {
            EXPECT_EQ(r.QuantityText, "24 adet");
            EXPECT_EQ(r.Layout.Modules, 24);
        } else if (std::string(s.Name) == "module O") {
            EXPECT_EQ(r.Layout.Modules, 12) << "the guide counts 4 + 2 + 2 + 4 modules";
        } else if (std::string(s.Name) == "strip O") {
            EXPECT_EQ(r.QuantityText, "0,300 m");
        }
    }
}

TEST(UserGuide, PictureItShowsIsShipped) {
    const std::string html = ReadFile(KANDILOR_USER_GUIDE);
    const std::regex image(R"re(<img src="([^"]+)")re");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(html, match, image));
    const std::string guide = KANDILOR_USER_GUIDE;
    const std::string folder = guide.substr(0, guide.find_last_of('/') + 1);
    std::ifstream picture(folder + match[1].str(), std::ios::binary);
    EXPECT_TRUE(picture.good()) << match[1].str() << " is missing beside the guide";
    EXPECT_EQ(html.find("<script"), std::string::npos) << "the guide is a plain document";
}

} // namespace
} // namespace kandilor
