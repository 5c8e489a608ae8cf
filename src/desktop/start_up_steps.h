// The start-up of the desktop program, in order, and the choices it makes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qinghe::desktop {

enum class StartStep {
    ClaimSingleInstance,  // a second copy brings the first forward, says so and ends
    BindDropTarget,       // the address box takes dropped files
    ChooseWorkFolder,     // the per-user folder that holds the help file
    CheckForUpdate,       // on a worker thread; the notice arrives later
    ChooseSaveFolder,     // default_save_folder()
    ShowTrayIcon,         // where the desktop has a tray
};

const std::vector<StartStep>& start_up_steps();

// The save folder a start offers (native paths, UTF-8): the current folder,
// unless its path holds "Rar$" (an archive viewer's temporary folder, whose
// files vanish) or GBK cannot hold its name; then the home folder if GBK
// holds it; else the root folder.
std::string default_save_folder(std::string_view current_folder, std::string_view home_folder,
                                std::string_view root_folder);

// True when GBK can hold the native path (UTF-8), which the core's text
// paths need.
bool gbk_can_hold(std::string_view native_path);

}  // namespace qinghe::desktop
