/*
 * Reading and checking resource directories (layout in
 * resource_directory.h), and finding them inside ELF module files.
 * Every offset is checked in 64-bit arithmetic against the directory's own
 * size before anything is read at it.
 */
#include "kernel/resource_directory.h"

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// Each reader assembles a little-endian value byte by byte, whatever the host byte order.
uint16_t get16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

uint32_t get32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint64_t get64(const uint8_t* p)
{
    return static_cast<uint64_t>(get32(p)) | (static_cast<uint64_t>(get32(p + 4)) << 32);
}

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Decodes one id word; false when it is neither a number nor a sound string.
bool decodeId(const std::vector<uint8_t>& bytes, uint64_t size, uint32_t word, ResourceId* id)
{
    // Words up to 0xFFFF are numbers. Larger words must carry the string flag, and their remaining
    // bits give the offset of a length-prefixed name.
    if (word <= 0xFFFF) {
        *id = ResourceId::Number(static_cast<uint16_t>(word));
        return true;
    }
    if ((word & kResourceStringFlag) == 0)
        return false;
    uint64_t offset = word & ~kResourceStringFlag;
    // The name must start past the header and inside the directory.
    if (offset < kResourceHeaderSize || offset >= size)
        return false;
    uint8_t length = bytes[offset];
    // A zero length is refused. With offset = size - 1 and length 1, offset + 1 + 1 = size + 1
    // exceeds size, so that name is refused too.
    if (length == 0 || offset + 1 + length > size)
        return false;
    id->isNumber = false;
    id->number = 0;
    id->name.assign(reinterpret_cast<const char*>(&bytes[offset + 1]), length);
    return true;
}

}  // namespace

ResourceId ResourceId::Number(uint16_t n)
{
    ResourceId id;
    id.number = n;
    return id;
}

ResourceId ResourceId::Name(std::string_view text)
{
    // "#" plus one to five digits becomes a number: "#123" gives Number(123). "#70000" exceeds
    // 0xFFFF and "#" alone has no digits, so both stay names; five digits cannot overflow the
    // 32-bit n.
    if (text.size() >= 2 && text.size() <= 6 && text[0] == '#') {
        uint32_t n = 0;
        bool digits = true;
        for (char c : text.substr(1)) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            n = n * 10 + static_cast<uint32_t>(c - '0');
        }
        if (digits && n <= 0xFFFF)
            return Number(static_cast<uint16_t>(n));
    }
    ResourceId id;
    id.isNumber = false;
    id.name = text;
    return id;
}

