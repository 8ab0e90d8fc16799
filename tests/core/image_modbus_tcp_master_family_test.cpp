// The Modbus TCP master family's banks byte for byte: the access record with its server address
// and port, the function codes and data sizes, the fixed table of 960 records, the general block
// from ParGen.xml with the Modbus TCP interface, product 19 in both map modes, and the strict
// attributes (the server address part by part) that stop the build.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/image/general_block.h"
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

// Product 11's bank B is a fixed table of 960 records of 32 bytes each, 30720 bytes, whatever the
// number of rows.
constexpr std::size_t kTableBytes = 960 * 32;
// Two SNMP tables of 12288 bytes, 24576 in all, which product 19's bank places before its general
// block.
constexpr std::size_t kSnmpTables = 2 * 12288;

// Read rows and write rows go into separate sections. The records list the reads first, so with
// three reads the second write row is record 4, as Product11BanksAndGeneralBlock checks.
std::string access_table(const std::string& read_rows, const std::string& write_rows) {
  return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + read_rows + "</Modbus_Read><Modbus_Write>" +
         write_rows + "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master><!--SW_VERSION = 1.109-->";
}
// A row from its attributes, written as they stand ("IP_Address=\"1.2.3.4\" Port=\"502\" ...").
std::string row(const std::string& attributes) { return "<row " + attributes + " Mnemonic=\"m\"/>"; }
// A valid read row of the given Type, NPoint and Bit, with `extra` attributes added.
std::string read_row(const std::string& type, const std::string& npoint, const std::string& bit = "0",
                     const std::string& extra = "") {
  return row("IP_Address=\"10.0.0.7\" Port=\"502\" Slave_ID=\"1\" Type=\"" + type + "\" Address=\"0\" NPoint=\"" +
             npoint + "\" PollTime=\"100\" MaxError=\"0\" Position=\"0\" Bit=\"" + bit + "\" " + extra);
}
std::string write_row(const std::string& type, const std::string& npoint, const std::string& extra = "") {
  return row("IP_Address=\"10.0.0.8\" Port=\"502\" Slave_ID=\"2\" Type=\"" + type + "\" Address=\"0\" NPoint=\"" +
             npoint + "\" PollTime=\"0\" OnChange=\"N\" MaxError=\"0\" Position=\"0\" Bit=\"0\" " + extra);
}

// Record i spans bytes i*32 to i*32+31, e.g. record 4 is bytes 128 to 159. The copy lets
// comparisons use whole vectors.
Bytes record_at(std::span<const std::uint8_t> table, std::size_t i) {
  return Bytes(table.begin() + static_cast<std::ptrdiff_t>(i * 32),
               table.begin() + static_cast<std::ptrdiff_t>(i * 32 + 32));
}

// Product 11 puts the access table in bank B. The offsets tested one by one below appear in this
// record too: function 3 at 9, port 502 as F6 01 at 14, the address octets reversed at 16 to 19,
// and size 0x14 = 2 × 10 registers at 30.
TEST(ImageModbusTcpMaster, ReadRecordOfTheWorkedExample) {
  ImageProject p;
  p.write("ModbusTCPM_SetAccess.xml",
          access_table(row("IP_Address=\"192.168.1.125\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" "
                           "Address=\"0\" NPoint=\"10\" PollTime=\"1000\" MaxError=\"3\" Position=\"0\" Bit=\"0\""),
                       ""));
  const auto out = p.build(11);
  ASSERT_TRUE(out.built()) << out.error.text;
  const Bytes expected = {0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x00, 0x01, 0x03, 0x00,
                          0x00, 0x0A, 0x00, 0xF6, 0x01, 0x7D, 0x01, 0xA8, 0xC0, 0x00, 0x00,
                          0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x14, 0x00};
  EXPECT_EQ(record_at(p.bank(BufferId::B), 0), expected);
}

