// The table files in the project check, as `gatesmith-cli check` runs it.
#include <gtest/gtest.h>

#include <memory>

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/image/build.h"
#include "core/image/param_image.h"
#include "core/project/project_check.h"
#include "core/tables/can_frame_info.h"
#include "core/tables/table_registry.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

// Root of the fixture projects: "written" passes the check for both products tried below, "bad"
// breaks the editors' rules, and "broken" holds files the editors cannot show.
const fs::path kTables = fs::path(GS_FIXTURES_DIR) / "tables";

// Runs the project check for one product (34 unless given) and turns each failure into "file:
// message", kept in the order check_project returns them, so a test can compare the whole list at
// once; an empty vector means no file failed.
std::vector<std::string> check(const fs::path& project, int device_type = 34) {
  const gs::app::LangTable texts;
  std::vector<std::string> lines;
  for (const auto& f : gs::project::check_project(gs::app::product(device_type), project, texts))
    lines.push_back(f.file_name + ": " + f.message.text);
  return lines;
}

TEST(TableChecks, FixtureProjects) {
  EXPECT_EQ(check(kTables / "written"), std::vector<std::string>{});
  EXPECT_EQ(check(kTables / "written", 0), std::vector<std::string>{});
  // Each failing file gives exactly one line here, so a whole-vector comparison also pins which
  // message the check picks for each file.
  EXPECT_EQ(check(kTables / "bad"),
            (std::vector<std::string>{
                "CAN_Rec_Frames.xml: Error row 3!! CAN Dimension must be between 1 and 8",
                "CAN_Send_Frames.xml: Error row 2!! CAN Cob-Id must be between 0x000 and 0x7FF",
                "CAN_Rec_Info.xml: Error!! The Byte 9 is used in COB ID 1025 in Byte 2 and in COB ID 0x182 in Byte 2",
                "SNMP_Trap.xml: Error!! The Descriptions must be all differents",
            }));
  // Products without CAN tables check only their SNMP table.
  EXPECT_EQ(check(kTables / "bad", 16),
            std::vector<std::string>{"SNMP_Trap.xml: Error!! The Descriptions must be all differents"});
}

TEST(TableChecks, FilesTheEditorsCannotShow) {
  const auto lines = check(kTables / "broken");
  // Neither broken file gets a rule message: one has a root without the table's element, the other
  // is refused by the XML parser.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0],
            "CAN_Rec_Frames.xml: The file CAN_Rec_Frames.xml does not hold this table: its root element "
            "<PROFINET_to_Receive_CAN> holds no element <Receive_Frames>. The table opens empty and OK "
            "replaces the file.");
  // rfind with position 0 only matches at the start, so this pins the prefix and leaves the rest
  // of the parser's text free.
  EXPECT_EQ(lines[1].rfind("SNMP_Trap.xml: not well-formed XML (line 4", 0), 0u) << lines[1];
}

TEST(TableChecks, AnotherTablesFileNamesBothRoots) {
  // The send frames saved under the receive file's name: the message names the root the file has
  // and the one the table's files have, in the check, the editor's notice and the build alike.
  gs::test::TempDir dir;
  // The copy is well-formed XML, but its root belongs to the other CAN table, so both the check
  // and the build must notice the wrong root rather than a bad row.
  fs::copy_file(kTables / "written" / "CAN_Send_Frames.xml", dir / "CAN_Rec_Frames.xml");
  // The check and the build share this text; the check adds what the editor will do with the file,
  // and the build adds that no bank file was written.
  const std::string text =
      "The file CAN_Rec_Frames.xml does not hold this table: its root element is <PROFINET_to_Send_CAN>, where the "
      "table's is <PROFINET_to_Receive_CAN>, and it holds no element <Receive_Frames>.";
  EXPECT_EQ(check(dir.path()), std::vector<std::string>{"CAN_Rec_Frames.xml: " + text +
                                                        " The table opens empty and OK replaces the file."});
  auto image = std::make_unique<gs::image::ParameterImage>();
  // The build runs on the files Set_Files finds for product 34 in the same folder, and its stop
  // message must match the check's.
  const auto built = gs::image::Build_Bank_Image(*image, 34, gs::tables::Set_Files(34, dir.path()));
  EXPECT_EQ(built.error.text, text + " No bank file was written.");
}

TEST(TableChecks, ConversionFollowsTheProjectsMapType) {
  // Product 18 shows Conversion only with the dynamic map; an empty Conversion then fails.
  gs::test::TempDir dir;
  // One enabled row with every column filled except Conversion, which is left empty.
  gs::test::write_bytes(dir / "SNMP_Trap.xml",
                        "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Vandor\" Type=\"Int\" Time=\"\" "
                        "Position=\"0\" Bit=\"0\" NumBits=\"8\" Description=\"a\" IP_Address=\"10.0.0.1\" "
                        "Conversion=\"\"/></SNMP_Trap_Read></SNMP_Trap>");
  // With no ParGen.xml the empty Conversion fails, so for product 18 a missing map type is read as
  // one that shows the column.
  EXPECT_EQ(check(dir.path(), 18),
            std::vector<std::string>{"SNMP_Trap.xml: Error row 1!! [SNMP Read] Conversion must be selected"});
  // Setting SNMP_MapType to 0 makes the same trap file pass: the Conversion rule then does not
  // apply.
  gs::test::write_bytes(dir / "ParGen.xml", "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
  const auto lines = check(dir.path(), 18);
  // Other files may still fail; only lines that start with the SNMP file's name are ruled out.
  for (const auto& l : lines) EXPECT_EQ(l.rfind("SNMP_Trap.xml", 0), std::string::npos) << l;
}

TEST(TableChecks, InfoEditorWarnsAboutAnInfoFileItCannotRead) {
  gs::test::TempDir dir;
  fs::copy_file(kTables / "written" / "CAN_Rec_Frames.xml", dir / "CAN_Rec_Frames.xml");
  // A comment before the root and an unclosed row make the info file unreadable while the frames
  // file beside it stays valid.
  gs::test::write_bytes(dir / "CAN_Rec_Info.xml",
                        "<!-- exported --><Receive_Frames_Info><row B1=\"1\"></Receive_Frames_Info>");
  const auto info = gs::tables::load_frame_info(gs::tables::InfoSide::Receive, 1024, dir / "CAN_Rec_Frames.xml",
                                                dir / "CAN_Rec_Info.xml");
  // An unreadable info file does not stop the load: a notice is returned, four entries still come
  // back, and the first one's first position is kNoPosition.
  ASSERT_TRUE(info.notice);
  EXPECT_NE(info.notice->text.find("is not a well-formed XML document"), std::string::npos) << info.notice->text;
  EXPECT_EQ(info.entries.size(), 4u);
  EXPECT_EQ(info.entries[0].pos[0], gs::tables::kNoPosition);
}

}  // namespace
