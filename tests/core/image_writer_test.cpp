// Write_Bank_Files (all or nothing, stale files kept, failures reported) and the bank listing.
#include <gtest/gtest.h>

#include <unistd.h>

#include "core/image/bank_dump.h"
#include "core/image/bank_writer.h"
#include "image_support.h"

using namespace gs::image;
namespace fs = std::filesystem;
using gs::test::ImageProject;
using gs::test::read_bytes;

namespace {

// Every entry of a folder with its bytes ("<dir>" for a folder).
std::map<std::string, std::string> snapshot(const fs::path& dir) {
  // Lists only the top level, keyed by name in a std::map, so two snapshots compare equal only
  // when the same names hold the same bytes. A folder shows as "<dir>", so one named like a bank
  // still counts.
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    out[e.path().filename().string()] = e.is_directory() ? "<dir>" : read_bytes(e.path());
  return out;
}

// A bit rate key, one CAN receive row and one enabled SNMP read trap: enough to fill both banks of
// the default product.
void write_sample(ImageProject& p) {
  p.write("ParGen.xml", gs::test::pargen(gs::test::key("CAN_BAUDRATE", "7")));
  p.write("CAN_Rec_Frames.xml", gs::test::rec_frames(gs::test::rec_row("0x181", "2.0A (11 bits)", "2", "500")));
  p.write(
      "SNMP_Trap.xml",
      gs::test::snmp_trap(
          R"(<row Enable="Y" Community_Name="public" Type="Int" NumBits="16" Description="speed" IP_Address="192.168.1.10"/>)",
          ""));
}

WriteOutcome build_and_write(ImageProject& p, int dt = 34) {
  const auto built = p.build(dt);
  // EXPECT is used rather than ASSERT, so the write still runs after a failed build and its
  // outcome reaches the caller.
  EXPECT_TRUE(built.built()) << built.error.text;
  auto out = Write_Bank_Files(*p.image, dt, p.dir / "bin");
  return out;
}

}  // namespace

TEST(ImageWriter, CreatesBinWritesTheProductsFilesAndIsRepeatable) {
  ImageProject p;
  write_sample(p);
  const auto first = build_and_write(p);
  ASSERT_TRUE(first.ok) << first.error.text;
  // Product 34 writes two files: bank1.bin of 26624 bytes and bank2.bin of 32 bytes, one 32-byte
  // record for the single receive row.
  ASSERT_EQ(first.files.size(), 2u);
  EXPECT_EQ(first.files[0].name, "bank1.bin");
  EXPECT_EQ(first.files[0].size, 26624u);
  EXPECT_EQ(first.files[1].name, "bank2.bin");
  EXPECT_EQ(first.files[1].size, 32u);
  const auto before = snapshot(p.dir / "bin");
  EXPECT_EQ(before.size(), 2u);  // no temporary file left

  // A second build of the same project in a fresh image gives the same bytes.
  p.image = std::make_unique<ParameterImage>();
  const auto second = build_and_write(p);
  ASSERT_TRUE(second.ok) << second.error.text;
  EXPECT_EQ(snapshot(p.dir / "bin"), before);
  // And the same image reused after another product's build as well.
  ASSERT_TRUE(p.build(0).built());
  ASSERT_TRUE(build_and_write(p).ok);
  EXPECT_EQ(snapshot(p.dir / "bin"), before);
}

TEST(ImageWriter, FilesThisProductDoesNotWriteStay) {
  ImageProject p;
  write_sample(p);
  // Stale files, one from another product and one under an older name, are written before the
  // build; the writer must leave them alone.
  gs::test::write_bytes(p.dir / "bin" / "bank3.bin", "from product 0");
  gs::test::write_bytes(p.dir / "bin" / "bank.bin", "older");
  ASSERT_TRUE(build_and_write(p).ok);
  const auto after = snapshot(p.dir / "bin");
  EXPECT_EQ(after.at("bank3.bin"), "from product 0");
  EXPECT_EQ(after.at("bank.bin"), "older");
  // Two banks plus the two stale files.
  EXPECT_EQ(after.size(), 4u);
}

TEST(ImageWriter, StrictErrorLeavesBinAsItWas) {
  ImageProject p;
  write_sample(p);
  ASSERT_TRUE(build_and_write(p).ok);
  const auto before = snapshot(p.dir / "bin");
  // A Dimension of "two" is not a number, which stops the build.
  p.write("CAN_Rec_Frames.xml", gs::test::rec_frames(gs::test::rec_row("0x181", "2.0A (11 bits)", "two", "500")));
  const auto built = p.build(34);
  EXPECT_EQ(built.status, BuildOutcome::Status::Stopped);
  // The caller writes nothing after a stopped build; the buffers hold nothing to write either.
  EXPECT_EQ(p.image->Bank_Buffer_A.length(), 0u);
  EXPECT_EQ(snapshot(p.dir / "bin"), before);
}

