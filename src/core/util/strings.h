#pragma once
// Small text helpers shared by the core.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gs::util {

// Removes leading and trailing blanks and control characters (code units up to 0x20).
std::string_view trim(std::string_view text);
std::string trim_copy(std::string_view text);

// A plain decimal integer with an optional sign, surrounded by optional blanks; nothing else.
std::optional<std::int64_t> parse_decimal(std::string_view text);

std::string to_upper_ascii(std::string_view text);
std::string to_lower_ascii(std::string_view text);
bool iequals_ascii(std::string_view a, std::string_view b);

std::vector<std::string> split(std::string_view text, char separator);

}  // namespace gs::util
