// The popup menu, the batch entries and where the menus open.
#include "desktop/menus.h"

#include <gtest/gtest.h>

#include "desktop/desktop_texts.h"

namespace qinghe::desktop {
namespace {

// Captions are joined with "|" and each separator shows as "-", so a single string check covers
// both the order and where the separators fall.
TEST(Menus, PopupMenuInOrderWithWellPlacedSeparators) {
    std::string shown;
    const auto& entries = popup_menu_entries();
    for (const MenuEntry& e : entries)
        shown += e.is_separator() ? "-|" : std::string(e.caption) + "|";
    EXPECT_EQ(
        shown,
        "打开作者淘宝店|收藏作者淘宝店|收藏客服淘宝店|-|打开官方网站|下载新版本|-|使用帮助|浏览器助手|"
        "导入浏览器Cookie文件|关闭程序|");
    // Empty is ruled out first because front() and back() on an empty list would be undefined.
    ASSERT_FALSE(entries.empty());
    EXPECT_FALSE(entries.front().is_separator());
    EXPECT_FALSE(entries.back().is_separator());
    // Separators may not open or close the menu, and no two may stand together.
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_FALSE(entries[i].is_separator() && entries[i - 1].is_separator());
}

TEST(Menus, EveryEntryThatOpensAnAddressHasOne) {
    for (const MenuEntry& e : popup_menu_entries()) {
        if (e.command != MenuCommand::OpenAddress) continue;
        EXPECT_TRUE(e.address.starts_with("http://") || e.address.starts_with("https://"))
            << e.caption;
    }
}

// Stop is enabled exactly when a batch runs. Retry is enabled only when a failed list exists and
// no batch runs, as the last row shows.
TEST(Menus, BatchEntriesByBatchStateAndFailedList) {
    struct Row {
        bool running;
        bool failed_list;
        bool stop_enabled;
        bool retry_enabled;
    };
    const Row rows[] = {
        {false, false, false, false},
        {false, true, false, true},
        {true, false, true, false},
        {true, true, true, false},  // no retry into a running batch
    };
    for (const Row& r : rows) {
        const auto entries = batch_menu_entries(r.running, r.failed_list);
        // There are always two entries in the same order whatever the state; only their enabled
        // flags change.
        ASSERT_EQ(entries.size(), 2u);
        EXPECT_EQ(entries[0].caption, "停止下载");
        EXPECT_EQ(entries[0].command, MenuCommand::StopDownload);
        EXPECT_EQ(entries[0].enabled, r.stop_enabled) << r.running << r.failed_list;
        EXPECT_EQ(entries[1].caption, "重试失败的地址");
        EXPECT_EQ(entries[1].command, MenuCommand::RetryFailed);
        EXPECT_EQ(entries[1].enabled, r.retry_enabled) << r.running << r.failed_list;
    }
}

TEST(Menus, WhereTheMenusOpen) {
    // The popup opens 3 pixels right of and below the point given. The tray menu, 150 wide, starts
    // at 600 - 150 - 5 = 445 across and 500 - 5 = 495 down.
    EXPECT_EQ(popup_menu_origin({100, 200}), (Point{103, 203}));
    // From the tray: top-right corner 5 pixels left of and above the mouse.
    EXPECT_EQ(tray_menu_origin({600, 500}, 150), (Point{445, 495}));
}

}  // namespace
}  // namespace qinghe::desktop
