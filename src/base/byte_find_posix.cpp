/*
 * Hands the search to memmem, which returns a pointer into the haystack, or null.
 */
#include <string.h>

#include "base/byte_find.h"

namespace qinghe {

const char* find_bytes(const char* haystack, size_t haystack_size, const char* needle,
                       size_t needle_size) {
    return static_cast<const char*>(memmem(haystack, haystack_size, needle, needle_size));
}

}  // namespace qinghe
