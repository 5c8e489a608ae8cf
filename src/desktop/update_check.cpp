/*
 * Starts a worker thread that fetches the announcement and, when it announces an update, posts the
 * notice to the window thread. The thread keeps only a weak pointer, so it never keeps the window
 * alive.
 */
#include "desktop/update_check.h"

#include "base/threads.h"
#include "base/web.h"
#include "desktop/desktop_texts.h"
#include "window/main_window.h"

namespace qinghe::desktop {

void check_for_update(const std::shared_ptr<MainWindow>& window, const std::string& address,
                      std::function<void()> notice) {
    if (address.empty()) return;
    std::weak_ptr<MainWindow> weak = window;
    // The address is copied and the notice moved into the thread, so both outlive the caller.
    start_thread([weak, address, notice = std::move(notice)] {
        const Text announced = bytes_to_text(fetch_url(address));
        if (!update_announced(announced)) return;
        // Locked only after the fetch, so a window closed while the fetch ran gets nothing.
        auto target = weak.lock();
        if (!target) return;
        // Posted work is dropped when the window has closed meanwhile.
        target->window_thread().post(notice);
    });
}

}  // namespace qinghe::desktop
