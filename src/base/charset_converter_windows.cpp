// Character-set conversion on Windows: code page 936 through
// MultiByteToWideChar and WideCharToMultiByte (refusing invalid input and
// characters without a GBK form, as iconv does), the Unicode forms by hand.
#include <windows.h>

#include "base/charset_converter.h"
#include "base/text.h"

namespace qinghe {
namespace {

constexpr UINT kGbkCodePage = 936;

// Unknown is the default, so any name form_of does not list leaves the converter not ok.
enum class Charset { Unknown, Gbk, Utf8, Ucs2, Utf16, Utf32 };

// big_endian is read only by the UCS and UTF-16/32 forms; GBK and UTF-8 ignore it.
struct Form {
    Charset charset = Charset::Unknown;
    bool big_endian = false;
};

Form form_of(std::string_view name) {
    struct Named {
        std::string_view name;
        Form form;
    };
    static constexpr Named kNames[] = {
        {"GBK", {Charset::Gbk, false}},        {"CP936", {Charset::Gbk, false}},
        {"UTF-8", {Charset::Utf8, false}},     {"UCS-2BE", {Charset::Ucs2, true}},
        {"UCS-2LE", {Charset::Ucs2, false}},   {"UTF-16BE", {Charset::Utf16, true}},
        {"UTF-16LE", {Charset::Utf16, false}}, {"UCS-4BE", {Charset::Utf32, true}},
        {"UCS-4LE", {Charset::Utf32, false}},  {"UTF-32BE", {Charset::Utf32, true}},
        {"UTF-32LE", {Charset::Utf32, false}},
    };
    // Names match regardless of letter case. "GBK" and "CP936" give the same form, and any other
    // name yields the default Form.
    for (const Named& named : kNames) {
        if (equal_ignoring_case(name, named.name)) return named.form;
    }
    return {};
}

unsigned char byte_at(std::string_view s, size_t i) { return static_cast<unsigned char>(s[i]); }

// Excludes the surrogate range and values past U+10FFFF, so UCS-2 and UTF-32 input cannot carry a
// lone surrogate or an out-of-range value.
bool is_code_point(char32_t c) { return c <= 0x10FFFF && (c < 0xD800 || c > 0xDFFF); }

// Reads one unit of `size` bytes in the form's byte order.
char32_t unit(std::string_view s, size_t at, size_t size, bool big_endian) {
    char32_t value = 0;
    for (size_t k = 0; k < size; ++k) {
        // Big-endian reads the bytes from first to last and little-endian from last to first; for
        // example, bytes 34 12 read as little-endian give 0x1234.
        const char32_t b = byte_at(s, at + (big_endian ? k : size - 1 - k));
        value = (value << 8) | b;
    }
    return value;
}

void put_unit(std::string& out, char32_t value, size_t size, bool big_endian) {
    for (size_t k = 0; k < size; ++k) {
        // Big-endian puts the most significant byte first; for example, 0x1234 as two
        // little-endian bytes gives 34 then 12.
        const size_t shift = 8 * (big_endian ? size - 1 - k : k);
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
    }
}

// The length of a well-formed UTF-8 sequence at `at` (0 when there is none)
// and its code point.
size_t decode_utf8(std::string_view s, size_t at, char32_t& c) {
    const unsigned char b0 = byte_at(s, at);
    size_t n = 0;
    // low and high bound only the second byte. They narrow after E0, ED, F0 and F4 to reject
    // overlong forms, surrogates and values above U+10FFFF, then reset to 80..BF.
    unsigned char low = 0x80, high = 0xBF;
    if (b0 < 0x80) {
        c = b0;
        return 1;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2, c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3, c = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4, c = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    for (size_t k = 1; k < n; ++k) {
        // A sequence cut off by the end of the input counts as invalid.
        if (at + k >= s.size()) return 0;
        const unsigned char b = byte_at(s, at + k);
        if (b < low || b > high) return 0;
        // For example, E4 B8 AD: c starts at 4, then (4<<6)|0x38 = 0x138, then (0x138<<6)|0x2D =
        // 0x4E2D.
        c = (c << 6) | (b & 0x3F);
        low = 0x80, high = 0xBF;
    }
    return n;
}

// Picks 1 to 4 bytes by magnitude and does no range or surrogate check of its own.
void encode_utf8(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// One GBK character (one or two bytes) at `at`: its length, 0 when code page
// 936 does not define it or it is cut off.
size_t decode_gbk(std::string_view s, size_t at, char32_t& c) {
    const unsigned char b0 = byte_at(s, at);
    if (b0 < 0x80) {
        c = b0;
        return 1;
    }
    // Lead bytes 81..FE take a trail byte. Bytes 0x80 and 0xFF stand alone, and
    // MultiByteToWideChar accepts or refuses them.
    const size_t n = (b0 >= 0x81 && b0 <= 0xFE) ? 2 : 1;
    // A lead byte at the end of the input is a cut-off character.
    if (at + n > s.size()) return 0;
    wchar_t wide[2];
    // MB_ERR_INVALID_CHARS makes an undefined sequence fail instead of turning into a default
    // character. Exactly one UTF-16 unit must come back.
    const int length = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, s.data() + at,
                                           static_cast<int>(n), wide, 2);
    if (length != 1) return 0;
    c = wide[0];
    return n;
}

bool encode_gbk(char32_t c, std::string& out) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        return true;
    }
    if (c > 0xFFFF) return false;  // code page 936 holds no character beyond the BMP
    const wchar_t wide = static_cast<wchar_t>(c);
    char bytes[4];
    BOOL defaulted = FALSE;
    // WC_NO_BEST_FIT_CHARS and the defaulted flag together refuse characters that code page 936
    // would only approximate or replace with its default character.
    const int length = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, &wide, 1, bytes,
                                           sizeof bytes, nullptr, &defaulted);
    if (length <= 0 || defaulted) return false;
    out.append(bytes, static_cast<size_t>(length));
    return true;
}

