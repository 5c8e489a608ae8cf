/*
 * Builds the main window's controls once as a static list in creation order and answers lookups on
 * it. build_controls appends each plan through a lambda that returns the stored element, so extra
 * fields are set on the copy kept in the list. main_window_controls builds the list on its first
 * call and hands out that same vector afterwards; control_plan and control_at search it.
 * kOptionControls pairs the seven option boxes with their check boxes so that each can be found
 * from the other.
 */
#include "desktop/main_window_layout.h"

#include "desktop/desktop_texts.h"

namespace qinghe::desktop {

namespace {

std::string utf8(std::string_view text) { return std::string(text); }

// Sets only control, role, caption and rect; every other field keeps the ControlPlan default:
// unchecked, enabled, no wrap, Default colour and the window's font.
ControlPlan plan(Control control, ControlRole role, std::string caption, Rect rect) {
    ControlPlan s;
    s.control = control;
    s.role = role;
    s.caption = std::move(caption);
    s.rect = rect;
    return s;
}

// Every option check box sits on the row at top 325 with height 24; only the left edge, the width
// and the first checked state differ.
ControlPlan option(Control control, std::string_view caption, int left, int width, bool checked) {
    ControlPlan s = plan(control, ControlRole::CheckBox, utf8(caption), {left, 325, width, 24});
    s.checked = checked;
    return s;
}

std::vector<ControlPlan> build_controls() {
    using R = ControlRole;
    using C = Control;
    std::vector<ControlPlan> list;
    // The returned reference points into the vector, which emplace_back may move, so a held
    // reference such as tips, folder or files is used only before the next add.
    auto add = [&list](ControlPlan s) -> ControlPlan& { return list.emplace_back(std::move(s)); };

    add(plan(C::AddressBox, R::AddressBox, utf8(kAddressPlaceholder), {72, 3, 816, 309})).colour =
        BoxColour::White;
    add(plan(C::AddressLabel, R::Label, utf8(kAddressLabel), {8, 145, 88, 24}));
    ControlPlan& tips =
        add(plan(C::TipsPanel, R::ClickLabel, utf8(kTipsText), {904, 12, 147, 278}));
    tips.word_wrap = true;
    tips.font_pixel_size = 11;  // the four tips fit the panel above the shop link button
    add(plan(C::ShopLinkButton, R::PushButton, utf8(kShopLinkButton), {920, 272, 120, 32}));

    add(option(C::MainPicturesBox, kMainPicturesBox, 16, 88, true));
    add(option(C::DetailPicturesBox, kDetailPicturesBox, 111, 98, true));
    add(option(C::OtherPicturesBox, kOtherPicturesBox, 220, 100, true));
    add(option(C::SmartSaveBox, kSmartSaveBox, 334, 113, true));
    add(option(C::ShowTitleBox, kShowTitleBox, 448, 112, false));
    add(option(C::ExportPackageBox, kExportPackageBox, 568, 116, true));
    add(plan(C::IndependentRadio, R::RadioButton, utf8(kIndependentRadio), {676, 325, 80, 24}));
    // Only the composite radio starts checked, so a fresh window offers the composite package
    // kind.
    add(plan(C::CompositeRadio, R::RadioButton, utf8(kCompositeRadio), {748, 329, 72, 16}))
        .checked = true;
    add(option(C::RemoveLinksBox, kRemoveLinksBox, 827, 128, true));

    add(plan(C::SaveFolderLabel, R::Label, utf8(kSaveFolderLabel), {8, 358, 88, 24}));
    // The folder box starts with an empty caption; it is disabled yet keeps a white base through
    // its colour.
    ControlPlan& folder = add(plan(C::SaveFolderBox, R::FolderBox, "", {72, 358, 512, 24}));
    folder.enabled = false;
    folder.colour = BoxColour::White;
    add(plan(C::BrowseButton, R::PushButton, utf8(kBrowseButton), {592, 358, 56, 24}));
    add(plan(C::OpenFolderButton, R::PushButton, utf8(kOpenFolderButton), {656, 358, 72, 24}));

    add(plan(C::PicturePanel, R::PicturePanel, "", {736, 358, 320, 233}));

    add(plan(C::StyleSheetLabel, R::Label, utf8(kStyleSheetLabel), {15, 405, 64, 24}));
    add(plan(C::StyleSheetBox, R::ListBox, "", {72, 388, 656, 58})).colour = BoxColour::Grey;
    add(plan(C::SiteLabel, R::Label, utf8(kSiteLabel), {584, 449, 144, 24}));

    add(plan(C::FileListLabel, R::Label, utf8(kFileListLabel), {8, 501, 88, 24}));
    ControlPlan& files = add(plan(C::FileListBox, R::ListBox, "", {72, 453, 488, 120}));
    files.colour = BoxColour::Grey;
    files.word_wrap = true;

    add(plan(C::StartButton, R::PushButton, utf8(kStartButton), {579, 479, 145, 40}));
    // The counter's caption is the engine's resting text (kCounterRestingText),
    // which the engine also writes back after a batch.
    add(plan(C::CounterLabel, R::ClickLabel, "", {565, 533, 168, 49})).word_wrap = true;

    add(plan(C::ProgressBar, R::ProgressBar, "", {16, 582, 704, 9}));
    add(plan(C::StatusLine, R::StatusLine, utf8(kWelcomeStatus), {16, 599, 456, 16}));

    add(plan(C::GroupLabel, R::ClickLabel, utf8(kGroupLabel), {481, 599, 167, 16}));
    add(plan(C::SupportLink1, R::Hyperlink, utf8(kSupportLink1), {657, 595, 100, 24}));
    add(plan(C::SupportLink2, R::Hyperlink, utf8(kSupportLink2), {769, 595, 100, 24}));
    add(plan(C::FavouritesLink, R::Hyperlink, utf8(kFavouritesLink), {888, 599, 153, 16}));
    return list;
}

struct OptionControl {
    OptionBox box;
    Control control;
};

// Seven rows, one for each OptionBox; initial_option_state reaches every box's first checked state
// through this table.
constexpr OptionControl kOptionControls[] = {
    {OptionBox::DownloadMainPictures, Control::MainPicturesBox},
    {OptionBox::DownloadDetailPictures, Control::DetailPicturesBox},
    {OptionBox::DownloadOtherPictures, Control::OtherPicturesBox},
    {OptionBox::SmartCategorySave, Control::SmartSaveBox},
    {OptionBox::ShowItemTitle, Control::ShowTitleBox},
    {OptionBox::ExportDataPackage, Control::ExportPackageBox},
    {OptionBox::RemoveHyperlinks, Control::RemoveLinksBox},
};

}  // namespace

// The defaults: left 50, top 50, a fixed 1068 by 648 client area.
WindowFrame main_window_frame() { return {}; }

const std::vector<ControlPlan>& main_window_controls() {
    // A function-local static, so the list is built once on the first call and every later
    // reference into it stays valid.
    static const std::vector<ControlPlan> controls = build_controls();
    return controls;
}

// Searches in creation order. A control without a row, such as Control::None, gets a default plan:
// Label role, empty caption, zero rect, unchecked.
const ControlPlan& control_plan(Control control) {
    for (const ControlPlan& s : main_window_controls())
        if (s.control == control) return s;
    static const ControlPlan none;
    return none;
}

// Controls outside the seven option boxes, the radio buttons for one, give no option box.
std::optional<OptionBox> option_box_of(Control control) {
    for (const OptionControl& o : kOptionControls)
        if (o.control == control) return o.box;
    return std::nullopt;
}

// Control::None when the box has no row in the table.
Control control_of(OptionBox box) {
    for (const OptionControl& o : kOptionControls)
        if (o.box == box) return o.control;
    return Control::None;
}

Control control_at(int x, int y) {
    // A control made later lies on top of one made earlier.
    const auto& controls = main_window_controls();
    // Walking backwards makes the later of two overlapping controls win. Example: (80, 150) lies
    // in both the address label and the address box; the label is skipped, so AddressBox is
    // returned. Rect::contains leaves out the right and bottom edges, so (600, 582) misses the
    // counter (533 + 49) and falls in the progress bar.
    for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
        if (it->role == ControlRole::Label || it->role == ControlRole::StatusLine) continue;
        if (it->rect.contains(x, y)) return it->control;
    }
    return Control::None;
}

}  // namespace qinghe::desktop
