#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/app/project_files.h"
#include "core/app/settings.h"
#include "core/mbus/network.h"
#include "core/params/pargen.h"
#include "core/params/products.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_file.h"
#include "core/util/files.h"
#include "core/util/strings.h"
#include "core/util/xml.h"
#include "core/util/xml_text.h"
#include "test_support.h"

using gs::util::XmlDocument;
using gs::util::XmlLoadResult;

// Whatever precedes the root element is skipped by every reader, so a file another tool wrote
// with a declaration or a comment keeps its values.
TEST(XmlHelper, WhatPrecedesTheRootIsSkippedByEveryReader) {
  const struct {
    const char* what;
    std::string prefix;
  } prefixes[] = {
      {"nothing", ""},
      {"a declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"},
      {"a comment", "<!-- exported -->"},
      {"a processing instruction", "<?editor x?>"},
      {"blank lines", "\r\n\n  "},
      {"a byte-order mark, a declaration, comments and blanks",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!--a-->\n<!--b-->\n"},
  };
  gs::test::TempDir dir;
  for (const auto& p : prefixes) {
    SCOPED_TRACE(p.what);
    XmlDocument doc;
    ASSERT_TRUE(doc.load_string(p.prefix + "<Root><A> 1 </A></Root>").ok());
    EXPECT_EQ(gs::util::child_text(doc.root(), "A"), " 1 ");

    // The table reader (the quick reader leaves such a file to the XML parser).
    const std::string trap = p.prefix +
                             R"(<SNMP_Trap><SNMP_Trap_Read><row Description="temp"/></SNMP_Trap_Read></SNMP_Trap>)";
    gs::test::write_bytes(dir / "SNMP_Trap.xml", trap);
    for (const auto& content : {gs::tables::read_table_file(gs::tables::snmp_trap_schema(), dir / "SNMP_Trap.xml"),
                                gs::tables::parse_table_text(gs::tables::snmp_trap_schema(), trap)}) {
      ASSERT_EQ(content.section(gs::tables::kSnmpRead).rows.size(), 1u);
      EXPECT_EQ(content.section(gs::tables::kSnmpRead).rows[0].get("Description"), "temp");
    }

    // ParGen.xml as the parameter window and the build read it.
    gs::test::write_bytes(dir / "ParGen.xml", p.prefix + "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1></Par_Gen>");
    gs::app::ProjectFiles files;
    files.File_ParGen = dir / "ParGen.xml";
    const auto load = gs::params::Load_ParGen(gs::params::params_of(34), files, gs::app::LangTable());
    EXPECT_EQ(load.values.text("PROFINET_IP1"), "10");

    // The settings.
    gs::test::write_bytes(
        dir / "Gatesmith.xml",
        p.prefix + "<Conf_Settings><lastlang><language>Italiano</language></lastlang></Conf_Settings>");
    EXPECT_EQ(gs::app::load_settings(dir / "Gatesmith.xml").language_name, "Italiano");
  }
}

TEST(XmlHelper, MalformedAndMissingFiles) {
  gs::test::TempDir dir;
  XmlDocument doc;
  EXPECT_EQ(doc.load_file(dir / "none.xml").status, XmlLoadResult::Status::Missing);
  gs::test::write_bytes(dir / "bad.xml", "<Root>\n<A>1</B>\n</Root>");
  const auto r = doc.load_file(dir / "bad.xml");
  EXPECT_EQ(r.status, XmlLoadResult::Status::Malformed);
  EXPECT_EQ(r.line, 2u);
  EXPECT_FALSE(doc.root());
}

TEST(XmlHelper, SavesWithoutDeclarationWithCommentAfterRoot) {
  gs::test::TempDir dir;
  XmlDocument doc;
  auto root = doc.reset("Root");
  gs::util::append_text_element(root, "A", "x y");
  root.append_child("Rows").append_child("row").append_attribute("Id").set_value(" 1 ");
  doc.add_comment_after_root("SW_VERSION = 1.000");
  ASSERT_EQ(doc.save_file(dir / "out.xml"), "");
  EXPECT_EQ(gs::test::read_bytes(dir / "out.xml"),
            "<Root><A>x y</A><Rows><row Id=\" 1 \"/></Rows></Root><!--SW_VERSION = 1.000-->");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

TEST(XmlHelper, FailedSaveLeavesTheOldFile) {
  gs::test::TempDir dir;
  const auto target = dir / "keep.xml";
  gs::test::write_bytes(target, "<Old/>");
  // A save whose rename cannot happen (the target is a non-empty folder's name) must fail cleanly.
  std::filesystem::create_directories(dir / "folder" / "child");
  XmlDocument doc;
  doc.reset("New");
  EXPECT_NE(doc.save_file(dir / "folder"), "");
  EXPECT_EQ(gs::test::read_bytes(target), "<Old/>");
  // A save into a missing folder reports the reason and creates nothing.
  EXPECT_NE(doc.save_file(dir / "missing" / "x.xml"), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
  // Only the original file and the folder remain: no temporary files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// The text writer gives the very bytes the document gives for the same elements, whatever the
// values hold (escaped characters, control characters, a NUL where the value ends, UTF-8), with
// and without children.
TEST(XmlTextWriter, WritesWhatTheDocumentWrites) {
  const std::string values[] = {"",
                                "plain",
                                "a & b < c > d",
                                "say \"hi\" it's",
                                "tab\there",
                                "line\r\nbreak",
                                std::string("nul\0cut", 7),
                                "\x01\x1f",
                                "Zähler – °C",
                                "&amp;"};
  gs::util::XmlDocument doc;
  auto root = doc.reset("Root");
  gs::util::XmlTextWriter out;
  out.start("Root");
  for (const auto& value : values) {
    auto row = gs::util::append_element(root, "Row");
    gs::util::append_attribute(row, "V", value);
    gs::util::append_attribute(row, "N", "-42");
    auto cell = gs::util::append_element(row, "Cell");
    gs::util::append_attribute(cell, "V", value);
    out.start("Row");
    out.attribute("V", value);
    out.attribute("N", std::int64_t{-42});
    out.start("Cell");
    out.attribute("V", value);
    out.end("Cell");
    out.end("Row");
  }
  gs::util::append_element(root, "Empty");
  out.start("Empty");
  out.end("Empty");
  out.end("Root");
  doc.add_comment_after_root("SW_VERSION = 1");
  out.comment("SW_VERSION = 1");
  EXPECT_EQ(out.take(), doc.to_string());
}

// Each attribute is found by its name, in any order of asking, the first of a repeated name, and
// on an element with more attributes than are kept at hand.
TEST(XmlHelper, ElementAttributesFindsByName) {
  gs::util::XmlDocument doc;
  ASSERT_TRUE(doc.load_string(R"(<R><E a="1" b="2" c="3" a="4" d=""/></R>)").ok());
  const gs::util::ElementAttributes e(doc.root().first_child());
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"c", "3"}, {"a", "1"}, {"d", ""}, {"b", "2"}, {"a", "1"}, {"d", ""}})
    EXPECT_EQ(e.find(name), std::optional<std::string_view>(value)) << name;
  EXPECT_EQ(e.find("x"), std::nullopt);

  std::string many = "<R><E";
  for (int i = 0; i < 60; ++i) many += " a" + std::to_string(i) + "=\"" + std::to_string(i * 2) + "\"";
  ASSERT_TRUE(doc.load_string(many + "/></R>").ok());
  const gs::util::ElementAttributes wide(doc.root().first_child());
  EXPECT_EQ(wide.find("a59"), std::optional<std::string_view>("118"));
  EXPECT_EQ(wide.find("a3"), std::optional<std::string_view>("6"));
  EXPECT_EQ(wide.find("a60"), std::nullopt);

  // Gathered one by one, names that share length and first letters, repeated after others: the
  // first of each name counts.
  gs::util::ElementAttributes gathered;
  const std::vector<std::pair<std::string, std::string>> added{
      {"ab1", "x"}, {"ab2", "y"}, {"abc", "z"}, {"q", "1"}, {"ab2", "late"}, {"ab1", "late"}, {"abcd", "w"}};
  for (const auto& [name, value] : added) EXPECT_TRUE(gathered.add(name, value));
  for (const auto& [name, value] : std::vector<std::pair<std::string, std::string>>{
           {"ab2", "y"}, {"ab1", "x"}, {"abc", "z"}, {"abcd", "w"}, {"q", "1"}})
    EXPECT_EQ(gathered.find(name), std::optional<std::string_view>(value)) << name;
  EXPECT_EQ(gathered.find("ab3"), std::nullopt);
  gathered.clear();
  EXPECT_TRUE(gathered.add("ab2", "again"));
  EXPECT_EQ(gathered.find("ab2"), std::optional<std::string_view>("again"));
  EXPECT_EQ(gathered.find("ab1"), std::nullopt);
}

// Every file the program writes is XML 1.0: a character XML cannot hold (a control character, NUL
// among them, a byte that is not UTF-8, U+FFFE) is written as \xNN byte by byte, as messages show
// it, and nothing after a NUL is lost. What XML holds is written as before. The writers: the
// document's helpers, the text writer, a value set on the document directly, the table files, the
// M-Bus network.
TEST(XmlHelper, EveryWriterWritesOnlyWhatXml10Holds) {
  const struct {
    std::string value;
    std::string attribute;  // as the attribute is written
    std::string read_back;  // the value a reader gets back
  } cases[] = {
      {"\x1f\x01", "\\x1F\\x01", "\\x1F\\x01"},
      {std::string("kW\0h", 4), "kW\\x00h", "kW\\x00h"},
      {std::string("\0", 1), "\\x00", "\\x00"},
      {"\x0b\x0c\x1b[0m", "\\x0B\\x0C\\x1B[0m", "\\x0B\\x0C\\x1B[0m"},
      {"tab\there", "tab&#09;here", "tab\there"},
      {"line\nbreak", "line&#10;break", "line\nbreak"},
      {"del\x7f", "del\x7f", "del\x7f"},
      {"Z\xc3\xa4hler \xc2\xb0"
       "C \xf0\x9f\x94\xa5",
       "Z\xc3\xa4hler \xc2\xb0"
       "C \xf0\x9f\x94\xa5",
       "Z\xc3\xa4hler \xc2\xb0"
       "C \xf0\x9f\x94\xa5"},
      {"\xb0"
       "C",
       "\\xB0C", "\\xB0C"},                                    // a Windows-1252 degree sign
      {"\xc0\xaf", "\\xC0\\xAF", "\\xC0\\xAF"},                // an overlong form
      {"\xed\xa0\x80", "\\xED\\xA0\\x80", "\\xED\\xA0\\x80"},  // a surrogate
      {"\xef\xbf\xbe\xef\xbf\xbf", "\\xEF\\xBF\\xBE\\xEF\\xBF\\xBF", "\\xEF\\xBF\\xBE\\xEF\\xBF\\xBF"},
      {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80", "\\xF4\\x90\\x80\\x80"},  // above U+10FFFF
      {"k\xe2\x82", "k\\xE2\\x82", "k\\xE2\\x82"},                           // a cut sequence
      {"a & <b> \"q\"", "a &amp; &lt;b> &quot;q&quot;", "a & <b> \"q\""},
  };
  gs::test::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(gs::util::printable(c.value));
    EXPECT_EQ(gs::util::xml_holds(c.value), c.read_back == c.value);
    EXPECT_EQ(gs::util::xml_text(c.value), c.read_back);

    XmlDocument doc;
    auto root = doc.reset("R");
    gs::util::append_attribute(root, "V", c.value);
    gs::util::append_text_element(root, "T", c.value);
    gs::util::set_child_text(root, "S", c.value);
    const std::string text = doc.to_string();
    EXPECT_EQ(text.rfind("<R V=\"" + c.attribute + "\">", 0), 0u) << text;
    XmlDocument back;
    ASSERT_TRUE(back.load_string(text).ok()) << text;
    EXPECT_EQ(gs::util::attribute_text(back.root(), "V"), c.read_back);
    EXPECT_EQ(gs::util::child_text(back.root(), "T"), c.read_back);
    EXPECT_EQ(gs::util::child_text(back.root(), "S"), c.read_back);

    gs::util::XmlTextWriter out;
    out.start("R");
    out.attribute("V", c.value);
    out.end("R");
    EXPECT_EQ(out.take(), "<R V=\"" + c.attribute + "\"/>");

    // A table file.
    const auto table = gs::tables::build_table_document(
        gs::tables::snmp_trap_schema(), 34,
        {{{"Y", "public", "Int", "N", "N", "N", "0", "0", "0", "8", c.value, "", "None", ""}}, {}});
    EXPECT_NE(table.to_string().find("Description=\"" + c.attribute + "\""), std::string::npos) << table.to_string();

    // The M-Bus network: a plain-text unit as a meter sends it.
    gs::mbus::Network net;
    net.Nodi_List.emplace_back().Var_List.emplace_back().VIF_ASCII = c.value;
    ASSERT_EQ(gs::mbus::save_network(net, dir / "M_Bus.xml", false), "");
    const auto load = gs::mbus::load_network(dir / "M_Bus.xml", false);
    ASSERT_TRUE(load.ok()) << load.error;
    EXPECT_EQ(load.network.Nodi_List[0].Var_List[0].VIF_ASCII, c.read_back);
  }

  // A control character set on the document directly is still written as \xNN.
  XmlDocument doc;
  doc.reset("R").append_attribute("V").set_value("a\x1f");
  gs::util::append_attribute(doc.root(), "W", "tab\t");
  EXPECT_EQ(doc.to_string(), "<R V=\"a\\x1F\" W=\"tab&#09;\"/>");
}