// One character of `form` at `at`: its length in bytes, 0 when invalid or cut off.
size_t decode(const Form& form, std::string_view s, size_t at, char32_t& c) {
    switch (form.charset) {
        case Charset::Gbk: return decode_gbk(s, at, c);
        case Charset::Utf8: return decode_utf8(s, at, c);
        case Charset::Ucs2:
            // A surrogate unit is no code point, so UCS-2 input refuses it instead of pairing it.
            if (at + 2 > s.size()) return 0;
            c = unit(s, at, 2, form.big_endian);
            return is_code_point(c) ? 2 : 0;
        case Charset::Utf16: {
            if (at + 2 > s.size()) return 0;
            const char32_t first = unit(s, at, 2, form.big_endian);
            if (first < 0xD800 || first > 0xDFFF) {
                c = first;
                return 2;
            }
            // A high surrogate (D800..DBFF) must be followed by a low one. A low surrogate first,
            // or a pair cut off at the end, is invalid.
            if (first > 0xDBFF || at + 4 > s.size()) return 0;
            const char32_t second = unit(s, at + 2, 2, form.big_endian);
            if (second < 0xDC00 || second > 0xDFFF) return 0;
            // For example, D83D DE00: 0x10000 + (0x3D<<10) + 0x200 = 0x1F600.
            c = 0x10000 + ((first - 0xD800) << 10) + (second - 0xDC00);
            return 4;
        }
        case Charset::Utf32:
            if (at + 4 > s.size()) return 0;
            c = unit(s, at, 4, form.big_endian);
            return is_code_point(c) ? 4 : 0;
        case Charset::Unknown: break;
    }
    return 0;
}

bool encode(const Form& form, char32_t c, std::string& out) {
    switch (form.charset) {
        case Charset::Gbk: return encode_gbk(c, out);
        case Charset::Utf8: encode_utf8(c, out); return true;
        case Charset::Ucs2:
            // A character past the BMP has no UCS-2 form, so encoding it fails.
            if (c > 0xFFFF) return false;
            put_unit(out, c, 2, form.big_endian);
            return true;
        case Charset::Utf16:
            if (c > 0xFFFF) {
                // For example, U+1F600: 0xF600 >> 10 = 0x3D gives D83D, and 0xF600 & 0x3FF = 0x200
                // gives DE00.
                put_unit(out, 0xD800 + ((c - 0x10000) >> 10), 2, form.big_endian);
                put_unit(out, 0xDC00 + ((c - 0x10000) & 0x3FF), 2, form.big_endian);
            } else {
                put_unit(out, c, 2, form.big_endian);
            }
            return true;
        case Charset::Utf32: put_unit(out, c, 4, form.big_endian); return true;
        case Charset::Unknown: break;
    }
    return false;
}

}  // namespace

// Holds only the two parsed forms, so convert carries no shift state from one call to the next.
struct CharsetConverter::State {
    Form from;
    Form to;
};

CharsetConverter::CharsetConverter(std::string_view from, std::string_view to)
    : m_state(std::make_unique<State>(State{form_of(from), form_of(to)})) {}

CharsetConverter::~CharsetConverter() = default;

bool CharsetConverter::ok() const {
    return m_state->from.charset != Charset::Unknown && m_state->to.charset != Charset::Unknown;
}

bool CharsetConverter::convert(std::string_view& in, std::string& out) {
    if (!ok()) return false;
    out.reserve(out.size() + in.size());
    size_t at = 0;
    while (at < in.size()) {
        char32_t c = 0;
        const size_t n = decode(m_state->from, in, at, c);
        const size_t before = out.size();
        // On a decode failure or an encode refusal, bytes a partial encode appended are dropped
        // and `in` is advanced to the failing character. out then holds the conversion of
        // everything before it.
        if (n == 0 || !encode(m_state->to, c, out)) {
            out.resize(before);
            in.remove_prefix(at);
            return false;
        }
        at += n;
    }
    in = in.substr(in.size());
    return true;
}

}  // namespace qinghe
