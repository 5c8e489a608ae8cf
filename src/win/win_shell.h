// The desktop's handlers on Windows: the default program for an address or
// file, the folder picker and message boxes.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace qinghe::win {

// ShellExecuteW "open"; failures are not reported.
void open_address(const std::wstring& address);

// The system's folder picker with its title, starting in start_folder;
// empty when cancelled.
std::wstring pick_folder(HWND owner, const std::wstring& title, const std::wstring& start_folder);

// The system's file picker for one existing file, with its title and a
// filter of (name, pattern) pairs; empty when cancelled.
std::wstring pick_file(HWND owner, const std::wstring& title,
                       const std::vector<std::pair<std::wstring, std::wstring>>& filter);

// The compiled help file opened at one of its pages by the system's viewer.
void open_help_page(const std::wstring& help_file, const std::wstring& page);

// A task-modal box without an owner and with one OK button; returns IDOK.
int show_message_box(const std::wstring& text, const std::wstring& caption);

}  // namespace qinghe::win
