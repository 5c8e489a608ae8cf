// The shop link window "批量获取宝贝链接" as data. Its captions are the shop
// texts of the core (GBK), since the headless runner shows the same ones.
#pragma once

#include <string>
#include <vector>

#include "desktop/main_window_layout.h"

namespace qinghe::desktop {

enum class ShopControl {
    AddressLabel,
    AddressBox,  // single line
    FetchButton,
    ExampleLabel,
    ProgressBar,  // hidden until a collector runs
    LinksLabel,
    CountLabel,
    ClearButton,
    AcceptButton,
    LinkBox,  // multi-line, vertical scroll bar, no wrap, white, disabled
};

struct ShopControlPlan {
    ShopControl control;
    ControlRole role;
    std::string caption;  // UTF-8
    Rect rect;
    bool visible = true;
    bool enabled = true;
};

struct DialogFrame {
    int width = 591;  // client area, fixed
    int height = 475;
};

DialogFrame shop_link_window_frame();
std::string shop_link_window_title();
const std::vector<ShopControlPlan>& shop_link_window_controls();
const ShopControlPlan& shop_control_plan(ShopControl control);

}  // namespace qinghe::desktop
