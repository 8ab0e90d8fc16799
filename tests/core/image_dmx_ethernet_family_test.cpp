// The DMX (22, 29) and Ethernet / PROFINET (31) banks byte for byte: their blocks of their own,
// the DMX channels' default levels, with ParGen.xml and without it.
#include <gtest/gtest.h>

#include <vector>

#include "core/image/dmx_ethernet_family.h"
#include "core/image/general_block.h"
#include "image_support.h"

using namespace gs::image;
using gs::test::Bytes;
using gs::test::bytes_at;
using gs::test::ImageProject;
using gs::test::key;
using gs::test::pargen;
using gs::test::u16_at;
using gs::test::u32_at;

namespace {

// Checks the DMX (types 22 and 29) and Ethernet / PROFINET (type 31) blocks byte for byte, with
// and without ParGen.xml. DMX_TYPE selects the channel direction, which decides the sizes written
// at 116, 120, 476 and 478. On 22 the 512 default levels follow the 2048-byte block in bank A; on
// 29 they fill bank B. Ethernet checks the two address sets, their gateway switches and the two
// ports. levels_file() gives row i the value (i + 1) % 256, or "x" for bad_row.
std::string levels_file(int rows, int bad_row = -1) {
  std::string xml = "<DMX_Default_Values>";
  for (int i = 0; i < rows; ++i) {
    const std::string value = i == bad_row ? "x" : std::to_string((i + 1) % 256);
    xml += "<Row Default_Value=\"" + value + "\" Mnemonic=\"\"/>";
  }
  return xml + "</DMX_Default_Values><!--SW_VERSION = 1.002-->";
}

TEST(ImageDmx, ChannelDirectionDecidesTheSizes) {
  struct Case {
    const char* name;
    int device_type;
    std::string keys;
    std::uint32_t at_116, at_120, at_476, at_478;
  };
  // Out (type 1, missing or not a number) writes NB_IN at 116 and 478, with 1 at 120; in (type 0)
  // writes NB_OUT at 120 and 476, with 1 at 116; a missing size gives 512 for out and 1 for in.
  const std::vector<Case> cases = {
      {"22, DMX out", 22, key("DMX_TYPE", "1") + key("PROFINET_NB_IN", "100"), 100, 1, 0, 100},
      {"29, DMX in", 29, key("DMX_TYPE", "0") + key("PROFINET_NB_OUT", "24") + key("PROFINET_NB_IN", "1"), 1, 24, 24,
       0},
      {"type missing counts as out", 22, key("PROFINET_NB_IN", "16"), 16, 1, 0, 16},
      {"type not a number counts as out", 29, key("DMX_TYPE", "in"), 512, 1, 0, 512},
      {"in, size missing", 22, key("DMX_TYPE", "0"), 1, 1, 1, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ParGen.xml", pargen(c.keys + key("PROFINET_IP4", "9") + key("PROFINET_NAME_STA", "dmx")));
    const auto out = p.build(c.device_type);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto b = p.bank(BufferId::A);
    // 22 is the block plus 512 levels in A; 29 keeps A at 2048 and puts the levels in B.
    ASSERT_EQ(b.size(), c.device_type == 22 ? 2560u : 2048u);
    if (c.device_type == 29) {
      EXPECT_EQ(p.bank(BufferId::B).size(), 512u);
    }
    EXPECT_EQ(u32_at(b, 116), c.at_116);
    EXPECT_EQ(u32_at(b, 120), c.at_120);
    EXPECT_EQ(u16_at(b, 476), c.at_476);
    EXPECT_EQ(u16_at(b, 478), c.at_478);
    EXPECT_EQ(bytes_at(b, 40, 12), (Bytes{192, 168, 0, 9, 255, 255, 255, 0, 255, 255, 255, 255}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 80), 4), std::string("dmx\0", 4));
    EXPECT_EQ(bytes_at(b, 468, 6), Bytes(6, 0));
    EXPECT_EQ(u32_at(b, 480), 0x68800u);
    // The checksum covers only the first 2048 bytes, so the levels on 22 do not enter it.
    EXPECT_EQ(u32_at(b, Block_Checksum_Offset), Block_Checksum(b.subspan(0, 2048)));
  }
}

TEST(ImageDmx, WithoutParGenTheBlockHoldsItsResetValues) {
  for (int dt : {22, 29}) {
    SCOPED_TRACE(dt);
    ImageProject p;
    ASSERT_TRUE(p.build(dt).built());
    const auto b = p.bank(BufferId::A);
    EXPECT_EQ(bytes_at(b, 40, 12), (Bytes{192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255}));
    EXPECT_EQ(u32_at(b, 0), 125000u);
    EXPECT_EQ(u16_at(b, 52), 5000u);
    EXPECT_EQ(u32_at(b, 116), 0u);
    EXPECT_EQ(u32_at(b, 120), 0u);
    EXPECT_EQ(u32_at(b, 404), 38400u);
    EXPECT_EQ(b[431], 1);
    EXPECT_EQ(bytes_at(b, 436, 8), Bytes(8, 8));
    EXPECT_EQ(u16_at(b, 460), 3671u);
    EXPECT_EQ(bytes_at(b, 468, 6), Bytes(6, 0));
    // The sum of the reset bytes (the station name "devicename1" among them), worked out by hand.
    EXPECT_EQ(u32_at(b, Block_Checksum_Offset), 4818u);
    const auto levels = dt == 22 ? b.subspan(2048) : p.bank(BufferId::B);
    // Without a levels file all 512 channels are 0.
    EXPECT_EQ(Bytes(levels.begin(), levels.end()), Bytes(512, 0));
  }
}

TEST(ImageDmx, DefaultLevelsFromTheTable) {
  struct Case {
    const char* name;
    std::string file;
    std::size_t warnings;
  };
  // Rows past 512 are dropped and the "x" row becomes 0, with two warnings; a row without the
  // attribute is 0 with no warning.
  const std::vector<Case> cases = {
      {"600 rows, the fourth not a number", levels_file(600, 3), 2},
      {"a missing value",
       "<DMX_Default_Values><Row Default_Value=\"1\"/><Row Mnemonic=\"m\"/><Row Default_Value=\"3\"/>"
       "<Row Default_Value=\"4\"/></DMX_Default_Values>",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int dt : {22, 29}) {
      ImageProject p;
      p.write("DMX_Default_Values.xml", c.file);
      const auto out = p.build(dt);
      ASSERT_TRUE(out.built()) << out.error.text;
      // The project has no ParGen.xml, which adds one more warning.
      EXPECT_EQ(out.warnings.size(), c.warnings + 1) << "and the warning of a project without ParGen.xml";
      const auto levels = dt == 22 ? p.bank(BufferId::A).subspan(2048) : p.bank(BufferId::B);
      ASSERT_EQ(levels.size(), 512u);
      EXPECT_EQ(levels[0], 1);
      EXPECT_EQ(levels[2], 3);
      // Only the 600-row file is longer than 1000 characters.
      if (c.file.size() > 1000) {
        EXPECT_EQ(levels[1], 2);
        EXPECT_EQ(levels[3], 0);
        EXPECT_EQ(levels[4], 5);
        // Row 511 holds 512 % 256 = 0, and row 510 holds 511 % 256 = 255.
        EXPECT_EQ(levels[511], 0);  // 512 % 256
        EXPECT_EQ(levels[510], 255);
      } else {
        EXPECT_EQ(levels[1], 0);
        EXPECT_EQ(levels[3], 4);
        EXPECT_EQ(levels[4], 0);
      }
    }
  }
}

TEST(ImageDmx, LevelOutOfRangeKeepsItsLowByteWithAWarning) {
  ImageProject p;
  p.write("ParGen.xml", pargen(""));
  p.write("DMX_Default_Values.xml", "<DMX_Default_Values><Row Default_Value=\"300\"/></DMX_Default_Values>");
  const auto out = p.build(22);
  ASSERT_TRUE(out.built());
  // 300 keeps its low byte, 300 & 0xFF = 44.
  EXPECT_EQ(p.bank(BufferId::A)[2048], 300 & 0xFF);
  ASSERT_EQ(out.warnings.size(), 1u);
  EXPECT_NE(out.warnings[0].text.find("DMX_Default_Values.xml, row 1, attribute Default_Value"), std::string::npos);
}

TEST(ImageEthernet, BlockSettings) {
  struct Case {
    const char* name;
    std::string keys;
    Bytes profinet_gateway, ethernet_gateway;
  };
  const std::string gateways = key("PROFINET_GAT1", "10") + key("Ethernet_GAT1", "172");
  const std::vector<Case> cases = {
      {"Ethernet gateway off",
       gateways + key("Ethernet_EN_GAT", "0") + key("PROFINET_EN_GAT", "1"),
       {10, 168, 0, 1},
       {255, 255, 255, 255}},
      {"PROFINET gateway off", gateways + key("Ethernet_EN_GAT", "1"), {255, 255, 255, 255}, {172, 168, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ParGen.xml",
            pargen(c.keys + key("PROFINET_NB_IN", "100") + key("PROFINET_NB_OUT", "200") + key("Ethernet_IP4", "40") +
                   key("Ethernet_TCP_Port", "502") + key("Ethernet_UDP_Port", "3000")));
    const auto out = p.build(31);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto b = p.bank(BufferId::A);
    ASSERT_EQ(b.size(), 2048u);
    EXPECT_EQ(bytes_at(b, 48, 4), c.profinet_gateway);
    // The Ethernet address set sits at 304, with its gateway at 312.
    EXPECT_EQ(bytes_at(b, 304, 8), (Bytes{192, 168, 0, 40, 255, 255, 255, 0}));
    EXPECT_EQ(bytes_at(b, 312, 4), c.ethernet_gateway);
    // On 31, 116 holds NB_OUT and 120 holds NB_IN: 200 and 100, the reverse of the CANopen block.
    EXPECT_EQ(u32_at(b, 116), 200u);
    EXPECT_EQ(u32_at(b, 120), 100u);
    // TCP port at 54 and UDP port at 104, both 16-bit.
    EXPECT_EQ(u16_at(b, 54), 502u);
    EXPECT_EQ(u16_at(b, 104), 3000u);
    EXPECT_EQ(u32_at(b, 0), 250000u);
    EXPECT_EQ(u16_at(b, 52), 5000u);
    EXPECT_EQ(u32_at(b, Block_Checksum_Offset), Block_Checksum(b));
  }
}

TEST(ImageEthernet, WithoutParGenTheBlockHoldsItsResetValues) {
  ImageProject p;
  ASSERT_TRUE(p.build(31).built());
  const auto b = p.bank(BufferId::A);
  EXPECT_EQ(bytes_at(b, 40, 12), (Bytes{192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255}));
  // With no ParGen.xml the TCP port is 10001, the UDP port is 0, and the Ethernet address is
  // 192.168.0.10.
  EXPECT_EQ(u16_at(b, 54), 10001u);
  EXPECT_EQ(u16_at(b, 104), 0u);
  EXPECT_EQ(bytes_at(b, 304, 12), (Bytes{192, 168, 0, 10, 255, 255, 255, 0, 255, 255, 255, 255}));
  // The sum of the reset bytes, worked out by hand.
  EXPECT_EQ(u32_at(b, Block_Checksum_Offset), 6875u);
}

}  // namespace
