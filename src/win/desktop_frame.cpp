/*
 * Is the Win32 side of the main window. It builds child controls from the desktop model's control
 * plans, routes window messages to the MainWindow model and serves the model's WindowControls
 * calls by turning GBK Text into wide strings. Worker threads reach the window only through the
 * wake hook, which posts kWakeMessage to the handle held in m_wake_target. That handle is set once
 * the window exists and cleared on close, destroy and destruction, so later posts are dropped.
 * create must run before any control setter. A one-shot timer that the engine arms through
 * set_dispatch_timer drives dispatch_next.
 */
#include "win/desktop_frame.h"

#include <commctrl.h>
#include <shellapi.h>
#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <string>

#include "base/message.h"
#include "desktop/label_clicks.h"
#include "desktop/option_interlocks.h"
#include "engine/browser_handover.h"
#include "engine/dispatcher.h"
#include "harvest/composite_package.h"
#include "win/channel_listener.h"
#include "win/control_ids.h"
#include "win/resource_ids.h"
#include "win/win_shell.h"
#include "win/win_text.h"

namespace qinghe::win {

namespace {

constexpr UINT_PTR kDispatchTimerId = 1;
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kGrey = RGB(236, 236, 236);
constexpr COLORREF kLinkBlue = RGB(0, 0, 238);
// Turned into pixels for the current DPI in apply_dpi: at 96 dpi, 9 * 96 / 72 = 12 pixels.
constexpr int kFontPoints = 9;

// Without a thick frame or maximize box the window keeps the model's frame size.
DWORD window_style() { return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX; }

struct RoleClass {
    const wchar_t* window_class;
    DWORD style;
    DWORD ex_style;
};

// Maps a plan's role to the window class and styles it is created with. A role the switch does not
// handle falls back to a plain static control.
RoleClass class_of(const desktop::ControlPlan& plan) {
    using R = desktop::ControlRole;
    // Siblings clip each other, so that where two overlap the one on top
    // draws (labels are sent to the bottom, see create_controls).
    const DWORD child = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
    switch (plan.role) {
        case R::AddressBox:
            return {WC_EDITW,
                    child | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
                        ES_WANTRETURN | ES_NOHIDESEL | WS_VSCROLL | WS_HSCROLL,
                    WS_EX_CLIENTEDGE};
        case R::Label:
            return {WC_STATICW, child | (plan.word_wrap ? SS_LEFT : SS_LEFTNOWORDWRAP), 0};
        case R::ClickLabel:
        case R::Hyperlink:
            // SS_NOTIFY makes a static control report clicks to the parent as WM_COMMAND, which
            // on_command receives.
            return {WC_STATICW, child | SS_NOTIFY | (plan.word_wrap ? SS_LEFT : SS_LEFTNOWORDWRAP),
                    0};
        case R::CheckBox: return {WC_BUTTONW, child | WS_TABSTOP | BS_AUTOCHECKBOX, 0};
        case R::RadioButton: return {WC_BUTTONW, child | WS_TABSTOP | BS_AUTORADIOBUTTON, 0};
        case R::PushButton: return {WC_BUTTONW, child | WS_TABSTOP | BS_PUSHBUTTON, 0};
        case R::FolderBox: return {WC_EDITW, child | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE};
        // SS_OWNERDRAW sends WM_DRAWITEM to the main window, which passes it to
        // draw_picture_panel.
        case R::PicturePanel: return {WC_STATICW, child | SS_OWNERDRAW | SS_NOTIFY, 0};
        case R::ListBox:
            // This role is a multi-line edit control, not a list box control. Horizontal
            // autoscroll is left off when the plan wraps, so lines then break at the box edge.
            return {WC_EDITW,
                    child | WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                        WS_VSCROLL | (plan.word_wrap ? 0 : ES_AUTOHSCROLL),
                    WS_EX_CLIENTEDGE};
        case R::ProgressBar: return {PROGRESS_CLASSW, child, 0};
        case R::StatusLine: return {WC_STATICW, child | SS_LEFTNOWORDWRAP, 0};
    }
    return {WC_STATICW, child, 0};
}

// These roles show the hand cursor; WM_SETCURSOR also gives it to CounterLabel.
bool is_pointing_control(desktop::ControlRole role) {
    return role == desktop::ControlRole::Hyperlink || role == desktop::ControlRole::PicturePanel;
}

}  // namespace

DesktopFrame::DesktopFrame(HINSTANCE instance)
    : m_instance(instance), m_wake_target(std::make_shared<std::atomic<HWND>>(nullptr)) {
    // The wake hook may run on any thread, also while this window is being
    // destroyed: it only posts to the window handle, which is cleared first.
    auto target = m_wake_target;
    // The hook holds its own shared_ptr to the atomic handle, so it stays valid after the frame is
    // gone. A null handle means the post is skipped.
    m_main_window = std::make_shared<MainWindow>(*this, [target] {
        if (HWND hwnd = target->load()) PostMessageW(hwnd, kWakeMessage, 0, 0);
    });
    m_white_brush = CreateSolidBrush(kWhite);
    m_grey_brush = CreateSolidBrush(kGrey);
}

DesktopFrame::~DesktopFrame() {
    // From here on a worker that still runs reaches no control.
    m_wake_target->store(nullptr);
    m_main_window->close();
    if (m_hwnd) DestroyWindow(m_hwnd);
    for (HGDIOBJ o : {static_cast<HGDIOBJ>(m_font), static_cast<HGDIOBJ>(m_small_font),
                      static_cast<HGDIOBJ>(m_link_font), static_cast<HGDIOBJ>(m_white_brush),
                      static_cast<HGDIOBJ>(m_grey_brush)})
        if (o) DeleteObject(o);
}

// Converts a length at 96 dpi to the current DPI, with rounding: at 144 dpi, 100 becomes 150.
int DesktopFrame::scaled(int length) const { return MulDiv(length, static_cast<int>(m_dpi), 96); }

bool DesktopFrame::create() {
    m_icon = LoadIconW(m_instance, MAKEINTRESOURCEW(IDI_PROGRAM));
    // The small icon is loaded at the system small-icon size rather than scaled down from the
    // large one.
    m_small_icon = static_cast<HICON>(LoadImageW(m_instance, MAKEINTRESOURCEW(IDI_PROGRAM),
                                                 IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), 0));
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &DesktopFrame::window_proc;
    wc.hInstance = m_instance;
    wc.hIcon = m_icon;
    wc.hIconSm = m_small_icon;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    wc.lpszClassName = kMainWindowClass;
    RegisterClassExW(&wc);

