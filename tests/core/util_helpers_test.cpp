#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/util/codes.h"
#include "core/util/files.h"
#include "core/util/grid_model.h"
#include "core/util/ip_address.h"
#include "core/util/text_encoding.h"
#include "test_support.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace gs::util;

namespace {

struct IpCase {
  const char* text;
  std::array<std::uint8_t, 4> bytes;
  bool invalid;
};

TEST(ParseIp, EvaluatesEveryPartInOrder) {
  const IpCase cases[] = {
      {"10.0.0.1", {10, 0, 0, 1}, false},
      {"192.168.1", {192, 168, 0, 1}, true},  // part 2 is empty, the rest "1" is the last part
      {"192.168.1.300", {192, 168, 1, 0}, true},
      {"255.255.255.255", {255, 255, 255, 255}, false},
      {"1.2.3.4.5", {1, 2, 3, 0}, true},
      {"a.2.3.4", {0, 2, 3, 4}, true},
      {"-1.2.3.4", {0, 2, 3, 4}, true},
  };
  for (const auto& c : cases) {
    const auto r = Parse_IP(c.text);
    EXPECT_EQ(r.bytes, c.bytes) << c.text;
    EXPECT_EQ(r.invalid, c.invalid) << c.text;
  }
}

TEST(ParseIp, EmptyTextLeavesTheBytes) {
  const auto r = Parse_IP("", {1, 2, 3, 4});
  EXPECT_TRUE(r.invalid);
  EXPECT_EQ(r.bytes, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

TEST(Codes, NamesAndSnmpv3Levels) {
  EXPECT_EQ(Type_Code_Of("iNT 2 BYTES"), 2);
  EXPECT_EQ(Type_Code_Of("Float to Int 8 bytes"), 9);
  EXPECT_EQ(Type_Code_Of(" Byte"), 0);  // not trimmed, unknown: 0
  EXPECT_EQ(Type_Code_Of("Octet String"), 5);
  EXPECT_EQ(Type_Code_Of("Word"), 0);
  EXPECT_EQ(Sec_Level_Code("  auth priv "), 2);
  EXPECT_EQ(Sec_Level_Code("Auth NoPriv"), 1);
  EXPECT_EQ(Sec_Level_Code("NoAuth NoPriv"), 0);
  EXPECT_EQ(Auth_Proto_Code("sha"), 1);
  EXPECT_EQ(Auth_Proto_Code("MD5"), 0);
  EXPECT_EQ(Priv_Proto_Code(" AES"), 1);
  EXPECT_EQ(Priv_Proto_Code("DES"), 0);
}

TEST(Codes, CheckName) {
  EXPECT_FALSE(Check_Name("", 1));
  EXPECT_FALSE(Check_Name("temp12", 1));
  EXPECT_TRUE(Check_Name("Temp12", 1));
  EXPECT_FALSE(Check_Name("Temp12", 0));
  EXPECT_TRUE(Check_Name("temp_1", 0));
  EXPECT_TRUE(Check_Name("temp 1", 1));
  EXPECT_TRUE(Check_Name("1abc", 1));
  EXPECT_TRUE(Check_Name("caf\xC3\xA9", 0));  // only ASCII letters
}

GridTable make_table() {
  // 5 rows (title + 4 data rows), 2 visible columns (text, check box), 1 hidden column.
  return GridTable(5, {{ColumnKind::Text, false}, {ColumnKind::CheckBox, false}, {ColumnKind::Text, true}});
}

void fill(GridTable& t) {
  for (int r = 1; r < t.row_count(); ++r)
    for (int c = 1; c < t.total_columns(); ++c) t.set_cell(r, c, std::to_string(r) + ":" + std::to_string(c));
}

TEST(GridModel, DeleteShiftsVisibleColumnsUp) {
  auto t = make_table();
  fill(t);
  t.Del_Row_Shift(1);
  EXPECT_EQ(t.cell(1, 1), "2:1");
  EXPECT_EQ(t.cell(3, 2), "4:2");
  EXPECT_EQ(t.cell(4, 1), "");
  EXPECT_EQ(t.cell(1, 3), "1:3");  // hidden columns stay where they are
}

TEST(GridModel, InsertShiftsDownAndDropsTheLastRow) {
  auto t = make_table();
  fill(t);
  t.Ins_Row_Shift(2);
  EXPECT_EQ(t.cell(1, 1), "1:1");
  EXPECT_EQ(t.cell(2, 1), "");
  EXPECT_EQ(t.cell(3, 1), "2:1");
  EXPECT_EQ(t.cell(4, 1), "3:1");  // the old row 4 is gone
}

TEST(GridModel, RowOriginsFollowTheShiftsOfTheGrid) {
  // Each row of a grid marked with its number; after the operations, the mark a row holds is the
  // origin row_origins gives it (0: an empty row).
  using Ops = std::vector<RowOperation>;
  const Ops cases[] = {
      {},
      {{RowEdit::Insert, 1}},
      {{RowEdit::Insert, 4}},  // the last row: its content is lost
      {{RowEdit::Delete, 1}},
      {{RowEdit::Delete, 4}},
      {{RowEdit::Insert, 2}, {RowEdit::Delete, 3}, {RowEdit::Insert, 1}},
      {{RowEdit::Delete, 2}, {RowEdit::Delete, 2}, {RowEdit::Insert, 4}},
      {{RowEdit::Insert, 0}, {RowEdit::Delete, 5}},  // outside the data rows: nothing moves
  };
  for (const auto& ops : cases) {
    auto t = make_table();
    for (int r = 1; r < t.row_count(); ++r) t.set_cell(r, 1, std::to_string(r));
    for (const auto& op : ops) op.edit == RowEdit::Delete ? t.Del_Row_Shift(op.row) : t.Ins_Row_Shift(op.row);
    const auto origins = row_origins(t.row_count() - 1, ops);
    ASSERT_EQ(origins.size(), 5u);
    for (int r = 1; r < t.row_count(); ++r) {
      const int origin = origins[static_cast<std::size_t>(r)];
      EXPECT_EQ(t.cell(r, 1), origin ? std::to_string(origin) : "")
          << "row " << r << " after " << ops.size() << " operations";
    }
  }
}

TEST(GridModel, CopyAndPasteOneRow) {
  const gs::app::LangTable texts;
  auto t = make_table();
  t.set_cell(1, 1, "a");
  t.set_cell(1, 2, "Y");
  t.set_cell(1, 3, "h");
  RowClipboard clip;
  Copy_Row(t, 1, clip);
  ASSERT_EQ(clip, (RowClipboard{"a", "Y", "h"}));

  int questions = 0;
  auto yes = [&](const gs::Message& m) {
    ++questions;
    EXPECT_EQ(m.index, 1100);
    return true;
  };
  auto msg = Paste_Row(t, 2, false, clip, texts, yes);
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->text, "Error!!! Copy a valid row before Paste it");

  // A row holding only a tick is not "in use": no question.
  t.set_cell(3, 2, "Y");
  EXPECT_FALSE(Paste_Row(t, 3, true, clip, texts, yes));
  EXPECT_EQ(questions, 0);
  EXPECT_EQ(t.cell(3, 3), "h");

  // A row in use asks; No leaves it.
  EXPECT_FALSE(Paste_Row(t, 1, true, {"b", "N", "x"}, texts, [&](const gs::Message&) { return false; }));
  EXPECT_EQ(t.cell(1, 1), "a");

  RowClipboard wrong{"a", "b"};
  msg = Paste_Row(t, 4, true, wrong, texts, yes);
  ASSERT_TRUE(msg);
  EXPECT_EQ(msg->index, 1101);
  EXPECT_EQ(t.cell(4, 1), "");
}

TEST(GridModel, EnterJump) {
  // 4 rows (3 data), 3 visible columns (C = 4: data columns 1..3).
  EXPECT_EQ(enter_jump_target(1, 1, 4, 4), (CellPos{1, 2}));
  EXPECT_EQ(enter_jump_target(1, 3, 4, 4), (CellPos{2, 1}));
  EXPECT_EQ(enter_jump_target(3, 3, 4, 4), (CellPos{1, 1}));  // last row wraps to row 1
  EXPECT_EQ(enter_jump_target(0, 2, 4, 4), std::nullopt);
}

TEST(TextEncoding, Windows1252RoundTrip) {
  EXPECT_EQ(cp1252_to_utf8("\x80 N\xB0"), "\xE2\x82\xAC N\xC2\xB0");
  EXPECT_EQ(utf8_to_cp1252("\xE2\x82\xAC N\xC2\xB0 \xE4\xB8\xAD"), "\x80 N\xB0 ?");
}

}  // namespace

TEST(Files, ReadFileTakesTheWholeFileWhateverItsSizeSays) {
  gs::test::TempDir dir;
  std::string big(70000, 'x');
  big[69999] = 'y';
  const struct {
    const char* name;
    std::string content;
  } cases[] = {{"empty", ""}, {"small", "<a/>"}, {"larger than one read", big}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gs::test::write_bytes(dir / c.name, c.content);
    EXPECT_EQ(read_file(dir / c.name), c.content);
  }
  EXPECT_EQ(read_file(dir / "missing"), std::nullopt);
  EXPECT_EQ(read_file(dir.path()), std::nullopt);  // a folder is not a file
#if defined(__linux__)
  // A file whose size reads as 0 although it has content (the kernel's status files).
  const auto status = read_file("/proc/self/status");
  ASSERT_TRUE(status);
  EXPECT_NE(status->find("Name:"), std::string::npos);
#endif
}

#if !defined(_WIN32)
TEST(Files, ReadsOnlyRegularFilesUpToTheLimit) {
  // Nothing here may wait (a FIFO without a writer) or read without end (a device).
  gs::test::TempDir dir;
  ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder");
  std::filesystem::create_symlink("/dev/zero", dir / "zero");
  std::filesystem::create_symlink(dir / "none", dir / "dangling");
  gs::test::write_bytes(dir / "at_limit", std::string(16, 'x'));
  gs::test::write_bytes(dir / "above_limit", std::string(17, 'x'));
  using Status = FileRead::Status;
  const struct {
    const char* name;
    Status status;
    const char* reason;
  } cases[] = {
      {"fifo", Status::NotAFile, "it is not a regular file"},
      {"folder", Status::NotAFile, "it is not a regular file"},
      {"zero", Status::NotAFile, "it is not a regular file"},
      {"dangling", Status::Missing, "it does not exist"},
      {"missing", Status::Missing, "it does not exist"},
      {"at_limit", Status::Ok, ""},
      {"above_limit", Status::TooLarge, "it is larger than 16 bytes, the most a file may hold"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = read_regular_file(dir / c.name, 16);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.reason, c.reason);
  }
  EXPECT_EQ(read_regular_file(dir / "above_limit").content, std::string(17, 'x'));  // the usual limit
  EXPECT_EQ(kMaxFileBytes, 64u << 20);
}

TEST(Files, TemporaryFilesAreNeverOpenedThroughPlantedLinks) {
  // Someone who can write to the folder plants links under the names temporary files take; the
  // writer must neither follow them nor fail.
  gs::test::TempDir dir;
  gs::test::write_bytes(dir / "victim", "keep");
  for (int n = 0; n < 3000; ++n)
    std::filesystem::create_symlink(dir / "victim",
                                    dir / (".out.xml.tmp" + std::to_string(::getpid()) + "-" + std::to_string(n)));
  for (int i = 0; i < 20; ++i) ASSERT_EQ(write_file_atomic(dir / "out.xml", "<Out/>"), "");
  EXPECT_EQ(gs::test::read_bytes(dir / "victim"), "keep");
  EXPECT_EQ(gs::test::read_bytes(dir / "out.xml"), "<Out/>");
}

#endif
