// Taobao and Tmall item pages of 2023 on: the item read from the data the
// server hands to the page's __ICE_APP_CONTEXT__ script.
#include <algorithm>

#include "package/embedded_item_data.h"
#include "package/embedded_json.h"
#include "package/script_object.h"

namespace qinghe {
namespace {

// <script>!(function () {var a = window.__ICE_APP_CONTEXT__ || {};
// var b = {"loaderData": {"home": {"data": {"ssrItemId": …, "res": {…}}}}};…
// Pages of 2025 write the same object compactly with other keys first:
// var b = {"appData":null,"loaderData":{"home":{"data":{"res":{…}}}},"routePath":"/home",…};
constexpr std::string_view kIceContext = "__ICE_APP_CONTEXT__";
constexpr std::string_view kLoaderData = "\"loaderData\"";
constexpr std::string_view kVar = "var ";
constexpr std::string_view kScriptEnd = "</script>";

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool is_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$';
}

// The pages of 2023 and 2024: the byte position of the '{' that opens the
// object whose first key is "loaderData", or npos.
size_t loader_data_open(std::string_view page) {
    const size_t context = find_marker(page, kIceContext);
    if (context == std::string_view::npos) return std::string_view::npos;
    const size_t key = find_marker(page, kLoaderData, context + kIceContext.size());
    if (key == std::string_view::npos) return std::string_view::npos;
    size_t open = key;
    while (open > context && is_space(page[open - 1])) --open;
    return open > context && page[open - 1] == '{' ? open - 1 : std::string_view::npos;
}

// The '{' of `var <name> = {` at `at` (the start of "var "), or npos.
size_t assigned_object_open(std::string_view page, size_t at) {
    size_t p = at + kVar.size();
    while (p < page.size() && is_space(page[p])) ++p;
    const size_t name = p;
    while (p < page.size() && is_name_char(page[p])) ++p;
    if (p == name) return std::string_view::npos;
    while (p < page.size() && is_space(page[p])) ++p;
    if (p >= page.size() || page[p] != '=') return std::string_view::npos;
    ++p;
    while (p < page.size() && is_space(page[p])) ++p;
    return p < page.size() && page[p] == '{' ? p : std::string_view::npos;
}

// The res object of a parsed context: loaderData.home.data.res.
const Json* res_of(const Json& context) {
    const Json* res = json_at(context, {"loaderData", "home", "data", "res"});
    return res && res->is_object() ? res : nullptr;
}

// Object literals tried per page. A real page assigns a handful in its
// context script; each try may scan up to kMaxScriptObjectBytes, so a
// hostile page of endless unclosed assignments must not make millions.
constexpr int kMaxAssignmentsTried = 64;

// The context object of the page, found by its structure: each object that
// a `var … = {` assigns in a script that names __ICE_APP_CONTEXT__, up to
// its matching brace, read as JSON; the first that holds
// loaderData.home.data.res. Whatever the spacing or the order of its keys.
Json ice_context(std::string_view page) {
    if (const size_t open = loader_data_open(page); open != std::string_view::npos) {
        if (const auto literal = cut_script_object(page, open)) {
            Json context = parse_script_object(*literal);
            if (!context.is_discarded() && res_of(context)) return context;
        }
    }
    int tries = 0;
    size_t searched = 0;  // the page before this has been searched
    for (size_t context = find_marker(page, kIceContext); context != std::string_view::npos;) {
        // The script the marker stands in: the assignment may come before
        // or after it (`var a = window.__ICE_APP_CONTEXT__ || {};var b = {…}`).
        const size_t script = page.substr(searched, context - searched).rfind("<script");
        const size_t start = script == std::string_view::npos ? searched : searched + script;
        size_t end = find_marker(page, kScriptEnd, context);
        if (end == std::string_view::npos) end = page.size();
        const std::string_view until_end = page.substr(0, end);
        for (size_t at = find_marker(until_end, kVar, start); at != std::string_view::npos;
             at = find_marker(until_end, kVar, at + kVar.size())) {
            const size_t open = assigned_object_open(page, at);
            if (open == std::string_view::npos) continue;
            if (++tries > kMaxAssignmentsTried) return Json(Json::value_t::discarded);
            const auto literal = cut_script_object(page, open);
            if (!literal) continue;
            Json parsed = parse_script_object(*literal);
            if (!parsed.is_discarded() && res_of(parsed)) return parsed;
            // The object was read whole: the next assignment follows it.
            at = open + literal->size() - kVar.size();
            if (at + kVar.size() > until_end.size()) break;
        }
        // A script is searched once, however often it names the marker.
        searched = std::max(end, context + kIceContext.size());
        context = find_marker(page, kIceContext, searched);
    }
    return Json(Json::value_t::discarded);
}

std::vector<Text> gallery_of(const Json* images, std::string_view page_address) {
    std::vector<Text> gallery;
    for (const Json& image : json_elements(images)) {
        Text address = json_address(&image, page_address);
        if (!address.empty()) gallery.push_back(std::move(address));
    }
    return gallery;
}

// skuBase.props: [{"pid":"1627207","name":"颜色分类","values":[{"vid":"28341","name":"黑色","image":"…"}]}]
std::vector<SkuProperty> sale_properties(const Json* props, std::string_view page_address) {
    std::vector<SkuProperty> properties;
    for (const Json& prop : json_elements(props)) {
        SkuProperty property;
        property.property_id = json_text(json_at(prop, {"pid"}));
        property.name = json_text(json_at(prop, {"name"}));
        for (const Json& value : json_elements(json_at(prop, {"values"}))) {
            SkuValue sku_value;
            sku_value.value_id = json_text(json_at(value, {"vid"}));
            sku_value.name = json_text(json_at(value, {"name"}));
            sku_value.picture = json_address(json_at(value, {"image"}), page_address);
            property.values.push_back(std::move(sku_value));
        }
        properties.push_back(std::move(property));
    }
    return properties;
}

// skuBase.skus: [{"propPath":"1627207:28341;20509:28314","skuId":"5012345678901"}], each with
// skuCore.sku2info.<skuId>: {"price":{"priceText":"899.00"},"quantity":"200"}.
std::vector<SkuCombination> sale_combinations(const Json& res) {
    const Json* sku_info = json_at(res, {"skuCore", "sku2info"});
    std::vector<SkuCombination> combinations;
    for (const Json& sku : json_elements(json_at(res, {"skuBase", "skus"}))) {
        SkuCombination combination;
        combination.value_path = json_text(json_at(sku, {"propPath"}));
        if (combination.value_path.empty()) continue;
        const Text sku_id = json_text(json_at(sku, {"skuId"}));
        const Json* info = sku_id.empty() ? nullptr : json_at(sku_info, {sku_id});
        combination.price = json_text(json_at(info, {"price", "priceText"}));
        combination.quantity = json_text(json_at(info, {"quantity"}));
        combinations.push_back(std::move(combination));
    }
    return combinations;
}

// Where the item names its description, in the order tried: the address of
// the PC page of today, then those of earlier years.
constexpr std::string_view kDescriptionKeys[] = {"pcADescUrl", "descUrl", "httpsDescUrl"};

// The leaf category the item names: leafCategory (a number, or an object
// with its id), else categoryId. "0" when the item names only its root
// category (rootCategoryId): a root category is no category an item can be
// listed in. Empty when it names none.
Text leaf_category(const Json* item) {
    const Json* leaf = json_at(item, {"leafCategory"});
    if (leaf && leaf->is_object()) {
        for (std::string_view key : {"id", "categoryId"}) {
            if (Text id = json_text(json_at(*leaf, {key})); !id.empty()) return id;
        }
    }
    for (std::string_view key : {"leafCategory", "leafCategoryId", "categoryId"}) {
        if (Text id = json_text(json_at(item, {key})); !id.empty()) return id;
    }
    if (!json_text(json_at(item, {"rootCategoryId"})).empty()) return "0";
    return {};
}

}  // namespace

