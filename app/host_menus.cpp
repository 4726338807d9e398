/*
 * Chooses the menu texts for a host window class and builds that host's menu bar from the plug-in
 * catalog. hostMenuLayout gives the labels. buildHostMenuBar lays out a selection popup and a
 * plug-ins popup with one submenu per category, greying the items the document cannot use.
 */
#include "host_menus.h"

#include <strings.h>

namespace umbrix {

HostMenuLayout hostMenuLayout(const std::string &hostClass)
{
    if (strcasecmp(hostClass.c_str(), "PP4") == 0)
        return {"&Mask", "&Remove", "&Image", false};
    if (strcasecmp(hostClass.c_str(), "CPPMainWindow") == 0)
        return {"&Mask", "Remove &Transparency Mask", "&Effects", true};
    // Any other class, "Photoshop" among them, gets the Select and Filter layout.
    return {"&Select", "&None", "&Filter", false};
}

HMENU buildHostMenuBar(const HostMenuLayout &layout, const std::vector<PluginEntry> &catalog,
                       const Document &document, bool lastFilter)
{
    HMENU bar = CreateMenu();
    HMENU select = CreatePopupMenu();
    UINT selectFlags = MF_STRING;
    if (layout.transparencyItem && !document.hasTransparencyMask())
        selectFlags |= MF_GRAYED;
    AppendMenu(select, selectFlags, kDropSelectionCommand, layout.selectItem);
    AppendMenu(bar, MF_POPUP, select, layout.selectMenu);

    HMENU plugins = CreatePopupMenu();
    AppendMenu(plugins, lastFilter ? MF_STRING : MF_STRING | MF_GRAYED, kLastFilterCommand, "&Last Filter");
    AppendMenu(plugins, MF_SEPARATOR, 0, nullptr);
    std::vector<std::pair<std::string, HMENU>> groups;
    // Categories become submenus in the order first met, matched without case, and a submenu keeps
    // the first entry's spelling. Entry n always gets command 1000 + n, so catalog index 3 is 1003
    // whatever its category.
    for (size_t n = 0; n < catalog.size(); ++n) {
        const PluginEntry &entry = catalog[n];
        HMENU group = 0;
        for (const auto &[name, menu] : groups)
            if (strcasecmp(name.c_str(), entry.category.c_str()) == 0)
                group = menu;
        if (!group) {
            group = CreatePopupMenu();
            groups.emplace_back(entry.category, group);
        }
        UINT flags = entry.accepts(static_cast<int>(document.mode())) ? MF_STRING : MF_STRING | MF_GRAYED;
        AppendMenu(group, flags, static_cast<UINT>(kFirstPluginCommand + n), entry.title.c_str());
    }
    for (const auto &[name, menu] : groups)
        AppendMenu(plugins, MF_POPUP, menu, name.c_str());
    AppendMenu(bar, MF_POPUP, plugins, layout.pluginMenu);
    // The popups appended with MF_POPUP belong to the bar and are destroyed with it.
    return bar;
}

}  // namespace umbrix
