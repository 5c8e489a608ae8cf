/*
 * Runs the window thread's queue, turning a drain asked for inside a running drain into one more
 * pass of the outer loop.
 */
#include "desktop/nested_drain.h"

#include "window/main_window.h"

namespace qinghe::desktop {

void NestedDrain::drain(MainWindow& window) {
    if (m_draining) {
        m_again = true;
        return;
    }
    m_draining = true;
    do {
        m_again = false;
        window.window_thread().drain();
    } while (m_again && !window.is_closed());
    m_draining = false;
}

}  // namespace qinghe::desktop
