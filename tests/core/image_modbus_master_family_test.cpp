// The Modbus master family's banks byte for byte: the access records of each function, the general
// block and the second processor's block from ParGen.xml, the SNMP products in both map modes,
// the bank files per product, the strict conversions and the table's capacity.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "core/image/general_block.h"
#include "core/image/modbus_master_family.h"
#include "core/image/modbus_records.h"
#include "core/image/snmp_tables.h"
#include "image_support.h"

using namespace gs::image;
using gs::test::ImageProject;
using gs::test::key;
using gs::test::pargen;
using gs::test::u16_at;
using gs::test::u32_at;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Wraps read rows in Modbus_Read and write rows in Modbus_Write under one EtherNetIP_to_Modbus
// root. Either string may be empty, which leaves that section with no rows; the trailing version
// comment sits after the root element.
std::string access_table(const std::string& read_rows, const std::string& write_rows) {
  return "<EtherNetIP_to_Modbus><Modbus_Read>" + read_rows + "</Modbus_Read><Modbus_Write>" + write_rows +
         "</Modbus_Write></EtherNetIP_to_Modbus><!--SW_VERSION = 1.811-->";
}
// A read row; `extra` replaces nothing, it adds attributes (Swap, Format_SNMP, ...).
std::string read_row(const std::string& slave, const std::string& type, const std::string& address,
                     const std::string& npoint, const std::string& poll, const std::string& max_error,
                     const std::string& position, const std::string& bit, const std::string& extra = "") {
  // Each attribute goes into the row exactly as passed, with no check. This lets cases feed empty
  // or non-numeric text to the strict conversions; `extra` lands between Bit and Mnemonic.
  return "<row Slave_ID=\"" + slave + "\" Type=\"" + type + "\" Address=\"" + address + "\" NPoint=\"" + npoint +
         "\" PollTime=\"" + poll + "\" MaxError=\"" + max_error + "\" Position=\"" + position + "\" Bit=\"" + bit +
         "\" " + extra + " Mnemonic=\"m\"/>";
}
// Address 100, PollTime 0, MaxError 0, Position 0 and Bit 4 are fixed. That is why coil write
// records expect bit 4 while register write records expect bit 0: the register's bit is not read.
std::string write_row(const std::string& slave, const std::string& type, const std::string& npoint,
                      const std::string& extra = "") {
  return "<row Slave_ID=\"" + slave + "\" Type=\"" + type + "\" Address=\"100\" NPoint=\"" + npoint +
         "\" PollTime=\"0\" MaxError=\"0\" Position=\"0\" Bit=\"4\" " + extra + " Mnemonic=\"m\"/>";
}

// Copies record i of a record table. The span must hold at least (i+1)*32 bytes, so index 1023
// needs 32768 bytes.
Bytes record_at(std::span<const std::uint8_t> table, std::size_t i) {
  return Bytes(table.begin() + static_cast<std::ptrdiff_t>(i * 32),
               table.begin() + static_cast<std::ptrdiff_t>(i * 32 + 32));
}

// A 32-byte access record from its fields, as the gateway reads it.
Bytes record(std::uint16_t position, std::uint16_t bit, std::uint32_t poll, std::uint8_t slave, std::uint8_t function,
             std::uint16_t address, std::uint16_t npoint, std::uint32_t max_error, std::uint8_t format,
             std::uint8_t size, std::uint8_t flags) {
  // Bytes no field sets stay zero (10 bytes at offsets 14 to 23, and offset 29), so the comparison
  // also checks that the build leaves them clear.
  Bytes r(32, 0);
  // Stores the low n bytes of v, least significant first. For example, position 0x102 becomes 02
  // 01; with n = 2, bits above 16 are dropped.
  auto le = [&r](std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) r[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  le(0, position, 2);
  le(2, bit, 2);
  le(4, poll, 4);
  r[8] = slave;
  r[9] = function;
  le(10, address, 2);
  le(12, npoint, 2);
  le(24, max_error, 4);
  r[28] = format;
  r[30] = size;
  r[31] = flags;
  return r;
}

// device_type defaults to 25, the product whose general block starts bank A at offset 0.
struct RecordCase {
  const char* name;
  std::string read_rows, write_rows;
  // Index into the record table, where the write records follow all the read records.
  std::size_t index;  // the record to look at
  Bytes bytes;
  int device_type = 25;
};

}  // namespace

