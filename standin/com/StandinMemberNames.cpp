/*
 * Translates between member names and DISPIDs through one fixed table, where the position is the
 * id, so inserting or reordering names changes the ids of those behind.
 */
#include "standin/com/StandinMemberNames.h"

#include <iterator>

namespace kandilor {

namespace {

// Every member listed in drawing/DrawingModel.h; the DISPID is the place here plus 1.
constexpr std::string_view kMembers[] = {
    "Documents",
    "ActiveDocument",
    "ConvertUnits",
    "Count",
    "Item",
    "Name",
    "Unit",
    "SelectionRange",
    "Type",
    "Shapes",
    "Curve",
    "DisplayCurve",
    "SizeWidth",
    "LeftX",
    "BottomY",
    "CreateDocumentFrom",
    "ConvertToCurves",
    "ActivePage",
    "Dirty",
    "Close",
    "SubPaths",
    "Length",
    "Closed",
    "GetCurveInfo",
    "Segments",
    "StartNode",
    "EndNode",
    "StartingControlPointX",
    "StartingControlPointY",
    "EndingControlPointX",
    "EndingControlPointY",
    "PositionX",
    "PositionY",
};

// Folds A to Z alone, so matching doesn't depend on the locale.
wchar_t Lower(wchar_t C) {
    return C >= L'A' && C <= L'Z' ? static_cast<wchar_t>(C - L'A' + L'a') : C;
}

// Equal lengths are required first, which also keeps the index within both strings.
bool SameName(std::wstring_view Name, std::string_view Member) {
    if (Name.size() != Member.size())
        return false;
    for (std::size_t i = 0; i < Name.size(); ++i)
        if (Lower(Name[i]) != Lower(static_cast<wchar_t>(Member[i])))
            return false;
    return true;
}

} // namespace

std::optional<DISPID> StandinMemberId(std::wstring_view Name) {
    // "convertunits" matches index 2 and gets id 3.
    for (std::size_t i = 0; i < std::size(kMembers); ++i)
        if (SameName(Name, kMembers[i]))
            return static_cast<DISPID>(i + 1);
    return std::nullopt;
}

std::string_view StandinMemberName(DISPID Id) {
    // Ids run from 1 to the table's size. Others, negative ones included, give an empty name,
    // which Invoke takes as no such member.
    if (Id < 1 || static_cast<std::size_t>(Id) > std::size(kMembers))
        return {};
    return kMembers[Id - 1];
}

} // namespace kandilor
