// Tray, label clicks, start-up choices and the update rule.
#include <gtest/gtest.h>

#include "desktop/desktop_texts.h"
#include "desktop/label_clicks.h"
#include "desktop/start_up_steps.h"
#include "desktop/tray_rules.h"

namespace qinghe::desktop {
namespace {

// A double-click hides a visible window and brings back a hidden one. A right-click brings the
// window forward and shows the menu in either state. A left click does nothing.
TEST(TrayRules, ActionByEventAndWindowState) {
    struct Row {
        TrayEvent event;
        bool visible;
        TrayAction action;
    };
    const Row rows[] = {
        {TrayEvent::DoubleClick, true, TrayAction::HideWindow},
        {TrayEvent::DoubleClick, false, TrayAction::BringWindowForward},
        {TrayEvent::RightClick, true, TrayAction::BringWindowForwardAndShowMenu},
        {TrayEvent::RightClick, false, TrayAction::BringWindowForwardAndShowMenu},
        {TrayEvent::LeftClick, true, TrayAction::Nothing},
        {TrayEvent::LeftClick, false, TrayAction::Nothing},
    };
    // The event is cast to int because the enum class has no stream output for the failure
    // message.
    for (const Row& r : rows)
        EXPECT_EQ(tray_action(r.event, r.visible), r.action)
            << static_cast<int>(r.event) << r.visible;
}

// The picture panel picks its contact by hour: 8 through 17 give the day address, 0 to 7 and 18 to
// 23 the night one. The rows at 7/8 and 17/18 pin both edges.
TEST(LabelClicks, SupportContactByHour) {
    const std::string day = "tencent://message/?uin=10001&Site=qinghe&Menu=yes";
    const std::string night = "tencent://message/?uin=10002&Site=qinghe&Menu=yes";
    struct Row {
        int hour;
        // A reference into the two strings above, which outlive the rows.
        const std::string& address;
    };
    const Row rows[] = {{0, night}, {7, night},  {8, day},   {12, day},
                        {17, day},  {18, night}, {23, night}};
    for (const Row& r : rows)
        EXPECT_EQ(label_left_click(Control::PicturePanel, r.hour),
                  (ClickOutcome{ClickAction::OpenAddress, r.address}))
            << r.hour;
    // The two support links name their contact at any hour.
    EXPECT_EQ(label_left_click(Control::SupportLink1, 23).address, day);
    EXPECT_EQ(label_left_click(Control::SupportLink2, 12).address, night);
}

// The tips panel opens help and the group label shows the popup menu. The counter and favourites
// links open addresses carrying their query keys. The address label and a control that is no
// label, such as Start, give Nothing.
TEST(LabelClicks, WhatEachLabelDoes) {
    EXPECT_EQ(label_left_click(Control::TipsPanel, 9).action, ClickAction::OpenHelp);
    EXPECT_EQ(label_left_click(Control::GroupLabel, 9).action, ClickAction::ShowPopupMenu);
    EXPECT_NE(label_left_click(Control::CounterLabel, 9).address.find("sellerid="),
              std::string::npos);
    EXPECT_NE(label_left_click(Control::FavouritesLink, 9).address.find("ownerid="),
              std::string::npos);
    EXPECT_EQ(label_left_click(Control::AddressLabel, 9).action, ClickAction::Nothing);
    EXPECT_EQ(label_left_click(Control::StartButton, 9).action, ClickAction::Nothing);
}

// The current folder is kept unless it lies in an archive viewer's temporary folder, as in the
// third row, or is not GBK text; then the home folder is used. When home is not GBK either, the
// third argument is returned. The lower-case rar$x row is kept, so that match depends on case.
TEST(StartUp, SaveFolderDefault) {
    struct Row {
        const char* name;
        const char* current;
        const char* home;
        const char* expected;
    };
    const Row rows[] = {
        {"ordinary", "/home/u/tools", "/home/u", "/home/u/tools"},
        {"chinese", "C:\\青禾", "C:\\Users\\u", "C:\\青禾"},
        {"archive viewer", "C:\\Temp\\Rar$EXa0.123\\tool", "C:\\Users\\u", "C:\\Users\\u"},
        {"rar lower case is ordinary", "/tmp/rar$x", "/home/u", "/tmp/rar$x"},
        {"not gbk", "/home/u/\xF0\x9F\x98\x80", "/home/u", "/home/u"},
        {"home not gbk either", "/x/\xF0\x9F\x98\x80", "/home/\xF0\x9F\x98\x80", "/"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(default_save_folder(r.current, r.home, "/"), r.expected) << r.name;
}

// Claiming the single instance must come first. The pairwise loop rejects any step listed twice.
TEST(StartUp, TheGuardComesFirstAndEveryStepOnce) {
    const auto& steps = start_up_steps();
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.front(), StartStep::ClaimSingleInstance);
    for (size_t i = 0; i < steps.size(); ++i)
        for (size_t j = i + 1; j < steps.size(); ++j) EXPECT_NE(steps[i], steps[j]);
}

// Announced 8.1 or 7.9 gives no notice, while 8.2 and "9" with a trailing CRLF do. A difference in
// the eighth decimal place does not count as newer, but one in the seventh does. Text that does
// not start with a number, and empty text, give no notice.
TEST(UpdateRule, NewerVersionsOnly) {
    struct Row {
        const char* announced;
        bool notice;
    };
    const Row rows[] = {
        {"8.2", true},       {"9\r\n", true}, {"8.1", false},       {"8.10000001", false},
        {"8.1000002", true}, {"7.9", false},  {"version 9", false}, {"<html>404</html>", false},
        {"", false}};
    for (const Row& r : rows) EXPECT_EQ(update_announced(r.announced), r.notice) << r.announced;
}

}  // namespace
}  // namespace qinghe::desktop
