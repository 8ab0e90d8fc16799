/*
 * Converts dotted IPv4 text to four octets and back. Parse_IP reads each part with parse_decimal,
 * so a part may carry surrounding blanks.
 */
#include "core/util/ip_address.h"

#include "core/util/strings.h"

namespace gs::util {

ParsedIp Parse_IP(std::string_view text, std::array<std::uint8_t, 4> previous) {
  ParsedIp result;
  result.bytes = previous;
  if (text.empty()) {
    result.invalid = true;
    return result;
  }
  std::string_view rest = text;
  for (int i = 0; i < 4; ++i) {
    std::string_view part;
    const auto dot = rest.find('.');
    if (i < 3) {
      part = dot == std::string_view::npos ? std::string_view{} : rest.substr(0, dot);
      if (dot != std::string_view::npos) rest = rest.substr(dot + 1);
    } else {
      // The last part takes all the remaining text, so "1.2.3.4.5" fails on "4.5".
      part = rest;
    }
    const auto value = parse_decimal(part);
    if (!value || *value < 0 || *value > 255) {
      result.bytes[i] = 0;
      result.invalid = true;
    } else {
      result.bytes[i] = static_cast<std::uint8_t>(*value);
    }
  }
  return result;
}

std::string format_ip(const std::array<std::uint8_t, 4>& bytes) {
  return std::to_string(bytes[0]) + "." + std::to_string(bytes[1]) + "." + std::to_string(bytes[2]) + "." +
         std::to_string(bytes[3]);
}

}  // namespace gs::util
