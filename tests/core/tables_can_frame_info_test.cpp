// CAN frame info: the frames read from the frame file, the positions from the info file, the
// byte fields, the exchange size per product and the receive check of positions owned twice.
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/tables/can_frame_info.h"
#include "test_support.h"

using namespace gs::tables;
namespace fs = std::filesystem;

namespace {

const fs::path kWritten = fs::path(GS_FIXTURES_DIR) / "tables" / "written";
constexpr std::uint16_t none = kNoPosition;

std::string frames_xml(const std::vector<std::pair<std::string, std::string>>& cob_dim) {
  std::string xml = "<PROFINET_to_Receive_CAN><Receive_Frames>";
  for (const auto& [cob, dim] : cob_dim)
    xml += "<row Cob_Id=\"" + cob + "\" Type=\"2.0A (11 bits)\" Dimension=\"" + dim + "\" TimeOut=\"0\" Mnemonic=\"\"/>";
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
  gs::test::write_bytes(pargen, "<Par_Gen><PROFINET_NB_IN>200</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT></Par_Gen>");
  EXPECT_EQ(Num_Byte_Max(InfoSide::Receive, 27, pargen), 100);
  EXPECT_EQ(Num_Byte_Max(InfoSide::Send, 27, pargen), 200);
  EXPECT_EQ(Num_Byte_Max(InfoSide::Send, 34, pargen), 1024);
  gs::test::write_bytes(pargen, "<Par_Gen><PROFINET_NB_IN>many</PROFINET_NB_IN><PROFINET_NB_OUT>99999</PROFINET_NB_OUT></Par_Gen>");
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
  const auto rec = load_frame_info(InfoSide::Receive, 1024, kWritten / "CAN_Rec_Frames.xml", kWritten / "CAN_Rec_Info.xml");
  EXPECT_FALSE(Controlla_dati(rec, texts));
  const auto send = load_frame_info(InfoSide::Send, 1024, kWritten / "CAN_Send_Frames.xml", kWritten / "CAN_Send_Info.xml");
  ASSERT_EQ(send.entries.size(), 3u);
  EXPECT_EQ(send.entries[1].pos[0], send.entries[1].pos[1]);
  EXPECT_EQ(send.entries[2].dim, 0);
}

}  // namespace
