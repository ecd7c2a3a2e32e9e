// The examples of kandilor-cli's output in the user's guide and in the
// README are the program's own: every marked example is run through the
// built kandilor-cli and what it prints is compared with the text shown,
// character for character. And the guide's command-line section names
// every option --help lists, and none it does not.
//
// The guide marks an example <pre class="ornek" data-cizim="Tabela.svg">.
// Its first line is the command as typed at a Windows command prompt
// ("&gt; kandilor-cli.exe --letters"), the lines below are what it prints.
// kandilor-cli.exe reads the selection in CorelDRAW; here the drawing named
// by data-cizim (a fixture) stands in for that selection and is read
// through the same reader, as the window reads CorelDRAW. The guide is
// read on a Turkish Windows, whose regional settings give the decimal
// comma. Only standard output is compared: the lines naming unread parts
// of an SVG file on standard error have no counterpart when CorelDRAW is
// read.
//
// The README marks an example with <!-- checked example --> on the line
// before a fenced block whose first line is "$ kandilor-cli ARGS"; it is
// run from the source folder in the C locale, and the rest of the block
// is what a terminal shows: the unread parts named on standard error
// (written during the read, before the estimate), then standard output;
// standard error alone when the command ends in "> /dev/null".

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "tests/native/app/CliProcess.h"

extern char** environ;

