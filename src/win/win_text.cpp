/*
 * Converts between UTF-8 std::string, UTF-16 std::wstring and GBK Text. widen and narrow make two
 * passes: one to count the output, one to fill it. wide_to_gbk first turns every line break into
 * CRLF and drops zero characters, then converts the whole text at once. If that fails, it converts
 * one character at a time.
 */
#include "win/win_text.h"

#include <windows.h>

#include "base/gbk.h"

namespace qinghe::win {

std::wstring widen(std::string_view utf8) {
    // The Windows converters report a zero-length input as a failure, so empty input returns here.
    if (utf8.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

std::wstring gbk_to_wide(const Text& gbk) { return widen(gbk_to_utf8(gbk)); }

namespace {

std::wstring normalized_lines(std::wstring_view wide) {
    std::wstring t;
    t.reserve(wide.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        const wchar_t c = wide[i];
        if (c == L'\0') continue;  // the core's texts never hold a zero byte
        if (c == L'\r') {
            // Every kind of break becomes one CRLF: "a\r\nb\rc\nd" gives "a\r\nb\r\nc\r\nd".
            if (i + 1 < wide.size() && wide[i + 1] == L'\n') ++i;
            t += L"\r\n";
        } else if (c == L'\n' || c == 0x2028 || c == 0x2029) {
            t += L"\r\n";
        } else {
            t += c;
        }
    }
    return t;
}

}  // namespace

Text wide_to_gbk(std::wstring_view wide) {
    const std::wstring t = normalized_lines(wide);
    Text whole;
    if (utf8_to_gbk(narrow(t), whole)) return whole;
    // Rare: one character (or surrogate pair) at a time.
    Text out;
    for (size_t i = 0; i < t.size(); ++i) {
        // A surrogate pair is taken as one character; a high surrogate at the very end is taken
        // alone.
        const size_t n = (IS_HIGH_SURROGATE(t[i]) && i + 1 < t.size()) ? 2 : 1;
        Text piece;
        // Only the characters that do not convert become "?", so the rest of the text is kept.
        out += utf8_to_gbk(narrow(std::wstring_view(t).substr(i, n)), piece) ? piece : Text("?");
        i += n - 1;
    }
    return out;
}

bool path_to_gbk(std::wstring_view path, Text& out) { return utf8_to_gbk(narrow(path), out); }

std::wstring with_crlf(std::wstring_view text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n') out += L'\r';
        out += c;
    }
    return out;
}

}  // namespace qinghe::win
