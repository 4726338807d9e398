/*
 * Keeps one process-wide table of strings and numbers each string by its position plus 0xC000.
 * Lookup is a linear case-insensitive scan, so "MyMsg" and "MYMSG" share one number. Strings are
 * only ever appended, so a number stays valid for the life of the process. RegisterWindowMessage
 * is a thin C entry point over internAtom.
 */
#include "user/atoms.h"

#include <strings.h>

#include <vector>

#include "winmessage.h"

namespace platform::user {
namespace {

constexpr UINT kFirstAtom = 0xC000;

std::vector<std::string>& table()
{
    static std::vector<std::string> names;
    return names;
}

}  // namespace

UINT internAtom(const char* text)
{
    if (!text || !*text)
        return 0;
    auto& names = table();
    for (size_t i = 0; i < names.size(); i++)
        if (strcasecmp(names[i].c_str(), text) == 0)
            return static_cast<UINT>(kFirstAtom + i);
    // Numbers run from 0xC000 to 0xFFFF, so the table holds at most 0x4000 (16384) names. A new
    // name beyond that gets 0.
    if (names.size() >= size_t(0x10000 - kFirstAtom))
        return 0;
    names.emplace_back(text);
    // The third name added, for example, is at index 2 and gets 0xC002.
    return static_cast<UINT>(kFirstAtom + names.size() - 1);
}

std::string atomName(UINT atom)
{
    auto& names = table();
    // Numbers below 0xC000, or past the last name added, give an empty string.
    if (atom < kFirstAtom || size_t(atom - kFirstAtom) >= names.size())
        return {};
    return names[atom - kFirstAtom];
}

}  // namespace platform::user

extern "C" UINT WINAPI RegisterWindowMessage(LPCSTR lpsz)
{
    return platform::user::internAtom(lpsz);
}
