/*
 * Tests the device address helpers. Valid_IP splits text into four decimal parts kept as written,
 * join_address puts parts back together with dots, and address_bytes reads them as bytes.
 * address_field_key decides whether a typed character moves on to the next field.
 */
#include <gtest/gtest.h>

#include "core/update/device_address.h"

using gs::update::AddressParts;

TEST(ValidIp, AcceptsFourDecimalPartsAndKeepsThemAsWritten) {
  struct Case {
    const char* text;
    bool valid;
    AddressParts parts;
  };
  const std::vector<Case> cases = {
      {"192.168.2.205", true, {"192", "168", "2", "205"}},
      {"  010.1.1.1 ", true, {"010", "1", "1", "1"}},
      {"192 . 168 .2. 205", true, {"192", "168", "2", "205"}},
      {"0.0.0.0", true, {"0", "0", "0", "0"}},
      {"255.255.255.255", true, {"255", "255", "255", "255"}},
      {"192.168.2", false, {}},
      {"192.168.2.300", false, {}},
      {"192.168.2.", false, {}},
      {"192.168..5", false, {}},
      {"192.168.2.5.7", false, {}},  // the fourth part "5.7" is no integer
      {"192.168.2.x", false, {}},
      {"0x10.1.1.1", false, {}},
      {"-1.1.1.1", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto parts = gs::update::Valid_IP(c.text);
    ASSERT_EQ(parts.has_value(), c.valid);
    if (c.valid) {
      EXPECT_EQ(*parts, c.parts);
    }
  }
}

TEST(ValidIp, AddressIsJoinedAsTypedAndReadAsDecimal) {
  EXPECT_EQ(gs::update::join_address({"010", "1", "1", "1"}), "010.1.1.1");
  // Parts are joined without trimming: "168 " keeps its blank and "" leaves two dots side by side.
  EXPECT_EQ(gs::update::join_address({"192", "168 ", "", "5"}), "192.168 ..5");
  const auto bytes = gs::update::address_bytes("010.001.2.255");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(*bytes, (std::array<std::uint8_t, 4>{10, 1, 2, 255}));  // leading zeros are not octal
  EXPECT_FALSE(gs::update::address_bytes("10.1.1"));
}

TEST(AddressKeyFilter, DotMovesOnInTheFirstThreeFieldsOnly) {
  using gs::update::AddressKey;
  for (int field = 0; field < 3; ++field) {
    EXPECT_EQ(gs::update::address_field_key(field, U'.'), AddressKey::MoveToNextField);
    EXPECT_EQ(gs::update::address_field_key(field, U'1'), AddressKey::Type);
    EXPECT_EQ(gs::update::address_field_key(field, U'a'), AddressKey::Type);
    EXPECT_EQ(gs::update::address_field_key(field, U','), AddressKey::Type);
  }
  // In the fourth field a dot is typed like any other character.
  EXPECT_EQ(gs::update::address_field_key(3, U'.'), AddressKey::Type);
}
