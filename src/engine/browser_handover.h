// What the desktop program does with what the browser hands over through
// the browser bridge: item pages the browser rendered, kept as saved pages,
// and the item addresses of a shop's list page.
#pragma once

#include <functional>
#include <string_view>

#include "base/text.h"
#include "window/main_window.h"

namespace qinghe {

// Window thread: a handed-over page, as the address line that names its
// saved copy. The line goes at the end of the address box (a box holding no
// address, such as the placeholder text, is replaced). A running batch takes
// it after its current addresses, in the order pages arrive (a page it has
// not reached yet is not added twice: the newer copy replaced the file the
// waiting line names); otherwise a
// batch of the handed-over page alone starts, so that what the box held
// before (a finished batch's addresses) is not fetched again.
void take_handed_over_page(MainWindow& window, const Text& line);

// Window thread: a handed-over list of item addresses. Replacing makes the
// list the address box's text, each address followed by CR LF, as the shop
// link window's "确定" does; extending adds, after the box's last line, the
// addresses no line of the box already is. Neither starts or changes a
// batch.
void take_handed_over_addresses(MainWindow& window, const TextList& addresses, bool extend);

// Window thread: one message of the single-instance channel, as every front
// end takes it. "activate" calls bring_forward; a page is taken only when
// its path is a file of the browser page folder; an address list only when
// every line is an item address in its canonical form. Anything else is
// dropped whole, and nothing is done.
void take_channel_message(MainWindow& window, std::string_view bytes,
                          const std::function<void()>& bring_forward);

}  // namespace qinghe
