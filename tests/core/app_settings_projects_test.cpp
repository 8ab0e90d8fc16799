/*
 * Checks the settings file, project creation and listing, the project files each product uses, the
 * map type read from ParGen.xml, and the start-up that joins them. Each test works in its own
 * temporary folder, and the cases overwrite one file in turn, so every case reads only what it
 * just wrote.
 */
#include <gtest/gtest.h>

#include "core/app/projects.h"
#include "core/app/settings.h"
#include "core/project/app_state.h"
#include "core/tables/table_registry.h"
#include "test_support.h"

namespace fs = std::filesystem;
using gs::app::Settings;

TEST(SettingsFile, FallbacksForMissingAndPartialFiles) {
  gs::test::TempDir dir;
  const auto file = dir / "Gatesmith.xml";
  // A missing file gives the defaults of Settings{}.
  EXPECT_EQ(gs::app::load_settings(file), Settings{});

  struct Case {
    const char* xml;
    Settings expected;
  };
  Settings only_update;
  only_update.enable_update = true;
  Settings empty_ip;
  empty_ip.last_ip = "";
  // The four flags follow the file's order: internet, update, Enter jump, double-click auto-size.
  Settings full{"Plant", "10.0.0.9", "Italiano", true, true, false, true};
  // Only 1 counts as true: the second case spells enable_internet as true and still expects it
  // off. An empty ipaddress element gives an empty address, not the default one.
  const Case cases[] = {
      {"<?xml version=\"1.0\"?><Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>",
       Settings{"P"}},
      {"<Conf_Settings><lastinternet><enable_internet>true</enable_internet><enable_update>1</enable_update>"
       "</lastinternet></Conf_Settings>",
       only_update},
      {"<Conf_Settings><lastipadd><ipaddress></ipaddress></lastipadd></Conf_Settings>", empty_ip},
      {"<Conf_Settings><lastproj><projectname>Plant</projectname></lastproj><lastipadd><ipaddress>10.0.0.9</ipaddress>"
       "</lastipadd><lastlang><language>Italiano</language></lastlang><lastinternet><enable_internet>1"
       "</enable_internet><enable_update>1</enable_update><enable_jump_field_tables>0</enable_jump_field_tables>"
       "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet></Conf_Settings>",
       full},
      {"<Conf_Settings><lastproj>", Settings{}},  // not well-formed: every fallback
  };
  for (const auto& c : cases) {
    gs::test::write_bytes(file, c.xml);
    EXPECT_EQ(gs::app::load_settings(file), c.expected) << c.xml;
  }
  // The update timer needs internet as well as update: with update on alone it stays off.
  EXPECT_FALSE(only_update.update_timer_enabled());
  EXPECT_TRUE(full.update_timer_enabled());
}

TEST(SettingsFile, WritesEveryValueAndReadsItBack) {
  gs::test::TempDir dir;
  const auto file = dir / "Gatesmith.xml";
  // An empty string means the file was written. The file below holds every value, with flags as 0
  // or 1 and an empty project name as an empty element.
  ASSERT_EQ(gs::app::save_settings(file, Settings{}), "");
  EXPECT_EQ(gs::test::read_bytes(file),
            "<Conf_Settings><lastproj><projectname/></lastproj><lastipadd><ipaddress>192.168.2.205</ipaddress>"
            "</lastipadd><lastlang><language>English</language></lastlang><lastinternet><enable_internet>0"
            "</enable_internet><enable_update>0</enable_update><enable_jump_field_tables>0"
            "</enable_jump_field_tables><Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet>"
            "</Conf_Settings>");
  Settings s{"Impianto \xC3\xA8",
             "1.2.3.4",
             "Fran\xC3\xA7"
             "ais",
             false,
             true,
             true,
             false};
  // Non-ASCII text and every flag survive a write and a read.
  ASSERT_EQ(gs::app::save_settings(file, s), "");
  EXPECT_EQ(gs::app::load_settings(file), s);
  // A folder that does not exist makes the save fail with a message.
  EXPECT_NE(gs::app::save_settings(dir / "no-such-folder" / "Gatesmith.xml", s), "");
}

TEST(Projects, CreateChecksNamesInOrder) {
  gs::test::TempDir dir;
  const gs::app::LangTable texts;
  fs::path created;
  // Success returns no message, reports the folder it made and leaves an empty bin folder inside
  // it.
  EXPECT_FALSE(gs::app::create_project(dir.path(), "Plant", texts, &created));
  EXPECT_EQ(created, dir / "Plant");
  EXPECT_TRUE(fs::is_directory(dir / "Plant" / "bin"));
  EXPECT_TRUE(fs::is_empty(dir / "Plant" / "bin"));

  const auto error_of = [&](const std::string& name) {
    const auto m = gs::app::create_project(dir.path(), name, texts);
    return m ? m->index : 0;
  };
  // Empty or all-blank names give 45 and an existing name gives 44; no message means the folder
  // was made.
  EXPECT_EQ(error_of(""), 45);
  EXPECT_EQ(error_of("   "), 45);  // nothing but blanks is no name either
  EXPECT_EQ(error_of("Plant"), 44);
  EXPECT_EQ(error_of("Plant North"), 0);  // a blank inside is kept as typed
  // Names that would leave PROJECTS, or that begin or end with a blank (they look like another
  // name, or like nothing, in every list), are refused and create nothing.
  for (const char* bad :
       {"..", ".", "../escape", "a/b", "a\\b", "/tmp/abs", "C:evil", " Plant ", " x", "x ", "\tx", "x\n"}) {
    EXPECT_EQ(error_of(bad), 43) << bad;
  }
  // Only Plant and Plant North exist, so no refused name made a folder, here or above it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
  EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape"));
  const auto m = gs::app::create_project(dir.path(), "", texts);
  // The message carries the table's text for its index.
  EXPECT_EQ(m->text, "Error! Name Project is not valid");
}

