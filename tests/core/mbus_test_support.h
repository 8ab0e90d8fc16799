#pragma once
// Helpers for the M-Bus tests: telegrams written as hex byte pairs, and long frames made around a
// data block.
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/mbus/hex_text.h"

namespace gs::test {

inline std::vector<std::uint8_t> hex(std::string_view text) {
  auto bytes = gs::mbus::parse_hex_bytes(text);
  EXPECT_TRUE(bytes.has_value()) << text;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

// A long frame around `block`: C 08, A `address`, CI 72, the given ID, manufacturer, version and
// medium bytes, access number 0, status 0, signature 0, then the checksum and the stop byte.
inline std::vector<std::uint8_t> frame(std::string_view block, std::string_view id = "78 56 34 12",
                                       std::string_view man_ver_med = "21 04 01 07", std::uint8_t address = 5) {
  std::vector<std::uint8_t> body = {0x08, address, 0x72};
  for (auto b : hex(id)) body.push_back(b);
  for (auto b : hex(man_ver_med)) body.push_back(b);
  for (std::uint8_t b : {0x00, 0x00, 0x00, 0x00}) body.push_back(b);
  for (auto b : hex(block)) body.push_back(b);
  std::vector<std::uint8_t> f = {0x68, static_cast<std::uint8_t>(body.size()), static_cast<std::uint8_t>(body.size()),
                                 0x68};
  std::uint8_t sum = 0;
  for (auto b : body) {
    f.push_back(b);
    sum = static_cast<std::uint8_t>(sum + b);
  }
  f.push_back(sum);
  f.push_back(0x16);
  return f;
}

}  // namespace gs::test
