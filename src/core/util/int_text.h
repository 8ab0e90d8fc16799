#pragma once
// The one rule for reading integers from table cells, attributes and parameter fields.
#include <cstdint>
#include <optional>
#include <string_view>

namespace gs::util {

// Optional leading blanks, an optional "+" or "-", then decimal digits, or hexadecimal digits
// after "$", "x", "X", "0x" or "0X"; nothing may follow the digits. Hexadecimal text may reach
// 32 bits and is taken as a signed 32-bit value (so "$FFFFFFFF" is -1). Decimal values outside
// the signed 32-bit range are not numbers. Returns nothing for a text that breaks the rule.
std::optional<std::int32_t> parse_int_text(std::string_view text);

// The same rule read with 64 bits (decimal or hexadecimal within the signed 64-bit range), for
// the values that reach beyond 32 bits, such as an unsigned 32-bit storage number.
std::optional<std::int64_t> parse_int64_text(std::string_view text);

// The same rule, with the value that the checks use for a text that is not a number.
std::int32_t int_text_or(std::string_view text, std::int32_t fallback);

}  // namespace gs::util
