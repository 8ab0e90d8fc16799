// The table editor pattern over every table file: loading into the grids, the content rule,
// saving, and the round trip of files in the written form.
#include <gtest/gtest.h>

#include "core/tables/can_frame_info.h"
#include "core/tables/can_frames.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_file.h"
#include "core/tables/table_model.h"
#include "core/tables/table_registry.h"
#include "tables_test_support.h"
#include "test_support.h"

using namespace gs::tables;
namespace fs = std::filesystem;

namespace {

// Two fixture folders: "written" holds files in the exact form the editor saves, and "foreign"
// holds files with unknown elements, reordered attributes or missing attributes.
const fs::path kWritten = fs::path(GS_FIXTURES_DIR) / "tables" / "written";
const fs::path kForeign = fs::path(GS_FIXTURES_DIR) / "tables" / "foreign";

// Every registered file row whose schema fits the grid model has to load without a notice and save
// back to the same bytes under product 34; rows without a schema, or with one the model cannot
// hold, are skipped. The ASSERT on a missing fixture ends the whole test at the first gap.
TEST(TablePattern, GridFilesInTheWrittenFormRoundTripByteForByte) {
  gs::test::TempDir dir;
  for (const auto& row : project_file_rows()) {
    if (!row.schema || !fits_table_model(row.schema())) continue;
    const TableSchema* schema = &row.schema();
    const auto file = kWritten / std::string(schema->file_name);
    ASSERT_TRUE(fs::exists(file)) << "every described table has a file in the written form: " << file;
    TableModel model(*schema, TableEnv{34, 1});
    const auto loaded = load_table(model, file);
    EXPECT_TRUE(loaded.file_exists);
    EXPECT_FALSE(loaded.notice) << schema->file_name;
    const auto out = dir / std::string(schema->file_name);
    ASSERT_EQ(save_table(model, out), "");
    EXPECT_EQ(gs::test::read_bytes(out), gs::test::read_bytes(file)) << schema->file_name;
  }
}

// The CAN info files are built from a frames file and an info file, with 1024 as the byte area,
// and must serialize for product 34 to exactly the stored info file.
TEST(TablePattern, InfoFilesInTheWrittenFormRoundTripByteForByte) {
  for (auto side : {InfoSide::Receive, InfoSide::Send}) {
    const bool receive = side == InfoSide::Receive;
    const auto info_file = kWritten / (receive ? "CAN_Rec_Info.xml" : "CAN_Send_Info.xml");
    const auto info = load_frame_info(side, 1024, kWritten / (receive ? "CAN_Rec_Frames.xml" : "CAN_Send_Frames.xml"),
                                      info_file);
    EXPECT_EQ(frame_info_to_xml(info, 34), gs::test::read_bytes(info_file));
  }
}

// A foreign file loads without a notice. Saving keeps only the schema's elements and attributes,
// in schema order, and keeps the blanks inside the Mnemonic; unknown items and comments are
// dropped, and the version comment of product 34 is added.
TEST(TablePattern, UnknownElementsAttributesAndCommentsAreDropped) {
  TableModel model(can_rec_frames_schema(), TableEnv{34, 0});
  const auto loaded = load_table(model, kForeign / "CAN_Rec_Frames.xml");
  EXPECT_FALSE(loaded.notice);
  EXPECT_EQ(table_to_xml(model),
            "<PROFINET_to_Receive_CAN><Receive_Frames>"
            "<row Cob_Id=\"0x181\" Type=\"2.0A (11 bits)\" Dimension=\"8\" TimeOut=\"1000\" Mnemonic=\" Motor 1 \"/>"
            "<row Cob_Id=\"$100\" Type=\"2.0B (29 bits)\" Dimension=\"2\" TimeOut=\"0\" "
            "Mnemonic=\"attributes in another order\"/>"
            "</Receive_Frames></PROFINET_to_Receive_CAN><!--SW_VERSION = 1.000-->");
}

// The second row has no Enable attribute (see the raw reader test) and still saves Enable="Y", the
// column default. The missing write section saves as an empty element.
TEST(TablePattern, MissingAttributesTakeTheDefaultsAndAMissingSectionLoadsEmpty) {
  // Product 34 hides Conversion; a file from before that attribute loads "None" and keeps it.
  TableModel model(snmp_trap_schema(), TableEnv{34, 0});
  const auto loaded = load_table(model, kForeign / "SNMP_Trap.xml");
  EXPECT_FALSE(loaded.notice);
  EXPECT_FALSE(model.shown(kSnmpRead, kReadConversion));
  EXPECT_EQ(table_to_xml(model),
            "<SNMP_Trap><SNMP_Trap_Read>"
            "<row Enable=\"Y\" Community_Name=\"Vandor\" Type=\"Int\" On_Change=\"Y\" On_Command=\"N\" On_Timer=\"N\" "
            "Time=\"\" Position=\"4\" Bit=\"0\" NumBits=\"16\" Description=\"oldObject\" IP_Address=\"10.0.0.1\" "
            "Conversion=\"None\" Mnemonic=\"written before Conversion existed\"/>"
            "<row Enable=\"Y\" Community_Name=\"Vandor\" Type=\"String\" On_Change=\"N\" On_Command=\"N\" "
            "On_Timer=\"N\" Time=\"\" Position=\"8\" Bit=\"0\" NumBits=\"4\" Description=\"noEnable\" "
            "IP_Address=\"10.0.0.1\" Conversion=\"None\" Mnemonic=\"\"/>"
            "</SNMP_Trap_Read><SNMP_Trap_Write/></SNMP_Trap><!--SW_VERSION = 1.000-->");
}

// Dimension and Mnemonic have no default, so they load empty; the row still counts as content
// because its key, Cob_Id, is present.
TEST(TablePattern, MissingAttributeWithoutDefaultLoadsAnEmptyCell) {
  TableModel model(can_rec_frames_schema(), TableEnv{34, 0});
  load_table_text(model,
                  "<R><Receive_Frames><row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" TimeOut=\"0\"/></Receive_Frames></R>");
  EXPECT_EQ(model.cell(0, 1, kRecDimension), "");
  EXPECT_EQ(model.cell(0, 1, kRecMnemonic), "");
  EXPECT_EQ(model.content_rows(0), 1);
}

// Each pair of schema and product maps to one version comment. Products 18 and 1018 share 1.609,
// and CAN receive writes 1.000 on 34 but 1.110 on 0. Empty sections are written as self-closing
// elements.
TEST(TablePattern, EmptyGridSavesRootCommentAndEmptySectionsPerProduct) {
  struct Case {
    const TableSchema* schema;
    int device_type;
    const char* xml;
  };
  const Case cases[] = {
      {&can_rec_frames_schema(), 34,
       "<PROFINET_to_Receive_CAN><Receive_Frames/></PROFINET_to_Receive_CAN><!--SW_VERSION = 1.000-->"},
      {&can_rec_frames_schema(), 0,
       "<PROFINET_to_Receive_CAN><Receive_Frames/></PROFINET_to_Receive_CAN><!--SW_VERSION = 1.110-->"},
      {&can_send_frames_schema(), 15,
       "<PROFINET_to_Send_CAN><Send_Frames/></PROFINET_to_Send_CAN><!--SW_VERSION = 1.202-->"},
      {&snmp_trap_schema(), 34, "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap><!--SW_VERSION = 1.000-->"},
      {&snmp_trap_schema(), 18, "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap><!--SW_VERSION = 1.609-->"},
      {&snmp_trap_schema(), 1018,
       "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap><!--SW_VERSION = 1.609-->"},
      {&snmp_trap_schema(), 16, "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap><!--SW_VERSION = 1.103-->"},
      {&snmp_trap_schema(), 23, "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write/></SNMP_Trap><!--SW_VERSION = 1.202-->"},
  };
  gs::test::TempDir dir;
  for (const auto& c : cases) {
    // The second env field is 1 here; none of these expected outputs vary with it.
    TableModel model(*c.schema, TableEnv{c.device_type, 1});
    // A missing file leaves the grid empty: only new-row values (SNMP's ticked Enable) are set.
    const auto loaded = load_table(model, dir / "none.xml");
    EXPECT_FALSE(loaded.file_exists);
    EXPECT_FALSE(loaded.notice);
    EXPECT_EQ(table_to_xml(model), c.xml) << c.schema->file_name << " " << c.device_type;
  }
}

// clear() resets each page to its full row count, 256 for SNMP read, and writes the row number as
// text into grid column 0. Typed cells are erased. Enable is set to "Y" on both pages, but the
// On_Change tick box stays empty, so only some columns have a new-row value.
TEST(TablePattern, ClearNumbersRowsAndWritesNewRowValues) {
  TableModel model(snmp_trap_schema(), TableEnv{34, 0});
  model.set_cell(kSnmpRead, 3, kReadCommunity, "x");
  model.clear();
  EXPECT_EQ(model.rows(kSnmpRead), 256);
  EXPECT_EQ(model.grid(kSnmpRead).cell(256, 0), "256");
  EXPECT_EQ(model.cell(kSnmpRead, 3, kReadCommunity), "");
  EXPECT_EQ(model.cell(kSnmpRead, 3, kReadEnable), "Y");
  EXPECT_EQ(model.cell(kSnmpWrite, 256, kWriteEnable), "Y");
  EXPECT_EQ(model.cell(kSnmpRead, 3, kReadOnChange), "");
}

// Row 5 is left without a key, so the content is rows 1 to 4 and row 6 is the first row with data
// that saving would drop; the XML has Cob_Id 4 but not 6.
TEST(TablePattern, ContentEndsAtTheFirstEmptyKeyAndDroppedRowsAreFound) {
  TableModel model(can_rec_frames_schema(), TableEnv{34, 0});
  for (int r = 1; r <= 10; ++r)
    if (r != 5) model.set_cell(0, r, kRecCobId, std::to_string(r));
  // Content stops at the first row with an empty key, even though rows 6 to 10 hold keys.
  EXPECT_EQ(model.content_rows(0), 4);
  EXPECT_EQ(model.first_dropped_row(0), 6);
  const auto xml = table_to_xml(model);
  EXPECT_NE(xml.find("Cob_Id=\"4\""), std::string::npos);
  EXPECT_EQ(xml.find("Cob_Id=\"6\""), std::string::npos);
  // The gap row itself holding other cells is dropped too, and named first.
  model.set_cell(0, 5, kRecMnemonic, "typed without a Cob-ID");
  EXPECT_EQ(model.first_dropped_row(0), 5);
  // Nothing after the content: nothing dropped.
  for (int r = 5; r <= 10; ++r) model.set_cell(0, r, kRecCobId, std::to_string(r));
  EXPECT_EQ(model.first_dropped_row(0), std::nullopt);
  EXPECT_EQ(model.content_rows(0), 10);
}

// A key made of blanks counts as empty, and tick boxes alone do not count as lost data. A
// free-text cell such as Mnemonic does, so row 4 becomes the first dropped row.
TEST(TablePattern, TrimmedKeyAndTickBoxesDoNotCountAsData) {
  TableModel model(snmp_trap_schema(), TableEnv{34, 0});
  model.set_cell(kSnmpRead, 1, kReadCommunity, "Vandor");
  model.set_cell(kSnmpRead, 2, kReadCommunity, "   ");  // blanks only: the content ends here
  model.set_cell(kSnmpRead, 3, kReadOnTimer, "Y");      // only tick boxes: no data lost
  EXPECT_EQ(model.content_rows(kSnmpRead), 1);
  EXPECT_EQ(model.first_dropped_row(kSnmpRead), std::nullopt);
  model.set_cell(kSnmpRead, 4, kReadMnemonic, "note");
  EXPECT_EQ(model.first_dropped_row(kSnmpRead), 4);
}

// A notice is raised only when the file is not well-formed or when its root holds none of the
// table's sections. A declaration or comment before the root, a file with only the write section,
// and a root with another name all load quietly. When there is a notice, the read page stays
// empty.
TEST(TablePattern, FilesTheEditorCannotShowGiveANotice) {
  struct Case {
    const char* name;
    const char* xml;
    const char* notice_part;  // nullptr: no notice
  };
  const Case cases[] = {
      {"not well-formed", "<SNMP_Trap>\n<SNMP_Trap_Read>\n</SNMP_Trap>", "is not a well-formed XML document (line 3"},
      {"no section of the table", "<?xml version=\"1.0\"?><SNMP_Trap><SNMP_Trap_Reads/></SNMP_Trap>",
       "does not hold this table: its root element <SNMP_Trap> holds no element <SNMP_Trap_Read>"},
      {"declaration and comment first", "<?xml version=\"1.0\"?><!--x--><SNMP_Trap><SNMP_Trap_Read/></SNMP_Trap>",
       nullptr},
      {"write section only", "<SNMP_Trap><SNMP_Trap_Write/></SNMP_Trap>", nullptr},
      {"root with another name", "<Other><SNMP_Trap_Read/></Other>", nullptr},
  };
  for (const auto& c : cases) {
    TableModel model(snmp_trap_schema(), TableEnv{34, 0});
    const auto loaded = load_table_text(model, c.xml);
    if (!c.notice_part) {
      EXPECT_FALSE(loaded.notice) << c.name;
      continue;
    }
    ASSERT_TRUE(loaded.notice) << c.name;
    EXPECT_EQ(loaded.notice->kind, gs::MessageKind::Warning);
    EXPECT_NE(loaded.notice->text.find(c.notice_part), std::string::npos) << loaded.notice->text;
    EXPECT_EQ(model.content_rows(kSnmpRead), 0) << c.name;
  }
}

// 503 rows go into a 500-row grid: three are counted and left out. File rows are numbered from 0
// and grid rows from 1, so grid row 500 holds Cob_Id 499.
TEST(TablePattern, RowsBeyondTheGridAreCountedAndLeftOut) {
  std::string xml = "<PROFINET_to_Send_CAN><Send_Frames>";
  for (int i = 0; i < 503; ++i) xml += "<row Cob_Id=\"" + std::to_string(i) + "\"/>";
  xml += "</Send_Frames></PROFINET_to_Send_CAN>";
  TableModel model(can_send_frames_schema(), TableEnv{34, 0});
  const auto loaded = load_table_text(model, xml);
  EXPECT_EQ(loaded.rows_beyond_capacity, 3);
  ASSERT_TRUE(loaded.notice);
  EXPECT_NE(loaded.notice->text.find("holds 3 rows more than the table has (500)"), std::string::npos);
  EXPECT_EQ(model.cell(0, 500, kSendCobId), "499");
}

// The raw reader applies no editor defaults: a missing attribute and an unknown column name both
// give nullopt, and value_or supplies the fallback. A missing file reports that it does not exist
// and gives empty sections.
TEST(TablePattern, RawReaderGivesEveryRowAsNamedCells) {
  const auto content = read_table_file(snmp_trap_schema(), kForeign / "SNMP_Trap.xml");
  ASSERT_TRUE(content.status.ok());
  const auto& read = content.section(kSnmpRead);
  EXPECT_TRUE(read.present);
  EXPECT_FALSE(content.section(kSnmpWrite).present);
  ASSERT_EQ(read.rows.size(), 2u);
  EXPECT_EQ(read.rows[0].get("Description"), "oldObject");
  EXPECT_EQ(read.rows[0].get("Conversion"), std::nullopt);  // no editor default at this level
  EXPECT_EQ(read.rows[1].value_or("Enable", "missing"), "missing");
  EXPECT_EQ(read.rows[1].get("NotAColumn"), std::nullopt);
  const auto missing = read_table_file(snmp_trap_schema(), kForeign / "nothing.xml");
  EXPECT_FALSE(missing.exists());
  EXPECT_TRUE(missing.section(kSnmpRead).rows.empty());
}

// Grid column 0 holds the row number, so schema columns start at grid column 1, and hidden columns
// move to the end.
TEST(TablePattern, HiddenColumnsFollowTheVisibleOnesInTheGrid) {
  TableModel model(snmp_trap_schema(), TableEnv{34, 0});
  // Conversion (13) is hidden on 34: Mnemonic (14) takes grid column 13, Conversion goes last.
  EXPECT_EQ(model.grid(kSnmpRead).visible_count(), 14);
  EXPECT_EQ(model.grid_column(kSnmpRead, kReadMnemonic), 13);
  EXPECT_EQ(model.grid_column(kSnmpRead, kReadConversion), 14);
  EXPECT_EQ(model.column_at(kSnmpRead, 14), kReadConversion);
  // On 30, On CMD is hidden instead of Conversion, so Conversion (13) moves up to grid column 12
  // and On_Command goes last at 14.
  TableModel shown(snmp_trap_schema(), TableEnv{30, 0});
  EXPECT_EQ(shown.grid_column(kSnmpRead, kReadConversion), 12);  // On CMD hidden on 30
  EXPECT_EQ(shown.grid_column(kSnmpRead, kReadOnCommand), 14);
}

}  // namespace
