/*
 * Boyer-Moore-Horspool search through std::search.
 */
#include <algorithm>
#include <functional>

#include "base/byte_find.h"

namespace qinghe {

const char* find_bytes(const char* haystack, size_t haystack_size, const char* needle,
                       size_t needle_size) {
    const char* end = haystack + haystack_size;
    const char* hit = std::search(haystack, end,
                                  std::boyer_moore_horspool_searcher(needle, needle + needle_size));
    // std::search reports no match as end. An empty needle matches at the start, so end counts as
    // a hit only in that case.
    return hit == end && needle_size > 0 ? nullptr : hit;
}

}  // namespace qinghe