    // Starts from the system DPI; the window may open on a monitor with another DPI, which is
    // checked after creation.
    m_dpi = GetDpiForSystem();
    const desktop::WindowFrame frame = desktop::main_window_frame();
    RECT r{0, 0, scaled(frame.width), scaled(frame.height)};
    // Turns the wanted client size into the outer size, caption and border included, at that DPI.
    AdjustWindowRectExForDpi(&r, window_style(), FALSE, 0, m_dpi);
    m_hwnd =
        CreateWindowExW(0, kMainWindowClass, widen(desktop::kWindowTitle).c_str(), window_style(),
                        scaled(frame.left), scaled(frame.top), r.right - r.left, r.bottom - r.top,
                        nullptr, nullptr, m_instance, this);
    if (!m_hwnd) return false;
    // Only from here can workers' wake posts reach the window.
    m_wake_target->store(m_hwnd);
    // Every process gets the same id for this name, so the message that follows a taskbar restart
    // is recognised in handle; a failed registration leaves 0.
    m_taskbar_created = RegisterWindowMessageW(L"TaskbarCreated");
    create_controls();
    const UINT dpi = GetDpiForWindow(m_hwnd);
    // On a monitor whose DPI differs from the system's, fonts and layout are redone and the outer
    // size recomputed, keeping the position.
    if (dpi != 0 && dpi != m_dpi) {
        apply_dpi(dpi);
        RECT w{0, 0, scaled(frame.width), scaled(frame.height)};
        AdjustWindowRectExForDpi(&w, window_style(), FALSE, 0, m_dpi);
        SetWindowPos(m_hwnd, nullptr, 0, 0, w.right - w.left, w.bottom - w.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Drops are taken by the window, not by the address box, so that they
    // still arrive while a batch has disabled the box.
    DragAcceptFiles(m_hwnd, TRUE);
    return true;
}

void DesktopFrame::create_controls() {
    for (const desktop::ControlPlan& plan : desktop::main_window_controls()) {
        const RoleClass rc = class_of(plan);
        std::wstring caption = with_crlf(widen(plan.caption));
        // The counter label starts with the resting counter text instead of its plan caption.
        if (plan.control == desktop::Control::CounterLabel)
            caption = gbk_to_wide(kCounterRestingText);
        // Controls are made at zero size and placed by apply_dpi. The control id goes in as the
        // menu handle, which is what GetDlgItem and GetDlgCtrlID read back.
        HWND h = CreateWindowExW(
            rc.ex_style, rc.window_class, caption.c_str(), rc.style, 0, 0, 0, 0, m_hwnd,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control_id(plan.control))), m_instance,
            nullptr);
        m_controls[plan.control] = h;
        if (plan.role == desktop::ControlRole::CheckBox ||
            plan.role == desktop::ControlRole::RadioButton)
            SendMessageW(h, BM_SETCHECK, plan.checked ? BST_CHECKED : BST_UNCHECKED, 0);
        if (plan.role == desktop::ControlRole::ProgressBar) SendMessageW(h, PBM_SETRANGE32, 0, 100);
        if (!plan.enabled) EnableWindow(h, FALSE);
        if (plan.role == desktop::ControlRole::AddressBox) {
            // A limit of 0 lifts the edit control's default text limit, so long address lists fit.
            SendMessageW(h, EM_SETLIMITTEXT, 0, 0);
            // The frame pointer travels as the subclass reference data for address_box_proc.
            SetWindowSubclass(h, &DesktopFrame::address_box_proc, 1,
                              reinterpret_cast<DWORD_PTR>(this));
        }
        if (plan.role == desktop::ControlRole::ListBox) {
            SendMessageW(h, EM_SETLIMITTEXT, 0, 0);
            SetWindowSubclass(h, &DesktopFrame::list_box_proc, 1,
                              reinterpret_cast<DWORD_PTR>(this));
        }
    }
    // A later control lies on an earlier one, as in the Qt window (a new
    // child window goes under its older siblings, so the order is turned);
    // plain labels lie under everything, so the address label's box reaches
    // under the address box. Tab follows the model's order (translate_key).
    const auto& plans = desktop::main_window_controls();
    // Raising each control in plan order leaves the last plan's control on top.
    for (const desktop::ControlPlan& plan : plans)
        SetWindowPos(control(plan.control), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Plain labels are then pushed under everything, whatever their plan order.
    for (const desktop::ControlPlan& plan : plans)
        if (plan.role == desktop::ControlRole::Label)
            SetWindowPos(control(plan.control), HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Needs the controls to exist, since it places them and sets their fonts.
    apply_dpi(m_dpi);
}

void DesktopFrame::apply_dpi(UINT dpi) {
    m_dpi = dpi;
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof(metrics);
    SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
    LOGFONTW face = metrics.lfMessageFont;
    // Points to pixels at this DPI; the negative height selects character height.
    face.lfHeight = -MulDiv(kFontPoints, static_cast<int>(dpi), 72);
    for (HFONT f : {m_font, m_small_font, m_link_font})
        if (f) DeleteObject(f);
    m_font = CreateFontIndirectW(&face);
    LOGFONTW link = face;
    link.lfUnderline = TRUE;
    m_link_font = CreateFontIndirectW(&link);
    LOGFONTW small = face;
    // All small-font controls share one font, sized by the last plan that gives a font_pixel_size.
    for (const desktop::ControlPlan& plan : desktop::main_window_controls())
        if (plan.font_pixel_size > 0) small.lfHeight = -scaled(plan.font_pixel_size);
    m_small_font = CreateFontIndirectW(&small);

    for (const desktop::ControlPlan& plan : desktop::main_window_controls()) {
        HWND h = control(plan.control);
        // Plan rectangles are in 96-dpi units and scaled here.
        SetWindowPos(h, nullptr, scaled(plan.rect.left), scaled(plan.rect.top),
                     scaled(plan.rect.width), scaled(plan.rect.height),
                     SWP_NOZORDER | SWP_NOACTIVATE);
        HFONT font = m_font;
        if (plan.font_pixel_size > 0) font = m_small_font;
        // A hyperlink gets the underlined font even when its plan also asks for a small size.
        if (plan.role == desktop::ControlRole::Hyperlink) font = m_link_font;
        SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    }
}

// Returns nullptr for a control that was never created; Win32 calls given that handle act on no
// control.
HWND DesktopFrame::control(desktop::Control c) const {
    auto it = m_controls.find(c);
    return it == m_controls.end() ? nullptr : it->second;
}

// Searches m_controls linearly. An id belonging to no control, such as that of a window that is
// not a control, gives Control::None.
desktop::Control DesktopFrame::control_of_id(int id) const {
    for (const auto& [c, h] : m_controls)
        if (control_id(c) == id) return c;
    return desktop::Control::None;
}

std::wstring DesktopFrame::window_text(HWND h) const {
    const int length = GetWindowTextLengthW(h);
    // Room for the terminator. The string is then cut to the count actually copied, since the text
    // may change between the two calls; a failed read leaves it empty.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(h, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(got, 0)));
    return text;
}

void DesktopFrame::append_to_edit(HWND edit, const std::wstring& text) {
    // Caret to the end, then insert, as append_to_edit_box does.
    const int end = GetWindowTextLengthW(edit);
    // The selection is collapsed at the end, so EM_REPLACESEL inserts the text instead of
    // replacing what the user selected; FALSE makes the insert non-undoable.
    SendMessageW(edit, EM_SETSEL, end, end);
    SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(edit, EM_SCROLLCARET, 0, 0);
}

LRESULT CALLBACK DesktopFrame::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    // WM_NCCREATE is the first message that carries the create parameters. Messages before it find
    // no frame pointer and go to DefWindowProcW.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
        auto* self = static_cast<DesktopFrame*>(create->lpCreateParams);
        self->m_hwnd = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<DesktopFrame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
    return self->handle(message, wparam, lparam);
}

LRESULT DesktopFrame::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_COMMAND:
            // A nonzero lparam means the command came from a control; menu and accelerator
            // commands carry 0 and are ignored.
            if (lparam != 0) on_command(LOWORD(wparam), HIWORD(wparam));
            return 0;
        case WM_TIMER:
            if (wparam == kDispatchTimerId) {
                // One-shot: the engine re-arms it.
                KillTimer(m_hwnd, kDispatchTimerId);
                dispatch_next(*m_main_window);
            }
            return 0;
        case kWakeMessage: drain_window_thread(); return 0;
        case WM_CONTEXTMENU:
            on_context_menu(reinterpret_cast<HWND>(wparam),
                            POINT{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
            return 0;
        case WM_DROPFILES: on_drop(reinterpret_cast<HDROP>(wparam)); return 0;
        case kTrayMessage: on_tray(LOWORD(lparam)); return 0;
        case kChannelMessage: {
            // A page or address list the browser bridge handed over.
            std::unique_ptr<std::string> bytes(reinterpret_cast<std::string*>(lparam));
            if (bytes && !m_closing)
                take_channel_message(*m_main_window, *bytes, [this] { bring_forward(); });
            return 0;
        }
        case WM_COPYDATA: {
            const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
            // Other WM_COPYDATA tags return FALSE, so the sender learns the message was not
            // handled.
            if (!data || data->dwData != kInstanceRequestTag) return FALSE;
            // The sender's buffer is only valid during this message, so the bytes are copied out
            // first.
            const std::string received(static_cast<const char*>(data->lpData), data->cbData);
            handle_instance_requests(desktop::decode_instance_requests(received));
            return TRUE;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: {
            // A returned brush means the colours were set here; otherwise default painting
            // applies.
            if (HBRUSH brush =
                    control_colour(reinterpret_cast<HDC>(wparam), reinterpret_cast<HWND>(lparam)))
                return reinterpret_cast<LRESULT>(brush);
            break;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
            if (item && item->hwndItem == control(desktop::Control::PicturePanel)) {
                draw_picture_panel(*item);
                return TRUE;
            }
            break;
        }
        case WM_SETCURSOR: {
            const auto c = control_of_id(GetDlgCtrlID(reinterpret_cast<HWND>(wparam)));
            if (c != desktop::Control::None &&
                (is_pointing_control(desktop::control_plan(c).role) ||
                 c == desktop::Control::CounterLabel)) {
                SetCursor(LoadCursorW(nullptr, IDC_HAND));
                return TRUE;
            }
            break;
        }
        case WM_DPICHANGED: {
            apply_dpi(HIWORD(wparam));
            const auto* suggested = reinterpret_cast<const RECT*>(lparam);
            // The rectangle Windows suggests for the new DPI is used as given.
            SetWindowPos(m_hwnd, nullptr, suggested->left, suggested->top,
                         suggested->right - suggested->left, suggested->bottom - suggested->top,
                         SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_CLOSE: on_close(); return 0;
        case WM_DESTROY:
            m_wake_target->store(nullptr);
            if (m_tray_shown) {
                NOTIFYICONDATAW nid{};
                nid.cbSize = sizeof(nid);
                nid.hWnd = m_hwnd;
                nid.uID = 1;
                Shell_NotifyIconW(NIM_DELETE, &nid);
                m_tray_shown = false;
            }
            PostQuitMessage(0);
            return 0;
        default:
            // The check against 0 keeps a failed registration from matching any message.
            if (message == m_taskbar_created && m_taskbar_created != 0) {
                // Explorer restarted: the icon must be added again.
                m_tray_shown = false;
                show_tray_icon();
                return 0;
            }
            break;
    }
    return DefWindowProcW(m_hwnd, message, wparam, lparam);
}

HBRUSH DesktopFrame::control_colour(HDC dc, HWND control_window) {
    // The plan's box colour takes precedence; the hyperlink colours apply only to Default boxes.
    const auto c = control_of_id(GetDlgCtrlID(control_window));
    if (c == desktop::Control::None) return nullptr;
    const desktop::ControlPlan& plan = desktop::control_plan(c);
    switch (plan.colour) {
        case desktop::BoxColour::White: SetBkColor(dc, kWhite); return m_white_brush;
        case desktop::BoxColour::Grey: SetBkColor(dc, kGrey); return m_grey_brush;
        case desktop::BoxColour::Default: break;
    }
    if (plan.role == desktop::ControlRole::Hyperlink) {
        SetTextColor(dc, kLinkBlue);
        SetBkMode(dc, TRANSPARENT);
        // Blue text on the dialog face colour, with a transparent text background.
        return GetSysColorBrush(COLOR_BTNFACE);
    }
    return nullptr;
}

void DesktopFrame::drain_window_thread() { m_drain.drain(*m_main_window); }

void DesktopFrame::on_close() {
    // Makes closing happen once, however many WM_CLOSE messages arrive.
    if (m_closing) return;
    m_closing = true;
    // The wake target is cleared before the model closes, so posts raised while closing are
    // dropped.
    m_wake_target->store(nullptr);
    m_main_window->close();
    // A batch closed midway still leaves its complete Composite file.
    flush_composite_package();
    DestroyWindow(m_hwnd);
}

void DesktopFrame::set_save_folder(const std::wstring& native_folder) {
    SetWindowTextW(control(desktop::Control::SaveFolderBox), native_folder.c_str());
}

bool DesktopFrame::translate_key(MSG& msg) {
    // Keys for windows outside this one, such as a message box, are left alone.
    if (msg.hwnd != m_hwnd && !IsChild(m_hwnd, msg.hwnd)) return false;
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE) {
        // Esc stops a running batch while the window has the focus.
        request_stop(*m_main_window);
        return true;
    }
    const desktop::ControlRole focused_role =
        desktop::control_plan(control_of_id(GetDlgCtrlID(GetFocus()))).role;
    const bool in_multi_line_box = focused_role == desktop::ControlRole::AddressBox ||
                                   focused_role == desktop::ControlRole::ListBox;
    // In a multi-line box Tab is a character, as in the Qt window's boxes.
    if (msg.message == WM_KEYDOWN && msg.wParam == VK_TAB && !in_multi_line_box) {
        // Tab walks the controls in the model's order (Shift+Tab backwards),
        // which is not their stacking order here.
        std::vector<HWND> stops;
        for (const desktop::ControlPlan& plan : desktop::main_window_controls()) {
            HWND h = control(plan.control);
            if ((GetWindowLongW(h, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(h) &&
                IsWindowVisible(h))
                stops.push_back(h);
        }
        if (stops.empty()) return true;
        // The high bit of GetKeyState is set while Shift is held down.
        const bool backwards = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        // When the focus is on no stop, such as on the main window itself, Tab goes to the first
        // stop, also with Shift.
        const auto at = std::find(stops.begin(), stops.end(), GetFocus());
        size_t next = 0;
        if (at != stops.end()) {
            const size_t i = static_cast<size_t>(at - stops.begin());
            // Wraps around at both ends: backwards from stop 0 of 5 gives (0 + 5 - 1) % 5 = 4.
            next = backwards ? (i + stops.size() - 1) % stops.size() : (i + 1) % stops.size();
        }
        SetFocus(stops[next]);
        return true;
    }
    return false;
}

// WindowControls.

Text DesktopFrame::address_text() {
    // The box's wide text is returned as GBK Text for the model.
    return wide_to_gbk(window_text(control(desktop::Control::AddressBox)));
}

void DesktopFrame::set_address_text(const Text& text) {
    SetWindowTextW(control(desktop::Control::AddressBox), gbk_to_wide(text).c_str());
}

void DesktopFrame::set_address_enabled(bool enabled) {
    EnableWindow(control(desktop::Control::AddressBox), enabled);
}

bool DesktopFrame::option_checked(OptionBox box) {
    return SendMessageW(control(desktop::control_of(box)), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

bool DesktopFrame::independent_package_selected() {
    return SendMessageW(control(desktop::Control::IndependentRadio), BM_GETCHECK, 0, 0) ==
           BST_CHECKED;
}

Text DesktopFrame::save_folder_text() {
    Text folder;
    path_to_gbk(window_text(control(desktop::Control::SaveFolderBox)), folder);
    return folder;
}

void DesktopFrame::set_start_caption(const Text& caption) {
    SetWindowTextW(control(desktop::Control::StartButton), gbk_to_wide(caption).c_str());
}

void DesktopFrame::set_start_enabled(bool enabled) {
    EnableWindow(control(desktop::Control::StartButton), enabled);
}

void DesktopFrame::set_status_text(const Text& text) {
    SetWindowTextW(control(desktop::Control::StatusLine), gbk_to_wide(text).c_str());
}

void DesktopFrame::set_progress(int position) {
    // Clamped to the 0–100 range set at creation: 130 becomes 100 and -5 becomes 0.
    SendMessageW(control(desktop::Control::ProgressBar), PBM_SETPOS, std::clamp(position, 0, 100),
                 0);
}

void DesktopFrame::set_counter_text(const Text& text) {
    SetWindowTextW(control(desktop::Control::CounterLabel), gbk_to_wide(text).c_str());
}

void DesktopFrame::append_file_list(const Text& text) {
    append_to_edit(control(desktop::Control::FileListBox), gbk_to_wide(text));
}

void DesktopFrame::append_style_sheet_box(const Text& text) {
    // The box empties itself on every change, so what is appended does not stay.
    append_to_edit(control(desktop::Control::StyleSheetBox), gbk_to_wide(text));
}

void DesktopFrame::set_dispatch_timer(int period_ms) {
    // A period of zero or less stops the timer instead of arming it.
    if (period_ms <= 0) {
        KillTimer(m_hwnd, kDispatchTimerId);
        return;
    }
    // Windows raises periods below USER_TIMER_MINIMUM (10 ms) to it.
    SetTimer(m_hwnd, kDispatchTimerId, static_cast<UINT>(period_ms), nullptr);
}

// The style argument is ignored; an empty caption is replaced by the default message caption.
int DesktopFrame::show_message(const Text& text, int /*style*/, const Text& caption) {
    const Text shown_caption = caption.empty() ? default_message_caption() : caption;
    return show_message_box(gbk_to_wide(text), gbk_to_wide(shown_caption));
}

}  // namespace qinghe::win
