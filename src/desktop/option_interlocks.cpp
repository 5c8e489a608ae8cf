/*
 * Derives the option boxes' first state from the layout's checked flags and applies the click
 * interlocks to a copy of that state, which the caller receives back.
 */
#include "desktop/option_interlocks.h"

#include "desktop/main_window_layout.h"

namespace qinghe::desktop {

OptionState initial_option_state() {
    OptionState state;
    // Casts 0 to 6 to OptionBox, so the enum's values must run from zero through the seven boxes.
    for (int i = 0; i < kOptionBoxCount; ++i) {
        const auto box = static_cast<OptionBox>(i);
        state.set(box, control_plan(control_of(box)).checked);
    }
    // The radio buttons start enabled only when the export box starts checked, which the layout
    // makes true.
    state.package_kind_enabled = state.is_checked(OptionBox::ExportDataPackage);
    return state;
}

// Each case changes only other boxes and returns at once, so rules never chain. Example:
// unchecking smart save clears export and show title, disables the radios, and does not run the
// show-title rule.
OptionState after_option_click(OptionState state, OptionBox clicked) {
    const bool checked = state.is_checked(clicked);
    switch (clicked) {
        case OptionBox::ExportDataPackage:
            // A package needs the detail pictures.
            if (checked) state.set(OptionBox::DownloadDetailPictures, true);
            state.package_kind_enabled = checked;
            break;
        case OptionBox::DownloadDetailPictures:
            if (!checked) {
                state.set(OptionBox::ExportDataPackage, false);
                state.package_kind_enabled = false;
                state.set(OptionBox::RemoveHyperlinks, false);
            }
            break;
        case OptionBox::SmartCategorySave:
            // The package and the titles live in the smart layout's folders.
            if (!checked) {
                state.set(OptionBox::ExportDataPackage, false);
                state.package_kind_enabled = false;
                state.set(OptionBox::ShowItemTitle, false);
            }
            break;
        case OptionBox::ShowItemTitle:
            if (checked) state.set(OptionBox::SmartCategorySave, true);
            break;
        // Main pictures, other pictures and remove hyperlinks have no rule.
        default: break;
    }
    return state;
}

}  // namespace qinghe::desktop
