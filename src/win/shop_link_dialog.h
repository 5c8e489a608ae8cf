// The shop link window "批量获取宝贝链接" as a modal window of the main
// window: collects the item addresses of a shop and hands them over.
#pragma once

#include <windows.h>

#include <functional>

#include "base/text.h"

namespace qinghe::win {

// Runs the window until it closes. accept_links receives the shop link
// box's text (GBK, one address per line) when "确定" is pressed on a
// non-empty list. The owner is disabled meanwhile.
void run_shop_link_dialog(HINSTANCE instance, HWND owner, UINT dpi,
                          std::function<void(const Text& links)> accept_links);

}  // namespace qinghe::win
