/*
 * Parses and rebuilds the four-part device address of the update window. Valid_IP splits and
 * checks the text, address_bytes turns an accepted text into bytes through Valid_IP, join_address
 * rebuilds the text, and address_field_key filters the keys.
 */
#include "core/update/device_address.h"

#include "core/util/strings.h"

namespace gs::update {

namespace {

bool is_byte_text(std::string_view part) {
  if (part.empty()) return false;
  const auto value = util::parse_decimal(part);
  return value && *value >= 0 && *value <= 255;
}

}  // namespace

std::optional<AddressParts> Valid_IP(std::string_view text) {
  AddressParts parts;
  std::string_view rest = util::trim(text);
  // Only the first three dots split. Anything after the third dot, further dots included, becomes
  // the fourth part, which must still pass the byte check.
  for (int i = 0; i < 3; ++i) {
    const auto dot = rest.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    parts[static_cast<std::size_t>(i)] = std::string(util::trim(rest.substr(0, dot)));
    rest = util::trim(rest.substr(dot + 1));
  }
  // The remainder is already trimmed by the last pass of the loop.
  parts[3] = std::string(rest);
  for (const auto& p : parts)
    if (!is_byte_text(p)) return std::nullopt;
  return parts;
}

std::string join_address(const AddressParts& fields) {
  return fields[0] + "." + fields[1] + "." + fields[2] + "." + fields[3];
}

std::optional<std::array<std::uint8_t, 4>> address_bytes(std::string_view text) {
  const auto parts = Valid_IP(text);
  if (!parts) return std::nullopt;
  std::array<std::uint8_t, 4> bytes{};
  // The dereference holds because Valid_IP accepted every part through parse_decimal, and its
  // 0..255 check means the cast loses nothing.
  for (std::size_t i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(*util::parse_decimal((*parts)[i]));
  return bytes;
}

AddressKey address_field_key(int field_index, char32_t key) {
  // Only field indexes 0, 1 and 2 move on with "."; any other index types the key.
  return (key == U'.' && field_index >= 0 && field_index < 3) ? AddressKey::MoveToNextField : AddressKey::Type;
}

}  // namespace gs::update
