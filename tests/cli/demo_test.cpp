// qinghe-taotu-cli --demo: the bundled shop harvested into a fresh folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "demo/fake_market.h"
#include "support/file_bytes.h"
#include "support/gbk_literal.h"
#include "support/native_names.h"
#include "support/test_platform.h"

namespace {

namespace fs = std::filesystem;
using qinghe::test_support::file_bytes;

// The fixed temporary folder is removed first, so a leftover batch of an earlier failed run cannot
// be taken for this one.
TEST(DemoCommand, HarvestsTheBundledShopIntoTheSaveFolder) {
    const fs::path save = fs::temp_directory_path() / "qinghe-demo-test";
    fs::remove_all(save);
    fs::create_directories(save);
    // An empty file stands as standard input.
    std::ofstream(save / "in.txt").close();
    ASSERT_EQ(qinghe::test_support::run_program(
                  QINGHE_CLI_PATH, {"--demo", "--no-export", "--save", save.string()}, {},
                  save / "in.txt", save / "out.txt", save / "err.txt"),
              0)
        << file_bytes(save / "out.txt") << file_bytes(save / "err.txt");

    fs::path batch;
    // The save folder also holds in.txt, out.txt and err.txt, so only directories count; if
    // several existed, the last one listed would win.
    for (const auto& entry : fs::directory_iterator(save)) {
        if (entry.is_directory()) batch = entry.path();
    }
    ASSERT_FALSE(batch.empty());
    // The folder name carries the count of addresses harvested, three for the demo's three items.
    EXPECT_NE(qinghe::test_support::utf8_string(batch.filename()).find("共淘图3个地址"),
              std::string::npos);

    const auto& items = qinghe::demo::demo_items();
    const fs::path taobao = batch / qinghe::test_support::u8path("1001_青禾淘图");
    const fs::path tmall = batch / qinghe::test_support::u8path("2002_青禾淘图");
    // The record file holds the GBK title, CR LF, then the item's address with no line end after
    // it.
    EXPECT_EQ(
        file_bytes(taobao / qinghe::test_support::u8path("淘图记录.txt")),
        qinghe::test_support::gbk("青禾演示 纯棉圆领T恤 夏季新款") + "\r\n" + items[0].address);
    // The second main picture is saved as 2.png; tiny_picture rebuilds the bytes the demo served
    // for that address.
    const std::string picture = items[0].main_pictures[1];
    EXPECT_EQ(file_bytes(taobao / qinghe::test_support::u8path("主图及属性图") / "2.png"),
              qinghe::demo::tiny_picture("png", picture));
    EXPECT_TRUE(fs::exists(taobao / qinghe::test_support::u8path("宝贝描述") /
                           qinghe::test_support::u8path("详情.html")));
    EXPECT_TRUE(fs::exists(taobao / qinghe::test_support::u8path("其他图片") / "2.png"));
    EXPECT_TRUE(fs::exists(tmall / qinghe::test_support::u8path("宝贝描述") / "B1.jpg"));
    EXPECT_TRUE(fs::exists(tmall / qinghe::test_support::u8path("其他图片") / "3.jpg"));

    // The 1688 item has no id: its folder is named by the date and time.
    int ali_folders = 0;
    // The third item's folder is found by elimination: any folder with the shared suffix that is
    // neither id-named folder.
    for (const auto& entry : fs::directory_iterator(batch)) {
        const std::string name = qinghe::test_support::utf8_string(entry.path().filename());
        if (name != "1001_青禾淘图" && name != "2002_青禾淘图" && name.ends_with("_青禾淘图")) {
            ali_folders += 1;
            EXPECT_TRUE(
                fs::exists(entry.path() / qinghe::test_support::u8path("宝贝描述") / "B1.jpg"));
            EXPECT_TRUE(
                fs::exists(entry.path() / qinghe::test_support::u8path("宝贝描述") / "A10.jpg"));
        }
    }
    EXPECT_EQ(ali_folders, 1);
    // Reached only when every ASSERT passed; otherwise the remove_all at the start of the next run
    // clears it.
    fs::remove_all(save);
}

}  // namespace
