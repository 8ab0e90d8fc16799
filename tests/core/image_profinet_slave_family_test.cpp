// The banks of the serial (9), EtherNet/IP (13) and PROFINET slave / SNMP (20) gateways byte for
// byte, with ParGen.xml and without it.
#include <gtest/gtest.h>

#include <vector>

#include "core/image/general_block.h"
#include "core/image/profinet_slave_family.h"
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

// Product 9's bank A carries the serial settings twice, at 12/16/18 and at 60/64/66, and each pair
// must match. Byte 96 is 2 in every case, and byte 97 is 9 only with SERIAL_SERIAL 0.
TEST(ImageProfinetSlave, SerialGatewaySettings) {
  struct Case {
    const char* name;
    std::string keys;
    int mode_97;
    std::uint32_t baud;
    int data_bits, parity;
  };
  // Baud index 3 gives 9600 and index 0 gives 1200. Index 8 also gives 9600, while text that is
  // not a number keeps 115200. Data-bit key 1 gives 7; key 0 or no key gives 8.
  const std::vector<Case> cases = {
      {"serial 0, index 3, 7 bits",
       key("SERIAL_SERIAL", "0") + key("SERIAL_BAUDRATE", "3") + key("SERIAL_DATABITS", "1"), 9, 9600, 7, 0},
      {"defaults", "", 8, 115200, 8, 0},
      {"index 0, parity 2", key("SERIAL_SERIAL", "1") + key("SERIAL_BAUDRATE", "0") + key("SERIAL_PARITY", "2"), 8,
       1200, 8, 2},
      {"index 8 is not a rate", key("SERIAL_BAUDRATE", "8") + key("SERIAL_DATABITS", "0"), 8, 9600, 8, 0},
      {"index not a number", key("SERIAL_BAUDRATE", "fast"), 8, 115200, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ParGen.xml", pargen(c.keys + key("PROFINET_NB_IN", "100")));
    const auto out = p.build(9);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto b = p.bank(BufferId::A);
    ASSERT_EQ(b.size(), 2048u);
    EXPECT_EQ(bytes_at(b, 96, 4), (Bytes{2, static_cast<std::uint8_t>(c.mode_97), 0, 0}));
    EXPECT_EQ(u32_at(b, 12), c.baud);
    EXPECT_EQ(u32_at(b, 60), c.baud);
    EXPECT_EQ(u16_at(b, 16), static_cast<std::uint32_t>(c.data_bits));
    EXPECT_EQ(u16_at(b, 64), static_cast<std::uint32_t>(c.data_bits));
    EXPECT_EQ(u16_at(b, 18), static_cast<std::uint32_t>(c.parity));
    EXPECT_EQ(u16_at(b, 66), static_cast<std::uint32_t>(c.parity));
    // Only NB_IN is given: 116 gets 100 and 120 gets 500.
    EXPECT_EQ(u32_at(b, 116), 100u);
    EXPECT_EQ(u32_at(b, 120), 500u);
    EXPECT_EQ(u16_at(b, 52), 10000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 80), 11), "devicename1");
    EXPECT_EQ(u32_at(b, Block_Checksum_Offset), Block_Checksum(b));
  }
}

// Product 13 writes the PROFINET part identically to banks A and B, but places the EtherNet/IP
// interface at 304 in A and at 388 in B.
TEST(ImageProfinetSlave, EtherNetIpBothProcessorsGetTheSettings) {
  ImageProject p;
  p.write("ParGen.xml",
          pargen(key("PROFINET_NB_IN", "100") + key("PROFINET_NB_OUT", "200") + key("PROFINET_IP1", "10") +
                 key("PROFINET_EN_GAT", "1") + key("PROFINET_NAME_STA", "eip-1") + key("EtherNetIP_IP4", "77") +
                 key("EtherNetIP_GAT4", "254") + key("EtherNetIP_EN_GAT", "1")));
  const auto out = p.build(13);
  ASSERT_TRUE(out.built()) << out.error.text;
  const auto a = p.bank(BufferId::A);
  const auto b = p.bank(BufferId::B);
  ASSERT_EQ(a.size(), 2048u);
  ASSERT_EQ(b.size(), 2048u);
  // With PROFINET_EN_GAT 1 and no gateway octets given, the gateway is 192.168.0.1. Of the
  // address, only IP1 changes.
  const Bytes profinet{10, 168, 0, 5, 255, 255, 255, 0, 192, 168, 0, 1};
  // EtherNet/IP takes its own address and gateway from IP4 77 and GAT4 254, with the gateway
  // enabled by EtherNetIP_EN_GAT.
  const Bytes ethernet_ip{192, 168, 0, 77, 255, 255, 255, 0, 192, 168, 0, 254};
  for (const auto& block : {a, b}) {
    EXPECT_EQ(bytes_at(block, 40, 12), profinet);
    EXPECT_EQ(u16_at(block, 52), 5000u);
    EXPECT_EQ(u16_at(block, 54), 0u);
    EXPECT_EQ(u16_at(block, 56), 0u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(block.data() + 80), 6), std::string("eip-1\0", 6));
    // In both blocks, NB_OUT 200 is at 116 and NB_IN 100 at 120.
    EXPECT_EQ(u32_at(block, 116), 200u);
    EXPECT_EQ(u32_at(block, 120), 100u);
    EXPECT_EQ(u32_at(block, Block_Checksum_Offset), Block_Checksum(block));
  }
  EXPECT_EQ(bytes_at(a, 304, 12), ethernet_ip);
  EXPECT_EQ(bytes_at(b, 388, 12), ethernet_ip);
  EXPECT_EQ(bytes_at(a, 96, 4), (Bytes{0, 0, 0, 0}));
  // The second processor's block keeps its own reset values elsewhere.
  EXPECT_EQ(u32_at(b, 0), 250000u);
  // Bytes(8, 8) is eight bytes of value 8.
  EXPECT_EQ(bytes_at(b, 436, 8), Bytes(8, 8));
}

