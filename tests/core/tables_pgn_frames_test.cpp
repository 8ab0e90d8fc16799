// J1939 and NMEA 2000 parameter-group tables: the check passes rule by rule at their edges, the
// data budgets, and the loading of older J1939 send files.
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/tables/j1939_frames.h"
#include "core/tables/nmea_frames.h"
#include "core/tables/table_file.h"
#include "core/tables/table_model.h"
#include "tables_test_support.h"

using namespace gs::tables;
using gs::test::Rows;

namespace {

// The rows go into section 0 from row 1 onward; a null message means the check must pass.
struct CheckCase {
  const char* name;
  Rows rows;
  const char* message;  // nullptr: passes
};

// Each case gets a fresh model under the given product with the second env field 0, and the
// schema's own check runs on it. An ASSERT failure returns from this helper and skips the
// remaining cases.
void expect_cases(const TableSchema& schema, int device_type, const std::vector<CheckCase>& cases) {
  static const gs::app::LangTable texts;
  for (const auto& c : cases) {
    TableModel model(schema, TableEnv{device_type, 0});
    gs::test::fill(model, 0, c.rows);
    const auto m = schema.check(model, texts);
    if (!c.message) {
      EXPECT_FALSE(m) << c.name << ": " << (m ? m->text : "");
    } else {
      ASSERT_TRUE(m) << c.name;
      EXPECT_EQ(m->text, c.message) << c.name;
    }
  }
}

// J1939 receive row: DP, PGN, SA, TP, TP_Start, TP_NByte, Delete, Mnemonic.
std::vector<std::string> jrec(std::string dp, std::string pgn, std::string tp, std::string start, std::string n,
                              std::string sa = "0") {
  // The source address comes last among the parameters but third among the cells; Delete is always
  // "N" and Mnemonic is empty.
  return {dp, pgn, sa, tp, start, n, "N", ""};
}
// J1939 send row: Priority, DP, PGN, SA, TP_NByte, On_Request, On_Data_Change, On_Timer, SendTimer.
std::vector<std::string> jsend(std::string prio, std::string dp, std::string pgn, std::string n,
                               std::string timer_box = "N", std::string timer = "", std::string sa = "128") {
  // The source address defaults to 128. On_Request and On_Data_Change are always "N", and the
  // timer box and timer are set only by the cases that test the timer rule.
  return {prio, dp, pgn, sa, n, "N", "N", timer_box, timer, ""};
}
// NMEA receive row: PGN, SA, TP, FP, TP_Start, TP_NByte, Delete, Mnemonic.
std::vector<std::string> nrec(std::string pgn, std::string tp, std::string fp, std::string start, std::string n) {
  // The source address is fixed at "1", so only the PGN, the two protocol boxes and the byte
  // counts vary.
  return {pgn, "1", tp, fp, start, n, "N", ""};
}
// NMEA send row: Priority, PGN, SA, FP, TP_NByte, On_Request, On_Data_Change, On_Timer, SendTimer.
std::vector<std::string> nsend(std::string prio, std::string pgn, std::string n, std::string timer_box = "N",
                               std::string timer = "") {
  // The source address is fixed at "35" and the FP box at "N".
  return {prio, pgn, "35", "N", n, "N", "N", timer_box, timer, ""};
}

// Appends `times` copies of row after the rows of `before`, which is taken by value.
Rows repeated(const std::vector<std::string>& row, int times, Rows before = {}) {
  for (int i = 0; i < times; ++i) before.push_back(row);
  return before;
}

// Receive rules on product 6. A row without transport protocol needs both Start and NByte empty,
// or Start 1..8 and NByte 1..8 with a sum of at most 8: 2 + 4 passes, 5 + 4 fails. With transport
// protocol, Start runs 0..1785 and the sum may not pass 1785. Under the 1438-byte budget a row
// with empty counts costs 8, so 1430 + 8 = 1438 passes and 1446 fails. A data page of 9 after an
// empty PGN goes unchecked.
TEST(J1939Frames, ReceiveCheckRulesAtTheirEdges) {
  const char* dp = "Error in row 1!! Data Page must be 0 or 1";
  expect_cases(
      j1939_rec_frames_schema(), 6,
      {
          {"data page 0 and 1", {jrec("0", "65262", "N", "", ""), jrec("1", "0", "N", "", "")}, nullptr},
          {"data page empty", {jrec("", "65262", "N", "", "")}, dp},
          {"data page 2 is refused", {jrec("2", "65262", "N", "", "")}, dp},
          {"data page not a number", {jrec("x", "65262", "N", "", "")}, dp},
          {"PGN 0xFFFF", {jrec("0", "0xFFFF", "N", "", "")}, nullptr},
          {"PGN 0x1FFFF is a send PGN only",
           {jrec("0", "0x1FFFF", "N", "", "")},
           "Error in row 1!! PGN must be between 0x0000 and 0xFFFF"},
          {"source address 256",
           {jrec("0", "1", "N", "", "", "256")},
           "Error in row 1!! Source Address must be between 0 and 255"},
          {"part of a frame, start 2 and 4 bytes", {jrec("0", "1", "N", "2", "4")}, nullptr},
          {"part of a frame, start 5 and 4 bytes",
           {jrec("0", "1", "N", "5", "4")},
           "Error in row 1!! The Number Bytes plus Start Byte must be minor of 9"},
          {"only the start byte",
           {jrec("0", "1", "N", "3", " ")},
           "Error in row 1!! Start Byte and Number Bytes must be both compiled"},
          {"start byte 0 of a frame",
           {jrec("0", "1", "N", "0", "4")},
           "Error in row 1!! The Start Byte must be between 1 and 8"},
          {"9 bytes of a frame",
           {jrec("0", "1", "N", "1", "9")},
           "Error in row 1!! The Number Bytes must be between 1 and 8"},
          {"transport protocol 1784 + 1", {jrec("0", "1", "Y", "1784", "1")}, nullptr},
          {"transport protocol 1785 + 1",
           {jrec("0", "1", "Y", "1785", "1")},
           "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 1785"},
          {"transport protocol start 1786",
           {jrec("0", "1", "Y", "1786", "0")},
           "Error in row 1!! Start Byte must be between 0 and 1785"},
          {"the rule of row 2 names row 2",
           {jrec("0", "1", "N", "", ""), jrec("0", "1", "N", "", "", "-1")},
           "Error in row 2!! Source Address must be between 0 and 255"},
          {"1430 + 8 bytes fill the budget", {jrec("0", "1", "Y", "0", "1430"), jrec("0", "2", "N", "", "")}, nullptr},
          {"one more frame is over the budget",
           {jrec("0", "1", "Y", "0", "1430"), jrec("0", "2", "N", "", ""), jrec("0", "3", "N", "", "")},
           "Error!! Too many bytes of data, the max number is 1438"},
          {"rows after an empty PGN are not checked",
           {jrec("0", "1", "N", "", ""), jrec("0", "", "N", "", ""), jrec("9", "9", "N", "", "")},
           nullptr},
      });
}

// Send rules on product 32. The PGN may reach 0x1FFFF, and Num Byte runs 1..1438, which also caps
// the total: 1431 + 8 = 1439 fails. The timer must be 1..65535 ms, but only when the On_Timer box
// is "Y".
TEST(J1939Frames, SendCheckRulesAtTheirEdges) {
  const char* dp = "Error in row 1!! Data Page must be 0 or 1";
  expect_cases(
      j1939_send_frames_schema(), 32,
      {
          {"PGN 0x1FFFF passes", {jsend("6", "1", "0x1FFFF", "8")}, nullptr},
          {"PGN 0x20000",
           {jsend("6", "0", "0x20000", "8")},
           "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF"},
          {"priority 8", {jsend("8", "0", "1", "8")}, "Error in row 1!! Priority must be between 0 and 7"},
          {"data page 2 is refused", {jsend("7", "2", "1", "8")}, dp},
          {"data page empty", {jsend("7", "", "1", "8")}, dp},
          {"num byte 0", {jsend("6", "0", "1", "0")}, "Error in row 1!! Num Byte must be between 1 and1438"},
          {"num byte 1439", {jsend("6", "0", "1", "1439")}, "Error in row 1!! Num Byte must be between 1 and1438"},
          {"source address 256",
           {jsend("6", "0", "1", "8", "N", "", "256")},
           "Error in row 1!! Source Address must be between 0 and 255"},
          {"budget of 1438", {jsend("6", "0", "1", "1430"), jsend("6", "0", "2", "8")}, nullptr},
          {"over the budget",
           {jsend("6", "0", "1", "1431"), jsend("6", "0", "2", "8")},
           "Error!! Too many bytes of data, the max number is 1438"},
          {"timer 0 on a timer",
           {jsend("6", "0", "1", "8", "Y", "0")},
           "Error in row 1!! Send Timer must be between 1 and 65535 ms"},
          {"timer 65535 on a timer", {jsend("6", "0", "1", "8", "Y", "65535")}, nullptr},
          {"timer not checked without the box", {jsend("6", "0", "1", "8", "N", "0")}, nullptr},
      });
}

// NMEA receive rules on product 28. Fast packet allows Start 0..223 with a sum of at most 223 (200
// + 23 passes). With both boxes ticked the transport protocol limit of 1785 applies, so 200 + 300
// passes. The budget is 512: 500 + 8 = 508 passes, and 516 fails.
TEST(NmeaFrames, ReceiveCheckRulesAtTheirEdges) {
  expect_cases(nmea_rec_frames_schema(), 28,
               {
                   {"PGN 0x1FFFF", {nrec("0x1FFFF", "N", "N", "", "")}, nullptr},
                   {"PGN 0x20000",
                    {nrec("0x20000", "N", "N", "", "")},
                    "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF"},
                   {"fast packet 200 + 23", {nrec("1", "N", "Y", "200", "23")}, nullptr},
                   {"fast packet 200 + 24",
                    {nrec("1", "N", "Y", "200", "24")},
                    "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 223"},
                   {"fast packet start 224",
                    {nrec("1", "N", "Y", "224", "0")},
                    "Error in row 1!! Start Byte must be between 0 and 223"},
                   {"both boxes: checked as transport protocol", {nrec("1", "Y", "Y", "200", "300")}, nullptr},
                   {"transport protocol 1785 + 1",
                    {nrec("1", "Y", "Y", "1785", "1")},
                    "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 1785"},
                   {"single frame, only the count",
                    {nrec("1", "N", "N", "", "4")},
                    "Error in row 1!! Start Byte and Number Bytes must be both compiled"},
                   {"single frame, 5 + 4",
                    {nrec("1", "N", "N", "5", "4")},
                    "Error in row 1!! The Number Bytes plus Start Byte must be minor of 9"},
                   {"500 + 8 bytes", {nrec("1", "Y", "N", "0", "500"), nrec("2", "N", "N", "", "")}, nullptr},
                   {"500 + 8 + 8 bytes",
                    {nrec("1", "Y", "N", "0", "500"), nrec("2", "N", "N", "", ""), nrec("3", "N", "N", "", "")},
                    "Error!! Too many bytes of data, the max number is 512"},
               });
}

// NMEA send rules on product 7: Num Byte runs 0..512, and a count of 0 adds nothing, so 512 plus
// three rows of 0 passes while 510 + 3 = 513 fails.
TEST(NmeaFrames, SendCheckRulesAtTheirEdges) {
  expect_cases(nmea_send_frames_schema(), 7,
               {
                   {"num byte 0 passes and counts nothing", repeated(nsend("3", "1", "0"), 3, {nsend("3", "1", "512")}),
                    nullptr},
                   {"num byte 513", {nsend("3", "1", "513")}, "Error in row 1!! Num Byte must be between 0 and 512"},
                   {"over the budget",
                    {nsend("3", "1", "510"), nsend("3", "2", "3")},
                    "Error!! Too many bytes of data, the max number is 512"},
                   {"priority -1", {nsend("-1", "1", "8")}, "Error in row 1!! Priority must be between 0 and 7"},
                   {"PGN 0x1FFFF", {nsend("7", "0x1FFFF", "8")}, nullptr},
                   {"timer 65536 on a timer",
                    {nsend("3", "1", "8", "Y", "65536")},
                    "Error in row 1!! Send Timer must be between 1 and 65535 ms"},
               });
}

// The older T_Type attribute sets the three mode boxes and overrides the boxes written in the row.
// "On Timer" clears the Y values of request and data change, and the lowercase "on data change"
// still matches. A row without T_Type keeps its own boxes, and an empty or missing TP_NByte loads
// as 8.
TEST(J1939Frames, OlderSendRowsTakeTheirModeFromTType) {
  TableModel model(j1939_send_frames_schema(), TableEnv{6, 0});
  const auto loaded = load_table_text(
      model,
      "<Receive_J1939>"
      "<row Priority=\"6\" DP=\"0\" PGN=\"65280\" SA=\"128\" TP_NByte=\"\" T_Type=\"On Timer\" On_Request=\"Y\" "
      "On_Data_Change=\"Y\" SendTimer=\"100\" Mnemonic=\"a\"/>"
      "<row Priority=\"6\" DP=\"0\" PGN=\"65281\" SA=\"128\" T_Type=\"on data change\" SendTimer=\"500\"/>"
      "<row Priority=\"6\" DP=\"0\" PGN=\"65282\" SA=\"128\" TP_NByte=\"12\" On_Request=\"Y\" On_Timer=\"Y\"/>"
      "</Receive_J1939>");
  // The root here is Receive_J1939 while the schema is the send table, and the table is still
  // found.
  ASSERT_TRUE(loaded.table_found);
  using namespace j1939_send;
  struct Expected {
    const char *n_byte, *request, *change, *timer;
  };
  const Expected expected[] = {{"8", "N", "N", "Y"}, {"8", "N", "Y", "N"}, {"12", "Y", "N", "Y"}};
  for (int r = 1; r <= 3; ++r) {
    SCOPED_TRACE(r);
    const auto& e = expected[r - 1];
    EXPECT_EQ(model.cell(0, r, TP_NByte), e.n_byte);
    EXPECT_EQ(model.cell(0, r, On_Request), e.request);
    EXPECT_EQ(model.cell(0, r, On_Data_Change), e.change);
    EXPECT_EQ(model.cell(0, r, On_Timer), e.timer);
  }
  EXPECT_FALSE(model.shown(0, T_Type));
  // Saving writes the newer attributes only.
  const auto xml = table_to_xml(model);
  EXPECT_EQ(xml.find("T_Type"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<row Priority=\"6\" DP=\"0\" PGN=\"65280\" SA=\"128\" TP_NByte=\"8\" On_Request=\"N\" "
                     "On_Data_Change=\"N\" On_Timer=\"Y\" SendTimer=\"100\" Mnemonic=\"a\"/>"),
            std::string::npos)
      << xml;
}

// An empty model saves its root as a self-closing element plus the product's version comment;
// J1939 and NMEA each give the same versions to their receive and send tables.
TEST(PgnFrames, VersionCommentPerProduct) {
  const std::pair<const TableSchema*, std::vector<std::pair<int, const char*>>> cases[] = {
      {&j1939_rec_frames_schema(), {{6, "1.205"}, {14, "1.100"}, {32, "1.000"}}},
      {&j1939_send_frames_schema(), {{6, "1.205"}, {14, "1.100"}, {32, "1.000"}}},
      {&nmea_rec_frames_schema(), {{7, "1.003"}, {28, "1.000"}}},
      {&nmea_send_frames_schema(), {{7, "1.003"}, {28, "1.000"}}},
  };
  for (const auto& [schema, versions] : cases)
    for (const auto& [dt, version] : versions) {
      TableModel model(*schema, TableEnv{dt, 0});
      EXPECT_EQ(table_to_xml(model), "<" + std::string(schema->root) + "/><!--SW_VERSION = " + version + "-->")
          << schema->file_name << " " << dt;
    }
}

}  // namespace
