/*
 * Runs the shop link window as a modal loop of its own on top of the owner window. run registers
 * the class, centres the window on the owner and builds its controls from the layout plan. It then
 * creates the session that drives the collecting. The session calls back through the ShopControls
 * overrides on the window thread, and the collector thread's wakes arrive as kWakeMessage, which
 * window_proc drains. Button ids map back to ShopControl values by subtracting kIdBase. finish
 * sets m_done and posts a null message to end the loop; the session is then closed before the
 * window is destroyed.
 */
#include "win/shop_link_dialog.h"

#include <commctrl.h>

#include <map>
#include <memory>

#include "base/message.h"
#include "desktop/shop_link_layout.h"
#include "shop/shop_link_session.h"
#include "win/desktop_frame.h"
#include "win/win_shell.h"
#include "win/win_text.h"

namespace qinghe::win {

namespace {

constexpr wchar_t kDialogClass[] = L"QingheTaotuShopLinks";
// A control's id is kIdBase plus its ShopControl value, so on_button recovers the control by
// subtraction; a control with value 3 gets id 2003.
constexpr int kIdBase = 2000;

// The same style goes to AdjustWindowRectExForDpi and CreateWindowExW, so the computed outer size
// fits the window actually made.
DWORD dialog_style() { return WS_POPUP | WS_CAPTION | WS_SYSMENU; }

// The dialog object lives on the stack of run_shop_link_dialog, and the window's GWLP_USERDATA
// points at it; run destroys the window before returning, so the pointer never outlives the
// object.
class ShopLinkDialog : public ShopControls {
public:
    ShopLinkDialog(HINSTANCE instance, HWND owner, UINT dpi,
                   std::function<void(const Text&)> accept_links)
        : m_instance(instance),
          m_owner(owner),
          m_dpi(dpi),
          m_accept_links(std::move(accept_links)) {}

    ~ShopLinkDialog() override {
        if (m_font) DeleteObject(m_font);
    }

