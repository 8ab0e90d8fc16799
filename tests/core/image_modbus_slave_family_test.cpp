// The Modbus slave families' bank.bin byte for byte: the serial slaves' settings, the Modbus TCP
// slaves' interface, the SNMP products' tables in both map modes, and a project without ParGen.xml.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/image/general_block.h"
#include "core/image/modbus_slave_family.h"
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

// Each case builds a fresh project from its own keys plus three shared ones (slave ID 17, parity
// 2, NB_IN 100) and reads bank A. Baud rate and stop bits are each checked at two offsets, 12/60
// and 20/68, and both copies must agree.
TEST(ImageModbusSlave, SerialSlaveSettings) {
  struct Case {
    const char* name;
    int device_type;
    std::string keys;
    // mode_97 is the byte expected at 97 and word_58 the 16-bit value at 58. In these cases
    // word_58 is 1 only where MODBUS_SLAVE_READ_INPUT_REG is 1 on a product other than 16.
    int mode_97, baud, stop_bits, word_58;
  };
  // The cases trace the lookups. At byte 97, serial 0 gives 0x41, while serial 1 or no key gives
  // 0x40. Baud index 9 gives 460800, index 3 gives 9600 and no index gives 115200. Stop-bit key 1
  // gives 2, and no key gives 0.
  const std::vector<Case> cases = {
      {"serial 0", 5, key("MODBUS_SLAVE_SERIAL", "0") + key("MODBUS_SLAVE_STOPBITS", "1"), 0x41, 115200, 2, 0},
      {"serial 1, baud index 9", 26,
       key("MODBUS_SLAVE_SERIAL", "1") + key("MODBUS_SLAVE_BAUDRATE", "9") + key("MODBUS_SLAVE_READ_INPUT_REG", "1"),
       0x40, 460800, 0, 1},
      {"baud index 3", 5, key("MODBUS_SLAVE_BAUDRATE", "3"), 0x40, 9600, 0, 0},
      // On 16 the swap flag joins the serial mode; stop bits and input registers are not read.
      {"16 swaps", 16,
       key("MODBUS_SLAVE_SWAPBYTES", "1") + key("MODBUS_SLAVE_STOPBITS", "1") +
           key("MODBUS_SLAVE_READ_INPUT_REG", "1") + key("SNMP_MapType", "0"),
       0x48, 115200, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    // These keys go into every case, so offsets 24 and 18/66, and 116 outside product 16, are
    // checked against the same values each time.
    p.write("ParGen.xml", pargen(c.keys + key("MODBUS_SLAVE_IDDEVICE", "17") + key("MODBUS_SLAVE_PARITY", "2") +
                                 key("MODBUS_SLAVE_NB_IN", "100")));
    // ASSERT_TRUE ends the case on a failed build and prints the builder's error text, so no bank
    // is read from a failed build.
    const auto out = p.build(c.device_type);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto b = p.bank(BufferId::A);
    EXPECT_EQ(b[97], c.mode_97);
    EXPECT_EQ(u32_at(b, 12), static_cast<std::uint32_t>(c.baud));
    EXPECT_EQ(u32_at(b, 60), static_cast<std::uint32_t>(c.baud));
    EXPECT_EQ(u32_at(b, 20), static_cast<std::uint32_t>(c.stop_bits));
    EXPECT_EQ(u32_at(b, 68), static_cast<std::uint32_t>(c.stop_bits));
    EXPECT_EQ(u16_at(b, 58), static_cast<std::uint32_t>(c.word_58));
    // Slave ID 17 fills a 32-bit field at 24, while parity 2 takes 16-bit fields at 18 and 66.
    EXPECT_EQ(u32_at(b, 24), 17u);
    EXPECT_EQ(u16_at(b, 18), 2u);
    EXPECT_EQ(u16_at(b, 66), 2u);
    // Product 16 is the SNMP product in this list. It alone takes the fixed values below instead
    // of the ParGen.xml ones, e.g. 1024 at 116 in place of NB_IN 100.
    const bool snmp = c.device_type == 16;
    EXPECT_EQ(u16_at(b, 52), snmp ? 10000u : 5000u);
    EXPECT_EQ(b[96], snmp ? 0 : 2);
    EXPECT_EQ(u32_at(b, 116), snmp ? 1024u : 100u);
    // No case sets NB_OUT, so outside product 16 the value expected at 120 is 512.
    EXPECT_EQ(u32_at(b, 120), snmp ? 1024u : 512u);
    // No key sets the device name, so "devicename1" is the built-in default. On 16 it sits at 440
    // instead of 80.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b.data() + (snmp ? 440 : 80)), 11), "devicename1");
    // 26624 is the 2048-byte general block plus two 12288-byte SNMP tables; the other products get
    // the general block alone.
    EXPECT_EQ(b.size(), snmp ? 26624u : 2048u);
  }
}

// Products 17 and 12 both write a Modbus TCP slave interface at 304 to 315. The gateway is written
// only when Modbus_TCP_Slave_EN_GAT is 1; otherwise it is all 255, including on product 12 where
// the key is absent.
TEST(ImageModbusSlave, TcpSlaveInterface) {
  struct Case {
    const char* name;
    int device_type;
    std::string keys;
    Bytes gateway;
    int port;
  };
  const std::string address = key("Modbus_TCP_Slave_IP1", "10") + key("Modbus_TCP_Slave_IP4", "7") +
                              key("Modbus_TCP_Slave_GAT1", "10") + key("Modbus_TCP_Slave_GAT4", "254");
  const std::vector<Case> cases = {
      {"17 with the gateway", 17, address + key("Modbus_TCP_Slave_EN_GAT", "1"), {10, 168, 0, 254}, 502},
      {"17 without the gateway", 17, address + key("Modbus_TCP_Slave_EN_GAT", "0"), {255, 255, 255, 255}, 502},
      {"12 with a port",
       12,
       address + key("Modbus_TCP_Slave_Port", "1502") + key("PROFINET_PORT", "9999"),
       {255, 255, 255, 255},
       1502},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    // READ_INPUT_REG 1 is expected back as 1 at 58 on both products. NB_OUT 64 appears at 120 only
    // on 12, since 17 takes the fixed 1024.
    p.write("ParGen.xml", pargen(c.keys + key("Modbus_TCP_Slave_READ_INPUT_REG", "1") +
                                 key("Modbus_TCP_Slave_SWAPBYTES", "1") + key("MODBUS_TCP_Slave_NB_OUT", "64")));
    const auto out = p.build(c.device_type);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto b = p.bank(BufferId::A);
    const bool snmp = c.device_type == 17;
    EXPECT_EQ(bytes_at(b, 304, 8), (Bytes{10, 168, 0, 7, 255, 255, 255, 0}));
    EXPECT_EQ(bytes_at(b, 312, 4), c.gateway);
    // Product 17 sets no port key and gets 502; on 12, Modbus_TCP_Slave_Port 1502 replaces it.
    EXPECT_EQ(u16_at(b, 54), static_cast<std::uint32_t>(c.port));
    EXPECT_EQ(u16_at(b, 58), 1u);
    EXPECT_EQ(u16_at(b, 104), 0u);  // PROFINET_PORT is not read
    EXPECT_EQ(b[96], snmp ? 0 : 0x42);
    EXPECT_EQ(b[97], snmp ? 0x08 : 0);
    EXPECT_EQ(u32_at(b, 120), snmp ? 1024u : 64u);
    EXPECT_EQ(u32_at(b, 356), snmp ? 2u : 0u);
    // The checksum covers only the first General_Block_Size bytes, so on 17 the SNMP tables that
    // follow are not summed.
    EXPECT_EQ(u32_at(b, Block_Checksum_Offset), Block_Checksum(b.subspan(0, General_Block_Size)));
  }
}

// For products 16 and 17, 416 holds 1 for the dynamic map, and the two addresses at 424 and 428
// are written only then. The fixed map leaves all three fields zero.
TEST(ImageModbusSlave, SnmpProductsMapModes) {
  const std::string trap = gs::test::snmp_trap(
      "<row Enable=\"Y\" Community_Name=\"c\" Type=\"Int\" Position=\"3\" NumBits=\"8\" Description=\"d\"/>", "");
  struct Case {
    const char* name;
    int device_type;
    const char* map_type;  // nullptr: no ParGen.xml, the dynamic map
    bool dynamic;
  };
  for (const auto& c : std::vector<Case>{{"16 fixed map", 16, "0", false},
                                         {"16 dynamic map", 16, "1", true},
                                         {"17 without ParGen.xml", 17, nullptr, true}}) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    // The 17 case writes no ParGen.xml and still gets the dynamic map, so a missing file behaves
    // like SNMP_MapType 1.
    if (c.map_type) p.write("ParGen.xml", pargen(key("SNMP_MapType", c.map_type)));
    p.write("SNMP_Trap.xml", trap);
    const auto out = p.build(c.device_type);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto b = p.bank(BufferId::A);
    // Asserting the size first keeps the subspan at General_Block_Size inside the bank.
    ASSERT_EQ(b.size(), 26624u);
    EXPECT_EQ(u32_at(b, 416), c.dynamic ? 1u : 0u);
    EXPECT_EQ(u32_at(b, 424), c.dynamic ? 0x68800u : 0u);
    EXPECT_EQ(u32_at(b, 428), c.dynamic ? 0x6B800u : 0u);
    const auto tables = b.subspan(General_Block_Size);
    // The trap row reaches the tables only with the dynamic map. The bytes after the general block
    // must be all zero exactly when 416 reads 0.
    EXPECT_EQ(std::all_of(tables.begin(), tables.end(), [](auto x) { return x == 0; }), u32_at(b, 416) == 0);
  }
}

// With no files at all, every product still builds. Byte 97 keeps 0x40 only on the serial products
// 5 and 26.
TEST(ImageModbusSlave, ProjectWithoutParGen) {
  for (int dt : {5, 26, 12, 16, 17}) {
    SCOPED_TRACE(dt);
    ImageProject p;
    const auto out = p.build(dt);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto b = p.bank(BufferId::A);
    EXPECT_EQ(b[97], dt == 5 || dt == 26 ? 0x40 : 0);
    EXPECT_EQ(u16_at(b, 54), 10001u);  // the reset default: the port is read from ParGen.xml only
    // This check does not depend on dt; it pins the table entry that the "baud index 9" case
    // relies on.
    EXPECT_EQ(modbus_slave_baud_rate(9), 460800u);
  }
}

}  // namespace
