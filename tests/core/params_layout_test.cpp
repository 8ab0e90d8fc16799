// The communication window's layout rules, and the consistency of the product table they read.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/app/catalog.h"
#include "core/params/layout.h"
#include "core/params/pargen.h"
#include "core/params/products.h"

namespace gs::params {
namespace {

// Collects a group's row ids in the order the layout placed them, so a test can compare the
// visible sequence with a plain vector; the group must exist in the layout, since its pointer is
// used without a check.
std::vector<RowId> shown_rows(const WindowLayout& layout, GroupId group) {
  std::vector<RowId> out;
  for (const auto& r : layout.group(group)->rows) out.push_back(r.row);
  return out;
}

// Checks every catalogue product three ways: each shown field's key belongs to the product, each
// key a check reads belongs to it, and no element name repeats.
TEST(ParamsTable, EveryProductOfTheCatalogueHasItsRowAndConsistentKeys) {
  for (const auto& entry : app::catalog()) {
    SCOPED_TRACE("DeviceType " + std::to_string(entry.device_type));
    const auto* p = find_params(entry.device_type);
    ASSERT_NE(p, nullptr);
    // Every field the window shows stands for a key the product reads and writes.
    for (auto g : product_groups(*p))
      for (auto r : group_rows(*p, g))
        for (auto key : row_def(r).keys) {
          // A row may hold empty key slots, which stand for no element.
          if (!key.empty()) {
            EXPECT_TRUE(has_key(*p, key)) << key;
          }
        }
    // Every key a check reads is one of the product's.
    for (const auto& c : p->checks) {
      // The six key slots of a check; unused slots are empty and are skipped, as is
      // kNumModbusPolls.
      for (auto key : {c.key, c.when, c.key2, c.high.plus, c.high.minus, c.excluded_key}) {
        if (key.empty() || key == kNumModbusPolls) continue;
        // An Octets check names a prefix, so only its first element, the prefix plus "IP1", is
        // looked up.
        if (c.kind == CheckKind::Octets)
          EXPECT_TRUE(has_key(*p, std::string(key) + "IP1")) << key;
        else
          EXPECT_TRUE(has_key(*p, key)) << key;
      }
    }
    // No key twice in the file.
    auto keys = key_set(*p);
    // Sorting puts equal names side by side, so adjacent_find returns end() only when every name
    // is unique.
    std::vector<std::string_view> names;
    for (const auto& k : keys) names.push_back(k.def->name);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  }
}

// Walks product 34's SNMP rows as the version, security level and privacy choices change.
TEST(WindowLayout, Product34VersionCascade) {
  const auto& p = params_of(34);
  auto v = new_project_values(p);
  using R = RowId;
  const std::vector<RowId> head = {R::Ip,          R::Mask,        R::Gateway, R::TunnelPort, R::SendBack,
                                   R::ReplyTunnel, R::StationName, R::Contact, R::Location,   R::SnmpVersion};
  // The ten address rows always come first; each call adds the SNMP rows expected after them.
  auto expect_rows = [&](std::vector<RowId> tail) {
    auto expected = head;
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(shown_rows(compute_layout(p, v), GroupId::Address), expected);
  };
  expect_rows({R::SnmpUser, R::SnmpSecurity});  // version 3, NoAuth NoPriv
  // Version "1" drops every SNMP row after the version; "2" brings back the ones the new project
  // showed.
  v.set(kSnmpVersion, "1");
  expect_rows({});
  v.set(kSnmpVersion, "2");
  // Security level 1 adds the authority rows and level 2 adds the privacy rows too.
  v.set("SNMP_VER3_SECURITY_LEVEL", "1");
  expect_rows({R::SnmpUser, R::SnmpSecurity, R::SnmpAuthority, R::SnmpAuthMode});
  v.set("SNMP_VER3_SECURITY_LEVEL", "2");
  expect_rows({R::SnmpUser, R::SnmpSecurity, R::SnmpAuthority, R::SnmpAuthMode, R::SnmpPrivacy, R::SnmpPrivMode});
  // The hex choice appears only with privacy mode 1, and only ticking it doubles the privacy limit
  // from 15 to 30.
  EXPECT_FALSE(hex_shown(p, v));
  EXPECT_EQ(privacy_max_length(p, v), 15);
  v.set("SNMP_VER3_PRIVACY_MODE", "1");
  EXPECT_TRUE(hex_shown(p, v));
  EXPECT_EQ(privacy_max_length(p, v), 15);
  v.set("SNMP_VER3_PRIVACY_HEX", "1");
  EXPECT_EQ(privacy_max_length(p, v), 30);

  // The cascade rows are 34 pixels apart; the group ends 15 below its last field.
  const auto layout = compute_layout(p, v);
  const auto& rows = layout.group(GroupId::Address)->rows;
  // Index 10 is the first row after the ten head rows, so each gap from the last head row onwards
  // is checked.
  for (std::size_t i = 10; i < rows.size(); ++i) EXPECT_EQ(rows[i].y - rows[i - 1].y, 34);
  EXPECT_EQ(layout.group(GroupId::Address)->height, rows.back().bottom + 15);
  EXPECT_EQ(shown_rows(layout, GroupId::CAN), std::vector<RowId>{R::CanBaud});
}

TEST(WindowLayout, StackingAndCollapse) {
  const auto& p = params_of(34);
  const auto v = new_project_values(p);
  const auto open = compute_layout(p, v);
  ASSERT_EQ(open.groups.size(), 2u);
  const auto& address = open.groups[0];
  const auto& can = open.groups[1];
  // Groups stack from y 70, 6 pixels apart; the buttons sit 13 below the last group and the client
  // area ends 54 below it.
  EXPECT_EQ(address.x, 8);
  EXPECT_EQ(address.y, 70);
  EXPECT_EQ(can.x, 8);
  EXPECT_EQ(can.y, 70 + address.height + 6);
  EXPECT_EQ(open.buttons_y, can.y + can.height + 13);
  EXPECT_EQ(open.client_width, 312);
  EXPECT_EQ(open.client_height, can.y + can.height + 54);

  // A folded group keeps only its 26-pixel title, so the CAN group moves up to 70 + 26 + 6 = 102.
  const auto folded = compute_layout(p, v, {.address_expanded = false});
  EXPECT_EQ(folded.groups[0].height, 26);
  EXPECT_EQ(folded.groups[1].y, 70 + 26 + 6);
  EXPECT_LT(folded.client_height, open.client_height);
  EXPECT_FALSE(folded.shows(RowId::Ip));
  EXPECT_TRUE(folded.shows(RowId::CanBaud));

  const auto both = compute_layout(p, v, {.address_expanded = false, .second_expanded = false});
  // With both groups folded: 70 + 26 + 6 + 26 + 54 = 182.
  EXPECT_EQ(both.client_height, 70 + 26 + 6 + 26 + 54);
}

TEST(WindowLayout, ProductGroups) {
  // For each product, the group after the address group and the text indexes of the address title
  // and the station label; None means the address group is the only one.
  struct Case {
    int device_type;
    GroupId second;
    int address_title;
    int station_label;
  };
  const Case cases[] = {
      {0, GroupId::CAN, 88, 93},
      {34, GroupId::CAN, 863, 864},
      {1, GroupId::DNET_Master, 88, 93},
      {23, GroupId::PROFIBUS_Slave, 863, 864},
      {1018, GroupId::Modbus_Master, 863, 864},
      {16, GroupId::Modbus_Slave, 863, 864},
      {32, GroupId::J1939, 863, 864},
      {28, GroupId::NMEA2000, 88, 93},
      {33, GroupId::CANopen, 863, 864},
      {9, GroupId::Serial, 88, 93},
      {21, GroupId::MBus, 863, 864},
      {19, GroupId::Modbus_TCP_Master, 863, 864},
      {12, GroupId::Modbus_TCP_Slave, 88, 93},
      {13, GroupId::EtherNetIP, 88, 93},
      {20, GroupId::SNMP, 88, 93},
      {29, GroupId::DMX, 88, 93},
      {31, GroupId::Ethernet, 88, 93},
      {2004, GroupId::None, 88, 93},
  };
  for (const auto& c : cases) {
    const auto& p = params_of(c.device_type);
    const auto groups = product_groups(p);
    // The last group is the second one, or Address itself when there is none.
    EXPECT_EQ(groups.back(), c.second == GroupId::None ? GroupId::Address : c.second) << c.device_type;
    EXPECT_EQ(group_title(p, GroupId::Address).index, c.address_title) << c.device_type;
    EXPECT_EQ(row_caption(p, RowId::StationName).index, c.station_label) << c.device_type;
  }
  // 2004: the address rows and the station name only, no port.
  const auto& p2004 = params_of(2004);
  EXPECT_EQ(shown_rows(compute_layout(p2004, new_project_values(p2004)), GroupId::Address),
            (std::vector<RowId>{RowId::Ip, RowId::Mask, RowId::Gateway, RowId::StationName}));
}

// On products 16 to 19 map type 0 hides the version row, and 1 shows the cascade down to the
// security row.
TEST(WindowLayout, MapTypeGatesTheCascadeOn16To19) {
  for (int dt : {16, 17, 18, 19}) {
    const auto& p = params_of(dt);
    auto v = new_project_values(p);
    v.set("SNMP_MapType", "0");
    EXPECT_FALSE(compute_layout(p, v).shows(RowId::SnmpVersion)) << dt;
    v.set("SNMP_MapType", "1");
    EXPECT_TRUE(compute_layout(p, v).shows(RowId::SnmpSecurity)) << dt;
  }
  // 30 shows the cascade without a map type row.
  const auto& p30 = params_of(30);
  const auto l30 = compute_layout(p30, new_project_values(p30));
  EXPECT_TRUE(l30.shows(RowId::SnmpVersion));
  EXPECT_FALSE(l30.shows(RowId::MapType));
  // Product 30 allows 16 characters of privacy text where product 34 allows 15.
  EXPECT_EQ(privacy_max_length(p30, new_project_values(p30)), 16);
}

}  // namespace
}  // namespace gs::params