// Each case puts only ModbusM_SetAccess.xml in a fresh project and compares one 32-byte record.
// The expected values follow the standard Modbus function codes: 1 to 4 for reads, 5 or 15 for
// coil writes, and 6 or 16 for register writes. Sizes are in bytes: 20 coils give (20+7)/8 = 3,
// and 10 registers give 20. Flags 0x04 and 0x08 come from Swap and Swap_Word, so both give 0x0C,
// and 0x01 comes from OnChange.
TEST(ImageModbusMaster, AccessRecordsFieldByField) {
  // Case 4 stores 200 registers = 400 bytes = 0x190 in a one-byte field, so only 0x90 remains.
  // Types match without regard to case or surrounding spaces, and an empty type falls back to
  // function 4.
  const std::vector<RecordCase> cases = {
      {"coils with start bit and both swaps",
       read_row("17", "Coil Status", "0x1234", "20", "100000", "3", "$102", "5", "Swap=\"Y\" Swap_Word=\"y\""), "", 0,
       record(0x102, 5, 100000, 17, 1, 0x1234, 20, 3, 0, 3, 0x0C)},
      {"input status of 20 points is 3 bytes", read_row("1", " input status ", "0", "20", "1", "0", "0", "0"), "", 0,
       record(0, 0, 1, 1, 2, 0, 20, 0, 0, 3, 0)},
      // The start bit of a register row is not read at all: the editor does not check it there.
      {"holding registers ignore the bit", read_row("1", "HOLDING REGISTER", "0", "10", "1", "0", "8", "junk"), "", 0,
       record(8, 0, 1, 1, 3, 0, 10, 0, 0, 20, 0)},
      {"register size keeps 8 bits", read_row("1", "Input Register", "0", "200", "1", "0", "0", ""), "", 0,
       record(0, 0, 1, 1, 4, 0, 200, 0, 0, 0x90, 0)},
      {"unknown type reads input registers", read_row("1", "", "0", "1", "1", "0", "0", "0"), "", 0,
       record(0, 0, 1, 1, 4, 0, 1, 0, 0, 2, 0)},
      {"one coil written with function 5", "", write_row("2", "COIL STATUS", "1"), 0,
       record(0, 4, 0, 2, 5, 100, 1, 0, 0, 1, 0)},
      {"force F16 turns 5 into 15", "", write_row("2", "Coil Status", "1", "Force_F16=\"y\""), 0,
       record(0, 4, 0, 2, 15, 100, 1, 0, 0, 1, 0)},
      {"ten holding registers with function 16", "", write_row("0", "Holding Register", "10", "OnChange=\"y\""), 0,
       record(0, 0, 0, 0, 16, 100, 10, 0, 0, 20, 0x01)},
      {"one register with function 6", "", write_row("0", "Holding Register", "1", "Swap=\"Y\""), 0,
       record(0, 0, 0, 0, 6, 100, 1, 0, 0, 2, 0x04)},
      {"force F16 turns 6 into 16", "", write_row("0", "Holding Register", "1", "Force_F16=\"Y\""), 0,
       record(0, 0, 0, 0, 16, 100, 1, 0, 0, 2, 0)},
      {"write rows follow the read rows", read_row("1", "Coil Status", "0", "1", "1", "0", "0", "0"),
       write_row("3", "Coil Status", "9"), 1, record(0, 4, 0, 3, 15, 100, 9, 0, 0, 2, 0)},
      // Format_SNMP goes to offset 28 only on the SNMP products with the fixed map.
      {"format not stored on 25",
       read_row("1", "Holding Register", "0", "1", "1", "0", "0", "0", "Format_SNMP=\"Int 2 bytes\""), "", 0,
       record(0, 0, 1, 1, 3, 0, 1, 0, 0, 2, 0)},
      {"format on 30 (dynamic map) not stored",
       read_row("1", "Holding Register", "0", "1", "1", "0", "0", "0", "Format_SNMP=\"Int 2 bytes\""), "", 0,
       record(0, 0, 1, 1, 3, 0, 1, 0, 0, 2, 0), 30},
  };
  // A new ImageProject per case keeps files and banks from leaking between cases.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ModbusM_SetAccess.xml", access_table(c.read_rows, c.write_rows));
    const auto out = p.build(c.device_type);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto bank = p.bank(BufferId::A);
    // Product 25 has no SNMP tables; every other product in these cases expects SNMP_Tables_Size
    // bytes of tables before the general block.
    const std::size_t block_at = c.device_type == 25 ? 0 : SNMP_Tables_Size;
    // Offset 72 of the general block holds the number of access records written.
    const auto count = u32_at(bank, block_at + 72);
    ASSERT_GT(count, c.index);
    // Bank A must be exactly the tables, the 2048-byte block and count records, with nothing after
    // them.
    ASSERT_EQ(bank.size(), block_at + 2048 + count * 32);
    EXPECT_EQ(record_at(bank.subspan(block_at + 2048), c.index), c.bytes);
  }
}

