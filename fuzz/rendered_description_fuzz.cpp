// The description a saved page shows rendered: finding its container in
// markup of any shape and rewriting its picture tags.
//
// Input: the page's address, a zero byte, the page's bytes as saved.
// Without a zero byte the whole input is the page (so that the test
// fixtures replay as pages).
#include "base/address_resolver.h"
#include "base/page_charset.h"
#include "fuzz/fuzz_input.h"
#include "package/rendered_description.h"

using namespace qinghe;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto [address, bytes] = fuzz::addressed_page(data, size);
    const Text page = bytes_to_text(page_to_gbk(bytes));

    const RenderedDescription description = find_rendered_description(page, address);
    QINGHE_FUZZ_CHECK(description.found == !description.pictures.empty());
    if (!description.found) return 0;
    for (const RenderedPicture& picture : description.pictures) {
        // Every picture is an address the web fetch can use, written whole
        // into the text that goes into "详情.html" and the package.
        QINGHE_FUZZ_CHECK(is_web_address(picture.address));
        QINGHE_FUZZ_CHECK(description.text.find(picture.address) != std::string::npos);
        for (char c : picture.address) QINGHE_FUZZ_CHECK(c != '"' && c != '<' && c != '>');
    }
    return 0;
}
