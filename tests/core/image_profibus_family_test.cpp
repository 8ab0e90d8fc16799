// The PROFIBUS slave banks byte for byte: product 3's block of its own and product 23's general
// block, with ParGen.xml and without it.
#include <gtest/gtest.h>

#include <vector>

#include "core/image/general_block.h"
#include "core/image/profibus_family.h"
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

// Every byte of a block that is not zero, by offset (the checksum left out).
std::vector<std::pair<std::size_t, int>> non_zero(std::span<const std::uint8_t> block) {
  // Offsets start at 0 and stop before Block_Checksum_Offset, so the checksum field and anything
  // after it are left out of the comparison.
  std::vector<std::pair<std::size_t, int>> out;
  for (std::size_t i = 0; i < Block_Checksum_Offset; ++i)
    if (block[i]) out.emplace_back(i, block[i]);
  return out;
}

// Product 3 uses its own buffer, BufferId::Type3, instead of bank A. Without ParGen.xml, every
// byte outside the listed defaults must be zero, including the address at 40 to 51.
TEST(ImageProfibus, Product3WithoutParGenHoldsOnlyTheDefaults) {
  ImageProject p;
  const auto out = p.build(3);
  ASSERT_TRUE(out.built()) << out.error.text;
  const auto b = p.bank(BufferId::Type3);
  ASSERT_EQ(b.size(), 2048u);
  // 125000 at 0 and 4, 9600 at 8 and 60, ports 10000 / 10001 / 10001, 0xC0 at 59, 2 at 64, 0x20 at 80.
  const std::vector<std::pair<std::size_t, int>> expected = {{0, 0x48},  {1, 0xE8},  {2, 0x01},  {4, 0x48},  {5, 0xE8},
                                                             {6, 0x01},  {8, 0x80},  {9, 0x25},  {52, 0x10}, {53, 0x27},
                                                             {54, 0x11}, {55, 0x27}, {56, 0x11}, {57, 0x27}, {59, 0xC0},
                                                             {60, 0x80}, {61, 0x25}, {64, 2},    {80, 0x20}};
  EXPECT_EQ(non_zero(b), expected);
  // The sum of those bytes, worked out by hand.
  EXPECT_EQ(u32_at(b, Block_Checksum_Offset), 1333u);
}

// The cases share name, device ID and sizes. PROFIBUS_SLAVE_RESET_DATA 1 turns the 0x20 at 80 into
// 0x60. The gateway is written only with PROFINET_EN_GAT 1; otherwise it is all 255.
TEST(ImageProfibus, Product3Settings) {
  struct Case {
    const char* name;
    std::string keys;
    Bytes gateway;
    int flags;
  };
  const std::string address = key("PROFINET_IP1", "10") + key("PROFINET_IP4", "30") + key("PROFINET_GAT1", "10") +
                              key("PROFINET_GAT4", "1");
  const std::vector<Case> cases = {
      {"reset data",
       address + key("PROFIBUS_SLAVE_RESET_DATA", "1") + key("PROFINET_EN_GAT", "1"),
       {10, 168, 0, 1},
       0x60},
      {"no reset data", address + key("PROFIBUS_SLAVE_RESET_DATA", "0"), {255, 255, 255, 255}, 0x20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ParGen.xml", pargen(c.keys + key("PROFINET_NAME_STA", "line-3") + key("PROFIBUS_SLAVE_ID_DEV", "12") +
                                 key("PROFIBUS_SLAVE_NB_IN", "100") + key("PROFIBUS_SLAVE_NB_OUT", "50")));
    const auto out = p.build(3);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto b = p.bank(BufferId::Type3);
    // Only IP1 and IP4 are given; 168, 0 and the mask come from defaults.
    EXPECT_EQ(bytes_at(b, 40, 8), (Bytes{10, 168, 0, 30, 255, 255, 255, 0}));
    EXPECT_EQ(bytes_at(b, 48, 4), c.gateway);
    EXPECT_EQ(b[58], 12);
    EXPECT_EQ(b[59], 0xC0);
    EXPECT_EQ(u32_at(b, 80), static_cast<std::uint32_t>(c.flags));
    // The comparison covers seven bytes, so the byte after "line-3" must be zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 344), 7), std::string("line-3\0", 7));
    EXPECT_EQ(u32_at(b, 368), 100u);
    EXPECT_EQ(u32_at(b, 372), 50u);
    // Here the checksum is taken over the whole bank, which is the 2048-byte block itself.
    EXPECT_EQ(u32_at(b, Block_Checksum_Offset), Block_Checksum(b));
  }
}

