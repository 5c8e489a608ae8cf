// A linear-time search for a byte string (one file per platform:
// byte_find_posix.cpp uses the C library's memmem, byte_find_windows.cpp a
// Boyer-Moore-Horspool search, the C runtime there having no memmem).
#pragma once

#include <cstddef>

namespace qinghe {

// The first occurrence of the needle in the haystack, or nullptr.
const char* find_bytes(const char* haystack, size_t haystack_size, const char* needle,
                       size_t needle_size);

}  // namespace qinghe
