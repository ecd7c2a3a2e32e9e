#include "standin/com/StandinRegistry.h"

#include <objbase.h>

#include "standin/com/StandinComIds.h"

namespace kandilor {

namespace {

constexpr const wchar_t* kClassesRoot = L"Software\\Classes\\";

std::wstring GuidText(const GUID& Guid) {
    wchar_t text[64];
    const int length = StringFromGUID2(Guid, text, 64);
    // The returned length counts the closing null: 39 for a GUID, of which 38 characters are kept.
    // A length of 0 means failure and gives an empty string.
    return std::wstring(text, length > 0 ? static_cast<std::size_t>(length - 1) : 0);
}

// Sets the value Name (empty: the key's default) of the key Path under the
// classes root, creating the key.
LSTATUS SetValue(const std::wstring& Path, const wchar_t* Name, const std::wstring& Value) {
    HKEY key = nullptr;
    // Creates missing parent keys too, and opens a key that already exists without touching its
    // other values.
    LSTATUS status =
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, (kClassesRoot + Path).c_str(), 0, nullptr,
                        REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr, &key, nullptr);
    if (status != ERROR_SUCCESS)
        return status;
    // REG_SZ data is sized in bytes and includes the closing null: four characters take (4 + 1) *
    // 2 = 10 bytes.
    status = RegSetValueExW(key, Name, 0, REG_SZ, reinterpret_cast<const BYTE*>(Value.c_str()),
                            static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status;
}

LSTATUS DeleteTree(const std::wstring& Path) {
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClassesRoot + Path).c_str());
    // A tree that is not there counts as deleted, so unregistering twice, or after a partial
    // registration, succeeds.
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

LSTATUS WriteClassKeys(const CLSID& Clsid, const wchar_t* ProgId, const wchar_t* Description,
                       const std::wstring* DllPath) {
    const std::wstring clsid = GuidText(Clsid);
    const std::wstring classKey = L"CLSID\\" + clsid;
    // The braced list is built before the loop starts, so all four writes are made, in this order,
    // and then the first failing status is returned.
    for (LSTATUS status : {SetValue(ProgId, nullptr, Description),
                           SetValue(std::wstring(ProgId) + L"\\CLSID", nullptr, clsid),
                           SetValue(classKey, nullptr, Description),
                           SetValue(classKey + L"\\ProgID", nullptr, ProgId)})
        if (status != ERROR_SUCCESS)
            return status;
    // Without a path the InprocServer32 key is neither written nor removed.
    if (DllPath == nullptr)
        return ERROR_SUCCESS;
    const std::wstring server = classKey + L"\\InprocServer32";
    if (LSTATUS status = SetValue(server, nullptr, *DllPath); status != ERROR_SUCCESS)
        return status;
    return SetValue(server, L"ThreadingModel", L"Apartment");
}

HRESULT Result(LSTATUS Status) {
    // For example ERROR_ACCESS_DENIED, 5, becomes 0x80070005.
    return Status == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(static_cast<DWORD>(Status));
}

} // namespace

HRESULT RegisterStandinInProcess(const std::wstring& DllPath) {
    LSTATUS status = WriteClassKeys(kStandinApplicationClsid, kStandinApplicationProgId,
                                    L"Kandilor stand-in CorelDRAW", &DllPath);
    if (status == ERROR_SUCCESS)
        status = WriteClassKeys(kStandinControlClsid, kStandinControlProgId,
                                L"Kandilor stand-in CorelDRAW control", &DllPath);
    return Result(status);
}

HRESULT UnregisterStandinInProcess() {
    // Stops at the first tree that cannot be deleted; a later call passes over those already gone.
    for (const std::wstring& path :
         {std::wstring(kStandinApplicationProgId), L"CLSID\\" + GuidText(kStandinApplicationClsid),
          std::wstring(kStandinControlProgId), L"CLSID\\" + GuidText(kStandinControlClsid)})
        if (LSTATUS status = DeleteTree(path); status != ERROR_SUCCESS)
            return Result(status);
    return S_OK;
}

HRESULT RegisterStandinProgId() {
    return Result(WriteClassKeys(kStandinApplicationClsid, kStandinApplicationProgId,
                                 L"Kandilor stand-in CorelDRAW", nullptr));
}

} // namespace kandilor
