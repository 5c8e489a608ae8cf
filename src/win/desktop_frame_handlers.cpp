// The handlers of the main window: they carry the user's clicks, drops and
// menu choices to the rules of the desktop model and do what those decide.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/cookie_file.h"
#include "base/date_time.h"
#include "base/gbk_text.h"
#include "base/message.h"
#include "desktop/address_box_rules.h"
#include "desktop/desktop_files.h"
#include "desktop/drops.h"
#include "desktop/label_clicks.h"
#include "desktop/option_interlocks.h"
#include "desktop/start_up_steps.h"
#include "desktop/tray_rules.h"
#include "engine/dispatcher.h"
#include "win/desktop_frame.h"
#include "win/help_file.h"
#include "win/resource_ids.h"
#include "win/shop_link_dialog.h"
#include "win/win_shell.h"
#include "win/win_text.h"

namespace qinghe::win {

namespace {

constexpr UINT kTrayIconId = 1;

// The address box's own entries, after the model's batch entries in the
// menu's command numbers.
enum EditCommand : UINT {
    kEditUndo = 100,
    kEditCut,
    kEditCopy,
    kEditPaste,
    kEditDelete,
    kEditSelectAll,
};

void add_entries(HMENU menu, const std::vector<desktop::MenuEntry>& entries) {
    for (size_t i = 0; i < entries.size(); ++i) {
        const desktop::MenuEntry& e = entries[i];
        if (e.is_separator()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        AppendMenuW(menu, MF_STRING | (e.enabled ? 0 : MF_GRAYED), i + 1, widen(e.caption).c_str());
    }
}

desktop::Point to_point(POINT p) { return {p.x, p.y}; }

Bytes read_whole_file(const std::wstring& path) {
    std::ifstream in(std::filesystem::path(path), std::ios::binary);
    if (!in) return {};
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// control_of_id turns the child's id into the model's control; ids it does not know give
// Control::None and are ignored. Option boxes are tried before the switch, and only their
// BN_CLICKED notification counts.
void DesktopFrame::on_command(int id, int notification) {
    using desktop::Control;
    const Control c = control_of_id(id);
    if (c == Control::None) return;
    // Only button clicks reach on_option_clicked; other notifications from an option box fall
    // through to the switch and, having no case there, reach the default branch.
    if (auto box = desktop::option_box_of(c); box && notification == BN_CLICKED) {
        on_option_clicked(*box);
        return;
    }
    switch (c) {
        case Control::StartButton:
            if (notification == BN_CLICKED) start_batch(*m_main_window);
            break;
        case Control::BrowseButton:
            if (notification == BN_CLICKED) on_browse();
            break;
        case Control::OpenFolderButton:
            if (notification == BN_CLICKED)
                open_address(window_text(control(Control::SaveFolderBox)));
            break;
        case Control::ShopLinkButton:
            if (notification == BN_CLICKED) on_shop_links();
            break;
        case Control::StyleSheetBox:
            // Any text that reaches the style-sheet box is wiped at once. The SetWindowTextW below
            // raises EN_CHANGE again, but the length is then 0, so this stops after one round.
            if (notification == EN_CHANGE && GetWindowTextLengthW(control(c)) > 0)
                SetWindowTextW(control(c), L"");
            break;
        default:
            if (notification == STN_CLICKED) on_label_clicked(c);
            break;
    }
}

// Rebuilds the whole option state from the live controls, lets after_option_click apply the
// interlocks, then writes every box's check back, not only the clicked one.
void DesktopFrame::on_option_clicked(OptionBox clicked) {
    // The box has toggled itself already, as the model expects.
    desktop::OptionState state;
    for (int i = 0; i < desktop::kOptionBoxCount; ++i)
        state.checked[i] = option_checked(static_cast<OptionBox>(i));
    // The independent radio's enabled state stands for both package-kind radios, which are always
    // enabled or disabled together below.
    state.package_kind_enabled = IsWindowEnabled(control(desktop::Control::IndependentRadio));
    state = desktop::after_option_click(state, clicked);
    for (int i = 0; i < desktop::kOptionBoxCount; ++i)
        SendMessageW(control(desktop::control_of(static_cast<OptionBox>(i))), BM_SETCHECK,
                     state.checked[i] ? BST_CHECKED : BST_UNCHECKED, 0);
    EnableWindow(control(desktop::Control::IndependentRadio), state.package_kind_enabled);
    EnableWindow(control(desktop::Control::CompositeRadio), state.package_kind_enabled);
}

void DesktopFrame::on_label_clicked(desktop::Control c) {
    // The model decides the click's effect from the control and the current hour, so the same
    // label can act differently at different times of day.
    const desktop::ClickOutcome outcome = desktop::label_left_click(c, hour_of(now()));
    switch (outcome.action) {
        case desktop::ClickAction::OpenAddress: open_address(widen(outcome.address)); break;
        case desktop::ClickAction::OpenHelp: open_help(); break;
        case desktop::ClickAction::ShowPopupMenu: {
            POINT mouse;
            GetCursorPos(&mouse);
            const desktop::Point at = desktop::popup_menu_origin(to_point(mouse));
            // The popup opens near the cursor, at the point the model derives from the cursor
            // position.
            track_menu(desktop::popup_menu_entries(), POINT{at.x, at.y}, TPM_LEFTALIGN);
            break;
        }
        case desktop::ClickAction::Nothing: break;
    }
}

void DesktopFrame::on_browse() {
    // The picker starts at the folder now in the save-folder box; an empty result means the user
    // cancelled.
    const std::wstring folder = pick_folder(m_hwnd, widen(desktop::kFolderPickerTitle),
                                            window_text(control(desktop::Control::SaveFolderBox)));
    if (folder.empty()) return;
    if (!desktop::gbk_can_hold(narrow(folder))) {
        // The core keeps paths as GBK text; a name it cannot hold is refused
        // rather than mangled.
        qinghe::show_message(gbk_text(desktop::kUnusableFolderMessage));
        return;
    }
    set_save_folder(folder);
}

void DesktopFrame::on_shop_links() {
    // The dialog hands back its links through this callback, which replaces the address box's text
    // with them.
    run_shop_link_dialog(m_instance, m_hwnd, m_dpi,
                         [this](const Text& links) { set_address_text(links); });
}

void DesktopFrame::open_help() {
    // Without a work folder, or when that folder cannot be written as GBK text, help quietly does
    // nothing.
    if (m_work_folder.empty()) return;
    Text folder;
    if (!path_to_gbk(m_work_folder, folder)) return;
    // The help file is written only when it is missing; its path is opened either way.
    const Text path = desktop::write_help_file_if_missing(folder, embedded_help_file());
    open_address(gbk_to_wide(path));
}

void DesktopFrame::open_browser_help() {
    if (m_work_folder.empty()) return;
    Text folder;
    if (!path_to_gbk(m_work_folder, folder)) return;
    // Unlike open_help, this file is written again on every call, and an empty path means the
    // write failed and nothing is opened.
    const Text path = desktop::write_browser_help_file(folder, embedded_help_file());
    if (!path.empty()) open_help_page(gbk_to_wide(path), widen(desktop::kBrowserHelpPage));
}

void DesktopFrame::import_cookie_file() {
    const std::wstring file = pick_file(m_hwnd, widen(desktop::kCookiePickerTitle),
                                        {{widen(desktop::kCookieFileFilterName), L"*.txt"},
                                         {widen(desktop::kAllFilesFilterName), L"*.*"}});
    if (file.empty()) return;
    int count = 0;
    std::string error;
    // On success, count holds the number of cookies taken and is shown in the message; on failure
    // only a fixed refusal is shown.
    if (load_cookie_file(narrow(file), count, error))
        qinghe::show_message(gbk_text(desktop::cookies_taken_message(count)));
    else
        qinghe::show_message(gbk_text(desktop::kCookiesRefusedMessage));
}

void DesktopFrame::track_menu(const std::vector<desktop::MenuEntry>& entries, POINT at,
                              UINT align) {
    HMENU menu = CreatePopupMenu();
    // Each entry gets command number index+1, so 0 stays free for "nothing chosen" and
    // entries[chosen - 1] finds the entry again.
    add_entries(menu, entries);
    // The window must be in front for the menu to close when the user
    // clicks elsewhere (the tray icon's menu above all).
    SetForegroundWindow(m_hwnd);
    // With TPM_RETURNCMD the choice comes back as the return value instead of a WM_COMMAND, and 0
    // when the menu is dismissed.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_TOPALIGN | align, at.x, at.y, 0,
                       m_hwnd, nullptr));
    // An empty message is posted after the menu closes so the window's queue moves on; this is the
    // usual companion of SetForegroundWindow for menus opened from the tray.
    PostMessageW(m_hwnd, WM_NULL, 0, 0);
    DestroyMenu(menu);
    // The range check drops 0 (cancel) and any number outside the list.
    if (chosen >= 1 && chosen <= entries.size()) run_menu_entry(entries[chosen - 1]);
}

void DesktopFrame::run_menu_entry(const desktop::MenuEntry& entry) {
    switch (entry.command) {
        case desktop::MenuCommand::OpenAddress: open_address(widen(entry.address)); break;
        case desktop::MenuCommand::Help: open_help(); break;
        // Quit takes the same path as closing the window.
        case desktop::MenuCommand::Quit: on_close(); break;
        case desktop::MenuCommand::StopDownload: request_stop(*m_main_window); break;
        case desktop::MenuCommand::RetryFailed: {
            const Text list =
                desktop::failed_addresses(*m_main_window, batch_running(*m_main_window));
            if (!list.empty()) set_address_text(list);
            break;
        }
        case desktop::MenuCommand::BrowserHelp: open_browser_help(); break;
        case desktop::MenuCommand::ImportCookieFile: import_cookie_file(); break;
        case desktop::MenuCommand::Separator: break;
    }
}

void DesktopFrame::show_address_box_menu(POINT screen) {
    HWND box = control(desktop::Control::AddressBox);
    // Copy needs only a selection, so it stays available while the box is disabled during a batch;
    // the entries that change the text also need the box enabled.
    const bool enabled = IsWindowEnabled(box);
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const bool selected = start != end;
    const bool can_paste = IsClipboardFormatAvailable(CF_UNICODETEXT);
    const bool can_undo = SendMessageW(box, EM_CANUNDO, 0, 0) != 0;

    HMENU menu = CreatePopupMenu();
    auto add = [menu](UINT id, std::string_view caption, bool on) {
        AppendMenuW(menu, MF_STRING | (on ? 0 : MF_GRAYED), id, widen(caption).c_str());
    };
    add(kEditUndo, desktop::kEditUndo, enabled && can_undo);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(kEditCut, desktop::kEditCut, enabled && selected);
    add(kEditCopy, desktop::kEditCopy, selected);
    add(kEditPaste, desktop::kEditPaste, enabled && can_paste);
    add(kEditDelete, desktop::kEditDelete, enabled && selected);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    add(kEditSelectAll, desktop::kEditSelectAll, GetWindowTextLengthW(box) > 0);
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    // The model's batch entries follow the edit entries and are numbered from 1 by add_entries.
    // Edit commands start at 100, so the two ranges stay apart while the model gives fewer than
    // 100 entries.
    const auto entries = desktop::batch_menu_entries(batch_running(*m_main_window),
                                                     desktop::failed_list_exists(*m_main_window));
    add_entries(menu, entries);

    SetForegroundWindow(m_hwnd);
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                       screen.x, screen.y, 0, m_hwnd, nullptr));
    DestroyMenu(menu);
    // Edit commands go to the box as standard edit messages; any other non-zero number is looked
    // up among the batch entries.
    switch (chosen) {
        case kEditUndo: SendMessageW(box, WM_UNDO, 0, 0); break;
        case kEditCut: SendMessageW(box, WM_CUT, 0, 0); break;
        case kEditCopy: SendMessageW(box, WM_COPY, 0, 0); break;
        case kEditPaste: SendMessageW(box, WM_PASTE, 0, 0); break;
        case kEditDelete: SendMessageW(box, WM_CLEAR, 0, 0); break;
        case kEditSelectAll: SendMessageW(box, EM_SETSEL, 0, -1); break;
        default:
            if (chosen >= 1 && chosen <= entries.size()) run_menu_entry(entries[chosen - 1]);
            break;
    }
}

