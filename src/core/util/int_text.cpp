/*
 * Reads integers from text under one rule in two widths. parse_int_text returns a run of up to
 * nine plain decimal digits directly, and otherwise scans blanks, sign, hexadecimal prefix and
 * digits into a 32-bit result. parse_int64_text runs the same scan with a 2^63 magnitude limit.
 * int_text_or puts a fallback in place of a rejected text, empty text included. hex_digit is the
 * only shared code.
 */
#include "core/util/int_text.h"

namespace gs::util {

namespace {
// Gives the value 0..15 of one hexadecimal digit in either case, and -1 for any other character,
// which both parsers turn into a rejection.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::optional<std::int32_t> parse_int_text(std::string_view text) {
  // Most values are a few decimal digits: read those at once. Nine digits cannot overflow.
  if (!text.empty() && text.size() <= 9) {
    std::int32_t plain = 0;
    std::size_t k = 0;
    for (; k < text.size() && text[k] >= '0' && text[k] <= '9'; ++k) plain = plain * 10 + (text[k] - '0');
    // Any non-digit, such as a leading blank, a sign or "$", leaves k short of the end, and the
    // text falls through to the full scan; "007" gives 7 here.
    if (k == text.size()) return plain;
  }
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  bool hex = false;
  // The sign comes before the prefix, so "-$10" is -16; a text that ends after the sign or prefix,
  // such as "-" or "0x", is rejected below.
  if (i < text.size() && text[i] == '$') {
    hex = true;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    hex = true;
    i += 2;
  } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    hex = true;
    i += 1;
  }
  if (i >= text.size()) return std::nullopt;
  std::uint64_t value = 0;
  if (hex) {
    for (; i < text.size(); ++i) {
      const int d = hex_digit(text[i]);
      if (d < 0) return std::nullopt;
      value = value * 16 + static_cast<unsigned>(d);
      // This check runs after every digit, so the value never exceeds 32 bits; "-$FFFFFFFF" is -1
      // negated in unsigned arithmetic, giving 1.
      if (value > 0xFFFFFFFFull) return std::nullopt;
    }
    auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
    // Negating INT32_MIN is left as INT32_MIN (two's complement wrap, done in unsigned).
    return negative ? static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v)) : v;
  }
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
    // The bound of 2^31 lets "-2147483648" through; a positive value that large is rejected after
    // the loop.
    if (value > 0x80000000ull) return std::nullopt;
  }
  if (negative) return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
  if (value > 0x7FFFFFFFull) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int64_t> parse_int64_text(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  unsigned base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    i += 1;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  } else if (i < text.size() && (text[i] == 'x' || text[i] == 'X')) {
    base = 16;
    i += 1;
  }
  if (i >= text.size()) return std::nullopt;
  // The magnitude may reach 2^63 (the most negative value); 16 hexadecimal digits at most.
  constexpr std::uint64_t kLimit = 0x8000000000000000ull;
  std::uint64_t value = 0;
  for (; i < text.size(); ++i) {
    const int d = base == 16 ? hex_digit(text[i]) : (text[i] >= '0' && text[i] <= '9' ? text[i] - '0' : -1);
    if (d < 0) return std::nullopt;
    // The check runs before the multiply, so value * base + d never exceeds 2^63:
    // "9223372036854775808" passes here, becomes INT64_MIN with a minus sign, and is rejected
    // without one.
    if (value > (kLimit - static_cast<unsigned>(d)) / base) return std::nullopt;
    value = value * base + static_cast<unsigned>(d);
  }
  if (negative) return static_cast<std::int64_t>(0 - value);
  if (value == kLimit) return std::nullopt;
  return static_cast<std::int64_t>(value);
}

std::int32_t int_text_or(std::string_view text, std::int32_t fallback) {
  return parse_int_text(text).value_or(fallback);
}

}  // namespace gs::util
