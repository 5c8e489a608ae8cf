#include "package/own_price.h"

#include "base/gbk_text.h"
#include "package/script_object.h"

namespace qinghe {
namespace {

// Rows of a temporary price, in the forms Taobao and Tmall pages of 2015 to
// 2020 write them:
//   <dl class="tm-promo-panel" id="J_PromoPrice"><dt class="tb-metatit">促销价</dt>…
//   <li id="J_PromoPrice" class="tb-detail-price"><span class="tb-property-type">淘宝价</span>…
const char* const kPromotionSigns[] = {
    "id=\"J_PromoPrice\"", "促销价", "淘宝价", "优惠价", "券后价", "活动价"};

// The own-price row: where it starts, and what ends it. Tried in order.
struct OwnPriceRow {
    const char* start;
    std::string_view end;
};
const OwnPriceRow kOwnPriceRows[] = {
    // <dl class="tm-price-panel" id="J_StrPriceModBox"><dt class="tb-metatit">价格</dt>
    //   <dd><em class="tm-yen">&yen;</em> <span class="tm-price">299.00</span></dd></dl>
    {"id=\"J_StrPriceModBox\"", "</dl>"},
    // <li id="J_StrPriceModBox" class="tb-detail-price">…<em class="tb-rmb-num">899.00</em></li>
    {"id=\"J_StrPriceModBox\"", "</li>"},
    // <dt class="tb-metatit">价格</dt><dd>…</dd>
    {"<dt class=\"tb-metatit\">价格</dt>", "</dd>"},
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The text of markup with its tags and character references taken out.
Text bare_text(std::string_view markup) {
    Text text;
    bool in_tag = false;
    for (size_t at = 0; at < markup.size(); ++at) {
        const char c = markup[at];
        if (in_tag) {
            in_tag = c != '>';
        } else if (c == '<') {
            in_tag = true;
        } else if (c == '&') {
            const size_t end = markup.find(';', at);
            if (end == std::string_view::npos || end - at > 10) {
                text += c;
            } else {
                at = end;
            }
            text += ' ';
        } else {
            text += c;
        }
    }
    return text;
}

// The first price of text: digits and points, and a second one after a
// hyphen (spaces around it allowed) for a range.
Text first_price(std::string_view text) {
    size_t at = 0;
    while (at < text.size() && !is_digit(text[at])) {
        // Step over double-byte characters whole: their second byte may look like a digit.
        const auto c = static_cast<unsigned char>(text[at]);
        at += c >= 0x81 && c <= 0xFE ? 2 : 1;
    }
    if (at >= text.size()) return {};
    auto number_end = [&](size_t from) {
        while (from < text.size() && (is_digit(text[from]) || text[from] == '.')) ++from;
        return from;
    };
    const size_t end = number_end(at);
    Text price(text.substr(at, end - at));
    size_t next = end;
    while (next < text.size() && text[next] == ' ') ++next;
    if (next < text.size() && text[next] == '-') {
        ++next;
        while (next < text.size() && text[next] == ' ') ++next;
        const size_t upper_end = number_end(next);
        if (upper_end > next) price += "-" + Text(text.substr(next, upper_end - next));
    }
    return price;
}

}  // namespace

bool names_promotion(std::string_view page) {
    for (const char* sign : kPromotionSigns) {
        if (contains_text(page, gbk_text(sign))) return true;
    }
    return false;
}

std::optional<Text> own_price_row(std::string_view page) {
    for (const OwnPriceRow& row : kOwnPriceRows) {
        const Text start = gbk_text(row.start);
        const size_t at = find_marker(page, start);
        if (at == std::string_view::npos) continue;
        std::string_view rest = page.substr(at + start.size());
        // A start inside a tag: the row's text begins after that tag, whose
        // other attributes may hold digits.
        const size_t tag_end = rest.find('>');
        if (tag_end != std::string_view::npos && tag_end < rest.find('<'))
            rest = rest.substr(tag_end + 1);
        const size_t end = find_marker(rest, row.end);
        if (end == std::string_view::npos) continue;
        // The row must not run into the promotion's row.
        const std::string_view region = rest.substr(0, end);
        if (names_promotion(region)) continue;
        const Text price = first_price(bare_text(region));
        if (!price.empty()) return price;
    }
    return std::nullopt;
}

}  // namespace qinghe
