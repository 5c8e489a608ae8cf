// The folder where the browser bridge keeps the pages the browser hands
// over, and the names of those pages. The bridge writes there; the desktop
// program harvests from there and takes no page path from elsewhere.
#pragma once

#include <string>
#include <string_view>

#include "base/marketplace_address.h"

namespace qinghe {

// user_data_folder()/browser-pages (native); empty when the system names no
// home.
std::string browser_page_folder();

// The page's file name, made from the item alone: "taobao-123.html",
// "tmall-123.html", "1688-123.html".
std::string browser_page_file_name(const MarketItemId& item);

// True when the native path is browser_page_folder() joined with a name
// browser_page_file_name can make.
bool is_browser_page_path(std::string_view native_path);

}  // namespace qinghe
