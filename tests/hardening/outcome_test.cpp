// The headless runner's honest outcome, end to end against a loopback
// server: what is not a picture is not saved, a passing failure is tried
// again and a lasting one is not, the report and the failed list say what
// failed, and running the failed list again saves exactly that.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "base/encoding.h"
#include "demo/loopback_server.h"
#include "hardening/cli_process.h"
#include "support/native_names.h"

namespace qinghe::hardening {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPictureHost = "pics.example.com";
constexpr const char* kItemHost = "shop.example.com";

std::string jpeg(const std::string& tag) { return std::string("\xFF\xD8\xFF\xE0", 4) + tag; }
std::string gbk(const std::string& utf8) { return convert_encoding(utf8, "UTF-8", "GBK"); }
std::string picture(const std::string& name) {
    return "http://" + std::string(kPictureHost) + "/" + name;
}
const std::string kItem = "http://" + std::string(kItemHost) + "/item.htm?id=7";

class OutcomeRun : public ::testing::Test {
protected:
    void SetUp() override {
        // Until fixed: page.jpg is a login page, gone.jpg and the item page
        // are missing; flaky.jpg is busy once, whenever it is first asked for.
        m_server.server().Get(R"(/(\w+)\.(jpg|htm))", [this](const httplib::Request& request,
                                                             httplib::Response& response) {
            const std::string name = request.matches[1];
            {
                std::lock_guard lock(m_mutex);
                m_requests.push_back(request.path);
            }
            if (name == "flaky" && m_flaky_requests++ == 0) {
                response.status = 503;
                response.set_content("busy", "text/plain");
            } else if (!m_fixed && name == "page") {
                response.set_content("<html><body>please log in</body></html>", "text/html");
            } else if (!m_fixed && (name == "gone" || name == "item")) {
                response.status = 404;
                response.set_content("<html><body>not found</body></html>", "text/html");
            } else if (name == "item") {
                response.set_content("<html><title>item</title></html>", "text/html");
            } else {
                response.set_content(jpeg(name), "image/jpeg");
            }
        });
        ASSERT_TRUE(m_server.start());
        fs::create_directory(m_folder.path() / "save");
    }

    // Runs the runner on the list file; the batch folder it made.
    fs::path run(const fs::path& list, int expected_status) {
        const std::string port = std::to_string(m_server.port());
        const std::vector<std::string> arguments{
            "--save",       (m_folder.path() / "save").string(),
            "--connect-to", std::string(kPictureHost) + ":80:127.0.0.1:" + port,
            "--connect-to", std::string(kItemHost) + ":80:127.0.0.1:" + port,
            list.string()};
        const std::set<fs::path> before = batch_folders();
        CliProcess runner(cli_path(), arguments, m_folder.path() / "runner.log", m_folder.path());
        const ChildResult result = runner.wait(60s);
        m_log = test_support::terminal_output(file_bytes(m_folder.path() / "runner.log"));
        EXPECT_TRUE(result.exited && result.exit_status == expected_status)
            << "status " << result.exit_status << "\n"
            << m_log;
        std::set<fs::path> made;
        for (const fs::path& folder : batch_folders()) {
            if (!before.count(folder)) made.insert(folder);
        }
        EXPECT_EQ(made.size(), 1u);
        return made.empty() ? fs::path() : *made.begin();
    }

    std::set<fs::path> batch_folders() const {
        std::set<fs::path> folders;
        for (const auto& entry : fs::directory_iterator(m_folder.path() / "save"))
            folders.insert(entry.path());
        return folders;
    }

    // How often each path was asked for since the last call.
    std::map<std::string, int> count_requests() {
        std::lock_guard lock(m_mutex);
        std::map<std::string, int> counts;
        for (const std::string& path : m_requests) counts[path] += 1;
        m_requests.clear();
        return counts;
    }

    demo::LoopbackServer m_server;
    TemporaryFolder m_folder;
    std::string m_log;
    std::atomic<bool> m_fixed{false};
    std::atomic<int> m_flaky_requests{0};
    std::mutex m_mutex;
    std::vector<std::string> m_requests;
};

TEST_F(OutcomeRun, FailuresAreReportedAndTheFailedListRunAgainSavesExactlyThem) {
    const std::vector<std::string> addresses = {picture("ok.jpg"), picture("page.jpg"),
                                                picture("flaky.jpg"), picture("gone.jpg"), kItem};
    std::string list;
    for (const std::string& a : addresses) list += a + "\n";
    std::ofstream(m_folder.path() / "addresses.txt", std::ios::binary) << list;

    const fs::path first = run(m_folder.path() / "addresses.txt", 1);
    // The busy picture was asked for twice, the missing one and the page once.
    const std::map<std::string, int> asked = count_requests();
    EXPECT_EQ(asked.at("/flaky.jpg"), 2);
    EXPECT_EQ(asked.at("/gone.jpg"), 1);
    EXPECT_EQ(asked.at("/page.jpg"), 1);
    EXPECT_EQ(file_bytes(first / "ok.jpg"), jpeg("ok"));
    EXPECT_EQ(file_bytes(first / "flaky.jpg"), jpeg("flaky"));
    EXPECT_FALSE(fs::exists(first / "page.jpg"));
    EXPECT_FALSE(fs::exists(first / "gone.jpg"));
    EXPECT_EQ(file_bytes(first / qinghe::test_support::u8path("淘图报告.csv")),
              gbk("序号,类型,地址,图片地址,结果,原因,文件\r\n"
                  "1,图片," +
                  picture("ok.jpg") + "," + picture("ok.jpg") +
                  ",已保存,,ok.jpg\r\n"
                  "2,图片," +
                  picture("page.jpg") + "," + picture("page.jpg") +
                  ",失败,不是图片,page.jpg\r\n"
                  "3,图片," +
                  picture("flaky.jpg") + "," + picture("flaky.jpg") +
                  ",已保存,,flaky.jpg\r\n"
                  "4,图片," +
                  picture("gone.jpg") + "," + picture("gone.jpg") +
                  ",失败,HTTP状态404,gone.jpg\r\n"
                  "5,宝贝," +
                  kItem + ",,失败,HTTP状态404,\r\n"));
    EXPECT_EQ(file_bytes(first / qinghe::test_support::u8path("失败地址.txt")),
              picture("page.jpg") + "\r\n" + picture("gone.jpg") + "\r\n" + kItem + "\r\n");
    EXPECT_NE(m_log.find("共5个地址（宝贝1个），地址失败1个；图片新保存2个，已存在0个，失败2个\n"),
              std::string::npos)
        << m_log;

    // The server is fixed: the failed list alone, run again, fetches and
    // saves exactly what failed, and nothing fails any more.
    m_fixed = true;
    const fs::path second = run(first / qinghe::test_support::u8path("失败地址.txt"), 0);
    std::vector<std::string> asked_again;
    for (const auto& [path, count] : count_requests()) asked_again.push_back(path);
    EXPECT_EQ(asked_again, (std::vector<std::string>{"/gone.jpg", "/item.htm", "/page.jpg"}));
    EXPECT_EQ(file_bytes(second / "page.jpg"), jpeg("page"));
    EXPECT_EQ(file_bytes(second / "gone.jpg"), jpeg("gone"));
    EXPECT_FALSE(fs::exists(second / qinghe::test_support::u8path("淘图报告.csv")));
    EXPECT_FALSE(fs::exists(second / qinghe::test_support::u8path("失败地址.txt")));
}

}  // namespace
}  // namespace qinghe::hardening