void DesktopFrame::on_context_menu(HWND source, POINT screen) {
    // A context menu raised from the keyboard arrives with the point (-1, -1).
    if (screen.x == -1 && screen.y == -1) {
        // From the keyboard: at the focused control's corner.
        RECT r;
        GetWindowRect(GetFocus() ? GetFocus() : m_hwnd, &r);
        screen = POINT{r.left, r.top};
    }
    POINT client = screen;
    ScreenToClient(m_hwnd, &client);
    // A disabled address box (a batch runs) hands its right-clicks up to the
    // window; its own menu still opens there, so that the batch can be stopped.
    const int dpi = static_cast<int>(m_dpi);
    // The client point is scaled to 96-dpi layout units before control_at is asked. For example,
    // at 144 dpi a client x of 300 becomes 300*96/144 = 200.
    if (source == control(desktop::Control::AddressBox) ||
        desktop::control_at(MulDiv(client.x, 96, dpi), MulDiv(client.y, 96, dpi)) ==
            desktop::Control::AddressBox) {
        show_address_box_menu(screen);
        return;
    }
    const desktop::Point at = desktop::popup_menu_origin(to_point(screen));
    // Outside the address box the window shows the general popup menu at the model's origin.
    track_menu(desktop::popup_menu_entries(), POINT{at.x, at.y}, TPM_LEFTALIGN);
}

