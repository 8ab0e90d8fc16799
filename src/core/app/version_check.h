#pragma once
// Check_Version: whether the maker's web server names a newer configurator version than the
// running one. The request itself is made by the desktop program; this is the rule applied to
// its answer, and the fixed paths of the maker's pages.
#include <optional>
#include <string>
#include <string_view>

namespace gs::app {

// The number of a version text "d.ddd" (characters 1, 3, 4 and 5; "1.203" gives 1203), read
// from the part after the first blank when there is one ("VER. 1.203"), trimmed. Nothing when
// that part is shorter than five characters or those characters are not digits.
std::optional<int> version_number(std::string_view text);

// The rule on the server's answer: trimmed and in upper case, an empty answer or exactly
// "VER. 0.000" is never newer; otherwise newer only when both numbers exist and the local one
// is smaller.
bool Check_Version(std::string_view answer, std::string_view local_version);

// Paths on the maker's web host.
std::string version_query_path();  // "/home/download/GetversionSW.asp", query key "nomesw"
std::string download_page_path();  // "/Home/download/download.asp", anchor: the hardware code
std::string home_page_path();      // "/HOME/default.asp", query key "frompg"

}  // namespace gs::app
