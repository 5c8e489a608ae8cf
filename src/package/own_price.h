// The item's own price where a page names it beside a promotion.
//
// Item pages show the price the seller lists the item at in a row labelled
// 价格, and a temporary price (促销价, 淘宝价, a coupon or activity price) in
// another row, before or after it. Column 8 is the listed price: a seller
// who copies the item lists it at that price, not at last week's discount.
#pragma once

#include <optional>
#include <string_view>

#include "base/text.h"

namespace qinghe {

// The page names a temporary price: a promotion, coupon or activity row.
bool names_promotion(std::string_view page);

// The price of the page's own-price row (the 价格 row, J_StrPriceModBox), as
// written, a range made plain ("299.00-399.00"); nothing when the page has
// no such row or it holds no price.
std::optional<Text> own_price_row(std::string_view page);

}  // namespace qinghe
