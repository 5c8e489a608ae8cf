// Files the window reaches: the last batch's failed list and the help file.
#pragma once

#include <string_view>

#include "base/text.h"

namespace qinghe {
class MainWindow;
}

namespace qinghe::desktop {

// Whether the last batch left its failed list ("重试失败的地址" is offered).
bool failed_list_exists(MainWindow& window);

// The failed list of the last batch as the address box takes it; empty when
// no batch ran, one runs now, or it left no list.
Text failed_addresses(MainWindow& window, bool batch_running);

// Writes the help file into the folder unless a file of that name is there
// already (it is never replaced or compared). Returns the file's path
// (program path, GBK).
Text write_help_file_if_missing(const Text& work_folder, std::string_view help_file);

// Writes the help file anew as the browser extension's help: the file
// "浏览器助手\pvtk7_help.chm" of the work folder, replaced each time so that
// its page "浏览器助手" matches this program (the help file beside it stays
// as the user may have it). Returns the file's path (program path, GBK),
// empty when it could not be written.
Text write_browser_help_file(const Text& work_folder, std::string_view help_file);

}  // namespace qinghe::desktop
