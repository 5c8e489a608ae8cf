// The window as data: what both front ends draw must fit the window, keep
// its input controls apart, and carry captions the program can show.
#include "desktop/main_window_layout.h"

#include <gtest/gtest.h>

#include <set>

#include "base/gbk.h"
#include "desktop/desktop_texts.h"

namespace qinghe::desktop {
namespace {

bool takes_input(ControlRole role) {
    return role != ControlRole::Label && role != ControlRole::StatusLine;
}

TEST(MainWindowLayout, EveryControlLiesInsideTheWindow) {
    const WindowFrame frame = main_window_frame();
    for (const ControlPlan& s : main_window_controls()) {
        EXPECT_GE(s.rect.left, 0) << s.caption;
        EXPECT_GE(s.rect.top, 0) << s.caption;
        EXPECT_GT(s.rect.width, 0) << s.caption;
        EXPECT_GT(s.rect.height, 0) << s.caption;
        EXPECT_LE(s.rect.left + s.rect.width, frame.width) << s.caption;
        EXPECT_LE(s.rect.top + s.rect.height, frame.height) << s.caption;
    }
}

TEST(MainWindowLayout, NoControlThatTakesInputCoversTheCentreOfAnother) {
    // Neighbours on the option row touch at their edges, as in the window
    // sellers know; a click in the middle of a control must still reach it.
    const auto& controls = main_window_controls();
    for (const ControlPlan& a : controls)
        for (const ControlPlan& b : controls) {
            if (&a == &b || !takes_input(a.role) || !takes_input(b.role)) continue;
            // The shop link button sits on the lower end of the tips panel.
            if (a.control == Control::TipsPanel && b.control == Control::ShopLinkButton) continue;
            EXPECT_FALSE(
                a.rect.contains(b.rect.left + b.rect.width / 2, b.rect.top + b.rect.height / 2))
                << a.caption << " covers " << b.caption;
        }
}

TEST(MainWindowLayout, EachNamedControlOnceAndFoundAtItsCentre) {
    std::set<Control> seen;
    for (const ControlPlan& s : main_window_controls()) {
        EXPECT_TRUE(seen.insert(s.control).second) << s.caption;
        if (!takes_input(s.role) || s.control == Control::TipsPanel) continue;
        EXPECT_EQ(control_at(s.rect.left + s.rect.width / 2, s.rect.top + s.rect.height / 2),
                  s.control)
            << s.caption;
    }
    EXPECT_EQ(control_at(0, 0), Control::None);
    EXPECT_EQ(control_at(-1, 200), Control::None);
}

TEST(MainWindowLayout, OptionBoxesMapBothWaysWithTheirCaptions) {
    struct Row {
        OptionBox box;
        std::string_view caption;
        bool checked;
    };
    const Row rows[] = {
        {OptionBox::DownloadMainPictures, "下载主图", true},
        {OptionBox::DownloadDetailPictures, "下载细节图", true},
        {OptionBox::DownloadOtherPictures, "下载其他图", true},
        {OptionBox::SmartCategorySave, "智能分类保存", true},
        {OptionBox::ShowItemTitle, "显示宝贝标题", false},
        {OptionBox::ExportDataPackage, "导出CSV数据包", true},
        {OptionBox::RemoveHyperlinks, "自动删除超链接", true},
    };
    for (const Row& r : rows) {
        const Control c = control_of(r.box);
        ASSERT_NE(c, Control::None);
        EXPECT_EQ(option_box_of(c), r.box);
        EXPECT_EQ(control_plan(c).role, ControlRole::CheckBox);
        EXPECT_EQ(control_plan(c).caption, r.caption);
        EXPECT_EQ(control_plan(c).checked, r.checked) << r.caption;
    }
    EXPECT_EQ(option_box_of(Control::StartButton), std::nullopt);
}

TEST(MainWindowLayout, ExactlyOneRadioButtonStartsChecked) {
    int checked = 0;
    for (const ControlPlan& s : main_window_controls())
        if (s.role == ControlRole::RadioButton && s.checked) ++checked;
    EXPECT_EQ(checked, 1);
    EXPECT_TRUE(control_plan(Control::CompositeRadio).checked);
}

TEST(MainWindowLayout, EveryCaptionIsTextGbkCanHold) {
    // The core receives captions and messages as GBK; a character outside it
    // would show as "?" on one front end and right on the other.
    for (const ControlPlan& s : main_window_controls()) {
        Text gbk;
        EXPECT_TRUE(utf8_to_gbk(s.caption, gbk)) << s.caption;
    }
    for (std::string_view t : {kWindowTitle, kTrayTip, kDuplicateMessage, kDuplicateCaption,
                               kUpdateMessage, kUnusableFolderMessage, kFolderPickerTitle}) {
        Text gbk;
        EXPECT_TRUE(utf8_to_gbk(t, gbk)) << t;
    }
}

}  // namespace
}  // namespace qinghe::desktop
