// Modbus TCP master access table: the server address and port rules, the TCP unit identifier
// range, the rules shared with the serial master at their edges, the exchange sizes of 11 and
// the Format_SNMP attribute of 19.
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/tables/modbus_tcp_master_access.h"
#include "core/tables/table_env.h"
#include "core/tables/table_file.h"
#include "core/tables/table_model.h"
#include "tables_test_support.h"
#include "test_support.h"

using namespace gs::tables;

namespace {

// A valid read row and write row (file column order); each case changes cells of them.
std::vector<std::string> read_row() {
  // Fourteen cells in file column order: address, port 502, unit 1, Holding Register, address 0,
  // NPoint 10, poll time 100, max error 3, position 0, bit 0 and four more; expect_cases puts this
  // row in rows 1 and 2 of the read page.
  return {"192.168.1.125", "502", "1", "Holding Register", "0", "10", "100", "3", "0", "0", "N", "N", "Byte", "r"};
}
// One cell longer than read_row, with the extra "N" after the poll time; cases reach cells through
// the kTW column constants, so the shift in position does not matter to them.
std::vector<std::string> write_row() {
  return {"192.168.1.126", "502", "1", "Holding Register", "0", "10", "100", "N", "3", "0", "0", "N", "N", "Byte", "w"};
}

// One set_cell call: a section, a row counted from 1 (row 2 yields the "row 2" messages), a schema
// column constant and the new text.
struct Edit {
  int section;
  int row;
  int column;
  std::string text;
};

// The default env is what most cases run under; the Format_SNMP test passes envs for product 19 as
// a fourth initializer.
struct Case {
  const char* name;
  std::vector<Edit> edits;
  std::string message;  // empty: passes
  TableEnv env = {11, 0, 1024, 1024};
};

// Each case gets a fresh model, so edits never carry over from one case to the next. Both pages
// are first filled with two valid rows, the edits are applied in order, and the Modbus TCP check
// runs once; the first message it returns must match exactly.
void expect_cases(const std::vector<Case>& cases) {
  // Built once and shared by every call, because the check only reads message texts from it.
  static const gs::app::LangTable texts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TableModel model(modbus_tcp_master_access_schema(), c.env);
    gs::test::fill(model, kModbusRead, {read_row(), read_row()});
    gs::test::fill(model, kModbusWrite, {write_row(), write_row()});
    // Edits run after the fill, so they overwrite the valid cells; a later edit to the same cell
    // wins.
    for (const auto& e : c.edits) model.set_cell(e.section, e.row, e.column, e.text);
    const auto m = Controllo_dati_Modbus_TCP_Master(model, texts);
    if (c.message.empty()) {
      // gtest evaluates the streamed text only when the assertion fails, which means m holds a
      // message whenever m->text is read.
      EXPECT_FALSE(m) << m->text;
    } else {
      // An ASSERT failure returns from expect_cases, so the cases after it in the list are not
      // run.
      ASSERT_TRUE(m);
      EXPECT_EQ(m->text, c.message);
    }
  }
}

constexpr int R = kModbusRead, W = kModbusWrite;
// Every case edits row 2 of one page, so each expected message starts with one of these two
// prefixes.
const std::string rd = "Error row 2!! [Modbus Read] ";
const std::string wr = "Error row 2!! [Modbus Write] ";

