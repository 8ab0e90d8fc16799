// The CANopen family's banks byte for byte: the object records of the SDO server, SDO client and
// PDO rows, the node table and restart bitmap, the general and second blocks from ParGen.xml, the
// bank files per product and the strict conversions of the object rows.
#include <gtest/gtest.h>

#include <vector>

#include "core/image/canopen_family.h"
#include "core/image/general_block.h"
#include "image_support.h"

using namespace gs::image;
using gs::test::ImageProject;
using gs::test::key;
using gs::test::pargen;
using gs::test::u16_at;
using gs::test::u32_at;

namespace {

using Bytes = std::vector<std::uint8_t>;
using B = gs::app::BufferId;

// Builds small CANopen project files as XML text, writes them into an ImageProject, builds an
// image for a device type and checks the banks byte for byte. Object records are compared against
// 32-byte records assembled field by field with record(), so every field offset is pinned down.
// Bank A holds the general block, B the six object tables end to end, and on type 8 C holds a
// second block and D the node entries. Parameters come from pargen() keys, and the strict cases
// check which bad attribute values stop the build and which are ignored. objects() wraps two row
// lists in the pair of table elements that each object file uses, followed by a version comment.
std::string objects(const std::string& first, const std::string& second, const std::string& rows1,
                    const std::string& rows2) {
  return "<EtherNetIP_to_SDO_CANopen><" + first + ">" + rows1 + "</" + first + "><" + second + ">" + rows2 + "</" +
         second + "></EtherNetIP_to_SDO_CANopen><!--SW_VERSION = 1.506-->";
}
// Gives one SDO server row; the caller passes the Address_B attributes as a ready-made string so
// that a row can carry fewer or malformed addresses.
std::string server_row(const std::string& index, const std::string& sub, const std::string& nbyte,
                       const std::string& addresses) {
  return "<row Index=\"" + index + "\" SubIndex=\"" + sub + "\" NByte=\"" + nbyte + "\" " + addresses +
         " Mnemonic=\"m\"/>";
}
// Numbers the attributes from 1 and writes empty values as well, so {"0", ""} gives Address_B1="0"
// Address_B2="", an attribute that is present but empty.
std::string addresses(const std::vector<std::string>& values) {
  std::string s;
  for (std::size_t k = 0; k < values.size(); ++k) s += " Address_B" + std::to_string(k + 1) + "=\"" + values[k] + "\"";
  return s;
}

// Bank offset of record `i` of table `t` (0: SDO server read .. 5: transmit PDO).
std::size_t record_offset(std::size_t t, std::size_t i) {
  // The six tables sit end to end in bank B, each record 32 bytes, so record i of table t starts
  // after all records of the tables before it.
  std::size_t first = 0;
  for (std::size_t k = 0; k < t; ++k) first += kCanopenTableRecords[k];
  return (first + i) * 32;
}
Bytes record_at(std::span<const std::uint8_t> bank, std::size_t t, std::size_t i) {
  // No bounds check here; the test asserts the bank size first, and t and i must stay within
  // kCanopenTableRecords.
  const auto at = bank.begin() + static_cast<std::ptrdiff_t>(record_offset(t, i));
  return Bytes(at, at + 32);
}
// A record from its fields, as the gateway reads it.
Bytes record(std::uint32_t cob, std::uint16_t index, std::uint8_t sub, std::uint8_t node, std::uint32_t time,
             std::vector<std::uint16_t> positions, std::uint8_t size, std::uint8_t direction) {
  // Layout: 0-3 COB-ID, 4-5 index, 6 subindex, 7 node, 8-11 time, 12-27 eight 16-bit positions, 28
  // size, 29 direction, and 30-31 left zero, all little-endian.
  Bytes r(32, 0);
  // Writes the n low bytes least significant first, so le(4, 0x2000, 2) sets r[4] = 0x00 and r[5]
  // = 0x20.
  auto le = [&r](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) r[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  le(0, cob, 4);
  le(4, index, 2);
  r[6] = sub;
  r[7] = node;
  le(8, time, 4);
  // positions must hold at least eight values, because all eight slots are written.
  for (std::size_t k = 0; k < 8; ++k) le(12 + 2 * k, positions[k], 2);
  r[28] = size;
  r[29] = direction;
  return r;
}
// An empty record slot reads 0xFFFF in all eight positions while every other field stays 0.
const std::vector<std::uint16_t> kUnused(8, 0xFFFF);

TEST(CanopenFamily, ObjectRecords) {
  ImageProject p;
  p.write("SDO_Server_CANopen.xml",
          objects("SDO_Read", "SDO_Write", server_row("0x2000", "1", "3", addresses({"10", "11", "12", "13"})),
                  server_row("0x2100", "2", "4", addresses({"20", "21", "22", "23"}))));
  p.write("SDO_Client_CANopen.xml",
          objects("SDO_Read", "SDO_Write",
                  "<row Device_ID=\"5\" Index=\"0x6041\" SubIndex=\"0\" NByte=\"2\" Poll_Time=\"100\"" +
                      addresses({"0", "1", "", ""}) + " Mnemonic=\"\"/>",
                  "<row Device_ID=\"6\" Index=\"0x6040\" SubIndex=\"0\" NByte=\"1\" Poll_Time=\"0\" On_Change=\"Y\"" +
                      addresses({"7", "x", "", ""}) + " Mnemonic=\"\"/>" +
                      "<row Device_ID=\"7\" Index=\"0x6040\" SubIndex=\"0\" NByte=\"1\" Poll_Time=\"0\" "
                      "On_Change=\"N\"" +
                      addresses({"8", "", "", ""}) + " Mnemonic=\"\"/>"));
  p.write("PDO_CANopen.xml",
          objects("Receive_PDO", "Transmit_PDO",
                  "<row COB-ID=\"0x185\" Dimension=\"2\"" + addresses({"30", "31", "", "", "", "", "", ""}) +
                      " TimeOut=\"1000\" Mnemonic=\"\"/>",
                  "<row COB-ID=\"0x205\" Dimension=\"8\"" + addresses({"0", "1", "2", "3", "4", "5", "6", "7"}) +
                      " Send_Time=\"50\" On_Change=\"Y\" Mnemonic=\"\"/>"));
  // Device type 24 without ParGen.xml, so only the object tables shape bank B.
  ASSERT_TRUE(p.build(24).built());
  const auto bank = p.bank(B::B);
  ASSERT_EQ(bank.size(), Canopen_Tables_Size);
  // NByte 3: Address_B3 is read only from NByte 4 on.
  EXPECT_EQ(record_at(bank, 0, 0), record(0, 0x2000, 1, 0, 0, {0, 0, 0, 0, 10, 11, 0, 0}, 3, 0));
  // Only one read row was written, so the second slot of table 0 is an unused record.
  EXPECT_EQ(record_at(bank, 0, 1), record(0, 0, 0, 0, 0, kUnused, 0, 0));
  // The write table sets direction 1, and with NByte 4 all four addresses fill positions 4 to 7.
  EXPECT_EQ(record_at(bank, 1, 0), record(0, 0x2100, 2, 0, 0, {0, 0, 0, 0, 20, 21, 22, 23}, 4, 1));
  // In SDO records the addresses start at position 4: Address_B1 "0" lands in slot 4 and B2 "1" in
  // slot 5; Device_ID becomes the node and Poll_Time the time.
  EXPECT_EQ(record_at(bank, 2, 0), record(0, 0x6041, 0, 5, 100, {0, 0, 0, 0, 0, 1, 0, 0}, 2, 0));
  // A 1-byte write with garbage in Address_B2: only B1 is read. On change: 3, else 1.
  EXPECT_EQ(record_at(bank, 3, 0), record(0, 0x6040, 0, 6, 0, {0, 0, 0, 0, 7, 0, 0, 0}, 1, 3));
  // The same row with On_Change="N" gives direction 1, not 3.
  EXPECT_EQ(record_at(bank, 3, 1), record(0, 0x6040, 0, 7, 0, {0, 0, 0, 0, 8, 0, 0, 0}, 1, 1));
  // PDO records place the addresses from position 0, take Dimension as the size, take TimeOut as
  // the time and put the COB-ID in bytes 0-3.
  EXPECT_EQ(record_at(bank, 4, 0), record(0x185, 0, 0, 0, 1000, {30, 31, 0, 0, 0, 0, 0, 0}, 2, 0));
  EXPECT_EQ(record_at(bank, 4, 1), record(0, 0, 0, 0, 0, kUnused, 0, 0));
  // A transmit PDO with On_Change="Y" gets direction 3 and takes Send_Time 50 as its time.
  EXPECT_EQ(record_at(bank, 5, 0), record(0x205, 0, 0, 0, 50, {0, 1, 2, 3, 4, 5, 6, 7}, 8, 3));
  // Slot 127 is the last one checked in the transmit table, and it stays unused.
  EXPECT_EQ(record_at(bank, 5, 127), record(0, 0, 0, 0, 0, kUnused, 0, 0));

  // Bank A is the general block, whose row counts and table addresses describe bank B.
  const auto general = p.bank(B::A);
  ASSERT_EQ(general.size(), General_Block_Size);  // 24: no node table
  // One 32-bit row count per table at 172, in the same order as record_offset: the client write
  // table holds the two rows.
  const std::uint32_t counts[] = {1, 1, 1, 2, 1, 1};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(u32_at(general, 172 + 4 * i), counts[i]) << i;
  // On type 24 the six table addresses at 224..244 stay 0, while type 33 sets them (see
  // GeneralBlockFromParGen).
  for (std::size_t off = 224; off <= 244; off += 4) EXPECT_EQ(u32_at(general, off), 0u) << off;
  EXPECT_EQ(u32_at(general, 560), 0u);
}

// The bank sizes each product gets from an empty project: B is 57344 for all three, and only type
// 8 gets C and D.
TEST(CanopenFamily, BankFilesPerProduct) {
  struct Case {
    int device_type;
    std::size_t a, b, c, d;
  };
  // On type 8, A is the 2048-byte block plus 512 bytes where the node entries start, and D is 512
  // bytes longer than B, with the node entries placed at 57344.
  for (const auto& c : {Case{8, 2560, 57344, 2048, 57856}, Case{24, 2048, 57344, 0, 0}, Case{33, 27136, 57344, 0, 0}}) {
    SCOPED_TRACE(c.device_type);
    ImageProject p;
    ASSERT_TRUE(p.build(c.device_type).built());
    EXPECT_EQ(p.bank(B::A).size(), c.a);
    EXPECT_EQ(p.bank(B::B).size(), c.b);
    EXPECT_EQ(p.bank(B::C).size(), c.c);
    EXPECT_EQ(p.bank(B::D).size(), c.d);
  }
}

// Builds type 8 with a node guard file and a 127-row restart file.
TEST(CanopenFamily, NodeTableAndRestartBitmap) {
  ImageProject p;
  p.write("ParGen.xml", pargen(""));
  p.write("NodeGuard.xml",
          "<Node_Guarding><row NodeID=\"5\" GuardTime=\"300\" LifeTimeFactor=\"3\" Mnemonic=\"\"/>"
          "<row NodeID=\"x\" GuardTime=\"65535\" Mnemonic=\"\"/></Node_Guarding>");
  std::string restart = "<Enable_ReStart_CANopen>";
  // Row k stands for node k+1, so the Y rows 0, 9 and 126 enable nodes 1, 10 and 127.
  for (int k = 0; k < 127; ++k)
    restart += std::string("<row Enable_ReStart=\"") + (k == 0 || k == 9 || k == 126 ? "Y" : "N") +
               "\" Mnemonic=\"\"/>";
  p.write("ReStart_CANopen.xml", restart + "</Enable_ReStart_CANopen>");
  ASSERT_TRUE(p.build(8).built());
  const auto a = p.bank(B::A);
  // The bitmap is 16 bytes at 540, one bit per node: node n sets bit (n-1) % 8 of byte (n-1) / 8.
  const Bytes bitmap(a.begin() + 540, a.begin() + 556);
  Bytes expected(16, 0);
  // Node 1 is bit 0 of byte 0, and node 10 is bit 1 of byte 1, which gives 0x02.
  expected[0] = 0x01;
  expected[1] = 0x02;
  expected[15] = 0x40;  // node 127
  EXPECT_EQ(bitmap, expected);
  // The 2 matches the two NodeGuard rows, the malformed one included, not the three restart bits.
  EXPECT_EQ(u32_at(a, 556), 2u);
  // On type 8 the node table address at 560 is set; on 24 it stays 0.
  EXPECT_EQ(u32_at(a, 560), 0x68800u);
  // Node entries after the general block: guard time, node, life time factor; a bad value is 0.
  EXPECT_EQ(Bytes(a.begin() + 2048, a.begin() + 2056), (Bytes{0x2C, 0x01, 5, 3, 0xFF, 0xFF, 0, 0}));
  const auto c = p.bank(B::C);
  // The second block in C repeats the same bitmap at 1724.
  EXPECT_EQ(Bytes(c.begin() + 1724, c.begin() + 1740), expected);
  EXPECT_EQ(u32_at(c, 1740), 2u);
  // The second block holds the count at 1740 only: its 556 keeps the reset value.
  EXPECT_EQ(u32_at(c, 556), 0u);
  // The second block points to its node table at 1744 with an address of its own.
  EXPECT_EQ(u32_at(c, 1744), 0x8E000u);
  // The six table addresses of the second block differ from those that type 33 writes in its
  // general block.
  const std::uint32_t second_addresses[] = {0x80000, 0x84000, 0x88000, 0x8A000, 0x8C000, 0x8D000};
  for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(u32_at(c, 224 + 4 * i), second_addresses[i]);
  // Bank C is checksummed like the general block, over its first General_Block_Size bytes.
  EXPECT_EQ(u32_at(c, Block_Checksum_Offset), Block_Checksum(c.first(General_Block_Size)));
  const auto d = p.bank(B::D);
  // D carries the same 8 node-entry bytes as A at 2048: 300 is 0x012C stored as 2C 01, then node 5
  // and factor 3, and the bad row gives 65535 and two zeros.
  EXPECT_EQ(Bytes(d.begin() + 57344, d.begin() + 57352), (Bytes{0x2C, 0x01, 5, 3, 0xFF, 0xFF, 0, 0}));
}

TEST(CanopenFamily, GeneralBlockFromParGen) {
  struct Case {
    const char* name;
    int device_type;
    std::string keys;
    std::size_t offset;
    int width;
    std::uint32_t value;
  };
  // Each case names the bank A offset, the read width and the expected value; times in ms are
  // stored multiplied by 1000 (sync 1000 ms gives 1000000, delay 2 gives 2000), and the diagnostic
  // address and command index are stored plus one (9 gives 10, 4 gives 5).
  const std::vector<Case> cases = {
      {"sync time default", 8, "", 360, 4, 1000000},
      // 4000000 ms in microseconds exceeds a signed 32-bit product.
      {"largest sync time", 24, key("CANopen_Sync_Time", "4000000"), 360, 4, 4000000000u},
      {"delay", 33, key("CANopen_Delay", "2"), 164, 4, 2000},
      {"delay missing", 33, "", 164, 4, 0},
      {"PROFINET port", 8, key("PROFINET_PORT", "34962"), 104, 2, 10002},
      {"port default", 24, "", 104, 2, 10002},
      {"bit rate default", 8, "", 0, 4, 250000},
      {"node ID default", 8, "", 156, 4, 1},
      {"SDO time-out default", 8, "", 168, 4, 10000},
      {"exchange sizes", 24, key("PROFINET_NB_IN", "100") + key("PROFINET_NB_OUT", "200"), 116, 4, 100},
      {"exchange size out", 24, key("PROFINET_NB_OUT", "200"), 120, 4, 200},
      {"mode bytes", 8, "", 96, 4, 0x02000002},
      {"flags", 8,
       key("CANopen_Set_Operational", "1") + key("CANopen_Network_Start", "1") + key("CANopen_Sync_Enable", "1") +
           key("CANopen_Enable_Restart", "1") + key("CANopen_Enable_Reset_Data", "1") +
           key("CANopen_Triggered_SDO_Enable", "1"),
       160, 4, 0x3F},
      // The restart and reset-data flags reach the gateway on 8 and 33; 24 restarts no node and
      // keeps both bits 0 whatever a stray key says. The heartbeat time is set on all three.
      {"no restart flags on 24", 24,
       key("CANopen_Enable_Restart", "1") + key("CANopen_Enable_Reset_Data", "1") + key("CANopen_Sync_Enable", "1"),
       160, 4, 0x04},
      {"restart flags on 33", 33, key("CANopen_Enable_Restart", "1") + key("CANopen_Enable_Reset_Data", "1"), 160, 4,
       0x18},
      {"heartbeat default", 33, "", 668, 2, 1000},
      {"heartbeat on 24", 24, key("CANopen_HeartBeat_Time", "250"), 668, 2, 250},
      {"diagnostic on 8", 8, key("PROFINET_ENABLE_DIAGNOSTIC", "1") + key("PROFINET_DIAGNOSTIC_ADDRESS", "9"), 300, 4,
       10},
      {"no diagnostic on 24", 24, key("PROFINET_ENABLE_DIAGNOSTIC", "1") + key("PROFINET_DIAGNOSTIC_ADDRESS", "9"), 300,
       4, 0},
      {"command index on 8", 8, key("PROFINET_ENABLE_CANOPEN_CMD", "1") + key("PROFINET_CANOPEN_CMD_INDEX", "4"), 436,
       4, 5},
      {"triggered input", 8, key("CANopen_Triggered_SDO_Address_Input", "12"), 580, 4, 12},
      {"table addresses on 33", 33, "", 224, 4, 0x56000},
      {"last table address on 33", 33, "", 244, 4, 0x63000},
      {"no node table on 24", 24, "", 560, 4, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ParGen.xml", pargen(c.keys));
    ASSERT_TRUE(p.build(c.device_type).built());
    const auto a = p.bank(B::A);
    // Port and heartbeat are 16-bit fields and everything else is 32-bit, so the width picks the
    // reader.
    EXPECT_EQ(c.width == 4 ? u32_at(a, c.offset) : u16_at(a, c.offset), c.value);
    // Every case also checks that the checksum matches the block's bytes after its field has
    // changed.
    EXPECT_EQ(u32_at(a, Block_Checksum_Offset), Block_Checksum(a.first(General_Block_Size)));
  }
}

TEST(CanopenFamily, SecondBlockCopies) {
  ImageProject p;
  p.write("ParGen.xml", pargen(key("CANopen_Sync_Time", "20") + key("CANopen_HeartBeat_Time", "300") +
                               key("CANopen_BAUDRATE", "7") + key("CANopen_Triggered_SDO_Address_Output", "44")));
  ASSERT_TRUE(p.build(8).built());
  const auto a = p.bank(B::A);
  const auto c = p.bank(B::C);
  // C repeats A's bit-rate word at both 0 and 4.
  EXPECT_EQ(u32_at(c, 0), u32_at(a, 0));
  EXPECT_EQ(u32_at(c, 4), u32_at(a, 0));
  // Sync 20 ms is stored as 20000 at 1708, the same x1000 scaling as 360 in A.
  EXPECT_EQ(u32_at(c, 1708), 20000u);
  EXPECT_EQ(u16_at(c, 1790), 300u);
  EXPECT_EQ(u32_at(c, 1716), 44u);
  // At 52 the second block holds the 16-bit value 10000.
  EXPECT_EQ(u16_at(c, 52), 10000u);
  // Bytes 96 and 99 match the mode word 0x02000002 of the general block.
  EXPECT_EQ(c[96], 2);
  EXPECT_EQ(c[99], 2);
}

TEST(CanopenFamily, StrictObjectValuesStopTheBuild) {
  struct Case {
    const char* name;
    std::string file, text;
    bool stops;
  };
  // A value the row's size needs must parse as a number, so a bad Index, a missing Poll_Time, a
  // non-numeric Send_Time or an empty address within NByte or Dimension stops the build; an
  // address beyond the size is never read.
  const std::vector<Case> cases = {
      {"index not a number", "SDO_Server_CANopen.xml",
       objects("SDO_Read", "SDO_Write", server_row("idx", "0", "1", addresses({"0", "", "", ""})), ""), true},
      {"NByte 2 without Address_B2", "SDO_Server_CANopen.xml",
       objects("SDO_Read", "SDO_Write", "", server_row("0x2000", "0", "2", addresses({"0"}))), true},
      {"NByte 2 with garbage in Address_B3", "SDO_Server_CANopen.xml",
       objects("SDO_Read", "SDO_Write", server_row("0x2000", "0", "2", addresses({"0", "1", "?", ""})), ""), false},
      {"poll time missing", "SDO_Client_CANopen.xml",
       objects("SDO_Read", "SDO_Write",
               "<row Device_ID=\"5\" Index=\"0x6041\" SubIndex=\"0\" NByte=\"1\"" + addresses({"0", "", "", ""}) +
                   " Mnemonic=\"\"/>",
               ""),
       true},
      {"PDO dimension 3 with an empty Address_B3", "PDO_CANopen.xml",
       objects("Receive_PDO", "Transmit_PDO",
               "<row COB-ID=\"0x185\" Dimension=\"3\"" + addresses({"0", "1", "", "", "", "", "", ""}) +
                   " TimeOut=\"0\" Mnemonic=\"\"/>",
               ""),
       true},
      {"send time not a number", "PDO_CANopen.xml",
       objects("Receive_PDO", "Transmit_PDO", "",
               "<row COB-ID=\"0x185\" Dimension=\"1\"" + addresses({"0", "", "", "", "", "", "", ""}) +
                   " Send_Time=\"soon\" On_Change=\"N\" Mnemonic=\"\"/>"),
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write(c.file, c.text);
    // All cases build type 8, since the object files are read whatever the product.
    const auto out = p.build(8);
    EXPECT_EQ(out.status == BuildOutcome::Status::Stopped, c.stops) << out.error.text;
    if (c.stops) {
      // A stopped build must name the file that caused it.
      EXPECT_NE(out.error.text.find(c.file), std::string::npos) << out.error.text;
    }
  }
}

}  // namespace