namespace {

// A block holding the reset defaults, then the fields a case expects: every other byte must keep
// its default, so the comparison covers the whole block.
struct ExpectedBlock {
  // Value-initialised first, then overwritten by the constructor's reset, so every byte starts
  // from a known default.
  Block block{};
  // `second` picks the second processor's reset defaults instead of the general block's.
  explicit ExpectedBlock(bool second) {
    if (second)
      reset_second_general_block(block);
    else
      reset_general_block(block);
  }
  // Writes v little-endian over `width` bytes and returns the object, so field settings chain.
  ExpectedBlock& n(std::size_t at, std::uint32_t v, int width = 4) {
    for (int i = 0; i < width; ++i) block[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    return *this;
  }
  // Copies raw bytes starting at `at`, unchanged.
  ExpectedBlock& b(std::size_t at, std::initializer_list<std::uint8_t> bytes) {
    for (auto x : bytes) block[at++] = x;
    return *this;
  }
  // Copies the characters with no terminator. The following bytes keep their reset value, so the
  // test relies on that default.
  ExpectedBlock& text(std::size_t at, const std::string& t) {
    for (char c : t) block[at++] = static_cast<std::uint8_t>(c);
    return *this;
  }
  // Sealing must come after every field write, because seal_block runs over the final contents;
  // the block is then copied out.
  Bytes sealed() {
    seal_block(block);
    return Bytes(block.begin(), block.end());
  }
};

Bytes bytes_of(std::span<const std::uint8_t> s) { return Bytes(s.begin(), s.end()); }

// ParGen.xml with every network, serial and address key the product-4 test checks. The test
// expects baud index 4 as 19200, stop bits 1 stored as 2, and both addresses stored one higher: 50
// becomes 51 and 300 becomes 301.
std::string full_pargen_4() {
  return pargen(
      key("PROFINET_IP1", "10") + key("PROFINET_IP2", "0") + key("PROFINET_IP3", "0") + key("PROFINET_IP4", "7") +
      key("PROFINET_SM1", "255") + key("PROFINET_SM2", "255") + key("PROFINET_SM3", "0") + key("PROFINET_SM4", "0") +
      key("PROFINET_GAT1", "10") + key("PROFINET_GAT2", "0") + key("PROFINET_GAT3", "0") + key("PROFINET_GAT4", "1") +
      key("PROFINET_EN_GAT", "1") + key("PROFINET_PORT", "502") + key("PROFINET_NAME_STA", "gw-modbus") +
      key("MODBUS_MASTER_SERIAL", "0") + key("MODBUS_MASTER_BAUDRATE", "4") + key("MODBUS_MASTER_PARITY", "2") +
      key("MODBUS_MASTER_STOPBITS", "1") + key("MODBUS_MASTER_TIMEOUT", "500") +
      key("MODBUS_MASTER_CYCLICDELAY", "20") + key("MODBUS_MASTER_NB_IN", "200") + key("MODBUS_MASTER_NB_OUT", "100") +
      key("MODBUS_MASTER_ENABLE_POLL", "1") + key("MODBUS_MASTER_CLEAR_DATA", "1") +
      key("PROFINET_ENABLE_DIAGNOSTIC", "1") + key("PROFINET_DIAGNOSTIC_ADDRESS", "50") +
      key("PROFINET_ENABLE_MODBUS_POLLS", "1") + key("PROFINET_MODBUS_POLLS_ADDRESS", "300"));
}

}  // namespace

TEST(ImageModbusMaster, Products4And2004BuildBothProcessorsBanks) {
  // Products 4 and 2004 must produce the same three banks from the same files.
  for (int dt : {4, 2004}) {
    SCOPED_TRACE(dt);
    ImageProject p;
    p.write("ParGen.xml", full_pargen_4());
    p.write("ModbusM_SetAccess.xml", access_table(read_row("1", "Holding Register", "0", "2", "100", "0", "0", "0"),
                                                  write_row("2", "Coil Status", "3")));
    const auto out = p.build(dt);
    ASSERT_TRUE(out.built()) << out.error.text;
    // The message indexes warnings[0], but gtest builds it only when the vector is not empty.
    EXPECT_TRUE(out.warnings.empty()) << out.warnings[0].text;

    const auto bank = p.bank(BufferId::A);
    // One read row and one write row give two records after the 2048-byte general block.
    ASSERT_EQ(bank.size(), 2048u + 2 * 32u);
    // Baud and parity appear twice, at 12/18 and at 60/66. Byte 97 is 1 because
    // MODBUS_MASTER_SERIAL is exactly "0".
    const Bytes general = ExpectedBlock(false)
                              .n(12, 19200)
                              .n(18, 2, 2)
                              .n(20, 2)  // stop bits 1 stored as 2
                              .n(32, 500)
                              .n(36, 20)
                              .b(40, {10, 0, 0, 7, 255, 255, 0, 0, 10, 0, 0, 1})
                              .n(52, 5000, 2)
                              .n(58, 0x0408, 2)
                              .n(60, 19200)
                              .n(66, 2, 2)
                              .n(68, 2)
                              .n(72, 2)
                              .text(80, "gw-modbus")
                              .b(96, {2, 1, 0, 0})
                              .n(104, 502, 2)
                              .n(116, 200)
                              .n(120, 100)
                              .n(300, 51)
                              .n(436, 301)
                              .sealed();
    EXPECT_EQ(bytes_of(bank.first(2048)), general);

    // The second processor's block shares the network fields but keeps baud, diagnostic address
    // and polls address at other offsets: 400/412/416, 384 and 1696.
    const Bytes second = ExpectedBlock(true)
                             .n(32, 500)
                             .n(36, 20)
                             .b(40, {10, 0, 0, 7, 255, 255, 0, 0, 10, 0, 0, 1})
                             .n(52, 5000, 2)
                             .n(72, 2)
                             .text(80, "gw-modbus")
                             .b(96, {2, 0x90, 0, 0})
                             .n(104, 502, 2)
                             .n(116, 200)
                             .n(120, 100)
                             .n(196, 0x80000)
                             .n(384, 51)
                             .n(400, 19200)
                             .n(412, 19200)
                             .n(416, 19200)
                             .b(424, {2, 0, 0, 2, 2, 0, 2, 0, 0, 2, 2})
                             .n(1520, 0x21)
                             .n(1696, 301)
                             .sealed();
    // Bank B holds only the second block: no records follow it.
    EXPECT_EQ(bytes_of(p.bank(BufferId::B)), second);
    // bank2.bin: the access records again, for the second processor.
    EXPECT_EQ(bytes_of(p.bank(BufferId::C)), bytes_of(bank.subspan(2048)));
  }
}

// Without any project file, each product still builds a sealed general block from defaults.
TEST(ImageModbusMaster, ProjectWithoutFiles) {
  struct Case {
    int device_type;
    std::size_t bank_size;
    Bytes general;
  };
  const std::vector<Case> cases = {
      // Without ParGen.xml the serial mode byte is 0x10 and nothing else is read.
      {25, 2048, ExpectedBlock(false).n(52, 5000, 2).b(96, {2, 0x10, 0, 0}).sealed()},
      {4, 2048, ExpectedBlock(false).n(52, 5000, 2).b(96, {2, 0x10, 0, 0}).sealed()},
      // The SNMP products take the dynamic map: the table addresses are set, with no objects.
      {18, 24576 + 2048, ExpectedBlock(false).n(424, 0x62000).n(428, 0x65000).sealed()},
      {30, 24576 + 2048, ExpectedBlock(false).n(424, 0x62000).n(428, 0x65000).sealed()},
      {1018, 24576 + 2048, ExpectedBlock(false).n(424, 0x62000).n(428, 0x65000).sealed()},
  };
  // The general block is always the last 2048 bytes of bank A, whatever precedes it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.device_type);
    ImageProject p;
    const auto out = p.build(c.device_type);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto bank = p.bank(BufferId::A);
    ASSERT_EQ(bank.size(), c.bank_size);
    EXPECT_EQ(bytes_of(bank.subspan(c.bank_size - 2048)), c.general);
    // For 25 and 4 the range before the block is empty, so the check passes trivially. For the
    // SNMP products, the 24576 bytes of tables must be all zero.
    EXPECT_TRUE(std::all_of(bank.begin(), bank.end() - 2048, [](auto x) { return x == 0; }));
  }
  // Product 4 also writes the second block, and bank C stays empty because there are no access
  // records.
  ImageProject p;
  ASSERT_TRUE(p.build(4).built());
  EXPECT_EQ(bytes_of(p.bank(BufferId::B)),
            ExpectedBlock(true).n(52, 5000, 2).b(96, {2, 0x10, 0, 0}).n(196, 0x80000).sealed());
  EXPECT_EQ(p.bank(BufferId::C).size(), 0u);
}