TEST(ImageProfibus, Product3MissingKeysTakeTheirDefaults) {
  ImageProject p;
  p.write("ParGen.xml", pargen(key("PROFIBUS_SLAVE_NB_IN", "many")));
  const auto out = p.build(3);
  ASSERT_TRUE(out.built()) << out.error.text;
  const auto b = p.bank(BufferId::Type3);
  EXPECT_EQ(bytes_at(b, 40, 12), (Bytes{192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 344), 12), std::string("devicename1\0", 12));
  EXPECT_EQ(b[58], 0);
  EXPECT_EQ(u32_at(b, 368), 0u);
  EXPECT_EQ(u32_at(b, 80), 0x20u);
  ASSERT_EQ(out.warnings.size(), 1u);
  EXPECT_NE(out.warnings[0].text.find("PROFIBUS_SLAVE_NB_IN"), std::string::npos);
}

// Product 23 writes NB_OUT at 116 and NB_IN at 120, each 244 when absent. PROFIBUS_SLAVE_ID_DEV
// lands at 129 among the fixed bytes 0, 0 and 255, and is 10 when absent.
TEST(ImageProfibus, Product23GeneralBlock) {
  struct Case {
    const char* name;
    std::string keys;
    std::uint32_t at_116, at_120;
    int address;
  };
  const std::vector<Case> cases = {
      {"sizes given",
       key("PROFIBUS_SLAVE_NB_IN", "100") + key("PROFIBUS_SLAVE_NB_OUT", "50") + key("PROFIBUS_SLAVE_ID_DEV", "3"), 50,
       100, 3},
      {"defaults", key("SNMP_VERSION1", "1"), 244, 244, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ParGen.xml", pargen(c.keys + key("PROFINET_IP1", "172")));
    const auto out = p.build(23);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto b = p.bank(BufferId::A);
    ASSERT_EQ(b.size(), 2048u);
    EXPECT_EQ(u32_at(b, 116), c.at_116);
    EXPECT_EQ(u32_at(b, 120), c.at_120);
    EXPECT_EQ(bytes_at(b, 128, 4), (Bytes{0, static_cast<std::uint8_t>(c.address), 0, 255}));
    EXPECT_EQ(bytes_at(b, 40, 4), (Bytes{172, 168, 0, 5}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 80), 11), "devicename1");
    EXPECT_EQ(u16_at(b, 52), 10000u);
    EXPECT_EQ(u16_at(b, 58), 0u);
    EXPECT_EQ(bytes_at(b, 96, 4), (Bytes{0, 0, 0, 0}));
    // SNMP_VERSION1 is set in the defaults case, yet 432 stays 0.
    EXPECT_EQ(u32_at(b, 432), 0u) << "no SNMP key goes into this bank";
    EXPECT_EQ(u32_at(b, Block_Checksum_Offset), Block_Checksum(b));
  }
}

// Without ParGen.xml the ParGen defaults do not apply: 116 is 0 instead of 244, and 129 is 0
// instead of 10.
TEST(ImageProfibus, Product23WithoutParGenHoldsTheResetBlock) {
  ImageProject p;
  ASSERT_TRUE(p.build(23).built());
  const auto b = p.bank(BufferId::A);
  EXPECT_EQ(u32_at(b, 116), 0u);
  EXPECT_EQ(b[129], 0);
  // 125000, 9600, 8, ports 10000 / 10001 / 10001, 9600, 8 and 255 at 131, summed by hand.
  EXPECT_EQ(u32_at(b, Block_Checksum_Offset), 1073u);
}

}  // namespace
