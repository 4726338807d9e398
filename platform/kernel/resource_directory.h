/*
 * The resource directory: every resource a module carries, as tools/rc
 * writes it and the platform reads it back.
 *
 * tools/rc compiles the module's resource script into one directory and the
 * build links it into the module file as the contents of the ELF section
 * ".umbrix_rsrc". The platform reads that section from the file on disk, so
 * the host can list a module's resources (its PIMI and _8BFM registration)
 * without loading it. The bytes come from a file: nothing in them is trusted
 * until ParseResourceDirectory has checked every count, offset and length.
 *
 * Layout, all numbers little-endian:
 *
 *   offset  size  field
 *   0       4     magic "URSC"
 *   4       2     version, 1
 *   6       2     type count T
 *   8       4     resource count R
 *   12      4     directory size in bytes (the whole directory, header included)
 *   16      12*T  type table: id, first resource index, resource count
 *   ...     12*R  resource table: name id, data offset, data size
 *   ...           strings and data, anywhere after the tables, in any order
 *
 * An id (type or name) is one 32-bit word: a value up to 0xFFFF is that
 * number; 0x80000000 + offset names a counted string at that offset from
 * the start of the directory (one length byte, 1 to 255, then the
 * characters, no terminator). Any other value is malformed. The types'
 * resource ranges follow each other in table order and cover the resource
 * table exactly. String names compare without regard to ASCII case; the
 * form "#123" names the number 123.
 *
 * What the standard resource types hold:
 *   RT_DIALOG (5)  the 16-bit dialog template (dialog_template.h reads it).
 *   RT_STRING (6)  block n + 1 holds strings 16n to 16n + 15, each a length
 *                  byte and that many characters (length 0 for a gap).
 *   RT_BITMAP (2)  the .bmp file less its 14-byte file header: a packed DIB.
 *   RT_ICON (3)    one image of the .ico file as the file stores it: a DIB
 *                  whose header height is twice the icon's, then the colour
 *                  table, the XOR pixel rows and the 1-bit AND mask rows. The
 *                  icon's name is the ICON statement's name; the first image
 *                  of the file is taken.
 *   RT_RCDATA (10) and named user types: the bytes as the script gives them.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char kResourceMagic[4] = {'U', 'R', 'S', 'C'};
inline constexpr uint16_t kResourceVersion = 1;
inline constexpr size_t kResourceHeaderSize = 16;
inline constexpr size_t kResourceTypeEntrySize = 12;
inline constexpr size_t kResourceEntrySize = 12;
inline constexpr uint32_t kResourceStringFlag = 0x80000000u;
inline constexpr char kResourceSectionName[] = ".umbrix_rsrc";

// A resource type or name: a number, or a string compared without case.
struct ResourceId {
    bool isNumber = true;
    uint16_t number = 0;
    std::string name;

    static ResourceId Number(uint16_t n);
    // "#123" becomes the number 123; anything else stays a string.
    static ResourceId Name(std::string_view text);
    bool Matches(const ResourceId& other) const;
};

struct ResourceEntry {
    ResourceId type;
    ResourceId name;
    uint32_t offset = 0;  // of the bytes, from the directory's start
    uint32_t size = 0;
};

class ResourceDirectory {
public:
    // The first resource of that type and name, or null.
    const ResourceEntry* Find(const ResourceId& type, const ResourceId& name) const;
    // The bytes of an entry of this directory.
    const uint8_t* Data(const ResourceEntry& entry) const { return bytes_.data() + entry.offset; }
    const std::vector<ResourceEntry>& Entries() const { return entries_; }

private:
    friend bool ParseResourceDirectory(std::vector<uint8_t> bytes, ResourceDirectory* out);
    std::vector<uint8_t> bytes_;
    std::vector<ResourceEntry> entries_;
};

// Checks and takes a directory. Answers false, leaving *out empty, for any
// fault: bad magic or version, a size that disagrees with the bytes, a table,
// string or resource reaching past the end, a malformed id.
bool ParseResourceDirectory(std::vector<uint8_t> bytes, ResourceDirectory* out);

// Reads the directory of the module file at hostPath (an ELF shared object
// or program). Answers false when the file cannot be read, is not a sound
// ELF file, has no resource section, or its directory is malformed.
bool ReadResourceDirectory(const std::string& hostPath, ResourceDirectory* out);

// The contents of the named section of an ELF file in memory (32 or 64-bit,
// little-endian). Answers false for anything malformed or when missing.
bool FindElfSection(const std::vector<uint8_t>& file, std::string_view name,
                    size_t* offset, size_t* size);

}  // namespace platform
