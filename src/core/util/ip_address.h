#pragma once
// Dotted IPv4 addresses as the editors and the bank compiler read them.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace gs::util {

struct ParsedIp {
  std::array<std::uint8_t, 4> bytes{};  // first octet first
  bool invalid = false;
};

// Parse_IP: four parts split at the first "." of the remaining text; every part is evaluated, so
// an invalid address still yields its valid parts (a bad part gives 0). An empty text is invalid
// and leaves `previous` as it was.
ParsedIp Parse_IP(std::string_view text, std::array<std::uint8_t, 4> previous = {});

std::string format_ip(const std::array<std::uint8_t, 4>& bytes);

}  // namespace gs::util
