// The DeviceNet family's banks byte for byte: the master's slave records with their running sums
// and flags, the packed offset tables, the general blocks of master and slave from ParGen.xml,
// the strict byte counts of the network file and the tables' capacities.
#include <gtest/gtest.h>

#include <vector>

#include "core/image/devicenet_family.h"
#include "core/image/general_block.h"
#include "image_support.h"

using namespace gs::image;
using gs::test::ImageProject;
using gs::test::key;
using gs::test::pargen;
using gs::test::u16_at;
using gs::test::u32_at;

namespace {

using Bytes = std::vector<std::uint8_t>;
using B = gs::app::BufferId;

// Checks the DeviceNet master (type 1) and slave (type 2) banks byte for byte, with project files
// built as XML text. net() and node() give the network and offset files, where each Nodo_DNET
// element maps, in order, onto the slave rows of the network file. In the master's bank A, 16-byte
// slave records come first, followed by the general block at Dnet_Master_Block_At and two offset
// tables of 4-byte entries, each key being slave ID x 1024 + byte. The tests also check the
// parameters taken from ParGen.xml, which bad network values stop the build and the warnings given
// when a table overflows.
std::string net(const std::string& rows) { return "<DNET_Net>" + rows + "</DNET_Net><!--SW_VERSION = 1.102-->"; }
// Both reset flags default to "N", so the helper's callers only pass them where a test needs them.
std::string slave(const std::string& id, const std::string& in, const std::string& out,
                  const std::string& reset_dn = "N", const std::string& reset_pn = "N") {
  return "<row ID=\"" + id + "\" NB_IN=\"" + in + "\" NB_OUT=\"" + out + "\" Reset_DeviceNet=\"" + reset_dn +
         "\" Reset_PROFINET=\"" + reset_pn + "\" Mnemonic=\"\"/>";
}
std::string bytes_rows(const std::vector<std::string>& offsets) {
  std::string s;
  for (const auto& o : offsets) s += "<row Offset=\"" + o + "\" Mnemonic=\"m\"/>";
  return s;
}
std::string node(const std::vector<std::string>& in, const std::vector<std::string>& out) {
  return "<Nodo_DNET><ByteIN>" + bytes_rows(in) + "</ByteIN><ByteOUT>" + bytes_rows(out) + "</ByteOUT></Nodo_DNET>";
}
std::string offsets(const std::string& nodes) { return "<Define_Offset>" + nodes + "</Define_Offset>"; }

Bytes slice(std::span<const std::uint8_t> bank, std::size_t at, std::size_t n) {
  return Bytes(bank.begin() + static_cast<std::ptrdiff_t>(at), bank.begin() + static_cast<std::ptrdiff_t>(at + n));
}
// The master's general block is a General_Block_Size window inside bank A rather than the whole
// bank.
std::span<const std::uint8_t> master_block(std::span<const std::uint8_t> bank) {
  return bank.subspan(Dnet_Master_Block_At, General_Block_Size);
}
// Entry `i` of the input (0) or output (1) offset table as (slave byte, offset).
std::pair<std::uint32_t, std::uint32_t> entry(std::span<const std::uint8_t> bank, int table, std::size_t i) {
  // Each entry is a 16-bit slave-byte key followed by a 16-bit offset; 3072 is slave 3 x 1024 +
  // byte 0.
  const std::size_t at = (table == 0 ? Dnet_Input_Table_At : Dnet_Output_Table_At) + i * 4;
  return {u16_at(bank, at), u16_at(bank, at + 2)};
}

TEST(DeviceNetMaster, SlaveRecordsWithRunningSumsAndFlags) {
  ImageProject p;
  p.write("DNETM_Net.xml", net(slave("3", "4", "2", " y ", "N") + slave("7", "1", "0", "N", "Y")));
  ASSERT_TRUE(p.build(1).built());
  const auto bank = p.bank(B::A);
  ASSERT_EQ(bank.size(), 16384u);
  // Record: ID at 0, NB_IN at 4, NB_OUT at 6, flags at 10 (Reset_DeviceNet gives 1, Reset_PROFINET
  // gives 2), and at 12 and 14 the input and output bytes of the slaves before this one; " y "
  // counts as set.
  EXPECT_EQ(slice(bank, 0, 16), (Bytes{3, 0, 0, 0, 4, 0, 2, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
  // Slave 7 starts after slave 3's 4 input and 2 output bytes, so its sums read 4 and 2.
  EXPECT_EQ(slice(bank, 16, 16), (Bytes{7, 0, 0, 0, 1, 0, 0, 0, 0, 0, 2, 0, 4, 0, 2, 0}));
  EXPECT_EQ(slice(bank, 32, 2048 - 32), Bytes(2048 - 32, 0)) << "records without a row and the gap are zero";
  // Slave count at offset 124 of the block.
  EXPECT_EQ(u32_at(master_block(bank), 124), 2u);
  // No offset file: both tables unused in full.
  EXPECT_EQ(slice(bank, Dnet_Input_Table_At, 2 * Dnet_Offset_Table_Size), Bytes(2 * Dnet_Offset_Table_Size, 0xFF));
}

TEST(DeviceNetMaster, OffsetEntriesArePacked) {
  ImageProject p;
  p.write("DNETM_Net.xml", net(slave("3", "3", "2") + slave("7", "1", "2")));
  // Slave 3: input bytes 0 and 2 at 10 and 20, byte 1 "None", and a fourth row beyond NB_IN.
  p.write("DNETM_DefOff.xml",
          offsets(node({"10", "None", "20", "30"}, {"x", "0"}) + node({"-1"}, {"", "1438"}) + node({"40"}, {"41"})));
  // Offsets that are "None", negative, empty or not numbers are skipped, rows past NB_IN are
  // dropped, and a third node without a slave row is ignored; the remaining entries are packed
  // with no gaps.
  ASSERT_TRUE(p.build(1).built());
  const auto bank = p.bank(B::A);
  const auto block = master_block(bank);
  // Input and output entry counts at 136 and 140.
  EXPECT_EQ(u32_at(block, 136), 2u);
  EXPECT_EQ(u32_at(block, 140), 2u);
  EXPECT_EQ(entry(bank, 0, 0), std::make_pair(3072u, 10u));
  EXPECT_EQ(entry(bank, 0, 1), std::make_pair(3074u, 20u));
  EXPECT_EQ(entry(bank, 0, 2), std::make_pair(0xFFFFu, 0xFFFFu));
  // Slave 3's output byte 0 was "x", so byte 1 (3073) with offset 0 comes first.
  EXPECT_EQ(entry(bank, 1, 0), std::make_pair(3073u, 0u));
  // The second node maps to slave 7: its input -1 is skipped and its output byte 1 gives 7 x 1024
  // + 1 at offset 1438.
  EXPECT_EQ(entry(bank, 1, 1), std::make_pair(7u * 1024 + 1, 1438u));
  EXPECT_EQ(entry(bank, 1, 2), std::make_pair(0xFFFFu, 0xFFFFu));
}

TEST(DeviceNetMaster, GeneralBlockFromParGen) {
  struct Case {
    const char* name;
    std::string pargen;  // empty: no ParGen.xml
    std::vector<std::pair<std::size_t, std::uint32_t>> u32;
    std::vector<std::pair<std::size_t, std::uint32_t>> bytes;
  };
  const std::vector<Case> cases{
      {"no ParGen.xml",
       "",
       {{0, 125000},
        {116, 0},
        {120, 0},
        {124, 0},
        {136, 0},
        {140, 0},
        {212, 0x65000},
        {216, 0x66800},
        {220, 0x64800},
        {300, 0}},
       {{52, 0x88}, {53, 0x13}, {58, 0}, {96, 0}, {97, 0}, {98, 0}, {99, 0}, {128, 0}, {131, 255}}},
      {"keys",
       key("PROFINET_IP1", "10") + key("PROFINET_IP2", "1") + key("PROFINET_IP3", "2") + key("PROFINET_IP4", "3") +
           key("PROFINET_NB_IN", "200") + key("PROFINET_NB_OUT", "100") + key("DNETM_ID_DEV", "12") +
           key("DNETM_BAUDRATE", "1") + key("PROFINET_ENABLE_DIAGNOSTIC", "1") +
           key("PROFINET_DIAGNOSTIC_ADDRESS", "99") + key("PROFINET_NAME_STA", "dn-master"),
       {{0, 250000}, {116, 200}, {120, 100}, {300, 100}, {40, 0x0302010A}, {48, 0xFFFFFFFF}},
       {{128, 12}, {80, 'd'}, {88, 'r'}, {89, 0}}},
      {"defaults with a ParGen.xml", key("DNETM_BAUDRATE", "7"), {{0, 500000}, {116, 1438}, {120, 1438}, {300, 0}}, {}},
      {"baud rate 0", key("DNETM_BAUDRATE", "0"), {{0, 125000}}, {}},
      {"baud rate not a number", key("DNETM_BAUDRATE", "fast"), {{0, 500000}}, {}},
      {"diagnostic enabled, address missing", key("PROFINET_ENABLE_DIAGNOSTIC", "1"), {{300, 0}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    if (!c.pargen.empty()) p.write("ParGen.xml", pargen(c.pargen));
    ASSERT_TRUE(p.build(1).built());
    const auto block = master_block(p.bank(B::A));
    for (auto [at, v] : c.u32) EXPECT_EQ(u32_at(block, at), v) << "offset " << at;
    for (auto [at, v] : c.bytes) EXPECT_EQ(block[at], v) << "offset " << at;
    // The master block carries its checksum at 2044, taken over the block's own bytes.
    EXPECT_EQ(u32_at(block, 2044), Block_Checksum(block));
  }
}

TEST(DeviceNetMaster, StrictByteCountsStopTheBuild) {
  struct Case {
    std::string row;
    std::string expected;
  };
  // Row 2 is the bad row, after the good first one; the error names the file, the row and the
  // attribute.
  const std::vector<Case> cases{
      {"<row NB_IN=\"1\" NB_OUT=\"1\"/>", "DNETM_Net.xml, row 2, attribute ID"},
      {slave("4", "x", "1"), "DNETM_Net.xml, row 2, attribute NB_IN"},
      {slave("4", "1", ""), "DNETM_Net.xml, row 2, attribute NB_OUT"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.row);
    ImageProject p;
    p.write("DNETM_Net.xml", net(slave("3", "1", "1") + c.row));
    const auto out = p.build(1);
    ASSERT_EQ(out.status, BuildOutcome::Status::Stopped);
    EXPECT_NE(out.error.text.find(c.expected), std::string::npos) << out.error.text;
  }
  // The reset flags never stop it.
  ImageProject p;
  // A reset flag that is neither Y nor N still builds.
  p.write("DNETM_Net.xml", net("<row ID=\"1\" NB_IN=\"0\" NB_OUT=\"0\" Reset_DeviceNet=\"?\"/>"));
  EXPECT_TRUE(p.build(1).built());
}

TEST(DeviceNetMaster, TablesKeepTheirCapacities) {
  ImageProject p;
  p.write("ParGen.xml", pargen(""));
  std::string rows;
  // IDs i % 64 give 66 rows but only 64 records, and NB_OUT 0 leaves the output table empty.
  for (int i = 0; i < 66; ++i) rows += slave(std::to_string(i % 64), "800", "0");
  p.write("DNETM_Net.xml", net(rows));
  // 2 x 800 mapped input bytes: 1536 fit the table.
  std::vector<std::string> mapped(800, "7");
  p.write("DNETM_DefOff.xml", offsets(node(mapped, {}) + node(mapped, {})));
  const auto out = p.build(1);
  ASSERT_TRUE(out.built());
  const auto bank = p.bank(B::A);
  ASSERT_EQ(bank.size(), 16384u);
  const auto block = master_block(bank);
  EXPECT_EQ(u32_at(block, 124), 64u);
  // The two nodes map 1600 input bytes but the table keeps 1536: slave 0 takes entries 0..799, and
  // slave 1 takes 800..1535, so entry 1535 is byte 735 of slave 1.
  EXPECT_EQ(u32_at(block, 136), 1536u);
  EXPECT_EQ(entry(bank, 0, 1535), std::make_pair(1024u + 735, 7u));
  ASSERT_EQ(out.warnings.size(), 2u);
  EXPECT_NE(out.warnings[0].text.find("2 rows beyond the 64 slave records"), std::string::npos);
  EXPECT_NE(out.warnings[1].text.find("64 input bytes beyond the 1536 entries"), std::string::npos);
}

TEST(DeviceNetSlave, GeneralBlockAlone) {
  struct Case {
    const char* name;
    std::string pargen;  // empty: no ParGen.xml
    std::vector<std::pair<std::size_t, std::uint32_t>> u32;
  };
  const std::vector<Case> cases{
      {"no ParGen.xml", "", {{0, 125000}, {28, 0}, {116, 0}, {120, 0}, {96, 0x040000C0}}},
      {"defaults", key("PROFINET_EN_GAT", "0"), {{0, 500000}, {28, 10}, {116, 455}, {120, 455}}},
      {"keys",
       key("DNETS_ID_DEV", "33") + key("DNETS_BAUDRATE", "0") + key("DNETS_NB_IN", "100") + key("DNETS_NB_OUT", "50"),
       {{0, 125000}, {28, 33}, {116, 100}, {120, 50}, {124, 0}, {212, 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    if (!c.pargen.empty()) p.write("ParGen.xml", pargen(c.pargen));
    ASSERT_TRUE(p.build(2).built());
    const auto block = p.bank(B::A);
    // The slave's bank A is the 2048-byte block alone.
    ASSERT_EQ(block.size(), 2048u);
    // Without ParGen.xml the ID at 28 is 0 and 96 reads 0x040000C0; with it the defaults are
    // 500000, ID 10 and 455 bytes each way.
    for (auto [at, v] : c.u32) EXPECT_EQ(u32_at(block, at), v) << "offset " << at;
    EXPECT_EQ(u16_at(block, 52), 5000u);
    EXPECT_EQ(u32_at(block, 2044), Block_Checksum(block));
  }
}

}  // namespace
