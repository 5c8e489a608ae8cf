/*
 * Builds GBK paths for the failed list of the last batch and for the help files in the work
 * folder, and reads or writes those files. An empty last batch folder yields an empty failed-list
 * path, which both failed-list functions treat as "no list".
 */
#include "desktop/desktop_files.h"

#include "base/files.h"
#include "base/gbk_text.h"
#include "desktop/desktop_texts.h"
#include "window/batch_report.h"
#include "window/main_window.h"

namespace qinghe::desktop {

namespace {
Text child_of(const Text& folder, const Text& name) {
    // For example, "D:\\work" and "a.chm" give "D:\\work\\a.chm", and "D:\\work\\" gives the same
    // path without a doubled separator. An empty folder gives "\\a.chm".
    const bool ends_in_separator =
        !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    return join_text({folder, ends_in_separator ? "" : "\\", name});
}

Text failed_list_path(MainWindow& window) {
    const Text folder = window.last_batch_folder();
    return folder.empty() ? Text() : join_text({folder, failed_list_file_name()});
}
}  // namespace

bool failed_list_exists(MainWindow& window) {
    const Text path = failed_list_path(window);
    return !path.empty() && file_exists(path);
}

Text failed_addresses(MainWindow& window, bool batch_running) {
    if (batch_running) return {};
    const Text path = failed_list_path(window);
    if (path.empty()) return {};
    return bytes_to_text(read_file(path));
}

Text write_help_file_if_missing(const Text& work_folder, std::string_view help_file) {
    const Text path = child_of(work_folder, gbk_text(kHelpFileName));
    if (!file_exists(path)) write_file(path, help_file);
    return path;
}

Text write_browser_help_file(const Text& work_folder, std::string_view help_file) {
    const Text folder = child_of(work_folder, gbk_text(kBrowserHelpFolderName));
    const Text path = child_of(folder, gbk_text(kHelpFileName));
    // The folder is created only when it is absent. If the write fails, the caller gets the empty
    // path.
    if (!file_exists(folder)) create_directory(folder);
    if (!write_file(path, help_file)) return {};
    return path;
}

}  // namespace qinghe::desktop
