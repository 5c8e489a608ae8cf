// The program's standard streams and arguments (one file per platform:
// console_posix.cpp, console_windows.cpp). Text handed over is UTF-8.
//
// On POSIX the text goes out as it is. On Windows a console receives it as
// UTF-16 through WriteConsoleW, so Chinese shows whatever the console's code
// page; a file or pipe receives the program's GBK bytes (a character GBK
// lacks becomes "?"), with CR LF line ends.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace qinghe {

// The stream is a terminal or console rather than a file or pipe.
bool is_terminal(std::FILE* stream);
// Writes UTF-8 text to stdout, stderr or any other stream as described above.
void write_terminal(std::FILE* stream, std::string_view utf8);
// The character set write_terminal writes to a file or pipe: "UTF-8" or "GBK".
const char* redirected_output_charset();
// All of standard input, byte for byte (no line-end folding, no end at Ctrl+Z).
std::string read_standard_input();
// The program's arguments as UTF-8, the program's name first (on Windows
// read again from the UTF-16 command line: argv holds the ANSI code page's
// lossy form).
std::vector<std::string> program_arguments(int argc, char** argv);

}  // namespace qinghe
