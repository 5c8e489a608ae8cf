// The description a saved page shows rendered: which containers count, which
// attribute names a picture, the size suffixes cut, the text rewritten.
#include "package/rendered_description.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/page_charset.h"
#include "support/file_bytes.h"
#include "support/gbk_literal.h"

namespace qinghe {
namespace {

using test_support::gbk;

// The item's own address: its https scheme is the one a scheme-relative picture such as
// "//img.cn/a.jpg" takes in every case below.
const char* const kItem = "https://item.taobao.com/item.htm?id=1";

// Gathers the picture addresses in the container's order, so one comparison checks both which
// pictures were found and how they are ordered.
std::vector<std::string> addresses_of(const RenderedDescription& description) {
    std::vector<std::string> out;
    for (const RenderedPicture& picture : description.pictures) out.push_back(picture.address);
    return out;
}

// The picture attributes are taken by rank, not by where they sit in the tag. data-src beats
// data-ks-lazyload even when it comes second. An empty value, a local file, a data: or javascript:
// value, or a value holding a quote or a space is passed over for the next attribute. Attribute
// names match in any case and with spaces around "=". Size suffixes such as
// "_790x10000q75.jpg_.webp" are cut back to the picture's own extension, and "&amp;" is read as
// "&".
TEST(RenderedDescription, EachAttributeInItsOrderAndTheSuffixesCut) {
    struct TagCase {
        const char* tag;
        const char* address;  // "" when the tag names no web picture
    };
    // data-srcset and alt never name the picture. A value whose quote never closes yields nothing,
    // even though its text looks like an address.
    const TagCase cases[] = {
        {R"(<img data-src="//img.cn/a.jpg" src="./item_files/a.jpg_.webp">)",
         "https://img.cn/a.jpg"},
        {R"(<img src="//img.cn/s.gif" data-ks-lazyload="https://img.cn/b.png">)",
         "https://img.cn/b.png"},
        {R"(<img data-lazyload='http://img.cn/c.gif' src=x.gif>)", "http://img.cn/c.gif"},
        {R"(<img data-ks-lazyload="//img.cn/k.jpg" data-src="//img.cn/d.jpg">)",
         "https://img.cn/d.jpg"},
        {R"(<img data-src="" src="//img.cn/e.jpg">)", "https://img.cn/e.jpg"},
        {R"(<img SRC = "//img.cn/f.jpg" >)", "https://img.cn/f.jpg"},
        {R"(<img src="//img.cn/g.jpg_790x10000q75.jpg_.webp">)", "https://img.cn/g.jpg"},
        {R"(<img src="//img.cn/h.png_q90.jpg_.webp">)", "https://img.cn/h.png"},
        {R"(<img src="//img.cn/i.gif_790x10000.jpg">)", "https://img.cn/i.gif"},
        {R"(<img src="//img.cn/j.jpg?x=1&amp;y=2">)", "https://img.cn/j.jpg?x=1&y=2"},
        {R"(<img data-srcset="//img.cn/no.jpg" src="./item_files/a.jpg">)", ""},
        {R"(<img src="data:image/gif;base64,R0lGOD">)", ""},
        {"<img src=\"javascript:void(0)\">", ""},
        {R"(<img alt="//img.cn/alt.jpg">)", ""},
        {R"(<img data-src='//img.cn/a"b.jpg' src="//img.cn/q.jpg">)", "https://img.cn/q.jpg"},
        {R"(<img data-src="//img.cn/cut.jpg>)", ""},  // a quote that never closes
        {R"(<img data-src="//img.cn/a b.jpg" src="//img.cn/r.jpg">)", "https://img.cn/r.jpg"},
    };
    // An empty expected address means the tag has no web picture: the result is compared with ""
    // directly.
    for (const TagCase& c : cases) {
        EXPECT_EQ(rendered_picture_address(c.tag, kItem), c.address) << c.tag;
    }
    // A scheme-relative picture takes the item's scheme.
    EXPECT_EQ(rendered_picture_address(R"(<img src="//img.cn/a.jpg">)", "http://item.taobao.com/"),
              "http://img.cn/a.jpg");
}

// The containers are tried in a fixed table order. A later one in the table is used only when
// every earlier one holds no picture. A match needs the whole class word or the whole id value. A
// container runs to its matching close tag, or to the page's end when it is cut off.
TEST(RenderedDescription, TheFirstContainerThatHoldsAPictureCounts) {
    struct ContainerCase {
        const char* what;
        std::string page;
        std::vector<std::string> pictures;
    };
    // Two plain pictures whose addresses differ only in name, so each case shows which container's
    // pictures were taken.
    const std::string a = R"(<img src="//img.cn/a.jpg">)";
    const std::string b = R"(<img src="//img.cn/b.jpg">)";
    const ContainerCase cases[] = {
        {"descV8-container",
         "<div class=\"descV8-container x\">" + a + "</div>" + b,
         {"https://img.cn/a.jpg"}},
        {"desc-root", "<div class=\"desc-root\">" + a + "</div>", {"https://img.cn/a.jpg"}},
        {"hashed Desc module",
         "<div class=\"Desc--root--1RTBsZ3\">" + a + "</div>",
         {"https://img.cn/a.jpg"}},
        {"Taobao up to 2020",
         "<div id=\"J_DivItemDesc\" class=\"content\">" + a + b + "</div>",
         {"https://img.cn/a.jpg", "https://img.cn/b.jpg"}},
        {"Tmall up to 2020",
         "<div id=\"description\"><div class=\"content ke-post\">" + a + "</div></div>",
         {"https://img.cn/a.jpg"}},
        {"1688 up to 2020",
         "<div id=\"desc-lazyload-container\" data-tfs-url=\"x\">" + a + "</div>",
         {"https://img.cn/a.jpg"}},
        {"1688 of 2024",
         "<div class=\"od-pc-offer-description\">" + a + "</div>",
         {"https://img.cn/a.jpg"}},
        {"nested divs end at the matching close tag",
         "<div id=\"J_DivItemDesc\"><div><div>" + a + "</div></div>" + b + "</div>" +
             R"(<img src="//img.cn/after.jpg">)",
         {"https://img.cn/a.jpg", "https://img.cn/b.jpg"}},
        {"the table's order, not the page's",
         "<div id=\"description\">" + b + "</div><div class=\"descV8-container\">" + a + "</div>",
         {"https://img.cn/a.jpg"}},
        {"a container without pictures is passed over",
         "<div class=\"descV8-container\"><p>text</p></div><div id=\"description\">" + b + "</div>",
         {"https://img.cn/b.jpg"}},
        {"a page cut off inside the container",
         "<div class=\"desc-root\">" + a + "<p>",
         {"https://img.cn/a.jpg"}},
        {"class names are whole words", "<div class=\"no-descV8-container\">" + a + "</div>", {}},
        {"an id is the whole value", "<div id=\"description-tab\">" + a + "</div>", {}},
        {"pictures outside any container", a + b, {}},
    };
    // found is true exactly when at least one picture was taken. An empty container does not count
    // as found.
    for (const ContainerCase& c : cases) {
        const RenderedDescription description = find_rendered_description(c.page, kItem);
        EXPECT_EQ(addresses_of(description), c.pictures) << c.what;
        EXPECT_EQ(description.found, !c.pictures.empty()) << c.what;
    }
}

// The text is the container's inner markup only, with the text kept as written ("&amp;" stays
// escaped). Each picture tag is rewritten to a bare img with its resolved address. A tag that
// names no web picture, like the local spacer, is left out entirely.
TEST(RenderedDescription, TheTextIsTheContainersMarkupWithPlainPictureTags) {
    const std::string page =
        gbk("<div id=\"J_DivItemDesc\"><p>手工&amp;柴烧</p>"
            "<img class=\"lazy\" data-src=\"//img.cn/a.jpg_.webp\" src=\"./x_files/a.jpg\">"
            "<img src=\"./x_files/spacer.gif\"><p>燈籠</p></div><p>after</p>");
    const RenderedDescription description = find_rendered_description(page, kItem);
    EXPECT_EQ(description.text,
              gbk("<p>手工&amp;柴烧</p><img src=\"https://img.cn/a.jpg\"><p>燈籠</p>"));
}

TEST(RenderedDescription, TheSavedPageOf2025) {
    // page_to_gbk brings the saved file to the GBK text the reader takes. The empty check below
    // stops the test early if the fixture could not be read.
    const Text page = page_to_gbk(test_support::file_bytes(
        std::filesystem::path(QINGHE_FIXTURES_DIR) / "embedded/taobao_ice_2025_saved.html"));
    ASSERT_FALSE(page.empty());
    const RenderedDescription description = find_rendered_description(page, kItem);
    // The common prefix of the three expected description pictures, which must come out in the
    // page's order.
    const std::string i = "https://img.alicdn.com/imgextra/";
    EXPECT_EQ(addresses_of(description),
              (std::vector<std::string>{i + "i1/3900550055/O1CN01qhCupDesc1_!!3900550055.jpg",
                                        i + "i2/3900550055/O1CN01qhCupDesc2_!!3900550055.gif",
                                        i + "i3/3900550055/O1CN01qhCupDesc3_!!3900550055.png"}));
    // The recommended item and the gallery lie outside the container.
    EXPECT_EQ(description.text.find("recommend"), std::string::npos);
    EXPECT_EQ(description.text.find("CupA"), std::string::npos);
}

// Unclosed tags, endless nesting and endless quotes: the scan stays linear
// (a quadratic one would outlast the test's time-out).
TEST(RenderedDescription, HostileMarkupGivesItsPlainOutcome) {
    // Each input is about 20 MiB.
    const size_t size = 20 * 1024 * 1024;
    // "<a<div " repeated never closes a tag, so no container can be recognised.
    std::string opens;
    while (opens.size() < size) opens += "<a<div ";
    // An open description container followed by unclosed divs, each with a picture. The cut-off
    // rule still keeps its pictures, so found must be true.
    std::string nested = "<div id=\"J_DivItemDesc\">";
    while (nested.size() < size) nested += "<div><img src=\"//img.cn/a.jpg\">";
    // A src quote that never closes inside a container: the lone picture has no readable address,
    // so nothing is found.
    std::string quotes = "<div class=\"desc-root\"><img src=\"" + std::string(size, 'x');
    EXPECT_FALSE(find_rendered_description(opens, kItem).found);
    EXPECT_TRUE(find_rendered_description(nested, kItem).found);
    EXPECT_FALSE(find_rendered_description(quotes, kItem).found);
    // A page of nothing but '<' characters.
    EXPECT_FALSE(find_rendered_description(std::string(size, '<'), kItem).found);
}

}  // namespace
}  // namespace qinghe
