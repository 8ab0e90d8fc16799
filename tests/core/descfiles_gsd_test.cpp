/*
 * Tests the GSD writer of the PROFIBUS products. read_gsd_lengths reads the input and output
 * lengths from ParGen.xml and reports a status with a message. gsd_lines turns a product number
 * and those lengths into the lines of the description file, and description_file_bytes encodes
 * them. Helpers write a ParGen into a temporary directory, pick the module and slot lines after
 * their banner, and look up single key values, so each test checks one part of the output. One
 * test compares a whole file with a fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/app/lang_table.h"
#include "core/descfiles/description_file.h"
#include "core/descfiles/gsd.h"
#include "test_support.h"

using namespace gs::descfiles;
using Lines = std::vector<std::string>;

namespace {

const std::filesystem::path kFixtures = std::filesystem::path(GS_FIXTURES_DIR) / "descfiles";

// The directory lives only for this call, and a fresh text table is used each time.
GsdRead read_pargen(int device_type, const std::string& xml) {
  gs::test::TempDir dir;
  gs::test::write_bytes(dir / "ParGen.xml", xml);
  return read_gsd_lengths(device_type, dir / "ParGen.xml", gs::app::LangTable());
}

// Slave ID 10 and the two lengths are passed as raw text, so tests can pass malformed numbers.
std::string pargen(const std::string& nb_in, const std::string& nb_out) {
  return "<ParGen><PROFIBUS_SLAVE_ID_DEV>10</PROFIBUS_SLAVE_ID_DEV><PROFIBUS_SLAVE_NB_IN>" + nb_in +
         "</PROFIBUS_SLAVE_NB_IN><PROFIBUS_SLAVE_NB_OUT>" + nb_out + "</PROFIBUS_SLAVE_NB_OUT></ParGen>";
}

// The lines after the "Module-Definition-List" banner, without the empty lines.
Lines modules_and_slots(const Lines& lines) {
  // Skips the banner and the rule line after it, then keeps every later non-empty line to the end.
  // With no banner the list is empty.
  auto at = std::find_if(lines.begin(), lines.end(),
                         [](const std::string& l) { return l.rfind(";==== Module-Definition-List ", 0) == 0; });
  Lines out;
  if (at == lines.end()) return out;
  for (auto it = at + 2; it != lines.end(); ++it)
    if (!it->empty()) out.push_back(*it);
  return out;
}

std::string value_of(const Lines& lines, const std::string& key) {
  for (const auto& l : lines)
    if (l.rfind(key + "=", 0) == 0) return l.substr(key.size() + 1);
  return "<none>";
}

// A project of product 23 with the default lengths gives the description line by line.
TEST(GsdFile, RealisticProjectLineByLine) {
  // The lengths must read Ok before the lines are built; on failure the message text is printed.
  const auto read = read_gsd_lengths(23, kFixtures / "profibus" / "ParGen.xml", gs::app::LangTable());
  ASSERT_EQ(read.status, GsdRead::Status::Ok) << read.message.text;
  EXPECT_EQ(description_file_bytes(gsd_lines(23, read.lengths)), gs::test::read_bytes(kFixtures / "profibus-23.gsd"));
}

// Every framed comment line and banner has the width its kind asks for.
TEST(GsdFile, CommentFraming) {
  for (int device_type : {3, 23}) {
    const auto lines = gsd_lines(device_type, {});
    for (std::size_t i = 1; i < 25; ++i) {
      if (lines[i].empty()) break;
      EXPECT_EQ(lines[i].size(), 85u) << device_type << ": " << lines[i];
    }
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
      if (lines[i].rfind(";==== ", 0) != 0) continue;  // a title line, between its two rules
      const auto& title = lines[i];
      const std::size_t width = title.find("Prm-Text-Def-List") != std::string::npos ? 85
                                : title.find("Ext-User-Prm-Data") != std::string::npos ||
                                        title.find("General DP Keywords") != std::string::npos
                                    ? 86
                                    : 79;
      EXPECT_EQ(title.size(), width) << title;
      // The rules above and below a title are identical: a semicolon followed by equals signs up
      // to the title's width.
      EXPECT_EQ(lines[i - 1], ";" + std::string(width - 1, '=')) << title;
      EXPECT_EQ(lines[i + 1], lines[i - 1]) << title;
    }
  }
  // Product 3's header frame starts with a semicolon, 21 asterisks and a blank.
  EXPECT_EQ(gsd_lines(3, {})[1].substr(0, 23), ";********************* ");
}

TEST(GsdFile, ModulesAndSlots) {
  struct Case {
    int in, out;
    Lines expected;
  };
  // A module carries at most 64 bytes, and its second identifier byte is the length minus one. 244
  // bytes are 64 + 64 + 64 + 52, so three modules show 0x3F and the fourth 0x33. 65 bytes are 64 +
  // 1, so the last shows 0x00, and 10 output bytes give 0x09. Inputs use 0x42 and outputs 0x82.
  // Modules are numbered from 1 across both directions, and each slot holds the module with its
  // own number.
  const std::vector<Case> cases = {
      {244,
       244,
       {"Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01",
        "1",
        "EndModule",
        "Module=\"DI  (PORT2)    \" 0x42,0x3F,0x00,0x02",
        "2",
        "EndModule",
        "Module=\"DI  (PORT3)    \" 0x42,0x3F,0x00,0x03",
        "3",
        "EndModule",
        "Module=\"DI  (PORT4)    \" 0x42,0x33,0x00,0x04",
        "4",
        "EndModule",
        "Module=\"DO  (PORT5)    \" 0x82,0x3F,0x00,0x05",
        "5",
        "EndModule",
        "Module=\"DO  (PORT6)    \" 0x82,0x3F,0x00,0x06",
        "6",
        "EndModule",
        "Module=\"DO  (PORT7)    \" 0x82,0x3F,0x00,0x07",
        "7",
        "EndModule",
        "Module=\"DO  (PORT8)    \" 0x82,0x33,0x00,0x08",
        "8",
        "EndModule",
        "SlotDefinition",
        "Slot(1) = \"Slot 1\" 1 1",
        "Slot(2) = \"Slot 2\" 2 2",
        "Slot(3) = \"Slot 3\" 3 3",
        "Slot(4) = \"Slot 4\" 4 4",
        "Slot(5) = \"Slot 5\" 5 5",
        "Slot(6) = \"Slot 6\" 6 6",
        "Slot(7) = \"Slot 7\" 7 7",
        "Slot(8) = \"Slot 8\" 8 8",
        "EndSlotDefinition"}},
      {64,
       0,
       {"Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01", "1", "EndModule", "SlotDefinition",
        "Slot(1) = \"Slot 1\" 1 1", "EndSlotDefinition"}},
      {65,
       0,
       {"Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01", "1", "EndModule",
        "Module=\"DI  (PORT2)    \" 0x42,0x00,0x00,0x02", "2", "EndModule", "SlotDefinition",
        "Slot(1) = \"Slot 1\" 1 1", "Slot(2) = \"Slot 2\" 2 2", "EndSlotDefinition"}},
      {0,
       10,
       {"Module=\"DO  (PORT1)    \" 0x82,0x09,0x00,0x01", "1", "EndModule", "SlotDefinition",
        "Slot(1) = \"Slot 1\" 1 1", "EndSlotDefinition"}},
      {0, 0, {"SlotDefinition", "EndSlotDefinition"}},
  };
  for (const auto& c : cases) {
    const auto lines = gsd_lines(23, {c.in, c.out});
    EXPECT_EQ(modules_and_slots(lines), c.expected) << c.in << "/" << c.out;
    EXPECT_EQ(value_of(lines, "Max_Input_Len"), std::to_string(c.in));
    EXPECT_EQ(value_of(lines, "Max_Output_Len"), std::to_string(c.out));
    // Max_Data_Len is the sum of the two lengths: 488 for 244/244.
    EXPECT_EQ(value_of(lines, "Max_Data_Len"), std::to_string(c.in + c.out));
  }
  // Max_Module counts the modules: eight for 244/244 and none for 0/0.
  EXPECT_EQ(value_of(gsd_lines(23, {244, 244}), "Max_Module"), "8");
  EXPECT_EQ(value_of(gsd_lines(23, {0, 0}), "Max_Module"), "0");
  // The file ends with the slot list and four empty lines.
  const auto bytes = description_file_bytes(gsd_lines(3, {0, 0}));
  // The encoded lines end with CR LF.
  EXPECT_TRUE(bytes.ends_with("SlotDefinition\r\nEndSlotDefinition\r\n\r\n\r\n\r\n\r\n"));
}

// Product 23 describes the gateway's NB_OUT as the master's input, product 3 the other way round;
// a missing length or one that is no whole number counts as 0.
TEST(GsdFile, LengthsFromParGen) {
  struct Case {
    int device_type;
    std::string xml;
    int in, out;
  };
  // "1O" holds a letter O and counts as 0. " 0x10" shows that a leading blank and a hexadecimal
  // prefix are accepted, giving 16, and an XML declaration before the root is read past.
  const std::vector<Case> cases = {
      {3, pargen("10", "20"), 10, 20},
      {23, pargen("10", "20"), 20, 10},
      {3, "<ParGen><PROFIBUS_SLAVE_NB_IN>1O</PROFIBUS_SLAVE_NB_IN></ParGen>", 0, 0},
      {3, "<?xml version=\"1.0\"?><ParGen><PROFIBUS_SLAVE_NB_OUT> 0x10</PROFIBUS_SLAVE_NB_OUT></ParGen>", 0, 16},
  };
  for (const auto& c : cases) {
    const auto read = read_pargen(c.device_type, c.xml);
    ASSERT_EQ(read.status, GsdRead::Status::Ok) << c.xml;
    EXPECT_EQ(read.lengths.in, c.in) << c.xml;
    EXPECT_EQ(read.lengths.out, c.out) << c.xml;
  }
  // For product 3 the read lengths reach gsd_lines unswapped.
  const auto lines = gsd_lines(3, read_pargen(3, pargen("10", "20")).lengths);
  EXPECT_EQ(value_of(lines, "Max_Input_Len"), "10");
  EXPECT_EQ(value_of(lines, "Max_Output_Len"), "20");
}

TEST(GsdFile, ParGenMissingBrokenOrOutOfRange) {
  gs::test::TempDir dir;
  // An absent ParGen.xml has a status of its own, and the message carries its text-table index as
  // well as the text.
  const auto missing = read_gsd_lengths(3, dir / "ParGen.xml", gs::app::LangTable());
  EXPECT_EQ(missing.status, GsdRead::Status::NoParGen);
  EXPECT_EQ(missing.message.index, 336);
  EXPECT_EQ(missing.message.text, "Error! Please set the Set Communication Parameter before to create the GSD file");

  // The unclosed ParGen element makes the file unreadable, and the message starts with the file
  // name and the parser's line.
  const auto broken = read_pargen(3, "<ParGen><PROFIBUS_SLAVE_NB_IN>10</ParGen>");
  EXPECT_EQ(broken.status, GsdRead::Status::Unreadable);
  EXPECT_EQ(broken.message.text.rfind("ParGen.xml (line 1): ", 0), 0u) << broken.message.text;

  // A length the Set Communication check refuses would describe modules no master configures,
  // and a huge one hundreds of thousands of them.
  const auto large = read_pargen(23, pargen("245", "10"));
  // 245 is one above the accepted 0 to 244. The message names ParGen's NB_IN key and quotes the
  // value it holds, even though product 23 describes that length as the master's output.
  EXPECT_EQ(large.status, GsdRead::Status::OutOfRange);
  EXPECT_EQ(large.message.text,
            "Error PROFIBUS Slave!! Number Byte IN must be between 0 and 244 (ParGen.xml holds 245)");
  const auto negative = read_pargen(3, pargen("10", "-1"));
  EXPECT_EQ(negative.message.index, 174);
  // The largest int is refused rather than turned into a huge module list.
  EXPECT_EQ(read_pargen(3, pargen("2147483647", "0")).status, GsdRead::Status::OutOfRange);
}

TEST(GsdFile, FileNameRule) {
  struct Case {
    std::string chosen, file;
  };
  // ".gsd" is appended unless the path already ends in it, in any letter case: "b.Gsd" and
  // "x.gsd.gsd" are kept, while "a.gsd.x" and "plant.gs" get it. Only the end of the whole path
  // counts, so "dir.gsd/plant" gets it too, and ".gsd" alone is kept.
  for (const auto& c :
       {Case{"Plant.GSD", "Plant.GSD"}, Case{"plant", "plant.gsd"}, Case{"a.gsd.x", "a.gsd.x.gsd"},
        Case{"b.Gsd", "b.Gsd"}, Case{"x.gsd.gsd", "x.gsd.gsd"}, Case{"dir.gsd/plant", "dir.gsd/plant.gsd"},
        Case{"plant.gs", "plant.gs.gsd"}, Case{".gsd", ".gsd"}})
    EXPECT_EQ(gsd_file_path(c.chosen), std::filesystem::path(c.file)) << c.chosen;
}

}  // namespace
