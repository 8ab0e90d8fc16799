#pragma once
// Field descriptions of the bank records: each field is described once (offset, width, kind,
// name, reset default) and every write, read and listing goes through that description.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace gs::image {

enum class FieldKind {
  Number,    // unsigned little-endian integer of `width` bytes (1, 2 or 4)
  Ip,        // four bytes, first octet first
  Text,      // one byte per character (the low byte of its code), zero-filled
  Bytes,     // raw bytes (listed in hexadecimal)
  Reserved,  // always zero
};

struct FieldDef {
  std::uint16_t offset;
  std::uint16_t width;  // bytes of one element
  FieldKind kind;
  std::string_view name;
  std::uint32_t default_value = 0;  // Number: the value; Ip / Bytes (4 bytes): the bytes, first in the low byte
  std::uint16_t count = 1;          // elements of `width` bytes each, laid out one after the other
  // Number: the largest value the firmware takes in the field when that is less than the width
  // holds (an 11-bit identifier in a 32-bit word); 0 for the width's own limit.
  std::uint32_t max = 0;

  constexpr std::size_t size() const { return std::size_t{width} * count; }
  constexpr std::size_t end() const { return offset + size(); }
  // Element `i` of an array field as a field of its own.
  constexpr FieldDef element(std::uint16_t i) const {
    return {static_cast<std::uint16_t>(offset + i * width), width, kind, name, default_value, 1, max};
  }
  // The largest number an element of the field takes.
  constexpr std::uint64_t max_value() const {
    if (max != 0) return max;
    return width >= 8 ? ~std::uint64_t{0} : (std::uint64_t{1} << (8 * width)) - 1;
  }
  // Whether `value` lies in the field's range (0 to max_value()); a value outside it is stored
  // with its low-order bits, i.e. cut or wrapped.
  constexpr bool fits(std::int64_t value) const {
    return value >= 0 && static_cast<std::uint64_t>(value) <= max_value();
  }
};

using Ip4 = std::array<std::uint8_t, 4>;

// Writes into a record through its field description; a field that does not lie inside the record
// throws ImageOverflow. Numbers keep their low-order bits (a 16-bit field the low 16).
void put_number(std::span<std::uint8_t> record, const FieldDef& field, std::uint64_t value);
void put_ip(std::span<std::uint8_t> record, const FieldDef& field, const Ip4& ip);
// Copies bytes into the field, zero-filling the rest; returns how many bytes did not fit.
std::size_t put_bytes(std::span<std::uint8_t> record, const FieldDef& field, std::span<const std::uint8_t> bytes);
// Text: one byte per character (the low byte of its Unicode code), zero-filled; returns how many
// characters did not fit (they are left out).
std::size_t put_text(std::span<std::uint8_t> record, const FieldDef& field, std::string_view utf8);
// Number of characters of a UTF-8 text.
std::size_t text_length(std::string_view utf8);

std::uint64_t get_number(std::span<const std::uint8_t> record, const FieldDef& field);
Ip4 get_ip(std::span<const std::uint8_t> record, const FieldDef& field);
// The text of a field up to its first zero byte, each byte read as the character of that code,
// returned as UTF-8.
std::string get_text(std::span<const std::uint8_t> record, const FieldDef& field);

// Writes the field's reset default (numbers, addresses and four-byte fields; zeros otherwise).
void put_default(std::span<std::uint8_t> record, const FieldDef& field);

}  // namespace gs::image
