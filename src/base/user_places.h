// Per-user places and programs of the system: the user's data folder, the
// home folder, the program's own folder, and starting another program that
// outlives its starter. Native paths (UTF-8 on POSIX).
#pragma once

#include <string>
#include <string_view>

namespace qinghe {

// The program's per-user data folder, the one Qt's AppDataLocation names for
// "qinghe-taotu": $XDG_DATA_HOME/qinghe-taotu, or ~/.local/share/qinghe-taotu.
// Not created here. Empty when the system names no home.
std::string user_data_folder();

// The user's home folder; empty when unknown.
std::string home_folder();

// The folder that holds the running program's own file; empty when unknown.
std::string own_program_folder();

// The native path of a file in a folder.
std::string native_child(std::string_view folder, std::string_view name);

// The file of a program named without extension, in the folder ("name" on
// POSIX, "name.exe" on Windows).
std::string program_file(std::string_view folder, std::string_view name);

// Starts the program without arguments in the working folder, detached from
// the caller (its own session, standard streams on the null device), so that
// it lives on when the caller and its parent end. False when it could not be
// started.
bool start_detached_program(const std::string& program, const std::string& working_folder);

// Creates the folder and its missing parents, readable by the user only when
// new. False when it is not a folder afterwards.
bool make_private_folders(const std::string& folder);

// Native file operations for callers that work on native paths: the file's
// bytes are written to a temporary name in the same folder and renamed into
// place. False when the write failed (the temporary file is then gone).
bool write_native_file(const std::string& path, std::string_view bytes);

// Reads and writes the process's standard input and output as bytes (no
// line-end translation).
void use_binary_standard_streams();

}  // namespace qinghe
