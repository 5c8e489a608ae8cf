// Draining the window-thread queue from a desktop message loop.
#pragma once

namespace qinghe {
class MainWindow;
}

namespace qinghe::desktop {

// A message box shown by queued work runs a nested message loop, in which
// another wake may arrive; the outer drain picks that work up instead of
// running the queue inside itself. Every post sends its own wake, so work
// queued meanwhile by a busy worker waits for the next wake and the message
// loop keeps turning. One per window; window thread only.
class NestedDrain {
public:
    void drain(MainWindow& window);

private:
    bool m_draining = false;
    bool m_again = false;
};

}  // namespace qinghe::desktop
