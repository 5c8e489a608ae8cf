// The click interlocks of the option boxes: a pure function of the boxes'
// state after the user's click and the box clicked. They belong to clicks
// only; a box a rule changes runs no further rule, and the headless runner's
// flags set the boxes without them.
#pragma once

#include <array>

#include "window/job_options.h"

namespace qinghe::desktop {

constexpr int kOptionBoxCount = 7;

struct OptionState {
    // Indexed by OptionBox.
    std::array<bool, kOptionBoxCount> checked{};
    bool package_kind_enabled = true;  // the two radio buttons

    bool is_checked(OptionBox box) const { return checked[static_cast<int>(box)]; }
    void set(OptionBox box, bool on) { checked[static_cast<int>(box)] = on; }
    bool operator==(const OptionState&) const = default;
};

// The state of a freshly opened window.
OptionState initial_option_state();

// `state` holds the clicked box already toggled, as a check box reports its
// click; returns the state after the interlocks.
OptionState after_option_click(OptionState state, OptionBox clicked);

}  // namespace qinghe::desktop
