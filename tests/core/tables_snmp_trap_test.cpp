// SNMP access tables: the product rules for the optional columns, the enabled-row numbering and
// every rule of the check pass, with the description clash across both pages.
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_env.h"
#include "core/tables/table_model.h"
#include "tables_test_support.h"
#include "test_support.h"

using namespace gs::tables;
using gs::test::Rows;

namespace {

// A valid enabled read row and write row; each case changes cells of them.
std::vector<std::string> read_row(const std::string& description = "speed") {
  return {"Y", "Vandor", "Int", "N", "N", "N", "", "0", "0", "16", description, "192.168.1.125", "None", ""};
}
// Nine cells in file column order. Here the description is the seventh cell.
std::vector<std::string> write_row(const std::string& description = "setPoint") {
  return {"Y", "Vandor", "Int", "0", "0", "16", description, "None", ""};
}

// One set_cell applied after the valid rows are filled. Row and column are 1-based, as the column
// constants and fill use them.
struct Edit {
  int section;
  int row;
  int column;
  std::string text;
};

// One check run. A null `message` means the check must pass. `device_type` 34 hides the conversion
// column, so conversion is only checked in cases that give another product.
struct Case {
  const char* name;
  std::vector<Edit> edits;
  const char* message;  // nullptr: passes
  int device_type = 34;
};

// Fills two valid rows on each page with the descriptions r1, r2, w1, w2, so the clash rule stays
// silent until a case makes two alike. It applies the edits in order, then returns the first
// message of Controllo_dati_SNMP, or none when all rules pass.
std::optional<gs::Message> run(const Case& c) {
  TableModel model(snmp_trap_schema(), TableEnv{c.device_type, 1});
  gs::test::fill(model, kSnmpRead, {read_row("r1"), read_row("r2")});
  gs::test::fill(model, kSnmpWrite, {write_row("w1"), write_row("w2")});
  for (const auto& e : c.edits) model.set_cell(e.section, e.row, e.column, e.text);
  // Built once and shared by every run.
  static const gs::app::LangTable texts;
  return Controllo_dati_SNMP(model, texts);
}

// Short names for the two section indices, used in the tables of edits.
constexpr int R = kSnmpRead, W = kSnmpWrite;

// Every failing case edits row 2, so each expected message starts with "Error row 2!!". The texts
// list follows the order in which the check tries its rules.
TEST(SnmpTrap, EveryRowRuleInOrder) {
  const std::string chars = " is not correct (allowed characters are \"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\")";
  const std::string lower = ". First character must be a letter and must be lowercase";
  const std::string rd = "Error row 2!! [SNMP Read] ";
  const std::string wr = "Error row 2!! [SNMP Write] ";
  const std::string texts[] = {
      rd + "Community Name" + chars,
      rd + "Type must be selected",
      rd + "Time must be between 1 and 1000000000 ms",
      rd + "Position must be selected",
      rd + "Start Bit must be selected",
      rd + "Start Bit must be 0 if Type is String",
      rd + "Num Bits/Bytes must be between 1 and 64 bits",
      rd + "Num Bits/Bytes must be between 1 and 16 bytes",
      rd + "Description" + chars + lower,
      rd + "IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)",
      rd + "Conversion must be selected",
      wr + "Community Name" + chars,
      wr + "Type must be selected",
      wr + "Position must be selected",
      wr + "Start Bit must be selected",
      wr + "Start Bit must be 0 if Type is String",
      wr + "Num Bits/Bytes must be between 1 and 64 bits",
      wr + "Num Bits/Bytes must be between 1 and 16 bytes",
      wr + "Descrtiption" + chars + lower,
      wr + "Conversion must be selected",
  };
  // Worked edges in these cases: time 1 and 1000000000 pass when the timer is on, and "junk"
  // passes when it is off. Integers allow 1 to 64 bits and strings 1 to 16 bytes. "iNT" counts as
  // an integer. The IP fields follow the integer rule, so "$C0" (hex 192), "0x1" and "+7" are
  // accepted.
  const std::vector<Case> cases = {
      {"valid tables", {}, nullptr},
      {"community with a blank", {{R, 2, kReadCommunity, "Van dor"}}, texts[0].c_str()},
      {"community with an underscore", {{R, 2, kReadCommunity, "public_1"}}, texts[0].c_str()},
      {"type empty", {{R, 2, kReadType, " "}}, texts[1].c_str()},
      {"timer on, time 0", {{R, 2, kReadOnTimer, "y"}, {R, 2, kReadTime, "0"}}, texts[2].c_str()},
      {"timer on, time over", {{R, 2, kReadOnTimer, "Y"}, {R, 2, kReadTime, "1000000001"}}, texts[2].c_str()},
      {"timer on, time edges",
       {{R, 1, kReadOnTimer, "Y"}, {R, 1, kReadTime, "1"}, {R, 2, kReadOnTimer, "Y"}, {R, 2, kReadTime, "1000000000"}},
       nullptr},
      {"timer off: time not checked", {{R, 2, kReadTime, "junk"}}, nullptr},
      {"position empty", {{R, 2, kReadPosition, ""}}, texts[3].c_str()},
      {"start bit empty", {{R, 2, kReadBit, ""}}, texts[4].c_str()},
      {"string with start bit 3",
       {{R, 2, kReadType, "String"}, {R, 2, kReadBit, "3"}, {R, 2, kReadNumBits, "4"}},
       texts[5].c_str()},
      {"integer with 64 bits", {{R, 2, kReadNumBits, "64"}}, nullptr},
      {"integer with 65 bits", {{R, 2, kReadNumBits, "65"}}, texts[6].c_str()},
      {"integer with 0 bits", {{R, 2, kReadNumBits, "0"}}, texts[6].c_str()},
      {"type in any case is an integer", {{R, 2, kReadType, "iNT"}, {R, 2, kReadNumBits, "40"}}, nullptr},
      {"string with 16 bytes", {{R, 2, kReadType, "String"}, {R, 2, kReadNumBits, "16"}}, nullptr},
      {"string with 17 bytes", {{R, 2, kReadType, "String"}, {R, 2, kReadNumBits, "17"}}, texts[7].c_str()},
      {"description with a capital first", {{R, 2, kReadDescription, "Speed"}}, texts[8].c_str()},
      {"description with a digit first", {{R, 2, kReadDescription, "1speed"}}, texts[8].c_str()},
      {"ip with three fields", {{R, 2, kReadIp, "192.168.1"}}, texts[9].c_str()},
      {"ip with five fields", {{R, 2, kReadIp, "192.168.1.1.1"}}, texts[9].c_str()},
      {"ip with 256", {{R, 2, kReadIp, "192.168.1.256"}}, texts[9].c_str()},
      {"ip empty", {{R, 2, kReadIp, ""}}, texts[9].c_str()},
      {"ip fields by the integer rule", {{R, 2, kReadIp, "$C0.168.0x1.+7"}}, nullptr},
      {"conversion hidden on 34: not checked", {{R, 2, kReadConversion, ""}}, nullptr},
      {"conversion shown on 30", {{R, 2, kReadConversion, " "}}, texts[10].c_str(), 30},
      {"write community", {{W, 2, kWriteCommunity, "a-b"}}, texts[11].c_str()},
      {"write type", {{W, 2, kWriteType, ""}}, texts[12].c_str()},
      {"write position", {{W, 2, kWritePosition, ""}}, texts[13].c_str()},
      {"write start bit", {{W, 2, kWriteBit, ""}}, texts[14].c_str()},
      {"write string start bit", {{W, 2, kWriteType, "String"}, {W, 2, kWriteBit, "1"}}, texts[15].c_str()},
      {"write 65 bits", {{W, 2, kWriteNumBits, "65"}}, texts[16].c_str()},
      {"write 17 bytes", {{W, 2, kWriteType, "String"}, {W, 2, kWriteNumBits, "17"}}, texts[17].c_str()},
      {"write description", {{W, 2, kWriteDescription, "Set"}}, texts[18].c_str()},
      {"write conversion on 1018", {{W, 2, kWriteConversion, ""}}, texts[19].c_str(), 1018},
      {"the read page is checked before the write page",
       {{W, 1, kWriteType, ""}, {R, 2, kReadType, ""}},
       texts[1].c_str()},
      {"rule order inside a row", {{R, 2, kReadCommunity, "x y"}, {R, 2, kReadType, ""}}, texts[0].c_str()},
      {"a disabled row is not checked", {{R, 2, kReadEnable, "N"}, {R, 2, kReadCommunity, "x y"}}, nullptr},
      {"an empty enable is disabled", {{R, 2, kReadEnable, ""}, {R, 2, kReadIp, ""}}, nullptr},
      {"rows after an empty community are not checked",
       {{R, 3, kReadCommunity, "  "}, {R, 4, kReadCommunity, "bad name"}},
       nullptr},
  };
  // With no expected message, any message that does come is printed. ASSERT_TRUE ends the test
  // before `m` could be dereferenced while empty.
  for (const auto& c : cases) {
    const auto m = run(c);
    if (!c.message) {
      EXPECT_FALSE(m) << c.name << ": " << (m ? m->text : "");
      continue;
    }
    ASSERT_TRUE(m) << c.name;
    EXPECT_EQ(m->text, c.message) << c.name;
  }
}

// Descriptions of enabled rows are gathered from both pages and compared with letter case kept.
// For example, write row 2 set to "r1" clashes with read row 1. Two empty descriptions also clash,
// and a failing row rule is reported before any clash.
TEST(SnmpTrap, DescriptionsMustDifferAcrossBothPages) {
  const std::string clash = "Error!! The Descriptions must be all differents";
  const std::vector<Case> cases = {
      {"read and write alike", {{W, 2, kWriteDescription, "r1"}}, clash.c_str()},
      {"letter case counts",
       {{W, 2, kWriteDescription, "r1"}, {R, 1, kReadDescription, "rA"}, {W, 2, kWriteDescription, "ra"}},
       nullptr},
      {"two empty descriptions", {{R, 1, kReadDescription, ""}, {W, 1, kWriteDescription, ""}}, clash.c_str()},
      {"a disabled row does not collect", {{R, 1, kReadEnable, "N"}, {W, 2, kWriteDescription, "r1"}}, nullptr},
      {"a row rule comes before the clash",
       {{W, 1, kWriteDescription, "r1"}, {W, 2, kWriteType, ""}},
       "Error row 2!! [SNMP Write] Type must be selected"},
  };
  for (const auto& c : cases) {
    const auto m = run(c);
    if (!c.message) {
      EXPECT_FALSE(m) << c.name << ": " << (m ? m->text : "");
      continue;
    }
    ASSERT_TRUE(m) << c.name;
    EXPECT_EQ(m->text, c.message) << c.name;
  }
}

// Which optional columns each product and map type show, and the mnemonic column's width. Product
// 17 shows conversion and gets width 180 with map type 1, but hides conversion and gets 280 with
// map type 0.
TEST(SnmpTrap, OptionalColumnsPerProduct) {
  struct Col {
    int device_type;
    int map_type;
    bool on_command;
    bool conversion;
    int read_mnemonic;
    int write_mnemonic;
  };
  const Col cases[] = {
      {34, 0, true, false, 230, 600},  {15, 1, true, false, 230, 600}, {17, 1, true, true, 180, 500},
      {17, 0, true, false, 280, 600},  {18, 1, false, true, 180, 500}, {19, 0, false, false, 280, 600},
      {30, 0, false, true, 180, 500},  {33, 0, false, true, 180, 500}, {1018, 0, false, true, 180, 500},
      {20, 1, false, false, 280, 600},
  };
  for (const auto& c : cases) {
    const TableEnv env{c.device_type, c.map_type};
    TableModel model(snmp_trap_schema(), env);
    EXPECT_EQ(model.shown(kSnmpRead, kReadOnCommand), c.on_command) << c.device_type;
    EXPECT_EQ(model.shown(kSnmpRead, kReadConversion), c.conversion) << c.device_type;
    EXPECT_EQ(model.shown(kSnmpWrite, kWriteConversion), c.conversion) << c.device_type;
    // `columns` counts from 0, while the column constants count from 1 as set_cell takes them.
    const auto& read_mn = snmp_trap_schema().sections[kSnmpRead].columns[kReadMnemonic - 1];
    const auto& write_mn = snmp_trap_schema().sections[kSnmpWrite].columns[kWriteMnemonic - 1];
    EXPECT_EQ(read_mn.width_rule(env), c.read_mnemonic) << c.device_type;
    EXPECT_EQ(write_mn.width_rule(env), c.write_mnemonic) << c.device_type;
  }
}

// Without ParGen.xml, or with one that cannot be parsed, the map type is 1. A parsed file whose
// element is missing or holds "x" gives 0.
TEST(SnmpTrap, MapTypeFromParGen) {
  gs::test::TempDir dir;
  const auto pargen = dir / "ParGen.xml";
  EXPECT_EQ(read_table_env(17, pargen).snmp_map_type, 1);  // no ParGen.xml
  gs::test::write_bytes(pargen, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
  EXPECT_EQ(read_table_env(17, pargen).snmp_map_type, 0);
  gs::test::write_bytes(pargen, "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>");
  EXPECT_EQ(read_table_env(17, pargen).snmp_map_type, 1);
  gs::test::write_bytes(pargen, "<Par_Gen><SNMP_MapType>x</SNMP_MapType></Par_Gen>");
  EXPECT_EQ(read_table_env(17, pargen).snmp_map_type, 0);
  gs::test::write_bytes(pargen, "<Par_Gen></Par_Gen>");
  EXPECT_EQ(read_table_env(17, pargen).snmp_map_type, 0);
  gs::test::write_bytes(pargen, "<Par_Gen><SNMP_MapType>1</Par_Gen>");  // cannot be read
  EXPECT_EQ(read_table_env(17, pargen).snmp_map_type, 1);
}

TEST(SnmpTrap, EnabledRowsAreNumbered) {
  TableModel model(snmp_trap_schema(), TableEnv{34, 0});
  number_enabled_rows(model, kSnmpRead);
  // All 256 rows start enabled, so the last row is numbered "256".
  EXPECT_EQ(model.grid(kSnmpRead).cell(256, 0), "256");  // new rows start enabled
  // Enable is matched without letter case, so row 4's "y" still counts. Rows 1, 3, 4 and 5 are
  // enabled and get 1 to 4, while rows 2 and 6 are left empty.
  for (int r = 6; r <= 256; ++r) model.set_cell(kSnmpRead, r, kReadEnable, "N");
  model.set_cell(kSnmpRead, 2, kReadEnable, "N");
  model.set_cell(kSnmpRead, 4, kReadEnable, "y");
  number_enabled_rows(model, kSnmpRead);
  const char* expected[] = {"1", "", "2", "3", "4", ""};
  for (int r = 1; r <= 6; ++r) EXPECT_EQ(model.grid(kSnmpRead).cell(r, 0), expected[r - 1]) << r;
}

// Empty names pass both name rules. A community takes letters and digits only, and a description
// must start with a lowercase letter. An IP address may have leading blanks but not trailing ones,
// and rejects empty and negative fields.
TEST(SnmpTrap, NameAndAddressRules) {
  EXPECT_TRUE(snmp_community_ok(""));
  EXPECT_TRUE(snmp_community_ok("Public2"));
  EXPECT_FALSE(snmp_community_ok("Public 2"));
  EXPECT_TRUE(snmp_description_ok(""));
  EXPECT_TRUE(snmp_description_ok("temp12"));
  EXPECT_FALSE(snmp_description_ok("Temp12"));
  EXPECT_TRUE(snmp_ip_ok("0.0.0.0"));
  EXPECT_TRUE(snmp_ip_ok(" 10.0.0.1"));  // leading blanks belong to the integer rule
  EXPECT_FALSE(snmp_ip_ok("10.0.0.1 "));
  EXPECT_FALSE(snmp_ip_ok("10..0.1"));
  EXPECT_FALSE(snmp_ip_ok("10.0.0.-1"));
}

// Positions list "0" to "1023" and bits "0" to "7", once in the read page's columns and once in
// the write page's.
TEST(SnmpTrap, PositionAndBitListsHoldEveryNumber) {
  const auto& read = snmp_trap_schema().sections[kSnmpRead];
  const auto& write = snmp_trap_schema().sections[kSnmpWrite];
  const struct {
    const ColumnSchema& column;
    std::size_t count;
    const char* last;
  } cases[] = {{read.columns[kReadPosition - 1], 1024, "1023"},
               {write.columns[kWritePosition - 1], 1024, "1023"},
               {read.columns[kReadBit - 1], 8, "7"},
               {write.columns[kWriteBit - 1], 8, "7"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.column.attribute));
    ASSERT_EQ(c.column.items.size(), c.count);
    EXPECT_EQ(c.column.items[0], "0");
    EXPECT_EQ(c.column.items[c.count - 1], c.last);
    // Walking the items must give as many entries as size() reports.
    EXPECT_EQ(std::distance(c.column.items.begin(), c.column.items.end()), static_cast<std::ptrdiff_t>(c.count));
  }
}

}  // namespace
