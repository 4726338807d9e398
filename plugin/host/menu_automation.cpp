/*
 * Menu automation (see menu_automation.h).
 *
 * At the end of the first run the module cannot drop the host's selection
 * or run itself again; only the host can. So it finds the host's own menu
 * commands by their texts and posts WM_COMMAND for them to the host window
 * found by the host detection. Posted, never sent: the host must finish the
 * current run first, then carry the commands out in posting order (drop
 * the selection, then run the filter again).
 *
 * Where the commands are comes from two places. Each built-in host has
 * default menu paths (below); KX.INI's section "Quorrel patch N" may
 * replace them per host number with lists of command ids ("Select",
 * "Rerun"), and must supply them for hosts only KX.INI knows.
 *
 * A MenuPathList is a run of zero-terminated texts, three per path (top,
 * sub, item), ended by an empty text where the next top would stand; a
 * string literal's own terminator ends the last one. A text that starts
 * with '&' stands for the operation's given text.
 *
 * Nothing is kept between calls: every call reads KX.INI and the host's
 * menus afresh.
 */
#include "menu_automation.h"

#include <windows.h>

#include "host_detection.h"
#include "settings_file.h"

const char *const FilterTitles[filterTitleRows] = {"Umbrix", "", "", ""};

/* Default paths that drop the selection, by host number 0 to 3. */
static const char *const selectPaths[hostTableRows] = {
    "Select\0\0None\0",
    "",
    "Mask\0\0Remove\0",
    "Mask\0\0Remove Transparency Mask\0",
};

/* Default paths that run the filter again, by host number 0 to 3. */
static const char *const rerunPaths[hostTableRows] = {
    "Filter\0Vorlane\0&\0",
    "",
    "Image\0Vorlane\0&\0",
    "Effects\0Vorlane\0&\0",
};

/* GetMenuString's limit: 48 bytes, so at most 47 characters compared. */
enum { menuTextSize = 48 };

static char fold(char c)
{
    return (c >= 'A' && c <= 'Z') ? (char)(c - 'A' + 'a') : c;
}

int16_t MenuTextMatches(LPCSTR pattern, LPCSTR text)
{
    while (*pattern && *text) {
        while (*pattern == '&' || *pattern == '.')
            pattern++;
        while (*text == '&' || *text == '.')
            text++;
        if (*text == 0)
            return 0;
        /* A pattern ending in '&' or '.' arrives here used up and compares
           its terminator against a character: no match, as intended. */
        if (fold(*pattern) != fold(*text))
            return 0;
        pattern++;
        text++;
    }
    return *pattern == 0 ? 1 : 0;
}

/* The position of the first item whose text matches, or -1. Items with no
   text (separators) are passed over. */
static int findPosition(HMENU menu, LPCSTR text)
{
    char itemText[menuTextSize];
    int count = GetMenuItemCount(menu), position;

    for (position = 0; position < count; position++) {
        if (GetMenuString(menu, (UINT)position, itemText, menuTextSize, MF_BYPOSITION) <= 0)
            continue;
        if (MenuTextMatches(text, itemText))
            return position;
    }
    return -1;
}

/* The popup of the first matching item (0 when that item opens none; later
   items are not tried), or 0 when nothing matches. */
static HMENU findSubmenuByText(HMENU menu, LPCSTR text)
{
    int position = findPosition(menu, text);

    return position < 0 ? 0 : GetSubMenu(menu, position);
}

/* The command of the first matching item (0xFFFF when it opens a popup),
   or 0 when nothing matches. */
static UINT findItemByText(HMENU menu, LPCSTR text)
{
    int position = findPosition(menu, text);

    return position < 0 ? 0 : GetMenuItemID(menu, position);
}

UINT FindMenuCommand(HWND window, LPCSTR top, LPCSTR sub, LPCSTR item)
{
    HMENU menu = GetMenu(window);

    if (menu == 0)
        return 0;
    menu = findSubmenuByText(menu, top);
    if (menu == 0)
        return 0;
    if (sub[0] != 0) {
        menu = findSubmenuByText(menu, sub);
        if (menu == 0)
            return 0;
    }
    return findItemByText(menu, item);
}

UINT FindCommandAnywhere(HWND window, LPCSTR text)
{
    HMENU bar = GetMenu(window), popup;
    int count, position;
    UINT id;

    if (bar == 0)
        return 0;
    count = GetMenuItemCount(bar);
    for (position = 0; position < count; position++) {
        popup = GetSubMenu(bar, position);
        if (popup == 0)
            continue;
        id = findItemByText(popup, text);
        if (id != 0)
            return id;
    }
    return 0;
}

