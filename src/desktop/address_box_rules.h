// The address box's own rules: a placeholder that is real text (it counts as
// no input because it holds no ASCII full stop), taken away when the box
// gets the focus and put back when it leaves empty; blank lines compacted
// when the focus leaves; a double click empties the box.
#pragma once

#include "base/text.h"

namespace qinghe::desktop {

// The placeholder in GBK.
const Text& address_placeholder();

// Replaces "\r\n\r\n" by "\r\n" in passes (at most 99) until none is left;
// each pass roughly halves a run of line breaks. A single leading and a
// single trailing CR LF stay.
Text compact_blank_lines(const Text& text);

// The box's text once it has the focus: the placeholder goes.
Text address_text_on_focus_in(const Text& text);
// The box's text once the focus left: the placeholder when empty, else the
// text with its blank lines compacted.
Text address_text_on_focus_out(const Text& text);

}  // namespace qinghe::desktop
