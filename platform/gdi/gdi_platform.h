/*
 * What the rest of the platform (USER, the resource loader, the host, tests)
 * uses of GDI beyond the Windows interface. Internal C++, not exported to
 * modules as API.
 *
 * Window DCs. USER makes the DC of GetDC, GetWindowDC and BeginPaint with
 * CreateScreenDC: `origin` is the screen position of the DC's logical point
 * (0, 0) (the window's client or window corner), `visible` the screen area
 * the DC may draw on (the window's visible part, already cut to the update
 * rectangle for BeginPaint). A second form takes several rectangles, for a
 * window partly covered by others. The DC starts with the default
 * attributes: black pen, white brush, system font, default palette, black
 * text on a white opaque background, R2_COPYPEN. USER gives it back with
 * DeleteDC (from ReleaseDC or EndPaint). SetScreenDCGeometry moves a DC
 * that USER keeps (a class or own DC) without touching its attributes.
 *
 * Leak counting: every object but the stock ones remembers the task that
 * made it; ListObjects and CountObjects show what is still alive.
 */
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "wingdi.h"

namespace platform {

HDC CreateScreenDC(POINT origin, RECT visible);
HDC CreateScreenDC(POINT origin, const std::vector<RECT>& visible);
bool SetScreenDCGeometry(HDC dc, POINT origin, const std::vector<RECT>& visible);

// A bitmap or an icon from the bytes of a BITMAP or ICON image resource: a
// packed DIB (BITMAPINFOHEADER, colour table, pixel rows; an icon's height
// counts the picture and its AND mask). 0 when the bytes are not one.
HBITMAP CreateBitmapFromPackedDib(const void* data, size_t size);
HICON CreateIconFromPackedDib(const void* data, size_t size);

// The font file a face name maps to (host path), for the record.
std::string FontFileForFace(const char* faceName, int weight, bool italic);

}  // namespace platform

namespace platform::gdi {

struct ObjectInfo {
    HANDLE handle;
    HTASK owner;
    const char* kind;  // "pen", "brush", "font", "bitmap", "palette", "icon", "dc"
};

// Every live object that is not a stock object, in handle order.
std::vector<ObjectInfo> ListObjects();
// How many of them a task owns.
size_t CountObjects(HTASK owner);
bool IsStockObject(HGDIOBJ handle);

}  // namespace platform::gdi
