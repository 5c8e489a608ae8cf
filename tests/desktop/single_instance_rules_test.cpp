// The requests a second copy sends the running one.
#include "desktop/single_instance_rules.h"

#include <gtest/gtest.h>

namespace qinghe::desktop {
namespace {

using Kind = InstanceRequestKind;

// A second copy's requests encode to the one line "activate\n", and decoding that gives back an
// equal request list.
TEST(SingleInstanceRules, ASecondCopyAsksTheFirstToComeForward) {
    const std::string sent = encode_instance_requests(second_copy_requests());
    EXPECT_EQ(sent, "activate\n");
    EXPECT_EQ(decode_instance_requests(sent), second_copy_requests());
}

TEST(SingleInstanceRules, ReceivedLines) {
    struct Row {
        const char* name;
        std::string received;
        size_t requests;
    };
    // Decoding is line based. Each finished line ending in LF or CRLF becomes one BringForward,
    // whatever word it holds and even when it is empty. Bytes after the last LF give nothing yet,
    // and empty input gives no requests.
    const Row rows[] = {
        {"one", "activate\n", 1},
        {"two in one read", "activate\nactivate\n", 2},
        {"CR LF", "activate\r\n", 1},
        {"unfinished line waits", "activ", 0},
        {"unknown word still brings the window", "hello\n", 1},
        {"empty line", "\n", 1},
        {"nothing", "", 0},
    };
    for (const Row& r : rows) {
        const auto requests = decode_instance_requests(r.received);
        EXPECT_EQ(requests.size(), r.requests) << r.name;
        for (const InstanceRequest& q : requests) EXPECT_EQ(q.kind, Kind::BringForward) << r.name;
    }
}

// Items follow the word, each after a tab. Tabs, CRs and LFs inside an item become spaces, so
// "a\tb" is sent as "a b" and "c\nd\r" as "c d ". What decodes is the cleaned items, not the
// originals.
TEST(SingleInstanceRules, ItemsNeverSpanLinesOrFields) {
    const InstanceRequest request{Kind::BringForward, {"a\tb", "c\nd\r"}};
    const std::string sent = encode_instance_requests({request});
    EXPECT_EQ(sent, "activate\ta b\tc d \n");
    const auto back = decode_instance_requests(sent);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].items, (std::vector<std::string>{"a b", "c d "}));
}

// The name joins a fixed prefix, the user part and the second part with hyphens; two users with
// the same second part get different names.
TEST(SingleInstanceRules, NamePerUserAndTitle) {
    EXPECT_EQ(instance_name("1000", "0a1b2c"), "qinghe-taotu-1000-0a1b2c");
    EXPECT_NE(instance_name("1000", "0a1b2c"), instance_name("1001", "0a1b2c"));
}

}  // namespace
}  // namespace qinghe::desktop