TEST(ImageModbusMaster, SnmpProductsFixedAndDynamicMap) {
  // No PROFINET address or timeout keys are given, so the block expects fixed values at 40, 32 and
  // 36 from the build rather than from these keys.
  const std::string snmp_keys = key("PROFINET_NAME_STA", "agent") + key("SNMP_VERSION2", "1") +
                                key("SNMP_Contact", "ops") + key("SNMP_Location", "plant") +
                                key("MODBUS_MASTER_SERIAL", "1") + key("MODBUS_MASTER_BAUDRATE", "3") +
                                key("MODBUS_MASTER_PARITY", "1") + key("MODBUS_MASTER_STOPBITS", "1") +
                                key("MODBUS_MASTER_NB_IN", "10") + key("PROFINET_PORT", "502");
  // Both records carry a Format_SNMP text so the fixed and dynamic maps can be told apart at
  // record offset 28.
  const std::string table = access_table(
      read_row("1", "Holding Register", "0", "1", "1", "0", "0", "0", "Format_SNMP=\"Int 2 bytes\""),
      write_row("1", "Holding Register", "1", "Format_SNMP=\"float to int 4 bytes\""));
  // The single trap row has Position 3, which appears at bank[0] only in dynamic mode.
  const std::string trap = gs::test::snmp_trap(
      "<row Enable=\"Y\" Community_Name=\"c\" Type=\"Int\" Position=\"3\" NumBits=\"8\" Description=\"d\"/>", "");
  struct Case {
    const char* name;
    int device_type;
    std::string map_type;  // the SNMP_MapType element, "" for none
    bool dynamic;
  };
  const std::vector<Case> cases = {
      {"18 fixed map", 18, key("SNMP_MapType", "0"), false},
      {"18 without the element: fixed map", 18, "", false},
      {"18 with map type 2: fixed map, as the updater's firmware", 18, key("SNMP_MapType", "2"), false},
      {"18 dynamic map", 18, key("SNMP_MapType", "1"), true},
      {"30 always dynamic", 30, key("SNMP_MapType", "0"), true},
      {"1018 always dynamic", 1018, key("SNMP_MapType", "0"), true},
  };
  // A map type of 0, 2 or no element gives the fixed map on 18; only 1 selects the dynamic map
  // there. Products 30 and 1018 ignore the element.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ParGen.xml", pargen(snmp_keys + c.map_type));
    p.write("ModbusM_SetAccess.xml", table);
    p.write("SNMP_Trap.xml", trap);
    const auto out = p.build(c.device_type);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto bank = p.bank(BufferId::A);
    // 24576 bytes of SNMP tables, the 2048-byte block and two records of 32 bytes each.
    ASSERT_EQ(bank.size(), 24576u + 2048u + 64u);
    auto expected = ExpectedBlock(false)
                        .b(40, {192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255})
                        .n(12, 9600)
                        .n(60, 9600)
                        .n(18, 1, 2)
                        .n(66, 1, 2)
                        .n(32, 1000)
                        .n(36, 100)
                        .n(72, 2)
                        .n(116, 1024)
                        .n(120, 1024)
                        .n(356, 2)
                        .n(432, 0x002)
                        .text(440, "agent")
                        .text(456, "ops")
                        .text(472, "plant");
    // The dynamic map adds a 1 at 416 and the two table addresses; the fixed map leaves them at
    // their defaults.
    if (c.dynamic) expected.n(416, 1).n(424, 0x62000).n(428, 0x65000);
    EXPECT_EQ(bytes_of(bank.subspan(24576, 2048)), expected.sealed());
    EXPECT_EQ(bank[0], c.dynamic ? 3 : 0);  // the first SNMP read record's position
    // With the fixed map, "Int 2 bytes" stores 2 and "float to int 4 bytes" stores 8. With the
    // dynamic map both stay 0.
    EXPECT_EQ(record_at(bank.subspan(24576 + 2048), 0)[28], c.dynamic ? 0 : 2);
    EXPECT_EQ(record_at(bank.subspan(24576 + 2048), 1)[28], c.dynamic ? 0 : 8);
  }
}

