#include "win/start_up.h"

#include <knownfolders.h>
#include <shlobj.h>

#include "base/gbk_text.h"
#include "base/instance_channel.h"
#include "base/message.h"
#include "base/web.h"
#include "desktop/desktop_texts.h"
#include "desktop/start_up_steps.h"
#include "desktop/update_check.h"
#include "win/channel_listener.h"
#include "win/control_ids.h"
#include "win/desktop_frame.h"
#include "win/instance_guard.h"
#include "win/win_shell.h"
#include "win/win_text.h"

namespace qinghe::win {

namespace {

constexpr wchar_t kWorkFolderName[] = L"qinghe-taotu";

std::wstring known_folder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path))) folder = path;
    CoTaskMemFree(path);
    return folder;
}

// The per-user data folder of the program, created when missing.
std::wstring default_work_folder() {
    std::wstring folder = known_folder(FOLDERID_RoamingAppData);
    if (folder.empty()) folder = known_folder(FOLDERID_Profile);
    folder += L"\\";
    folder += kWorkFolderName;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::wstring current_folder() {
    std::wstring folder(GetCurrentDirectoryW(0, nullptr), L'\0');
    folder.resize(GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data()));
    return folder;
}

std::wstring root_folder() {
    wchar_t windows[MAX_PATH] = L"C:\\";
    GetWindowsDirectoryW(windows, MAX_PATH);
    return std::wstring(windows, 3);  // "C:\"
}

// Routes show_message of the core to message boxes of the window thread.
void install_message_handler(const std::shared_ptr<MainWindow>& window, DWORD window_thread) {
    std::weak_ptr<MainWindow> weak = window;
    set_message_handler([weak, window_thread](const Text& text, int style, const Text& caption) {
        if (auto target = weak.lock(); target && !target->is_closed())
            return target->show_message(text, style, caption);
        if (GetCurrentThreadId() == window_thread)
            return show_message_box(
                gbk_to_wide(text),
                gbk_to_wide(caption.empty() ? default_message_caption() : caption));
        return 1;
    });
}

// False when another copy runs: that copy was asked to come forward, the
// message was shown, and this copy must end.
bool run_start_up_steps(DesktopFrame& frame, InstanceGuard& guard) {
    for (desktop::StartStep step : desktop::start_up_steps()) {
        switch (step) {
            case desktop::StartStep::ClaimSingleInstance:
                if (!guard.claim(desktop::second_copy_requests())) {
                    qinghe::show_message(gbk_text(desktop::kDuplicateMessage), 0,
                                         gbk_text(desktop::kDuplicateCaption));
                    return false;
                }
                guard.publish_window(frame.hwnd());
                // The browser bridge's way in; without it the window still works.
                start_channel_listener(widen(instance_channel_name()), frame.hwnd());
                break;
            case desktop::StartStep::BindDropTarget:
                break;  // the window takes the drops (DragAcceptFiles in create())
            case desktop::StartStep::ChooseWorkFolder:
                frame.set_work_folder(default_work_folder());
                break;
            case desktop::StartStep::CheckForUpdate:
                desktop::check_for_update(
                    frame.shared_main_window(), std::string(desktop::kUpdateAddress), [] {
                        qinghe::show_message(gbk_text(desktop::kUpdateMessage));
                        open_address(widen(desktop::kHomePage));
                    });
                break;
            case desktop::StartStep::ChooseSaveFolder:
                frame.set_save_folder(widen(desktop::default_save_folder(
                    narrow(current_folder()), narrow(known_folder(FOLDERID_Profile)),
                    narrow(root_folder()))));
                break;
            case desktop::StartStep::ShowTrayIcon: frame.show_tray_icon(); break;
        }
    }
    return true;
}

}  // namespace

int run_program(HINSTANCE instance, int show) {
    // The tests route marketplace hosts to their own servers this way.
    set_connect_to_from_environment();
    DesktopFrame frame(instance);
    install_message_handler(frame.shared_main_window(), GetCurrentThreadId());
    if (!frame.create()) return 1;
    InstanceGuard guard(default_instance_name());
    if (!run_start_up_steps(frame, guard)) {
        frame.main_window().close();
        set_message_handler({});
        return 0;
    }
    ShowWindow(frame.hwnd(), show == SW_HIDE ? SW_SHOWNORMAL : show);
    UpdateWindow(frame.hwnd());
    // The first focus goes to the start button, so that the address box
    // shows its placeholder until the user clicks into it.
    SetFocus(GetDlgItem(frame.hwnd(), control_id(desktop::Control::StartButton)));

    MSG msg;
    int exit_code = 0;
    while (true) {
        const BOOL got = GetMessageW(&msg, nullptr, 0, 0);
        if (got == 0) {
            exit_code = static_cast<int>(msg.wParam);
            break;
        }
        if (got < 0) break;
        if (frame.translate_key(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    frame.main_window().close();
    set_message_handler({});
    return exit_code;
}

}  // namespace qinghe::win
