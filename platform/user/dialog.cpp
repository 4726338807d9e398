/*
 * Dialog boxes: making a dialog from its template, the default dialog
 * procedure, and the modal loop.
 *
 * Sizes in a template are dialog units: a quarter of the dialog font's
 * average character width across, an eighth of its height down (the
 * average width is that of the 52 letters, rounded). The template's
 * rectangle is the client area, placed relative to the owner's client area
 * (to the screen with DS_ABSALIGN). A template font is made bold, as the
 * system's dialogs show it.
 *
 * Order on creation: the dialog window (hidden), WM_SETFONT to it, each
 * control in template order with WM_SETFONT, then WM_INITDIALOG with the
 * first tab stop in wParam and the caller's value in lParam; when the
 * procedure answers non-zero the focus goes to that control. The window is
 * shown when the template says WS_VISIBLE, or by DialogBox.
 *
 * The owner of a dialog is a top-level window: given a control, the
 * dialog takes the window that holds it. A modal dialog disables its owner and reads its task's messages through
 * IsDialogMessage until EndDialog; GetMessage gives the other tasks their
 * turn while it waits. Then the owner is enabled again, the dialog
 * destroyed, and the result returned (-1 when the dialog could not be made
 * or the wait was stopped).
 *
 * The dialog procedure answers non-zero for a message it handled; its
 * result is then DWL_MSGRESULT, except for the messages whose answer is
 * the procedure's own (WM_INITDIALOG, WM_CTLCOLOR, WM_COMPAREITEM,
 * WM_VKEYTOITEM, WM_CHARTOITEM, WM_QUERYDRAGICON). Otherwise the default
 * handling applies: the background from WM_CTLCOLOR (CTLCOLOR_DLG), Close
 * as IDCANCEL, the focus kept on the control that had it, and
 * DM_GETDEFID/DM_SETDEFID.
 */
#include "user/dialog.h"

#include <cstring>

#include "user/low_memory.h"
#include "winkernel.h"
#include "winresource.h"