    void run() {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &ShopLinkDialog::window_proc;
        wc.hInstance = m_instance;
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        wc.lpszClassName = kDialogClass;
        // The return value is ignored: a later opening fails to register again and uses the class
        // registered by the first, which has the same procedure.
        RegisterClassExW(&wc);

        const desktop::DialogFrame frame = desktop::shop_link_window_frame();
        // The plan's sizes are in 96-dpi units and are scaled to the window's dpi;
        // AdjustWindowRectExForDpi then adds caption and borders so the client area gets the
        // planned size.
        RECT r{0, 0, scaled(frame.width), scaled(frame.height)};
        AdjustWindowRectExForDpi(&r, dialog_style(), FALSE, 0, m_dpi);
        RECT owner_rect;
        GetWindowRect(m_owner, &owner_rect);
        const int width = r.right - r.left;
        const int height = r.bottom - r.top;
        // Centres on the owner: an owner 1000 wide at left 100 and a dialog 400 wide give 100 +
        // (1000 - 400) / 2 = 400.
        const int left = owner_rect.left + (owner_rect.right - owner_rect.left - width) / 2;
        const int top = owner_rect.top + (owner_rect.bottom - owner_rect.top - height) / 2;
        // Passing this as the creation parameter lets window_proc store it at WM_NCCREATE.
        m_hwnd = CreateWindowExW(WS_EX_DLGMODALFRAME, kDialogClass,
                                 widen(desktop::shop_link_window_title()).c_str(), dialog_style(),
                                 left, top, width, height, m_owner, nullptr, m_instance, this);
        // When creation fails, run returns before the owner is disabled or a session exists.
        if (!m_hwnd) return;
        create_controls();
        // The wake comes from the collector thread under the session's lock
        // and never after close(), which runs before the window goes.
        HWND target = m_hwnd;
        // The session is made after create_controls, so its calls through control() find the
        // controls. The wake captures the handle rather than this.
        m_session = std::make_unique<ShopLinkSession>(
            *this, [target] { PostMessageW(target, kWakeMessage, 0, 0); });

        // Disabling the owner makes the window modal; the owner is enabled again before
        // DestroyWindow, so activation goes back to it.
        EnableWindow(m_owner, FALSE);
        ShowWindow(m_hwnd, SW_SHOW);
        SetFocus(control(desktop::ShopControl::AddressBox));
        MSG msg;
        // The loop ends on m_done, on WM_QUIT (0) or on an error (-1). IsDialogMessageW gives Tab
        // between WS_TABSTOP controls and turns Escape into IDCANCEL.
        while (!m_done && GetMessageW(&msg, nullptr, 0, 0) > 0) {
            if (IsDialogMessageW(m_hwnd, &msg)) continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // close() runs while the window still exists, so no wake comes after it.
        m_session->close();
        EnableWindow(m_owner, TRUE);
        SetActiveWindow(m_owner);
        DestroyWindow(m_hwnd);
        // When m_done is false, the loop ended through WM_QUIT or an error.
        if (!m_done) PostQuitMessage(0);  // WM_QUIT came during the dialog: pass it on
    }

    // ShopControls: window thread only.
    Text shop_address_text() override {
        // wide_to_gbk turns characters that GBK cannot hold into "?".
        return wide_to_gbk(text_of(control(desktop::ShopControl::AddressBox)));
    }
    void set_shop_address_text(const Text& text) override {
        SetWindowTextW(control(desktop::ShopControl::AddressBox), gbk_to_wide(text).c_str());
    }
    void set_fetch_enabled(bool enabled) override {
        EnableWindow(control(desktop::ShopControl::FetchButton), enabled);
    }
    void set_progress_visible(bool visible) override {
        ShowWindow(control(desktop::ShopControl::ProgressBar), visible ? SW_SHOW : SW_HIDE);
    }
    void set_progress(int position) override {
        SendMessageW(control(desktop::ShopControl::ProgressBar), PBM_SETPOS, position, 0);
    }
    void set_link_count_text(const Text& text) override {
        SetWindowTextW(control(desktop::ShopControl::CountLabel), gbk_to_wide(text).c_str());
    }
    // Moves the caret to the end and replaces the empty selection, so the lines are appended
    // without setting the whole text again; EM_SCROLLCARET keeps the end in view.
    void append_shop_links(const Text& lines) override {
        HWND box = control(desktop::ShopControl::LinkBox);
        const int end = GetWindowTextLengthW(box);
        SendMessageW(box, EM_SETSEL, end, end);
        const std::wstring text = gbk_to_wide(lines);
        SendMessageW(box, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageW(box, EM_SCROLLCARET, 0, 0);
    }
    void clear_shop_link_box() override {
        SetWindowTextW(control(desktop::ShopControl::LinkBox), L"");
    }
    void show_message(const Text& text) override {
        show_message_box(gbk_to_wide(text), gbk_to_wide(default_message_caption()));
    }

private:
    // Messages that come before WM_NCCREATE find GWLP_USERDATA still zero and go to
    // DefWindowProcW.
    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_NCCREATE) {
            auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        }
        auto* self = reinterpret_cast<ShopLinkDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (!self) return DefWindowProcW(hwnd, message, wparam, lparam);
        switch (message) {
            case kWakeMessage:
                // m_session is null until run creates it after the controls.
                if (self->m_session) self->m_session->drain();
                return 0;
            case WM_COMMAND:
                // IDCANCEL is outside the kIdBase range, so on_button ignores it and only finish
                // acts on it.
                if (HIWORD(wparam) == BN_CLICKED) self->on_button(LOWORD(wparam));
                if (LOWORD(wparam) == IDCANCEL) self->finish();
                return 0;
            // Edit controls send WM_CTLCOLORSTATIC when they are disabled. The returned stock
            // brush must not be deleted.
            case WM_CTLCOLORSTATIC:
                // The disabled link box keeps its white base.
                if (reinterpret_cast<HWND>(lparam) ==
                    self->control(desktop::ShopControl::LinkBox)) {
                    SetBkColor(reinterpret_cast<HDC>(wparam), RGB(255, 255, 255));
                    return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
                }
                break;
            case WM_CLOSE: self->finish(); return 0;
            default: break;
        }
        return DefWindowProcW(hwnd, message, wparam, lparam);
    }

    // Converts 96-dpi units to this dpi: 100 at 144 dpi gives 150.
    int scaled(int length) const { return MulDiv(length, static_cast<int>(m_dpi), 96); }

    HWND control(desktop::ShopControl c) const {
        auto it = m_controls.find(c);
        return it == m_controls.end() ? nullptr : it->second;
    }

    std::wstring text_of(HWND h) const {
        // One extra character leaves room for the terminator. The resize keeps only the characters
        // copied, which also drops the terminator.
        std::wstring text(static_cast<size_t>(GetWindowTextLengthW(h)) + 1, L'\0');
        text.resize(
            static_cast<size_t>(GetWindowTextW(h, text.data(), static_cast<int>(text.size()))));
        return text;
    }