namespace kandilor {
namespace {

std::string ReadFile(const std::string& Path) {
    std::ifstream in(Path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void AppendUtf8(std::string& Text, unsigned long CodePoint) {
    if (CodePoint < 0x80) {
        Text += static_cast<char>(CodePoint);
    } else if (CodePoint < 0x800) {
        Text += static_cast<char>(0xC0 | (CodePoint >> 6));
        Text += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
        Text += static_cast<char>(0xE0 | (CodePoint >> 12));
        Text += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Text += static_cast<char>(0x80 | (CodePoint & 0x3F));
    } else {
        Text += static_cast<char>(0xF0 | (CodePoint >> 18));
        Text += static_cast<char>(0x80 | ((CodePoint >> 12) & 0x3F));
        Text += static_cast<char>(0x80 | ((CodePoint >> 6) & 0x3F));
        Text += static_cast<char>(0x80 | (CodePoint & 0x3F));
    }
}

// The text a browser shows for HTML source: the named entities the guide
// uses and numeric references. An entity this does not know stays as
// written, so the comparison names it.
std::string DecodeEntities(const std::string& Html) {
    static const std::pair<std::string, std::string> named[] = {
        {"&lt;", "<"},    {"&gt;", ">"},   {"&amp;", "&"},
        {"&quot;", "\""}, {"&apos;", "'"}, {"&nbsp;", "\xC2\xA0"}};
    std::string text;
    for (std::size_t i = 0; i < Html.size();) {
        if (Html[i] != '&') {
            text += Html[i++];
            continue;
        }
        const std::size_t end = Html.find(';', i);
        bool decoded = false;
        if (end != std::string::npos && Html.compare(i, 2, "&#") == 0) {
            const bool hex = i + 2 < end && (Html[i + 2] == 'x' || Html[i + 2] == 'X');
            const std::string digits = Html.substr(i + (hex ? 3 : 2), end - i - (hex ? 3 : 2));
            if (!digits.empty() && digits.size() <= 6 &&
                digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") ==
                    std::string::npos) {
                AppendUtf8(text, std::stoul(digits, nullptr, hex ? 16 : 10));
                i = end + 1;
                decoded = true;
            }
        }
        for (const auto& [entity, plain] : named) {
            if (!decoded && Html.compare(i, entity.size(), entity) == 0) {
                text += plain;
                i += entity.size();
                decoded = true;
            }
        }
        if (!decoded)
            text += Html[i++];
    }
    return text;
}

// A command line split as the C runtime splits one for a program, on
// Windows and in a POSIX shell alike for what the examples use: words
// between blanks, double quotes around a word that holds blanks or ';'.
std::vector<std::string> SplitCommand(const std::string& Line) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (const char c : Line) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(word);
    return words;
}

std::size_t LineOf(const std::string& Text, std::size_t Offset) {
    return 1 + static_cast<std::size_t>(std::count(
                   Text.begin(), Text.begin() + static_cast<std::ptrdiff_t>(Offset), '\n'));
}

enum class TShown : std::uint8_t {
    Output,    // standard output
    Terminal,  // standard error, then standard output
    ErrorOnly, // standard error, standard output sent to /dev/null
};

struct TExample {
    std::string Where;  // "KULLANIM.html:412"
    std::string Folder; // run from here
    std::vector<std::string> Args;
    TShown Shown = TShown::Output;
    bool CommaLocale = false; // run as on a Turkish Windows
    std::string Expected;
};

std::string WithoutFinalNewline(std::string Text) {
    if (!Text.empty() && Text.back() == '\n')
        Text.pop_back();
    return Text;
}

// Every <pre class="ornek" …> of the guide; Count is how many the guide
// marks, so that a mark this cannot read fails instead of being passed over.
std::vector<TExample> GuideExamples(std::size_t& Count) {
    const std::string html = ReadFile(KANDILOR_USER_GUIDE);
    const std::regex mark(R"(<pre class="ornek")");
    Count = static_cast<std::size_t>(std::distance(
        std::sregex_iterator(html.begin(), html.end(), mark), std::sregex_iterator()));
    const std::regex block(R"re(<pre class="ornek" data-cizim="([^"]+)">([^<]*)</pre>)re");
    std::vector<TExample> examples;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), block);
         it != std::sregex_iterator(); ++it) {
        TExample example;
        example.Where = "KULLANIM.html:" +
                        std::to_string(LineOf(html, static_cast<std::size_t>(it->position())));
        example.Folder = KANDILOR_FIXTURES_DIR;
        const std::string text = DecodeEntities((*it)[2].str());
        const std::size_t firstEnd = text.find('\n');
        const std::string command = text.substr(0, firstEnd);
        if (command.rfind("> ", 0) != 0 || firstEnd == std::string::npos) {
            ADD_FAILURE() << example.Where << ": an example begins with \"&gt; \" and the command";
            continue;
        }
        std::vector<std::string> words = SplitCommand(command.substr(2));
        if (words.empty() || words.front() != "kandilor-cli.exe") {
            ADD_FAILURE() << example.Where << ": the command is kandilor-cli.exe: " << command;
            continue;
        }
        example.Args.push_back((*it)[1].str());
        example.Args.insert(example.Args.end(), words.begin() + 1, words.end());
        example.CommaLocale = true;
        example.Expected = WithoutFinalNewline(text.substr(firstEnd + 1));
        examples.push_back(example);
    }
    return examples;
}

// Every fenced block of the README after <!-- checked example -->.
std::vector<TExample> ReadmeExamples(std::size_t& Count) {
    const std::string readme = ReadFile(KANDILOR_README);
    const std::string mark = "<!-- checked example -->\n";
    Count = 0;
    std::vector<TExample> examples;
    for (std::size_t at = readme.find(mark); at != std::string::npos;
         at = readme.find(mark, at + 1)) {
        ++Count;
        TExample example;
        example.Where = "README.md:" + std::to_string(LineOf(readme, at));
        example.Folder = KANDILOR_SOURCE_DIR;
        const std::size_t open = at + mark.size();
        const std::size_t close = readme.find("\n```\n", open);
        if (readme.compare(open, 4, "```\n") != 0 || close == std::string::npos) {
            ADD_FAILURE() << example.Where << ": the mark stands on the line before a fenced block";
            continue;
        }
        const std::string text = readme.substr(open + 4, close + 1 - (open + 4));
        const std::size_t firstEnd = text.find('\n');
        std::vector<std::string> words = SplitCommand(text.substr(0, firstEnd));
        if (words.size() < 2 || words[0] != "$" || words[1] != "kandilor-cli") {
            ADD_FAILURE() << example.Where << ": the block begins with \"$ kandilor-cli\"";
            continue;
        }
        example.Shown = TShown::Terminal;
        if (words.size() >= 4 && words[words.size() - 2] == ">" && words.back() == "/dev/null") {
            example.Shown = TShown::ErrorOnly;
            words.resize(words.size() - 2);
        }
        example.Args.assign(words.begin() + 2, words.end());
        example.Expected = WithoutFinalNewline(text.substr(firstEnd + 1));
        examples.push_back(example);
    }
    return examples;
}

struct TRun {
    int Code = -1;
    std::string Out;
    std::string Err;
};

// kandilor-cli in Folder, its locale's decimal separator the C locale's
// point: each example says the separator it needs.
TRun RunCli(const std::string& Folder, const std::vector<std::string>& Args) {
    std::vector<std::string> strings{KANDILOR_CLI_BINARY};
    strings.insert(strings.end(), Args.begin(), Args.end());
    std::vector<char*> argv;
    for (std::string& s : strings)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    std::vector<std::string> environment;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        if (entry.rfind("LC_", 0) != 0 && entry.rfind("LANG=", 0) != 0 &&
            entry.rfind("LANGUAGE=", 0) != 0)
            environment.push_back(entry);
    }
    environment.push_back("LC_ALL=C.UTF-8");
    std::vector<char*> envp;
    for (std::string& s : environment)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    TRun run;
    int out[2];
    int err[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        return run;
    if (::pipe2(err, O_CLOEXEC) != 0) {
        ::close(out[0]);
        ::close(out[1]);
        return run;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addchdir_np(&actions, Folder.c_str());
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(out[0]);
        ::close(err[0]);
        return run;
    }
    const int status = test::CollectChild(child, out[0], err[0], run.Out, run.Err);
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

void CheckExample(const TExample& Example) {
    SCOPED_TRACE(Example.Where);
    std::vector<std::string> args = Example.Args;
    if (Example.CommaLocale &&
        std::find(args.begin(), args.end(), "--decimal-separator") == args.end()) {
        args.push_back("--decimal-separator");
        args.push_back(",");
    }
    const TRun run = RunCli(Example.Folder, args);
    ASSERT_EQ(run.Code, 0) << run.Err;
    std::string shown;
    switch (Example.Shown) {
    case TShown::Output:
        shown = run.Out;
        break;
    case TShown::Terminal:
        shown = run.Err + run.Out;
        break;
    case TShown::ErrorOnly:
        shown = run.Err;
        break;
    }
    EXPECT_EQ(WithoutFinalNewline(shown), Example.Expected);
}

TEST(GuideExamples, GuideShowsWhatTheProgramPrints) {
    std::size_t marked = 0;
    const std::vector<TExample> examples = GuideExamples(marked);
    EXPECT_EQ(examples.size(), marked) << "every <pre class=\"ornek\"> names its drawing";
    // The worked example, the supply plan's parts, the letters of the demo
    // sign and the command line's first example.
    EXPECT_GE(examples.size(), 4u);
    for (const TExample& example : examples) {
        // kandilor-cli.exe reads CorelDRAW's selection and no SVG file: the
        // drawing belongs in data-cizim, not on the command line shown.
        for (std::size_t i = 1; i < example.Args.size(); ++i) {
            const std::string& arg = example.Args[i];
            const bool svg = arg.size() > 4 && arg.compare(arg.size() - 4, 4, ".svg") == 0;
            EXPECT_FALSE(svg && example.Args[i - 1] != "--preview")
                << example.Where << ": the Windows program reads no drawing file: " << arg;
        }
        CheckExample(example);
    }
}

TEST(GuideExamples, ReadmeShowsWhatTheProgramPrints) {
    std::size_t marked = 0;
    const std::vector<TExample> examples = ReadmeExamples(marked);
    EXPECT_EQ(examples.size(), marked);
    // The unread parts on standard error and the demo sign's supply plan.
    EXPECT_GE(examples.size(), 2u);
    for (const TExample& example : examples)
        CheckExample(example);
}

std::set<std::string> OptionsNamed(const std::string& Text) {
    const std::regex option(R"(--[a-z][a-z-]*[a-z])");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(Text.begin(), Text.end(), option);
         it != std::sregex_iterator(); ++it)
        options.insert(it->str());
    return options;
}

TEST(GuideExamples, CommandLineSectionNamesEveryOptionOfTheHelp) {
    const TRun help = RunCli(KANDILOR_SOURCE_DIR, {"--help"});
    ASSERT_EQ(help.Code, 0) << help.Err;
    const std::set<std::string> helpOptions = OptionsNamed(help.Out);
    ASSERT_GE(helpOptions.size(), 10u) << help.Out;

    const std::string html = ReadFile(KANDILOR_USER_GUIDE);
    const std::size_t start = html.find("<h2 id=\"komut-satiri\">");
    ASSERT_NE(start, std::string::npos) << "the guide's command-line section";
    const std::size_t end = std::min(html.find("<h2", start + 1), html.find("</body>", start));
    const std::set<std::string> guideOptions =
        OptionsNamed(DecodeEntities(html.substr(start, end - start)));

    for (const std::string& option : helpOptions)
        EXPECT_EQ(guideOptions.count(option), 1u)
            << "--help lists " << option << ", the guide's command-line section does not";
    for (const std::string& option : guideOptions)
        EXPECT_EQ(helpOptions.count(option), 1u) << "the guide's command-line section names "
                                                 << option << ", which --help does not list";
}

TEST(GuideExamples, CommandsAreSplitAsTheRuntimeSplitsThem) {
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"kandilor-cli.exe --letters", {"kandilor-cli.exe", "--letters"}},
        {"kandilor-cli.exe  --watts 0,72 ", {"kandilor-cli.exe", "--watts", "0,72"}},
        {"kandilor-cli.exe --supplies \"30;60\"", {"kandilor-cli.exe", "--supplies", "30;60"}},
        {"kandilor-cli.exe --firm \"Işık Reklam\" --job \"\"",
         {"kandilor-cli.exe", "--firm", "Işık Reklam", "--job", ""}},
    };
    for (const auto& [line, words] : cases)
        EXPECT_EQ(SplitCommand(line), words) << line;
}

TEST(GuideExamples, EntitiesDecodeAsABrowserShowsThem) {
    const std::pair<const char*, const char*> cases[] = {
        {"&gt; kandilor-cli.exe", "> kandilor-cli.exe"},
        {"a &amp;lt; b", "a &lt; b"},
        {"&#8217;&#x2026;", "’…"},
        {"&unknown; & alone", "&unknown; & alone"},
    };
    for (const auto& [html, text] : cases)
        EXPECT_EQ(DecodeEntities(html), text) << html;
}

} // namespace
} // namespace kandilor
