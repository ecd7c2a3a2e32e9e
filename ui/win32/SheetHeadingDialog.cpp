#include "ui/win32/SheetHeadingDialog.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/TextTrim.h"
#include "base/WindowFont.h"
#include "ui/ControlTable.h"
#include "ui/win32/WindowText.h"
#include "win32/Utf16.h"
#include "win32/Win32Errors.h"

namespace kandilor {

namespace {

constexpr WORD kFirmEdit = 101;
constexpr WORD kCustomerEdit = 102;
constexpr WORD kJobEdit = 103;

// A heading field is one line at the top of the sheet; a hundred
// characters already run across the page.
constexpr WPARAM kFieldLimit = 100;

// The dialog's font is the window's (Segoe UI, 13 pixels at 96 DPI): 10
// points gives the same pixels. The dialog manager scales it, and every
// length of the template with it, to the resolution the dialog opens at,
// as the control host scales the window's.
constexpr WORD kFontPoints = 10;
constexpr const wchar_t* kFontFamily = kWindowFontFamilyWide.data();

// The predefined classes a template names by atom.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

struct TDialogItem {
    WORD Id;
    WORD ClassAtom;
    DWORD Style;
    DWORD ExStyle;
    short X, Y, Width, Height; // dialog units
    std::string_view Text;
};

// A dialog template built in memory (DLGTEMPLATE and its items): a
// sequence of 16-bit words, each item starting on a 32-bit boundary.
class TTemplateWriter {
public:
    void Word(WORD Value) { FWords.push_back(Value); }
    void Dword(DWORD Value) {
        Word(LOWORD(Value));
        Word(HIWORD(Value));
    }
    void Text(std::wstring_view Value) {
        FWords.insert(FWords.end(), Value.begin(), Value.end());
        Word(0);
    }
    void AlignToDword() {
        if (FWords.size() % 2 != 0)
            Word(0);
    }
    // Copied into 32-bit words, so the template starts where the system
    // wants it, on a 32-bit boundary.
    std::vector<DWORD> Finish() const {
        std::vector<DWORD> aligned((FWords.size() + 1) / 2, 0);
        std::memcpy(aligned.data(), FWords.data(), FWords.size() * sizeof(WORD));
        return aligned;
    }

private:
    std::vector<WORD> FWords;
};

std::vector<DWORD> HeadingTemplate() {
    constexpr DWORD label = WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX;
    constexpr DWORD edit = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | ES_LEFT;
    constexpr DWORD button = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // Each label comes just before its edit box: a screen reader names the
    // box after it.
    const TDialogItem items[] = {
        {0xFFFF, kStaticClass, label, 0, 7, 9, 40, 9, kSheetHeadingFirmLabel},
        {kFirmEdit, kEditClass, edit | WS_GROUP, WS_EX_CLIENTEDGE, 50, 7, 170, 13, ""},
        {0xFFFF, kStaticClass, label, 0, 7, 27, 40, 9, kSheetHeadingCustomerLabel},
        {kCustomerEdit, kEditClass, edit, WS_EX_CLIENTEDGE, 50, 25, 170, 13, ""},
        {0xFFFF, kStaticClass, label, 0, 7, 45, 40, 9, kSheetHeadingJobLabel},
        {kJobEdit, kEditClass, edit, WS_EX_CLIENTEDGE, 50, 43, 170, 13, ""},
        {IDOK, kButtonClass, button | BS_DEFPUSHBUTTON, 0, 116, 66, 50, 14,
         kSheetHeadingPrintButton},
        {IDCANCEL, kButtonClass, button | BS_PUSHBUTTON, 0, 170, 66, 50, 14,
         kSheetHeadingCancelButton},
    };

    TTemplateWriter writer;
    writer.Dword(DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU);
    writer.Dword(0);
    writer.Word(static_cast<WORD>(std::size(items)));
    for (const short value : {short{0}, short{0}, short{227}, short{87}})
        writer.Word(static_cast<WORD>(value));
    writer.Word(0); // no menu
    writer.Word(0); // the dialog class
    writer.Text(Utf8ToUtf16(kSheetHeadingTitle));
    writer.Word(kFontPoints);
    writer.Text(kFontFamily);
    for (const TDialogItem& item : items) {
        writer.AlignToDword();
        writer.Dword(item.Style);
        writer.Dword(item.ExStyle);
        for (const short value : {item.X, item.Y, item.Width, item.Height})
            writer.Word(static_cast<WORD>(value));
        writer.Word(item.Id);
        writer.Word(0xFFFF);
        writer.Word(item.ClassAtom);
        writer.Text(Utf8ToUtf16(item.Text));
        writer.Word(0); // no creation data
    }
    return writer.Finish();
}

// What the dialog hands back; an exception inside the dialog procedure is
// kept here and raised once the dialog has closed.
struct TDialogState {
    TSheetHeading Heading;
    std::exception_ptr Error;
};

// A heading typed with blanks around it is printed without them.
std::string Trimmed(const std::string& Text) {
    return std::string(Trim(Text, " \t"));
}

// Over the middle of the owner, kept inside the work area of its monitor.
void CentreOverOwner(HWND Dialog) {
    HWND owner = GetWindow(Dialog, GW_OWNER);
    RECT dialog;
    RECT over;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (owner == nullptr || !GetWindowRect(Dialog, &dialog) || !GetWindowRect(owner, &over) ||
        !GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor))
        return;
    const RECT& area = monitor.rcWork;
    const LONG width = dialog.right - dialog.left;
    const LONG height = dialog.bottom - dialog.top;
    LONG left = (over.left + over.right - width) / 2;
    LONG top = (over.top + over.bottom - height) / 2;
    left = std::max(area.left, std::min(left, area.right - width));
    top = std::max(area.top, std::min(top, area.bottom - height));
    SetWindowPos(Dialog, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK HeadingDialogProc(HWND Dialog, UINT Message, WPARAM WParam,
                                   LPARAM LParam) noexcept {
    switch (Message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(Dialog, DWLP_USER, LParam);
        for (const WORD id : {kFirmEdit, kCustomerEdit, kJobEdit})
            SendDlgItemMessageW(Dialog, id, EM_SETLIMITTEXT, kFieldLimit, 0);
        CentreOverOwner(Dialog);
        // The focus goes to the first edit box, the first tab stop.
        return TRUE;
    case WM_COMMAND: {
        auto* state = reinterpret_cast<TDialogState*>(GetWindowLongPtrW(Dialog, DWLP_USER));
        const WORD id = LOWORD(WParam);
        if (id == IDOK) {
            try {
                state->Heading.Firm = Trimmed(ControlText(GetDlgItem(Dialog, kFirmEdit)));
                state->Heading.Customer = Trimmed(ControlText(GetDlgItem(Dialog, kCustomerEdit)));
                state->Heading.Job = Trimmed(ControlText(GetDlgItem(Dialog, kJobEdit)));
            } catch (...) {
                state->Error = std::current_exception();
            }
            EndDialog(Dialog, IDOK);
            return TRUE;
        }
        if (id == IDCANCEL) {
            EndDialog(Dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    default:
        return FALSE;
    }
}

} // namespace

std::optional<TSheetHeading> AskSheetHeading(HWND Owner) {
    const std::vector<DWORD> dialogTemplate = HeadingTemplate();
    TDialogState state;
    SetLastError(ERROR_SUCCESS);
    const INT_PTR result = DialogBoxIndirectParamW(
        GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(dialogTemplate.data()),
        Owner, &HeadingDialogProc, reinterpret_cast<LPARAM>(&state));
    if (result != IDOK && result != IDCANCEL)
        RaiseLastWin32Error();
    if (state.Error)
        std::rethrow_exception(state.Error);
    if (result == IDCANCEL)
        return std::nullopt;
    return state.Heading;
}

} // namespace kandilor
