// The Windows end of the single-instance channel: the named pipe that the
// browser bridge writes handed-over pages and address lists into.
//
// The pipe is inbound only and takes connections from this machine only; its
// default security lets only this user (and administrators) write to it, and
// the first instance is made so that the program never listens on a pipe of
// that name that another process made first. A message is what a connection
// carries until the sender closes it; it goes to the window as
// kChannelMessage. Each sender is read on its own, so one that stalls holds
// up nobody, and is dropped after a while.
#pragma once

#include <windows.h>

#include <string>

namespace qinghe::win {

// Posted to the window: lParam is a std::string* of the message's bytes,
// owned by the receiver from then on.
constexpr UINT kChannelMessage = WM_APP + 3;

// Starts listening under the channel name on a thread of its own, which
// lives as long as the program. False when the pipe could not be made (a
// pipe of that name exists already).
bool start_channel_listener(const std::wstring& channel_name, HWND target);

}  // namespace qinghe::win
