// Test helper: the columns of one package row as the tests compare them.
#pragma once

#include <string>
#include <vector>

#include "base/gbk.h"
#include "base/text.h"

namespace qinghe::test_support {

// The row's columns (from 1 at index 1) as UTF-8, its placeholder quotes
// ("|||") taken as the quotes they stand for.
inline std::vector<std::string> package_row_columns(const Text& row) {
    std::vector<std::string> out{"", ""};
    bool quoted = false;
    for (size_t i = 0; i < row.size();) {
        if (row.compare(i, 3, "|||") == 0) {
            quoted = !quoted;
            i += 3;
        } else if (row[i] == ',' && !quoted) {
            out.push_back("");
            ++i;
        } else {
            out.back() += row[i++];
        }
    }
    for (std::string& column : out) column = gbk_to_utf8(column);
    return out;
}

}  // namespace qinghe::test_support
