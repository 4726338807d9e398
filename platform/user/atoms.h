/*
 * The user atom table: strings numbered from 0xC000 up, compared without
 * regard to case. Registered window messages and class atoms share it, so
 * the same string always gives the same number.
 */
#pragma once

#include <string>

#include "wintypes.h"

namespace platform::user {

// The string's atom, added when new; 0 for an empty string or a full table.
UINT internAtom(const char* text);
// The atom's string, or empty when it names none.
std::string atomName(UINT atom);

}  // namespace platform::user
