#pragma once
// The device address of the update window: four fields, each holding one part as typed.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace gs::update {

using AddressParts = std::array<std::string, 4>;

// Valid_IP: the text (trimmed) must hold three "." separators; each part, trimmed, must be a
// decimal integer from 0 to 255. Gives the four parts as written (leading zeros kept), or nothing.
std::optional<AddressParts> Valid_IP(std::string_view text);

// The address as the window hands it on: the four fields joined with "." exactly as typed.
std::string join_address(const AddressParts& fields);

// The four bytes of an address text that Valid_IP accepts (decimal parts, so 010 is 10).
std::optional<std::array<std::uint8_t, 4>> address_bytes(std::string_view text);

// Key filter of the first three address fields: "." inserts nothing and moves on to the next field;
// every other key is typed as usual. The fourth field has no filter.
enum class AddressKey { Type, MoveToNextField };
AddressKey address_field_key(int field_index, char32_t key);

}  // namespace gs::update