TEST(ImageWriter, FailuresNameTheFileAndChangeNothing) {
  // Cases that fail for root as well: bin is a file, a bank's name is taken by a folder.
  {
    ImageProject p;
    write_sample(p);
    gs::test::write_bytes(p.dir / "bin", "not a folder");
    const auto out = build_and_write(p);
    EXPECT_FALSE(out.ok);
    EXPECT_NE(out.error.text.find("not a folder"), std::string::npos) << out.error.text;
    // The file standing where bin should be keeps its bytes.
    EXPECT_EQ(read_bytes(p.dir / "bin"), "not a folder");
  }
  {
    ImageProject p;
    write_sample(p);
    gs::test::write_bytes(p.dir / "bin" / "bank1.bin", "old bank 1");
    fs::create_directories(p.dir / "bin" / "bank2.bin");
    const auto out = build_and_write(p);
    EXPECT_FALSE(out.ok);
    // rfind with position 0 matches only at the start, so the error text must begin with the
    // failing file's name.
    EXPECT_EQ(out.error.text.rfind("bank2.bin cannot be written", 0), 0u) << out.error.text;
    EXPECT_NE(out.error.text.find("No bank file was changed"), std::string::npos);
    const auto after = snapshot(p.dir / "bin");
    EXPECT_EQ(after.size(), 2u);  // the temporary bank1.bin was removed
    EXPECT_EQ(after.at("bank1.bin"), "old bank 1");
  }
}

TEST(ImageWriter, ReadOnlyBinFolderReportsTheFailure) {
  // Root ignores permission bits, so the write would succeed and the case would prove nothing.
  if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from writing";
  ImageProject p;
  write_sample(p);
  fs::create_directories(p.dir / "bin");
  // Read and search only: no file can be created in bin.
  fs::permissions(p.dir / "bin", fs::perms::owner_read | fs::perms::owner_exec);
  const auto out = build_and_write(p);
  // Permissions are restored before any check, so the temporary folder can still be removed.
  fs::permissions(p.dir / "bin", fs::perms::owner_all);
  EXPECT_FALSE(out.ok);
  EXPECT_EQ(out.error.text.rfind("bank1.bin cannot be written", 0), 0u) << out.error.text;
  // No temporary file may be left behind.
  EXPECT_TRUE(fs::is_empty(p.dir / "bin"));
}

TEST(ImageDump, ListsTheBankAsTheFirmwareReadsIt) {
  ImageProject p;
  write_sample(p);
  ASSERT_TRUE(p.build(34).built());
  const auto b1 = p.bank(BufferId::A);
  // The listing is made from the bank's bytes, with the file name and device type choosing how to
  // read them.
  const auto d1 = dump_bank(b1, "bank1.bin", 34);
  ASSERT_EQ(d1.status, DumpOutcome::Status::Listed);
  for (const char* expected :
       {"bank1.bin: 26624 bytes, DeviceType 34", "CAN bit rate (bit/s)", "500000", "192.168.0.5", "\"devicename1\"",
        "Block_Checksum", " ok\n", "SNMP_Read_Table at 2048: 1 of 256 records used", "ip 192.168.1.10",
        "description \"speed\"", "SNMP_Write_Table at 14336: 0 of 256"})
    EXPECT_NE(d1.text.find(expected), std::string::npos) << expected << "\n" << d1.text;

  const auto d2 = dump_bank(p.bank(BufferId::B), "bank2.bin", 34);
  EXPECT_NE(d2.text.find("#1  receive  Cob-ID 11-bit 0x00000181  dimension 2  time-out 500  positions - - - - - - - -"),
            std::string::npos)
      << d2.text;

  // A wrong checksum is shown with the expected value; a short file is listed as far as it goes.
  std::vector<std::uint8_t> bad(b1.begin(), b1.end());
  // One flipped bit at byte 100 is enough for the block checksum to fail.
  bad[100] ^= 1;
  EXPECT_NE(dump_bank(bad, "bank1.bin", 34).text.find("wrong, expected"), std::string::npos);
  // Cut to 101 bytes, the listing must say where the file ends and that the record count cannot be
  // read.
  bad.resize(101);
  const auto shorter = dump_bank(bad, "bank1.bin", 34);
  EXPECT_NE(shorter.text.find("the file ends at 101"), std::string::npos) << shorter.text;
  EXPECT_NE(shorter.text.find("record count unknown"), std::string::npos);
  const std::vector<std::uint8_t> odd(45, 0xFF);
  // 45 bytes are one 32-byte record plus 13 bytes left over.
  EXPECT_NE(dump_bank(odd, "bank2.bin", 34).text.find("13 bytes after the last whole record"), std::string::npos);

  // bank3.bin is not one of product 34's bank names, so nothing is listed.
  EXPECT_EQ(dump_bank(b1, "bank3.bin", 34).status, DumpOutcome::Status::NotABank);
}