TEST(ModbusTcpMasterAccess, ServerAddressForms) {
  const std::string bad = rd + "Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)";
  expect_cases({
      {"valid tables", {}, ""},
      {"0.0.0.0", {{R, 2, kTRIpAddress, "0.0.0.0"}}, ""},
      {"255.255.255.255", {{R, 2, kTRIpAddress, "255.255.255.255"}}, ""},
      {"an octet of 256", {{R, 2, kTRIpAddress, "192.168.1.256"}}, bad},
      {"a negative octet", {{R, 2, kTRIpAddress, "192.168.-1.1"}}, bad},
      {"three fields", {{R, 2, kTRIpAddress, "192.168.1"}}, bad},
      {"five fields", {{R, 2, kTRIpAddress, "192.168.1.1.1"}}, bad},
      {"an empty field", {{R, 2, kTRIpAddress, "192..1.1"}}, bad},
      {"a trailing dot", {{R, 2, kTRIpAddress, "192.168.1."}}, bad},
      {"a name", {{R, 2, kTRIpAddress, "plc-one"}}, bad},
      {"write page",
       {{W, 2, kTWIpAddress, "10.0.0.300"}},
       wr + "Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
      // A blank address ends the table: the rows after it are not checked.
      {"blank address ends the table", {{R, 2, kTRIpAddress, "  "}, {R, 3, kTRIpAddress, "1.2.3"}}, ""},
  });
  // The validator refuses an empty string, while a blank address inside the table ends the table
  // instead of failing.
  EXPECT_TRUE(modbus_tcp_address_valid("192.168.1.125"));
  EXPECT_FALSE(modbus_tcp_address_valid(""));
}

// Edges under env 11 with a 1024-byte area: the Position range is 0..1023. Registers stop at 125,
// while Coil and Input Status stop at 2000. Type matching ignores case, so "coil status" gets past
// the Type rule and fails only on NPoint. The overflow cases agree with 2 bytes per register and 8
// coils per byte: 10 registers at 1005 end at 1025 > 1024, and 16 coils need 2 bytes, so 1023
// fails and 1022 fits exactly. The start bit is checked only for the two status types.
TEST(ModbusTcpMasterAccess, ReadRulesAtTheirEdges) {
  const std::string too_many = rd + "Too many bytes to save starting from the Position indicate";
  expect_cases({
      {"port 65535", {{R, 2, kTRPort, "65535"}}, ""},
      {"port 65536", {{R, 2, kTRPort, "65536"}}, rd + "Port must be between 0 and 65535"},
      {"port empty", {{R, 2, kTRPort, ""}}, rd + "Port must be between 0 and 65535"},
      {"unit 0", {{R, 2, kTRSlaveId, "0"}}, ""},
      {"unit 255", {{R, 2, kTRSlaveId, "255"}}, ""},
      {"unit 256", {{R, 2, kTRSlaveId, "256"}}, rd + "Slave ID must be between 0 and 255"},
      {"type blank",
       {{R, 2, kTRType, " "}},
       rd + "Type must be Coil Status or Input Status or Holding Register or Input Register"},
      {"address 65536", {{R, 2, kTRAddress, "65536"}}, rd + "Address must be between 0 and 65535"},
      {"126 registers", {{R, 2, kTRNPoint, "126"}}, rd + "NPoint must be between 1 and 125"},
      {"2000 inputs", {{R, 2, kTRType, "Input Status"}, {R, 2, kTRNPoint, "2000"}}, ""},
      {"2001 coils",
       {{R, 2, kTRType, "coil status"}, {R, 2, kTRNPoint, "2001"}},
       rd + "NPoint must be between 1 and 2000"},
      {"poll time 0", {{R, 2, kTRPollTime, "0"}}, rd + "Poll Time must be between 1 and 100000000"},
      {"max error -1", {{R, 2, kTRMaxError, "-1"}}, rd + "Max Error must be between 0 and 100000000"},
      {"position 1024", {{R, 2, kTRPosition, "1024"}}, rd + "Position must be between 0 and 1023"},
      {"registers past the area", {{R, 2, kTRNPoint, "10"}, {R, 2, kTRPosition, "1005"}}, too_many},
      {"16 coils at 1023",
       {{R, 2, kTRType, "Coil Status"}, {R, 2, kTRNPoint, "16"}, {R, 2, kTRPosition, "1023"}},
       too_many},
      {"16 coils at 1022", {{R, 2, kTRType, "Coil Status"}, {R, 2, kTRNPoint, "16"}, {R, 2, kTRPosition, "1022"}}, ""},
      {"coil start bit empty",
       {{R, 2, kTRType, "Coil Status"}, {R, 2, kTRBit, ""}},
       rd + "Bit must be between 0 and 7"},
      {"input start bit 8", {{R, 2, kTRType, "Input Status"}, {R, 2, kTRBit, "8"}}, rd + "Bit must be between 0 and 7"},
      {"register start bit not checked", {{R, 2, kTRBit, "x"}}, ""},
      {"first failing rule of a row wins",
       {{R, 2, kTRPort, "-1"}, {R, 2, kTRSlaveId, "999"}},
       rd + "Port must be between 0 and 65535"},
  });
}

// The write page differs from the read page: its Type allows only Coil Status or Holding Register,
// its limits are 1968 coils and 123 registers, and it accepts a poll time of 0. Its overflow
// message speaks of bytes to read: 2 registers at 1021 reach 1025.
TEST(ModbusTcpMasterAccess, WriteRulesAtTheirEdges) {
  const std::string too_many = wr + "Too many bytes to read starting from the Position indicate";
  // The last case puts an error in write row 1 and another in read row 2, and the read error is
  // reported: the whole read page is checked before the write page, so the row number does not
  // decide which error comes first.
  expect_cases({
      {"port -1", {{W, 2, kTWPort, "-1"}}, wr + "Port must be between 0 and 65535"},
      {"unit 256", {{W, 2, kTWSlaveId, "256"}}, wr + "Slave ID must be between 0 and 255"},
      {"type empty", {{W, 2, kTWType, ""}}, wr + "Type must be Coil Status or Holding Register"},
      {"1968 coils", {{W, 2, kTWType, "Coil Status"}, {W, 2, kTWNPoint, "1968"}}, ""},
      {"1969 coils",
       {{W, 2, kTWType, "Coil Status"}, {W, 2, kTWNPoint, "1969"}},
       wr + "NPoint must be between 1 and 1968"},
      {"124 registers", {{W, 2, kTWNPoint, "124"}}, wr + "NPoint must be between 1 and 123"},
      {"poll time 0", {{W, 2, kTWPollTime, "0"}}, ""},
      {"max error over", {{W, 2, kTWMaxError, "100000001"}}, wr + "Max Error must be between 0 and 100000000"},
      {"position 1024", {{W, 2, kTWPosition, "1024"}}, wr + "Position must be between 0 and 1023"},
      {"registers past the area", {{W, 2, kTWNPoint, "2"}, {W, 2, kTWPosition, "1021"}}, too_many},
      {"coil start bit 9", {{W, 2, kTWType, "Coil Status"}, {W, 2, kTWBit, "9"}}, wr + "Bit must be between 0 and 7"},
      {"on change, swaps and mnemonic are not checked",
       {{W, 2, kTWOnChange, "?"}, {W, 2, kTWSwap, "?"}, {W, 2, kTWMnemonic, ""}},
       ""},
      {"read page before write page",
       {{W, 1, kTWSlaveId, "300"}, {R, 2, kTRMaxError, "x"}},
       rd + "Max Error must be between 0 and 100000000"},
  });
}

// Format_SNMP is checked and shown only on product 19 with the second env field 0. A single blank
// counts as empty there. With the field set to 1 the column is hidden and an empty value passes.
TEST(ModbusTcpMasterAccess, FormatSnmpAndExchangeSizesFollowTheProduct) {
  const TableEnv fixed19{19, 0, 1024, 1024};
  const TableEnv dynamic19{19, 1, 1024, 1024};
  expect_cases({
      {"format on 11 is not checked", {{R, 2, kTRFormatSnmp, ""}}, ""},
      {"format on 19, fixed map", {{R, 2, kTRFormatSnmp, " "}}, rd + "Select a Format SNMP from the list", fixed19},
      {"write format on 19, fixed map",
       {{W, 2, kTWFormatSnmp, ""}},
       wr + "Select a Format SNMP from the list",
       fixed19},
      {"format on 19, dynamic map", {{R, 2, kTRFormatSnmp, ""}}, "", dynamic19},
  });
  // Whether the column is shown depends on the product and the second field, not on the area
  // sizes; this model uses 512 instead of 1024.
  EXPECT_FALSE(TableModel(modbus_tcp_master_access_schema(), TableEnv{11, 0, 512, 512}).shown(R, kTRFormatSnmp));
  EXPECT_TRUE(TableModel(modbus_tcp_master_access_schema(), fixed19).shown(W, kTWFormatSnmp));
  EXPECT_FALSE(TableModel(modbus_tcp_master_access_schema(), dynamic19).shown(W, kTWFormatSnmp));

  gs::test::TempDir dir;
  const auto pargen = dir / "ParGen.xml";
  // With no ParGen.xml, product 11 falls back to 512-byte areas.
  EXPECT_EQ(read_table_env(11, pargen).nbyte_in, 512);  // no ParGen.xml
  gs::test::write_bytes(pargen,
                        "<P><MODBUS_TCP_MASTER_NB_IN>200</MODBUS_TCP_MASTER_NB_IN>"
                        "<MODBUS_TCP_MASTER_NB_OUT>100</MODBUS_TCP_MASTER_NB_OUT>"
                        "<MODBUS_MASTER_NB_OUT>7</MODBUS_MASTER_NB_OUT></P>");
  const auto env11 = read_table_env(11, pargen);
  // The sizes cross over: the read area takes MODBUS_TCP_MASTER_NB_OUT (100) and the write area
  // takes NB_IN (200). The serial master's MODBUS_MASTER_NB_OUT of 7 has no effect on either.
  EXPECT_EQ(env11.nbyte_in, 100);  // read positions span the gateway's outputs
  EXPECT_EQ(env11.nbyte_out, 200);
  // The column constants count from 1 and the columns vector counts from 0, hence the -1; the
  // Position list offers one item per byte of the read area, so 100 here.
  EXPECT_EQ(column_items(modbus_tcp_master_access_schema().sections[R].columns[kTRPosition - 1], env11).size(), 100u);
  // Product 19 does not take its size from the file and keeps 1024.
  EXPECT_EQ(read_table_env(19, pargen).nbyte_in, 1024);
  gs::test::write_bytes(pargen, "<P><MODBUS_TCP_MASTER_NB_IN>x</MODBUS_TCP_MASTER_NB_IN></P>");
  // A size that is not a number falls back to the same default of 512 as a missing file.
  EXPECT_EQ(read_table_env(11, pargen).nbyte_out, 512);
}

// Loading an older file and saving it again fills in the missing Swap and Swap_Word attributes
// with "N" and keeps the blanks around the address. Format_SNMP is written, with "Byte", only for
// product 19. The version comment depends on the product: 1.505 for 19 and 1.109 for 11.
TEST(ModbusTcpMasterAccess, FileCarriesFormatSnmpOnlyOn19) {
  const std::string file =
      "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row IP_Address=\" 10.0.0.2 \" Port=\"502\" Slave_ID=\"1\" "
      "Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"1\" MaxError=\"0\" Position=\"0\" Bit=\"0\" "
      "Mnemonic=\"\"/></Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>";
  // The same file text is loaded into a new model under the given env, and the saved XML is
  // returned.
  auto saved = [&](TableEnv env) {
    TableModel model(modbus_tcp_master_access_schema(), env);
    load_table_text(model, file);
    return table_to_xml(model);
  };
  const std::string row_start =
      "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row IP_Address=\" 10.0.0.2 \" Port=\"502\" "
      "Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"1\" MaxError=\"0\" "
      "Position=\"0\" Bit=\"0\" Swap=\"N\" Swap_Word=\"N\" ";
  const std::string row_end = "Mnemonic=\"\"/></Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>";
  EXPECT_EQ(saved({19, 1}), row_start + "Format_SNMP=\"Byte\" " + row_end + "<!--SW_VERSION = 1.505-->");
  EXPECT_EQ(saved({11, 0}), row_start + row_end + "<!--SW_VERSION = 1.109-->");
}

}  // namespace
