// The main window as data: every control with its role, caption, place,
// size and first state. Both front ends build their window from this list,
// in this order (which is also the order of the keyboard focus).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "window/job_options.h"

namespace qinghe::desktop {

struct Rect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    bool contains(int x, int y) const {
        return x >= left && x < left + width && y >= top && y < top + height;
    }
    bool operator==(const Rect&) const = default;
};

// What a control is, which decides the native widget a front end makes.
enum class ControlRole {
    AddressBox,   // multi-line edit box, both scroll bars, placeholder, drop target
    Label,        // static text
    ClickLabel,   // static text that reports clicks (the tips panel, counter, group label)
    Hyperlink,    // blue, underlined, pointing hand; opens an address
    CheckBox,     // one of the option boxes
    RadioButton,  // one of the two package kinds; the two form one group
    PushButton,
    FolderBox,     // single-line edit box, read-only (disabled) with a white base
    PicturePanel,  // the support picture, pointing hand
    ListBox,       // multi-line edit box with a vertical scroll bar, grey, read-only by use
    ProgressBar,   // 0..100, no text
    StatusLine,
};

// The controls a front end needs to find again; labels are unnamed.
enum class Control {
    None,
    AddressBox,
    AddressLabel,
    TipsPanel,
    ShopLinkButton,
    MainPicturesBox,
    DetailPicturesBox,
    OtherPicturesBox,
    SmartSaveBox,
    ShowTitleBox,
    ExportPackageBox,
    IndependentRadio,
    CompositeRadio,
    RemoveLinksBox,
    SaveFolderLabel,
    SaveFolderBox,
    BrowseButton,
    OpenFolderButton,
    PicturePanel,
    StyleSheetLabel,
    StyleSheetBox,
    SiteLabel,
    FileListLabel,
    FileListBox,
    StartButton,
    CounterLabel,
    ProgressBar,
    StatusLine,
    GroupLabel,
    SupportLink1,
    SupportLink2,
    FavouritesLink,
};

enum class BoxColour { Default, White, Grey };

struct ControlPlan {
    Control control = Control::None;
    ControlRole role = ControlRole::Label;
    std::string caption;  // UTF-8; lines end in LF
    Rect rect;
    bool checked = false;  // check boxes and radio buttons
    bool enabled = true;
    bool word_wrap = false;
    BoxColour colour = BoxColour::Default;
    int font_pixel_size = 0;  // 0: the window's font
};

struct WindowFrame {
    int left = 50;
    int top = 50;
    int width = 1068;  // client area, fixed
    int height = 648;
};

WindowFrame main_window_frame();
// Every control in creation order.
const std::vector<ControlPlan>& main_window_controls();
const ControlPlan& control_plan(Control control);

// The option box a control is, if any.
std::optional<OptionBox> option_box_of(Control control);
Control control_of(OptionBox box);

// The control whose rectangle holds the point of the client area, among
// those that receive mouse input (plain labels do not count), the one made
// last where two overlap; Control::None when none.
Control control_at(int x, int y);

}  // namespace qinghe::desktop
