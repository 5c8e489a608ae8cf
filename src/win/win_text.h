// Texts at the boundary of the Win32 front end: the model's UTF-8 captions
// and the core's GBK texts to the UTF-16 of the W functions, and back. GBK
// goes through the core's own tables, never through the system code page, so
// the window is right on a Windows whose code page is not 936.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace qinghe::win {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view wide);

// GBK text to UTF-16 with CR LF kept (edit boxes want CR LF); bytes that are
// not GBK show as U+FFFD.
std::wstring gbk_to_wide(const Text& gbk);
// UTF-16 to GBK text: lone CR or LF become CR LF, zero characters go, a
// character GBK cannot hold becomes "?".
Text wide_to_gbk(std::wstring_view wide);
// The GBK form of a native path; false when GBK cannot hold a character.
bool path_to_gbk(std::wstring_view path, Text& out);

// Bare LF to CR LF, for the model's multi-line captions on Win32 labels.
std::wstring with_crlf(std::wstring_view text);

}  // namespace qinghe::win