// Each case has a single row. Record 0 is checked for the function code at 9, the data size at 30,
// the start bit at 2, the flags at 31 and the port at 14.
TEST(ImageModbusTcpMaster, FunctionsSizesAndFieldsPerRow) {
  struct Case {
    const char* name;
    std::string read_rows, write_rows;
    int function, size, bit;
    // Flags default to 0. Swap and Swap_Word together give 0x0C even with a lowercase y. The
    // missing-port row, which carries OnChange "y", expects 0x01.
    int flags = 0;
    // A missing Port, or one that is not a number ("http"), still yields 502, unlike a bad
    // IP_Address, which stops the build.
    int port = 502;
  };
  // The size follows the type: 2 bytes per register point, and one byte per 8 bit points rounded
  // up, so 20 input-status points give 3 and 17 coils give 3. For 300 points only the low byte,
  // 44, is doubled, giving 88. Writes use 5 or 6 for a single coil or register and 15 or 16 for
  // more; Force_F16 does not change that.
  const std::vector<Case> cases = {
      {"input register", read_row("Input Register", "3"), "", 4, 6, 0},
      {"unknown type gives function 0 and register size", read_row("Analog", "300"), "", 0, 2 * (300 & 0xFF), 0},
      // The type is compared in capitals but not trimmed.
      {"type with a blank", read_row(" Coil Status", "3"), "", 0, 6, 0},
      {"input status, 20 points", read_row("input status", "20", "2"), "", 2, 3, 2},
      {"holding register keeps its start bit", read_row("Holding Register", "1", "5"), "", 3, 2, 5},
      {"register start bit not a number reads 0", read_row("Holding Register", "1", "x"), "", 3, 2, 0},
      {"one coil written", "", write_row("Coil Status", "1"), 5, 1, 0},
      {"17 coils written", "", write_row("Coil Status", "17"), 15, 3, 0},
      {"one register written", "", write_row("Holding Register", "1"), 6, 2, 0},
      {"10 registers written", "", write_row("Holding Register", "10"), 16, 20, 0},
      {"no forced multiple write", "", write_row("Holding Register", "1", "Force_F16=\"Y\""), 6, 2, 0},
      {"written flags", "", write_row("Holding Register", "1", "Swap=\"y\" Swap_Word=\"Y\""), 6, 2, 0, 0x0C},
      {"missing port", "",
       row("IP_Address=\"1.2.3.4\" Slave_ID=\"2\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" "
           "PollTime=\"0\" OnChange=\"y\" MaxError=\"0\" Position=\"0\" Bit=\"0\""),
       6, 2, 0, 0x01},
      {"port not a number",
       row("IP_Address=\"1.2.3.4\" Port=\"http\" Slave_ID=\"2\" Type=\"Holding Register\" Address=\"0\" "
           "NPoint=\"1\" PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"0\""),
       "", 3, 2, 0},
      {"port 503", read_row("Holding Register", "1").replace(read_row("Holding Register", "1").find("502"), 3, "503"),
       "", 3, 2, 0, 0, 503},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ModbusTCPM_SetAccess.xml", access_table(c.read_rows, c.write_rows));
    const auto out = p.build(11);
    ASSERT_TRUE(out.built()) << out.error.text;
    // Each case has exactly one row, so only record 0 is read.
    const auto rec = record_at(p.bank(BufferId::B), 0);
    EXPECT_EQ(rec[9], c.function);
    EXPECT_EQ(rec[30], c.size);
    EXPECT_EQ(u16_at(rec, 2), static_cast<std::uint32_t>(c.bit));
    EXPECT_EQ(rec[31], c.flags);
    EXPECT_EQ(u16_at(rec, 14), static_cast<std::uint32_t>(c.port));
  }
}