void DesktopFrame::on_drop(HDROP drop) {
    POINT client;
    // The drop point comes back in client coordinates, so it is scaled to layout units like the
    // context-menu point.
    DragQueryPoint(drop, &client);
    const int dpi = static_cast<int>(m_dpi);
    const bool on_address_box =
        desktop::control_at(MulDiv(client.x, 96, dpi), MulDiv(client.y, 96, dpi)) ==
        desktop::Control::AddressBox;
    std::vector<std::wstring> wide_paths;
    // Asking with index 0xFFFFFFFF returns the number of dropped files. For each file, a first
    // call gives the name's length without the terminator, +1 makes room for it, and the string is
    // then cut to the length actually copied.
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
        wide_paths.push_back(path);
    }
    // Every path is copied out before DragFinish frees the drop, and the drop is freed even when
    // it landed outside the address box.
    DragFinish(drop);
    if (!on_address_box) return;

    std::vector<std::string> paths;
    for (const std::wstring& p : wide_paths) paths.push_back(narrow(p));
    const std::string dropped = desktop::dropped_text(paths);
    HWND box = control(desktop::Control::AddressBox);
    switch (desktop::drop_effect(dropped)) {
        case desktop::DropEffect::ReplaceWithFileContent:
            // An unreadable file gives the empty text, which empties the box.
            set_address_text(desktop::dropped_list_text(read_whole_file(wide_paths.front())));
            SetFocus(box);
            break;
        case desktop::DropEffect::AppendPathLine: {
            // The focus comes first: it removes the placeholder text.
            SetFocus(box);
            const Text before = address_text();
            const Text after =
                desktop::text_with_appended_line(before, wide_to_gbk(widen(dropped)));
            // Only the tail that text_with_appended_line added after the old text is appended to
            // the box, so the old text is not rewritten. This relies on the new text starting with
            // the old text.
            append_to_edit(box, gbk_to_wide(after.substr(before.size())));
            break;
        }
        case desktop::DropEffect::Nothing: break;
    }
}

