// The sale-combination map ("skuMap") and the value memo map
// ("propertyMemoMap") of Taobao and Tmall pages, read as the script objects
// they are.
//
// Pages write them compactly (`skuMap:{";1627207:28341;":{"price":"59.00",
// "stock":"12"}}`) or spread over lines by a formatter or a browser
// (`skuMap: {\n ";20509:28314;1627207:28341;": {\n "price": "88.00", …`),
// with keys in double quotes, single quotes or none. Read as an object, the
// price and stock come out as values, whatever the spacing.
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.h"

namespace qinghe {

struct SkuMapEntry {
    Text key;    // "20509:28314;1627207:28341": the map's key without its ';' at either end
    Text price;  // as written: "88.00"
    Text stock;  // bare: "5" for "5" and for 5; empty when the entry names none
};

// The entries of the first "skuMap" object of the page, in page order;
// entries that are not objects or name no price are left out. Nothing when
// the page has no such object or it cannot be read.
std::optional<std::vector<SkuMapEntry>> read_sku_map_object(std::string_view page);

// The pairs (value id "pid:vid", name) of the first "propertyMemoMap" object
// of the page, in page order: the seller's own names of sale values. Empty
// when the page has none.
std::vector<std::pair<Text, Text>> read_property_memo_map(std::string_view page);

}  // namespace qinghe
