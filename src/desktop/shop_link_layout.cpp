/*
 * Describes the shop link dialog as a list built once in a function-local static, with the core's
 * GBK captions turned into UTF-8 with LF line ends. shop_control_plan searches that list in order
 * and falls back to its first row.
 */
#include "desktop/shop_link_layout.h"

#include "base/gbk.h"
#include "shop/shop_texts.h"

namespace qinghe::desktop {

namespace {

std::vector<ShopControlPlan> build_controls() {
    using C = ShopControl;
    using R = ControlRole;
    // Lines end in LF, as in the main window's captions.
    auto utf8 = [](const Text& gbk) {
        std::string s;
        // Drops every CR, so a CR LF line end becomes a lone LF.
        for (char c : gbk_to_utf8(gbk))
            if (c != '\r') s += c;
        return s;
    };
    // Aggregate initialisation is positional: the fifth value is visible and the sixth enabled, so
    // the progress bar starts hidden and the link box shown but disabled; the rest keep both true.
    std::vector<ShopControlPlan> list = {
        {C::AddressLabel, R::Label, utf8(shop_texts::kAddressLabel), {8, 16, 176, 24}},
        {C::AddressBox, R::FolderBox, "", {168, 16, 360, 24}},
        {C::FetchButton, R::PushButton, utf8(shop_texts::kFetchCaption), {536, 16, 40, 24}},
        {C::ExampleLabel, R::Label, utf8(shop_texts::kInputExample), {8, 48, 424, 56}},
        {C::ProgressBar, R::ProgressBar, "", {440, 64, 136, 24}, false},
        {C::LinksLabel, R::Label, utf8(shop_texts::kLinksLabel), {8, 112, 112, 24}},
        {C::CountLabel, R::Label, "", {136, 112, 256, 24}},
        {C::ClearButton, R::PushButton, utf8(shop_texts::kClearCaption), {400, 104, 48, 32}},
        {C::AcceptButton, R::PushButton, utf8(shop_texts::kAcceptCaption), {480, 104, 88, 32}},
        // The user cannot type into the list.
        {C::LinkBox, R::ListBox, "", {8, 140, 568, 300}, true, false},
    };
    return list;
}

}  // namespace

// The defaults: a fixed 591 by 475 client area.
DialogFrame shop_link_window_frame() { return {}; }

std::string shop_link_window_title() { return gbk_to_utf8(shop_texts::kWindowTitle); }

const std::vector<ShopControlPlan>& shop_link_window_controls() {
    static const std::vector<ShopControlPlan> controls = build_controls();
    return controls;
}

const ShopControlPlan& shop_control_plan(ShopControl control) {
    for (const ShopControlPlan& s : shop_link_window_controls())
        if (s.control == control) return s;
    // All ten ShopControl values have a row, so the first row, the address label, comes back only
    // for a value outside the enum.
    return shop_link_window_controls().front();
}

}  // namespace qinghe::desktop
