// CANopen tables: every rule of the SDO server, SDO client, PDO and node guarding checks at its
// edges, the addresses checked only for the bytes a value has, and the exchange sizes read from
// ParGen.xml.
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/tables/canopen_tables.h"
#include "core/tables/table_env.h"
#include "core/tables/table_model.h"
#include "tables_test_support.h"
#include "test_support.h"

using namespace gs::tables;

namespace {

// One cell change applied after the rows are filled: the page index, the row counted from 1, the
// column constant and the new text.
struct Edit {
  int section;
  int row;
  int column;
  std::string text;
};

// A case starts from the valid rows of both pages, and an empty message means the check must pass.
// The default environment allows addresses 0 to 1439 on every page. Cases that narrow one page
// change the third or the fourth value.
struct Case {
  const char* name;
  std::vector<Edit> edits;
  std::string message;  // empty: passes
  TableEnv env = {8, 0, 1440, 1440};
};

using Check = std::optional<gs::Message> (*)(const TableModel&, const gs::app::LangTable&);

// Two valid rows on each page (file column order); each case edits cells of them.
void expect_cases(const TableSchema& schema, Check check, const gs::test::Rows& first, const gs::test::Rows& second,
                  const std::vector<Case>& cases) {
  // Built once and shared by the cases of every table.
  static const gs::app::LangTable texts;
  for (const auto& c : cases) {
    // Tags each failure inside this case with the case's name.
    SCOPED_TRACE(c.name);
    // A fresh model per case, so the edits of one case never reach the next.
    TableModel model(schema, c.env);
    gs::test::fill(model, 0, first);
    // An empty second list fills only page 0, as for node guarding.
    if (!second.empty()) gs::test::fill(model, 1, second);
    for (const auto& e : c.edits) model.set_cell(e.section, e.row, e.column, e.text);
    const auto m = check(model, texts);
    if (c.message.empty()) {
      // The streamed text is evaluated only when the expectation fails, that is, when a message
      // came back.
      EXPECT_FALSE(m) << m->text;
    } else {
      ASSERT_TRUE(m);
      EXPECT_EQ(m->text, c.message);
    }
  }
}

// Read page of the SDO server: index, sub-index, N Byte 4 and four address bytes, then one text
// column. The two rows differ in index and addresses, so both are valid.
const gs::test::Rows kServerRows{{"0x2000", "0", "4", "0", "1", "2", "3", "a"},
                                 {"0x2001", "0", "4", "4", "5", "6", "7", "b"}};
// On the write page the first row reuses object 0x2000 with sub-index 1, so changing one cell can
// make a duplicate on either page.
const gs::test::Rows kServerWriteRows{{"0x2000", "1", "4", "0", "1", "2", "3", "c"},
                                      {"0x2002", "0", "4", "4", "5", "6", "7", "d"}};

// Every edit targets row 2, so each message names row 2 and its page. The index cases probe both
// edges of 0x2000 to 0x7FFF and of the reserved ranges 0x7000 to 0x701D and 0x7050 to 0x706D;
// 0x701E, 0x704F and 0x706E pass.
TEST(CanopenSdoServer, Rules) {
  const std::string rd = "Error row 2!! [SDO in Read] ";
  const std::string wr = "Error row 2!! [SDO in Write] ";
  const std::string reserved = "Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D";
  const int R = kSdoRead, W = kSdoWrite;
  // N Byte sets how many address bytes are checked. With 2, byte 3 may hold garbage, but an empty
  // byte 2 fails; with 4, a blank byte 3 fails. A repeated sub-index is an error only within one
  // page. A blank index ends the table, so the invalid index in row 3 is never checked.
  expect_cases(
      sdo_server_schema(), &Controllo_dati_SDO_Server, kServerRows, kServerWriteRows,
      {
          {"valid tables", {}, ""},
          {"index 0x1FFF", {{R, 2, kSsIndex, "0x1FFF"}}, rd + "Index must be between 0x2000 and 0x7FFF"},
          {"index 0x8000", {{R, 2, kSsIndex, "0x8000"}}, rd + "Index must be between 0x2000 and 0x7FFF"},
          {"index 0x7FFF", {{R, 2, kSsIndex, "0x7FFF"}}, ""},
          {"index not a number", {{R, 2, kSsIndex, "idx"}}, rd + "Index must be between 0x2000 and 0x7FFF"},
          {"index 0x7000", {{R, 2, kSsIndex, "0x7000"}}, rd + reserved},
          {"index 0x7010", {{R, 2, kSsIndex, "0x7010"}}, rd + reserved},
          {"index 0x701D", {{R, 2, kSsIndex, "0x701D"}}, rd + reserved},
          {"index 0x701E", {{R, 2, kSsIndex, "0x701E"}}, ""},
          {"index 0x704F", {{R, 2, kSsIndex, "0x704F"}}, ""},
          {"index 0x7050", {{R, 2, kSsIndex, "0x7050"}}, rd + reserved},
          {"index 0x706D", {{W, 2, kSsIndex, "0x706D"}}, wr + reserved},
          {"index 0x706E", {{W, 2, kSsIndex, "0x706E"}}, ""},
          {"subindex 256", {{R, 2, kSsSubIndex, "256"}}, rd + "SubIndex must be between 0x00 and 0xFF"},
          {"subindex -1", {{W, 2, kSsSubIndex, "-1"}}, wr + "SubIndex must be between 0x00 and 0xFF"},
          {"nbyte 3", {{R, 2, kSsNByte, "3"}}, rd + "N Byte must be 1 or 2 or 4"},
          {"nbyte 0", {{W, 2, kSsNByte, "0"}}, wr + "N Byte must be 1 or 2 or 4"},
          {"read address 1440", {{R, 2, kSsAddressB1 + 3, "1440"}}, rd + "Address Byte4 must be between 0 and 1439"},
          {"read address 1439", {{R, 2, kSsAddressB1 + 3, "1439"}}, ""},
          // The read page is limited by the gateway's inputs, the write page by its outputs.
          {"read page against the inputs",
           {{R, 2, kSsAddressB1, "100"}},
           rd + "Address Byte1 must be between 0 and 99",
           {8, 0, 1440, 100}},
          {"write page against the outputs",
           {{W, 2, kSsAddressB1 + 1, "100"}},
           wr + "Address Byte2 must be between 0 and 99",
           {8, 0, 100, 1440}},
          // Only the bytes of the value are checked.
          {"2-byte value with garbage in byte 3",
           {{R, 2, kSsNByte, "2"}, {R, 2, kSsAddressB1 + 2, "garbage"}, {R, 2, kSsAddressB1 + 3, ""}},
           ""},
          {"2-byte value with byte 2 empty",
           {{R, 2, kSsNByte, "2"}, {R, 2, kSsAddressB1 + 1, ""}},
           rd + "Address Byte2 must be between 0 and 1439"},
          {"1-byte value with byte 2 empty", {{R, 2, kSsNByte, "1"}, {R, 2, kSsAddressB1 + 1, ""}}, ""},
          {"4-byte value with byte 3 empty",
           {{W, 2, kSsAddressB1 + 2, " "}},
           wr + "Address Byte3 must be between 0 and 1439"},
          {"blank index ends the table", {{R, 2, kSsIndex, "  "}, {R, 3, kSsIndex, "1"}}, ""},
          // An object's sub-index once per page; on both pages it is one object read and written.
          {"sub-index on both pages", {{W, 2, kSsIndex, "0x2001"}}, ""},
          {"sub-index on both pages with other sizes", {{W, 2, kSsIndex, "0x2001"}, {W, 2, kSsNByte, "2"}}, ""},
          {"sub-index twice on the write page",
           {{W, 2, kSsIndex, "0x2000"}, {W, 2, kSsSubIndex, "1"}},
           "The object 0x2000 has the SubIndex 1 twice (SDO_Write row 1 and SDO_Write row 2); a page defines each "
           "sub-index of an object once."},
          {"sub-index twice on the read page",
           {{R, 2, kSsIndex, "0x2000"}},
           "The object 0x2000 has the SubIndex 0 twice (SDO_Read row 1 and SDO_Read row 2); a page defines each "
           "sub-index of an object once."},
          {"same index, other sub-index", {{W, 1, kSsSubIndex, "2"}}, ""},
      });
}

// SDO client read rows: device ID, index, sub-index, N Byte, poll time, four read address bytes
// and a text column. The second row sits at each upper edge: 127, 0xFFFF, 255 and 100000000.
const gs::test::Rows kClientRead{{"1", "0x1000", "0", "4", "1", "0", "1", "2", "3", "a"},
                                 {"127", "0xFFFF", "255", "4", "100000000", "4", "5", "6", "7", "b"}};
// Write rows carry one more column after the poll time, holding Y or N. The first row uses a poll
// time of 0, which only the write page allows.
const gs::test::Rows kClientWrite{{"1", "0x1000", "0", "4", "0", "Y", "0", "1", "2", "3", "a"},
                                  {"127", "0xFFFF", "255", "4", "100000000", "N", "4", "5", "6", "7", "b"}};

// The read poll time must be 1 to 100000000, the write poll time 0 to 100000000. The client's read
// addresses are limited by the third environment value and its write addresses by the fourth, the
// reverse of the server's pages. The Y or N column is not checked.
TEST(CanopenSdoClient, Rules) {
  const std::string rd = "Error row 2!! [SDO Read] ";
  const std::string wr = "Error row 2!! [SDO Write] ";
  const int R = kSdoRead, W = kSdoWrite;
  expect_cases(
      sdo_client_schema(), &Controllo_dati_SDO_Client, kClientRead, kClientWrite,
      {
          {"valid tables", {}, ""},
          {"device 0", {{R, 2, kScDeviceId, "0"}}, rd + "Device ID must be between 1 and 127"},
          {"device 128", {{W, 2, kScDeviceId, "128"}}, wr + "Device ID must be between 1 and 127"},
          {"index 0xFFF", {{R, 2, kScIndex, "0xFFF"}}, rd + "Index must be between 0x1000 and 0xFFFF"},
          {"index 0x10000", {{W, 2, kScIndex, "0x10000"}}, wr + "Index must be between 0x1000 and 0xFFFF"},
          {"subindex 256", {{R, 2, kScSubIndex, "256"}}, rd + "SubIndex must be between 0x00 and 0xFF"},
          {"nbyte 8", {{W, 2, kScNByte, "8"}}, wr + "N Byte must be 1 or 2 or 4"},
          {"read poll time 0", {{R, 2, kScPollTime, "0"}}, rd + "Poll Time must be between 1 and 100000000"},
          {"read poll time above",
           {{R, 2, kScPollTime, "100000001"}},
           rd + "Poll Time must be between 1 and 100000000"},
          {"write poll time 0", {{W, 2, kScPollTime, "0"}}, ""},
          {"write poll time -1", {{W, 2, kScPollTime, "-1"}}, wr + "Poll Time must be between 0 and 100000000"},
          {"read address against the outputs",
           {{R, 2, kScReadAddressB1 + 3, "50"}},
           rd + "Address Byte4 must be between 0 and 49",
           {8, 0, 50, 1440}},
          {"write address against the inputs",
           {{W, 2, kScWriteAddressB1, "50"}},
           wr + "Address Byte1 must be between 0 and 49",
           {8, 0, 1440, 50}},
          {"2-byte write with byte 3 empty", {{W, 2, kScNByte, "2"}, {W, 2, kScWriteAddressB1 + 2, ""}}, ""},
          {"on change is not checked", {{W, 2, kScWriteOnChange, "?"}}, ""},
      });
}

// Receive PDO rows: COB-ID, dimension, eight address bytes, time-out and a text column. The second
// row is at the edges 0x7FF and 100000000.
const gs::test::Rows kReceive{{"0x181", "8", "0", "1", "2", "3", "4", "5", "6", "7", "0", "a"},
                              {"0x7FF", "8", "8", "9", "10", "11", "12", "13", "14", "15", "100000000", "b"}};
// Transmit rows add a Y or N column after the send time. The second row takes COB-ID 0x000, the
// lower edge.
const gs::test::Rows kTransmit{{"0x201", "8", "0", "1", "2", "3", "4", "5", "6", "7", "0", "Y", "a"},
                               {"0x000", "8", "8", "9", "10", "11", "12", "13", "14", "15", "100000000", "N", "b"}};

// Dimension must be 1 to 8 and sets how many address bytes are checked: with 3, an empty byte 4
// passes but an empty byte 3 fails. Transmit addresses are limited by the fourth environment
// value, so 20 allows 0 to 19.
TEST(CanopenPdo, Rules) {
  const std::string rx = "Error row 2!! [Receive PDO] ";
  const std::string tx = "Error row 2!! [Transmit PDO] ";
  const int R = kReceivePdo, T = kTransmitPdo;
  expect_cases(
      pdo_schema(), &Controllo_dati_PDO, kReceive, kTransmit,
      {
          {"valid tables", {}, ""},
          {"cob-id 0x800", {{R, 2, kPdoCobId, "0x800"}}, rx + "COB-ID must be between 0x000 and 0x7FF"},
          {"cob-id -1", {{T, 2, kPdoCobId, "-1"}}, tx + "COB-ID must be between 0x000 and 0x7FF"},
          {"dimension 0", {{R, 2, kPdoDimension, "0"}}, rx + "Dimension must be between 1 and 8"},
          {"dimension 9", {{T, 2, kPdoDimension, "9"}}, tx + "Dimension must be between 1 and 8"},
          {"dimension 3, byte 4 empty", {{R, 2, kPdoDimension, "3"}, {R, 2, kPdoAddressB1 + 3, ""}}, ""},
          {"dimension 3, byte 3 empty",
           {{R, 2, kPdoDimension, "3"}, {R, 2, kPdoAddressB1 + 2, ""}},
           rx + "Address Byte3 must be between 0 and 1439"},
          {"byte 8 against the inputs",
           {{T, 2, kPdoAddressB1 + 7, "20"}},
           tx + "Address Byte8 must be between 0 and 19",
           {8, 0, 1440, 20}},
          {"timeout above", {{R, 2, kPdoTimeOut, "100000001"}}, rx + "TimeOut must be between 0 and 100000000"},
          {"send time -1", {{T, 2, kPdoSendTime, "-1"}}, tx + "Send Time must be between 0 and 100000000"},
      });
}

// Node guarding has one page (S is 0) and no second rows. The same node twice passes, so node IDs
// are not checked for repeats. The limits 1 to 127, 1 to 65535 and 1 to 255 are each probed one
// past their edges.
TEST(CanopenNodeGuard, Rules) {
  const std::string e = "Error row 2!! ";
  const int S = 0;
  expect_cases(
      node_guard_schema(), &Controllo_dati_NodeGuard, {{"1", "1", "1", "a"}, {"127", "65535", "255", "b"}}, {},
      {
          {"valid table", {}, ""},
          {"same node twice", {{S, 2, kNgNodeId, "1"}}, ""},
          {"node 0", {{S, 2, kNgNodeId, "0"}}, e + "Device ID must be between 1 and 127"},
          {"node 128", {{S, 2, kNgNodeId, "128"}}, e + "Device ID must be between 1 and 127"},
          {"guard time 0", {{S, 2, kNgGuardTime, "0"}}, e + "Guard Time must be between 1 and 65535 ms"},
          {"guard time 65536", {{S, 2, kNgGuardTime, "65536"}}, e + "Guard Time must be between 1 and 65535 ms"},
          {"life time factor 0", {{S, 2, kNgLifeTimeFactor, "0"}}, e + "Life Time Factor must be between 1 and 255 ms"},
          {"life time factor 256",
           {{S, 2, kNgLifeTimeFactor, "256"}},
           e + "Life Time Factor must be between 1 and 255 ms"},
      });
}

TEST(CanopenTables, ExchangeSizesFromParGen) {
  gs::test::TempDir dir;
  // Without ParGen.xml every limit is 1440, on the SNMP agent too.
  for (int product : {8, 24, 33}) {
    // With no ParGen.xml both exchange sizes stay 1440 whatever the product.
    const auto env = read_table_env(product, dir / "ParGen.xml");
    EXPECT_EQ(env.nbyte_in, 1440) << product;
    EXPECT_EQ(env.nbyte_out, 1440) << product;
  }
  // PROFINET_NB_IN is a number and PROFINET_NB_OUT is not, to show that each value is read on its
  // own and a bad one keeps its default.
  gs::test::write_bytes(dir / "ParGen.xml",
                        "<ParGen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>x</PROFINET_NB_OUT></ParGen>");
  const auto env = read_table_env(24, dir / "ParGen.xml");
  EXPECT_EQ(env.nbyte_in, 1440);  // PROFINET_NB_OUT is not a number
  EXPECT_EQ(env.nbyte_out, 100);  // PROFINET_NB_IN
  // The SDO server's read page, the client's write page and the transmit PDO page all take the 100
  // read from PROFINET_NB_IN.
  EXPECT_EQ(sdo_server_address_limit(env, kSdoRead), 100);
  EXPECT_EQ(sdo_client_address_limit(env, kSdoWrite), 100);
  EXPECT_EQ(pdo_address_limit(env, kTransmitPdo), 100);
}

}  // namespace
