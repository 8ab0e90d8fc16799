// Modbus master access table: every rule of the check pass at its edges, the exchange sizes and
// map type the editor reads from ParGen.xml, and the Format_SNMP attribute per product.
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/tables/modbus_master_access.h"
#include "core/tables/table_env.h"
#include "core/tables/table_file.h"
#include "core/tables/table_model.h"
#include "tables_test_support.h"
#include "test_support.h"

using namespace gs::tables;

namespace {

// A valid read row and write row (file column order); each case changes cells of them.
std::vector<std::string> read_row() {
  // The read row has 12 cells and the write row 14, in the order the file writes them; with 10
  // registers at position 0 both fit the default 1024-byte areas.
  return {"1", "Holding Register", "0", "10", "100", "3", "0", "0", "N", "N", "Byte", "r"};
}
std::vector<std::string> write_row() {
  return {"1", "Holding Register", "0", "10", "100", "N", "3", "0", "0", "N", "N", "Byte", "N", "w"};
}

// One cell change: section (R or W), row counted from 1 as in the error text, column constant and
// the new text.
struct Edit {
  int section;
  int row;
  int column;
  std::string text;
};

// The default environment is product 4 with 1024-byte areas, so positions run 0..1023 unless a
// case gives its own.
struct Case {
  const char* name;
  std::vector<Edit> edits;
  std::string message;  // empty: passes
  TableEnv env = {4, 0, 1024, 1024};
};

// Both pages get the same two valid rows before the edits, so each case differs from a passing
// table only by its edits, applied in order; a later edit of the same cell wins.
std::optional<gs::Message> run(const Case& c) {
  TableModel model(modbus_master_access_schema(), c.env);
  gs::test::fill(model, kModbusRead, {read_row(), read_row()});
  gs::test::fill(model, kModbusWrite, {write_row(), write_row()});
  for (const auto& e : c.edits) model.set_cell(e.section, e.row, e.column, e.text);
  static const gs::app::LangTable texts;
  return Controllo_dati_Modbus_Master(model, texts);
}

// A passing case expects no message; a failing one must produce exactly the expected text, page
// name and row included.
void expect_cases(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto m = run(c);
    if (c.message.empty()) {
      EXPECT_FALSE(m) << m->text;
    } else {
      ASSERT_TRUE(m);
      EXPECT_EQ(m->text, c.message);
    }
  }
}

// Section indices of the read and write pages, shortened so the case tables fit.
constexpr int R = kModbusRead, W = kModbusWrite;
// Every failing case edits row 2, so each expected message starts with one of these prefixes.
const std::string rd = "Error row 2!! [Modbus Read] ";
const std::string wr = "Error row 2!! [Modbus Write] ";

