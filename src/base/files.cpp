// Whole-file reads and writes and folders.
//
// Names arrive in the program's form and go through to_native_path here,
// the one place where they meet the file system (the system calls are in
// native_files_*.cpp).
#include "base/files.h"

#include <string>
#include <vector>

#include "base/native_files.h"
#include "base/native_path.h"

namespace qinghe {
namespace {

// The folder part of a native path ("." for a bare name) and its last
// element. Both "/" and "\\" end the folder part: a native name holds "\\"
// only as the Windows separator (to_native_path turns the program's into
// "/" on POSIX, and UTF-8 never has the byte inside a character).
void split_native(const std::string& path, std::string& folder, std::string& last) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string::npos) {
        folder.assign(1, '.');
        last = path;
    } else {
        // "/x" keeps "/", "C:\\x" keeps "C:\\".
        const bool root = slash == 0 || (slash == 2 && path[1] == ':');
        folder = path.substr(0, root ? slash + 1 : slash);
        last = path.substr(slash + 1);
    }
}

// Code points of a UTF-8 name; a byte that does not start a valid sequence
// counts as one unit of its own, so any byte string can be matched.
std::vector<char32_t> code_points(std::string_view s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80           ? 1
                   : (b >> 5) == 0x6  ? 2
                   : (b >> 4) == 0xE  ? 3
                   : (b >> 3) == 0x1E ? 4
                                      : 0;
        bool valid = n > 0 && i + n <= s.size();
        for (size_t k = 1; valid && k < n; ++k) {
            valid = (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80;
        }
        if (!valid) {
            out.push_back(0x110000 + b);  // outside Unicode: never equal to a real character
            ++i;
            continue;
        }
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (size_t k = 1; k < n; ++k) {
            c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(c);
        i += n;
    }
    return out;
}

// Windows wildcards: "*" any run of characters, "?" one character. Nothing
// else stands for more than itself (unlike fnmatch, "[" is an ordinary character).
bool wildcard_match(const std::vector<char32_t>& pattern, const std::vector<char32_t>& name) {
    size_t p = 0, n = 0, star = std::string::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == U'?' || pattern[p] == name[n])) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == U'*') {
            star = p++;
            resume = n;
        } else if (star != std::string::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == U'*') {
        ++p;
    }
    return p == pattern.size();
}

}  // namespace

Bytes read_file(std::string_view name) {
    if (name.empty()) {
        return {};
    }
    return read_native_file(to_native_path(name)).value_or(Bytes{});
}

bool write_file(std::string_view name, std::initializer_list<std::string_view> parts) {
    if (name.empty()) {
        return false;
    }
    const std::string path = to_native_path(name);
    std::string folder, last;
    split_native(path, folder, last);
    if (last.empty() || last == "." || last == "..") {
        return false;
    }
    return replace_native_file(folder, path, parts);
}

bool append_file(std::string_view name, std::string_view data) {
    if (name.empty()) {
        return false;
    }
    return append_native_file(to_native_path(name), data, true);
}

bool file_exists(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    const std::string path = to_native_path(name);
    std::string folder, last;
    split_native(path, folder, last);
    if (last.find_first_of("*?") == std::string::npos) {
        return native_path_exists(path);
    }
    const auto entries = native_folder_entries(folder);
    if (!entries) {
        return false;
    }
    const std::vector<char32_t> pattern = code_points(last);
    for (const std::string& entry : *entries) {
        if (wildcard_match(pattern, code_points(entry))) {
            return true;
        }
    }
    return false;
}

bool create_directory(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    return create_native_folder(to_native_path(path));
}

}  // namespace qinghe