// Serial settings are read from ParGen.xml on product 25; each case changes one key and the others
// keep their defaults.
TEST(ImageModbusMaster, SerialSettingsFromParGen) {
  struct Case {
    std::string keys;
    std::uint32_t baud, stop_bits;
    std::uint8_t serial_mode;
  };
  // The baud index maps 0 to 1200, 3 to 9600 and 10 to 625000; 11 is out of range and gives 9600.
  // Stop bits 1 and 2 both store 2. Only the exact text "0" sets serial mode byte 1, so " 0" with
  // a space leaves it 0.
  const std::vector<Case> cases = {
      {"", 115200, 0, 0},  // a missing index counts as 7
      {key("MODBUS_MASTER_BAUDRATE", "3"), 9600, 0, 0},
      {key("MODBUS_MASTER_BAUDRATE", "0"), 1200, 0, 0},
      {key("MODBUS_MASTER_BAUDRATE", "10"), 625000, 0, 0},
      {key("MODBUS_MASTER_BAUDRATE", "11"), 9600, 0, 0},
      {key("MODBUS_MASTER_STOPBITS", "1"), 115200, 2, 0},
      {key("MODBUS_MASTER_STOPBITS", "2"), 115200, 2, 0},
      {key("MODBUS_MASTER_SERIAL", "0"), 115200, 0, 1},
      {key("MODBUS_MASTER_SERIAL", " 0"), 115200, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    ImageProject p;
    p.write("ParGen.xml", pargen(c.keys));
    ASSERT_TRUE(p.build(25).built());
    const auto bank = p.bank(BufferId::A);
    EXPECT_EQ(u32_at(bank, 12), c.baud);
    EXPECT_EQ(u32_at(bank, 60), c.baud);
    EXPECT_EQ(u32_at(bank, 20), c.stop_bits);
    EXPECT_EQ(u32_at(bank, 68), c.stop_bits);
    EXPECT_EQ(bank[97], c.serial_mode);
    // Port 10001 is expected in every case here, including the one that sets PROFINET_PORT to
    // 34962.
    EXPECT_EQ(u16_at(bank, 104), 10001u);
  }
  struct AddressCase {
    std::string keys;
    std::uint32_t value;
  };
  // An enabled diagnostic address is stored plus one: 7 gives 8. Non-numeric text gives 1, as from
  // 0 + 1. A missing address or a disabled diagnostic gives 0.
  for (const auto& c : std::vector<AddressCase>{
           {key("PROFINET_ENABLE_DIAGNOSTIC", "1") + key("PROFINET_DIAGNOSTIC_ADDRESS", "7"), 8},
           {key("PROFINET_ENABLE_DIAGNOSTIC", "1") + key("PROFINET_DIAGNOSTIC_ADDRESS", "x"), 1},
           {key("PROFINET_ENABLE_DIAGNOSTIC", "1"), 0},
           {key("PROFINET_ENABLE_DIAGNOSTIC", "0") + key("PROFINET_DIAGNOSTIC_ADDRESS", "7"), 0},
           {key("PROFINET_PORT", "34962"), 0},
       }) {
    SCOPED_TRACE(c.keys);
    ImageProject p;
    p.write("ParGen.xml", pargen(c.keys));
    ASSERT_TRUE(p.build(4).built());
    EXPECT_EQ(u32_at(p.bank(BufferId::A), 300), c.value);
    // The same value must appear in bank A at 300 and in bank B at 384.
    EXPECT_EQ(u32_at(p.bank(BufferId::B), 384), c.value);
    EXPECT_EQ(u16_at(p.bank(BufferId::A), 104), 10001u);
  }
}

// Conversion failures stop the build with one message. The message names the file, the section,
// the row counted from 1 within that section, the attribute and the offending value, or says the
// value is missing.
TEST(ImageModbusMaster, StrictAttributesStopTheBuild) {
  struct Case {
    const char* name;
    std::string read_rows, write_rows;
    std::string message;  // empty: builds
  };
  // A coil row's Bit, like PollTime on any row, must be an integer. Register rows build even with
  // an empty or missing Bit.
  const std::vector<Case> cases = {
      {"missing slave of the second write row", "",
       write_row("1", "Holding Register", "1") + "<row Type=\"Coil Status\" Address=\"1\" NPoint=\"1\" PollTime=\"0\" "
                                                 "MaxError=\"0\" Position=\"0\" Bit=\"0\"/>",
       "ModbusM_SetAccess.xml, Modbus_Write row 2, attribute Slave_ID: the value is missing; it must be an integer. "
       "No bank file was written."},
      {"position not a number", read_row("1", "Holding Register", "0", "1", "1", "0", "one", "0"), "",
       "ModbusM_SetAccess.xml, Modbus_Read row 1, attribute Position: \"one\" is not a valid integer value. No bank "
       "file was written."},
      {"coil start bit empty", read_row("1", "Coil Status", "0", "1", "1", "0", "0", ""), "",
       "ModbusM_SetAccess.xml, Modbus_Read row 1, attribute Bit: \"\" is not a valid integer value. No bank file was "
       "written."},
      {"poll time empty", "",
       "<row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"1\" NPoint=\"2\" PollTime=\"\" MaxError=\"0\" "
       "Position=\"0\" Bit=\"0\"/>",
       "ModbusM_SetAccess.xml, Modbus_Write row 1, attribute PollTime: \"\" is not a valid integer value. No bank file "
       "was written."},
      // A register row's start bit is not used: an editor-valid project builds whatever it holds.
      {"register start bit empty", read_row("1", "Input Register", "0", "1", "1", "0", "0", ""), "", ""},
      {"written register start bit missing", "",
       "<row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"1\" NPoint=\"2\" PollTime=\"0\" MaxError=\"0\" "
       "Position=\"0\"/>",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ModbusM_SetAccess.xml", access_table(c.read_rows, c.write_rows));
    const auto out = p.build(4);
    // An empty message marks a case that must build.
    if (c.message.empty()) {
      EXPECT_TRUE(out.built()) << out.error.text;
    } else {
      // Stopped is checked before the text, so a warning-only outcome cannot pass as an error.
      ASSERT_EQ(out.status, BuildOutcome::Status::Stopped);
      EXPECT_EQ(out.error.text, c.message);
    }
  }
}

// 600 read rows and 600 write rows make 1200 accesses. The table keeps 1024, so 1200 - 1024 = 176
// are left out with exactly one warning.
TEST(ImageModbusMaster, FullTableIsCutAtItsCapacityAndReported) {
  std::string reads, writes;
  for (int i = 0; i < 600; ++i) {
    // Slaves cycle through 1 to 247 and bits through 0 to 7. Each read row asks for 2000 coils
    // with very large poll and error values and all flags and an SNMP format set.
    reads += read_row(std::to_string(i % 247 + 1), "Coil Status", std::to_string(i), "2000", "100000000", "100000000",
                      std::to_string(i), std::to_string(i % 8),
                      "Swap=\"Y\" Swap_Word=\"Y\" Format_SNMP=\"Octet String\"");
    // Write slaves run 0 to 247. Force_F16 makes every holding-register write use function 16, and
    // OnChange sets flag 0x01.
    writes += write_row(std::to_string(i % 248), "Holding Register", "123", "OnChange=\"Y\" Force_F16=\"Y\"");
  }
  for (int dt : {4, 18}) {
    SCOPED_TRACE(dt);
    ImageProject p;
    p.write("ParGen.xml", pargen(key("SNMP_MapType", "0")));
    p.write("ModbusM_SetAccess.xml", access_table(reads, writes));
    const auto out = p.build(dt);
    ASSERT_TRUE(out.built()) << out.error.text;
    ASSERT_EQ(out.warnings.size(), 1u);
    EXPECT_EQ(out.warnings[0].text,
              "ModbusM_SetAccess.xml: 176 accesses beyond the 1024 records of the access table (read and write rows "
              "together) were left out");
    // Product 18 puts the SNMP tables first; product 4 starts with the general block.
    const std::size_t block_at = dt == 18 ? SNMP_Tables_Size : 0;
    const auto bank = p.bank(BufferId::A);
    ASSERT_EQ(bank.size(), block_at + 2048 + 1024 * 32);
    // On 18 the full bank is 24576 + 2048 + 1024 * 32 = 59392 bytes, exactly this bound.
    ASSERT_LE(bank.size(), 59392u);
    EXPECT_EQ(u32_at(bank, block_at + 72), 1024u);
    // Record 1023 is write row 1023 - 600 = 423: slave 423 % 248 = 175, 123 registers = 246 bytes,
    // function 16 and flag 0x01.
    const auto last = record_at(bank.subspan(block_at + 2048), 1023);
    EXPECT_EQ(last, record(0, 0, 0, 423 % 248, 16, 100, 123, 0, 0, 246, 0x01));
    // Record 599 is the last read row. Its "Octet String" format stores 5 only on 18 with the
    // fixed map; on 4 it stays 0.
    EXPECT_EQ(record_at(bank.subspan(block_at + 2048), 599)[28], dt == 18 ? 5 : 0);
  }
}
