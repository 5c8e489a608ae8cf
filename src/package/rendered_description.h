// The description as a browser renders it into the item page.
//
// Today's description addresses (pcADescUrl on market.m.taobao.com/app/…)
// are pages that a script fills: fetched over plain HTTP they hold no
// picture. A page saved from the browser (or handed over by it) already
// holds the rendered description inside a container of its own; this reads
// it from there. Pure functions of the page text.
//
// Containers that count, tried in this order (the first that holds a
// picture is the description):
//
// | attribute | value                      | page form                                     |
// |-----------|----------------------------|-----------------------------------------------|
// | class     | descV8-container           | Taobao and Tmall description renderer, 2023 on |
// | class     | desc-root                  | Taobao and Tmall PC item pages, 2023 on        |
// | class     | Desc--… (hashed module)    | Taobao and Tmall PC item pages, 2023 on        |
// | id        | J_DivItemDesc              | Taobao item pages up to 2020                   |
// | id        | description                | Tmall item pages up to 2020, 1688 of 2024 on   |
// | id        | desc-lazyload-container    | 1688 offer pages up to 2020                    |
// | class     | od-pc-offer-description    | 1688 offer pages of 2024 on                    |
//
// A class matches when one of its space-separated names is the value (or,
// for "Desc--", begins with it). The container reaches up to the close tag
// that matches its own (same tag name, nesting counted); a page cut off
// before it ends at the end of the page. Recommended items, the gallery and
// the seller's other offers lie outside these containers and are never
// taken for the description.
#pragma once

#include <string_view>
#include <vector>

#include "base/text.h"

namespace qinghe {

struct RenderedPicture {
    Text address;  // absolute, full size: what is fetched and written into the text
};

struct RenderedDescription {
    bool found = false;  // a container holding at least one picture
    // The container's inner markup with each picture tag rewritten as
    // <img src="ADDRESS"> (ADDRESS the full-size address), and every picture
    // tag that names no web address (the browser's "./…_files/" copies,
    // data: addresses) removed: the text goes into "详情.html" and the
    // package's description column as a fetched description does.
    Text text;
    std::vector<RenderedPicture> pictures;  // in the container's order
};

// The picture a tag names: data-src, else data-ks-lazyload, else
// data-lazyload, else src; only an http, https or scheme-relative address
// counts, resolved against page_address ("//" takes its scheme), with the
// picture servers' size suffixes cut ("….jpg_790x10000q75.jpg_.webp" is
// "….jpg"). Empty when the tag names none. `tag` is the whole "<img …>".
Text rendered_picture_address(std::string_view tag, std::string_view page_address);

// The description the page renders, in the first container of the table
// above that holds a picture. page: GBK text as read (before the ")"
// preparation); page_address: the item's web address.
RenderedDescription find_rendered_description(std::string_view page, std::string_view page_address);

}  // namespace qinghe