bool DesktopFrame::show_tray_icon() {
    // Once the icon has been added, later calls return true without adding it again.
    if (m_tray_shown) return true;
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof(nid);
    nid.hWnd = m_hwnd;
    nid.uID = kTrayIconId;
    nid.uFlags = NIF_ICON | NIF_MESSAGE | NIF_TIP;
    nid.uCallbackMessage = kTrayMessage;
    // The small icon is preferred for the tray, with the large one as fallback.
    nid.hIcon = m_small_icon ? m_small_icon : m_icon;
    const std::wstring tip = widen(desktop::kTrayTip);
    // At most one character fewer than the buffer is copied, and nid starts zeroed, so a long tip
    // is cut and still ends in a terminator.
    wcsncpy(nid.szTip, tip.c_str(), std::size(nid.szTip) - 1);
    m_tray_shown = Shell_NotifyIconW(NIM_ADD, &nid) != FALSE;
    return m_tray_shown;
}

void DesktopFrame::on_tray(UINT mouse_message) {
    desktop::TrayEvent event;
    // Only these three mouse messages are mapped to tray events; every other message from the icon
    // is ignored.
    switch (mouse_message) {
        case WM_LBUTTONDBLCLK: event = desktop::TrayEvent::DoubleClick; break;
        case WM_RBUTTONUP: event = desktop::TrayEvent::RightClick; break;
        case WM_LBUTTONUP: event = desktop::TrayEvent::LeftClick; break;
        default: return;
    }
    // The model chooses the action from the event and whether the window is visible at this
    // moment.
    switch (desktop::tray_action(event, IsWindowVisible(m_hwnd) != FALSE)) {
        case desktop::TrayAction::HideWindow: ShowWindow(m_hwnd, SW_HIDE); break;
        case desktop::TrayAction::BringWindowForward: bring_forward(); break;
        case desktop::TrayAction::BringWindowForwardAndShowMenu: {
            bring_forward();
            POINT mouse;
            GetCursorPos(&mouse);
            // The model gives the top-left corner for a menu of a known
            // width; with a width of 0 that is the top-right corner, where
            // TPM_RIGHTALIGN puts the menu.
            const desktop::Point top_right = desktop::tray_menu_origin(to_point(mouse), 0);
            track_menu(desktop::popup_menu_entries(), POINT{top_right.x, top_right.y},
                       TPM_RIGHTALIGN);
            break;
        }
        case desktop::TrayAction::Nothing: break;
    }
}