// Slave IDs run 1..247, with "$F7" read as hexadecimal 247 and "1a" refused. NPoint allows 125
// registers but 2000 coils or inputs, and the type matches whatever its case ("input status").
// Poll time runs 1..100000000, max error 0..100000000, position 0..1023 with empty text refused.
TEST(ModbusMasterAccess, ReadRulesAtTheirEdges) {
  // Registers take two bytes each: 10 at position 1004 end at byte 1023 and fit, at 1005 they
  // reach 1024. 125 registers at 0 fill bytes 0..249. Coils pack eight per byte after the start
  // bit: 16 at 1022 fill 1022 and 1023, at 1023 they spill, and 8 from bit 1 at 1023 spill too.
  const std::string too_many = rd + "Too many bytes to save starting from the Position indicate";
  // The start bit must be 0..7 for coils and inputs and is not read for registers. A row reports
  // only its first failing rule, the read page is checked before the write page, and a blank slave
  // ID ends the check, so neither it nor the empty slave of row 3 is reported.
  expect_cases({
      {"valid tables", {}, ""},
      {"slave 0", {{R, 2, kMRSlaveId, "0"}}, rd + "Slave ID must be between 1 and 247"},
      {"slave 248", {{R, 2, kMRSlaveId, "248"}}, rd + "Slave ID must be between 1 and 247"},
      {"slave 247 in hexadecimal", {{R, 2, kMRSlaveId, "$F7"}}, ""},
      {"slave not a number", {{R, 2, kMRSlaveId, "1a"}}, rd + "Slave ID must be between 1 and 247"},
      {"type blank",
       {{R, 2, kMRType, " "}},
       rd + "Type must be Coil Status or Input Status or Holding Register or Input Register"},
      {"address -1", {{R, 2, kMRAddress, "-1"}}, rd + "Address must be between 0 and 65535"},
      {"address 65536", {{R, 2, kMRAddress, "65536"}}, rd + "Address must be between 0 and 65535"},
      {"address 65535", {{R, 2, kMRAddress, "65535"}, {R, 2, kMRNPoint, "1"}}, ""},
      {"125 registers", {{R, 2, kMRNPoint, "125"}}, ""},
      {"126 registers", {{R, 2, kMRNPoint, "126"}}, rd + "NPoint must be between 1 and 125"},
      {"0 registers", {{R, 2, kMRNPoint, "0"}}, rd + "NPoint must be between 1 and 125"},
      {"2000 inputs", {{R, 2, kMRType, "input status"}, {R, 2, kMRNPoint, "2000"}}, ""},
      {"2001 coils",
       {{R, 2, kMRType, "Coil Status"}, {R, 2, kMRNPoint, "2001"}},
       rd + "NPoint must be between 1 and 2000"},
      {"poll time 0", {{R, 2, kMRPollTime, "0"}}, rd + "Poll Time must be between 1 and 100000000"},
      {"poll time 100000001", {{R, 2, kMRPollTime, "100000001"}}, rd + "Poll Time must be between 1 and 100000000"},
      {"poll time 100000000", {{R, 2, kMRPollTime, "100000000"}}, ""},
      {"max error -1", {{R, 2, kMRMaxError, "-1"}}, rd + "Max Error must be between 0 and 100000000"},
      {"max error 0", {{R, 2, kMRMaxError, "0"}}, ""},
      {"position empty", {{R, 2, kMRPosition, ""}}, rd + "Position must be between 0 and 1023"},
      {"position 1024", {{R, 2, kMRPosition, "1024"}}, rd + "Position must be between 0 and 1023"},
      {"125 registers at 0 end at 249", {{R, 2, kMRNPoint, "125"}, {R, 2, kMRPosition, "0"}}, ""},
      {"registers past the area", {{R, 2, kMRNPoint, "10"}, {R, 2, kMRPosition, "1005"}}, too_many},
      {"registers up to the last byte", {{R, 2, kMRNPoint, "10"}, {R, 2, kMRPosition, "1004"}}, ""},
      {"16 coils at 1023",
       {{R, 2, kMRType, "Coil Status"}, {R, 2, kMRNPoint, "16"}, {R, 2, kMRPosition, "1023"}},
       too_many},
      {"16 coils at 1022", {{R, 2, kMRType, "Coil Status"}, {R, 2, kMRNPoint, "16"}, {R, 2, kMRPosition, "1022"}}, ""},
      {"start bit moves the last byte",
       {{R, 2, kMRType, "Coil Status"}, {R, 2, kMRNPoint, "8"}, {R, 2, kMRBit, "1"}, {R, 2, kMRPosition, "1023"}},
       too_many},
      {"coil start bit empty",
       {{R, 2, kMRType, "Coil Status"}, {R, 2, kMRBit, ""}},
       rd + "Bit must be between 0 and 7"},
      // A start bit outside 0..7 is refused, not taken into the last byte.
      {"coil start bit 9", {{R, 2, kMRType, "Coil Status"}, {R, 2, kMRBit, "9"}}, rd + "Bit must be between 0 and 7"},
      {"input start bit -1",
       {{R, 2, kMRType, "Input Status"}, {R, 2, kMRBit, "-1"}},
       rd + "Bit must be between 0 and 7"},
      {"coil start bit 7", {{R, 2, kMRType, "Coil Status"}, {R, 2, kMRBit, "7"}}, ""},
      {"register start bit not checked", {{R, 2, kMRBit, "junk"}}, ""},
      {"first failing rule of a row wins",
       {{R, 2, kMRAddress, "-1"}, {R, 2, kMRPollTime, "0"}},
       rd + "Address must be between 0 and 65535"},
      {"read page before write page",
       {{W, 1, kMWSlaveId, "300"}, {R, 2, kMRMaxError, "x"}},
       rd + "Max Error must be between 0 and 100000000"},
      {"rows after a blank slave are not checked", {{R, 2, kMRSlaveId, " "}, {R, 3, kMRSlaveId, ""}}, ""},
  });
}

