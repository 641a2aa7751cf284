// Text that comes from outside (arguments, a places file) checked, and written back safely: into
// messages on a terminal, and into XML.
#pragma once

#include <string>
#include <string_view>

namespace tsukihi_cli {

// Whether `text` is well-formed UTF-8 (no overlong forms, surrogates or code points past
// U+10FFFF).
bool is_valid_utf8(std::string_view text);

// Whether `text` holds a control character: C0 (below U+0020), DEL, or C1 (U+0080 to U+009F).
bool has_control(std::string_view text);

// `text` as a message may show it: control characters and bytes that are not UTF-8 written as
// \xNN, a backslash as \\, and anything past `limit` bytes cut off with "…".
std::string shown(std::string_view text, std::size_t limit = 80);

// Text for XML character data or an attribute value: & < > " ' as entities.
std::string xml_escaped(std::string_view text);

}  // namespace tsukihi_cli
