/*
 * Lists the start-up steps in their fixed order and picks the save folder a start offers, testing
 * each candidate by whether it converts to GBK.
 */
#include "desktop/start_up_steps.h"

#include "base/gbk.h"

namespace qinghe::desktop {

namespace {
// Case-sensitive, as archive viewers write it.
constexpr std::string_view kArchiveTempMarker = "Rar$";
}  // namespace

const std::vector<StartStep>& start_up_steps() {
    static const std::vector<StartStep> steps = {
        StartStep::ClaimSingleInstance, StartStep::BindDropTarget,   StartStep::ChooseWorkFolder,
        StartStep::CheckForUpdate,      StartStep::ChooseSaveFolder, StartStep::ShowTrayIcon,
    };
    return steps;
}

// The converted text is thrown away; only whether utf8_to_gbk succeeds matters.
bool gbk_can_hold(std::string_view native_path) {
    Text gbk;
    return utf8_to_gbk(native_path, gbk);
}

std::string default_save_folder(std::string_view current_folder, std::string_view home_folder,
                                std::string_view root_folder) {
    // A current folder holding "Rar$" is passed over even when GBK holds it; the root folder is
    // the last resort and is returned without any test.
    if (current_folder.find(kArchiveTempMarker) == std::string_view::npos &&
        gbk_can_hold(current_folder))
        return std::string(current_folder);
    if (gbk_can_hold(home_folder)) return std::string(home_folder);
    return std::string(root_folder);
}

}  // namespace qinghe::desktop
