/*
 * Appends data to the file a program-form name names, after to_native_path; an empty name fails.
 */
#include "base/file_append.h"

#include <string>

#include "base/native_files.h"
#include "base/native_path.h"

namespace qinghe {

bool append_to_file(std::string_view name, std::string_view data) {
    if (name.empty()) return false;
    return append_native_file(to_native_path(name), data, false);
}

}  // namespace qinghe
