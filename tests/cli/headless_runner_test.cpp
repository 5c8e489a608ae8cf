// qinghe-taotu-cli as scripts use it: flags, exit statuses, the terminal
// output and the files a batch leaves on disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "base/console.h"
#include "base/encoding.h"
#include "cli/headless_runner.h"
#include "demo/loopback_server.h"
#include "support/file_bytes.h"
#include "support/gbk_literal.h"
#include "support/native_names.h"
#include "support/terminal_output.h"
#include "support/test_platform.h"

namespace {

namespace fs = std::filesystem;
using qinghe::demo::LoopbackServer;
using qinghe::test_support::file_bytes;
using qinghe::test_support::gbk;

// Binary mode writes the bytes unchanged, so the CR LF and LF cases reach the program as built, on
// Windows too.
void write_all(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// raw_out keeps the program's bytes for the charset test; out and err go through terminal_output,
// and the other tests compare them with UTF-8 literals.
struct Outcome {
    int status = -1;
    std::string raw_out;  // the bytes as written
    std::string out;
    std::string err;
};

class Cli : public ::testing::Test {
protected:
    // A fresh folder per test; its empty save folder is what the refusal tests check stays empty.
    void SetUp() override {
        root = qinghe::test_support::make_temporary_folder("qinghe-cli");
        ASSERT_FALSE(root.empty());
        fs::create_directory(root / "save");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(root, ec);
    }

    // Runs the program in the folder cwd with the arguments and the bytes
    // on standard input.
    Outcome run(const std::vector<std::string>& args, const std::string& input = "",
                const fs::path& cwd = {}) {
        // The input is rewritten on each run, so one run's standard input never reaches the next.
        write_all(root / "stdin", input);
        Outcome outcome;
        outcome.status =
            qinghe::test_support::run_program(QINGHE_CLI_PATH, args, cwd.empty() ? root : cwd,
                                              root / "stdin", root / "stdout", root / "stderr");
        outcome.raw_out = file_bytes(root / "stdout");
        outcome.out = qinghe::test_support::terminal_output(outcome.raw_out);
        outcome.err = qinghe::test_support::terminal_output(file_bytes(root / "stderr"));
        return outcome;
    }

    // The one batch folder made in folder.
    fs::path batch_folder(const fs::path& folder) const {
        // EXPECT rather than ASSERT lets the caller's checks go on; with no batch the empty path
        // makes those checks fail as well.
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (entry.is_directory()) found.push_back(entry.path());
        }
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? fs::path() : found.front();
    }

    fs::path root;
};

// Each case is converted to the program's address text: LF becomes CR LF, an existing CR LF stays,
// UTF-8 turns into GBK, GBK bytes pass through and a leading UTF-8 byte order mark is dropped.
TEST(AddressList, ReadsGbkOrUtf8AndEndsLinesInCrLf) {
    const std::string gbk_picture = gbk("图片");  // its GBK bytes are valid UTF-8 by chance
    struct Case {
        std::string in;
        std::string out;
    };
    // Two worked cases: "\n\na" keeps both empty lines as "\r\n\r\na", and empty input converts to
    // empty output.
    const Case cases[] = {
        {"a.jpg\nb.jpg\n", "a.jpg\r\nb.jpg\r\n"},
        {"a.jpg\r\nb.jpg", "a.jpg\r\nb.jpg"},
        {"\n\na", "\r\n\r\na"},
        {"宝贝.jpg\n", gbk("宝贝.jpg") + "\r\n"},
        {"\xEF\xBB\xBF"
         "a.jpg",
         "a.jpg"},  // the UTF-8 byte order mark goes
        {gbk("宝贝.jpg"), gbk("宝贝.jpg")},
        {gbk_picture + ".jpg", gbk_picture + ".jpg"},
        {"\xA2\xAC", "\xA2\xAC"},  // raw bytes that are not UTF-8: kept as GBK bytes
        {"a\0b", "a"},
        {"", ""},
    };
    for (const Case& c : cases) {
        // The preset value shows that the empty case really writes an empty result.
        qinghe::Text out = "unchanged";
        ASSERT_TRUE(qinghe::address_list_from_bytes(c.in, out)) << c.in;
        EXPECT_EQ(out, c.out) << c.in;
    }
    qinghe::Text out;
    // UTF-8 of a character GBK lacks (U+2603), whose bytes are no GBK either.
    EXPECT_FALSE(qinghe::address_list_from_bytes("☃\n", out));
}

// Each entry is looked for as a substring of the converted help text, so "independent" and
// "composite" only need to appear somewhere.
TEST_F(Cli, HelpNamesEveryFlag) {
    const Outcome outcome = run({"--help"});
    EXPECT_EQ(outcome.status, 0);
    const char* const flags[] = {"--save DIR",
                                 "--no-main",
                                 "--no-detail",
                                 "--no-other",
                                 "--flat",
                                 "--show-title",
                                 "--no-export",
                                 "--package",
                                 "independent",
                                 "composite",
                                 "--keep-links",
                                 "--connect-to HOST:PORT:ADDR:PORT",
                                 "--stall-seconds N",
                                 "--max-body-bytes N",
                                 "--parallel N",
                                 "--retries N",
                                 "--verbose",
                                 "--help",
                                 "--demo",
                                 "--shop",
                                 "FILE|-"};
    for (const char* flag : flags) {
        EXPECT_NE(outcome.out.find(flag), std::string::npos) << flag;
    }
}

// Checks raw_out, the bytes before terminal_output converts them.
TEST_F(Cli, RedirectedOutputIsInTheSystemsCharacterSetAndLineEnds) {
    // UTF-8 with LF on Linux; the program's GBK with CR LF on Windows.
    const Outcome outcome = run({"--help"});
    ASSERT_EQ(outcome.status, 0);
    const std::string charset = qinghe::redirected_output_charset();
    // The program's name in the redirected charset; an empty result means the conversion failed,
    // which would make the find below meaningless.
    const std::string name = qinghe::convert_encoding("青禾淘图", "UTF-8", charset);
    ASSERT_FALSE(name.empty());
    EXPECT_NE(outcome.raw_out.find("Runs one batch of " + name + " without a window"),
              std::string::npos);
    const std::string line_end = charset == "UTF-8" ? "\n" : "\r\n";
    EXPECT_NE(outcome.raw_out.find("show this text" + line_end), std::string::npos);
    // Counts every LF and how many are the end of a full line_end. With LF the comparison is the
    // LF itself; with CR LF a CR must come before it. The check at + 1 >= size keeps the
    // subtraction from wrapping when an LF is the first byte: an LF at 0 with CR LF gives 1 < 2,
    // so that line is not proper.
    size_t lines = 0, proper = 0;
    for (size_t at = outcome.raw_out.find('\n'); at != std::string::npos;
         at = outcome.raw_out.find('\n', at + 1)) {
        ++lines;
        if (at + 1 >= line_end.size() &&
            outcome.raw_out.compare(at + 1 - line_end.size(), line_end.size(), line_end) == 0) {
            ++proper;
        }
    }
    // Over 20 lines shows the whole multi-line help was checked, not a single line.
    EXPECT_GT(lines, 20u);
    EXPECT_EQ(proper, lines);
}

TEST_F(Cli, WrongArgumentsExitWithTwoAndTouchNothing) {
    write_all(root / "list.txt", "http://a.example/x.jpg\n");
    // Among the cases: the --parallel values 0 and 17 lie outside its range, as do the --retries
    // values 6 and -1. There are also two list files, a list that is missing, a --save folder that
    // does not exist, and a --save that names a file.
    const std::vector<std::vector<std::string>> cases = {
        {"--bogus"},
        {"--package", "both"},
        {"--package"},
        {"--save"},
        {"--connect-to", "a.example:80"},
        {"--stall-seconds", "0"},
        {"--max-body-bytes", "-5"},
        {"--parallel", "0"},
        {"--parallel", "17"},
        {"--retries", "6"},
        {"--retries", "-1"},
        {"list.txt", "list.txt"},
        {"missing-list.txt"},
        {"--save", "no/such/folder", "list.txt"},
        {"--save", "list.txt", "list.txt"},
    };
    for (const auto& args : cases) {
        const Outcome outcome = run(args);
        // args[0] only labels the case, and several cases share the same first argument.
        EXPECT_EQ(outcome.status, 2) << args[0];
        EXPECT_FALSE(outcome.err.empty()) << args[0];
        EXPECT_TRUE(fs::is_empty(root / "save")) << args[0];
    }
}

TEST_F(Cli, ARefusedStartPrintsTheMessageAndExitsWithTwo) {
    struct Case {
        std::vector<std::string> args;
        std::string input;
        std::string message;
    };
    const Case cases[] = {
        {{"--save", "save"}, "no address here\n", "信息：宝贝链接还未输入！\n"},
        {{"--save", "save", "-"}, "", "信息：宝贝链接还未输入！\n"},
        {{"--save", "save", "--no-main", "--no-detail", "--no-other"},
         "http://a.example/x.jpg\n",
         "信息：您还未选择要下载的是主图或细节图或其他图片呢！？\n"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = run(c.args, c.input);
        EXPECT_EQ(outcome.status, 2) << c.message;
        EXPECT_EQ(outcome.err, c.message);
        EXPECT_TRUE(fs::is_empty(root / "save"));
    }
}

// One loopback server answers any path with picture(path) and records the paths; route sends
// pics.example port 80 to it.
class CliPictures : public Cli {
protected:
    void SetUp() override {
        Cli::SetUp();
        server.server().Get(".*",
                            [this](const httplib::Request& request, httplib::Response& response) {
                                {
                                    std::lock_guard lock(m_mutex);
                                    // The handler runs on server threads; paths() copies the list
                                    // under the same lock.
                                    m_paths.push_back(request.path);
                                }
                                response.set_content(picture(request.path), "image/png");
                            });
        ASSERT_TRUE(server.start());
        route = "pics.example:80:127.0.0.1:" + std::to_string(server.port());
    }
    static std::string picture(const std::string& path) {
        // The explicit length 9 keeps the trailing zero byte after the 8-byte PNG signature, which
        // a plain C string would cut off. The path follows, so each address gets distinct bytes.
        return std::string("\x89PNG\r\n\x1A\n\0", 9) + path;
    }
    std::vector<std::string> paths() {
        std::lock_guard lock(m_mutex);
        return m_paths;
    }

    LoopbackServer server;
    std::string route;

private:
    std::mutex m_mutex;
    std::vector<std::string> m_paths;
};

TEST_F(CliPictures, SavesAListOfPicturesInAnyEncodingAndLineEnd) {
    // The same list as UTF-8 with LF, as GBK with CR LF, and as UTF-8 with a
    // byte-order mark on standard input.
    const std::string utf8_list =
        "http://pics.example/p/a.png\n"
        "http://pics.example/p/宝贝图片.jpg_.webp\n"
        "http://pics.example/q/a.png\n";
    const std::string gbk_list = qinghe::convert_encoding(utf8_list, "UTF-8", "GBK");
    std::string gbk_crlf;
    // GBK's second bytes start at 0x40, so every 0x0A byte is a line end and can become CR LF.
    for (char c : gbk_list) gbk_crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    struct Case {
        std::string name;
        std::string bytes;
        bool from_stdin;
    };
    const Case cases[] = {
        {"utf8", utf8_list, false},
        {"gbk", gbk_crlf, false},
        {"bom", "\xEF\xBB\xBF" + utf8_list, true},  // behind the UTF-8 byte order mark
    };
    for (const Case& c : cases) {
        // Each case gets its own save folder, so batch_folder finds exactly one batch.
        const fs::path save = root / c.name;
        fs::create_directory(save);
        // Written even for the stdin case, which passes "-" and sends the same bytes as input.
        write_all(root / "list.txt", c.bytes);
        const Outcome outcome =
            c.from_stdin
                ? run({"--save", save.string(), "--connect-to", route, "--verbose", "-"}, c.bytes)
                : run({"--save", save.string(), "--connect-to", route, "--verbose", "list.txt"});
        ASSERT_EQ(outcome.status, 0) << c.name << outcome.err;
        const fs::path batch = batch_folder(save);
        EXPECT_TRUE(qinghe::test_support::utf8_string(batch.filename()).ends_with("共淘图3个地址"))
            << c.name;
        EXPECT_EQ(file_bytes(batch / "a.png"), picture("/p/a.png")) << c.name;
        // An address ending in ".jpg_.webp" is saved as a ".jpg" file, and the server receives the
        // path as GBK bytes.
        EXPECT_EQ(file_bytes(batch / qinghe::test_support::u8path("宝贝图片.jpg")),
                  picture(qinghe::convert_encoding("/p/宝贝图片.jpg", "UTF-8", "GBK")))
            << c.name;
        // Only two files: the /q/a.png address has the name a.png, which is already taken, so it
        // is not saved twice.
        EXPECT_EQ(std::distance(fs::directory_iterator(batch), fs::directory_iterator()), 2)
            << c.name;
        // The file list box, printed by --verbose, and the end of the batch.
        EXPECT_NE(outcome.out.find("\nhttp://pics.example/p/宝贝图片.jpg\n"), std::string::npos)
            << c.name;
        EXPECT_NE(outcome.out.find("\nhttp://pics.example/q/a.png\n"), std::string::npos) << c.name;
        EXPECT_NE(outcome.out.find("（3/3）全部下载完毕！\n"), std::string::npos) << c.name;
        EXPECT_TRUE(outcome.err.empty()) << outcome.err;
    }
    // The second a.png of each run found the first one's file.
    int fetched_second = 0;
    // Each bool adds 0 or 1; no run of the three ever requested /q/a.png.
    for (const std::string& p : paths()) fetched_second += p == "/q/a.png";
    EXPECT_EQ(fetched_second, 0);
}

TEST_F(CliPictures, SavesIntoTheCurrentFolderByDefault) {
    // Run inside root/save with no --save, so that folder must receive the batch.
    const Outcome outcome =
        run({"--connect-to", route}, "http://pics.example/x.gif\n", root / "save");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(file_bytes(batch_folder(root / "save") / "x.gif"), picture("/x.gif"));
    // Without --verbose the file list stays off the terminal.
    EXPECT_EQ(outcome.out.find("http://"), std::string::npos);
    EXPECT_NE(outcome.out.find("新下载：1个文件"), std::string::npos);
}

TEST_F(CliPictures, LocalizesAUcs2DataPackage) {
    const std::string text =
        "\"<img src=\"\"http://pics.example/d/desc.jpg\"\">\"\t\"0:0:0:|http://pics.example/m/main.jpg;\"\r\n";
    const std::string be = qinghe::convert_encoding(text, "UTF-8", "UCS-2BE");
    std::string le = "\xFF\xFE";
    // Swaps each byte pair of the big-endian text, so 00 41 becomes 41 00, behind the FF FE
    // little-endian byte order mark.
    for (size_t i = 0; i + 1 < be.size(); i += 2) le += std::string{be[i + 1], be[i]};
    fs::create_directory(root / "in");
    write_all(root / "in" / qinghe::test_support::u8path("货品.csv"), le);
    const Outcome outcome =
        run({"--save", "save", "--connect-to", route},
            (root / "in" / qinghe::test_support::u8path("货品.csv")).string() + "\n");
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    const fs::path package =
        batch_folder(root / "save") / qinghe::test_support::u8path("货品CSV文件淘图");
    EXPECT_EQ(file_bytes(package / qinghe::test_support::u8path("宝贝详情") / "desc.jpg"),
              picture("/d/desc.jpg"));
    EXPECT_EQ(file_bytes(package / qinghe::test_support::u8path("宝贝主图及属性图") / "main.jpg"),
              picture("/m/main.jpg"));
    // Both pictures of the package count as new downloads.
    EXPECT_NE(outcome.out.find("新下载：2个文件"), std::string::npos);
}

}  // namespace
