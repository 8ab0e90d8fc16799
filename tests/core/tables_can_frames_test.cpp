// CAN receive and send frames: the check passes rule by rule at their edges.
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/tables/can_frames.h"
#include "core/tables/table_model.h"
#include "tables_test_support.h"

using namespace gs::tables;
using gs::test::Rows;

namespace {

// One check run: the rows of section 0 in file column order and the exact message expected, or
// none.
struct CheckCase {
  const char* name;
  Rows rows;
  const char* message;  // nullptr: passes
};

// Fills section 0 of a fresh model for the given device type and runs the schema's own check. The
// texts are built once and shared by every call, and the cases expect the English wording they
// give.
std::optional<gs::Message> run_check(const TableSchema& schema, const Rows& rows, int device_type = 34) {
  TableModel model(schema, TableEnv{device_type, 0});
  gs::test::fill(model, 0, rows);
  static const gs::app::LangTable texts;
  return schema.check(model, texts);
}

// Each case runs on its own model with device type 34. A failure must be an Error message with the
// exact text, and a pass must give no message at all.
void expect_cases(const TableSchema& schema, const std::vector<CheckCase>& cases) {
  for (const auto& c : cases) {
    const auto m = run_check(schema, c.rows);
    if (!c.message) {
      // The text is printed only when a message came back, to show why a case meant to pass did
      // not.
      EXPECT_FALSE(m) << c.name << ": " << (m ? m->text : "");
    } else {
      ASSERT_TRUE(m) << c.name;
      EXPECT_EQ(m->text, c.message) << c.name;
      EXPECT_EQ(m->kind, gs::MessageKind::Error) << c.name;
    }
  }
}

// The two Cob-Id types. The check compares the type trimmed and without letter case, and treats
// any text other than the 2.0A one as 29-bit.
const std::string A = "2.0A (11 bits)";
const std::string B = "2.0B (29 bits)";

// The Cob-Id limit follows the type: 0x7FF for 2.0A and 0x1FFFFFFF otherwise, with 0x, $ and
// decimal forms read alike. A value that is not a number or is negative fails the range. The type
// is checked before the Cob-Id, and an empty key ends the table, so rows after it are not checked.
TEST(CanRecFrames, CheckRulesAtTheirEdges) {
  expect_cases(
      can_rec_frames_schema(),
      {
          {"11-bit top", {{"0x7FF", A, "8", "0", ""}}, nullptr},
          {"11-bit over", {{"0x800", A, "8", "0", ""}}, "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
          {"29-bit top", {{"0x1FFFFFFF", B, "1", "0", ""}}, nullptr},
          {"29-bit over",
           {{"0x20000000", B, "1", "0", ""}},
           "Error row 1!! CAN Cob-Id must be between 0x000 and 0x1FFFFFFF"},
          {"decimal, dollar and 0x forms",
           {{"256", A, "1", "0", ""}, {"$100", A, "1", "0", ""}, {"0x100", A, "1", "0", ""}},
           nullptr},
          {"decimal 2048 is over 0x7FF",
           {{"2048", A, "1", "0", ""}},
           "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
          {"type compared without letter case and trimmed",
           {{"0x800", "  2.0a (11 BITS) ", "1", "0", ""}},
           "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
          {"any other type is 29-bit", {{"0x800", "other", "1", "0", ""}}, nullptr},
          {"not a number, 11-bit",
           {{"12G", A, "1", "0", ""}},
           "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
          {"not a number, 29-bit",
           {{"12G", B, "1", "0", ""}},
           "Error row 1!! CAN Cob-Id must be between 0x000 and 0x1FFFFFFF"},
          {"negative is a large unsigned value",
           {{"-1", B, "1", "0", ""}},
           "Error row 1!! CAN Cob-Id must be between 0x000 and 0x1FFFFFFF"},
          {"blank key is content, not a gap",
           {{" ", A, "1", "0", ""}},
           "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
          {"type missing",
           {{"1", " ", "1", "0", ""}},
           "Error row 1!! Cob-Id Type must be 2.0A (11 bits) or 2.0B (29 bits)"},
          {"type comes before the Cob-ID",
           {{"zz", "", "0", "-1", ""}},
           "Error row 1!! Cob-Id Type must be 2.0A (11 bits) or 2.0B (29 bits)"},
          {"dimension 0", {{"1", A, "0", "0", ""}}, "Error row 1!! CAN Dimension must be between 1 and 8"},
          {"dimension 9", {{"1", A, "9", "0", ""}}, "Error row 1!! CAN Dimension must be between 1 and 8"},
          {"dimension empty", {{"1", A, "", "0", ""}}, "Error row 1!! CAN Dimension must be between 1 and 8"},
          {"time-out edges", {{"1", A, "1", "0", ""}, {"2", A, "1", "10000000", ""}}, nullptr},
          {"time-out over", {{"1", A, "1", "10000001", ""}}, "Error row 1!! TimeOut must be between 0 and 10000000 ms"},
          {"time-out negative", {{"1", A, "1", "-1", ""}}, "Error row 1!! TimeOut must be between 0 and 10000000 ms"},
          {"row number of the failing row",
           {{"1", A, "1", "0", ""}, {"2", A, "1", "0", ""}, {"3", A, "1", "x", ""}},
           "Error row 3!! TimeOut must be between 0 and 10000000 ms"},
          {"rows after an empty key are not checked",
           {{"1", A, "1", "0", ""}, {"", "", "", "", ""}, {"zz", "", "", "", ""}},
           nullptr},
      });
}

// Fills all 500 rows with valid frames, using Cob-Ids 1 to 500, all below 0x7FF, to show that the
// check reaches the last row.
TEST(CanRecFrames, LastGridRowIsChecked) {
  TableModel model(can_rec_frames_schema(), TableEnv{34, 0});
  for (int r = 1; r <= 500; ++r) {
    model.set_cell(0, r, kRecCobId, std::to_string(r));
    model.set_cell(0, r, kRecType, A);
    model.set_cell(0, r, kRecDimension, "8");
    model.set_cell(0, r, kRecTimeOut, "100");
  }
  // Only the last row breaks a rule, so the message must name row 500.
  model.set_cell(0, 500, kRecDimension, "0");
  const gs::app::LangTable texts;
  // The receive check is called by name here rather than through the schema.
  const auto m = Controllo_dati_CAN_Rec(model, texts);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text, "Error row 500!! CAN Dimension must be between 1 and 8");
}

// The send check differs from the receive one in three ways. Dimension may be 0 to 8, and the send
// type is not checked. The timer column is checked with the TimeOut message, and an empty timer
// fails it.
TEST(CanSendFrames, CheckRulesAtTheirEdges) {
  expect_cases(
      can_send_frames_schema(),
      {
          {"11-bit top and 29-bit top",
           {{"0x7FF", A, "0", "On Timer", "0", ""}, {"$1FFFFFFF", B, "8", "", "0", ""}},
           nullptr},
          {"11-bit over", {{"0x800", A, "0", "", "0", ""}}, "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
          {"29-bit over",
           {{"0x20000000", B, "0", "", "0", ""}},
           "Error row 1!! CAN Cob-Id must be between 0x000 and 0x1FFFFFFF"},
          {"type missing",
           {{"1", "", "0", "", "0", ""}},
           "Error row 1!! Cob-Id Type must be 2.0A (11 bits) or 2.0B (29 bits)"},
          {"dimension 0 passes, 9 fails",
           {{"1", A, "0", "", "0", ""}, {"2", A, "9", "", "0", ""}},
           "Error row 2!! CAN Dimension must be between 0 and 8"},
          {"send type is not checked; the timer is",
           {{"1", A, "1", "junk", "10000001", ""}},
           "Error row 1!! TimeOut must be between 0 and 10000000 ms"},
          {"timer empty",
           {{"1", A, "1", "On Timer", "", ""}},
           "Error row 1!! TimeOut must be between 0 and 10000000 ms"},
      });
}

}  // namespace
