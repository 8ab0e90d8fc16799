#pragma once
// Telegrams written as text: hexadecimal byte pairs separated by white space ("68 1F 1F 68 ..."),
// as meter answers are recorded and exchanged.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace gs::mbus {

// Every white-space separated token must be exactly two hexadecimal digits (either case);
// anything else gives nothing. An empty or blank text is an empty telegram.
std::optional<std::vector<std::uint8_t>> parse_hex_bytes(std::string_view text);

}  // namespace gs::mbus
