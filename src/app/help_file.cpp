/*
 * Keeps the compiled help file inside the program and, when asked, writes it into the work folder
 * if it is not already there, then opens it from that folder.
 */
#include "app/help_file.h"

#include <QDir>

#include "app/qt_text.h"
#include "app/shell.h"
#include "desktop/desktop_files.h"
#include "desktop/desktop_texts.h"

// Generated at build time from the compiled help file.
extern const unsigned char qinghe_help_chm_data[];
extern const unsigned long qinghe_help_chm_size;

namespace qinghe::app {

// A view over the bytes generated at build time; nothing is copied, and the array lives for the
// whole run.
std::string_view embedded_help_file() {
    return {reinterpret_cast<const char*>(qinghe_help_chm_data), qinghe_help_chm_size};
}

QString write_and_open_help(const QString& work_folder) {
    const QString native = QDir(work_folder).filePath(from_utf8(desktop::kHelpFileName));
    Text folder;
    // When GBK cannot hold the folder path, nothing is written, but opening the file is still
    // tried.
    if (path_to_text(QDir::toNativeSeparators(work_folder), folder))
        desktop::write_help_file_if_missing(folder, embedded_help_file());
    open_local_path(native);
    return native;
}

}  // namespace qinghe::app
