// The main window of the Win32 desktop program: the desktop model's
// controls as system controls, the handlers of clicks, drops, menus and the
// tray icon, and the controls behind the engine's window interface.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "desktop/desktop_texts.h"
#include "desktop/main_window_layout.h"
#include "desktop/menus.h"
#include "desktop/nested_drain.h"
#include "desktop/single_instance_rules.h"
#include "window/main_window.h"

namespace qinghe::win {

// Messages of the program's own.
constexpr UINT kWakeMessage = WM_APP + 1;  // the window-thread queue has work
constexpr UINT kTrayMessage = WM_APP + 2;  // the tray icon's mouse
// WM_COPYDATA from a second copy carries instance requests with this tag.
constexpr ULONG_PTR kInstanceRequestTag = 0x51484954;  // "QHIT"

class DesktopFrame : public WindowControls {
public:
    explicit DesktopFrame(HINSTANCE instance);
    ~DesktopFrame() override;
    DesktopFrame(const DesktopFrame&) = delete;
    DesktopFrame& operator=(const DesktopFrame&) = delete;

    // Creates the window and its controls, hidden. False when Windows refused.
    bool create();
    HWND hwnd() const { return m_hwnd; }

    MainWindow& main_window() { return *m_main_window; }
    std::shared_ptr<MainWindow> shared_main_window() { return m_main_window; }

    void set_work_folder(const std::wstring& folder) { m_work_folder = folder; }
    void set_save_folder(const std::wstring& native_folder);
    bool show_tray_icon();
    void bring_forward();
    void open_help();
    // The browser extension's help page, written anew and opened.
    void open_browser_help();
    // Asks for a browser's cookies.txt and takes its cookies for this run.
    void import_cookie_file();
    // Runs what another copy asked for (WM_COPYDATA).
    void handle_instance_requests(const std::vector<desktop::InstanceRequest>& requests);
    // The message loop's keyboard step: Esc stops a batch, Tab moves the
    // focus. True when the message was used.
    bool translate_key(MSG& msg);

    // WindowControls: window thread only.
    Text address_text() override;
    void set_address_text(const Text& text) override;
    void set_address_enabled(bool enabled) override;
    bool option_checked(OptionBox box) override;
    bool independent_package_selected() override;
    Text save_folder_text() override;
    void set_start_caption(const Text& caption) override;
    void set_start_enabled(bool enabled) override;
    void set_status_text(const Text& text) override;
    void set_progress(int position) override;
    void set_counter_text(const Text& text) override;
    void append_file_list(const Text& text) override;
    void append_style_sheet_box(const Text& text) override;
    void set_dispatch_timer(int period_ms) override;
    int show_message(const Text& text, int style, const Text& caption) override;

private:
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    static LRESULT CALLBACK address_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                             UINT_PTR id, DWORD_PTR self);
    static LRESULT CALLBACK list_box_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                          UINT_PTR id, DWORD_PTR self);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);

    void create_controls();
    void apply_dpi(UINT dpi);
    int scaled(int length) const;
    HWND control(desktop::Control c) const;
    desktop::Control control_of_id(int id) const;

    void on_command(int id, int notification);
    void on_option_clicked(OptionBox box);
    void on_label_clicked(desktop::Control control);
    void on_browse();
    void on_shop_links();
    void on_context_menu(HWND source, POINT screen);
    void on_drop(HDROP drop);
    void on_tray(UINT mouse_message);
    void on_close();
    void drain_window_thread();
    void draw_picture_panel(const DRAWITEMSTRUCT& item);
    HBRUSH control_colour(HDC dc, HWND control_window);

    // Shows a menu of model entries at a screen point and runs the chosen one.
    void track_menu(const std::vector<desktop::MenuEntry>& entries, POINT at, UINT align);
    void run_menu_entry(const desktop::MenuEntry& entry);
    void show_address_box_menu(POINT screen);

    std::wstring window_text(HWND control_window) const;
    void append_to_edit(HWND edit, const std::wstring& text);

    HINSTANCE m_instance;
    HWND m_hwnd = nullptr;
    std::shared_ptr<MainWindow> m_main_window;
    std::shared_ptr<std::atomic<HWND>> m_wake_target;
    desktop::NestedDrain m_drain;
    bool m_closing = false;
    std::wstring m_work_folder;
    UINT m_dpi = USER_DEFAULT_SCREEN_DPI;
    std::map<desktop::Control, HWND> m_controls;
    HFONT m_font = nullptr;
    HFONT m_small_font = nullptr;
    HFONT m_link_font = nullptr;
    HBRUSH m_white_brush = nullptr;
    HBRUSH m_grey_brush = nullptr;
    HICON m_icon = nullptr;
    HICON m_small_icon = nullptr;
    bool m_tray_shown = false;
    UINT m_taskbar_created = 0;
};

}  // namespace qinghe::win
