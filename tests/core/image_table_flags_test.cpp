// Table flags as the bank compiler reads them: set when the attribute's text in upper case is "Y",
// the same on every family (a hand-edited "y" is ticked, "Y " with a blank is not).
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/image/canopen_family.h"
#include "core/image/j1939_nmea_family.h"
#include "image_support.h"

using namespace gs::image;
using gs::test::ImageProject;
using gs::test::key;
using gs::test::pargen;
using gs::test::u32_at;

namespace {

// Builds a root element holding two sibling tables, first then second, each with its own rows; an
// empty rows string leaves that table empty.
std::string canopen_file(const std::string& first, const std::string& second, const std::string& rows1,
                         const std::string& rows2) {
  return "<EtherNetIP_to_SDO_CANopen><" + first + ">" + rows1 + "</" + first + "><" + second + ">" + rows2 + "</" +
         second + "></EtherNetIP_to_SDO_CANopen>";
}
std::string client_write(const std::string& on_change) {
  // One SDO_Write row whose On_Change attribute is the only thing the cases vary; the read table
  // stays empty.
  return canopen_file("SDO_Read", "SDO_Write", "",
                      "<row Device_ID=\"6\" Index=\"0x6040\" SubIndex=\"0\" NByte=\"1\" Poll_Time=\"0\" On_Change=\"" +
                          on_change +
                          "\" Address_B1=\"7\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/>");
}
std::string transmit_pdo(const std::string& on_change) {
  // Likewise one Transmit_PDO row with an empty Receive_PDO table, varying only On_Change.
  return canopen_file("Receive_PDO", "Transmit_PDO", "",
                      "<row COB-ID=\"0x205\" Dimension=\"1\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" "
                      "Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" "
                      "Send_Time=\"50\" On_Change=\"" +
                          on_change + "\" Mnemonic=\"\"/>");
}
// Node 1 may be restarted or not; the other 126 rows are "N".
std::string restart(const std::string& first) {
  std::string s = "<Enable_ReStart_CANopen><row Enable_ReStart=\"" + first + "\" Mnemonic=\"\"/>";
  // k runs from 1 to 126, adding 126 rows, so there are 127 rows with the first one.
  for (int k = 1; k < 127; ++k) s += "<row Enable_ReStart=\"N\" Mnemonic=\"\"/>";
  return s + "</Enable_ReStart_CANopen>";
}
std::string j1939(const std::string& attributes) { return "<Receive_J1939><row " + attributes + "/></Receive_J1939>"; }
std::string nmea(const std::string& attributes) {
  return "<Receive_NMEA_2000><row " + attributes + "/></Receive_NMEA_2000>";
}

// Bank offset of the first record of CANopen table `t` (0: SDO server read .. 5: transmit PDO).
std::size_t canopen_table(std::size_t t) {
  // Tables lie back to back in 32-byte records, so table t starts after the record counts of
  // tables 0 to t-1; canopen_table(0) is 0.
  std::size_t first = 0;
  for (std::size_t k = 0; k < t; ++k) first += kCanopenTableRecords[k];
  return first * 32;
}
// The send table's first record sits after a full receive table of PGN_Table_Capacity records.
constexpr std::size_t kPgnSendTable = PGN_Table_Capacity * PGN_Record_Size;

TEST(ImageTableFlags, UpperCaseYIsSetOnEveryFamily) {
  struct Case {
    const char* name;
    int device_type;
    std::vector<std::pair<std::string, std::string>> files;
    BufferId bank;
    std::size_t offset;
    int width;  // 1 or 4 bytes
    std::uint32_t value;
  };
  // Time-outs of 2 and 3 in ParGen.xml are expected as 2000 and 3000 at offset 8 when Delete is
  // set, and as 0 when it is not.
  const std::string timeout = pargen(key("J1939_TIMEOUT", "2") + key("NMEA2000_TIMEOUT", "3"));
  // Empty transport fields for rows that are not multi-packet messages.
  const std::string whole = " TP_Start=\"\" TP_NByte=\"\"";
  // The same flag is checked under different device types. In each family, "Y " with a trailing
  // blank expects the unset value and "y" expects the set one.
  const std::vector<Case> cases = {
      // SDO client write: direction 3 when written on change, else 1.
      {"SDO write on change y",
       33,
       {{"SDO_Client_CANopen.xml", client_write("y")}},
       BufferId::B,
       canopen_table(3) + 29,
       1,
       3},
      {"SDO write on change Y",
       24,
       {{"SDO_Client_CANopen.xml", client_write("Y")}},
       BufferId::B,
       canopen_table(3) + 29,
       1,
       3},
      {"SDO write on change Y and a blank",
       8,
       {{"SDO_Client_CANopen.xml", client_write("Y ")}},
       BufferId::B,
       canopen_table(3) + 29,
       1,
       1},
      {"SDO write on change n",
       8,
       {{"SDO_Client_CANopen.xml", client_write("n")}},
       BufferId::B,
       canopen_table(3) + 29,
       1,
       1},
      {"transmit PDO on change y",
       8,
       {{"PDO_CANopen.xml", transmit_pdo("y")}},
       BufferId::B,
       canopen_table(5) + 29,
       1,
       3},
      // Restart bitmap: general block 540, second block 1724.
      {"restart y", 33, {{"ReStart_CANopen.xml", restart("y")}}, BufferId::A, 540, 1, 0x01},
      {"restart y in the second block", 8, {{"ReStart_CANopen.xml", restart("y")}}, BufferId::C, 1724, 1, 0x01},
      {"restart Y and a blank", 8, {{"ReStart_CANopen.xml", restart("Y ")}}, BufferId::A, 540, 1, 0},
      // J1939 receive: Delete gives the time-out, TP a multi-packet message.
      {"J1939 delete y",
       6,
       {{"ParGen.xml", timeout}, {"J1939_Rec_Frames.xml", j1939("DP=\"0\" PGN=\"1\" SA=\"0\" Delete=\"y\"" + whole)}},
       BufferId::B,
       8,
       4,
       2000},
      {"J1939 delete Y and a blank",
       6,
       {{"ParGen.xml", timeout}, {"J1939_Rec_Frames.xml", j1939("DP=\"0\" PGN=\"1\" SA=\"0\" Delete=\"Y \"" + whole)}},
       BufferId::B,
       8,
       4,
       0},
      {"J1939 transport protocol y",
       14,
       {{"J1939_Rec_Frames.xml", j1939("DP=\"0\" PGN=\"1\" SA=\"0\" TP=\"y\" TP_Start=\"2\" TP_NByte=\"50\"")}},
       BufferId::B,
       28,
       1,
       1},
      // NMEA 2000 receive: Delete, TP (0x02) and FP (0x04) at offset 30; send FP (0x04).
      {"NMEA delete y",
       28,
       {{"ParGen.xml", timeout}, {"NMEA_Rec_Frames.xml", nmea("PGN=\"127250\" SA=\"1\" Delete=\"y\"" + whole)}},
       BufferId::B,
       8,
       4,
       3000},
      {"NMEA transport protocol y",
       7,
       {{"NMEA_Rec_Frames.xml", nmea("PGN=\"126996\" SA=\"1\" TP=\"y\" FP=\"N\" TP_Start=\"4\" TP_NByte=\"134\"")}},
       BufferId::B,
       30,
       1,
       0x02},
      {"NMEA fast packet y",
       28,
       {{"NMEA_Rec_Frames.xml", nmea("PGN=\"129029\" SA=\"3\" TP=\"N\" FP=\"y\" TP_Start=\"0\" TP_NByte=\"43\"")}},
       BufferId::B,
       30,
       1,
       0x04},
      {"NMEA send fast packet y",
       28,
       {{"NMEA_Send_Frames.xml", nmea("Priority=\"5\" PGN=\"130316\" SA=\"35\" FP=\"y\" TP_NByte=\"223\"")}},
       BufferId::B,
       kPgnSendTable + 30,
       1,
       0x05},
  };
  // Each case gets a fresh ImageProject, so no file or image state carries over from the case
  // before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    for (const auto& [name, text] : c.files) p.write(name, text);
    // ASSERT_TRUE returns from the whole test, so a failed build also skips every case after it.
    ASSERT_TRUE(p.build(c.device_type).built());
    const auto bank = p.bank(c.bank);
    // A width of 4 reads a little-endian word; otherwise the single byte is promoted for the
    // comparison. The offset is not range-checked against the bank.
    EXPECT_EQ(c.width == 4 ? u32_at(bank, c.offset) : bank[c.offset], c.value);
  }
}

}  // namespace
