// One copy of the desktop program per user. The first copy claims a
// per-user guard and listens on a per-user channel; a second copy finds the
// guard taken, sends its requests over the channel, shows
// kDuplicateMessage with kDuplicateCaption and ends. Each front end supplies
// the guard and the channel of its system (a lock file and a local socket
// with Qt; a named event and a window message found through a per-user
// registry value on Windows); the requests and what they do are decided here.
//
// A request is one line: a word, then for requests that carry items a tab
// and the items separated by tabs, UTF-8. A new kind of request is one more
// InstanceRequestKind, one more row of the word table, and one more case in
// each front end's handler.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace qinghe::desktop {

enum class InstanceRequestKind {
    BringForward,  // "activate"
};

struct InstanceRequest {
    InstanceRequestKind kind = InstanceRequestKind::BringForward;
    std::vector<std::string> items;
    bool operator==(const InstanceRequest&) const = default;
};

// The requests a second copy started without arguments sends.
std::vector<InstanceRequest> second_copy_requests();

// Lines for the channel, each ending in LF.
std::string encode_instance_requests(const std::vector<InstanceRequest>& requests);

// Every complete line received. A line of an unknown word still brings the
// window forward (an older or newer copy asked for something; the user
// still sees the running copy); an unfinished last line is ignored.
std::vector<InstanceRequest> decode_instance_requests(std::string_view received);

// The per-user name of the guard and channel: "qinghe-taotu-" + user +
// "-" + a short digest of the window title, so that two builds with
// different titles do not block each other. The digest is made by the
// front end (any stable hash of kWindowTitle).
std::string instance_name(std::string_view user, std::string_view title_digest);

}  // namespace qinghe::desktop
