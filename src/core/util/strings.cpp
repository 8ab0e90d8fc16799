/*
 * Text helpers for the core: trimming, strict decimal parsing, ASCII case mapping, splitting, and
 * the escaping that messages use for values read from files.
 */
#include "core/util/strings.h"

#include <algorithm>
#include <cstdio>

namespace gs::util {

std::string_view trim(std::string_view text) {
  std::size_t b = 0;
  std::size_t e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= 0x20) ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= 0x20) --e;
  return text.substr(b, e - b);
}

std::string trim_copy(std::string_view text) { return std::string(trim(text)); }

std::optional<std::int64_t> parse_decimal(std::string_view text) {
  text = trim(text);
  if (text.empty()) return std::nullopt;
  bool negative = false;
  std::size_t i = 0;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  // A sign with no digits, "+" or "-", is rejected here.
  if (i >= text.size()) return std::nullopt;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
    // The bound of 2^31 admits "-2147483648"; the check after the loop then rejects "2147483648",
    // so every result stays in the signed 32-bit range.
    if (value > 0x7FFFFFFFLL + 1) return std::nullopt;
  }
  value = negative ? -value : value;
  if (value > 0x7FFFFFFFLL) return std::nullopt;
  return value;
}

std::string to_upper_ascii(std::string_view text) {
  std::string out(text);
  for (auto& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string to_lower_ascii(std::string_view text) {
  std::string out(text);
  for (auto& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

bool iequals_ascii(std::string_view a, std::string_view b) {
  // Comparing sizes first skips both lowercase copies when the lengths differ.
  return a.size() == b.size() && to_lower_ascii(a) == to_lower_ascii(b);
}

std::vector<std::string> split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto pos = text.find(separator, start);
    // Every call yields at least one part: "" gives one empty part, and "a,,b," gives "a", "",
    // "b", "".
    parts.emplace_back(text.substr(start, pos == std::string_view::npos ? std::string_view::npos : pos - start));
    if (pos == std::string_view::npos) break;
    start = pos + 1;
  }
  return parts;
}

std::string printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) {
      char buf[8];
      // Bytes 0x80 and above pass through unchanged; a tab becomes \x09.
      std::snprintf(buf, sizeof buf, "\\x%02X", c);
      out.append(buf);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

std::string quoted(std::string_view text) { return "\"" + printable(text) + "\""; }

}  // namespace gs::util
