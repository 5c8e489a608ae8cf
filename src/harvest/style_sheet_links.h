// Style sheets and their pictures in the forms pages have used since about
// 2017, read by the other-picture stage after its long-standing patterns:
// a page links its style sheets as href="//host/….css", and a style sheet
// names its pictures as url(//…), url( //… ), url('//…'), url("//…"),
// url(https://…) or relative to itself, url(../img/a.png). Every reference
// is resolved against the address of the text it stands in (RFC 3986): the
// page for a style sheet, the style sheet for a picture.
//
// A sheet may mix the forms. Its pictures in the long-standing form,
// url(http://…), are the ones the long-standing pattern finds; they come
// first and are numbered and saved as they always were. The pictures of the
// other forms follow in sheet order, each address once (a sprite is named
// by many rules), leaving out any address the long-standing pattern already
// took, so a sheet in the long-standing form alone keeps its result to the
// byte.
#pragma once

#include <string_view>
#include <vector>

#include "base/text.h"

namespace qinghe {

// The scheme-relative style-sheet addresses of a page ("//…" references
// holding ".css", up to the quote, bracket or space that ends them),
// resolved against the page's address, in page order, each once.
std::vector<Text> scheme_relative_style_sheets(const Text& page, std::string_view page_address);

// The pictures (".jpg", ".gif" or ".png" in the address) a style sheet
// names in url(…) in any form but url(http://…), resolved against the style
// sheet's address, in order. url(…) holding "http://" is left to the
// long-standing pattern, which finds it; data, font and fragment references
// and references that resolve to no web address are not read.
std::vector<Text> newer_style_sheet_pictures(const Text& sheet, std::string_view sheet_address);

}  // namespace qinghe
