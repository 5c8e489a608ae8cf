// Looks into a running qinghe-taotu.exe from outside, for the tests under
// Wine: where a control is on the screen (for clicks and typing), what it
// shows, whether the window is visible; and it closes message boxes.
//
//   window_probe wait-window SECONDS
//   window_probe center CONTROL          prints "X Y" (screen pixels)
//   window_probe client-area             prints "WIDTHxHEIGHT+X+Y" of the main window's
//                                        client area on the screen (an ImageMagick crop)
//   window_probe text CONTROL            prints the control's text (UTF-8)
//   window_probe wait-text CONTROL TEXT SECONDS
//   window_probe hide | visible | close
//   window_probe dismiss CAPTION SECONDS  presses OK on a message box; prints its text
//   window_probe close-window TITLE SECONDS  closes a window of that title
//                                        ("class:NAME": of that window class)
//   window_probe enabled                 whether the main window takes input
//   window_probe menu SECONDS            waits for a popup menu; prints its entries
//                                        where the system lets another process read
//                                        them ("|" between them, "-" for a
//                                        separator, "(off)" after a greyed one)
//
// CONTROL is one of the names below. Exit status 0 on success.
#include <windows.h>

#include <shellapi.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "win/control_ids.h"

namespace {

constexpr DWORD kPollMs = 100;

void print_utf8(const std::wstring& text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    out += '\n';
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written,
              nullptr);
}

HWND main_window() { return FindWindowW(qinghe::win::kMainWindowClass, nullptr); }

struct ControlName {
    const char* name;
    qinghe::desktop::Control control;
};

constexpr ControlName kControlNames[] = {
    {"address", qinghe::desktop::Control::AddressBox},
    {"start", qinghe::desktop::Control::StartButton},
    {"status", qinghe::desktop::Control::StatusLine},
    {"counter", qinghe::desktop::Control::CounterLabel},
    {"files", qinghe::desktop::Control::FileListBox},
    {"folder", qinghe::desktop::Control::SaveFolderBox},
    {"tips", qinghe::desktop::Control::TipsPanel},
    {"shop", qinghe::desktop::Control::ShopLinkButton},
};

HWND control(const char* name) {
    HWND w = main_window();
    for (const ControlName& c : kControlNames)
        if (w && std::strcmp(c.name, name) == 0)
            return GetDlgItem(w, qinghe::win::control_id(c.control));
    return nullptr;
}

