// CAN frame info: the frames read from the frame file, the positions from the info file, the
// byte fields, the exchange size per product, the receive check of positions owned twice, the
// question before positions of shortened frames are cleared, and the info rows following the
// frames when a frame editor inserts and deletes rows (both files written or neither).
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/tables/can_frame_info.h"
#include "core/tables/can_frames.h"
#include "core/util/file_set.h"
#include "paired_rows_cases.h"
#include "test_support.h"

using namespace gs::tables;
namespace fs = std::filesystem;

namespace {

const fs::path kWritten = fs::path(GS_FIXTURES_DIR) / "tables" / "written";
constexpr std::uint16_t none = kNoPosition;

std::string frames_xml(const std::vector<std::pair<std::string, std::string>>& cob_dim) {
  std::string xml = "<PROFINET_to_Receive_CAN><Receive_Frames>";
  for (const auto& [cob, dim] : cob_dim)
    xml += "<row Cob_Id=\"" + cob + "\" Type=\"2.0A (11 bits)\" Dimension=\"" + dim +
           "\" TimeOut=\"0\" Mnemonic=\"\"/>";
  return xml + "</Receive_Frames></PROFINET_to_Receive_CAN>";
}

TEST(CanFrameInfo, LoadsPositionsOfTheBytesWithinTheDimension) {
  gs::test::TempDir dir;
  // The second frame shrank from 8 to 2 bytes since the info file was saved; a third info row
  // has no frame any more.
  gs::test::write_bytes(dir / "frames.xml", frames_xml({{"0x10", "3"}, {"0x20", "2"}}));
  gs::test::write_bytes(dir / "info.xml",
                        "<Receive_Frames_Info>"
                        "<row B1=\"0\" B2=\"1\" B3=\"2\" B4=\"3\" B5=\"4\" B6=\"5\" B7=\"6\" B8=\"7\"/>"
                        "<row B1=\"8\" B2=\"9\" B3=\"10\" B4=\"11\" B5=\"12\" B6=\"13\" B7=\"14\" B8=\"15\"/>"
                        "<row B1=\"99\"/></Receive_Frames_Info>");
  const auto info = load_frame_info(InfoSide::Receive, 1024, dir / "frames.xml", dir / "info.xml");
  ASSERT_EQ(info.entries.size(), 2u);
  EXPECT_EQ(info.entries[0].cob_id, "0x10");
  EXPECT_EQ(info.entries[0].dim, 3);
  EXPECT_EQ(info.entries[0].pos, (std::array<std::uint16_t, 8>{0, 1, 2, none, none, none, none, none}));
  EXPECT_EQ(info.entries[1].pos, (std::array<std::uint16_t, 8>{8, 9, none, none, none, none, none, none}));
  EXPECT_EQ(frame_info_to_xml(info, 34),
            "<Receive_Frames_Info>"
            "<row B1=\"0\" B2=\"1\" B3=\"2\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
            "<row B1=\"8\" B2=\"9\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
            "</Receive_Frames_Info><!--SW_VERSION = 1.000-->");
  // Saving that clears the positions beyond each frame's length: asked first, naming them.
  const auto question = cleared_positions_question(info);
  ASSERT_TRUE(question);
  EXPECT_EQ(question->kind, gs::MessageKind::Question);
  EXPECT_EQ(question->text,
            "These frames are now shorter than the byte map saved for them; saving clears the positions of their "
            "bytes beyond the frame's length:\n"
            "COB ID 0x10 (frame 1, 3 bytes): byte 4 at 3, byte 5 at 4, byte 6 at 5, byte 7 at 6, byte 8 at 7\n"
            "COB ID 0x20 (frame 2, 2 bytes): byte 3 at 10, byte 4 at 11, byte 5 at 12, byte 6 at 13, byte 7 at 14, "
            "byte 8 at 15\nSave anyway?");
  // The written project has no such frame: no question.
  EXPECT_FALSE(cleared_positions_question(
      load_frame_info(InfoSide::Receive, 1024, kWritten / "CAN_Rec_Frames.xml", kWritten / "CAN_Rec_Info.xml")));
}

TEST(CanFrameInfo, FramesWithoutInfoRowsAndFilesWithoutFrames) {
  gs::test::TempDir dir;
  gs::test::write_bytes(dir / "frames.xml", frames_xml({{"1", "8"}, {"2", "0"}, {"3", "abc"}}));
  const auto info = load_frame_info(InfoSide::Send, 1024, dir / "frames.xml", dir / "missing.xml");
  ASSERT_EQ(info.entries.size(), 0u);  // the send editor reads the send section: none here
  const auto rec = load_frame_info(InfoSide::Receive, 1024, dir / "frames.xml", dir / "missing.xml");
  ASSERT_EQ(rec.entries.size(), 3u);
  EXPECT_EQ(rec.entries[1].dim, 0);
  EXPECT_EQ(rec.entries[2].dim, 0);  // a Dimension that is not a number has no bytes
  for (const auto& e : rec.entries) EXPECT_EQ(e.pos[0], none);
  const auto empty = load_frame_info(InfoSide::Send, 1024, dir / "none.xml", dir / "none.xml");
  EXPECT_EQ(frame_info_to_xml(empty, 0), "<Send_Frames_Info/><!--SW_VERSION = 1.110-->");
}

TEST(CanFrameInfo, ByteFields) {
  FrameInfo info;
  info.side = InfoSide::Receive;
  info.num_byte_max = 1024;
  info.entries.push_back({"0x10", 3, {5, 6, 7, none, none, none, none, none}});
  const gs::app::LangTable texts;
  struct Case {
    int k;
    const char* text;
    std::uint16_t after;
    const char* error;
  };
  const Case cases[] = {
      {1, "  NONE ", none, nullptr},
      {1, "", none, nullptr},
      {2, "1023", 1023, nullptr},
      {2, "0x10", 16, nullptr},
      {3, "1024", 7, "Error Byte 3!! Value have to be between 0 to 1023 or none"},
      {3, "-1", 7, "Error Byte 3!! Value have to be between 0 to 1023 or none"},
      {3, "seven", 7, "Error Byte 3!! Value have to be between 0 to 1023 or none"},
      {4, "12", none, nullptr},  // beyond the dimension: no field, stays "none"
  };
  for (const auto& c : cases) {
    const auto m = set_byte_field(info, 0, c.k, c.text, texts);
    EXPECT_EQ(info.entries[0].pos[c.k - 1], c.after) << c.text;
    if (c.error) {
      ASSERT_TRUE(m) << c.text;
      EXPECT_EQ(m->text, c.error);
    } else {
      EXPECT_FALSE(m) << c.text;
    }
  }
  info.side = InfoSide::Send;
  info.num_byte_max = 100;
  const auto m = set_byte_field(info, 0, 1, "100", texts);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text, "Error Byte 1!! Value have to be between 0 to 99 or none");
  EXPECT_EQ(position_text(none), "none");
  EXPECT_EQ(position_text(12), "12");
}

