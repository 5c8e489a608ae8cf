// The standard streams on POSIX: UTF-8 bytes as they are.
#include <unistd.h>

#include "base/console.h"

namespace qinghe {

// isatty returns 1 only for a terminal; an error counts as not one.
bool is_terminal(std::FILE* stream) { return ::isatty(::fileno(stream)) == 1; }

void write_terminal(std::FILE* stream, std::string_view utf8) {
    // The bytes go out unchanged, and the result of the write is not checked.
    std::fwrite(utf8.data(), 1, utf8.size(), stream);
}

const char* redirected_output_charset() { return "UTF-8"; }

std::string read_standard_input() {
    std::string all;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) all.append(buffer, n);
    return all;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + argc);
}

}  // namespace qinghe
