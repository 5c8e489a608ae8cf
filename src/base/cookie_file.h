// Cookies from a Netscape cookies.txt file, the form curl, wget and
// gallery-dl read and browser add-ons export: one cookie a line, seven
// fields separated by tabs (domain, include-subdomains flag, path, secure
// flag, expiry, name, value); "#HttpOnly_" before the domain marks an
// HttpOnly cookie, other lines starting with "#" are comments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qinghe {

// The cookie lines of the file's text, with line ends removed; lines that do
// not have the seven fields in their forms are left out.
std::vector<std::string> netscape_cookie_lines(std::string_view file_text);

// Reads the file (a native path) and adds its cookies to the fetch layer's
// store for the rest of the run (add_cookie_lines). False with a one-line
// reason (UTF-8) when the file cannot be read or holds no cookie line.
bool load_cookie_file(const std::string& native_path, int& count, std::string& error);

}  // namespace qinghe