TEST(CanFrameInfo, ExchangeSizePerProduct) {
  gs::test::TempDir dir;
  const auto pargen = dir / "ParGen.xml";
  EXPECT_EQ(Num_Byte_Max(InfoSide::Receive, 34, pargen), 1024);
  EXPECT_EQ(Num_Byte_Max(InfoSide::Send, 15, pargen), 1024);
  EXPECT_EQ(Num_Byte_Max(InfoSide::Receive, 0, pargen), 1439);  // no ParGen.xml
  gs::test::write_bytes(
      pargen, "<Par_Gen><PROFINET_NB_IN>200</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT></Par_Gen>");
  EXPECT_EQ(Num_Byte_Max(InfoSide::Receive, 27, pargen), 100);
  EXPECT_EQ(Num_Byte_Max(InfoSide::Send, 27, pargen), 200);
  EXPECT_EQ(Num_Byte_Max(InfoSide::Send, 34, pargen), 1024);
  gs::test::write_bytes(
      pargen, "<Par_Gen><PROFINET_NB_IN>many</PROFINET_NB_IN><PROFINET_NB_OUT>99999</PROFINET_NB_OUT></Par_Gen>");
  EXPECT_EQ(Num_Byte_Max(InfoSide::Send, 0, pargen), 1439);
  // A size past 16 bits would let a position reach the "none" value: it stops at 65535.
  EXPECT_EQ(Num_Byte_Max(InfoSide::Receive, 0, pargen), 65535);
}

TEST(CanFrameInfo, ReceivePositionOwnedTwiceNamesTheLaterByteFirst) {
  const gs::app::LangTable texts;
  FrameInfo info;
  info.entries.push_back({"0x181", 8, {0, 1, 2, 3, none, none, none, none}});
  info.entries.push_back({"$200", 2, {10, 11, none, none, none, none, none, none}});
  info.entries.push_back({"0x300", 4, {20, 21, 22, 2, none, none, none, none}});
  auto m = Controlla_dati(info, texts);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text, "Error!! The Byte 2 is used in COB ID 0x300 in Byte 4 and in COB ID 0x181 in Byte 3");
  // Within one frame as well; the first clash in list order and byte order is reported.
  info.entries[2].pos[3] = 23;
  info.entries[1].pos[1] = 10;
  m = Controlla_dati(info, texts);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->text, "Error!! The Byte 10 is used in COB ID $200 in Byte 2 and in COB ID $200 in Byte 1");
  info.entries[1].pos[1] = 11;
  EXPECT_FALSE(Controlla_dati(info, texts));
}

