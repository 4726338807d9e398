/*
 * The plug-ins the host offers: every module file (*.8BF) in its plug-ins
 * folder C:\PLUGINS, listed from the registration resources the module
 * carries, read from the file without loading it:
 *
 *   "PIMI" 1   16-bit version; the category ("Vorlane") and a zero byte;
 *              six 16-bit values, the last of them the mask of the image
 *              modes the filter accepts (bit n for mode n)
 *   "_8BFM" 1  16-bit version; the menu title ("Umbrix...") and a zero byte
 *
 * A file whose resources are missing or malformed is left out (and said so
 * in the trace): a host lists what it can read and goes on.
 */
#ifndef UMBRIX_APP_PLUGIN_CATALOG_H
#define UMBRIX_APP_PLUGIN_CATALOG_H

#include <cstdint>
#include <string>
#include <vector>

#include "trace.h"

namespace umbrix {

struct PluginEntry {
    std::string dosPath;   // C:\PLUGINS\UMBRIX.8BF
    std::string category;  // the menu group, "Vorlane"
    std::string title;     // the menu item, "Umbrix..."
    uint16_t modeMask = 0; // bit n: image mode n accepted
    bool accepts(int mode) const { return mode >= 0 && mode < 16 && (modeMask >> mode) & 1; }
};

// Parses the two registration resources; false when either is malformed.
bool parseRegistration(const std::vector<uint8_t> &pimi, const std::vector<uint8_t> &menu, PluginEntry &out);

// The plug-ins of C:\PLUGINS in file-name order. The drive root must be set.
std::vector<PluginEntry> readPluginCatalog(const Trace &trace);

}  // namespace umbrix

#endif