// On the write page slave 0 is allowed, NPoint runs to 1968 coils or 123 registers, Input Status
// counts with the registers (124 is refused against 123), and poll time may be 0.
TEST(ModbusMasterAccess, WriteRulesAtTheirEdges) {
  // 2 registers at 1021 need bytes 1021..1024 and pass the end; 2 coils from bit 7 at 1023 need a
  // bit of byte 1024. On change, both swaps, force F16 and the mnemonic are accepted whatever they
  // hold.
  const std::string too_many = wr + "Too many bytes to read starting from the Position indicate";
  expect_cases({
      {"slave 0 addresses all slaves", {{W, 2, kMWSlaveId, "0"}}, ""},
      {"slave 248", {{W, 2, kMWSlaveId, "248"}}, wr + "Slave ID must be between 0 and 247"},
      {"type empty", {{W, 2, kMWType, ""}}, wr + "Type must be Coil Status or Holding Register"},
      {"address 70000", {{W, 2, kMWAddress, "70000"}}, wr + "Address must be between 0 and 65535"},
      {"1968 coils", {{W, 2, kMWType, "Coil Status"}, {W, 2, kMWNPoint, "1968"}}, ""},
      {"1969 coils",
       {{W, 2, kMWType, "Coil Status"}, {W, 2, kMWNPoint, "1969"}},
       wr + "NPoint must be between 1 and 1968"},
      {"input status is a register type when written",
       {{W, 2, kMWType, "Input Status"}, {W, 2, kMWNPoint, "124"}},
       wr + "NPoint must be between 1 and 123"},
      {"123 registers", {{W, 2, kMWNPoint, "123"}}, ""},
      {"poll time 0", {{W, 2, kMWPollTime, "0"}}, ""},
      {"poll time -1", {{W, 2, kMWPollTime, "-1"}}, wr + "Poll Time must be between 0 and 100000000"},
      {"max error over", {{W, 2, kMWMaxError, "100000001"}}, wr + "Max Error must be between 0 and 100000000"},
      {"position 1024", {{W, 2, kMWPosition, "1024"}}, wr + "Position must be between 0 and 1023"},
      {"registers past the area", {{W, 2, kMWNPoint, "2"}, {W, 2, kMWPosition, "1021"}}, too_many},
      {"coil start bit 8", {{W, 2, kMWType, "Coil Status"}, {W, 2, kMWBit, "8"}}, wr + "Bit must be between 0 and 7"},
      {"coils past the area",
       {{W, 2, kMWType, "Coil Status"}, {W, 2, kMWNPoint, "2"}, {W, 2, kMWBit, "7"}, {W, 2, kMWPosition, "1023"}},
       too_many},
      {"on change, swaps, force F16 and mnemonic are not checked",
       {{W, 2, kMWOnChange, "?"}, {W, 2, kMWSwap, "?"}, {W, 2, kMWForceF16, "?"}, {W, 2, kMWMnemonic, ""}},
       ""},
  });
}

TEST(ModbusMasterAccess, ExchangeSizesAndFormatSnmpFollowTheProduct) {
  // The third field bounds read positions and the fourth write positions: 100 and 200 give 0..99
  // and 0..199.
  const TableEnv p4{4, 0, 100, 200};
  const TableEnv fixed18{18, 0, 1024, 1024};
  const TableEnv dynamic18{18, 1, 1024, 1024};
  // Format SNMP is required only on product 18 with second field 0; product 4, and product 18 with
  // 1, accept an empty or blank one.
  expect_cases({
      {"read position 99 of 100",
       {{R, 2, kMRPosition, "99"}, {R, 2, kMRNPoint, "1"}, {R, 2, kMRType, "Coil Status"}},
       "",
       p4},
      {"read position 100 of 100", {{R, 2, kMRPosition, "100"}}, rd + "Position must be between 0 and 99", p4},
      {"write position 199 of 200",
       {{W, 2, kMWPosition, "199"}, {W, 2, kMWNPoint, "8"}, {W, 2, kMWType, "Coil Status"}},
       "",
       p4},
      {"write position 200 of 200", {{W, 2, kMWPosition, "200"}}, wr + "Position must be between 0 and 199", p4},
      {"format on 4 is not checked", {{R, 2, kMRFormatSnmp, ""}}, "", p4},
      {"format on 18, fixed map", {{R, 2, kMRFormatSnmp, " "}}, rd + "Select a Format SNMP from the list", fixed18},
      {"write format on 18, fixed map",
       {{W, 2, kMWFormatSnmp, ""}},
       wr + "Select a Format SNMP from the list",
       fixed18},
      {"format on 18, dynamic map", {{R, 2, kMRFormatSnmp, ""}}, "", dynamic18},
  });
  TableModel model(modbus_master_access_schema(), p4);
  // column_items offers one choice per position, 100 for reading and 200 for writing; the columns
  // vector is indexed from 0, hence kMRPosition - 1.
  EXPECT_EQ(column_items(modbus_master_access_schema().sections[R].columns[kMRPosition - 1], p4).size(), 100u);
  EXPECT_EQ(column_items(modbus_master_access_schema().sections[W].columns[kMWPosition - 1], p4).size(), 200u);
  // On product 4 the read Format SNMP column is hidden and force F16 is shown; on 18 the write
  // Format SNMP column is shown only with second field 0.
  EXPECT_FALSE(model.shown(R, kMRFormatSnmp));
  EXPECT_TRUE(model.shown(W, kMWForceF16));
  EXPECT_TRUE(TableModel(modbus_master_access_schema(), fixed18).shown(W, kMWFormatSnmp));
  EXPECT_FALSE(TableModel(modbus_master_access_schema(), dynamic18).shown(W, kMWFormatSnmp));
}