TEST(ImageModbusTcpMaster, ServerAddressPartByPart) {
  struct Case {
    const char* address;
    std::vector<std::uint8_t> bytes;  // bytes 16 to 19; empty: the build stops
  };
  const std::vector<Case> cases = {
      {"192.168.1.125", {125, 1, 168, 192}},
      {" 10 . 0 . 0 . 1 ", {1, 0, 0, 10}},  // each part is trimmed
      {"$C0.168.1.1", {1, 1, 168, 192}},    // the integer-text rule
      {"256.1.1.1", {1, 1, 1, 0}},          // an octet keeps its low 8 bits
      {"192.168.1", {}},
      {"192.168..1", {}},
      {"192.168.1.", {}},
      {"192.168.1.1.1", {}},  // the remainder after the third dot is "1.1"
      {"a.b.c.d", {}},
      {"", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    ImageProject p;
    p.write("ModbusTCPM_SetAccess.xml",
            access_table(row(std::string("IP_Address=\"") + c.address +
                             "\" Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" "
                             "PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"0\""),
                         ""));
    const auto out = p.build(11);
    if (c.bytes.empty()) {
      // The check looks only for the prefix naming the file, the section, the 1-based row and the
      // attribute.
      ASSERT_EQ(out.status, BuildOutcome::Status::Stopped);
      EXPECT_NE(out.error.text.find("ModbusTCPM_SetAccess.xml, Modbus_Read row 1, attribute IP_Address"),
                std::string::npos)
          << out.error.text;
      // A stopped build writes no bank, so the record check is skipped.
      continue;
    }
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto rec = record_at(p.bank(BufferId::B), 0);
    EXPECT_EQ(Bytes(rec.begin() + 16, rec.begin() + 20), c.bytes);
  }
}

// These cases run on product 19, while ServerAddressPartByPart shows the same stop on 11. Rows are
// counted within their section, so the bad second write row is row 2 even after a valid one. An
// empty Bit on a coil row stops the build, whereas a register row reads "x" as 0.
TEST(ImageModbusTcpMaster, StrictAttributesStopTheBuild) {
  struct Case {
    const char* name;
    std::string read_rows, write_rows;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"missing address",
       row("Port=\"502\" Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" "
           "PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"0\""),
       "",
       "ModbusTCPM_SetAccess.xml, Modbus_Read row 1, attribute IP_Address: the value is missing; it must be an "
       "integer. No bank file was written."},
      {"slave not a number", "",
       write_row("Holding Register", "1") +
           row("IP_Address=\"1.1.1.1\" Port=\"502\" Slave_ID=\"x\" Type=\"Holding Register\" Address=\"0\" "
               "NPoint=\"1\" PollTime=\"0\" OnChange=\"N\" MaxError=\"0\" Position=\"0\" Bit=\"0\""),
       "ModbusTCPM_SetAccess.xml, Modbus_Write row 2, attribute Slave_ID: \"x\" is not a valid integer value. No bank "
       "file was written."},
      {"coil start bit empty", read_row("Coil Status", "8", ""), "",
       "ModbusTCPM_SetAccess.xml, Modbus_Read row 1, attribute Bit: \"\" is not a valid integer value. No bank file "
       "was written."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ModbusTCPM_SetAccess.xml", access_table(c.read_rows, c.write_rows));
    const auto out = p.build(19);
    ASSERT_EQ(out.status, BuildOutcome::Status::Stopped);
    EXPECT_EQ(out.error.text, c.message);
  }
}

// Product 11 splits its banks: A holds the 2048-byte general block built from ParGen.xml and B
// holds the 960-record table. The keys cover the PROFINET address and name, Modbus TCP master
// timing, sizes and interface, and the diagnostic address.
TEST(ImageModbusTcpMaster, Product11BanksAndGeneralBlock) {
  ImageProject p;
  p.write("ParGen.xml",
          pargen(key("PROFINET_IP1", "10") + key("PROFINET_PORT", "34962") + key("PROFINET_NAME_STA", "plc-gw") +
                 key("Modbus_TCP_Master_TimeOut", "250") + key("Modbus_TCP_Master_Cyclic", "20") +
                 key("MODBUS_TCP_MASTER_NB_IN", "64") + key("MODBUS_TCP_MASTER_NB_OUT", "32") +
                 key("Modbus_TCP_Master_IP1", "172") + key("Modbus_TCP_Master_IP4", "9") +
                 key("Modbus_TCP_Master_GAT1", "172") + key("Modbus_TCP_Master_EN_GAT", "1") +
                 key("PROFINET_ENABLE_DIAGNOSTIC", "1") + key("PROFINET_DIAGNOSTIC_ADDRESS", "40")));
  p.write("ModbusTCPM_SetAccess.xml",
          access_table(read_row("Coil Status", "1") + read_row("Coil Status", "2") + read_row("Coil Status", "3"),
                       write_row("Holding Register", "1") + write_row("Holding Register", "2")));
  const auto out = p.build(11);
  ASSERT_TRUE(out.built()) << out.error.text;
  const auto gb1 = p.bank(BufferId::A);
  const auto table = p.bank(BufferId::B);
  ASSERT_EQ(gb1.size(), 2048u);
  ASSERT_EQ(table.size(), kTableBytes);
  // 72 holds the record count: 3 reads plus 2 writes.
  EXPECT_EQ(u32_at(gb1, 72), 5u);
  // The second write row has NPoint 2, so it takes the multi-register write 16, spelled here as 6
  // + 10.
  EXPECT_EQ(record_at(table, 4)[9], 6 + 10);  // the second write row
  // Records 5 to 959 stay zero.
  EXPECT_TRUE(std::all_of(table.begin() + 5 * 32, table.end(), [](auto b) { return b == 0; }));
  EXPECT_EQ(u16_at(gb1, 52), 5000u);
  EXPECT_EQ(gb1[96], 0);
  EXPECT_EQ(u32_at(gb1, 76), 0x58000u);
  EXPECT_EQ(u32_at(gb1, 196), 0x58000u);
  // Only PROFINET_IP1 is given. The rest of the address and the mask come from defaults, and with
  // no PROFINET_EN_GAT the gateway is all 255.
  EXPECT_EQ(Bytes(gb1.begin() + 40, gb1.begin() + 52), (Bytes{10, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}));
  EXPECT_EQ(u16_at(gb1, 104), 0u);  // PROFINET_PORT is not read
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(gb1.data() + 80), 6), "plc-gw");
  // Timeout, cycle, NB_IN and NB_OUT are copied as given to 32, 36, 116 and 120.
  EXPECT_EQ(u32_at(gb1, 32), 250u);
  EXPECT_EQ(u32_at(gb1, 36), 20u);
  EXPECT_EQ(u32_at(gb1, 116), 64u);
  EXPECT_EQ(u32_at(gb1, 120), 32u);
  // With diagnostics enabled, 300 holds one more than PROFINET_DIAGNOSTIC_ADDRESS 40.
  EXPECT_EQ(u32_at(gb1, 300), 41u);
  // Modbus_TCP_Master_EN_GAT is 1, so the gateway is written: GAT1 172, with the other octets
  // defaulting to 168, 0 and 1.
  EXPECT_EQ(Bytes(gb1.begin() + 304, gb1.begin() + 316), (Bytes{172, 168, 0, 9, 255, 255, 255, 0, 172, 168, 0, 1}));
  EXPECT_EQ(u32_at(gb1, 416), 0u);
}

