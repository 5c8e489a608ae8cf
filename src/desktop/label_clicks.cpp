/*
 * Maps a left click on each clickable control to an action and, for the link-like controls, the
 * address to open. Only the picture panel's result depends on the hour, through
 * support_contact_at_hour.
 */
#include "desktop/label_clicks.h"

#include "desktop/desktop_texts.h"

namespace qinghe::desktop {

namespace {
ClickOutcome open(std::string address) { return {ClickAction::OpenAddress, std::move(address)}; }
}  // namespace

ClickOutcome label_left_click(Control control, int hour) {
    switch (control) {
        case Control::TipsPanel: return {ClickAction::OpenHelp, {}};
        case Control::PicturePanel: return open(messenger_address(support_contact_at_hour(hour)));
        case Control::CounterLabel: return open(std::string(kMakerFavouritesPage));
        case Control::GroupLabel: return {ClickAction::ShowPopupMenu, {}};
        case Control::SupportLink1: return open(messenger_address(kDayContact));
        case Control::SupportLink2: return open(messenger_address(kNightContact));
        case Control::FavouritesLink: return open(std::string(kShopFavouritesLink));
        // Any other control gets the default outcome: Nothing with an empty address.
        default: return {};
    }
}

}  // namespace qinghe::desktop
