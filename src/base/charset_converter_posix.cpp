// Character-set conversion on glibc's iconv.
#include <iconv.h>

#include <cerrno>

#include "base/charset_converter.h"
#include "base/text.h"

namespace qinghe {
namespace {

// GBK as code page 936 means it: CP936 keeps byte 0x80 as the euro sign.
std::string iconv_name(std::string_view name) {
    if (equal_ignoring_case(name, "GBK")) return "CP936";
    return std::string(name);
}

}  // namespace

struct CharsetConverter::State {
    iconv_t handle;
};

CharsetConverter::CharsetConverter(std::string_view from, std::string_view to)
    : m_state(std::make_unique<State>(
          State{iconv_open(iconv_name(to).c_str(), iconv_name(from).c_str())})) {}

CharsetConverter::~CharsetConverter() {
    if (ok()) iconv_close(m_state->handle);
}

bool CharsetConverter::ok() const { return m_state->handle != reinterpret_cast<iconv_t>(-1); }

bool CharsetConverter::convert(std::string_view& in, std::string& out) {
    if (!ok()) return false;
    for (;;) {
        char buffer[4096];
        char* source = const_cast<char*>(in.data());  // iconv's interface is not const-correct
        size_t source_left = in.size();
        char* target = buffer;
        size_t target_left = sizeof buffer;
        // With nothing left, a call without input returns a stateful target
        // to its initial state.
        const size_t result =
            in.empty() ? iconv(m_state->handle, nullptr, nullptr, &target, &target_left)
                       : iconv(m_state->handle, &source, &source_left, &target, &target_left);
        const int error = errno;
        out.append(buffer, static_cast<size_t>(target - buffer));
        const bool was_empty = in.empty();
        in.remove_prefix(in.size() - source_left);
        if (result != static_cast<size_t>(-1)) {
            if (was_empty) return true;
            continue;
        }
        if (error == E2BIG) continue;
        // EILSEQ or EINVAL: an invalid, cut-off or unmappable character at `in`.
        iconv(m_state->handle, nullptr, nullptr, nullptr, nullptr);
        return false;
    }
}

}  // namespace qinghe
