// The standard streams on Windows: UTF-16 to a console, GBK to a file or pipe.
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// windows.h first: shellapi.h needs its types.
#include <shellapi.h>

#include "base/console.h"
#include "base/gbk.h"
#include "base/wide_text.h"

namespace qinghe {
namespace {

// The console behind a stream, or nothing when it is a file or pipe.
HANDLE console_of(std::FILE* stream) {
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stream)));
    DWORD mode = 0;
    if (handle == INVALID_HANDLE_VALUE || !GetConsoleMode(handle, &mode)) return nullptr;
    // The progress line redraws itself with "\r" and an erase-line sequence.
    if (!(mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING)) {
        SetConsoleMode(handle, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
    return handle;
}

// UTF-8 to UTF-16 that never fails: a byte outside UTF-8 becomes U+FFFD.
std::wstring lenient_wide(std::string_view utf8) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    if (length <= 0) return {};
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

}  // namespace

bool is_terminal(std::FILE* stream) { return console_of(stream) != nullptr; }

void write_terminal(std::FILE* stream, std::string_view utf8) {
    if (utf8.empty()) return;
    if (HANDLE console = console_of(stream)) {
        std::fflush(stream);  // what went through the stream first stays first
        const std::wstring wide = lenient_wide(utf8);
        DWORD written = 0;
        WriteConsoleW(console, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
        return;
    }
    // The stream is in text mode: each "\n" goes out as CR LF (GBK has no
    // byte 0x0A inside a character).
    const Text gbk = utf8_to_text(utf8);
    std::fwrite(gbk.data(), 1, gbk.size(), stream);
}

const char* redirected_output_charset() { return "GBK"; }

std::string read_standard_input() {
    _setmode(_fileno(stdin), _O_BINARY);
    std::string all;
    char buffer[65536];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) all.append(buffer, n);
    return all;
}

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) arguments.push_back(wide_to_utf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

}  // namespace qinghe