bool ResourceId::Matches(const ResourceId& other) const
{
    // A number never matches a name. Names compare ASCII letters without regard to case and must
    // be the same length.
    if (isNumber != other.isNumber)
        return false;
    if (isNumber)
        return number == other.number;
    if (name.size() != other.name.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (lower(name[i]) != lower(other.name[i]))
            return false;
    return true;
}

const ResourceEntry* ResourceDirectory::Find(const ResourceId& type, const ResourceId& name) const
{
    // The search is linear, and the first entry in table order that matches both type and name
    // wins.
    for (const ResourceEntry& entry : entries_)
        if (entry.type.Matches(type) && entry.name.Matches(name))
            return &entry;
    return nullptr;
}

bool ParseResourceDirectory(std::vector<uint8_t> bytes, ResourceDirectory* out)
{
    // The output is cleared first, so every failed parse leaves an empty directory.
    out->bytes_.clear();
    out->entries_.clear();
    if (bytes.size() < kResourceHeaderSize || std::memcmp(bytes.data(), kResourceMagic, 4) != 0)
        return false;
    const uint8_t* p = bytes.data();
    if (get16(p + 4) != kResourceVersion)
        return false;
    uint64_t typeCount = get16(p + 6);
    uint64_t resourceCount = get32(p + 8);
    uint64_t size = get32(p + 12);
    // The size in the header must equal the byte count exactly.
    if (size != bytes.size())
        return false;
    uint64_t typeTable = kResourceHeaderSize;
    // The resource table follows the type table. A type count of at most 65535 and a resource
    // count of at most 2^32 - 1, times the entry sizes, cannot overflow 64 bits.
    uint64_t resourceTable = typeTable + typeCount * kResourceTypeEntrySize;
    if (resourceTable + resourceCount * kResourceEntrySize > size)
        return false;

    std::vector<ResourceEntry> entries;
    // The reserve is bounded, because the check above proves that the whole resource table lies
    // inside the bytes.
    entries.reserve(resourceCount);
    uint64_t expectedFirst = 0;
    for (uint64_t t = 0; t < typeCount; ++t) {
        const uint8_t* type = p + typeTable + t * kResourceTypeEntrySize;
        ResourceId typeId;
        if (!decodeId(bytes, size, get32(type), &typeId))
            return false;
        uint64_t first = get32(type + 4);
        uint64_t count = get32(type + 8);
        // The types must cover the resources in order and without gaps. If type 0 has first 0 and
        // count 3, type 1 must start at 3.
        if (first != expectedFirst || first + count > resourceCount)
            return false;
        expectedFirst = first + count;
        for (uint64_t r = first; r < first + count; ++r) {
            const uint8_t* resource = p + resourceTable + r * kResourceEntrySize;
            ResourceEntry entry;
            entry.type = typeId;
            if (!decodeId(bytes, size, get32(resource), &entry.name))
                return false;
            entry.offset = get32(resource + 4);
            entry.size = get32(resource + 8);
            // Each resource's data must lie inside the directory.
            if (static_cast<uint64_t>(entry.offset) + entry.size > size)
                return false;
            entries.push_back(std::move(entry));
        }
    }
    // Every resource must belong to some type.
    if (expectedFirst != resourceCount)
        return false;
    // The bytes and entries are moved into the output only after every check has passed.
    out->bytes_ = std::move(bytes);
    out->entries_ = std::move(entries);
    return true;
}

bool FindElfSection(const std::vector<uint8_t>& file, std::string_view name, size_t* offset,
                    size_t* size)
{
    const uint64_t fileSize = file.size();
    const uint8_t* p = file.data();
    // 0x34 is the smallest 32-bit ELF header and 0x40 the 64-bit one; p[5] == 1 selects
    // little-endian data, and p[4] gives the class.
    if (fileSize < 0x34 || std::memcmp(p, "\x7f" "ELF", 4) != 0 || p[5] != 1 /* little-endian */)
        return false;
    bool is64 = p[4] == 2;
    if (!is64 && p[4] != 1)
        return false;
    if (is64 && fileSize < 0x40)
        return false;
    // These read e_shoff, e_shentsize, e_shnum and e_shstrndx at the offsets for the file's class.
    uint64_t shoff = is64 ? get64(p + 0x28) : get32(p + 0x20);
    uint64_t shentsize = get16(p + (is64 ? 0x3A : 0x2E));
    uint64_t shnum = get16(p + (is64 ? 0x3C : 0x30));
    uint64_t shstrndx = get16(p + (is64 ? 0x3E : 0x32));
    uint64_t minEntry = is64 ? 64 : 40;
    if (shnum == 0 || shentsize < minEntry || shstrndx >= shnum)
        return false;
    // shoff is checked first, so fileSize - shoff cannot wrap around.
    if (shoff > fileSize || shnum * shentsize > fileSize - shoff)
        return false;

    struct Section {
        uint32_t name, type;
        uint64_t offset, size;
    };
    auto section = [&](uint64_t i) {
        const uint8_t* s = p + shoff + i * shentsize;
        Section out;
        out.name = get32(s);
        out.type = get32(s + 4);
        out.offset = is64 ? get64(s + 24) : get32(s + 16);
        out.size = is64 ? get64(s + 32) : get32(s + 20);
        return out;
    };
    auto inFile = [&](const Section& s) {
        // NOBITS sections occupy no file bytes, so they never count as readable.
        return s.type != 8 /* SHT_NOBITS */ && s.offset <= fileSize && s.size <= fileSize - s.offset;
    };

    Section names = section(shstrndx);
    if (!inFile(names))
        return false;
    for (uint64_t i = 0; i < shnum; ++i) {
        Section s = section(i);
        // A section whose name, plus its NUL, would run past the name table is skipped.
        if (s.name >= names.size || names.size - s.name < name.size() + 1)
            continue;
        const char* text = reinterpret_cast<const char*>(p + names.offset + s.name);
        if (std::memcmp(text, name.data(), name.size()) != 0 || text[name.size()] != '\0')
            continue;
        // The first section with a matching name decides the result; if its bytes lie outside the
        // file, the search fails instead of trying later sections.
        if (!inFile(s))
            return false;
        *offset = static_cast<size_t>(s.offset);
        *size = static_cast<size_t>(s.size);
        return true;
    }
    return false;
}

bool ReadResourceDirectory(const std::string& hostPath, ResourceDirectory* out)
{
    // Parsing an empty vector only clears the output, so every early return below leaves an empty
    // directory.
    ParseResourceDirectory({}, out);
    std::FILE* f = std::fopen(hostPath.c_str(), "rb");
    if (!f)
        return false;
    std::vector<uint8_t> file;
    uint8_t chunk[65536];
    size_t got;
    bool tooBig = false;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Reading stops once the file would pass 1 GiB (1 << 30).
        if (file.size() + got > (size_t{1} << 30)) {
            tooBig = true;
            break;
        }
        file.insert(file.end(), chunk, chunk + got);
    }
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    size_t offset, size;
    if (tooBig || readError || !FindElfSection(file, kResourceSectionName, &offset, &size))
        return false;
    // Only the resource section's bytes are copied, and they are then checked like any other
    // directory.
    std::vector<uint8_t> bytes(file.begin() + static_cast<std::ptrdiff_t>(offset),
                               file.begin() + static_cast<std::ptrdiff_t>(offset + size));
    return ParseResourceDirectory(std::move(bytes), out);
}

}  // namespace platform
