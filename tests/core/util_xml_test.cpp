#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/app/project_files.h"
#include "core/app/settings.h"
#include "core/params/pargen.h"
#include "core/params/products.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_file.h"
#include "core/util/files.h"
#include "core/util/xml.h"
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