    void create_controls() {
        NONCLIENTMETRICSW metrics{};
        metrics.cbSize = sizeof(metrics);
        SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, m_dpi);
        LOGFONTW face = metrics.lfMessageFont;
        // A negative height asks for a character height of 9 points: at 96 dpi, -MulDiv(9, 96, 72)
        // = -12 pixels.
        face.lfHeight = -MulDiv(9, static_cast<int>(m_dpi), 72);
        m_font = CreateFontIndirectW(&face);
        using R = desktop::ControlRole;
        for (const desktop::ShopControlPlan& plan : desktop::shop_link_window_controls()) {
            // A role not listed becomes a left-aligned static label. The ListBox role is a
            // multi-line edit, not a list box control.
            const wchar_t* cls = WC_STATICW;
            DWORD style = WS_CHILD | (plan.visible ? WS_VISIBLE : 0);
            DWORD ex_style = 0;
            switch (plan.role) {
                case R::PushButton:
                    cls = WC_BUTTONW;
                    style |= WS_TABSTOP | BS_PUSHBUTTON;
                    break;
                case R::FolderBox:
                    cls = WC_EDITW;
                    style |= WS_TABSTOP | ES_AUTOHSCROLL;
                    ex_style = WS_EX_CLIENTEDGE;
                    break;
                case R::ListBox:
                    cls = WC_EDITW;
                    style |=
                        ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL;
                    ex_style = WS_EX_CLIENTEDGE;
                    break;
                case R::ProgressBar: cls = PROGRESS_CLASSW; break;
                default: style |= SS_LEFT; break;
            }
            // Plan captions are UTF-8 with bare "\n"; edit and static controls need CRLF to break
            // lines.
            const std::wstring caption = with_crlf(widen(plan.caption));
            HWND h = CreateWindowExW(
                ex_style, cls, caption.c_str(), style, scaled(plan.rect.left),
                scaled(plan.rect.top), scaled(plan.rect.width), scaled(plan.rect.height), m_hwnd,
                reinterpret_cast<HMENU>(
                    static_cast<INT_PTR>(kIdBase + static_cast<int>(plan.control))),
                m_instance, nullptr);
            SendMessageW(h, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
            if (plan.role == R::ProgressBar) SendMessageW(h, PBM_SETRANGE32, 0, 100);
            // A limit of 0 lifts the edit control's default text limit, so long link lists are not
            // cut off.
            if (plan.role == R::ListBox) SendMessageW(h, EM_SETLIMITTEXT, 0, 0);
            if (!plan.enabled) EnableWindow(h, FALSE);
            // control() returns nullptr for any ShopControl the plan does not contain.
            m_controls[plan.control] = h;
        }
    }

    void on_button(int id) {
        switch (static_cast<desktop::ShopControl>(id - kIdBase)) {
            case desktop::ShopControl::FetchButton: m_session->collect_shop_links(); break;
            case desktop::ShopControl::ClearButton: m_session->clear_shop_links(); break;
            case desktop::ShopControl::AcceptButton: {
                Text links;
                // When the session refuses the list, the window stays open and the callback is not
                // called.
                if (!m_session->accept_shop_links(links)) return;
                // The links are handed over before finish ends the loop.
                if (m_accept_links) m_accept_links(links);
                finish();
                break;
            }
            default: break;
        }
    }

    void finish() {
        // Closing the window in any way asks a running collector to stop.
        if (m_session) m_session->stop_collector();
        m_done = true;
        // GetMessageW blocks until a message arrives, and m_done is only checked at the top of the
        // loop, so a message is posted to wake it.
        PostMessageW(m_hwnd, WM_NULL, 0, 0);  // lets the loop see it
    }

    HINSTANCE m_instance;
    HWND m_owner;
    UINT m_dpi;
    std::function<void(const Text&)> m_accept_links;
    HWND m_hwnd = nullptr;
    HFONT m_font = nullptr;
    std::map<desktop::ShopControl, HWND> m_controls;
    // Destroyed with the dialog, after run has already closed it.
    std::unique_ptr<ShopLinkSession> m_session;
    bool m_done = false;
};

}  // namespace

// Blocks until the window closes, because the dialog lives only for this call.
void run_shop_link_dialog(HINSTANCE instance, HWND owner, UINT dpi,
                          std::function<void(const Text& links)> accept_links) {
    ShopLinkDialog dialog(instance, owner, dpi, std::move(accept_links));
    dialog.run();
}

}  // namespace qinghe::win