// Product 19 puts everything into bank A: 24576 bytes of SNMP tables, the 2048-byte general block
// and the 30720-byte access table, 57344 bytes in all.
TEST(ImageModbusTcpMaster, Product19MapModes) {
  const std::string table = access_table(read_row("Holding Register", "1", "0", "Format_SNMP=\"Int 8 bytes\""),
                                         write_row("Holding Register", "1", "Format_SNMP=\"Int 2 bytes\""));
  struct Case {
    const char* name;
    const char* map_type;  // nullptr: no ParGen.xml
    // These are byte 28 of the first two records. Format_SNMP "Int 8 bytes" gives 4 and "Int 2
    // bytes" gives 2 under the fixed map only; the dynamic map leaves 0.
    int format_read, format_write;
  };
  for (const auto& c : std::vector<Case>{
           {"fixed map", "0", 4, 2}, {"dynamic map", "1", 0, 0}, {"no ParGen.xml: dynamic map", nullptr, 0, 0}}) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    if (c.map_type) p.write("ParGen.xml", pargen(key("SNMP_MapType", c.map_type)));
    p.write("ModbusTCPM_SetAccess.xml", table);
    const auto out = p.build(19);
    ASSERT_TRUE(out.built()) << out.error.text;
    const auto bank = p.bank(BufferId::A);
    ASSERT_EQ(bank.size(), 57344u);
    const auto general = bank.subspan(kSnmpTables, 2048);
    const auto access = bank.subspan(kSnmpTables + 2048);
    // Port 10000, byte 96 = 3, the address at 76 and the record count 2 do not depend on the map
    // mode.
    EXPECT_EQ(u16_at(general, 52), 10000u);
    EXPECT_EQ(general[96], 3);
    EXPECT_EQ(u32_at(general, 76), 0x68800u);
    EXPECT_EQ(u32_at(general, 72), 2u);
    EXPECT_EQ(record_at(access, 0)[28], c.format_read);
    EXPECT_EQ(record_at(access, 1)[28], c.format_write);
    // 116 gets 1024 only when ParGen.xml exists; without it the field stays 0 although the map is
    // still dynamic.
    EXPECT_EQ(u32_at(general, 116), c.map_type ? 1024u : 0u);
    // format_read is 0 exactly in the two dynamic cases, so it serves as the map flag.
    const bool dynamic = c.format_read == 0;
    // The dynamic map writes 0x62000 at 424 here, not the 0x68800 that products 16, 17 and 20 get.
    EXPECT_EQ(u32_at(general, 424), dynamic ? 0x62000u : 0u);
  }
}

}  // namespace
