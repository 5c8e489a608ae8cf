// The channel to the running copy of the desktop program.
//
// The running copy listens on a local socket that only its user may open: a
// Unix domain socket in the temporary folder on POSIX, a named pipe on
// Windows, the places Qt's QLocalServer uses for a plain name. A second copy
// asks it to come forward through it; the browser bridge hands it pages and
// address lists. A message is what one connection carries until the sender
// closes it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qinghe {

// The per-user name of the channel (and of the single-instance lock).
std::string instance_channel_name();

// Sends the message to the copy listening under the name and closes the
// connection; false when none listens or the message did not go out whole.
bool send_to_running_copy(std::string_view name, std::string_view message);

// What one message asks of the running copy.
enum class ChannelRequest {
    Activate,          // come forward
    Page,              // harvest the saved page at the one path (native, UTF-8)
    ReplaceAddresses,  // make the address list the address box's text
    ExtendAddresses,   // add the addresses the address box does not hold yet
};

struct ChannelMessage {
    ChannelRequest request = ChannelRequest::Activate;
    std::vector<std::string> lines;  // UTF-8, without line breaks
};

// A message larger than this is dropped unread: a shop list of thousands of
// addresses stays far below it.
inline constexpr size_t kMaxChannelMessageBytes = 4 * 1024 * 1024;

// The message as the channel carries it: the request word on the first line,
// then one line per path or address, each ended by "\n".
std::string encode_channel_message(const ChannelMessage& message);

// The message the bytes carry; false for anything else: an unknown request,
// a page with other than one path, an address request without addresses, a
// line holding "\r" or a zero byte, bytes after the last line break, or more
// than kMaxChannelMessageBytes.
bool parse_channel_message(std::string_view bytes, ChannelMessage& message);

}  // namespace qinghe