int16_t PostMenuCommand(HWND window, UINT id)
{
    HMENU bar;
    UINT state;

    if (id == 0)
        return 0;
    bar = GetMenu(window);
    if (bar == 0)
        return 0;
    state = GetMenuState(bar, id, MF_BYCOMMAND);
    /* Only MF_DISABLED stops the post: hosts gray items they still carry
       out, and some gray the very command we need while a filter runs. */
    if (state != (UINT)-1 && (state & MF_DISABLED) == 0)
        PostMessage(window, WM_COMMAND, (WPARAM)id, 0);
    return 1;
}

int16_t RunMenuPathList(HWND window, const char *list, LPCSTR given)
{
    const char *top = list, *sub, *item;
    int16_t result = 0;

    while (top[0] != 0) {
        sub = top + lstrlen(top) + 1;
        item = sub + lstrlen(sub) + 1;
        result = PostMenuCommand(window,
                                 FindMenuCommand(window, top[0] == '&' ? given : top,
                                                 sub[0] == '&' ? given : sub,
                                                 item[0] == '&' ? given : item));
        top = item + lstrlen(item) + 1;
    }
    return result;
}

/* The atoi rule on one token, kept to its low 16 bits: an optional sign,
   then decimal digits; anything else reads as 0. The sum wraps in 32 bits
   so that no length of digits overflows a signed type. */
static UINT readCommandId(const char *token, const char *end)
{
    uint32_t value = 0;
    int negative = 0;

    while (token < end && *token == ' ')
        token++;
    if (token < end && (*token == '+' || *token == '-')) {
        negative = *token == '-';
        token++;
    }
    while (token < end && *token >= '0' && *token <= '9') {
        value = value * 10u + (uint32_t)(*token - '0');
        token++;
    }
    if (negative)
        value = 0u - value;
    return (UINT)(value & 0xFFFFu);
}

int16_t RunCommandList(HWND window, LPCSTR list, LPCSTR given)
{
    const char *token = list, *end;
    UINT id;

    for (;;) {
        /* Tokens at commas, the strtok way: empty ones do not count. */
        while (*token == ',')
            token++;
        if (*token == 0)
            break;
        for (end = token; *end != 0 && *end != ','; end++)
            ;
        id = readCommandId(token, end);
        if (id == 0)
            id = FindCommandAnywhere(window, given);
        if (id != 0)
            PostMenuCommand(window, id);
        token = end;
    }
    return 1;
}

/* The KX.INI list of `key` for host `host` when it has one, else the
   default paths. */
static int16_t runHostCommand(HWND window, HostKind host, LPCSTR key, const char *defaults,
                              LPCSTR given)
{
    char section[64];
    char value[128];

    wsprintf(section, "Quorrel patch %d", (int)host);
    if (GetPrivateProfileString(section, key, "", value, sizeof value, GetSettingsFile()) > 0)
        return RunCommandList(window, value, given);
    return RunMenuPathList(window, defaults, given);
}

int16_t DropSelection(void)
{
    HWND window = GetHostWindow();
    HostKind host = GetHostKind();

    if (host < 0)
        return 0;
    return runHostCommand(window, host, "Select", host < hostTableRows ? selectPaths[host] : "",
                          "");
}

int16_t RerunFilter(int16_t row)
{
    HWND window = GetHostWindow();
    HostKind host = GetHostKind();

    /* Rows without a title would match every menu text. */
    if (host < 0 || row < 0 || row >= filterTitleRows || FilterTitles[row][0] == 0)
        return 0;
    return runHostCommand(window, host, "Rerun", host < hostTableRows ? rerunPaths[host] : "",
                          FilterTitles[row]);
}

int GetMenuPathState(LPCSTR top, LPCSTR sub, LPCSTR item)
{
    HWND window = GetHostWindow();
    UINT id = FindMenuCommand(window, top, sub, item);
    UINT state;

    if (id == 0)
        return -1;
    state = GetMenuState(GetMenu(window), id, MF_BYCOMMAND);
    return state == (UINT)-1 ? -1 : (int)state;
}

int16_t HasTransparencyMask(void)
{
    int state;

    if (!IsHost(hostCPP))
        return 1;
    state = GetMenuPathState("mask", "", "remove transparency mask");
    return (state != -1 && (state & MF_GRAYED) != 0) ? 0 : 1;
}
