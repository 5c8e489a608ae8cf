// Running the built headless runner as a child process in the hardening
// tests: start it with its output in a file, kill it, wait for it with its
// resource usage, and look at what it left on disk.
#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "support/file_bytes.h"
#include "support/native_names.h"
#include "support/terminal_output.h"
#include "support/test_platform.h"

namespace qinghe::hardening {

namespace fs = std::filesystem;
using test_support::file_bytes;

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TemporaryFolder {
public:
    TemporaryFolder() { m_path = test_support::make_temporary_folder("qinghe-hardening"); }
    ~TemporaryFolder() {
        std::error_code error;
        if (!m_path.empty()) fs::remove_all(m_path, error);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

using test_support::ChildResult;

// The runner started with arguments, standard output and error going to
// log_path, in working folder cwd.
class CliProcess : public test_support::ChildProcess {
public:
    using ChildProcess::ChildProcess;
    ChildResult wait(std::chrono::milliseconds timeout = std::chrono::minutes(5)) {
        return ChildProcess::wait(timeout);
    }
};

// Every regular file below root, by path relative to root.
inline std::map<std::string, fs::path> files_below(const fs::path& root) {
    std::map<std::string, fs::path> files;
    std::error_code error;
    for (auto it = fs::recursive_directory_iterator(root, error);
         !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        if (it->is_regular_file())
            files[test_support::generic_utf8_string(fs::relative(it->path(), root))] = it->path();
    }
    return files;
}

// The write layer's temporary files are hidden (their names start with a
// dot); a file under any other name is under its final name.
inline bool is_temporary_name(const fs::path& path) {
    const std::string name = qinghe::test_support::utf8_string(path.filename());
    return !name.empty() && name[0] == '.';
}

inline std::string cli_path() { return QINGHE_CLI_PATH; }

}  // namespace qinghe::hardening