// WM_GETTEXT itself: GetWindowText reads only the caption of another
// process's window, and an edit box keeps its text elsewhere.
std::wstring text_of(HWND h) {
    const auto length = static_cast<size_t>(SendMessageW(h, WM_GETTEXTLENGTH, 0, 0));
    std::wstring text(length + 1, L'\0');
    text.resize(static_cast<size_t>(
        SendMessageW(h, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));
    return text;
}

template <typename Check>
bool poll(const char* seconds, Check check) {
    const DWORD limit = static_cast<DWORD>(std::atoi(seconds)) * 1000;
    for (DWORD waited = 0; waited <= limit; waited += kPollMs) {
        if (check()) return true;
        Sleep(kPollMs);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    // The texts to look for come as UTF-16 from the command line itself: the
    // narrow arguments pass through the system code page, which may not hold
    // them.
    int wide_count = 0;
    LPWSTR* wide_argv = CommandLineToArgvW(GetCommandLineW(), &wide_count);
    auto wide_argument = [&](int i) {
        return (wide_argv && i < wide_count) ? std::wstring(wide_argv[i]) : std::wstring();
    };
    const std::string command = argv[1];
    if (command == "wait-window" && argc == 3)
        return poll(argv[2], [] { return main_window() && IsWindowVisible(main_window()); }) ? 0
                                                                                             : 1;
    if (command == "center" && argc == 3) {
        HWND h = control(argv[2]);
        RECT r;
        if (!h || !GetWindowRect(h, &r)) return 1;
        print_utf8(std::to_wstring((r.left + r.right) / 2) + L" " +
                   std::to_wstring((r.top + r.bottom) / 2));
        return 0;
    }
    if (command == "client-area") {
        HWND w = main_window();
        RECT r;
        POINT origin{0, 0};
        if (!w || !GetClientRect(w, &r) || !ClientToScreen(w, &origin)) return 1;
        print_utf8(std::to_wstring(r.right) + L"x" + std::to_wstring(r.bottom) + L"+" +
                   std::to_wstring(origin.x) + L"+" + std::to_wstring(origin.y));
        return 0;
    }
    if (command == "text" && argc == 3) {
        HWND h = control(argv[2]);
        if (!h) return 1;
        print_utf8(text_of(h));
        return 0;
    }
    if (command == "wait-text" && argc == 5) {
        const std::wstring wanted = wide_argument(3);
        const char* number = argv[2];
        return poll(argv[4],
                    [&] {
                        HWND h = control(number);
                        return h && text_of(h).find(wanted) != std::wstring::npos;
                    })
                   ? 0
                   : 1;
    }
    if (command == "hide") return ShowWindow(main_window(), SW_HIDE), 0;
    if (command == "visible") return main_window() && IsWindowVisible(main_window()) ? 0 : 1;
    if (command == "close") return PostMessageW(main_window(), WM_CLOSE, 0, 0) ? 0 : 1;
    if (command == "menu" && argc == 3) {
        std::wstring shown;
        const bool found = poll(argv[2], [&] {
            HWND w = FindWindowW(L"#32768", nullptr);
            if (!w || !IsWindowVisible(w)) return false;
            HMENU menu = reinterpret_cast<HMENU>(SendMessageW(w, MN_GETHMENU, 0, 0));
            for (int i = 0; i < GetMenuItemCount(menu); ++i) {
                if (i > 0) shown += L"|";
                const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
                if (state & MF_SEPARATOR) {
                    shown += L"-";
                    continue;
                }
                wchar_t caption[256] = {};
                GetMenuStringW(menu, static_cast<UINT>(i), caption, 255, MF_BYPOSITION);
                shown += caption;
                if (state & MF_GRAYED) shown += L"(off)";
            }
            return true;
        });
        if (found) print_utf8(shown);
        return found ? 0 : 1;
    }
    if (command == "enabled") return main_window() && IsWindowEnabled(main_window()) ? 0 : 1;
    if (command == "close-window" && argc == 4) {
        const std::wstring title = wide_argument(2);
        return poll(argv[3],
                    [&] {
                        const bool by_class = title.rfind(L"class:", 0) == 0;
                        HWND w = by_class ? FindWindowW(title.substr(6).c_str(), nullptr)
                                          : FindWindowW(nullptr, title.c_str());
                        if (!w || !IsWindowVisible(w)) return false;
                        PostMessageW(w, WM_CLOSE, 0, 0);
                        return true;
                    })
                   ? 0
                   : 1;
    }
    if (command == "dismiss" && argc == 4) {
        const std::wstring caption = wide_argument(2);
        return poll(argv[3],
                    [&] {
                        HWND box = FindWindowW(L"#32770", caption.c_str());
                        // A box still being made has no text yet.
                        if (!box || !IsWindowVisible(box)) return false;
                        // The message is the box's static control with text.
                        std::wstring message;
                        EnumChildWindows(
                            box,
                            [](HWND child, LPARAM found) -> BOOL {
                                wchar_t kind[16] = {};
                                GetClassNameW(child, kind, 16);
                                const std::wstring text = text_of(child);
                                if (lstrcmpiW(kind, L"Static") != 0 || text.empty()) return TRUE;
                                *reinterpret_cast<std::wstring*>(found) = text;
                                return FALSE;
                            },
                            reinterpret_cast<LPARAM>(&message));
                        if (message.empty()) return false;
                        print_utf8(message);
                        PostMessageW(box, WM_COMMAND, IDOK, 0);
                        return true;
                    })
                   ? 0
                   : 1;
    }
    return 2;
}