TEST(CanFrameInfo, WrittenProjectPassesAndSendInfoMayShareBytes) {
  const gs::app::LangTable texts;
  const auto rec = load_frame_info(InfoSide::Receive, 1024, kWritten / "CAN_Rec_Frames.xml",
                                   kWritten / "CAN_Rec_Info.xml");
  EXPECT_FALSE(Controlla_dati(rec, texts));
  const auto send = load_frame_info(InfoSide::Send, 1024, kWritten / "CAN_Send_Frames.xml",
                                    kWritten / "CAN_Send_Info.xml");
  ASSERT_EQ(send.entries.size(), 3u);
  EXPECT_EQ(send.entries[1].pos[0], send.entries[1].pos[1]);
  EXPECT_EQ(send.entries[2].dim, 0);
}

// Frame editors and the info rows. Frames 1 to 4 have info rows whose byte k holds 10 * frame + k.
std::string info_row_xml(int frame) {
  std::string row = "<row";
  for (int k = 1; k <= 8; ++k)
    row += " B" + std::to_string(k) + "=\"" + std::to_string(frame ? 10 * frame + k : 65535) + "\"";
  return row + "/>";
}

// The info file holding the rows of the frames in `frames` (0: a row of "none").
std::string info_xml(const std::vector<int>& frames, const char* root = "Receive_Frames_Info") {
  std::string xml = std::string("<") + root + ">";
  for (int f : frames) xml += info_row_xml(f);
  return xml + "</" + root + "><!--SW_VERSION = 1.000-->";
}

// A receive frame editor over four frames with their info, its rows moved as a user moves them:
// a row Insert Row opens gets a new frame typed into it unless `type_new` is false.
struct FrameEditor {
  gs::test::TempDir dir;
  fs::path frame_file = dir / "CAN_Rec_Frames.xml";
  fs::path info_file = dir / "CAN_Rec_Info.xml";
  TableModel model{can_rec_frames_schema(), TableEnv{34, 0}};
  std::vector<gs::util::RowOperation> operations;

  FrameEditor() {
    gs::test::write_bytes(frame_file, frames_xml({{"0x101", "8"}, {"0x102", "8"}, {"0x103", "8"}, {"0x104", "8"}}));
    gs::test::write_bytes(info_file, info_xml({1, 2, 3, 4}));
    load_table(model, frame_file);
  }
  void apply(gs::util::RowOperation op, bool type_new = true) {
    if (gs::test::apply_row_step(model.grid(0), operations, op) && type_new) {
      model.set_cell(0, op.row, kRecCobId, "0x7F0");
      model.set_cell(0, op.row, kRecType, "2.0A (11 bits)");
      model.set_cell(0, op.row, kRecDimension, "8");
      model.set_cell(0, op.row, kRecTimeOut, "0");
    }
  }
  FramesSave plan() const { return plan_frames_save(model, InfoSide::Receive, operations, info_file); }
};

TEST(CanFrameInfo, InfoRowsFollowTheFramesInsertedAndDeleted) {
  for (const auto& c : gs::test::paired_rows_cases()) {
    FrameEditor editor;
    for (const auto& step : c.steps) editor.apply({step.edit, step.row}, step.type_new);
    const auto save = editor.plan();
    EXPECT_FALSE(save.info_unreadable) << c.name;
    EXPECT_EQ(save.frames_xml, table_to_xml(editor.model)) << c.name;
    if (!c.paired) {
      EXPECT_FALSE(save.info_xml) << c.name;
      continue;
    }
    ASSERT_TRUE(save.info_xml) << c.name;
    EXPECT_EQ(*save.info_xml, info_xml(*c.paired)) << c.name;
    // What the info editor then shows: each frame its own positions.
    ASSERT_EQ(write_frames_save(save, editor.frame_file, editor.info_file), "") << c.name;
    const auto shown = load_frame_info(InfoSide::Receive, 1024, editor.frame_file, editor.info_file);
    ASSERT_EQ(shown.entries.size(), c.paired->size()) << c.name;
    for (std::size_t i = 0; i < shown.entries.size(); ++i) {
      const int frame = (*c.paired)[i];
      EXPECT_EQ(shown.entries[i].cob_id, frame ? "0x10" + std::to_string(frame) : "0x7F0") << c.name;
      EXPECT_EQ(shown.entries[i].pos[0], frame ? 10 * frame + 1 : none) << c.name;
    }
  }
}