void DesktopFrame::bring_forward() {
    // A minimised window is restored; otherwise it is only shown, keeping its size.
    ShowWindow(m_hwnd, IsIconic(m_hwnd) ? SW_RESTORE : SW_SHOW);
    SetForegroundWindow(m_hwnd);
    BringWindowToTop(m_hwnd);
}

void DesktopFrame::handle_instance_requests(const std::vector<desktop::InstanceRequest>& requests) {
    // Requests run in the order they arrived; BringForward is the only kind handled here.
    for (const desktop::InstanceRequest& request : requests) {
        switch (request.kind) {
            case desktop::InstanceRequestKind::BringForward: bring_forward(); break;
        }
    }
}

LRESULT CALLBACK DesktopFrame::address_box_proc(HWND hwnd, UINT message, WPARAM wparam,
                                                LPARAM lparam, UINT_PTR /*id*/, DWORD_PTR data) {
    // data is the value given when the box was subclassed and is used as the frame that owns the
    // box.
    auto* self = reinterpret_cast<DesktopFrame*>(data);
    switch (message) {
        case WM_SETFOCUS: {
            // On focus the model may replace the box's text, for example to remove a placeholder.
            // The text is written back only when the model changed it, and the message still goes
            // on to the edit's own handling.
            const Text current = self->address_text();
            const Text after = desktop::address_text_on_focus_in(current);
            if (after != current) self->set_address_text(after);
            break;
        }
        case WM_KILLFOCUS: {
            const Text current = self->address_text();
            const Text after = desktop::address_text_on_focus_out(current);
            if (after != current) self->set_address_text(after);
            break;
        }
        // A double click empties the box. Returning 0 keeps the edit from also selecting a word.
        case WM_LBUTTONDBLCLK: SetWindowTextW(hwnd, L""); return 0;
        case WM_CONTEXTMENU:
            self->show_address_box_menu(POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
            return 0;
        case WM_KEYDOWN:
            // The high bit of GetKeyState means Ctrl is down at this key press, so Ctrl+A selects
            // all of the text.
            if (wparam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000)) {
                SendMessageW(hwnd, EM_SETSEL, 0, -1);
                return 0;
            }
            break;
        default: break;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

LRESULT CALLBACK DesktopFrame::list_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                             UINT_PTR /*id*/, DWORD_PTR /*data*/) {
    // A double click empties the file list box (and the style-sheet box,
    // which stays empty anyway).
    if (message == WM_LBUTTONDBLCLK) {
        // Returning without DefSubclassProc means the box never sees the double click itself.
        SetWindowTextW(hwnd, L"");
        return 0;
    }
    return DefSubclassProc(hwnd, message, wparam, lparam);
}

}  // namespace qinghe::win
