/*
 * Takes what arrives over the instance channel and puts it into the main window. Activate calls
 * bring_forward, a page request adds a browser page to the address box and starts a batch or joins
 * the running one, and address requests replace or extend the box's lines. with_lines_added is the
 * shared step: it appends lines ending in CR LF and discards a box that holds no address.
 */
#include "engine/browser_handover.h"

#include <algorithm>
#include <set>

#include "base/browser_pages.h"
#include "base/instance_channel.h"
#include "base/marketplace_address.h"
#include "base/native_files.h"
#include "base/native_path.h"
#include "engine/dispatcher.h"

namespace qinghe {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// The box holds an address when it holds a full stop, the rule by which
// start_batch tells addresses from no input.
bool holds_addresses(const Text& box) { return find_text(box, ".") > 0; }

// The box's text with the lines added, each ending in CR LF.
Text with_lines_added(const Text& box, const std::vector<Text>& lines) {
    // A box without an address counts as empty, so its text is replaced rather than kept above the
    // new lines.
    Text text = holds_addresses(box) ? box : Text{};
    // Adds CR LF when the kept text does not end in one; min keeps the tail test valid for a box
    // shorter than two characters.
    if (!text.empty() &&
        text.substr(text.size() - std::min(text.size(), kLineBreak.size())) != kLineBreak)
        text += kLineBreak;
    for (const Text& line : lines) text += line + std::string(kLineBreak);
    return text;
}

void take_page(MainWindow& window, const std::string& native_path) {
    // Only an existing path that is_browser_page_path accepts is taken; a path that will not
    // convert to Text is silently dropped.
    if (!is_browser_page_path(native_path) || !native_path_exists(native_path)) return;
    Text line;
    if (!from_native_path(native_path, line)) return;
    take_handed_over_page(window, line);
}

void take_addresses(MainWindow& window, const std::vector<std::string>& lines, bool extend) {
    std::vector<Text> addresses;
    for (const std::string& line : lines) {
        MarketItemId item;
        // Each line must read as an item address and print back unchanged; one line that fails
        // drops the whole message, not just that line.
        if (!read_item_address(line, item) || item_address(item) != line) return;
        addresses.push_back(line);
    }
    take_handed_over_addresses(window, TextList(std::move(addresses)), extend);
}

}  // namespace

void take_channel_message(MainWindow& window, std::string_view bytes,
                          const std::function<void()>& bring_forward) {
    ChannelMessage message;
    if (!parse_channel_message(bytes, message)) return;
    switch (message.request) {
        case ChannelRequest::Activate:
            if (bring_forward) bring_forward();
            break;
        case ChannelRequest::Page: take_page(window, message.lines.front()); break;
        case ChannelRequest::ReplaceAddresses: take_addresses(window, message.lines, false); break;
        case ChannelRequest::ExtendAddresses: take_addresses(window, message.lines, true); break;
    }
}

void take_handed_over_page(MainWindow& window, const Text& line) {
    // During a batch, a page already waiting after the current address is skipped. Otherwise it
    // goes into both the box and the job's list, and the count is refreshed so the running batch
    // reaches it.
    if (batch_running(window)) {
        BatchJob& job = window.job();
        // The page sent again before the batch reached it: its file was
        // replaced by the newer copy, which the waiting line reads.
        for (int index = job.current_index + 1; index <= job.address_count; ++index) {
            if (job.address_list.at(index) == line) return;
        }
        window.set_address_text(with_lines_added(window.address_text(), {line}));
        job.address_list.add(line);
        job.address_count = job.address_list.count();
        return;
    }
    // With no batch running, the line is appended and a batch starts on that one page.
    window.set_address_text(with_lines_added(window.address_text(), {line}));
    start_batch_of(window, line, BatchFolderChoice::Unused);
}

void take_handed_over_addresses(MainWindow& window, const TextList& addresses, bool extend) {
    if (!extend) {
        window.set_address_text(with_lines_added(Text{}, addresses.items()));
        return;
    }
    const Text box = window.address_text();
    std::set<Text> present;
    if (holds_addresses(box)) {
        const TextList lines = split_text(box, kLineBreak);
        for (const Text& existing : lines.items()) present.insert(trim_text(existing));
    }
    std::vector<Text> added;
    for (const Text& address : addresses.items()) {
        if (present.insert(address).second) added.push_back(address);
    }
    if (!added.empty()) window.set_address_text(with_lines_added(box, added));
}

}  // namespace qinghe