ItemFacts read_ice_app_context_data(std::string_view page, std::string_view page_address) {
    ItemFacts facts;
    const Json context = ice_context(page);
    if (context.is_discarded()) return facts;
    const Json* data = json_at(context, {"loaderData", "home", "data"});
    const Json* res = res_of(context);

    const Json* item = json_at(res, {"item"});
    const Json* components = json_at(res, {"componentsVO"});
    facts.title = json_text(json_at(item, {"title"}));
    if (facts.title.empty())
        facts.title = json_text(json_at(components, {"titleVO", "title", "title"}));
    facts.item_id = json_text(json_at(item, {"itemId"}));
    if (facts.item_id.empty()) facts.item_id = json_text(json_at(data, {"ssrItemId"}));
    facts.gallery = gallery_of(json_at(item, {"images"}), page_address);
    if (facts.gallery.empty()) {
        facts.gallery = gallery_of(json_at(components, {"headImageVO", "images"}), page_address);
    }
    for (std::string_view key : kDescriptionKeys) {
        facts.description_address = json_address(json_at(item, {key}), page_address);
        if (!facts.description_address.empty()) break;
    }
    facts.category_id = leaf_category(item);
    // The item's own price; priceVO's extraPrice is a coupon or promotion.
    facts.price = json_text(json_at(components, {"priceVO", "price", "priceText"}));
    if (facts.price.empty()) {
        // The item's own entry of sku2info ("0") holds the price of an item without SKUs.
        facts.price = json_text(json_at(res, {"skuCore", "sku2info", "0", "price", "priceText"}));
    }
    // The seller's origin; a logged-in page also names the buyer's own
    // address (deliveryToAddr), which is never the item's location.
    facts.location = json_text(json_at(components, {"deliveryVO", "deliveryFromAddr"}));
    facts.seller_nick = json_text(json_at(res, {"seller", "sellerNick"}));
    facts.shop_name = json_text(json_at(res, {"seller", "shopName"}));
    facts.sku_properties = sale_properties(json_at(res, {"skuBase", "props"}), page_address);
    facts.sku_combinations = sale_combinations(*res);
    facts.item_address = canonical_link(page, page_address);
    facts.found = !facts.title.empty() || !facts.gallery.empty();
    facts.from_embedded_data = facts.found;
    return facts;
}

}  // namespace qinghe
