/*
 * Turns instance requests into lines for the channel and back. Each line is a word from the word
 * table, then the items, each after a tab, and a final LF. The same table maps a kind to its word
 * when encoding and a word to its kind when decoding, and anything not understood decodes to
 * BringForward.
 */
#include "desktop/single_instance_rules.h"

namespace qinghe::desktop {

namespace {

struct RequestWord {
    InstanceRequestKind kind;
    std::string_view word;
};

constexpr RequestWord kRequestWords[] = {
    {InstanceRequestKind::BringForward, "activate"},
};

constexpr char kItemSeparator = '\t';
constexpr char kLineEnd = '\n';

// A kind without a row takes the first row's word.
std::string_view word_of(InstanceRequestKind kind) {
    for (const RequestWord& w : kRequestWords)
        if (w.kind == kind) return w.word;
    return kRequestWords[0].word;
}

// Strips one trailing CR, then splits on tabs. Example: "activate\ta\tb" gives fields {activate,
// a, b} and items {a, b}. An empty line still gives one empty field, so fields.front() always
// exists.
InstanceRequest decode_line(std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::vector<std::string> fields;
    size_t start = 0;
    while (true) {
        const size_t tab = line.find(kItemSeparator, start);
        fields.emplace_back(
            line.substr(start, tab == std::string_view::npos ? line.npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    InstanceRequest request;
    for (const RequestWord& w : kRequestWords) {
        if (fields.front() == w.word) {
            request.kind = w.kind;
            request.items.assign(fields.begin() + 1, fields.end());
            return request;
        }
    }
    // The default request: BringForward with no items.
    return request;  // an unknown word: bring the window forward
}

}  // namespace

// One BringForward without items, which encodes as "activate" plus LF.
std::vector<InstanceRequest> second_copy_requests() {
    return {InstanceRequest{InstanceRequestKind::BringForward, {}}};
}

std::string encode_instance_requests(const std::vector<InstanceRequest>& requests) {
    std::string out;
    for (const InstanceRequest& r : requests) {
        out += word_of(r.kind);
        for (const std::string& item : r.items) {
            out += kItemSeparator;
            // An item never spans lines or fields.
            for (char c : item)
                out += (c == kLineEnd || c == kItemSeparator || c == '\r') ? ' ' : c;
        }
        out += kLineEnd;
    }
    return out;
}

// Only text up to each LF counts. Example: "activate\nactiv" decodes to one request; the
// unfinished "activ" is dropped.
std::vector<InstanceRequest> decode_instance_requests(std::string_view received) {
    std::vector<InstanceRequest> requests;
    size_t start = 0;
    while (true) {
        const size_t end = received.find(kLineEnd, start);
        if (end == std::string_view::npos) break;
        requests.push_back(decode_line(received.substr(start, end - start)));
        start = end + 1;
    }
    return requests;
}

// Example: user "u" and digest "1f" give "qinghe-taotu-u-1f".
std::string instance_name(std::string_view user, std::string_view title_digest) {
    std::string name = "qinghe-taotu-";
    name += user;
    name += '-';
    name += title_digest;
    return name;
}

}  // namespace qinghe::desktop
