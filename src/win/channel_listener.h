// The Windows end of the single-instance channel: the named pipe that the
// browser bridge writes handed-over pages and address lists into.
//
// The pipe takes one connection at a time, inbound only, from this machine
// only; its default security lets only this user (and administrators) write
// to it. A message is what a connection carries until the sender closes it;
// it goes to the window as kChannelMessage. A sender that stalls is dropped
// after a while, so that the next one is heard.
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
