/*
 * Tests the SNMP MIB generator. read_mib_objects takes the enabled rows of the read and write
 * tables in SNMP_Trap.xml, mib_lines turns them and a fixed set of lines into a MIB module in the
 * default or SMIv2 dialect, and write_mib puts the lines into a file. objects_of writes XML under
 * the expected file name in a fresh folder and reads it back.
 */
#include <gtest/gtest.h>

#include "core/descfiles/maker_identity.h"
#include "core/descfiles/mib.h"
#include "test_support.h"

using namespace gs::descfiles;

namespace {

MibObjects objects_of(const std::string& xml) {
  gs::test::TempDir dir;
  gs::test::write_bytes(dir / "SNMP_Trap.xml", xml);
  return read_mib_objects(dir / "SNMP_Trap.xml");
}

TEST(MibObjects, EnabledRowsKindsAndNames) {
  // Enable "Y" is case-blind, and a missing Enable drops the row. Type "Int" in any case marks an
  // integer, while "String" or no Type gives an octet string. Four read rows survive, and the one
  // write row is disabled.
  const auto o = objects_of(
      "<SNMP_Trap><SNMP_Trap_Read>"
      "<row Enable=\"Y\" Type=\"Int\" Description=\"temp1\"/>"
      "<row Enable=\"N\" Type=\"Int\" Description=\"off1\"/>"
      "<row Enable=\"y\" Type=\"String\" Description=\"name2\"/>"
      "<row Type=\"Int\" Description=\"noenable\"/>"
      "<row Enable=\"Y\" Type=\"INT\" Description=\"\"/>"
      "<row Enable=\"Y\"/>"
      "</SNMP_Trap_Read><SNMP_Trap_Write><row Enable=\"N\" Description=\"w\"/></SNMP_Trap_Write></SNMP_Trap>");
  ASSERT_EQ(o.read.size(), 4u);
  EXPECT_EQ(o.read[0].description, "temp1");
  EXPECT_TRUE(o.read[0].integer);
  EXPECT_FALSE(o.read[1].integer);
  EXPECT_TRUE(o.read[2].integer);
  EXPECT_EQ(o.read[2].description, "");
  EXPECT_FALSE(o.read[3].integer);  // no Type: octet string
  EXPECT_TRUE(o.write.empty());

  // Read objects are numbered by position from 1. An empty description takes the name bufferinval
  // plus its number. Read objects 3 and 4 also appear as trapval notifications under trapsval.
  const auto lines = mib_lines(o);
  const auto has = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l) != lines.end(); };
  EXPECT_TRUE(
      has("temp1 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"temp1\" "
          "::= { bufferinval 1 }"));
  EXPECT_TRUE(
      has("name2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION "
          "\"name2\" ::= { bufferinval 2 }"));
  EXPECT_TRUE(
      has("bufferinval3 OBJECT-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"\" "
          "::= { bufferinval 3 }"));
  EXPECT_TRUE(
      has("trapval3 NOTIFICATION-TYPE SYNTAX INTEGER MAX-ACCESS read-only STATUS current DESCRIPTION \"\" "
          "::= { trapsval 3 }"));
  EXPECT_TRUE(
      has("trapval4 NOTIFICATION-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current "
          "DESCRIPTION \"\" ::= { trapsval 4 }"));
  // A disabled row leaves no trace in any line.
  for (const auto& l : lines) EXPECT_EQ(l.find("off1"), std::string::npos) << l;
  // An empty write table: the bufferoutval line is followed directly by the traps line.
  const auto at = std::find(lines.begin(), lines.end(), " bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }");
  ASSERT_NE(at, lines.end());
  EXPECT_EQ(*(at + 1), "traps OBJECT IDENTIFIER::= { application 2 }");
}

TEST(MibObjects, MissingOrBrokenFileGivesNoObjects) {
  gs::test::TempDir dir;
  // Both a missing file and truncated XML give empty lists rather than an error.
  EXPECT_TRUE(read_mib_objects(dir / "SNMP_Trap.xml").read.empty());
  const auto o = objects_of("<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\"");
  EXPECT_TRUE(o.read.empty());
  EXPECT_TRUE(o.write.empty());
}

TEST(MibObjects, AtMost256PerList) {
  std::string xml = "<SNMP_Trap><SNMP_Trap_Write>";
  // 300 enabled rows are cut to the first 256 of the list.
  for (int i = 0; i < 300; ++i) xml += "<row Enable=\"Y\" Type=\"Int\"/>";
  xml += "</SNMP_Trap_Write></SNMP_Trap>";
  EXPECT_EQ(objects_of(xml).write.size(), 256u);
}

