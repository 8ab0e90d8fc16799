/*
 * Checks the product catalog as a whole, then spot values of single products: device types in
 * order, text endings, unique codes, step rows and update rows.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/app/catalog.h"

using gs::app::Step;

TEST(Catalog, EveryProductOnceInOrderWithConsistentTexts) {
  const auto all = gs::app::catalog();
  ASSERT_EQ(all.size(), 37u);
  std::set<std::string_view> codes;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const auto& p = all[i];
    // Positions 0 to 34 hold device types equal to their position; positions 35 and 36 hold 1018
    // and 2004.
    const int expected = i <= 34 ? static_cast<int>(i) : (i == 35 ? 1018 : 2004);
    EXPECT_EQ(p.device_type, expected);
    EXPECT_TRUE(p.sw_desc.ends_with(" - Converter")) << p.device_type;
    EXPECT_TRUE(p.sw_title.ends_with(" ")) << p.device_type;
    EXPECT_EQ(p.sw_version.size(), 5u);
    EXPECT_TRUE(codes.insert(p.sw_code).second) << "duplicate code " << p.sw_code;
    ASSERT_FALSE(p.rows.empty());
    // Every product ends with CreateBin in the left column and has Prm_Gen on its second row.
    EXPECT_EQ(p.rows.back().left, Step::CreateBin);
    EXPECT_EQ(p.rows[1].left, Step::Prm_Gen);
    EXPECT_LE(p.update_row(), 10);
  }
}

TEST(Catalog, SpotRows) {
  const auto& p34 = gs::app::product(34);
  EXPECT_EQ(p34.sw_code, "CFG-QBI");
  EXPECT_EQ(p34.sw_title, "Norvia - Gatesmith CFG-QBI - CAN / SNMP Agent ");
  EXPECT_EQ(p34.update_row(), 7);
  EXPECT_FALSE(p34.has_step(Step::PROFINET_XML));
  EXPECT_EQ(p34.rows[2].right, Step::CAN_Rec_Info);
  EXPECT_EQ(gs::app::product(33).update_row(), 10);
  const auto& p2004 = gs::app::product(2004);
  EXPECT_EQ(p2004.update_row(), 3);
  EXPECT_EQ(p2004.rows[0].left, Step::Open);
  EXPECT_FALSE(p2004.has_step(Step::New));
  EXPECT_EQ(gs::app::product(21).update_row(), 4);
  EXPECT_TRUE(gs::app::product(21).has_step(Step::ScanDecode));
  // The scan device code need not equal the device type: 21 gives 20, and 10 gives 11.
  EXPECT_EQ(gs::app::product(21).scan_device_code(), 20);
  EXPECT_EQ(gs::app::product(10).scan_device_code(), 11);
  EXPECT_EQ(gs::app::product(1018).sw_title, "Orla - Gatesmith QBJ Desktop - Modbus Master / SNMP ");
  EXPECT_EQ(gs::app::product(1018).version_check_entry().sw_code, "CFG-QAA");
  EXPECT_EQ(gs::app::product(1018).doc_code, "");
  EXPECT_EQ(gs::app::product(3).rows[2].right, Step::PROFIBUS_GSD);
  EXPECT_EQ(gs::app::product(5).updater_program(), "TCP_QAF_Update.exe");
  EXPECT_EQ(gs::app::product(34).updater_program(), "Net_Flasher.exe");
  // 35 is a catalog position but not a device type, so the lookup by type finds nothing.
  EXPECT_EQ(gs::app::find_product(35), nullptr);
  // TitlePanel turns these 18 points into 18 * 4 / 3 = 24 pixels.
  EXPECT_EQ(gs::app::product(2004).title_point_size(), 18);
}
