/*
 * Asks Windows for the user name; its returned length counts the closing zero, and failure gives
 * "user".
 */
#include <windows.h>

#include "base/user_identity.h"
#include "base/wide_text.h"

namespace qinghe {

std::string user_identity() {
    wchar_t name[257];
    DWORD length = 257;
    if (!GetUserNameW(name, &length) || length == 0) return "user";
    return wide_to_utf8(std::wstring_view(name, length - 1));
}

}  // namespace qinghe
