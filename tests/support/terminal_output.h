// What the headless runner wrote to a file or pipe, read back as UTF-8 text
// with "\n" line ends: on Linux that is what it writes; on Windows a
// redirected stream holds GBK with CR LF line ends.
#pragma once

#include <string>
#include <string_view>

#include "base/console.h"
#include "base/gbk.h"

namespace qinghe::test_support {

inline std::string terminal_output(const std::string& bytes) {
    if (std::string_view(redirected_output_charset()) == "UTF-8") return bytes;
    const std::string text = gbk_to_utf8(bytes);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace qinghe::test_support
