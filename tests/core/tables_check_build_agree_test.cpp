// The project check and the build agree on the rows of a table file: every row the build reads
// goes through its editor's rules in the check, rows the editor cannot hold (beyond its grid, or
// after a row whose key is empty) fail the check and so warn in the build, and a file the build
// refuses fails the check. Each case changes one fixture file the way a hand edit would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/image/build.h"
#include "core/image/param_image.h"
#include "core/project/project_build.h"
#include "core/project/project_check.h"
#include "core/tables/table_registry.h"
#include "core/util/xml.h"
#include "test_support.h"

namespace fs = std::filesystem;

namespace {

const fs::path kWritten = fs::path(GS_FIXTURES_DIR) / "tables" / "written";

// One change to a fixture file. With an attribute: row `row` (from 1) of the section gets the
// value. Without: the section is cut or grown (copies of its last row) to `row` rows.
struct RowChange {
  std::string_view section;  // empty: the rows under the root
  int row;
  std::string_view attribute{};
  std::string_view value{};
};

enum class Build { Clean, Warns, Stops };

struct Case {
  const char* name;
  int device_type;
  std::string_view file;
  std::vector<RowChange> changes;
  std::string check;       // the start of the check's message about the file; empty: it passes
  Build build;             // what the build does
  std::string build_says;  // part of the stop message, or of a warning naming the file
  std::string pargen{};    // ParGen.xml's keys, when the case needs them
};

void apply(pugi::xml_node root, const RowChange& change) {
  auto holder = change.section.empty() ? root : root.child(std::string(change.section).c_str());
  ASSERT_TRUE(holder) << change.section;
  std::vector<pugi::xml_node> rows;
  for (auto row : holder.children())
    if (row.type() == pugi::node_element) rows.push_back(row);
  ASSERT_FALSE(rows.empty());
  if (change.attribute.empty()) {
    while (static_cast<int>(rows.size()) > change.row) {
      holder.remove_child(rows.back());
      rows.pop_back();
    }
    while (static_cast<int>(rows.size()) < change.row) rows.push_back(holder.append_copy(rows.back()));
    return;
  }
  ASSERT_LE(change.row, static_cast<int>(rows.size()));
  const std::string attribute(change.attribute);
  auto row = rows[static_cast<std::size_t>(change.row - 1)];
  auto attr = row.attribute(attribute.c_str());
  if (!attr) attr = row.append_attribute(attribute.c_str());
  attr.set_value(std::string(change.value).c_str());
}

class CheckAndBuildAgree : public ::testing::TestWithParam<Case> {};

TEST_P(CheckAndBuildAgree, OnTheRowsTheBuildReads) {
  const auto& c = GetParam();
  const std::string file(c.file);
  gs::test::TempDir dir;
  gs::util::XmlDocument doc;
  ASSERT_TRUE(doc.load_file(kWritten / file).ok()) << file;
  for (const auto& change : c.changes) apply(doc.root(), change);
  ASSERT_EQ(doc.save_file(dir / file), "");
  if (!c.pargen.empty()) gs::test::write_bytes(dir / "ParGen.xml", "<Par_Gen>" + c.pargen + "</Par_Gen>");

  const auto& product = gs::app::product(c.device_type);
  const gs::app::LangTable texts;
  std::string check;
  for (const auto& failure : gs::project::check_project(product, dir.path(), texts))
    if (failure.file_name == file) check = failure.message.text;
  if (c.check.empty()) {
    EXPECT_EQ(check, "");
  } else {
    EXPECT_EQ(check.substr(0, c.check.size()), c.check) << check;
  }

  auto image = std::make_unique<gs::image::ParameterImage>();
  const auto built = gs::project::build_project(*image, product, dir.path(),
                                                gs::tables::Set_Files(c.device_type, dir.path()), texts);
  std::vector<std::string> about_file;
  for (const auto& w : built.warnings)
    if (w.text.find(file) != std::string::npos) about_file.push_back(w.text);
  switch (c.build) {
    case Build::Stops:
      ASSERT_FALSE(built.built());
      EXPECT_NE(built.error.text.find(c.build_says), std::string::npos) << built.error.text;
      break;
    case Build::Warns: {
      ASSERT_TRUE(built.built()) << built.error.text;
      bool said = false;
      for (const auto& w : about_file) said = said || w.find(c.build_says) != std::string::npos;
      EXPECT_TRUE(said) << (about_file.empty() ? std::string("no warning about the file") : about_file.front());
      break;
    }
    case Build::Clean:
      ASSERT_TRUE(built.built()) << built.error.text;
      EXPECT_TRUE(about_file.empty()) << about_file.front();
      break;
  }
  // The rule the cases hold up: what the check accepts builds, what the build refuses fails the check.
  if (check.empty()) {
    EXPECT_TRUE(built.built()) << built.error.text;
  }
  if (!built.built()) {
    EXPECT_FALSE(check.empty());
  }
}

const std::string kCheckFailure = " does not pass its check: ";

std::vector<Case> cases() {
  constexpr std::string_view mm = "ModbusM_SetAccess.xml";
  return {
      // Rows beyond the editor's grid: checked by its rules, then reported; the bytes stay.
      {"ModbusReadBeyondTheGridKeepsItsRules",
       4,
       mm,
       {{"Modbus_Read", 600}, {"Modbus_Read", 600, "NPoint", "126"}},
       "Error row 600!! [Modbus Read] NPoint must be between 1 and 125",
       Build::Warns,
       "Error row 600!! [Modbus Read] NPoint must be between 1 and 125"},
      {"ModbusReadBeyondTheGrid",
       4,
       mm,
       {{"Modbus_Read", 600}},
       "Rows 513 to 600 of Modbus_Read lie beyond the 512 rows its editor holds",
       Build::Warns,
       kCheckFailure + "Rows 513 to 600 of Modbus_Read"},
      {"ModbusTcpReadBeyondTheGrid",
       11,
       "ModbusTCPM_SetAccess.xml",
       {{"Modbus_Read", 481}},
       "Row 481 of Modbus_Read lies beyond the 480 rows its editor holds",
       Build::Warns,
       kCheckFailure + "Row 481 of Modbus_Read"},
      {"DmxRowsBeyondTheChannels",
       22,
       "DMX_Default_Values.xml",
       {{"", 150}},
       "Rows 101 to 150 lie beyond the 100 rows its editor holds",
       Build::Warns,
       kCheckFailure + "Rows 101 to 150",
       "<PROFINET_NB_IN>100</PROFINET_NB_IN>"},
      {"DmxRowBeyondTheChannelsKeepsItsRules",
       22,
       "DMX_Default_Values.xml",
       {{"", 150}, {"", 150, "Default_Value", "256"}},
       "Error row 150!! Default Value must be between 0 and 255",
       Build::Warns,
       "Default_Value",
       "<PROFINET_NB_IN>100</PROFINET_NB_IN>"},
      {"DmxAllChannels",
       22,
       "DMX_Default_Values.xml",
       {{"", 100}},
       "",
       Build::Clean,
       "",
       "<PROFINET_NB_IN>100</PROFINET_NB_IN>"},

      // An empty key: the check reads the row the build reads.
      {"ModbusSlaveIdEmpty",
       4,
       mm,
       {{"Modbus_Read", 2, "Slave_ID", ""}},
       "Error row 2!! [Modbus Read] Slave ID must be between 1 and 247",
       Build::Stops,
       "Slave_ID"},
      {"ModbusSlaveIdBlankOn25",
       25,
       mm,
       {{"Modbus_Write", 1, "Slave_ID", " "}},
       "Error row 1!! [Modbus Write] Slave ID must be between 0 and 247",
       Build::Stops,
       "Slave_ID"},
      {"ModbusTcpIpAddressEmpty",
       11,
       "ModbusTCPM_SetAccess.xml",
       {{"Modbus_Read", 1, "IP_Address", ""}},
       "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address",
       Build::Stops,
       "IP_Address"},
      {"J1939SendPgnEmpty",
       6,
       "J1939_Send_Frames.xml",
       {{"", 1, "PGN", ""}},
       "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF",
       Build::Stops,
       "PGN"},
      {"J1939SendPgnEmptyOn32",
       32,
       "J1939_Send_Frames.xml",
       {{"", 2, "PGN", ""}},
       "Error in row 2!! PGN must be between 0x00000 and 0x1FFFF",
       Build::Stops,
       "PGN"},
      {"NmeaSendPgnEmpty",
       28,
       "NMEA_Send_Frames.xml",
       {{"", 1, "PGN", ""}},
       "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF",
       Build::Stops,
       "PGN"},
      {"J1939ReceivePgnEmptyBeforeARow",
       6,
       "J1939_Rec_Frames.xml",
       {{"", 1, "PGN", ""}},
       "Error in row 1!! PGN must be between 0x0000 and 0xFFFF",
       Build::Warns,
       kCheckFailure + "Error in row 1"},
      {"SdoServerIndexEmpty",
       8,
       "SDO_Server_CANopen.xml",
       {{"SDO_Read", 1, "Index", ""}},
       "Error row 1!! [SDO in Read] Index must be between 0x2000 and 0x7FFF",
       Build::Stops,
       "Index"},
      {"SdoClientIndexEmpty",
       24,
       "SDO_Client_CANopen.xml",
       {{"SDO_Write", 1, "Index", ""}},
       "Error row 1!! [SDO Write] Index must be between 0x1000 and 0xFFFF",
       Build::Stops,
       "Index"},
      {"SdoClientDeviceIdEmpty",
       8,
       "SDO_Client_CANopen.xml",
       {{"SDO_Write", 1, "Device_ID", ""}},
       "Error row 1!! [SDO Write] Device ID must be between 1 and 127",
       Build::Stops,
       "Device_ID"},
      {"PdoCobIdEmpty",
       8,
       "PDO_CANopen.xml",
       {{"Transmit_PDO", 1, "COB-ID", ""}},
       "Error row 1!! [Transmit PDO] COB-ID must be between 0x000 and 0x7FF",
       Build::Stops,
       "COB-ID"},
      {"DeviceNetIdEmpty", 1, "DNETM_Net.xml", {{"", 2, "ID", ""}}, "Error in row 2!!", Build::Stops, "ID"},
      // A key the rules let pass: a disabled SNMP row with no community still ends the editor's table.
      {"SnmpDisabledRowWithoutCommunity",
       34,
       "SNMP_Trap.xml",
       {{"SNMP_Trap_Read", 1, "Enable", "N"}, {"SNMP_Trap_Read", 1, "Community_Name", ""}},
       "Row 1 of SNMP_Trap_Read has an empty Community_Name",
       Build::Warns,
       kCheckFailure + "Row 1 of SNMP_Trap_Read has an empty Community_Name"},

      // The customer edition 2004 builds the access table as 4 does: the check reads it too.
      {"Product2004SlaveIdNotANumber",
       2004,
       mm,
       {{"Modbus_Read", 1, "Slave_ID", "abc"}},
       "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247",
       Build::Stops,
       "abc"},
      {"Product2004NPointTooLarge",
       2004,
       mm,
       {{"Modbus_Read", 1, "NPoint", "126"}},
       "Error row 1!! [Modbus Read] NPoint must be between 1 and 125",
       Build::Warns,
       kCheckFailure},

      // A read running past the last Modbus address passes the editor's rules and warns in the build.
      {"ModbusReadPastTheLastAddress",
       4,
       mm,
       {{"Modbus_Read", 1, "Address", "65530"}},
       "",
       Build::Warns,
       "Modbus_Read row 1: Address 65530 plus NPoint 10 runs past 65535"},
      {"ModbusReadUpToTheLastAddress", 18, mm, {{"Modbus_Read", 1, "Address", "65526"}}, "", Build::Clean, ""},
      {"ModbusTcpReadPastTheLastAddress",
       19,
       "ModbusTCPM_SetAccess.xml",
       {{"Modbus_Read", 2, "Address", "65535"}},
       "",
       Build::Warns,
       "Modbus_Read row 2: Address 65535 plus NPoint 12 runs past 65535"},
  };
}

INSTANTIATE_TEST_SUITE_P(Tables, CheckAndBuildAgree, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// Every product, every table file of its project that the fixtures hold (with the frame file an
// info file belongs to), every attribute of the first rows emptied or made a word: whenever the
// build stops on the file, the check fails on it.
TEST(CheckAndBuildAgreeSweep, WhatTheBuildRefusesFailsTheCheck) {
  const gs::app::LangTable texts;
  auto image = std::make_unique<gs::image::ParameterImage>();
  for (const auto& product : gs::app::catalog())
    for (const auto& row : gs::tables::project_file_rows()) {
      const std::string name(row.name());
      if (!row.has(product.device_type) || !row.schema || !fs::exists(kWritten / name)) continue;
      gs::test::TempDir dir;
      for (const char* frames : {"CAN_Rec_Frames.xml", "CAN_Send_Frames.xml"})
        if (name.find("Info") != std::string::npos) fs::copy_file(kWritten / frames, dir / frames);
      const auto files = gs::tables::Set_Files(product.device_type, dir.path());
      gs::util::XmlDocument doc;
      ASSERT_TRUE(doc.load_file(kWritten / name).ok());
      for (const auto& section : row.schema().sections) {
        auto holder = section.name.empty() ? doc.root() : doc.root().child(std::string(section.name).c_str());
        int r = 0;
        for (auto element = holder.first_child(); element && r < 2; element = element.next_sibling()) {
          if (element.type() != pugi::node_element) continue;
          ++r;
          for (const auto& column : section.columns)
            for (const char* value : {"", "abc"}) {
              auto attr = element.attribute(std::string(column.attribute).c_str());
              if (!attr) continue;
              const std::string kept = attr.value();
              attr.set_value(value);
              ASSERT_EQ(doc.save_file(dir / name), "");
              attr.set_value(kept.c_str());
              const auto built = gs::image::Build_Bank_Image(*image, product.device_type, files);
              if (built.status != gs::image::BuildOutcome::Status::Stopped ||
                  built.error.text.find(name) == std::string::npos)
                continue;
              bool failed = false;
              for (const auto& f : gs::project::check_project(product, dir.path(), texts))
                failed = failed || f.file_name == name;
              EXPECT_TRUE(failed) << "product " << product.device_type << ", " << name << " " << section.name << " row "
                                  << r << ", " << column.attribute << "=\"" << value << "\": the build stops ("
                                  << built.error.text << ") and the check passes";
            }
        }
      }
    }
}

}  // namespace