TEST(Projects, ListAndPreselectIgnoringCase) {
  gs::test::TempDir dir;
  fs::create_directories(dir / "Alpha");
  fs::create_directories(dir / "Beta");
  gs::test::write_bytes(dir / "note.txt", "not a project");
  // Folders made by hand under names New Configuration refuses are not offered.
  fs::create_directories(dir / "   ");
  fs::create_directories(dir / " x ");
  // Only folders count, and the hand-made blank-edged folders are skipped, leaving Alpha and Beta.
  auto names = gs::app::list_projects(dir.path());
  ASSERT_EQ(names.size(), 2u);
  const auto beta = std::find(names.begin(), names.end(), "Beta") - names.begin();
  // The remembered project is matched without letter case. With no remembered path the first name
  // is chosen, and an empty list chooses none.
  EXPECT_EQ(gs::app::preselected_project(names, dir.path(), dir / "BETA"), static_cast<std::size_t>(beta));
  EXPECT_EQ(gs::app::preselected_project(names, dir.path(), fs::path{}), 0u);
  EXPECT_EQ(gs::app::preselected_project({}, dir.path(), dir / "Beta"), std::nullopt);
}

TEST(Projects, SetFilesPerProduct) {
  const fs::path p = "/x/PROJECTS/Plant";
  // Each product gets paths only for the files it uses; the rest stay empty, as do all paths for
  // an empty project folder.
  const auto f34 = gs::tables::Set_Files(34, p);
  EXPECT_EQ(f34.File_ParGen, p / "ParGen.xml");
  EXPECT_EQ(f34.File_CAN_Send_Info, p / "CAN_Send_Info.xml");
  EXPECT_EQ(f34.File_SNMP_Trap, p / "SNMP_Trap.xml");
  EXPECT_TRUE(f34.File_M_Bus.empty());
  EXPECT_TRUE(f34.File_ModbusM_SetAccess.empty());
  EXPECT_EQ(gs::tables::Set_Files(2004, p).File_ModbusM_SetAccess, p / "ModbusM_SetAccess.xml");
  EXPECT_EQ(gs::tables::Set_Files(33, p).File_NodeGuard, p / "NodeGuard.xml");
  EXPECT_TRUE(gs::tables::Set_Files(34, fs::path{}).File_ParGen.empty());
  // The file names a product uses come in a fixed order.
  EXPECT_EQ(gs::tables::project_file_names(10),
            (std::vector<std::string_view>{"ParGen.xml", "M_Bus.xml", "SNMP_Trap.xml"}));
}

TEST(Projects, SelectTypeFromParGen) {
  gs::test::TempDir dir;
  const auto file = dir / "ParGen.xml";
  // A missing or unreadable file gives 1; a readable file without a valid numeric value gives 0.
  EXPECT_EQ(gs::app::Select_Type(file), 1);
  const std::pair<const char*, int> cases[] = {
      {"<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", 0},
      {"<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>", 1},
      {"<ParGen><SNMP_MapType>one</SNMP_MapType></ParGen>", 0},
      {"<ParGen></ParGen>", 0},
      {"<ParGen><SNMP_MapType>1", 1},  // cannot be read
  };
  for (const auto& [xml, expected] : cases) {
    gs::test::write_bytes(file, xml);
    EXPECT_EQ(gs::app::Select_Type(file), expected) << xml;
  }
}

TEST(StartUp, FoldersSettingsAndRememberedProject) {
  gs::test::TempDir dir;
  const auto& p34 = gs::app::product(34);
  // Start-up makes the three folders and, with no settings file, opens no project and uses
  // English.
  auto state = gs::project::start_up(p34, dir.path());
  EXPECT_TRUE(fs::is_directory(dir / "MASTER"));
  EXPECT_TRUE(fs::is_directory(dir / "PROJECTS"));
  EXPECT_TRUE(fs::is_directory(dir / "LANGUAGE"));
  EXPECT_FALSE(state.project_active());
  EXPECT_EQ(state.SW_Title, "Norvia - Gatesmith CFG-QBI - CAN / SNMP Agent ");
  EXPECT_EQ(state.settings.language_name, "English");

  // A remembered project whose folder is gone: not active, but written back unchanged.
  Settings s;
  s.project_name = "Gone";
  s.language_name = "Missing";
  ASSERT_EQ(gs::app::save_settings(dir / "Gatesmith.xml", s), "");
  // The project stays inactive but its name is kept for the next save; the missing language falls
  // back to English.
  state = gs::project::start_up(p34, dir.path());
  EXPECT_FALSE(state.project_active());
  EXPECT_EQ(state.settings_to_save().project_name, "Gone");
  EXPECT_EQ(state.settings.language_name, "English");

  fs::create_directories(dir / "PROJECTS" / "Gone");
  state = gs::project::start_up(p34, dir.path());
  // Once the folder exists the project opens, and its file paths point into that folder.
  EXPECT_TRUE(state.project_active());
  EXPECT_EQ(state.files.File_CAN_Rec_Frames, dir / "PROJECTS" / "Gone" / "CAN_Rec_Frames.xml");
}
