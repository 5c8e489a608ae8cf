/*
 * Picks out the lines of a Netscape cookies.txt text that pass a strict field check and hands them
 * to add_cookie_lines. Each line splits on tabs into seven fields: domain, flag, path, secure
 * flag, expiry, name and value. Comment lines are skipped, except those with the "#HttpOnly_"
 * prefix, whose remainder is checked like any other line.
 */
#include "base/cookie_file.h"

#include "base/files.h"
#include "base/native_path.h"
#include "base/web.h"

namespace qinghe {

namespace {

constexpr std::string_view kHttpOnlyPrefix = "#HttpOnly_";
constexpr size_t kFields = 7;

bool is_flag(std::string_view field) { return field == "TRUE" || field == "FALSE"; }

bool is_domain(std::string_view domain) {
    if (!domain.empty() && domain.front() == '.') domain.remove_prefix(1);
    if (domain.empty()) return false;
    for (char c : domain) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    }
    return true;
}

bool is_expiry(std::string_view field) {
    // At most 20 digits; the number itself is not range-checked, and zero passes.
    if (field.empty() || field.size() > 20) return false;
    for (char c : field) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// Printable and free of the characters that end a cookie header field.
bool is_cookie_text(std::string_view text) {
    for (char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F || c == ';') return false;
    }
    return true;
}

bool is_cookie_line(std::string_view line) {
    // Only the "#HttpOnly_" form of a '#' line can still be a cookie.
    if (line.substr(0, kHttpOnlyPrefix.size()) == kHttpOnlyPrefix)
        line.remove_prefix(kHttpOnlyPrefix.size());
    else if (!line.empty() && line.front() == '#')
        return false;
    std::vector<std::string_view> fields;
    for (size_t start = 0;;) {
        const size_t tab = line.find('\t', start);
        // When no tab remains, tab - start wraps from npos and substr takes the rest of the line;
        // "a\tb" gives "a" and "b".
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return fields.size() == kFields && is_domain(fields[0]) && is_flag(fields[1]) &&
           !fields[2].empty() && fields[2].front() == '/' && is_cookie_text(fields[2]) &&
           is_flag(fields[3]) && is_expiry(fields[4]) && !fields[5].empty() &&
           is_cookie_text(fields[5]) && fields[5].find('=') == std::string_view::npos &&
           is_cookie_text(fields[6]);
}

}  // namespace

std::vector<std::string> netscape_cookie_lines(std::string_view file_text) {
    std::vector<std::string> lines;
    while (!file_text.empty()) {
        const size_t end = file_text.find('\n');
        std::string_view line = file_text.substr(0, end);
        file_text = end == std::string_view::npos ? std::string_view{} : file_text.substr(end + 1);
        // CR LF line ends are cut down to bare lines before the check.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (is_cookie_line(line)) lines.emplace_back(line);
    }
    return lines;
}

bool load_cookie_file(const std::string& native_path, int& count, std::string& error) {
    count = 0;
    Text path;
    // An empty path, one that does not convert from the native form, and a missing file all give
    // the same error.
    if (native_path.empty() || !from_native_path(native_path, path) || !file_exists(path)) {
        error = "cannot read the cookie file " + native_path;
        return false;
    }
    const std::vector<std::string> lines = netscape_cookie_lines(read_file(path));
    // A file with no valid line fails and never reaches add_cookie_lines, so count stays 0.
    if (lines.empty()) {
        error = native_path + " holds no cookie in the Netscape cookies.txt form";
        return false;
    }
    count = add_cookie_lines(lines);
    return true;
}

}  // namespace qinghe
