/*
 * The menu bar of the host the program plays, as the filter finds it when
 * it drives the host's menus:
 *
 *   host class        selection menu                    plug-ins under
 *   "Photoshop"       Select > None                     Filter
 *   "PP4"             Mask > Remove                     Image
 *   "CPPMainWindow"   Mask > Remove Transparency Mask   Effects
 *   anything else     Select > None                     Filter
 *
 * The plug-ins menu starts with "Last Filter" (greyed until a filter has
 * run), then one popup per plug-in category holding its plug-ins' titles,
 * each greyed when the plug-in does not accept the document's image mode.
 * The cpp host's Remove Transparency Mask item is greyed while the
 * document holds no transparency mask.
 *
 * The command numbers are fixed, so that a settings file can name them in
 * its command lists: 100 drops the selection, 200 is "Last Filter", and
 * plug-in n of the catalog (from 0) is 1000 + n.
 */
#ifndef UMBRIX_APP_HOST_MENUS_H
#define UMBRIX_APP_HOST_MENUS_H

#include <string>
#include <vector>

#include <windows.h>

#include "document.h"
#include "plugin_catalog.h"

namespace umbrix {

constexpr UINT kDropSelectionCommand = 100;
constexpr UINT kLastFilterCommand = 200;
constexpr UINT kFirstPluginCommand = 1000;

struct HostMenuLayout {
    const char *selectMenu;   // "Select" or "Mask"
    const char *selectItem;   // "None", "Remove" or "Remove Transparency Mask"
    const char *pluginMenu;   // "Filter", "Image" or "Effects"
    bool transparencyItem;    // the item greys without a transparency mask
};

// The layout for a window class (compared without regard to case).
HostMenuLayout hostMenuLayout(const std::string &hostClass);

// A new menu bar; the caller hands it to SetMenu. `lastFilter` says whether
// "Last Filter" has something to repeat.
HMENU buildHostMenuBar(const HostMenuLayout &layout, const std::vector<PluginEntry> &catalog,
                       const Document &document, bool lastFilter);

}  // namespace umbrix

#endif
