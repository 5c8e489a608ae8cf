// A digest's bytes as lowercase hex digits.
#pragma once

#include <cstddef>

#include "base/text.h"

namespace qinghe {

inline Text hex_digest(const unsigned char* digest, size_t length) {
    static constexpr char kHex[] = "0123456789abcdef";
    Text hex;
    hex.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        hex.push_back(kHex[digest[i] >> 4]);
        hex.push_back(kHex[digest[i] & 0x0F]);
    }
    return hex;
}

}  // namespace qinghe
