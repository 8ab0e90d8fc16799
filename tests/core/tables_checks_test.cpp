// The table checks as `check` runs them on a project's files.
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/tables/can_frames.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_checks.h"

using namespace gs::tables;
namespace fs = std::filesystem;

namespace {

const fs::path kTables = fs::path(GS_FIXTURES_DIR) / "tables";

std::string text_of(const std::optional<gs::Message>& m) { return m ? m->text : "(passes)"; }

TEST(TableChecks, FixtureProjects) {
  const gs::app::LangTable texts;
  const TableEnv env{34, 1};
  struct Case {
    const char* project;
    const TableSpec* spec;
    const char* expected;
  };
  const Case cases[] = {
      {"written", &can_rec_frames_spec(), "(passes)"},
      {"written", &can_send_frames_spec(), "(passes)"},
      {"written", &snmp_trap_spec(), "(passes)"},
      {"bad", &can_rec_frames_spec(), "Error row 3!! CAN Dimension must be between 1 and 8"},
      {"bad", &can_send_frames_spec(), "Error row 2!! CAN Cob-Id must be between 0x000 and 0x7FF"},
      {"bad", &snmp_trap_spec(), "Error!! The Descriptions must be all differents"},
      {"missing", &snmp_trap_spec(), "(passes)"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(text_of(check_table_file(*c.spec, kTables / c.project / std::string(c.spec->file_name), env, texts)),
              c.expected)
        << c.project << "/" << c.spec->file_name;

  const auto broken = check_table_file(snmp_trap_spec(), kTables / "broken" / "SNMP_Trap.xml", env, texts);
  ASSERT_TRUE(broken);
  EXPECT_NE(broken->text.find("SNMP_Trap.xml is not a well-formed XML document (line 4"), std::string::npos)
      << broken->text;
  // A declaration first: the editor shows an empty table, so the Cob-ID 0x800 is never checked.
  const auto declared = check_table_file(can_rec_frames_spec(), kTables / "broken" / "CAN_Rec_Frames.xml", env, texts);
  ASSERT_TRUE(declared);
  EXPECT_NE(declared->text.find("does not hold this table"), std::string::npos) << declared->text;
}

TEST(TableChecks, ReceiveInfoBesideItsFrames) {
  const gs::app::LangTable texts;
  auto check = [&](const char* project) {
    const auto dir = kTables / project;
    return text_of(check_can_rec_info_file(34, dir / "CAN_Rec_Frames.xml", dir / "CAN_Rec_Info.xml",
                                           dir / "ParGen.xml", texts));
  };
  EXPECT_EQ(check("written"), "(passes)");
  EXPECT_EQ(check("bad"), "Error!! The Byte 9 is used in COB ID 1025 in Byte 2 and in COB ID 0x182 in Byte 2");
  EXPECT_EQ(check("missing"), "(passes)");
}

}  // namespace
