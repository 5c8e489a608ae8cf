// The messages of the channel to the running copy: what is written reads
// back the same, and nothing else is taken.
#include <gtest/gtest.h>

#include "base/instance_channel.h"
#include "support/test_platform.h"

namespace qinghe {
namespace {

TEST(InstanceChannel, MessagesReadBackAsWritten) {
    const ChannelMessage messages[] = {
        {ChannelRequest::Activate, {}},
        {ChannelRequest::Page,
         {"/home/卖家/.local/share/qinghe-taotu/browser-pages/taobao-1.html"}},
        {ChannelRequest::ReplaceAddresses, {"https://item.taobao.com/item.htm?id=1"}},
        {ChannelRequest::ExtendAddresses, {"a", "b"}},
    };
    for (const ChannelMessage& message : messages) {
        ChannelMessage read;
        ASSERT_TRUE(parse_channel_message(encode_channel_message(message), read));
        EXPECT_EQ(read.request, message.request);
        EXPECT_EQ(read.lines, message.lines);
    }
    EXPECT_EQ(encode_channel_message({ChannelRequest::Activate, {}}), "activate\n");
}

TEST(InstanceChannel, RefusesEverythingElse) {
    const std::string refused[] = {
        "",
        "\n",
        "activate",
        "activate\nextra\n",
        "page\n",
        "page\na\nb\n",
        "page\na\r\n",
        std::string("page\na\0b\n", 9),
        "addresses replace\n",
        "addresses replace\na\n\nb\n",
        "addresses delete\na\n",
        "run\n/bin/sh\n",
        "page\na\nrest",
        "page\n" + std::string(kMaxChannelMessageBytes, 'a') + "\n",
    };
    for (const std::string& bytes : refused) {
        ChannelMessage read;
        EXPECT_FALSE(parse_channel_message(bytes, read)) << bytes.substr(0, 40);
    }
}

// The temporary folder may be shared: a socket of the channel's name that
// another user listens on is never written to.
TEST(InstanceChannel, NothingGoesToAListenerOfAnotherUser) {
    const std::string name = "qinghe-foreign-" + std::to_string(test_support::process_id());
    auto listener = test_support::ForeignChannelListener::start(name);
    if (!listener) GTEST_SKIP() << "needs root to listen as another user";
    EXPECT_FALSE(send_to_running_copy(name, "page\n/home/seller/taobao-1.html\n"));
    EXPECT_EQ(listener->bytes_received(), 0);
}

}  // namespace
}  // namespace qinghe
