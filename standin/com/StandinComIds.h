#pragma once
// The names and class identifiers under which the stand-in CorelDRAW is
// served. The CLSID is our own: only the ProgID is CorelDRAW's.

#include <windows.h>

namespace kandilor {

// {F665D25D-5E04-4FFD-B7E9-1CFDC0B81CC1}: the application object, in the
// DLL (in-process) and in the running object table (the server program).
inline constexpr CLSID kStandinApplicationClsid = {
    0xF665D25D, 0x5E04, 0x4FFD, {0xB7, 0xE9, 0x1C, 0xFD, 0xC0, 0xB8, 0x1C, 0xC1}};
// {72A1A349-4FC2-47D8-8EFE-EDEDD1D662C1}: the in-process control object
// through which tests load drawings, inject faults and read the records.
inline constexpr CLSID kStandinControlClsid = {
    0x72A1A349, 0x4FC2, 0x47D8, {0x8E, 0xFE, 0xED, 0xED, 0xD1, 0xD6, 0x62, 0xC1}};
// {9B3E669C-1121-4F70-9740-EB3970F627AC}: the curve-info record type.
inline constexpr GUID kStandinCurveRecordGuid = {
    0x9B3E669C, 0x1121, 0x4F70, {0x97, 0x40, 0xEB, 0x39, 0x70, 0xF6, 0x27, 0xAC}};

inline constexpr const wchar_t* kStandinApplicationProgId = L"CorelDRAW.Application";
inline constexpr const wchar_t* kStandinControlProgId = L"Kandilor.StandinControl";

// The model file (drawing/DrawingModelFile.h) the in-process server serves; unset,
// it serves a CorelDRAW with no document open, as a fresh one has.
inline constexpr const wchar_t* kStandinModelVariable = L"KANDILOR_STANDIN_MODEL";

// The source named in every EXCEPINFO the stand-in fills.
inline constexpr const wchar_t* kStandinErrorSource = L"CorelDRAW.Application";

} // namespace kandilor