// Product 20 fixes both sizes at 1024 despite NB_IN 100, and the ports at 5000 and 44818. Each
// gateway is written only when its own EN_GAT key is 1, and is all 255 otherwise.
TEST(ImageProfinetSlave, SnmpAgentInterfaceTablesAndFixedSizes) {
  struct Case {
    const char* name;
    std::string keys;
    Bytes profinet_gateway, snmp_gateway;
  };
  // Only the first gateway octets are given, so an enabled gateway ends in 168, 0, 1.
  const std::string gateways = key("PROFINET_GAT1", "10") + key("SNMP_GAT1", "172");
  const std::vector<Case> cases = {
      {"SNMP gateway off",
       gateways + key("SNMP_EN_GAT", "0") + key("PROFINET_EN_GAT", "1"),
       {10, 168, 0, 1},
       {255, 255, 255, 255}},
      {"PROFINET gateway off", gateways + key("SNMP_EN_GAT", "1"), {255, 255, 255, 255}, {172, 168, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ParGen.xml", pargen(c.keys + key("PROFINET_NB_IN", "100") + key("SNMP_IP4", "20") +
                                 key("SNMP_Contact", "ops") + key("SNMP_VERSION2", "1")));
    p.write("SNMP_Trap.xml",
            gs::test::snmp_trap("<row Enable=\"Y\" Community_Name=\"public\" Type=\"Int\" On_Command=\"Y\" "
                                "Position=\"3\" NumBits=\"8\" Description=\"d\"/>",
                                "<row Enable=\"N\" Community_Name=\"x\"/>"));
    const auto out = p.build(20);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto b = p.bank(BufferId::A);
    ASSERT_EQ(b.size(), 26624u);
    EXPECT_EQ(bytes_at(b, 48, 4), c.profinet_gateway);
    EXPECT_EQ(bytes_at(b, 304, 8), (Bytes{192, 168, 0, 20, 255, 255, 255, 0}));
    EXPECT_EQ(bytes_at(b, 312, 4), c.snmp_gateway);
    EXPECT_EQ(u32_at(b, 116), 1024u);
    EXPECT_EQ(u32_at(b, 120), 1024u);
    EXPECT_EQ(u16_at(b, 52), 5000u);
    EXPECT_EQ(u16_at(b, 54), 44818u);
    EXPECT_EQ(u16_at(b, 56), 44818u);
    // SNMP_VERSION2 1 shows up as 0x002 at 432.
    EXPECT_EQ(u32_at(b, 432), 0x002u);
    // The SNMP name defaults to "snmpname1", and the contact "ops" is written with its terminating
    // zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 440), 10), std::string("snmpname1\0", 10));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + 456), 4), std::string("ops\0", 4));
    EXPECT_EQ(u32_at(b, 416), 1u);
    EXPECT_EQ(u32_at(b, 420), 0u);
    // These are the same dynamic-map values the Modbus slave SNMP products get.
    EXPECT_EQ(u32_at(b, 424), 0x68800u);
    EXPECT_EQ(u32_at(b, 428), 0x6B800u);
    // The read record: position 3, 8 bits, "int" but not "on command" (this agent has no commands).
    EXPECT_EQ(u16_at(b, 2048), 3u);
    EXPECT_EQ(u16_at(b, 2048 + 4), 8u);
    EXPECT_EQ(b[2048 + 7], 0x08);
    // The checksum covers only the 2048-byte general block, not the tables.
    EXPECT_EQ(u32_at(b, Block_Checksum_Offset), Block_Checksum(b.subspan(0, 2048)));
  }
}

// Without ParGen.xml, the sizes at 116 and 120 stay 0 on every product, and each checksum is a
// fixed sum. Product 20's bank still has its full 26624 bytes.
TEST(ImageProfinetSlave, WithoutParGenTheResetBlocksCarryTheModeFields) {
  struct Case {
    int device_type;
    std::size_t size;
    std::uint32_t checksum;  // worked out by hand from the reset values and the mode fields
  };
  for (const auto& c : std::vector<Case>{{9, 2048, 1083}, {13, 2048, 1061}, {20, 26624, 1779}}) {
    SCOPED_TRACE(c.device_type);
    ImageProject p;
    ASSERT_TRUE(p.build(c.device_type).built());
    const auto b = p.bank(BufferId::A);
    ASSERT_EQ(b.size(), c.size);
    EXPECT_EQ(u32_at(b, 116), 0u);
    EXPECT_EQ(u32_at(b, 120), 0u);
    EXPECT_EQ(u32_at(b, Block_Checksum_Offset), c.checksum);
  }
  // Product 13's bank B holds its own reset values, such as 250000 at 0 and the eight 8s at 436,
  // so its checksum differs from bank A's 1061.
  ImageProject p;
  ASSERT_TRUE(p.build(13).built());
  EXPECT_EQ(u32_at(p.bank(BufferId::B), Block_Checksum_Offset), 3446u);
}

}  // namespace
