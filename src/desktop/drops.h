// What a drop of files onto the address box does. The drop delivers one
// text: the path of the one file dropped, or, for several files, every path
// followed by CR LF. Its ending decides (".txt" and ".csv" case-sensitively):
//
//   ".txt"            an address list: the box's text becomes the file's content
//   ".csv"            a data package: its path becomes a new last line
//   ".html", ".htm"   a saved item page (any letter case): its path becomes a
//                     new last line, as the address list reads saved pages
//   anything else     nothing; so also every drop of several files, whose
//                     text ends in CR LF
//
// A drop works while a batch runs and the box is disabled; it changes the
// box's text, not the running batch.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"

namespace qinghe::desktop {

enum class DropEffect {
    Nothing,
    ReplaceWithFileContent,
    AppendPathLine,
};

// The text the drop delivers, from the dropped files' native paths.
std::string dropped_text(const std::vector<std::string>& paths);

DropEffect drop_effect(std::string_view dropped);

// The file content as the address box takes it: cut at the first zero byte
// (the box holds text); an unreadable file gives the empty text.
Text dropped_list_text(const Bytes& content);

// The address box's text after a path line is appended to it (GBK): a box
// showing the placeholder or empty gets the path alone, otherwise CR LF and
// the path follow the text.
Text text_with_appended_line(const Text& box_text, const Text& path);

}  // namespace qinghe::desktop
