// Character-set conversion with the byte-order rules of "UCS-2"; the
// converter itself is the platform's (base/charset_converter.h).
#include "base/encoding.h"

#include <string>

#include "base/charset_converter.h"

namespace qinghe {

Bytes convert_encoding(std::string_view data, std::string_view from, std::string_view to) {
    // "UCS-2" reads a byte-order mark: FF FE selects little-endian (and is
    // dropped), FE FF big-endian; without a mark the input is big-endian.
    // Written, "UCS-2" is big-endian without a mark.
    std::string from_name(from);
    if (equal_ignoring_case(from, "UCS-2")) {
        from_name = "UCS-2BE";
        if (data.size() >= 2) {
            const auto b0 = static_cast<unsigned char>(data[0]);
            const auto b1 = static_cast<unsigned char>(data[1]);
            if (b0 == 0xFF && b1 == 0xFE) {
                from_name = "UCS-2LE";
                data.remove_prefix(2);
            } else if (b0 == 0xFE && b1 == 0xFF) {
                data.remove_prefix(2);
            }
        }
    }
    const std::string to_name = equal_ignoring_case(to, "UCS-2") ? "UCS-2BE" : std::string(to);
    CharsetConverter converter(from_name, to_name);
    Bytes out;
    if (!converter.convert(data, out)) return {};
    return out;
}

}  // namespace qinghe