TEST(CanFrameInfo, InfoRowsKeptAsStoredAndSendSide) {
  // A moved row keeps its text as stored (also positions beyond the frame's length); a missing
  // byte is written as "none". The send editor moves CAN_Send_Info.xml's rows.
  gs::test::TempDir dir;
  const std::string frames =
      "<PROFINET_to_Send_CAN><Send_Frames>"
      "<row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" Dimension=\"1\" Send_Type=\"On Timer\" Timer_Send=\"5\" Mnemonic=\"\"/>"
      "<row Cob_Id=\"2\" Type=\"2.0A (11 bits)\" Dimension=\"8\" Send_Type=\"On Timer\" Timer_Send=\"5\" Mnemonic=\"\"/>"
      "</Send_Frames></PROFINET_to_Send_CAN>";
  TableModel model{can_send_frames_schema(), TableEnv{34, 0}};
  load_table_text(model, frames);
  gs::test::write_bytes(dir / "info.xml",
                        "<Send_Frames_Info><row B1=\"0x10\" B2=\"7\" B3=\"65535\" B4=\"65535\" B5=\"65535\" "
                        "B6=\"65535\" B7=\"65535\" B8=\"65535\"/><row B1=\"3\"/></Send_Frames_Info>");
  model.grid(0).Del_Row_Shift(1);
  const std::vector<gs::util::RowOperation> ops{{gs::util::RowEdit::Delete, 1}};
  auto save = plan_frames_save(model, InfoSide::Send, ops, dir / "info.xml");
  ASSERT_TRUE(save.info_xml);
  EXPECT_EQ(*save.info_xml,
            "<Send_Frames_Info><row B1=\"3\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" "
            "B7=\"65535\" B8=\"65535\"/></Send_Frames_Info><!--SW_VERSION = 1.000-->");
  model.grid(0).Ins_Row_Shift(1);
  model.set_cell(0, 1, kSendCobId, "1");
  const std::vector<gs::util::RowOperation> back{{gs::util::RowEdit::Delete, 1}, {gs::util::RowEdit::Insert, 1}};
  save = plan_frames_save(model, InfoSide::Send, back, dir / "info.xml");
  ASSERT_TRUE(save.info_xml);
  EXPECT_NE(save.info_xml->find("<row B1=\"65535\" B2=\"65535\" B3=\"65535\""), std::string::npos);
}

TEST(CanFrameInfo, FramesAndInfoAreWrittenTogetherOrNotAtAll) {
  FrameEditor editor;
  editor.apply({gs::util::RowEdit::Delete, 1});
  const auto save = editor.plan();
  ASSERT_TRUE(save.info_xml);
  const std::string info_before = gs::test::read_bytes(editor.info_file);

  // The info file is written first; the frame file then cannot be (its folder does not exist, which
  // stops every user, root included): the info file gets its former bytes back.
  const auto unwritable = editor.dir / "gone" / "CAN_Rec_Frames.xml";
  const auto error = write_frames_save(save, unwritable, editor.info_file);
  EXPECT_NE(error.find("The file " + unwritable.string() + " cannot be written: "), std::string::npos) << error;
  EXPECT_EQ(gs::test::read_bytes(editor.info_file), info_before);

  // A file that did not exist before is removed again.
  const auto fresh = editor.dir / "fresh.xml";
  EXPECT_NE(gs::util::replace_files_together({{fresh, "new"}, {unwritable, "x"}}), "");
  EXPECT_FALSE(fs::exists(fresh));

  ASSERT_EQ(write_frames_save(save, editor.frame_file, editor.info_file), "");
  EXPECT_EQ(gs::test::read_bytes(editor.frame_file), save.frames_xml);
  EXPECT_EQ(gs::test::read_bytes(editor.info_file), *save.info_xml);
}

TEST(CanFrameInfo, InfoFileMissingOrUnreadableIsNotWritten) {
  FrameEditor editor;
  editor.apply({gs::util::RowEdit::Insert, 1});
  // No info file: nothing to move, none created.
  fs::remove(editor.info_file);
  auto save = editor.plan();
  EXPECT_FALSE(save.info_xml);
  EXPECT_FALSE(save.info_unreadable);
  ASSERT_EQ(write_frames_save(save, editor.frame_file, editor.info_file), "");
  EXPECT_FALSE(fs::exists(editor.info_file));
  // An info file that is not well-formed cannot follow: left as it is, after a question.
  gs::test::write_bytes(editor.info_file, "<Receive_Frames_Info><row B1=\"1\"");
  save = editor.plan();
  EXPECT_FALSE(save.info_xml);
  ASSERT_TRUE(save.info_unreadable);
  EXPECT_EQ(save.info_unreadable->kind, gs::MessageKind::Question);
  EXPECT_NE(save.info_unreadable->text.find(editor.info_file.string() + " cannot be read as frame info"),
            std::string::npos);
  ASSERT_EQ(write_frames_save(save, editor.frame_file, editor.info_file), "");
  EXPECT_EQ(gs::test::read_bytes(editor.info_file), "<Receive_Frames_Info><row B1=\"1\"");
}

}  // namespace
