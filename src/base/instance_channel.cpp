/*
 * Converts channel messages to and from their line form through one table of request words:
 * encoding writes the word and then each line, and parsing splits the bytes at line breaks and
 * keeps a message only when its line count fits the request.
 */
#include "base/instance_channel.h"

#include <array>
#include <utility>

#include "base/user_identity.h"

namespace qinghe {

namespace {

// Maps each request to the word on a message's first line; a request missing here would encode
// without that line.
constexpr std::array<std::pair<ChannelRequest, std::string_view>, 4> kRequestWords = {{
    {ChannelRequest::Activate, "activate"},
    {ChannelRequest::Page, "page"},
    {ChannelRequest::ReplaceAddresses, "addresses replace"},
    {ChannelRequest::ExtendAddresses, "addresses extend"},
}};

}  // namespace

std::string instance_channel_name() { return "qinghe-taotu-" + user_identity() + "-v8"; }

std::string encode_channel_message(const ChannelMessage& message) {
    std::string out;
    for (const auto& [request, word] : kRequestWords) {
        if (request == message.request) out = std::string(word) + "\n";
    }
    for (const std::string& line : message.lines) out += line + "\n";
    return out;
}

bool parse_channel_message(std::string_view bytes, ChannelMessage& message) {
    // The last byte must be "\n", so each find below meets a line break and no unterminated piece
    // is kept.
    if (bytes.size() > kMaxChannelMessageBytes || bytes.empty() || bytes.back() != '\n')
        return false;
    if (bytes.find('\r') != std::string_view::npos || bytes.find('\0') != std::string_view::npos)
        return false;
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t end = bytes.find('\n', start);
        lines.emplace_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    ChannelMessage parsed;
    bool known = false;
    for (const auto& [request, word] : kRequestWords) {
        if (lines.front() == word) {
            parsed.request = request;
            known = true;
        }
    }
    if (!known) return false;
    parsed.lines.assign(lines.begin() + 1, lines.end());
    for (const std::string& line : parsed.lines) {
        // A blank line, as in "page\n\n", rejects the whole message.
        if (line.empty()) return false;
    }
    switch (parsed.request) {
        case ChannelRequest::Activate:
            if (!parsed.lines.empty()) return false;
            break;
        case ChannelRequest::Page:
            if (parsed.lines.size() != 1) return false;
            break;
        case ChannelRequest::ReplaceAddresses:
        case ChannelRequest::ExtendAddresses:
            if (parsed.lines.empty()) return false;
            break;
    }
    // The caller's message changes only on success.
    message = std::move(parsed);
    return true;
}

}  // namespace qinghe
