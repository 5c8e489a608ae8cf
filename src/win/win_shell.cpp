/*
 * Wraps shell and common-dialog calls for the window code. pick_folder and pick_file create a
 * file-open dialog, add options and a title, and hand it to chosen_path. chosen_path shows the
 * dialog, reads the result as a file-system path and releases the dialog. Each picker therefore
 * returns empty on a failed creation, on cancel or on a failed path lookup. CoCreateInstance needs
 * COM initialised on the calling thread. open_help_page loads the HTML Help viewer once and calls
 * HtmlHelpW through its address.
 */
#include "win/win_shell.h"

#include <shellapi.h>
#include <shobjidl.h>

namespace qinghe::win {

namespace {

// Shows the set-up dialog and releases it: the file-system path chosen, or
// empty when cancelled.
std::wstring chosen_path(IFileOpenDialog* dialog, HWND owner) {
    // The dialog is released on every path, so callers must not touch it after this call.
    std::wstring chosen;
    if (SUCCEEDED(dialog->Show(owner))) {
        IShellItem* item = nullptr;
        if (SUCCEEDED(dialog->GetResult(&item))) {
            PWSTR path = nullptr;
            if (SUCCEEDED(item->GetDisplayName(SIGDN_FILESYSPATH, &path))) {
                chosen = path;
                CoTaskMemFree(path);
            }
            item->Release();
        }
    }
    dialog->Release();
    return chosen;
}

}  // namespace

void open_address(const std::wstring& address) {
    ShellExecuteW(nullptr, L"open", address.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

std::wstring pick_folder(HWND owner, const std::wstring& title, const std::wstring& start_folder) {
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog))))
        return {};
    DWORD options = 0;
    dialog->GetOptions(&options);
    // The flags are added to the dialog's current options. FOS_FORCEFILESYSTEM keeps virtual
    // folders out, so SIGDN_FILESYSPATH can give a path.
    dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST);
    dialog->SetTitle(title.c_str());
    IShellItem* start = nullptr;
    // A start folder that is empty or does not parse is skipped, and the dialog chooses its own
    // folder.
    if (!start_folder.empty() && SUCCEEDED(SHCreateItemFromParsingName(
                                     start_folder.c_str(), nullptr, IID_PPV_ARGS(&start)))) {
        dialog->SetFolder(start);
        start->Release();
    }
    return chosen_path(dialog, owner);
}

std::wstring pick_file(HWND owner, const std::wstring& title,
                       const std::vector<std::pair<std::wstring, std::wstring>>& filter) {
    IFileOpenDialog* dialog = nullptr;
    if (FAILED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER,
                                IID_PPV_ARGS(&dialog))))
        return {};
    std::vector<COMDLG_FILTERSPEC> specs;
    // Each spec points into the strings of filter, which stays alive for the whole call.
    for (const auto& [name, pattern] : filter) specs.push_back({name.c_str(), pattern.c_str()});
    if (!specs.empty()) dialog->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
    DWORD options = 0;
    dialog->GetOptions(&options);
    dialog->SetOptions(options | FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST);
    dialog->SetTitle(title.c_str());
    return chosen_path(dialog, owner);
}

void open_help_page(const std::wstring& help_file, const std::wstring& page) {
    // The system's viewer in this process: hh.exe would take the path
    // through the system code page, which may not hold its characters.
    using HtmlHelpFunction = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    constexpr UINT kDisplayTopic = 0;  // HH_DISPLAY_TOPIC
    // Static, so the library is loaded once per process and kept; a failed load also stays null
    // for later calls.
    static HMODULE viewer = LoadLibraryW(L"hhctrl.ocx");
    if (!viewer) return;
    // Through the generic function type, which any function pointer may be
    // cast to and from.
    const auto html_help = reinterpret_cast<HtmlHelpFunction>(
        reinterpret_cast<void (*)()>(GetProcAddress(viewer, "HtmlHelpW")));
    if (!html_help) return;
    // The viewer's path form is file, then "::/", then page: "C:\help.chm::/index.htm".
    const std::wstring target = help_file + L"::/" + page;
    html_help(GetDesktopWindow(), target.c_str(), kDisplayTopic, 0);
}

int show_message_box(const std::wstring& text, const std::wstring& caption) {
    // With no owner, MB_TASKMODAL disables the thread's top-level windows while the box is open;
    // the result is ignored since OK is the only button.
    MessageBoxW(nullptr, text.c_str(), caption.c_str(), MB_OK | MB_TASKMODAL | MB_SETFOREGROUND);
    return IDOK;
}

}  // namespace qinghe::win
