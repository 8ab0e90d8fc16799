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

// A value from a file as a message shows it: control characters (code units below 0x20, and
// 0x7F) become \xNN, so that nothing a file holds can break a message's lines or steer a terminal.
std::string printable(std::string_view text);
// The same between double quotes: how every message quotes a value it read from a file.
std::string quoted(std::string_view text);

}  // namespace gs::util
