#pragma once
// The estimate sheet read back as a reader meets it: poppler's pdfinfo and
// pdftotext for the PDF, the PNG's own header chunks for the picture.

#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

namespace kandilor::test {

inline std::string ReadBytes(const std::filesystem::path& File) {
    std::ifstream in(File, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Standard output of a command; the test's own paths are quoted.
inline std::string CommandOutput(const std::string& Command) {
    struct TClose {
        void operator()(std::FILE* Pipe) const { ::pclose(Pipe); }
    };
    const std::unique_ptr<std::FILE, TClose> pipe(::popen(Command.c_str(), "r"));
    if (!pipe)
        throw std::runtime_error("cannot run " + Command);
    std::string out;
    std::array<char, 4096> buffer;
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) > 0;)
        out.append(buffer.data(), n);
    return out;
}

inline std::string Quoted(const std::filesystem::path& File) {
    return "'" + File.string() + "'";
}

inline int PdfPages(const std::filesystem::path& File) {
    const std::string info = CommandOutput(std::string(KANDILOR_PDFINFO) + ' ' + Quoted(File));
    std::smatch m;
    if (!std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")))
        return -1;
    return std::stoi(m[1]);
}

// The page's text with every run of white space made one space, so that
// texts are compared as words in order, whatever the spacing of the layout.
inline std::string PdfWords(const std::filesystem::path& File) {
    const std::string text =
        CommandOutput(std::string(KANDILOR_PDFTOTEXT) + " -layout " + Quoted(File) + " -");
    std::string words;
    for (const char c : text) {
        const bool space = c == ' ' || c == '\n' || c == '\t' || c == '\f' || c == '\r';
        if (space) {
            if (!words.empty() && words.back() != ' ')
                words += ' ';
        } else {
            words += c;
        }
    }
    return words;
}

inline std::string Words(const std::string& Text) {
    std::string words;
    for (const char c : Text) {
        if (c == ' ' || c == '\n' || c == '\t') {
            if (!words.empty() && words.back() != ' ')
                words += ' ';
        } else {
            words += c;
        }
    }
    while (!words.empty() && words.back() == ' ')
        words.pop_back();
    return words;
}

struct TWordBox {
    double XMin, YMin, XMax, YMax;
    std::string Word;
};

inline std::vector<TWordBox> PdfWordBoxes(const std::filesystem::path& File) {
    const std::string html =
        CommandOutput(std::string(KANDILOR_PDFTOTEXT) + " -bbox " + Quoted(File) + " -");
    const std::regex word(
        R"re(<word xMin="([-0-9.]+)" yMin="([-0-9.]+)" xMax="([-0-9.]+)" yMax="([-0-9.]+)">([^<]*)</word>)re");
    std::vector<TWordBox> boxes;
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it)
        boxes.push_back({std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                         std::stod((*it)[4]), (*it)[5]});
    return boxes;
}

inline std::uint32_t BigEndianAt(const std::string& Bytes, std::size_t Offset) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<unsigned char>(Bytes.at(Offset + i));
    return value;
}

struct TPngSize {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    std::uint32_t DotsPerMetreX = 0; // 0: no pHYs chunk in metres
    std::uint32_t DotsPerMetreY = 0;
};

// The header's size and the resolution chunk, walking the chunks up to the
// image data as a decoder does.
inline TPngSize PngSizeOf(const std::string& Png) {
    TPngSize size;
    if (Png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0 || Png.compare(12, 4, "IHDR") != 0)
        return size;
    size.Width = BigEndianAt(Png, 16);
    size.Height = BigEndianAt(Png, 20);
    for (std::size_t at = 8; at + 8 <= Png.size();) {
        const std::uint32_t length = BigEndianAt(Png, at);
        const std::string type = Png.substr(at + 4, 4);
        if (type == "IDAT")
            break;
        if (type == "pHYs" && length == 9 && Png.at(at + 16) == 1) {
            size.DotsPerMetreX = BigEndianAt(Png, at + 8);
            size.DotsPerMetreY = BigEndianAt(Png, at + 12);
        }
        at += 12 + length;
    }
    return size;
}

} // namespace kandilor::test