namespace platform::user {
namespace {

std::map<HWND, DialogState>& dialogs()
{
    static auto* map = new std::map<HWND, DialogState>;
    return *map;
}

const char* predefinedClass(DialogClass c)
{
    switch (c) {
    case DialogClass::Button: return "Button";
    case DialogClass::Edit: return "Edit";
    case DialogClass::Static: return "Static";
    case DialogClass::ListBox: return "ListBox";
    case DialogClass::ScrollBar: return "ScrollBar";
    case DialogClass::ComboBox: return "ComboBox";
    default: return nullptr;
    }
}

DLGPROC dialogProcOf(HWND hwnd)
{
    LONG stored = GetWindowLong(hwnd, DWL_DLGPROC);
    return stored ? reinterpret_cast<DLGPROC>(reinterpret_cast<void (*)()>(procFromLong(stored))) : nullptr;
}

bool answersDirectly(UINT msg)
{
    switch (msg) {
    case WM_INITDIALOG:
    case WM_CTLCOLOR:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON: return true;
    default: return false;
    }
}

HWND firstTabItem(HWND dialog) { return GetNextDlgTabItem(dialog, 0, FALSE); }

void restoreFocus(HWND dialog)
{
    DialogState* s = findDialog(dialog);
    HWND target = s && s->focusSave && IsChild(dialog, s->focusSave) && IsWindowEnabled(s->focusSave)
                      ? s->focusSave
                      : firstTabItem(dialog);
    if (target && target != dialog)
        focusDialogControl(dialog, target);
}

void setDefaultLook(HWND control, bool isDefault)
{
    if (!control)
        return;
    LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    if (isDefault && (code & DLGC_UNDEFPUSHBUTTON))
        SendMessage(control, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
    else if (!isDefault && (code & DLGC_DEFPUSHBUTTON))
        SendMessage(control, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
}

LRESULT defaultHandling(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    DialogState* s = findDialog(hwnd);
    switch (msg) {
    case WM_ERASEBKGND: {
        HDC dc = static_cast<HDC>(wParam);
        HBRUSH brush = static_cast<HBRUSH>(SendMessage(hwnd, WM_CTLCOLOR, dc, MAKELONG(hwnd, CTLCOLOR_DLG)));
        RECT r;
        GetClientRect(hwnd, &r);
        FillRect(dc, &r, brush ? brush : static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        return 1;
    }
    case WM_CLOSE: {
        HWND cancel = GetDlgItem(hwnd, IDCANCEL);
        if (cancel && !IsWindowEnabled(cancel))
            return 0;
        PostMessage(hwnd, WM_COMMAND, IDCANCEL, MAKELONG(cancel, BN_CLICKED));
        return 0;
    }
    case WM_SETFOCUS: restoreFocus(hwnd); return 0;
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            if (s && focus && IsChild(hwnd, focus))
                s->focusSave = focus;
            return 0;
        }
        restoreFocus(hwnd);
        return 0;
    case DM_GETDEFID:
        if (s && s->defId)
            return MAKELONG(s->defId, DC_HASDEFID);
        return 0;
    case DM_SETDEFID:
        if (s) {
            setDefaultLook(GetDlgItem(hwnd, s->defId), false);
            s->defId = wParam;
            setDefaultLook(GetDlgItem(hwnd, s->defId), true);
        }
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = LOWORD(lParam) ? static_cast<HWND>(wParam)
                                     : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
        if (target)
            focusDialogControl(hwnd, target);
        return 0;
    }
    case WM_NCDESTROY: {
        HFONT font = s ? s->font : 0;
        dialogs().erase(hwnd);
        LRESULT r = DefWindowProc(hwnd, msg, wParam, lParam);
        if (font)
            DeleteObject(font);
        return r;
    }
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

HFONT makeDialogFont(const DialogTemplate& tpl)
{
    if (!tpl.hasFont)
        return 0;
    LOGFONT lf{};
    lf.lfHeight = static_cast<int16_t>(-MulDiv(tpl.pointSize, 96, 72));
    lf.lfWeight = FW_BOLD;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strncpy(lf.lfFaceName, tpl.faceName.c_str(), LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

int toPixelsX(int units, const BaseUnits& b) { return MulDiv(units, b.cx, 4); }
int toPixelsY(int units, const BaseUnits& b) { return MulDiv(units, b.cy, 8); }

bool createItem(HWND dialog, const DialogItem& item, HINSTANCE instance, const DialogState& s, bool preview)
{
    const char* cls = predefinedClass(item.predefined);
    std::string className = cls ? cls : item.className;
    std::string text = item.textIsNumber ? std::string() : item.text;
    DWORD style = item.style | WS_CHILD;
    bool known = findClass(className.c_str(), instance) != nullptr;
    if (!known) {
        if (!preview)
            return false;
        text = className + (item.text.empty() ? "" : "\n" + item.text);
        className = kPlaceholderClass;
        style = (style & (WS_VISIBLE | WS_CHILD | WS_DISABLED | WS_GROUP | WS_TABSTOP));
    }
    LPCSTR name = item.textIsNumber ? MAKEINTRESOURCE(item.textNumber) : text.c_str();
    HWND control = CreateWindowEx(WS_EX_NOPARENTNOTIFY, className.c_str(), name, style,
                                  toPixelsX(item.x, s.units), toPixelsY(item.y, s.units),
                                  toPixelsX(item.cx, s.units), toPixelsY(item.cy, s.units), dialog,
                                  static_cast<HMENU>(item.id), instance,
                                  item.extra.empty() ? nullptr : const_cast<uint8_t*>(item.extra.data()));
    if (!control)
        return false;
    if (s.font)
        SendMessage(control, WM_SETFONT, s.font, 0);
    return true;
}

}  // namespace

DialogState* findDialog(HWND hwnd)
{
    auto it = dialogs().find(hwnd);
    return it == dialogs().end() ? nullptr : &it->second;
}

bool loadDialogTemplate(HINSTANCE instance, LPCSTR name, DialogTemplate* out)
{
    HRSRC found = name ? FindResource(instance, name, RT_DIALOG) : 0;
    HGLOBAL block = found ? LoadResource(instance, found) : 0;
    const auto* bytes = block ? static_cast<const uint8_t*>(LockResource(block)) : nullptr;
    bool ok = bytes && ParseDialogTemplate(bytes, SizeofResource(instance, found), out);
    if (block)
        FreeResource(block);
    return ok;
}

void noteDialogFocus(HWND control)
{
    HWND dialog = GetParent(control);
    DialogState* s = findDialog(dialog);
    if (!s)
        return;
    // The push button with the focus is the default one meanwhile.
    LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    HWND permanent = GetDlgItem(dialog, s->defId);
    HWND look = (code & (DLGC_UNDEFPUSHBUTTON | DLGC_DEFPUSHBUTTON)) ? control : permanent;
    for (HWND h = GetWindow(dialog, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (h != look)
            setDefaultLook(h, false);
    setDefaultLook(look, true);
    s->focusSave = control;
}

void focusDialogControl(HWND dialog, HWND control)
{
    LRESULT code = SendMessage(control, WM_GETDLGCODE, 0, 0);
    if (GetParent(control) == dialog)
        noteDialogFocus(control);
    if (code & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
    SetFocus(control);
}

HWND ownerWindow(HWND given)
{
    HWND owner = given;
    while (owner && (GetWindowLong(owner, GWL_STYLE) & WS_CHILD) && GetParent(owner))
        owner = GetParent(owner);
    return IsWindow(owner) ? owner : 0;
}

HWND createDialogFromTemplate(const DialogTemplate& tpl, HINSTANCE instance, HWND owner, DLGPROC proc,
                              LPARAM param, bool preview)
{
    registerControlClasses();
    if (!(tpl.style & WS_CHILD))
        owner = ownerWindow(owner);
    DialogState state;
    state.font = makeDialogFont(tpl);
    state.units = fontBaseUnits(state.font);
    DWORD style = tpl.style & ~static_cast<DWORD>(WS_VISIBLE);
    DWORD exStyle = (tpl.style & DS_MODALFRAME) ? WS_EX_DLGMODALFRAME : 0;
    int x = toPixelsX(tpl.x, state.units), y = toPixelsY(tpl.y, state.units);
    int w = toPixelsX(tpl.cx, state.units), h = toPixelsY(tpl.cy, state.units);
    if (!(tpl.style & DS_ABSALIGN) && owner && !(style & WS_CHILD)) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        x += origin.x;
        y += origin.y;
    }
    LPCSTR cls = kDialogClass;
    if (!tpl.className.empty() && findClass(tpl.className.c_str(), instance))
        cls = tpl.className.c_str();
    HWND dialog = CreateWindowEx(exStyle, cls, tpl.caption.c_str(), style, x, y, w, h, owner, 0, instance, nullptr);
    if (!dialog) {
        if (state.font)
            DeleteObject(state.font);
        return 0;
    }
    // The template gave the client area: grow the window by its frame.
    RECT whole, client;
    GetWindowRect(dialog, &whole);
    GetClientRect(dialog, &client);
    int dw = (whole.right - whole.left) - client.right, dh = (whole.bottom - whole.top) - client.bottom;
    SetWindowPos(dialog, 0, 0, 0, w + dw, h + dh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    dialogs()[dialog] = state;
    SetWindowLong(dialog, DWL_DLGPROC, proc ? procToLong(reinterpret_cast<WNDPROC>(reinterpret_cast<void (*)()>(proc))) : 0);
    if (state.font)
        SendMessage(dialog, WM_SETFONT, state.font, 0);
    for (const DialogItem& item : tpl.items)
        if (!createItem(dialog, item, instance, state, preview)) {
            DestroyWindow(dialog);
            return 0;
        }
    DialogState* s = findDialog(dialog);
    for (HWND c = GetWindow(dialog, GW_CHILD); c && s; c = GetWindow(c, GW_HWNDNEXT))
        if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) {
            s->defId = static_cast<WORD>(GetDlgCtrlID(c));
            break;
        }
    HWND first = firstTabItem(dialog);
    if (SendMessage(dialog, WM_INITDIALOG, first, param) && first && IsWindow(first))
        focusDialogControl(dialog, first);
    if (!IsWindow(dialog))
        return 0;
    if ((s = findDialog(dialog))) {
        HWND focus = GetFocus();
        if (focus && IsChild(dialog, focus))
            s->focusSave = focus;
    }
    if ((tpl.style & WS_VISIBLE) && !(s && s->ended)) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    return dialog;
}

}  // namespace platform::user

using namespace platform::user;

namespace {

int runModal(HWND dialog, HWND owner)
{
    if (!dialog)
        return -1;
    owner = ownerWindow(owner);
    bool disabledOwner = owner && IsWindowEnabled(owner);
    if (disabledOwner)
        EnableWindow(owner, FALSE);
    DialogState* s = findDialog(dialog);
    if (s && !s->ended) {
        ShowWindow(dialog, SW_SHOWNORMAL);
        UpdateWindow(dialog);
    }
    while ((s = findDialog(dialog)) && !s->ended) {
        MSG msg;
        if (!GetMessage(&msg, 0, 0, 0)) {
            if (msg.message == WM_QUIT)
                PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        if (!IsDialogMessage(dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    s = findDialog(dialog);
    int result = s && s->ended ? s->result : -1;
    if (disabledOwner)
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog))
        DestroyWindow(dialog);
    if (owner && IsWindow(owner) && !(GetWindowLong(owner, GWL_STYLE) & WS_CHILD))
        SetActiveWindow(owner);
    return result;
}

bool templateFromGlobal(HGLOBAL block, platform::DialogTemplate* out)
{
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes)
        return false;
    bool ok = platform::ParseDialogTemplate(bytes, GlobalSize(block), out);
    GlobalUnlock(block);
    return ok;
}

}  // namespace

extern "C" {

HWND WINAPI CreateDialogParam(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc,
                              LPARAM lParamInit)
{
    platform::DialogTemplate tpl;
    if (!loadDialogTemplate(hinst, lpszDlgTemp, &tpl))
        return 0;
    return createDialogFromTemplate(tpl, hinst, hwndOwner, dlgprc, lParamInit, false);
}

HWND WINAPI CreateDialog(HINSTANCE hinst, LPCSTR lpszDlgTemp, HWND hwndOwner, DLGPROC dlgprc)
{
    return CreateDialogParam(hinst, lpszDlgTemp, hwndOwner, dlgprc, 0);
}

int WINAPI DialogBoxParam(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc, LPARAM lParamInit)
{
    platform::DialogTemplate tpl;
    if (!loadDialogTemplate(hinst, lpszTemplate, &tpl))
        return -1;
    return runModal(createDialogFromTemplate(tpl, hinst, hwndOwner, dlgprc, lParamInit, false), hwndOwner);
}

int WINAPI DialogBox(HINSTANCE hinst, LPCSTR lpszTemplate, HWND hwndOwner, DLGPROC dlgprc)
{
    return DialogBoxParam(hinst, lpszTemplate, hwndOwner, dlgprc, 0);
}

int WINAPI DialogBoxIndirectParam(HINSTANCE hinst, HGLOBAL hglbDlgTemplate, HWND hwndOwner, DLGPROC dlgprc,
                                  LPARAM lParamInit)
{
    platform::DialogTemplate tpl;
    if (!templateFromGlobal(hglbDlgTemplate, &tpl))
        return -1;
    return runModal(createDialogFromTemplate(tpl, hinst, hwndOwner, dlgprc, lParamInit, false), hwndOwner);
}

int WINAPI DialogBoxIndirect(HINSTANCE hinst, HGLOBAL hglbDlgTemplate, HWND hwndOwner, DLGPROC dlgprc)
{
    return DialogBoxIndirectParam(hinst, hglbDlgTemplate, hwndOwner, dlgprc, 0);
}

void WINAPI EndDialog(HWND hwndDlg, int nResult)
{
    DialogState* s = findDialog(hwndDlg);
    if (!s)
        return;
    s->ended = true;
    s->result = nResult;
    ShowWindow(hwndDlg, SW_HIDE);
    // Wakes the modal loop when EndDialog comes from outside the dialog.
    PostMessage(hwndDlg, WM_NULL, 0, 0);
}

LRESULT WINAPI DefDlgProc(HWND hwndDlg, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (DLGPROC proc = dialogProcOf(hwndDlg)) {
        BOOL handled = proc(hwndDlg, uMsg, wParam, lParam);
        if (handled || uMsg == WM_INITDIALOG) {
            if (answersDirectly(uMsg))
                return static_cast<LRESULT>(static_cast<UINT>(handled));
            return IsWindow(hwndDlg) ? GetWindowLong(hwndDlg, DWL_MSGRESULT) : 0;
        }
        if (!IsWindow(hwndDlg))
            return 0;
    }
    return defaultHandling(hwndDlg, uMsg, wParam, lParam);
}

void WINAPI MapDialogRect(HWND hwndDlg, LPRECT lprc)
{
    if (!lprc)
        return;
    DialogState* s = findDialog(hwndDlg);
    BaseUnits units = s ? s->units : fontBaseUnits(0);
    lprc->left = static_cast<int16_t>(toPixelsX(lprc->left, units));
    lprc->right = static_cast<int16_t>(toPixelsX(lprc->right, units));
    lprc->top = static_cast<int16_t>(toPixelsY(lprc->top, units));
    lprc->bottom = static_cast<int16_t>(toPixelsY(lprc->bottom, units));
}

DWORD WINAPI GetDialogBaseUnits(void)
{
    BaseUnits units = fontBaseUnits(0);
    return static_cast<DWORD>(MAKELONG(units.cx, units.cy));
}

}  // extern "C"

namespace platform::user {
LRESULT CALLBACK dialogWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefDlgProc(hwnd, msg, wParam, lParam);
}
}  // namespace platform::user
