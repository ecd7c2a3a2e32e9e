#pragma once
// Shared helpers of the SVG suites.

#include <filesystem>
#include <ostream>
#include <string>

#include "svg/SvgErrors.h"
#include "svg/SvgLoader.h"
#include "svg/SvgModel.h"

namespace kandilor {

inline void PrintTo(const TSvgSkippedElement& Skipped, std::ostream* Out) {
    *Out << '{' << Skipped.Element << ", " << Skipped.Id << ", " << Skipped.Reason << ", line "
         << Skipped.Line << (Skipped.Counted ? "" : ", not counted") << '}';
}

} // namespace kandilor

namespace kandilor::test {

inline std::filesystem::path FixturePath(const std::string& Name) {
    return std::filesystem::path(KANDILOR_FIXTURES_DIR) / Name;
}

// A document of Width x Height millimetres whose user unit is one
// millimetre, holding Body.
inline std::string MillimetreSvg(const std::string& Body, int Width = 100, int Height = 100) {
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + std::to_string(Width) +
           "mm' height='" + std::to_string(Height) + "mm' viewBox='0 0 " + std::to_string(Width) +
           " " + std::to_string(Height) + "'>" + Body + "</svg>";
}

// The message of a load of Xml (named "a.svg") that must fail.
inline std::string SvgLoadFailure(const std::string& Xml) {
    try {
        ParseSvgDocument(Xml, "a.svg");
    } catch (const ESvgError& Error) {
        return Error.what();
    }
    return "loaded";
}

// The shapes that hold geometry: placeholders of unread parts left out.
inline std::vector<TSvgShape> ReadShapes(const std::vector<TSvgShape>& Shapes) {
    std::vector<TSvgShape> read;
    for (const TSvgShape& shape : Shapes)
        if (!shape.Unread)
            read.push_back(shape);
    return read;
}

// Every shape of the tree, depth first.
template <typename TVisit> void ForEachShape(const std::vector<TSvgShape>& Shapes, TVisit&& Visit) {
    for (const TSvgShape& shape : Shapes) {
        Visit(shape);
        ForEachShape(shape.Members, Visit);
    }
}

} // namespace kandilor::test
