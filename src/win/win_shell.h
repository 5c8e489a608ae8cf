// The desktop's handlers on Windows: the default program for an address or
// file, the folder picker and message boxes.
#pragma once

#include <windows.h>

#include <string>

namespace qinghe::win {

// ShellExecuteW "open"; failures are not reported.
void open_address(const std::wstring& address);

// The system's folder picker with its title, starting in start_folder;
// empty when cancelled.
std::wstring pick_folder(HWND owner, const std::wstring& title, const std::wstring& start_folder);

// A task-modal box without an owner and with one OK button; returns IDOK.
int show_message_box(const std::wstring& text, const std::wstring& caption);

}  // namespace qinghe::win
