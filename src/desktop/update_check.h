// The update notice: the maker announces the newest version in a short text.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace qinghe {
class MainWindow;
}

namespace qinghe::desktop {

// Fetches the address on a worker thread so that start-up does not wait for
// the network; when update_announced() holds, `notice` runs on the window
// thread (the front end shows kUpdateMessage and opens kHomePage). Nothing
// happens when the address is empty, the fetch fails or the window is gone
// by then.
void check_for_update(const std::shared_ptr<MainWindow>& window, const std::string& address,
                      std::function<void()> notice);

}  // namespace qinghe::desktop
