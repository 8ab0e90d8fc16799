// The quick table reader against the XML parser: for every text it reads, it must give exactly
// the parser's cells; everything outside the plain form must be left to the parser.
#include <gtest/gtest.h>

#include <string>

#include "core/tables/can_frame_info.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_file.h"
#include "core/tables/table_scan.h"
#include "core/util/xml.h"
#include "table_content_compare.h"
#include "test_support.h"

namespace {

using namespace gs::tables;

// Builds the expected reading. If the text does not load as XML, the result holds the load status
// and one empty section for each section of the schema. Otherwise it is whatever
// read_table_document makes of the loaded document.
TableFileContent parser_reading(const TableSchema& schema, const std::string& text) {
  gs::util::XmlDocument doc;
  const auto status = doc.load_string(text);
  if (!status.ok()) {
    TableFileContent content;
    content.status = status;
    content.sections.resize(schema.sections.size());
    return content;
  }
  return read_table_document(schema, doc);
}

// One text to read. `what` names it in the trace, and `plain` says whether scan_table_text must
// give a reading at all.
struct Case {
  const char* what;
  bool plain;  // the quick reader must take it
  std::string text;
};

// Put after the root's end tag in several cases, so a comment following the root is part of the
// plain form.
const std::string kVersion = "<!--SW_VERSION = 1.000-->";

// Makes three checks for each case. The quick reader answers exactly for the plain texts. When it
// answers, its cells match the parser's to the first difference, and first_difference gives "" on
// no difference.
void expect_same_as_parser(const TableSchema& schema, const Case& c) {
  SCOPED_TRACE(c.what);
  const auto expected = parser_reading(schema, c.text);
  const auto quick = scan_table_text(schema, c.text);
  EXPECT_EQ(quick.has_value(), c.plain);
  if (quick) {
    EXPECT_EQ(gs::test::first_difference(*quick, expected), "");
  }
  // Whichever way it goes, the table reader gives the parser's reading.
  EXPECT_EQ(gs::test::first_difference(parse_table_text(schema, c.text), expected), "");
}

TEST(QuickTableReader, SnmpTrapTextsReadAsTheParserReadsThem) {
  const std::string read_open = "<SNMP_Trap><SNMP_Trap_Read>";
  const std::string tail = "</SNMP_Trap_Read></SNMP_Trap>" + kVersion;
  // The plain cases hold what the quick reader decodes itself: the five entity references, either
  // quote, repeated and unknown attributes, comments, and nested rows. The texts it must refuse
  // each bring one thing outside that form: a prolog, numeric or unknown references, a tab or line
  // break in a value, CDATA, or broken markup.
  const Case cases[] = {
      {"as the program writes it", true,
       read_open + R"(<row Enable="Y" Community_Name="public" Description="temp"/>)" + tail},
      {"references of the five entities", true,
       read_open + R"(<row Description="a &lt;b&gt; &amp; &quot;c&quot; &apos;d&apos;"/>)" + tail},
      {"single quotes and the other quote inside", true,
       read_open + R"(<row Description='say "hi"' Mnemonic="it's"/>)" + tail},
      {"attributes out of column order, unknown and repeated ones", true,
       read_open + R"(<row Mnemonic="m" Enable="N" Foo="x" Enable="Y" Description=""/>)" + tail},
      {"comments, blanks and line ends between elements", true,
       "<SNMP_Trap>\r\n  <!-- note -->\n<SNMP_Trap_Read >\n\t<row Enable=\"Y\" />\r\n<!--x--><row/>\n</SNMP_Trap_Read >\n</SNMP_Trap>\n" +
           kVersion + "\n"},
      {"a row with children and text, another element name for a row", true,
       read_open + R"(<row Enable="Y"><child Enable="N"/>text</row><item Description="d"/>)" + tail},
      {"sections in reverse order, one self-closed", true,
       R"(<SNMP_Trap><SNMP_Trap_Write><row Description="w"/></SNMP_Trap_Write><SNMP_Trap_Read/></SNMP_Trap>)"},
      {"a repeated section: only the first counts", true,
       R"(<SNMP_Trap><SNMP_Trap_Read><row Description="1"/></SNMP_Trap_Read><SNMP_Trap_Read><row Description="2"/></SNMP_Trap_Read></SNMP_Trap>)"},
      {"a section deeper than the root's children is no section", true,
       R"(<SNMP_Trap><Group><SNMP_Trap_Read><row/></SNMP_Trap_Read></Group></SNMP_Trap>)"},
      {"another root name, a byte-order mark", true,
       "\xEF\xBB\xBF<Other><SNMP_Trap_Read><row Enable=\"N\"/></SNMP_Trap_Read></Other>"},
      {"a value of other scripts", true, read_open + "<row Description=\"Temp\xC3\xA9rature \xE2\x84\x83\"/>" + tail},
      {"a declaration first", false, "<?xml version=\"1.0\"?>" + read_open + "<row/>" + tail},
      {"a comment first", false, "<!--c-->" + read_open + "<row/>" + tail},
      {"blanks first", false, " " + read_open + "<row/>" + tail},
      {"a character reference", false, read_open + R"(<row Description="&#65;&#x42;"/>)" + tail},
      {"an unknown entity", false, read_open + R"(<row Description="&nbsp;"/>)" + tail},
      {"a tab and a line break in values", false, read_open + "<row Description=\"a\tb\" Mnemonic=\"c\nd\"/>" + tail},
      {"CDATA", false, read_open + "<row><![CDATA[x]]></row>" + tail},
      {"a DOCTYPE", false, "<!DOCTYPE SNMP_Trap>" + read_open + tail},
      {"a processing instruction inside", false, read_open + "<?pi x?><row/>" + tail},
      {"a name outside ASCII", false, read_open + "<r\xC3\xA9 Enable=\"Y\"/>" + tail},
      {"mismatched end tag", false, read_open + "<row></rows>" + tail},
      {"an unclosed element", false, read_open + "<row>"},
      {"an unclosed value", false, read_open + "<row Enable=\"Y/>" + tail},
      {"the text ending inside a value", false, read_open + "<row Enable=\"Y"},
      {"the text ending inside a reference", false, read_open + "<row Enable=\"&am"},
      {"the text ending inside a name", false, read_open + "<row Ena"},
      {"attributes without a blank between", false, read_open + R"(<row Enable="Y"Description="d"/>)" + tail},
      {"text after the root", false, read_open + tail + "x"},
      {"a second root", false, read_open + tail + "<SNMP_Trap/>"},
      {"a NUL byte", false, read_open + std::string("<row Description=\"a\0b\"/>", 25) + tail},
      {"empty", false, ""},
  };
  for (const auto& c : cases) expect_same_as_parser(snmp_trap_schema(), c);
}

TEST(QuickTableReader, RowsUnderTheRootReadAsTheParserReadsThem) {
  // The receive-frames schema keeps its rows directly under the root, with no section element
  // between them.
  const Case cases[] = {
      {"info rows", true, R"(<Receive_Frames_Info><row B1="0" B2="1"/><row B8="7"/></Receive_Frames_Info>)" + kVersion},
      {"a self-closed root", true, "<Receive_Frames_Info/>" + kVersion},
      {"rows of another element name and comments", true,
       R"(<Receive_Frames_Info><!--a--><x B1="5"/><row/></Receive_Frames_Info>)"},
      {"an unclosed root", false, "<Receive_Frames_Info><row B1=\"0\"/>"},
  };
  for (const auto& c : cases) expect_same_as_parser(can_rec_info_schema(), c);
}

// Row 1's "&amp;" is decoded before row 2's "&#65;" makes the quick reader give up. The file
// reader must then drop that partial reading and read the whole text again with the parser.
TEST(QuickTableReader, AFileTheQuickReaderLeavesIsReadAgainByTheParser) {
  gs::test::TempDir dir;
  const auto file = dir / "SNMP_Trap.xml";
  // Values the quick reader decodes in place before it meets the character reference and gives up.
  const std::string text =
      R"(<SNMP_Trap><SNMP_Trap_Read><row Description="a &amp; b"/><row Description="&#65;"/></SNMP_Trap_Read></SNMP_Trap>)";
  gs::test::write_bytes(file, text);
  const auto content = read_table_file(snmp_trap_schema(), file);
  EXPECT_EQ(gs::test::first_difference(content, parser_reading(snmp_trap_schema(), text)), "");
  // "a & b" would also come from the quick reader, but "A" can only come from the parser decoding
  // the character reference.
  EXPECT_EQ(content.section(kSnmpRead).rows[0].get("Description"), "a & b");
  EXPECT_EQ(content.section(kSnmpRead).rows[1].get("Description"), "A");
}

}  // namespace
