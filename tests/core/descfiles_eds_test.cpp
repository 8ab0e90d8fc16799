/*
 * Tests the EDS writer of the CANopen products. PDO_CANopen.xml and SDO_Server_CANopen.xml are
 * written into a temporary directory and read with read_eds_content, or with
 * read_project_eds_content, which also runs the project check. Objects that are both read and
 * written are merged with merge_read_write, and eds_lines turns the content into lines for a
 * product number and a clock. A helper cuts one bracketed section out of those lines, so each test
 * compares only the keys it is about. One test compares the whole encoded file with a stored
 * fixture byte for byte.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/descfiles/description_file.h"
#include "core/descfiles/eds.h"
#include "core/tables/table_registry.h"
#include "test_support.h"

using namespace gs::descfiles;

namespace {

// The fixture root comes from a definition given at build time, so the reference tables and files
// are found wherever the tests run.
const std::filesystem::path kFixtures = std::filesystem::path(GS_FIXTURES_DIR) / "descfiles";

// Only the tables that are given are written, so an empty string leaves that file absent. Both
// paths are passed anyway, and the read must cope with a missing file. The directory lives only
// for this call, and the tests use just the returned result.
EdsRead read_tables(const std::string& pdo_xml, const std::string& sdo_xml) {
  gs::test::TempDir dir;
  if (!pdo_xml.empty()) gs::test::write_bytes(dir / "PDO_CANopen.xml", pdo_xml);
  if (!sdo_xml.empty()) gs::test::write_bytes(dir / "SDO_Server_CANopen.xml", sdo_xml);
  return read_eds_content(dir / "PDO_CANopen.xml", dir / "SDO_Server_CANopen.xml");
}

// Wraps read rows and write rows in the two pages of the SDO server table. Either may be empty,
// which gives an empty page.
std::string sdo_table(const std::string& read_rows, const std::string& write_rows) {
  return "<EtherNetIP_to_SDO_CANopen><SDO_Read>" + read_rows + "</SDO_Read><SDO_Write>" + write_rows +
         "</SDO_Write></EtherNetIP_to_SDO_CANopen>";
}

// The lines of one section, from its name to the line before the next empty line.
std::vector<std::string> section(const std::vector<std::string>& lines, const std::string& name) {
  // A section is matched by its exact bracketed header, and an absent section gives an empty
  // vector, which several tests check for. The result starts with the header itself, so at(1) is
  // the first key line. The last section runs to the end of the lines when no empty line follows
  // it.
  auto at = std::find(lines.begin(), lines.end(), "[" + name + "]");
  if (at == lines.end()) return {};
  auto end = std::find(at, lines.end(), "");
  return {at, end};
}

using Lines = std::vector<std::string>;

// A realistic project (two receive PDOs, one transmit PDO, SDO objects in both tables with an
// unsorted, a non-zero-based and a hexadecimal sub-index) gives the data sheet line by line.
TEST(EdsFile, RealisticProjectLineByLine) {
  // The fixture tables hold the realistic project. merge_read_write must return nothing, meaning
  // no object was refused, before the lines are built. The clock is fixed so that the time and
  // date lines equal those of the stored EDS.
  auto read = read_eds_content(kFixtures / "canopen" / "PDO_CANopen.xml",
                               kFixtures / "canopen" / "SDO_Server_CANopen.xml");
  ASSERT_EQ(read.error, "");
  ASSERT_FALSE(merge_read_write(read.content));
  const auto bytes = description_file_bytes(eds_lines(33, read.content, EdsClock{2026, 3, 4, 15, 7}));
  EXPECT_EQ(bytes, gs::test::read_bytes(kFixtures / "canopen-33.eds"));
}

TEST(EdsFile, EmptyProjectHasOnlyTheFixedObjects) {
  // With neither table present, the read still reports no error and yields no PDO and no
  // manufacturer object.
  const auto read = read_tables("", "");
  ASSERT_EQ(read.error, "");
  const auto lines = eds_lines(8, read.content, EdsClock{});
  EXPECT_EQ(section(lines, "DeviceInfo").back(), "NrOfTXPDO=0");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "NrOfRXPDO=0"), lines.end());
  // Only the eight fixed optional objects remain, numbered 1 to 8.
  EXPECT_EQ(section(lines, "OptionalObjects"),
            (Lines{"[OptionalObjects]", "SupportedObjects=8", "1=0x1005", "2=0x1006", "3=0x1008", "4=0x1014",
                   "5=0x1016", "6=0x1017", "7=0x1029", "8=0x1280"}));
  EXPECT_EQ(section(lines, "ManufacturerObjects"), (Lines{"[ManufacturerObjects]", "SupportedObjects=0"}));
  EXPECT_EQ(section(lines, "1280sub3").back(), "PDOMapping=0");
  EXPECT_EQ(lines.back(), "PDOMapping=0");
  // [1280sub3] standing sixth from the end makes it the last section, six lines long, with no
  // empty line after its PDOMapping line.
  EXPECT_EQ(*(lines.end() - 6), "[1280sub3]");
}

TEST(EdsFile, ProductTexts) {
  struct Case {
    int device_type;
    std::string file_name, description, order_code;
  };
  // Products 8, 24 and 34 share the PROFINET file name and description, and 24 differs only in its
  // order code; product 33 has texts of its own. The texts are checked with empty content.
  for (const auto& c : {Case{8, "PROFINET_CANopen.eds", "Converter PROFINET / CANopen", "GW-QAI"},
                        Case{24, "PROFINET_CANopen.eds", "Converter PROFINET / CANopen", "GW-QAY"},
                        Case{33, "CANopen_SNMP_Agent.eds", "Converter CANopen / SNMP Agent", "GW-QBH"},
                        Case{34, "PROFINET_CANopen.eds", "Converter PROFINET / CANopen", "GW-QAI"}}) {
    const auto lines = eds_lines(c.device_type, {}, EdsClock{});
    const auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
    EXPECT_TRUE(has("FileName=" + c.file_name)) << c.device_type;
    EXPECT_TRUE(has("Description=" + c.description)) << c.device_type;
    EXPECT_TRUE(has("ProductName=" + c.description)) << c.device_type;
    EXPECT_TRUE(has("OrderCode=" + c.order_code)) << c.device_type;
  }
}

TEST(EdsFile, OneReceivePdoOfTwoBytes) {
  // A single receive PDO with COB-ID 0x201 that carries two bytes.
  const auto read = read_tables(
      "<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID=\"0x201\" Dimension=\"2\"/></Receive_PDO>"
      "<Transmit_PDO/></EtherNetIP_to_SDO_CANopen>",
      "");
  const auto lines = eds_lines(8, read.content, EdsClock{});
  // The COB-ID is written in hexadecimal, padded to eight digits.
  EXPECT_EQ(section(lines, "1400sub1").at(5), "DefaultValue=0x00000201");
  EXPECT_EQ(section(lines, "1600").at(1), "SubNumber=3");
  // The mapping entries follow the CANopen layout of index, sub-index and bit length. 0x70000108
  // maps object 0x7000, sub 1, with 8 bits, and the second byte is sub 2. SubNumber=3 counts sub 0
  // and these two entries.
  EXPECT_EQ(section(lines, "1600sub1").at(5), "DefaultValue=0x70000108");
  EXPECT_EQ(section(lines, "1600sub2").at(5), "DefaultValue=0x70000208");
  EXPECT_EQ(section(lines, "7000sub1").at(1), "ParameterName=b1");
  EXPECT_EQ(section(lines, "7000sub2").at(1), "ParameterName=b2");
  EXPECT_TRUE(section(lines, "7000sub3").empty());
}

// PDO attributes that are missing or no number take 0 (COB-ID) and 8 (Dimension); a Dimension
// outside what a PDO can carry is held to 0..8; only the first 30 rows of a direction count.
TEST(EdsFile, PdoDefaultsBoundsAndRowLimit) {
  std::string receive;
  // 32 receive rows, two more than the 30 that count. The COB-IDs are written in decimal, from 512
  // onward.
  for (int i = 0; i < 32; ++i) receive += "<row COB-ID=\"" + std::to_string(0x200 + i) + "\" Dimension=\"1\"/>";
  // The three transmit rows test the fallbacks. The empty row takes COB-ID 0 and Dimension 8. The
  // second has a COB-ID that is no number and a Dimension held to 8. The third has a Dimension
  // held to 0.
  const auto read = read_tables(
      "<EtherNetIP_to_SDO_CANopen><Receive_PDO>" + receive +
          "</Receive_PDO><Transmit_PDO><row/><row COB-ID=\"x\" Dimension=\"40000000\"/>"
          "<row COB-ID=\"0x7FF\" Dimension=\"-3\"/></Transmit_PDO></EtherNetIP_to_SDO_CANopen>",
      "");
  ASSERT_EQ(read.content.receive.size(), 30u);
  ASSERT_EQ(read.content.transmit.size(), 3u);
  const auto lines = eds_lines(8, read.content, EdsClock{});
  // 8 fixed objects plus three per PDO (communication, mapping, data) for 30 receive and 3
  // transmit PDOs give 8 + 3 × 33 = 107. The last of them is 0x7052, the data object of the third
  // transmit PDO.
  EXPECT_EQ(section(lines, "OptionalObjects").at(1), "SupportedObjects=107");
  EXPECT_EQ(section(lines, "OptionalObjects").back(), "107=0x7052");
  // The data object of the 30th receive PDO is 0x701D, that is 0x7000 plus 29.
  EXPECT_EQ(section(lines, "701D").at(2), "ParameterName=RPDO30");
  EXPECT_EQ(section(lines, "701Dsub1").at(1), "ParameterName=av1");
  EXPECT_EQ(section(lines, "1800sub1").at(5), "DefaultValue=0x00000000");
  // The empty row's Dimension falls back to 8, so eight mapping entries plus sub 0 make
  // SubNumber=9.
  EXPECT_EQ(section(lines, "1A00").at(1), "SubNumber=9");
  // Dimension 40000000 is held to 8, so the second transmit PDO maps 0x7051 sub 8 with 8 bits and
  // has no ninth entry.
  EXPECT_EQ(section(lines, "1A01sub8").at(5), "DefaultValue=0x70510808");
  EXPECT_TRUE(section(lines, "1A01sub9").empty());
  // Dimension -3 is held to 0, so the data object keeps only sub 0, a read-write count of zero.
  EXPECT_EQ(section(lines, "7052").at(1), "SubNumber=1");
  EXPECT_EQ(section(lines, "7052sub0").at(4), "AccessType=rw");
  EXPECT_EQ(section(lines, "7052sub0").at(5), "DefaultValue=0x00");
}

TEST(EdsFile, ManufacturerObjectsSortedBySubIndex) {
  {
    // Sub-index 1 is read with two bytes and sub-index 0 is written with four. The written sub 0
    // is an ordinary variable, not a count, so SubNumber is 2 and no "Largest Sub-Index" entry is
    // made. NByte 2 and 4 give the CANopen types 0x0006 and 0x0007 (unsigned 16 and 32 bits), with
    // limits as wide as the type. Read rows become ro and write rows rw.
    const auto read = read_tables("", sdo_table("<row Index=\"0x2000\" SubIndex=\"1\" NByte=\"2\"/>",
                                                "<row Index=\"0x2000\" SubIndex=\"0\" NByte=\"4\"/>"));
    const auto lines = eds_lines(8, read.content, EdsClock{});
    EXPECT_EQ(section(lines, "2000"), (Lines{"[2000]", "SubNumber=2", "ParameterName=App Vars", "ObjectType=0x9"}));
    EXPECT_EQ(section(lines, "2000sub0"), (Lines{"[2000sub0]", "ParameterName=Application Variable", "ObjectType=0x7",
                                                 "DataType=0x0007", "LowLimit=0x00000000", "HighLimit=0xFFFFFFFF",
                                                 "DefaultValue=0x00000000", "AccessType=rw", "PDOMapping=0"}));
    EXPECT_EQ(section(lines, "2000sub1"),
              (Lines{"[2000sub1]", "ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0006",
                     "LowLimit=0x0000", "HighLimit=0xFFFF", "DefaultValue=0x0000", "AccessType=ro", "PDOMapping=0"}));
    // Sub 0 comes before sub 1, although its row is on the later page.
    EXPECT_LT(std::find(lines.begin(), lines.end(), "[2000sub0]"), std::find(lines.begin(), lines.end(), "[2000sub1]"));
  }
  {
    // The rows come in the order 3, 1, with no sub-index 0. A count entry is added as sub 0, with
    // the highest sub-index, 3, as its default. SubNumber=3 counts it together with the two
    // variables.
    const auto read = read_tables("", sdo_table("<row Index=\"0x2100\" SubIndex=\"3\" NByte=\"1\"/>"
                                                "<row Index=\"0x2100\" SubIndex=\"1\" NByte=\"1\"/>",
                                                ""));
    const auto lines = eds_lines(8, read.content, EdsClock{});
    EXPECT_EQ(section(lines, "2100").at(1), "SubNumber=3");
    EXPECT_EQ(section(lines, "2100sub0"),
              (Lines{"[2100sub0]", "ParameterName=Largest Sub-Index supported", "ObjectType=0x7", "DataType=0x0005",
                     "AccessType=ro", "DefaultValue=0x03", "PDOMapping=0"}));
    // The sections are ordered 0, 1, 3 whatever the row order.
    const auto sub1 = std::find(lines.begin(), lines.end(), "[2100sub1]");
    EXPECT_LT(std::find(lines.begin(), lines.end(), "[2100sub0]"), sub1);
    EXPECT_LT(sub1, std::find(lines.begin(), lines.end(), "[2100sub3]"));
    // NByte 1 gives the unsigned 8-bit type 0x0005.
    EXPECT_EQ(section(lines, "2100sub3").at(3), "DataType=0x0005");
  }
}

// The same sub-index on SDO_Read and SDO_Write is one object read and written: one sub-entry,
// AccessType "rw", when both rows have one NByte. Two sizes, or a sub-index twice on one page,
// cannot be one section: refused, naming the object and both rows.
TEST(EdsFile, ReadAndWrittenSubIndexIsMergedOrRefused) {
  struct Case {
    const char* name;
    std::string read_rows, write_rows, message;
  };
  const std::string tail = " No EDS file was written.";
  // Rows are numbered from 1 within each page. In the first case the write row's Index 8192 and
  // SubIndex 0x01 are the decimal and hexadecimal forms of 0x2000 and 1, so they match the read
  // row by value.
  const std::vector<Case> cases = {
      {"read and written, one size",
       "<row Index=\"0x2000\" SubIndex=\"1\" NByte=\"2\"/><row Index=\"0x2001\" SubIndex=\"1\" NByte=\"2\"/>",
       "<row Index=\"8192\" SubIndex=\"0x01\" NByte=\"2\"/>", ""},
      {"read and written, two sizes", "<row Index=\"0x2000\" SubIndex=\"1\" NByte=\"2\"/>",
       "<row Index=\"0x2001\" SubIndex=\"0\" NByte=\"1\"/><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"4\"/>",
       "SDO_Server_CANopen.xml: The object 0x2000 has the SubIndex 1 with NByte 2 on SDO_Read row 1 and NByte 4 on "
       "SDO_Write row 2; an object that is read and written has one size." +
           tail},
      {"twice on the read page",
       "<row Index=\"0x2001\" SubIndex=\"7\" NByte=\"1\"/><row Index=\"0x2001\" SubIndex=\"3\" NByte=\"1\"/>"
       "<row Index=\"0x2001\" SubIndex=\"7\" NByte=\"1\"/>",
       "",
       "SDO_Server_CANopen.xml: The object 0x2001 has the SubIndex 7 twice (SDO_Read row 1 and SDO_Read row 3); a "
       "page defines each sub-index of an object once." +
           tail},
      {"twice on the write page after a read", "<row Index=\"0x2001\" SubIndex=\"7\" NByte=\"1\"/>",
       "<row Index=\"0x2001\" SubIndex=\"7\" NByte=\"1\"/><row Index=\"0x2001\" SubIndex=\"7\" NByte=\"1\"/>",
       "SDO_Server_CANopen.xml: The object 0x2001 has the SubIndex 7 twice (SDO_Write row 1 and SDO_Write row 2); a "
       "page defines each sub-index of an object once." +
           tail},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = read_tables("", sdo_table(c.read_rows, c.write_rows));
    ASSERT_EQ(read.error, "");
    // merge_read_write returns a message only when it refuses; value_or turns success into an
    // empty text for the comparison.
    EXPECT_EQ(merge_read_write(read.content).value_or(""), c.message);
  }
  // The merged object: sub 0 (the count, sub-index 1 being the lowest) and one sub 1 that is rw.
  auto read = read_tables("", sdo_table(cases[0].read_rows, cases[0].write_rows));
  ASSERT_FALSE(merge_read_write(read.content));
  const auto lines = eds_lines(8, read.content, EdsClock{});
  EXPECT_EQ(section(lines, "2000"), (Lines{"[2000]", "SubNumber=2", "ParameterName=App Vars", "ObjectType=0x9"}));
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "[2000sub1]"), 1);
  EXPECT_EQ(section(lines, "2000sub1"),
            (Lines{"[2000sub1]", "ParameterName=Application Variable", "ObjectType=0x7", "DataType=0x0006",
                   "LowLimit=0x0000", "HighLimit=0xFFFF", "DefaultValue=0x0000", "AccessType=rw", "PDOMapping=0"}));
  // 0x2001 sub 1 is only read, so it stays ro beside the merged object.
  EXPECT_EQ(section(lines, "2001sub1").at(7), "AccessType=ro");
}

// The step refuses what the project check refuses, with the editor's message: no section for an
// index beyond 16 bits or a sub-index of -1, no COB-ID of 2^32 written as 0.
TEST(EdsFile, TablesTheCheckRefusesAreRefused) {
  // The address and mnemonic attributes that the project check reads on a server row.
  const std::string b = " Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"2\" Address_B4=\"3\" Mnemonic=\"\"";
  auto server = [&](const std::string& index, const std::string& sub, const std::string& nbyte) {
    return "<row Index=\"" + index + "\" SubIndex=\"" + sub + "\" NByte=\"" + nbyte + "\"" + b + "/>";
  };
  // A receive PDO row with every attribute the check reads, mapping one byte.
  auto pdo = [](const std::string& cob) {
    return "<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID=\"" + cob +
           "\" Dimension=\"1\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Address_B5=\"\" "
           "Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" TimeOut=\"0\" Mnemonic=\"\"/></Receive_PDO>"
           "<Transmit_PDO/></EtherNetIP_to_SDO_CANopen>";
  };
  struct Case {
    const char* name;
    std::string pdo_xml, sdo_xml, error;
  };
  // A check failure names the file, then "does not pass its check", then the editor's row and page
  // message. The merge refusal keeps its own wording, and every refusal ends with the same closing
  // sentence.
  const std::vector<Case> cases = {
      {"valid tables, one object read and written", pdo("0x201"),
       sdo_table(server("0x2000", "1", "2"), server("0x2000", "1", "2")), ""},
      {"index beyond 16 bits", "", sdo_table(server("0x12345", "0", "1"), ""),
       "SDO_Server_CANopen.xml does not pass its check: Error row 1!! [SDO in Read] Index must be between 0x2000 and "
       "0x7FFF. No EDS file was written."},
      {"sub-index -1", "", sdo_table("", server("0x2000", "-1", "1")),
       "SDO_Server_CANopen.xml does not pass its check: Error row 1!! [SDO in Write] SubIndex must be between 0x00 "
       "and 0xFF. No EDS file was written."},
      {"COB-ID of 2^32", pdo("4294967296"), "",
       "PDO_CANopen.xml does not pass its check: Error row 1!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF. "
       "No EDS file was written."},
      {"read and written with two sizes", "", sdo_table(server("0x2000", "1", "2"), server("0x2000", "1", "4")),
       "SDO_Server_CANopen.xml: The object 0x2000 has the SubIndex 1 with NByte 2 on SDO_Read row 1 and NByte 4 on "
       "SDO_Write row 1; an object that is read and written has one size. No EDS file was written."},
  };
  const gs::app::LangTable texts;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gs::test::TempDir dir;
    if (!c.pdo_xml.empty()) gs::test::write_bytes(dir / "PDO_CANopen.xml", c.pdo_xml);
    if (!c.sdo_xml.empty()) gs::test::write_bytes(dir / "SDO_Server_CANopen.xml", c.sdo_xml);
    // Each CANopen product gets its table files from Set_Files, and all must give the same result.
    for (int device_type : {8, 24, 33}) {
      const auto read = read_project_eds_content(*gs::app::find_product(device_type),
                                                 gs::tables::Set_Files(device_type, dir.path()), texts);
      EXPECT_EQ(read.error, c.error) << device_type;
      // When the tables pass, the project read has already merged the read and written sub-index
      // into one entry that is not read-only. read_eds_content leaves that merge to
      // merge_read_write.
      if (c.error.empty()) {
        EXPECT_EQ(read.content.receive.size(), 1u);
        ASSERT_EQ(read.content.objects.size(), 1u);
        ASSERT_EQ(read.content.objects[0].entries.size(), 1u);
        EXPECT_FALSE(read.content.objects[0].entries[0].read_only);
      }
    }
  }
}

TEST(EdsFile, TableThatIsNotWellFormedIsReported) {
  const auto pdo = read_tables("<EtherNetIP_to_SDO_CANopen><Receive_PDO>", "");
  EXPECT_EQ(pdo.error.rfind("PDO_CANopen.xml cannot be read: it is not well-formed XML (line 1", 0), 0u) << pdo.error;
  // An unclosed row element makes the SDO table unreadable as well.
  const auto sdo = read_tables("", "<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index=\"1\"></SDO_Read>");
  EXPECT_EQ(sdo.error.rfind("SDO_Server_CANopen.xml cannot be read:", 0), 0u) << sdo.error;
}

TEST(EdsFile, TwelveHourTimeAndDate) {
  struct Case {
    int hour, minute;
    std::string time;
  };
  // Hour 0 reads as 12 AM and hour 12 as 12 PM; other hours are taken modulo 12. Hours and minutes
  // are padded to two digits.
  for (const auto& c : {Case{12, 30, "12:30PM"}, Case{0, 5, "12:05AM"}, Case{15, 7, "03:07PM"}, Case{11, 59, "11:59AM"},
                        Case{23, 0, "11:00PM"}, Case{1, 0, "01:00AM"}})
    EXPECT_EQ(eds_time(EdsClock{2026, 1, 1, c.hour, c.minute}), c.time) << c.hour << ":" << c.minute;
  // The date is written month-day-year with dashes, and the month and day have two digits.
  EXPECT_EQ(eds_date(EdsClock{2026, 3, 4, 0, 0}), "03-04-2026");
  EXPECT_EQ(eds_date(EdsClock{2026, 12, 31, 0, 0}), "12-31-2026");
}

}  // namespace
