#include <gtest/gtest.h>

#include "core/util/files.h"
#include "core/util/xml.h"
#include "test_support.h"

using gs::util::XmlDocument;
using gs::util::XmlLoadResult;

TEST(XmlHelper, FirstTopLevelNodeIsTheRoot) {
  XmlDocument doc;
  ASSERT_TRUE(doc.load_string("<?xml version=\"1.0\"?><Root><A>1</A></Root>").ok());
  EXPECT_FALSE(gs::util::child_text(doc.root(), "A"));  // the declaration is the "root"
  ASSERT_TRUE(doc.load_string("<!-- c --><Root><A>1</A></Root>").ok());
  EXPECT_FALSE(gs::util::child_text(doc.root(), "A"));
  ASSERT_TRUE(doc.load_string("<Root><A>  </A><B/></Root>").ok());
  EXPECT_EQ(gs::util::child_text(doc.root(), "A"), "  ");  // blanks are kept
  EXPECT_EQ(gs::util::child_text(doc.root(), "B"), "");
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
