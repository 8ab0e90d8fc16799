// The J1939 and NMEA 2000 families' banks byte for byte: the parameter-group records of both
// tables, the general block and the second processor's block, the strict send attributes.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/image/general_block.h"
#include "core/image/j1939_nmea_family.h"
#include "image_support.h"

using namespace gs::image;
using gs::test::ImageProject;
using gs::test::key;
using gs::test::pargen;
using gs::test::u16_at;
using gs::test::u32_at;

namespace {

// Byte size of one PGN table. Bank B holds the receive table at offset 0 and the send table right
// after it, so a bank of 2 * kSendTable means both tables are present at full size even when a
// file is missing.
constexpr std::size_t kSendTable = PGN_Table_Capacity * PGN_Record_Size;

// Wraps rows in the root element the readers expect; the J1939 root serves both the receive and
// the send files, and the NMEA root both NMEA files.
std::string j1939_file(const std::string& rows) { return "<Receive_J1939>" + rows + "</Receive_J1939>"; }
std::string nmea_file(const std::string& rows) { return "<Receive_NMEA_2000>" + rows + "</Receive_NMEA_2000>"; }
std::string row(const std::string& attributes) { return "<row " + attributes + "/>"; }

// Record i of the receive table: PGN_Record_Size bytes starting at i * PGN_Record_Size in bank B.
std::span<const std::uint8_t> receive_record(const ImageProject& p, std::size_t i) {
  return p.bank(BufferId::B).subspan(i * PGN_Record_Size, PGN_Record_Size);
}
// Record i of the send table, which starts kSendTable bytes into bank B.
std::span<const std::uint8_t> send_record(const ImageProject& p, std::size_t i) {
  return p.bank(BufferId::B).subspan(kSendTable + i * PGN_Record_Size, PGN_Record_Size);
}

std::vector<std::uint8_t> bytes(std::span<const std::uint8_t> b) { return {b.begin(), b.end()}; }

TEST(ImageJ1939Family, SendRecordOfTheWorkedExampleByteForByte) {
  ImageProject p;
  p.write("J1939_Send_Frames.xml",
          j1939_file(row("Priority=\"6\" DP=\"0\" PGN=\"65280\" SA=\"128\" TP_NByte=\"20\" On_Request=\"N\" "
                         "On_Data_Change=\"N\" On_Timer=\"Y\" SendTimer=\"100\"") +
                     row("Priority=\"3\" DP=\"0\" PGN=\"0\" SA=\"1\" TP_NByte=\"8\" On_Request=\"y\"")));
  ASSERT_TRUE(p.build(14).built());
  ASSERT_EQ(p.bank(BufferId::B).size(), 2 * kSendTable);
  // Traced: the identifier is 6 << 26 | 0xFF00 << 8 | 0x80 = 0x18FF0080, stored little-endian; the
  // period 100 from SendTimer; four 0xFF bytes; position 0 and start 0; the count 20 at 16;
  // multi-packet 1 at 28 for more than eight bytes; and flags 0x11 at 30, the timer bit 0x10 over
  // the base 0x01.
  const std::vector<std::uint8_t> first = {0x80, 0x00, 0xFF, 0x18, 100, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0,    0,
                                           20,   0,    0,    0,    0,   0, 0, 0, 0,    0,    0,    0,    1, 0, 0x11, 0};
  EXPECT_EQ(bytes(send_record(p, 0)), first);
  // The next group's data follow the first's 20 bytes; a request flag is compared in capitals.
  const auto second = send_record(p, 1);
  // Priority 3 << 26, PGN 0 and SA 1 give 0x0C000001.
  EXPECT_EQ(u32_at(second, 0), 0x0C000001u);
  EXPECT_EQ(u16_at(second, 12), 20u);
  // Eight bytes need no multi-packet transfer, so the word at 28 stays 0.
  EXPECT_EQ(u16_at(second, 28), 0u);
  EXPECT_EQ(second[30], 0x41);
  // An unused send record keeps its reset value.
  std::vector<std::uint8_t> unused(32, 0);
  // The reset value of a send record: the first twelve bytes 0xFF, byte 30 set to 1, every other
  // byte zero.
  for (int i = 0; i < 12; ++i) unused[static_cast<std::size_t>(i)] = 0xFF;
  unused[30] = 1;
  EXPECT_EQ(bytes(send_record(p, 2)), unused);
  // A record far from the written ones, index 511, also keeps the reset value.
  EXPECT_EQ(bytes(send_record(p, 511)), unused);
}

TEST(ImageJ1939Family, DataPageAndALargePgnAreCombinedNotAdded) {
  ImageProject p;
  p.write("J1939_Send_Frames.xml", j1939_file(row("Priority=\"6\" DP=\"1\" PGN=\"0x1FF00\" SA=\"128\" TP_NByte=\"8\"") +
                                              row("Priority=\"6\" DP=\"1\" PGN=\"0xFF00\" SA=\"128\" TP_NByte=\"8\"")));
  ASSERT_TRUE(p.build(6).built());
  // The data-page bit is set once: the extended data-page bit (bit 25) stays clear.
  EXPECT_EQ(u32_at(send_record(p, 0), 0), 0x19FF0080u);
  EXPECT_EQ(u32_at(send_record(p, 1), 0), 0x19FF0080u);
}

TEST(ImageJ1939Family, ReceiveRecords) {
  // Expected fields of receive record 0: identifier at 0, time-out at 8, start at 14, count at 16
  // and multi-packet at 28.
  struct Case {
    const char* name;
    std::string pargen_keys;
    std::string attributes;
    std::uint32_t identifier, timeout;
    std::uint16_t start, count, multi_packet;
  };
  // Attributes of a row without a transport protocol; the empty TP_Start and TP_NByte give start 0
  // and count 8, as the cases expect.
  const std::string whole = "TP=\"N\" TP_Start=\"\" TP_NByte=\"\" ";
  // Receive identifiers carry no priority. 65262 is 0xFEEE, so 0xFEEE << 8 is 0x00FEEE00. DP 1
  // adds 0x01000000 and SA 23 adds 0x17, giving 0x01F00417. J1939_TIMEOUT 2 on a Delete Y row
  // gives 2000; on a Delete N row it gives 0. A TP row sets multi-packet 1, and a TP row without
  // TP_Start starts at 0.
  const Case cases[] = {
      {"whole frame", "", "DP=\"0\" PGN=\"65262\" SA=\"0\" " + whole, 0x00FEEE00, 0, 0, 8, 0},
      {"peer to peer drops the source address", key("J1939_PEER_TO_PEER", "1"),
       "DP=\"0\" PGN=\"65262\" SA=\"23\" " + whole, 0x00FEEE00, 0, 0, 8, 0},
      {"source address and data page", "", "DP=\"1\" PGN=\"0xF004\" SA=\"23\" " + whole, 0x01F00417, 0, 0, 8, 0},
      {"part of a frame", "", "DP=\"0\" PGN=\"1\" SA=\"0\" TP=\"N\" TP_Start=\"3\" TP_NByte=\"2\"", 0x100, 0, 3, 2, 0},
      {"transport protocol", "", "DP=\"0\" PGN=\"65226\" SA=\"0\" TP=\"Y\" TP_Start=\"2\" TP_NByte=\"50\"", 0x00FECA00,
       0, 2, 50, 1},
      {"transport protocol without a start", "", "DP=\"0\" PGN=\"1\" SA=\"0\" TP=\"Y\" TP_NByte=\"40\"", 0x100, 0, 0,
       40, 1},
      {"cancel data after the time-out", key("J1939_TIMEOUT", "2"), "DP=\"0\" PGN=\"1\" SA=\"0\" Delete=\"Y\" " + whole,
       0x100, 2000, 0, 8, 0},
      {"kept data", key("J1939_TIMEOUT", "2"), "DP=\"0\" PGN=\"1\" SA=\"0\" Delete=\"N\" " + whole, 0x100, 0, 0, 8, 0},
      {"numbers that are not numbers count as 0", "", "DP=\"x\" PGN=\"x\" SA=\"x\" " + whole, 0, 0, 0, 8, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ParGen.xml", pargen(c.pargen_keys));
    // The second row is there so that its record's position shows where the first row's data end.
    p.write("J1939_Rec_Frames.xml", j1939_file(row(c.attributes) + row("DP=\"0\" PGN=\"2\" SA=\"0\"")));
    ASSERT_TRUE(p.build(6).built());
    const auto rec = receive_record(p, 0);
    EXPECT_EQ(u32_at(rec, 0), c.identifier);
    // The word at 4, the position at 12 and byte 30 of the first record are 0 in every case.
    EXPECT_EQ(u32_at(rec, 4), 0u);
    EXPECT_EQ(u32_at(rec, 8), c.timeout);
    EXPECT_EQ(u16_at(rec, 12), 0u);
    EXPECT_EQ(u16_at(rec, 14), c.start);
    EXPECT_EQ(u16_at(rec, 16), c.count);
    EXPECT_EQ(u16_at(rec, 28), c.multi_packet);
    EXPECT_EQ(rec[30], 0);
    // The next group starts after this one's data; the input area holds both.
    EXPECT_EQ(u16_at(receive_record(p, 1), 12), c.count);
    const auto b1 = p.bank(BufferId::A);
    EXPECT_EQ(u32_at(b1, 116), c.count + 8u);
    EXPECT_EQ(u32_at(b1, 144), 2u);
  }
}

TEST(ImageJ1939Family, SendModes) {
  struct Case {
    const char* name;
    std::string attributes;
    std::uint32_t period;
    std::uint8_t flags;
  };
  const std::string base = "Priority=\"6\" DP=\"0\" PGN=\"65280\" SA=\"128\" TP_NByte=\"8\" ";
  // Byte 30 is built from a base 0x01, timer 0x10, data change 0x20 and request 0x40, as the cases
  // show. An older row with T_Type "On Data Change" ignores On_Timer and SendTimer and takes
  // period 0. An older row with T_Type "On Timer" takes its period from SendTimer and ignores
  // On_Request. When SendTimer is empty, the flags are read from the On_ attributes, which gives
  // period 0 and 0x41.
  const Case cases[] = {
      {"older row on data change", base + "T_Type=\"On Data Change\" SendTimer=\"500\" On_Timer=\"Y\"", 0, 0x21},
      {"older row on timer", base + "T_Type=\"On Timer\" SendTimer=\"500\" On_Request=\"Y\"", 500, 0x11},
      {"older timer row without a timer reads the flags", base + "T_Type=\"On Timer\" SendTimer=\"\" On_Request=\"Y\"",
       0, 0x41},
      {"every flag", base + "On_Request=\"Y\" On_Data_Change=\"Y\" On_Timer=\"Y\" SendTimer=\"250\"", 250, 0x71},
      {"no flag", base, 0, 0x01},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("J1939_Send_Frames.xml", j1939_file(row(c.attributes)));
    ASSERT_TRUE(p.build(32).built());
    EXPECT_EQ(u32_at(send_record(p, 0), 4), c.period);
    EXPECT_EQ(send_record(p, 0)[30], c.flags);
  }
}

TEST(ImageJ1939Family, PartsBeyondTheirBitsAreCutWithAWarning) {
  ImageProject p;
  // An empty ParGen.xml keeps the missing-file warning out of the two warnings counted below.
  p.write("ParGen.xml", pargen(""));
  p.write("J1939_Send_Frames.xml", j1939_file(row("Priority=\"9\" DP=\"0\" PGN=\"1\" SA=\"300\" TP_NByte=\"8\"")));
  const auto out = p.build(14);
  ASSERT_TRUE(out.built());
  EXPECT_EQ(u32_at(send_record(p, 0), 0), 0x0400012Cu);  // priority 1, source address 0x2C
  // Priority 9 keeps its low three bits, 9 & 7 = 1, so 1 << 26. SA 300 is 0x12C and keeps 0x2C.
  // PGN 1 gives 0x100. One warning is issued for each cut attribute, Priority first.
  ASSERT_EQ(out.warnings.size(), 2u);
  EXPECT_EQ(out.warnings[0].text,
            "J1939_Send_Frames.xml, row 1, attribute Priority 9 is outside the range of its part of the CAN "
            "identifier (0 to 7): the identifier holds 1.");
  EXPECT_NE(out.warnings[1].text.find("attribute SA 300 is outside"), std::string::npos) << out.warnings[1].text;
}

TEST(ImageJ1939Family, StrictSendAttributesStopTheBuild) {
  // A valid first row makes the error name row 2, so the message must carry the row as well as the
  // attribute. Each case breaks one send attribute: Priority missing, DP a word, PGN empty, SA not
  // decimal. The receive cases above let such values count as 0 instead.
  const std::string full = "Priority=\"6\" DP=\"0\" PGN=\"1\" SA=\"1\" TP_NByte=\"8\"";
  const std::pair<std::string, std::string> cases[] = {
      {"Priority", "DP=\"0\" PGN=\"1\" SA=\"1\""},
      {"DP", "Priority=\"6\" DP=\"one\" PGN=\"1\" SA=\"1\""},
      {"PGN", "Priority=\"6\" DP=\"0\" PGN=\"\" SA=\"1\""},
      {"SA", "Priority=\"6\" DP=\"0\" PGN=\"1\" SA=\"12G\""},
  };
  for (const auto& [attribute, attributes] : cases) {
    SCOPED_TRACE(attribute);
    ImageProject p;
    p.write("J1939_Send_Frames.xml", j1939_file(row(full) + row(attributes)));
    const auto out = p.build(6);
    ASSERT_EQ(out.status, BuildOutcome::Status::Stopped);
    EXPECT_NE(out.error.text.find("J1939_Send_Frames.xml, row 2, attribute " + attribute), std::string::npos)
        << out.error.text;
  }
}

TEST(ImageJ1939Family, GeneralAndSecondBlocksOfProduct6) {
  ImageProject p;
  // J1939_BAUDRATE 4 maps to 125000, using the same index table the BitRates test walks through.
  p.write("ParGen.xml",
          pargen(key("J1939_BAUDRATE", "4") + key("J1939_ID", "33") + key("J1939_EN_NOT_STANDARD_CANCEL_DATA", "1") +
                 key("J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "0") + key("PROFINET_IP1", "10") +
                 key("PROFINET_NAME_STA", "genset") + key("J1939_PEER_TO_PEER", "1")));
  p.write("J1939_Rec_Frames.xml", j1939_file(row("DP=\"0\" PGN=\"1\" SA=\"0\" TP=\"Y\" TP_NByte=\"100\"")));
  p.write("J1939_Send_Frames.xml", j1939_file(""));
  ASSERT_TRUE(p.build(6).built());
  const auto b1 = p.bank(BufferId::A);
  const auto b3 = p.bank(BufferId::C);
  ASSERT_EQ(b1.size(), 2048u);
  ASSERT_EQ(b3.size(), 2048u);
  // Both blocks carry the same ParGen values at the same offsets, and each is sealed with its own
  // checksum at 2044.
  for (const auto block : {b1, b3}) {
    EXPECT_EQ(u32_at(block, 0), 125000u);
    EXPECT_EQ(u32_at(block, 28), 33u);
    EXPECT_EQ(block[40], 10);
    EXPECT_EQ(u16_at(block, 52), 5000u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&block[80])), "genset");
    EXPECT_EQ(block[96], 2);
    EXPECT_EQ(block[99], 0x10);
    // 100 is the receive area: the TP_NByte of the one receive row.
    EXPECT_EQ(u32_at(block, 116), 100u);
    EXPECT_EQ(u32_at(block, 120), 1u);  // an empty area is one byte
    EXPECT_EQ(u32_at(block, 144), 1u);
    EXPECT_EQ(u32_at(block, 148), 0u);
    EXPECT_EQ(u32_at(block, 152), 1u);
    EXPECT_EQ(u32_at(block, 2044), Block_Checksum(block));
  }
  // Only the second block holds the rate at 4 and the addresses at 204 and 208; in the first block
  // those words stay 0.
  EXPECT_EQ(u32_at(b3, 4), 125000u);
  EXPECT_EQ(u32_at(b1, 4), 0u);
  // Byte 131 is 0 here, against 0xFF when ParGen.xml is missing (see
  // WithoutParGenTheDefaultsStay).
  EXPECT_EQ(b1[131], 0);
  EXPECT_EQ(b3[1789], 0);
  EXPECT_EQ(u32_at(b1, 204), 0u);
  EXPECT_EQ(u32_at(b3, 204), 0x80000u);
  EXPECT_EQ(u32_at(b3, 208), 0x84000u);
}

TEST(ImageJ1939Family, Product32KeepsEmptyAreasAndAppendsTheSnmpTables) {
  ImageProject p;
  p.write("ParGen.xml", pargen(key("PROFINET_NAME_STA", "genset")));
  p.write("J1939_Rec_Frames.xml", j1939_file(""));
  ASSERT_TRUE(p.build(32).built());
  const auto b1 = p.bank(BufferId::A);
  // 26624 bytes are thirteen 2048-byte blocks: the general block followed by the SNMP tables,
  // which is why the checksum at 2044 covers only the first 2048.
  ASSERT_EQ(b1.size(), 26624u);
  EXPECT_EQ(u32_at(b1, 0), 250000u);  // a missing bit-rate index counts as 5
  EXPECT_EQ(u16_at(b1, 52), 10000u);
  EXPECT_EQ(b1[96], 0);
  EXPECT_EQ(b1[99], 0);
  // Product 32 leaves both empty areas at 0, where products 6 and 14 write 1.
  EXPECT_EQ(u32_at(b1, 116), 0u);
  EXPECT_EQ(u32_at(b1, 120), 0u);
  // On this product the station name sits at 440, and 80 stays empty.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b1[440])), "genset");
  EXPECT_EQ(b1[80], 0);
  EXPECT_EQ(u32_at(b1, 204), 0x58000u);
  EXPECT_EQ(u32_at(b1, 208), 0x5C000u);
  EXPECT_EQ(u32_at(b1, 300), 0u);
  EXPECT_EQ(u32_at(b1, 356), 2u);
  EXPECT_EQ(b1[131], 0xFF);
  EXPECT_EQ(u32_at(b1, 2044), Block_Checksum(b1.first(2048)));
}

TEST(ImageJ1939Family, WithoutParGenTheDefaultsStay) {
  ImageProject p;
  ASSERT_TRUE(p.build(14).built());
  const auto b1 = p.bank(BufferId::A);
  // Without ParGen.xml the block keeps the reset rate 125000 and byte 131 keeps 255. The empty
  // areas still read 1 and both PGN tables are still written at full size.
  EXPECT_EQ(u32_at(b1, 0), 125000u);
  EXPECT_EQ(b1[131], 0xFF);
  EXPECT_EQ(u32_at(b1, 116), 1u);
  EXPECT_EQ(u32_at(b1, 120), 1u);
  EXPECT_EQ(b1[99], 0x10);
  EXPECT_EQ(p.bank(BufferId::B).size(), 2 * kSendTable);
}

TEST(ImageNmea2000Family, Records) {
  ImageProject p;
  // J1939 keys are written too: J1939_ID 33 would land at 28, and the check at 408 shows this
  // family does not read it.
  p.write("ParGen.xml", pargen(key("NMEA2000_BAUDRATE", "6") + key("NMEA2000_TIMEOUT", "3") + key("J1939_ID", "33") +
                               key("J1939_BAUDRATE", "0")));
  p.write("NMEA_Rec_Frames.xml",
          nmea_file(row("PGN=\"129029\" SA=\"3\" TP=\"N\" FP=\"Y\" TP_Start=\"0\" TP_NByte=\"43\" Delete=\"Y\"") +
                    row("PGN=\"126996\" SA=\"1\" TP=\"Y\" FP=\"Y\" TP_Start=\"4\" TP_NByte=\"134\" Delete=\"N\"") +
                    row("PGN=\"127250\" SA=\"1\" TP=\"N\" FP=\"N\" TP_Start=\"\" TP_NByte=\"\"")));
  p.write("NMEA_Send_Frames.xml",
          nmea_file(row("Priority=\"5\" PGN=\"130316\" SA=\"35\" FP=\"Y\" TP_NByte=\"223\" On_Data_Change=\"Y\"") +
                    row("Priority=\"5\" PGN=\"130316\" SA=\"35\" FP=\"Y\" TP_NByte=\"240\"") +
                    row("Priority=\"3\" PGN=\"127501\" SA=\"35\" FP=\"N\" TP_NByte=\"12\"") +
                    row("Priority=\"3\" PGN=\"127501\" SA=\"35\" FP=\"N\" TP_NByte=\"x\"")));
  ASSERT_TRUE(p.build(28).built());

  struct Rec {
    std::uint32_t identifier, timeout;
    std::uint16_t position, start, count, multi_packet;
    std::uint8_t flags;
  };
  // Identifiers are PGN << 8 | SA without priority: 129029 is 0x1F805, giving 0x01F80503. The
  // time-out 3000 is NMEA2000_TIMEOUT 3 times 1000 on the Delete Y row. Positions run 0, 43 and 43
  // + 134 = 177, and the empty TP_NByte counts 8. FP adds 0x04 to the flags and TP adds 0x02.
  const Rec receive[] = {
      {0x01F80503, 3000, 0, 0, 43, 1, 0x04},
      {0x01F01401, 0, 43, 4, 134, 1, 0x06},
      {0x01F11201, 0, 177, 0, 8, 0, 0x00},
  };
  // Send identifiers add priority << 26: 5 << 26 | 0x1FD0C << 8 | 35 = 0x15FD0C23, and 3 << 26 |
  // 0x1F20D << 8 | 35 = 0x0DF20D23. Every send time-out is 0xFFFFFFFF. Positions run 0, 223, 223 +
  // 240 = 463 and 475, and the TP_NByte "x" counts 8. Bit 0x02 is set on the 240- and 12-byte rows
  // but not on the 223- and 8-byte ones; 0x20 comes from On_Data_Change.
  const Rec send[] = {
      {0x15FD0C23, 0xFFFFFFFF, 0, 0, 223, 1, 0x25},
      {0x15FD0C23, 0xFFFFFFFF, 223, 0, 240, 1, 0x07},
      {0x0DF20D23, 0xFFFFFFFF, 463, 0, 12, 1, 0x03},
      {0x0DF20D23, 0xFFFFFFFF, 475, 0, 8, 0, 0x01},
  };
  auto expect = [](std::span<const std::uint8_t> rec, const Rec& e) {
    EXPECT_EQ(u32_at(rec, 0), e.identifier);
    EXPECT_EQ(u32_at(rec, 8), e.timeout);
    EXPECT_EQ(u16_at(rec, 12), e.position);
    EXPECT_EQ(u16_at(rec, 14), e.start);
    EXPECT_EQ(u16_at(rec, 16), e.count);
    EXPECT_EQ(u16_at(rec, 28), e.multi_packet);
    EXPECT_EQ(rec[30], e.flags);
  };
  for (std::size_t i = 0; i < std::size(receive); ++i) {
    SCOPED_TRACE("receive " + std::to_string(i + 1));
    expect(receive_record(p, i), receive[i]);
  }
  for (std::size_t i = 0; i < std::size(send); ++i) {
    SCOPED_TRACE("send " + std::to_string(i + 1));
    expect(send_record(p, i), send[i]);
  }
  const auto b1 = p.bank(BufferId::A);
  ASSERT_EQ(b1.size(), 2048u);
  // NMEA2000_BAUDRATE 6 gives 500000.
  EXPECT_EQ(u32_at(b1, 0), 500000u);
  EXPECT_EQ(u32_at(b1, 28), 0u);  // the J1939 keys are not read
  EXPECT_EQ(b1[99], 0x30);
  // 185 = 177 + 8 ends the receive area and 483 = 475 + 8 ends the send area; 144 and 148 count
  // three receive and four send records.
  EXPECT_EQ(u32_at(b1, 116), 185u);
  EXPECT_EQ(u32_at(b1, 120), 483u);
  EXPECT_EQ(u32_at(b1, 144), 3u);
  EXPECT_EQ(u32_at(b1, 148), 4u);
  EXPECT_EQ(u32_at(b1, 2044), Block_Checksum(b1));
}

TEST(ImageJ1939Family, BitRates) {
  // In-range indices pick from a table (0 is 10000, 3 is 100000, 4 is 125000, 8 is 1000000). Index
  // 9, a negative index and a word all fall back to 250000, the same rate a missing key gives on
  // product 32.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"0", 10000}, {"3", 100000}, {"4", 125000}, {"8", 1000000}, {"9", 250000}, {"-1", 250000}, {"fast", 250000},
  };
  for (const auto& [index, rate] : cases) {
    SCOPED_TRACE(index);
    ImageProject p;
    p.write("ParGen.xml", pargen(key("J1939_BAUDRATE", index)));
    ASSERT_TRUE(p.build(14).built());
    EXPECT_EQ(u32_at(p.bank(BufferId::A), 0), rate);
  }
}

}  // namespace
