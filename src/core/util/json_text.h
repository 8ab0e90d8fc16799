#pragma once
// Text inside JSON output: the one escaping rule of every JSON document the program writes.
#include <string>
#include <string_view>

namespace gs::util {

// Appends `text` as a JSON string: quoted, with '"', '\\' and control characters escaped;
// well-formed UTF-8 is copied, any other byte becomes U+FFFD.
void append_json_string(std::string& out, std::string_view text);

}  // namespace gs::util
