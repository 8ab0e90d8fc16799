/*
 * Reads and writes record fields through their FieldDef descriptions. Each accessor first checks
 * that the whole field lies inside the record with field_span, which throws ImageOverflow
 * otherwise, then works on that sub-span only. Numbers go through store_le and load_le, texts take
 * one byte per code point, and put_default writes a field's reset value element by element.
 */
#include "core/image/layout.h"

#include <algorithm>
#include <cstring>

#include "core/image/bank_buffer.h"
#include "core/util/text_encoding.h"

namespace gs::image {

namespace {

std::span<std::uint8_t> field_span(std::span<std::uint8_t> record, const FieldDef& field) {
  // end() covers all count elements, so an array field reaching past the record throws before any
  // byte is written.
  if (field.end() > record.size())
    throw ImageOverflow("field \"" + std::string(field.name) + "\" at " + std::to_string(field.offset) +
                        " passes the end of its " + std::to_string(record.size()) + "-byte record");
  return record.subspan(field.offset, field.size());
}

std::span<const std::uint8_t> field_span(std::span<const std::uint8_t> record, const FieldDef& field) {
  if (field.end() > record.size())
    throw ImageOverflow("field \"" + std::string(field.name) + "\" at " + std::to_string(field.offset) +
                        " lies outside its " + std::to_string(record.size()) + "-byte record");
  return record.subspan(field.offset, field.size());
}

}  // namespace

void put_number(std::span<std::uint8_t> record, const FieldDef& field, std::uint64_t value) {
  auto bytes = field_span(record, field);
  // At most 8 bytes are stored, the width of value; a 2-byte field given 0x12345 keeps 0x2345.
  store_le(bytes, 0, std::min<std::size_t>(bytes.size(), 8), value);
}

void put_ip(std::span<std::uint8_t> record, const FieldDef& field, const Ip4& ip) {
  auto bytes = field_span(record, field);
  std::fill(bytes.begin(), bytes.end(), 0);
  // The field is zeroed first, so a field wider than 4 bytes keeps zeros after the address.
  std::copy_n(ip.begin(), std::min<std::size_t>(bytes.size(), 4), bytes.begin());
}

std::size_t put_bytes(std::span<std::uint8_t> record, const FieldDef& field, std::span<const std::uint8_t> src) {
  auto bytes = field_span(record, field);
  const std::size_t n = std::min(bytes.size(), src.size());
  std::fill(bytes.begin(), bytes.end(), 0);
  if (n) std::memcpy(bytes.data(), src.data(), n);
  // The number of source bytes left out; a 6-byte source into a 4-byte field returns 2.
  return src.size() - n;
}

std::size_t put_text(std::span<std::uint8_t> record, const FieldDef& field, std::string_view utf8) {
  auto bytes = field_span(record, field);
  std::fill(bytes.begin(), bytes.end(), 0);
  std::size_t pos = 0, written = 0, left_out = 0;
  // The loop runs to the end of the text so that characters past the field are still counted.
  while (pos < utf8.size()) {
    const char32_t cp = util::next_utf8(utf8, pos);
    if (written < bytes.size())
      bytes[written++] = static_cast<std::uint8_t>(cp & 0xFF);
    else
      ++left_out;
  }
  return left_out;
}

std::size_t text_length(std::string_view utf8) {
  std::size_t pos = 0, n = 0;
  while (pos < utf8.size()) {
    util::next_utf8(utf8, pos);
    ++n;
  }
  return n;
}

std::uint64_t get_number(std::span<const std::uint8_t> record, const FieldDef& field) {
  auto bytes = field_span(record, field);
  return load_le(bytes, 0, std::min<std::size_t>(bytes.size(), 8));
}

Ip4 get_ip(std::span<const std::uint8_t> record, const FieldDef& field) {
  auto bytes = field_span(record, field);
  Ip4 ip{};
  std::copy_n(bytes.begin(), std::min<std::size_t>(bytes.size(), 4), ip.begin());
  return ip;
}

std::string get_text(std::span<const std::uint8_t> record, const FieldDef& field) {
  auto bytes = field_span(record, field);
  std::string out;
  for (std::uint8_t b : bytes) {
    // A field with no zero byte is read in full.
    if (b == 0) break;
    util::append_utf8(out, b);
  }
  return out;
}

void put_default(std::span<std::uint8_t> record, const FieldDef& field) {
  auto bytes = field_span(record, field);
  std::fill(bytes.begin(), bytes.end(), 0);
  // A zero default is already in place from the fill above.
  if (field.default_value == 0) return;
  for (std::uint16_t i = 0; i < field.count; ++i) {
    const auto element = field.element(i);
    if (field.kind == FieldKind::Number)
      put_number(record, element, field.default_value);
    else
      store_le(record, element.offset, std::min<std::size_t>(element.width, 4), field.default_value);
  }
}

}  // namespace gs::image