TEST(MibModule, FixedLinesExactly) {
  // The expectations below number lines from 1, hence lines[n - 1].
  const auto lines = mib_lines({});
  ASSERT_EQ(lines.size(), 56u);  // the fixed lines; the three object lists are empty
  const std::pair<int, std::string> expected[] = {
      {1, "GATEWAY DEFINITIONS ::= BEGIN"},
      {3, "       MODULE-IDENTITY,OBJECT-TYPE"},
      {4, "         FROM SNMPv2-SMI"},
      {8, "         FROM RFC1155-SMI;"},
      {9, ""},
      {11, "    LAST-UPDATED \"201701310000Z\""},
      {12, "    ORGANIZATION \"" + std::string(kOrganization) + "\""},
      {14, "\t \"" + std::string(kContactLines[0])},
      {15, "    " + std::string(kContactLines[1])},
      {17, "    email:    " + std::string(kContactEmail) + "\""},
      {19, "\t\"MIB objects for agent module \""},
      {20, "    REVISION     \"201701310000Z\""},
      {22, "\t\"Corrected notification \""},
      {25, "\t\"First draft\""},
      {26, "    ::= { norvia 2 }"},
      {27, "norvia          OBJECT IDENTIFIER ::= { enterprises 32473 }"},
      {31,
       "hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" ::= "
       "{ data 1}"},
      {32,
       "countin  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" ::= "
       "{ data 2}"},
      {33,
       "countout  OBJECT-TYPE SYNTAX INTEGER       MAX-ACCESS read-write STATUS current  DESCRIPTION \"\" ::= "
       "{ data 3}"},
      {35,
       "bufferinblk1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION "
       "\"data block n.1\" ::= { bufferin 1 }"},
      {42,
       "bufferinblk8 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only STATUS current DESCRIPTION "
       "\"data block n.8\" ::= { bufferin 8 }"},
      {43, " bufferinval OBJECT IDENTIFIER::= { bufferin 9 }"},
      {44, "bufferout OBJECT IDENTIFIER::= { data 5 }"},
      {45,
       "bufferoutblk1 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-write STATUS current DESCRIPTION "
       "\"data block n.1\" ::= { bufferout 1 }"},
      {53, " bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }"},
      {54, "traps OBJECT IDENTIFIER::= { application 2 }"},
      {55, " trapsval OBJECT IDENTIFIER::= { traps 1 }"},
      {56, "END"},
  };
  for (const auto& [n, text] : expected) EXPECT_EQ(lines[n - 1], text) << "line " << n;
  // The node name is padded so that "OBJECT" starts at column 16.
  EXPECT_EQ(lines[27 - 1].find("OBJECT"), 16u);  // the node name padded to 16 characters
}

TEST(MibModule, WrittenInWindows1252WithCrLfAfterEveryLine) {
  gs::test::TempDir dir;
  MibObjects o;
  // The description contains non-ASCII UTF-8 bytes, to exercise the 8-bit encoding of the written
  // file.
  o.read.push_back(
      {"caf\xC3\xA9"
       "\xE4\xB8\xAD",
       true});
  ASSERT_EQ(write_mib(dir / "g.mib", mib_lines(o)), "");
  const auto bytes = gs::test::read_bytes(dir / "g.mib");
  EXPECT_EQ(bytes.substr(0, 31), "GATEWAY DEFINITIONS ::= BEGIN\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "END\r\n");
  // The expected bytes show the description re-encoded for the 8-bit file, with "?" for the part
  // it cannot represent.
  EXPECT_NE(bytes.find("caf\xE9? OBJECT-TYPE"), std::string::npos);
  // Counting every LF and those preceded by CR: equal counts rule out a bare LF, and matching the
  // line count means each line ends with exactly one CR LF.
  std::size_t lf = 0, crlf = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i)
    if (bytes[i] == '\n') {
      ++lf;
      crlf += i > 0 && bytes[i - 1] == '\r';
    }
  EXPECT_EQ(lf, crlf);
  EXPECT_EQ(lf, mib_lines(o).size());
  // A missing parent folder gives a non-empty error string.
  EXPECT_NE(write_mib(dir / "missing" / "g.mib", mib_lines(o)), "");
}

TEST(MibModule, Smiv2KeepsNamesAndNumbers) {
  MibObjects o;
  o.read = {{"temp1", true}, {"", false}};
  o.write = {{"setp1", true}};
  // SMIv2 puts the clauses on separate indented lines and uses Integer32. Names and numbers stay
  // as in the default dialect: the unnamed second read object is still bufferinval2, and its trap
  // lists it in OBJECTS.
  const auto lines = mib_lines(o, MibDialect::SMIv2);
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  EXPECT_NE(all.find("temp1 OBJECT-TYPE\n    SYNTAX      Integer32"), std::string::npos);
  EXPECT_NE(all.find("bufferinval2 OBJECT-TYPE\n    SYNTAX      OCTET STRING"), std::string::npos);
  EXPECT_NE(all.find("    ::= { bufferinval 2 }"), std::string::npos);
  EXPECT_NE(all.find("trapval2 NOTIFICATION-TYPE\n    OBJECTS     { bufferinval2 }"), std::string::npos);
  EXPECT_NE(all.find("setp1 OBJECT-TYPE"), std::string::npos);
}

}  // namespace