// With no file, product 4 gets 512 bytes each way and map type 0. MODBUS_MASTER_NB_IN sets
// nbyte_out and NB_OUT sets nbyte_in; a non-number or an unreadable file leaves 512, and
// 2000000000 is cut to kMaxExchangeSize. Product 18 keeps 1024 each way whatever the file says and
// reports map type 1 with no file but 0 when the file lacks SNMP_MapType; products 30 and 1018
// report 1 even when the file says 0.
TEST(ModbusMasterAccess, EnvironmentFromParGen) {
  gs::test::TempDir dir;
  const auto pargen = dir / "ParGen.xml";
  struct EnvCase {
    int device_type;
    const char* pargen;  // nullptr: no file
    int nbyte_in, nbyte_out, map_type;
  };
  const std::vector<EnvCase> cases = {
      {4, nullptr, 512, 512, 0},
      // The read positions span the gateway's outputs, the write positions its inputs.
      {4, "<P><MODBUS_MASTER_NB_IN>200</MODBUS_MASTER_NB_IN><MODBUS_MASTER_NB_OUT>100</MODBUS_MASTER_NB_OUT></P>", 100,
       200, 0},
      {25, "<P><MODBUS_MASTER_NB_IN>many</MODBUS_MASTER_NB_IN></P>", 512, 512, 0},
      {4, "<P><MODBUS_MASTER_NB_OUT>", 512, 512, 0},  // cannot be read
      // A size no position field can hold is laid out at the largest one.
      {4, "<P><MODBUS_MASTER_NB_OUT>2000000000</MODBUS_MASTER_NB_OUT></P>", kMaxExchangeSize, 512, 0},
      {18, "<P><MODBUS_MASTER_NB_OUT>100</MODBUS_MASTER_NB_OUT></P>", 1024, 1024, 0},
      {18, nullptr, 1024, 1024, 1},
      {18, "<P><SNMP_MapType>1</SNMP_MapType></P>", 1024, 1024, 1},
      {30, "<P><SNMP_MapType>0</SNMP_MapType></P>", 1024, 1024, 1},
      {1018, "<P><SNMP_MapType>0</SNMP_MapType></P>", 1024, 1024, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.device_type) + " " + (c.pargen ? c.pargen : "(none)"));
    // All cases share one directory, so the file is removed first; otherwise a nullptr case would
    // read the previous case's file.
    std::filesystem::remove(pargen);
    if (c.pargen) gs::test::write_bytes(pargen, c.pargen);
    const auto env = read_table_env(c.device_type, pargen);
    EXPECT_EQ(env.nbyte_in, c.nbyte_in);
    EXPECT_EQ(env.nbyte_out, c.nbyte_out);
    EXPECT_EQ(env.snmp_map_type, c.map_type);
  }
}

TEST(ModbusMasterAccess, FormatSnmpIsWrittenOnlyByTheSnmpProducts) {
  const std::string file =
      "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" "
      "PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"0\" Mnemonic=\"\"/></Modbus_Read><Modbus_Write/>"
      "</EtherNetIP_to_Modbus>";
  // Loads the one-row file into a model of the given environment and returns the text written
  // back.
  auto saved = [&](TableEnv env) {
    TableModel model(modbus_master_access_schema(), env);
    load_table_text(model, file);
    return table_to_xml(model);
  };
  // Missing Swap and Swap_Word load as "N", a missing Format_SNMP as "Byte"; with the dynamic map
  // the column is hidden but still written with its cell.
  EXPECT_EQ(saved({18, 1}),
            "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" "
            "NPoint=\"1\" PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"0\" Swap=\"N\" Swap_Word=\"N\" "
            "Format_SNMP=\"Byte\" Mnemonic=\"\"/></Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>"
            "<!--SW_VERSION = 1.609-->");
  // Product 25 writes no Format_SNMP attribute at all and stamps version 1.000, where product 18
  // stamped 1.609.
  EXPECT_EQ(saved({25, 0}),
            "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" "
            "NPoint=\"1\" PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"0\" Swap=\"N\" Swap_Word=\"N\" "
            "Mnemonic=\"\"/></Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus><!--SW_VERSION = 1.000-->");
}

}  // namespace
