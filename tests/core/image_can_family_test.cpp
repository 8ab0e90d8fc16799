// The CAN / SNMP family's banks byte for byte: the general block from ParGen.xml, the frame table
// with its info, the SNMP object tables, the strict conversions and the capacities.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "core/image/can_family.h"
#include "core/image/general_block.h"
#include "core/image/pargen_source.h"
#include "core/image/snmp_tables.h"
#include "image_support.h"

using namespace gs::image;
using gs::test::ImageProject;
using gs::test::key;
using gs::test::pargen;
using gs::test::u16_at;
using gs::test::u32_at;

namespace {

// Copies four consecutive bytes in bank order, so an IPv4 field is compared octet by octet without
// assuming how the builder packs it as a word; off + 3 must lie inside b.
std::array<std::uint8_t, 4> ip_at(std::span<const std::uint8_t> b, std::size_t off) {
  return {b[off], b[off + 1], b[off + 2], b[off + 3]};
}

// Returns true for an empty span as well. Used to show that whole regions, such as unused SNMP
// records or fields another product owns, still hold zero.
bool all_zero(std::span<const std::uint8_t> b) {
  for (auto x : b)
    if (x) return false;
  return true;
}

}  // namespace

// A project with no input files still builds for product 34. The bank then shows the reset values,
// which are not the defaults an empty ParGen.xml gives.
TEST(ImageCanFamily, EmptyProduct34Project) {
  ImageProject p;  // no ParGen.xml, no table files
  const auto out = p.build(34);
  ASSERT_TRUE(out.built()) << out.error.text;
  // The gateway would get the address 0.0.0.0: said once, as the only warning.
  ASSERT_EQ(out.warnings.size(), 1u);
  EXPECT_EQ(out.warnings[0].text, missing_pargen_warning("0.0.0.0"));
  const auto b1 = p.bank(BufferId::A);
  // 26624 is the 2048-byte general block plus 512 SNMP records of 48 bytes each (2048 + 24576).
  // Bank B stays empty because no frame file exists.
  ASSERT_EQ(b1.size(), 26624u);
  EXPECT_EQ(p.bank(BufferId::B).size(), 0u);
  EXPECT_EQ(u32_at(b1, 0), 125000u);  // CAN_BAUDRATE is read only with ParGen.xml
  EXPECT_EQ(u32_at(b1, 12), 9600u);
  EXPECT_EQ(u16_at(b1, 52), 10000u);
  EXPECT_EQ(b1[131], 255);
  EXPECT_EQ(ip_at(b1, 40), (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
  // Offset 112 counts frame records and 416 and 420 count read and write SNMP rows. All three are
  // zero without their files.
  EXPECT_EQ(u32_at(b1, 112), 0u);
  EXPECT_EQ(u32_at(b1, 416), 0u);
  EXPECT_EQ(u32_at(b1, 420), 0u);
  // The two addresses differ by 0x3000 = 12288 bytes, which is 256 records of 48 bytes. This
  // matches the per-product spacing checked in ConversionCodesAndTableAddressesPerProduct.
  EXPECT_EQ(u32_at(b1, 424), 0x68800u);
  EXPECT_EQ(u32_at(b1, 428), 0x6B800u);
  // The checksum word sits in the last four bytes of the 2048-byte block. It is recomputed here
  // over the block as stored, so a field written after the checksum would fail this check.
  EXPECT_EQ(u32_at(b1, 2044), Block_Checksum(b1.first(2048)));
  EXPECT_EQ(u32_at(b1, 2044), 1405u);       // the reset defaults plus the two table addresses
  EXPECT_TRUE(all_zero(b1.subspan(2048)));  // all 512 SNMP records
}

TEST(ImageCanFamily, Product34DefaultParGen) {
  ImageProject p;
  p.write("ParGen.xml", pargen(""));  // every key missing: the builder's defaults
  ASSERT_TRUE(p.build(34).built());
  const auto b1 = p.bank(BufferId::A);
  EXPECT_EQ(u32_at(b1, 0), 1000000u);
  EXPECT_EQ(ip_at(b1, 40), (std::array<std::uint8_t, 4>{192, 168, 0, 5}));
  EXPECT_EQ(ip_at(b1, 44), (std::array<std::uint8_t, 4>{255, 255, 255, 0}));
  EXPECT_EQ(ip_at(b1, 48), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
  EXPECT_EQ(u16_at(b1, 104), 2000u);
  // Product 34 defaults both exchange sizes to 1024, while product 27 defaults them to 1440 (see
  // exchange_sizes_27_default).
  EXPECT_EQ(u32_at(b1, 116), 1024u);
  EXPECT_EQ(u32_at(b1, 120), 1024u);
  // The name is read as a C string, so this also shows that a zero byte follows "devicename1"
  // inside the bank.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b1[440])), "devicename1");
  EXPECT_TRUE(all_zero(b1.subspan(80, 16)));  // the name goes to 440 on the SNMP products
  // No SNMP version key is present, so the version flag word at 432 stays zero.
  EXPECT_EQ(u32_at(b1, 432), 0u);
  EXPECT_EQ(u32_at(b1, 2044), Block_Checksum(b1.first(2048)));
}

// One ParGen.xml scenario. The keys go through pargen(), the build targets device_type, and
// bytes.size() sets how many bytes from offset are compared, so neighbouring fields are not
// checked.
struct ParGenCase {
  const char* name;
  int device_type;
  std::string keys;
  std::size_t offset;
  std::vector<std::uint8_t> bytes;
};

class ImageCanParGen : public testing::TestWithParam<ParGenCase> {};

// Each case also re-checks the general block checksum, so a field changed after the checksum was
// computed fails here as well as in its own byte comparison.
TEST_P(ImageCanParGen, StoresTheField) {
  const auto& c = GetParam();
  ImageProject p;
  p.write("ParGen.xml", pargen(c.keys));
  const auto out = p.build(c.device_type);
  ASSERT_TRUE(out.built()) << out.error.text;
  const auto b1 = p.bank(BufferId::A);
  EXPECT_EQ(std::vector<std::uint8_t>(b1.begin() + c.offset, b1.begin() + c.offset + c.bytes.size()), c.bytes);
  EXPECT_EQ(u32_at(b1, 2044), Block_Checksum(b1.first(2048)));
}

// Little-endian encoder matching the bank's byte order. For example, le32(125000) = le32(0x1E848)
// gives {0x48, 0xE8, 0x01, 0x00}.
std::vector<std::uint8_t> le32(std::uint32_t v) {
  return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)};
}
// Keeps only the low 16 bits in little-endian order; le16(500) gives {0xF4, 0x01}.
std::vector<std::uint8_t> le16(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
// Pads with zeros to 16 bytes, the width of the text fields in these banks. resize also cuts a
// longer s down to its first 16 characters.
std::vector<std::uint8_t> text16(const std::string& s) {
  std::vector<std::uint8_t> v(s.begin(), s.end());
  v.resize(16, 0);
  return v;
}

// These keys switch on SNMP version 3 alone; v3_noauth shows the flag word at 432 is then 0x004,
// and each other v3 case includes that bit. The auth phrase is stored only when the level includes
// auth. The user and phrases stay zero when version 3 is off. With PRIVACY_HEX and AES, "A1b2"
// becomes 0xA1 0xB2 regardless of letter case, and a bad pair "zz" becomes 0x00. With DES the
// privacy text is stored as typed.
const std::string kV3 = key("SNMP_VERSION1", "0") + key("SNMP_VERSION2", "0") + key("SNMP_VERSION3", "1");

// CAN_BAUDRATE selects a rate: 0, 3, 5 and 9 give 10000, 62500, 125000 and 1000000, while 12,
// "abc" and -1 all end at 1000000. PROFINET_PORT 34962 and 10000 end at the default 2000, 502 is
// kept, and "$1F4" reads as hex 500. The gateway is written only when PROFINET_EN_GAT is exactly
// "1"; "true" counts as off and leaves 255.255.255.255. Among the IP octets, "x" keeps the default
// 168, "257" keeps its low byte 1, and " 7" reads as 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageCanParGen,
    testing::Values(
        ParGenCase{"baud5", 34, key("CAN_BAUDRATE", "5"), 0, le32(125000)},
        ParGenCase{"baud0", 34, key("CAN_BAUDRATE", "0"), 0, le32(10000)},
        ParGenCase{"baud3", 34, key("CAN_BAUDRATE", "3"), 0, le32(62500)},
        ParGenCase{"baud9", 34, key("CAN_BAUDRATE", "9"), 0, le32(1000000)},
        ParGenCase{"baud12", 34, key("CAN_BAUDRATE", "12"), 0, le32(1000000)},
        ParGenCase{"baud_text", 34, key("CAN_BAUDRATE", "abc"), 0, le32(1000000)},
        ParGenCase{"baud_negative", 34, key("CAN_BAUDRATE", "-1"), 0, le32(1000000)},
        ParGenCase{"port_profinet", 34, key("PROFINET_PORT", "34962"), 104, le16(2000)},
        ParGenCase{"port_10000", 34, key("PROFINET_PORT", "10000"), 104, le16(2000)},
        ParGenCase{"port_502", 34, key("PROFINET_PORT", "502"), 104, le16(502)},
        ParGenCase{"port_hex", 34, key("PROFINET_PORT", "$1F4"), 104, le16(500)},
        ParGenCase{"gateway_off", 34,
                   key("PROFINET_GAT1", "192") + key("PROFINET_GAT2", "168") + key("PROFINET_GAT3", "1") +
                       key("PROFINET_GAT4", "1") + key("PROFINET_EN_GAT", "0"),
                   48, {255, 255, 255, 255}},
        ParGenCase{"gateway_on", 34,
                   key("PROFINET_GAT1", "192") + key("PROFINET_GAT2", "168") + key("PROFINET_GAT3", "1") +
                       key("PROFINET_GAT4", "1") + key("PROFINET_EN_GAT", "1"),
                   48, {192, 168, 1, 1}},
        ParGenCase{"gateway_true_is_off", 34, key("PROFINET_EN_GAT", "true"), 48, {255, 255, 255, 255}},
        ParGenCase{"ip_octets_low_bits_and_defaults", 34,
                   key("PROFINET_IP1", "10") + key("PROFINET_IP2", "x") + key("PROFINET_IP3", "257") + key("PROFINET_IP4", " 7"),
                   40, {10, 168, 1, 7}},
        ParGenCase{"can_flags", 34, key("PROFINET_SEND_BACK_CAN_MESS", "1") + key("PROFINET_SEND_REPLAY_TUNNEL_PORT", "1"),
                   96, {0, 0, 0, 3}},
        ParGenCase{"can_flag_reply_only", 27, key("PROFINET_SEND_REPLAY_TUNNEL_PORT", "1"), 96, {2, 0, 0, 2}},
        ParGenCase{"v3_auth_priv_sha_aes", 34,
                   kV3 + key("SNMP_VER3_SECURITY_LEVEL", "Auth Priv") + key("SNMP_VER3_AUTHORITY_MODE", "SHA") +
                       key("SNMP_VER3_PRIVACY_MODE", "AES"),
                   432, le32(0x2B4)},
        ParGenCase{"v3_auth_nopriv_md5", 34,
                   kV3 + key("SNMP_VER3_SECURITY_LEVEL", " auth nopriv ") + key("SNMP_VER3_AUTHORITY_MODE", "MD5"),
                   432, le32(0x054)},
        ParGenCase{"v3_auth_priv_md5_des", 34,
                   kV3 + key("SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV") + key("SNMP_VER3_PRIVACY_MODE", "DES"), 432,
                   le32(0x004 | 0x010 | 0x020 | 0x040 | 0x100)},
        ParGenCase{"v3_noauth", 34, kV3 + key("SNMP_VER3_SECURITY_LEVEL", "NoAuth NoPriv"), 432, le32(0x004)},
        ParGenCase{"v1_v2", 34, key("SNMP_VERSION1", "1") + key("SNMP_VERSION2", "1"), 432, le32(0x003)},
        ParGenCase{"v3_off_keeps_texts_zero", 34,
                   key("SNMP_VERSION3", "0") + key("SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV") + key("SNMP_VER3_USER", "user") +
                       key("SNMP_VER3_AUTHORITY", "secret") + key("SNMP_VER3_PRIVACY", "private"),
                   488, std::vector<std::uint8_t>(20 + 16 + 16, 0)},
        ParGenCase{"v3_off_flags", 34,
                   key("SNMP_VERSION3", "0") + key("SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV") +
                       key("SNMP_VER3_AUTHORITY_MODE", "SHA") + key("SNMP_VER3_PRIVACY_MODE", "AES"),
                   432, le32(0)},
        ParGenCase{"v3_user", 34, kV3 + key("SNMP_VER3_USER", "operator"), 488,
                   {'o', 'p', 'e', 'r', 'a', 't', 'o', 'r', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        ParGenCase{"v3_auth_phrase", 34,
                   kV3 + key("SNMP_VER3_SECURITY_LEVEL", "AUTH NOPRIV") + key("SNMP_VER3_AUTHORITY", "pass1234"), 508,
                   text16("pass1234")},
        ParGenCase{"v3_no_auth_no_phrase", 34, kV3 + key("SNMP_VER3_AUTHORITY", "pass1234"), 508, text16("")},
        ParGenCase{"privacy_hex_aes", 34,
                   kV3 + key("SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV") + key("SNMP_VER3_PRIVACY_MODE", "AES") +
                       key("SNMP_VER3_PRIVACY_HEX", "1") + key("SNMP_VER3_PRIVACY", "A1b2"),
                   524, {0xA1, 0xB2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        ParGenCase{"privacy_hex_bad_pair_and_odd_tail", 34,
                   kV3 + key("SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV") + key("SNMP_VER3_PRIVACY_MODE", "AES") +
                       key("SNMP_VER3_PRIVACY_HEX", "1") + key("SNMP_VER3_PRIVACY", "0fzz7"),
                   524, {0x0F, 0x00, 0, 0}},
        ParGenCase{"privacy_hex_ignored_with_des", 34,
                   kV3 + key("SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV") + key("SNMP_VER3_PRIVACY_MODE", "DES") +
                       key("SNMP_VER3_PRIVACY_HEX", "1") + key("SNMP_VER3_PRIVACY", "A1b2"),
                   524, text16("A1b2")},
        ParGenCase{"contact_location_whatever_version", 34,
                   key("SNMP_VERSION1", "1") + key("SNMP_Contact", "ops desk") + key("SNMP_Location", "hall 4"), 456,
                   [] {
                     // Contact goes to 456 and location to 472. Both are written with only SNMP
                     // version 1 on, unlike the version 3 texts, which need version 3.
                     auto v = text16("ops desk");
                     auto l = text16("hall 4");
                     v.insert(v.end(), l.begin(), l.end());
                     return v;
                   }()},
        ParGenCase{"empty_name_element", 34, key("PROFINET_NAME_STA", ""), 440, text16("")},
        ParGenCase{"station_name_27", 27, key("PROFINET_NAME_STA", "plc7"), 80, text16("plc7")},
        ParGenCase{"exchange_sizes_27_default", 27, "", 116, [] {
                     // Product 27 defaults both exchange sizes to 1440. It also puts the station
                     // name at offset 80 rather than 440 and leaves 416 to 479 zero even when SNMP
                     // keys are given.
                     auto v = le32(1440);
                     auto w = le32(1440);
                     v.insert(v.end(), w.begin(), w.end());
                     return v;
                   }()},
        ParGenCase{"exchange_sizes_0", 0, key("PROFINET_NB_IN", "100") + key("PROFINET_NB_OUT", "$20"), 116, [] {
                     // On product 0, "$20" reads as hex 32 while "100" stays decimal. The
                     // profinet_mode_and_port case shows this product writes 5000 at offset 52
                     // even with no keys.
                     auto v = le32(100);
                     auto w = le32(32);
                     v.insert(v.end(), w.begin(), w.end());
                     return v;
                   }()},
        ParGenCase{"profinet_mode_and_port", 0, "", 52, le16(5000)},
        ParGenCase{"profinet_has_no_snmp_fields", 27, kV3 + key("SNMP_Contact", "x"), 416,
                   std::vector<std::uint8_t>(16 + 16 + 16 + 16, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// A contact of exactly 16 characters fills its field with no terminator and raises no warning. The
// 19-character location is cut to 16 and is the one warning, which names its key.
TEST(ImageCanFamily, TextLongerThanItsFieldIsCutAndReported) {
  ImageProject p;
  p.write("ParGen.xml", pargen(key("SNMP_Contact", "0123456789abcdef") + key("SNMP_Location", "0123456789abcdefXYZ")));
  const auto out = p.build(34);
  ASSERT_TRUE(out.built());
  const auto b1 = p.bank(BufferId::A);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b1[456]), 16), "0123456789abcdef");  // exactly 16: no warning
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b1[472]), 16), "0123456789abcdef");
  EXPECT_EQ(b1[488], 0);  // nothing spills into the next field
  ASSERT_EQ(out.warnings.size(), 1u);
  EXPECT_NE(out.warnings[0].text.find("SNMP_Location"), std::string::npos);
}

// For product 0, banks A and C are both 2048-byte blocks and bank B holds the single 32-byte frame
// record. The ParGen.xml values are checked in bank C, and the comparisons with bank A show which
// fields both blocks carry.
TEST(ImageCanFamily, Product0SecondGeneralBlock) {
  ImageProject p;
  p.write("ParGen.xml", pargen(key("PROFINET_IP1", "10") + key("PROFINET_IP2", "1") + key("PROFINET_IP3", "2") +
                               key("PROFINET_IP4", "3") + key("CAN_BAUDRATE", "6") + key("PROFINET_PORT", "3000") +
                               key("PROFINET_NAME_STA", "gw") + key("PROFINET_SEND_BACK_CAN_MESS", "1") +
                               key("PROFINET_NB_IN", "200") + key("PROFINET_NB_OUT", "300")));
  p.write("CAN_Rec_Frames.xml", gs::test::rec_frames(gs::test::rec_row("1", "2.0A (11 bits)", "1", "0")));
  ASSERT_TRUE(p.build(0).built());
  const auto b1 = p.bank(BufferId::A);
  const auto b3 = p.bank(BufferId::C);
  ASSERT_EQ(b1.size(), 2048u);
  ASSERT_EQ(b3.size(), 2048u);
  EXPECT_EQ(p.bank(BufferId::B).size(), 32u);
  // CAN_BAUDRATE "6" gives 250000, stored at offsets 0 and 4 of bank C and at offset 0 of bank A.
  EXPECT_EQ(u32_at(b3, 0), 250000u);
  EXPECT_EQ(u32_at(b3, 4), 250000u);
  EXPECT_EQ(u32_at(b1, 0), 250000u);
  EXPECT_EQ(ip_at(b3, 40), (std::array<std::uint8_t, 4>{10, 1, 2, 3}));
  EXPECT_EQ(ip_at(b3, 44), ip_at(b1, 44));
  EXPECT_EQ(ip_at(b3, 48), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
  EXPECT_EQ(u16_at(b3, 52), 5000u);
  EXPECT_EQ(u16_at(b1, 52), 5000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b3[80])), "gw");
  // Both blocks hold {2, 0, 0, 1}: SEND_BACK puts 1 in the last byte. The can_flags case shows
  // product 34 puts 0 in the first byte, where products 0 and 27 put 2.
  EXPECT_EQ((std::array<std::uint8_t, 4>{b3[96], b3[97], b3[98], b3[99]}), (std::array<std::uint8_t, 4>{2, 0, 0, 1}));
  EXPECT_EQ((std::array<std::uint8_t, 4>{b1[96], b1[97], b1[98], b1[99]}), (std::array<std::uint8_t, 4>{2, 0, 0, 1}));
  EXPECT_EQ(u16_at(b3, 104), 3000u);
  // Bank C counts the single frame record at 112, matching the 32 bytes of bank B.
  EXPECT_EQ(u32_at(b3, 112), 1u);
  EXPECT_EQ(u32_at(b3, 116), 200u);
  EXPECT_EQ(u32_at(b3, 120), 300u);
  EXPECT_EQ(u32_at(b3, 200), 0x80000u);
  // Offset 200 is set only in bank C; bank A keeps zero there.
  EXPECT_EQ(u32_at(b1, 200), 0u);
  // Bytes 436 to 443 of bank C each hold 8. That range overlaps offset 440, where product 34
  // stores the station name, so the two layouts differ at these bytes.
  for (int i = 436; i <= 443; ++i) EXPECT_EQ(b3[i], 8);
  // Here the checksum covers the whole of bank C, which is exactly the 2048-byte block.
  EXPECT_EQ(u32_at(b3, 2044), Block_Checksum(b3));
  EXPECT_EQ(u32_at(b1, 424), 0u);  // no SNMP tables on the PROFINET products
}

// ---- Frame_Table records ----------------------------------------------------------------------

struct FrameCase {
  const char* name;
  std::string rec;                  // receive rows
  std::string send;                 // send rows
  std::string rec_info;             // rows of CAN_Rec_Info.xml ("" : no file)
  std::size_t record;               // record to look at
  std::vector<std::uint8_t> bytes;  // its 32 bytes
};

// Builds an expected 32-byte frame record. The id, timer and timeout are little-endian words at 0,
// 4 and 8, then come a zero byte, the direction at 13 (0 receive, 1 send), the dimension at 14 and
// another zero byte. Eight 16-bit info positions follow from offset 16, each 0xFFFF unless the
// case sets it.
std::vector<std::uint8_t> frame(std::uint32_t id, std::uint32_t timer, std::uint32_t timeout, std::uint8_t dir,
                                std::uint8_t dim,
                                std::array<std::uint16_t, 8> pos = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF,
                                                                    0xFFFF, 0xFFFF}) {
  std::vector<std::uint8_t> v = le32(id);
  auto a = le32(timer), b = le32(timeout);
  v.insert(v.end(), a.begin(), a.end());
  v.insert(v.end(), b.begin(), b.end());
  v.insert(v.end(), {0, dir, dim, 0});
  for (auto p : pos) {
    auto w = le16(p);
    v.insert(v.end(), w.begin(), w.end());
  }
  return v;
}

class ImageFrameRecords : public testing::TestWithParam<FrameCase> {};

// Only the files a case supplies are written, so an empty string means the file is absent, not an
// empty file.
TEST_P(ImageFrameRecords, RecordBytes) {
  const auto& c = GetParam();
  ImageProject p;
  if (!c.rec.empty()) p.write("CAN_Rec_Frames.xml", gs::test::rec_frames(c.rec));
  if (!c.send.empty()) p.write("CAN_Send_Frames.xml", gs::test::send_frames(c.send));
  if (!c.rec_info.empty()) p.write("CAN_Rec_Info.xml", gs::test::info("Receive_Frames_Info", c.rec_info));
  const auto out = p.build(34);
  ASSERT_TRUE(out.built()) << out.error.text;
  const auto b2 = p.bank(BufferId::B);
  ASSERT_GE(b2.size(), (c.record + 1) * 32);
  EXPECT_EQ(std::vector<std::uint8_t>(b2.begin() + c.record * 32, b2.begin() + c.record * 32 + 32), c.bytes);
  // The frame count at general offset 112 must equal bank B's size divided by 32, so every record
  // in B is counted.
  EXPECT_EQ(u32_at(p.bank(BufferId::A), 112), b2.size() / 32);
}

using gs::test::info_row;
using gs::test::rec_row;
using gs::test::send_row;

// The extended_id_bit case shows the 29-bit flag: 419364864 is 0x18FF0000, and type 2.0B adds bit
// 31 to give 0x98FF0000; 0x1FFFFFFF likewise becomes 0x9FFFFFFF. "$123" and "0x10" are both read
// as hex. Timer_Send is stored only for "On Timer", and "on data change" matches regardless of
// case. Send rows follow receive rows, so after one receive row the send row is record 1. Info
// positions beyond the dimension stay 0xFFFF, a frame without an info row keeps all eight at
// 0xFFFF, and extra info rows are dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFrameRecords,
    testing::Values(
        FrameCase{"extended_id_bit", rec_row("419364864", "2.0B (29 bits)", "8", "100"), "", "", 0,
                  frame(0x98FF0000u, 0, 100, 0, 8)},
        FrameCase{"standard_id", rec_row("291", "2.0A (11 bits)", "2", "0"), "", "", 0, frame(291, 0, 0, 0, 2)},
        FrameCase{"hex_ids", rec_row("$123", "2.0A (11 bits)", "1", "0x10"), "", "", 0, frame(0x123, 0, 16, 0, 1)},
        FrameCase{"id_0x_prefix_29bit", rec_row("0x1FFFFFFF", "2.0B (29 bits)", "1", "0"), "", "", 0,
                  frame(0x9FFFFFFFu, 0, 0, 0, 1)},
        FrameCase{"send_on_data_change", "", send_row("5", "2.0A (11 bits)", "4", "On Data Change", "1000"), "", 0,
                  frame(5, 0, 0, 1, 4)},
        FrameCase{"send_on_timer", "", send_row("5", "2.0A (11 bits)", "4", "On Timer", "1000"), "", 0,
                  frame(5, 1000, 0, 1, 4)},
        FrameCase{"send_after_receive", rec_row("1", "2.0A (11 bits)", "1", "0"),
                  send_row("6", "2.0B (29 bits)", "0", "on data change", "7"), "", 1, frame(0x80000006u, 0, 0, 1, 0)},
        FrameCase{"info_dimension_3", rec_row("1", "2.0A (11 bits)", "3", "0"), "", info_row(0, 1, 2, 3, 4, 5, 6, 7), 0,
                  frame(1, 0, 0, 0, 3, {0, 1, 2, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF})},
        FrameCase{"info_full", rec_row("1", "2.0A (11 bits)", "8", "0"), "", info_row(10, 11, 12, 13, 14, 15, 16, 1023),
                  0, frame(1, 0, 0, 0, 8, {10, 11, 12, 13, 14, 15, 16, 1023})},
        FrameCase{"no_info_row_for_second_frame",
                  rec_row("1", "2.0A (11 bits)", "1", "0") + rec_row("2", "2.0A (11 bits)", "2", "0"), "", info_row(9),
                  1, frame(2, 0, 0, 0, 2)},
        FrameCase{"extra_info_rows_ignored", rec_row("1", "2.0A (11 bits)", "1", "0"), "",
                  info_row(9) + info_row(8) + info_row(7), 0,
                  frame(1, 0, 0, 0, 1, {9, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF})}),
    [](const auto& info) { return std::string(info.param.name); });

// Send info rows are numbered from the first send frame, so info_row(40, 41) lands in record 1,
// the first record after the single receive record. The second receive info row has no receive
// frame and does not reach the send record.
TEST(ImageCanFamily, SendInfoFillsSendRecordsAfterTheReceiveOnes) {
  ImageProject p;
  p.write("CAN_Rec_Frames.xml", gs::test::rec_frames(rec_row("1", "2.0A (11 bits)", "1", "0")));
  p.write("CAN_Send_Frames.xml", gs::test::send_frames(send_row("2", "2.0A (11 bits)", "2", "On Timer", "10")));
  p.write("CAN_Send_Info.xml", gs::test::info("Send_Frames_Info", info_row(40, 41)));
  // The receive info belongs to CAN_Rec_Frames.xml only; it never touches send records.
  p.write("CAN_Rec_Info.xml", gs::test::info("Receive_Frames_Info", info_row(5) + info_row(6, 7)));
  ASSERT_TRUE(p.build(34).built());
  const auto b2 = p.bank(BufferId::B);
  ASSERT_EQ(b2.size(), 64u);
  // Receive record 0 takes its single position, 5, from the first receive info row.
  EXPECT_EQ(u16_at(b2, 16), 5u);
  EXPECT_EQ(u16_at(b2, 32 + 16), 40u);
  EXPECT_EQ(u16_at(b2, 32 + 18), 41u);
  // The send frame's dimension is 2, so its third position stays 0xFFFF.
  EXPECT_EQ(u16_at(b2, 32 + 20), 0xFFFFu);
}

// An info file with no CAN_Rec_Frames.xml creates no records, so bank B stays empty.
TEST(ImageCanFamily, InfoWithoutItsFrameFileIsNotRead) {
  ImageProject p;
  p.write("CAN_Rec_Info.xml", gs::test::info("Receive_Frames_Info", info_row(5)));
  ASSERT_TRUE(p.build(34).built());
  EXPECT_EQ(p.bank(BufferId::B).size(), 0u);
}

// ---- Strict conversions -----------------------------------------------------------------------

struct StrictCase {
  const char* name;
  const char* file;
  std::string content;
  std::string expected;  // the message must hold this
};

class ImageStrict : public testing::TestWithParam<StrictCase> {};

// Two valid receive rows of dimension 3 are written first, so info rows have frames to attach to.
// A stopped build must leave banks A and B with length zero, so no partly filled image remains
// after the error.
TEST_P(ImageStrict, StopsTheBuildNamingFileRowAttributeAndValue) {
  const auto& c = GetParam();
  ImageProject p;
  p.write("CAN_Rec_Frames.xml",
          gs::test::rec_frames(rec_row("1", "2.0A (11 bits)", "3", "0") + rec_row("2", "2.0A (11 bits)", "3", "0")));
  p.write(c.file, c.content);
  const auto out = p.build(34);
  ASSERT_EQ(out.status, BuildOutcome::Status::Stopped);
  // Only a substring is required, so each case pins the part of the message it cares about.
  EXPECT_NE(out.error.text.find(c.expected), std::string::npos) << out.error.text;
  EXPECT_EQ(p.image->Bank_Buffer_A.length(), 0u);
  EXPECT_EQ(p.image->Bank_Buffer_B.length(), 0u);
}

// Messages name the file, a row counted from 1, the attribute and the value in quotes. A missing
// attribute is reported differently from an empty one, and trailing text such as "10ms" rejects
// the whole value. Control characters appear escaped as \x1B. A well-formed file without its
// table's section also stops the build.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageStrict,
    testing::Values(
        StrictCase{"cob_id_text", "CAN_Send_Frames.xml",
                   gs::test::send_frames(send_row("7", "2.0A (11 bits)", "1", "On Timer", "1") +
                                         send_row("abc", "2.0A (11 bits)", "1", "On Timer", "1")),
                   "CAN_Send_Frames.xml, row 2, attribute Cob_Id: \"abc\" is not a valid integer value"},
        StrictCase{"dimension_missing", "CAN_Rec_Frames.xml",
                   gs::test::rec_frames("<row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" TimeOut=\"0\"/>"),
                   "CAN_Rec_Frames.xml, row 1, attribute Dimension: the value is missing"},
        StrictCase{"timeout_empty", "CAN_Rec_Frames.xml", gs::test::rec_frames(rec_row("1", "2.0A (11 bits)", "1", "")),
                   "CAN_Rec_Frames.xml, row 1, attribute TimeOut: \"\" is not a valid integer value"},
        StrictCase{"timer_send_trailing_text", "CAN_Send_Frames.xml",
                   gs::test::send_frames(send_row("7", "2.0A (11 bits)", "1", "On Data Change", "10ms")),
                   "attribute Timer_Send: \"10ms\""},
        StrictCase{
            "info_position_read", "CAN_Rec_Info.xml",
            "<Receive_Frames_Info><row B1=\"1\" B2=\"2\" B3=\"3\"/><row B1=\"4\" B2=\"5x\" B3=\"6\"/></Receive_Frames_Info>",
            "CAN_Rec_Info.xml, row 2, attribute B2: \"5x\""},
        StrictCase{"malformed_file", "CAN_Rec_Info.xml", "<Receive_Frames_Info><row B1=\"1\"></Receive_Frames_Info>",
                   "CAN_Rec_Info.xml is not a well-formed XML document"},
        StrictCase{"control_characters_shown_escaped", "CAN_Rec_Frames.xml",
                   gs::test::rec_frames(rec_row("1\x1B[2J", "2.0A (11 bits)", "1", "0")),
                   "attribute Cob_Id: \"1\\x1B[2J\" is not a valid integer value"},
        // A well-formed file without its table's section would build the table empty.
        StrictCase{"frames_without_their_section", "CAN_Send_Frames.xml",
                   "<PROFINET_to_Send_CAN><Receive_Frames><row Cob_Id=\"1\"/></Receive_Frames></PROFINET_to_Send_CAN>",
                   "CAN_Send_Frames.xml does not hold this table"},
        StrictCase{"snmp_trap_without_its_sections", "SNMP_Trap.xml", "<SNMP_Trap><Read/></SNMP_Trap>",
                   "SNMP_Trap.xml does not hold this table"}),
    [](const auto& info) { return std::string(info.param.name); });

// With dimension 2 only B1 and B2 are parsed, so "bad" in B3 cannot stop the build. In
// info_position_read, B2 lies inside dimension 3 and is rejected.
TEST(ImageStrict, PositionsBeyondTheDimensionAreNotRead) {
  ImageProject p;
  p.write("CAN_Rec_Frames.xml", gs::test::rec_frames(rec_row("1", "2.0A (11 bits)", "2", "0")));
  p.write("CAN_Rec_Info.xml", "<Receive_Frames_Info><row B1=\"1\" B2=\"2\" B3=\"bad\"/></Receive_Frames_Info>");
  EXPECT_TRUE(p.build(34).built());
}

// ---- SNMP object records ----------------------------------------------------------------------

std::string read_row(const std::string& attrs) { return "<row " + attrs + "/>"; }

// Enable matches "Y" or "y", and a disabled row takes no record. The second read row is skipped
// and the third becomes record 1, giving the read count 2 at 416 and the write count 1 at 420.
TEST(ImageSnmpTables, ReadRecordFieldByField) {
  ImageProject p;
  p.write(
      "SNMP_Trap.xml",
      gs::test::snmp_trap(
          read_row(
              R"(Enable="Y" Community_Name="public" Type="Int" On_Change="Y" On_Command="y" On_Timer="Y" Time="1000" Position="12" Bit="3" NumBits="16" Description="temp" IP_Address="192.168.1.10" Conversion="Float" Mnemonic="m")") +
              read_row(R"(Enable="N" Community_Name="skip" Type="Int")") +
              read_row(
                  R"(Enable="y" Community_Name="c2" Type="String" On_Change="N" On_Command="N" On_Timer="N" Time="" Position="x" NumBits="4" Description="name" IP_Address="" Conversion="None")"),
          read_row(
              R"(Enable="Y" Community_Name="private" Type="INT" Position="1023" Bit="7" NumBits="64" Description="setpoint" Conversion="Int * 10")")));
  const auto out = p.build(34);
  ASSERT_TRUE(out.built()) << out.error.text;
  const auto b1 = p.bank(BufferId::A);
  EXPECT_EQ(u32_at(b1, 416), 2u);
  EXPECT_EQ(u32_at(b1, 420), 1u);
  // Read records are 48 bytes each from bank offset 2048. Position, bit and bit count are 16-bit
  // words at 0, 2 and 4, the conversion code is at 6 and the flags at 7. Time is at 8, the 16-byte
  // community at 12, the 16-byte description at 28 and the address at 44.
  const auto r0 = b1.subspan(2048, 48);
  EXPECT_EQ(u16_at(r0, 0), 12u);
  EXPECT_EQ(u16_at(r0, 2), 3u);
  EXPECT_EQ(u16_at(r0, 4), 16u);
  EXPECT_EQ(r0[6], 0);  // the conversion code is stored on other products only
  // Int with On_Change, On_Command and On_Timer all set gives 0x0F. The write row, Int with no
  // events, gives 0x08, and the product 33 run shows On_Command adds 0x02.
  EXPECT_EQ(r0[7], 0x0F);
  EXPECT_EQ(u32_at(r0, 8), 1000u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r0[12])), "public");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r0[28])), "temp");
  EXPECT_EQ((std::array<std::uint8_t, 4>{r0[44], r0[45], r0[46], r0[47]}),
            (std::array<std::uint8_t, 4>{0x0A, 0x01, 0xA8, 0xC0}));
  // The third row (the second enabled one): a string of 4 bytes, defaults for bad numbers, and an
  // empty address stored as 0.0.0.0, not the previous row's.
  const auto r1 = b1.subspan(2048 + 48, 48);
  EXPECT_EQ(u16_at(r1, 0), 0u);
  EXPECT_EQ(u16_at(r1, 2), 0u);
  // For a String, NumBits counts bytes, so 4 is stored as 4 × 8 = 32 bits. The non-numeric
  // Position "x" and the empty Time both fall back to 0.
  EXPECT_EQ(u16_at(r1, 4), 32u);
  EXPECT_EQ(r1[7], 0);
  EXPECT_EQ(u32_at(r1, 8), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r1[12])), "c2");
  EXPECT_EQ(u32_at(r1, 44), 0u);
  EXPECT_EQ(u32_at(b1, 2048 + 2 * 48), 0u);  // unused records stay zero
  // The write table starts at 2048 + 256 * 48.
  const auto w0 = b1.subspan(2048 + 12288, 48);
  EXPECT_EQ(u16_at(w0, 0), 1023u);
  EXPECT_EQ(u16_at(w0, 2), 7u);
  EXPECT_EQ(u16_at(w0, 4), 64u);
  EXPECT_EQ(w0[7], 0x08);
  // The write row has no Time attribute, so 0 is stored.
  EXPECT_EQ(u32_at(w0, 8), 0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&w0[28])), "setpoint");
  EXPECT_EQ(u32_at(w0, 44), 0u);
}

// The first row has only Enable, so every other field takes its default. The second row lacks
// Enable and gets no record.
TEST(ImageSnmpTables, MissingAttributesTakeTheirDefaults) {
  ImageProject p;
  p.write("SNMP_Trap.xml",
          gs::test::snmp_trap(read_row(R"(Enable="Y")") + read_row(R"(Community_Name="noenable")"), ""));
  ASSERT_TRUE(p.build(34).built());
  const auto b1 = p.bank(BufferId::A);
  EXPECT_EQ(u32_at(b1, 416), 1u);  // a row without Enable is skipped
  const auto r0 = b1.subspan(2048, 48);
  EXPECT_EQ(u16_at(r0, 4), 8u);  // NumBits 1 of a string object
  // A missing IP_Address is stored as zero, the same as an empty one.
  EXPECT_EQ(u32_at(r0, 44), 0u);
}

// Conversion names are matched ignoring case and surrounding spaces, and "None" gives 0. Each
// listed product keeps exactly 256 × 48 bytes between its read and write tables.
TEST(ImageSnmpTables, ConversionCodesAndTableAddressesPerProduct) {
  EXPECT_EQ(snmp_conversion_code(" float * 100 "), 3);
  EXPECT_EQ(snmp_conversion_code("Float / 1000"), 7);
  EXPECT_EQ(snmp_conversion_code("INT * 10"), 10);
  EXPECT_EQ(snmp_conversion_code("None"), 0);
  EXPECT_TRUE(snmp_conversion_stored(33));
  EXPECT_FALSE(snmp_conversion_stored(34));
  EXPECT_EQ(snmp_table_addresses(33).read, 0x68A00u);
  EXPECT_EQ(snmp_table_addresses(1018).write, 0x65000u);
  EXPECT_EQ(snmp_table_addresses(15).read, 0x68800u);
  for (int dt : {15, 18, 33, 34}) EXPECT_EQ(snmp_table_addresses(dt).write - snmp_table_addresses(dt).read, 256u * 48u);

  // The shared reader on other products: the conversion code, and "On CMD" ignored on 20.
  for (int dt : {33, 20}) {
    gs::test::ImageProject p;
    p.write("SNMP_Trap.xml",
            gs::test::snmp_trap(read_row(R"(Enable="Y" Type="Int" On_Command="Y" Conversion="Float * 10")"), ""));
    // Only the reset and SNMP reader steps run here, not p.build, so products 33 and 20 are
    // checked through this reader alone. General offset 424 must then hold that product's read
    // table address.
    BuildContext ctx(*p.image, dt, p.files(dt));
    reset_general_block(p.image->general);
    reset_snmp_tables(*p.image);
    read_snmp_trap(ctx, p.dir / "SNMP_Trap.xml");
    const auto rec = p.image->SNMP_Read_Table.record(0);
    // "Float * 10" is code 2. It is stored on product 33 and left 0 on product 20.
    EXPECT_EQ(rec[6], dt == 33 ? 2 : 0) << dt;
    // Int alone gives 0x08. On_Command adds 0x02 on product 33 but not on product 20.
    EXPECT_EQ(rec[7], dt == 20 ? 0x08 : 0x0A) << dt;
    EXPECT_EQ(u32_at(p.image->general, 424), snmp_table_addresses(dt).read);
  }
}

// The 17-character community is cut to 16 and reported. The 16-character description fills its
// field exactly and is not reported.
TEST(ImageSnmpTables, LongTextsAreCutAtTheirField) {
  ImageProject p;
  p.write("SNMP_Trap.xml",
          gs::test::snmp_trap(
              read_row(R"(Enable="Y" Community_Name="abcdefghijklmnopq" Description="0123456789abcdef")"), ""));
  const auto out = p.build(34);
  ASSERT_TRUE(out.built());
  const auto r0 = p.bank(BufferId::A).subspan(2048, 48);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r0[12]), 16), "abcdefghijklmnop");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&r0[28]), 16), "0123456789abcdef");
  // No IP_Address is given, and the cut texts do not spill into its bytes.
  EXPECT_EQ(r0[44], 0);
  std::string all;
  for (const auto& w : out.warnings) all += w.text + "\n";
  // The row number counts from 1 within SNMP_Trap_Read, and the message quotes the full uncut
  // text.
  EXPECT_NE(
      all.find("SNMP_Trap_Read row 1, attribute Community_Name \"abcdefghijklmnopq\" is longer than its field of 16"),
      std::string::npos)
      << all;
  EXPECT_EQ(all.find("Description"), std::string::npos) << all;  // 16 characters fit
}

// ---- Capacities -------------------------------------------------------------------------------

TEST(ImageCapacity, OversizedProjectIsCutAtTheTablesAndReported) {
  // 700 receive and 700 send frames exceed bank B's 1024 records: all receive rows fit, 324 send
  // rows follow and the other 376 are reported. 300 enabled rows per SNMP table exceed 256 by 44.
  ImageProject p;
  std::string rec, send, info, reads, writes;
  for (int i = 0; i < 700; ++i) {
    rec += rec_row(std::to_string(i), "2.0A (11 bits)", "8", "1");
    send += send_row(std::to_string(i), "2.0B (29 bits)", "8", "On Timer", "5");
    info += info_row(i, i, i, i, i, i, i, i);
  }
  for (int i = 0; i < 300; ++i) {
    // 40 characters overflow the 16-byte text fields. 'a' + i % 26 varies the letter from row to
    // row.
    const std::string long_text(40, 'a' + i % 26);
    reads += read_row("Enable=\"Y\" Type=\"Int\" NumBits=\"8\" Community_Name=\"" + long_text + "\" Description=\"" +
                      long_text + "\" IP_Address=\"10.0.0." + std::to_string(i % 256) + "\"");
    writes += read_row("Enable=\"Y\" Type=\"String\" NumBits=\"2\" Community_Name=\"c\" Description=\"d\"");
  }
  p.write("CAN_Rec_Frames.xml", gs::test::rec_frames(rec));
  p.write("CAN_Send_Frames.xml", gs::test::send_frames(send));
  p.write("CAN_Rec_Info.xml", gs::test::info("Receive_Frames_Info", info));
  p.write("CAN_Send_Info.xml", gs::test::info("Send_Frames_Info", info));
  p.write("SNMP_Trap.xml", gs::test::snmp_trap(reads, writes));
  p.write("ParGen.xml", pargen(key("PROFINET_NAME_STA", std::string(300, 'n')) + key("SNMP_VERSION3", "1") +
                               key("SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV") + key("SNMP_VER3_PRIVACY_MODE", "AES") +
                               key("SNMP_VER3_PRIVACY_HEX", "1") + key("SNMP_VER3_PRIVACY", std::string(200, 'f'))));
  const auto out = p.build(34);
  ASSERT_TRUE(out.built()) << out.error.text;
  EXPECT_EQ(p.bank(BufferId::A).size(), 26624u);
  // 1024 records of 32 bytes, that is 32768 bytes.
  EXPECT_EQ(p.bank(BufferId::B).size(), 1024u * 32u);
  EXPECT_EQ(u32_at(p.bank(BufferId::A), 112), 1024u);
  EXPECT_EQ(u32_at(p.bank(BufferId::A), 416), 256u);
  EXPECT_EQ(u32_at(p.bank(BufferId::A), 420), 256u);
  // The first 700 are receive frames, then 324 send frames with their info rows.
  const auto b2 = p.bank(BufferId::B);
  // Byte 13 is the direction: 0 on the last receive record and 1 on the first send record.
  EXPECT_EQ(b2[699 * 32 + 13], 0);
  EXPECT_EQ(b2[700 * 32 + 13], 1);
  // The last record is send frame 323, and its first position 323 comes from info row 323 of the
  // send info file. This shows send info is counted from the first send frame, not from record 0.
  EXPECT_EQ(u16_at(b2, 1023 * 32 + 16), 323u);
  std::string all;
  for (const auto& w : out.warnings) all += w.text + "\n";
  EXPECT_NE(all.find("CAN_Send_Frames.xml: 376 frames beyond the 1024"), std::string::npos) << all;
  EXPECT_NE(all.find("44 enabled rows of SNMP_Trap_Read"), std::string::npos) << all;
  EXPECT_NE(all.find("44 enabled rows of SNMP_Trap_Write"), std::string::npos) << all;
  EXPECT_NE(all.find("PROFINET_NAME_STA"), std::string::npos) << all;
  // 200 hex digits make 100 bytes, well past the 16-byte field, and the warning states that byte
  // count.
  EXPECT_NE(all.find("SNMP_VER3_PRIVACY holds 100 bytes"), std::string::npos) << all;
  // Row 256 is the last read row kept, and its long Description is still reported.
  EXPECT_NE(all.find("SNMP_Trap_Read row 256, attribute Description"), std::string::npos) << all;
}

// ---- Values that do not fit their fields ------------------------------------------------------

// A hand-edited value the compiler cannot store as written: the bank holds what it always held
// (the low-order bits, the default for a text that is not a number), and a warning says so.
struct FitCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;
  std::string warning;                                       // a warning must hold this
  std::function<void(const gs::test::ImageProject&)> bytes;  // the bank as before
};

class ImageFit : public testing::TestWithParam<FitCase> {};

// A ParGen.xml with a valid baud rate is written first, because without one the build adds the
// missing-ParGen warning and the count would no longer be one. Cases that supply their own
// ParGen.xml write it afterwards.
TEST_P(ImageFit, WarnsAndKeepsTheBytes) {
  const auto& c = GetParam();
  ImageProject p;
  p.write("ParGen.xml", pargen(key("CAN_BAUDRATE", "5")));
  for (const auto& [file, content] : c.files) p.write(file, content);
  const auto out = p.build(34);
  ASSERT_TRUE(out.built()) << out.error.text;
  std::string all;
  for (const auto& w : out.warnings) all += w.text + "\n";
  ASSERT_EQ(out.warnings.size(), 1u) << all;
  EXPECT_EQ(out.warnings[0].kind, gs::MessageKind::Warning);
  EXPECT_NE(all.find(c.warning), std::string::npos) << all;
  // Each case then runs its own check of the stored bytes.
  c.bytes(p);
}

// Views of the first frame record in bank B and the first read record at offset 2048 of bank A.
std::span<const std::uint8_t> frame0(const ImageProject& p) { return p.bank(BufferId::B).subspan(0, 32); }
std::span<const std::uint8_t> read0(const ImageProject& p) { return p.bank(BufferId::A).subspan(2048, 48); }

// A valid start for a read row, so each case adds only the attribute it pushes out of range and
// expects a single warning.
const std::string kSnmpRowStart = R"(Enable="Y" Community_Name="c" Type="Int" NumBits="8" IP_Address="10.0.0.1" )";

INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFit,
    testing::Values(
        FitCase{"ip_part_300",
                {{"ParGen.xml", pargen(key("PROFINET_IP1", "300"))}},
                "ParGen.xml: PROFINET_IP1 \"300\" is outside the range of its field (0 to 255): the bank holds 44.",
                [](const ImageProject& p) { EXPECT_EQ(p.bank(BufferId::A)[40], 44); }},
        FitCase{
            "port_minus_one",
            {{"ParGen.xml", pargen(key("PROFINET_PORT", "-1"))}},
            "ParGen.xml: PROFINET_PORT \"-1\" is outside the range of its field (0 to 65535): the bank holds 65535.",
            [](const ImageProject& p) { EXPECT_EQ(u16_at(p.bank(BufferId::A), 104), 65535u); }},
        FitCase{"port_not_a_number",
                {{"ParGen.xml", pargen(key("PROFINET_PORT", "20O0"))}},
                "ParGen.xml: PROFINET_PORT \"20O0\" is not a number: its default, 2000, is used.",
                [](const ImageProject& p) { EXPECT_EQ(u16_at(p.bank(BufferId::A), 104), 2000u); }},
        FitCase{"cob_id_0x800_on_11_bits",
                {{"CAN_Rec_Frames.xml", gs::test::rec_frames(rec_row("0x800", "2.0A (11 bits)", "1", "0"))}},
                "CAN_Rec_Frames.xml, row 1, attribute Cob_Id \"0x800\" is outside the range of its field (0 to 2047)",
                [](const ImageProject& p) { EXPECT_EQ(u32_at(frame0(p), 0), 0x800u); }},
        FitCase{"cob_id_beyond_29_bits",
                {{"CAN_Rec_Frames.xml", gs::test::rec_frames(rec_row("0x20000000", "2.0B (29 bits)", "1", "0"))}},
                "(0 to 536870911)",
                [](const ImageProject& p) { EXPECT_EQ(u32_at(frame0(p), 0), 0xA0000000u); }},
        FitCase{
            "cob_id_minus_one",
            {{"CAN_Send_Frames.xml", gs::test::send_frames(send_row("-1", "2.0A (11 bits)", "1", "On Timer", "5"))}},
            "CAN_Send_Frames.xml, row 1, attribute Cob_Id \"-1\" is outside",
            [](const ImageProject& p) { EXPECT_EQ(u32_at(frame0(p), 0), 0xFFFFFFFFu); }},
        FitCase{"dimension_minus_one",
                {{"CAN_Rec_Frames.xml", gs::test::rec_frames(rec_row("1", "2.0A (11 bits)", "-1", "0"))}},
                "attribute Dimension \"-1\" is outside the range of its field (0 to 8): the bank holds 255.",
                [](const ImageProject& p) { EXPECT_EQ(frame0(p)[14], 255); }},
        FitCase{"dimension_nine",
                {{"CAN_Rec_Frames.xml", gs::test::rec_frames(rec_row("1", "2.0A (11 bits)", "9", "0"))}},
                "attribute Dimension \"9\" is outside the range of its field (0 to 8)",
                [](const ImageProject& p) { EXPECT_EQ(frame0(p)[14], 9); }},
        FitCase{"timeout_minus_one",
                {{"CAN_Rec_Frames.xml", gs::test::rec_frames(rec_row("1", "2.0A (11 bits)", "1", "-1"))}},
                "attribute TimeOut \"-1\" is outside the range of its field (0 to 4294967295)",
                [](const ImageProject& p) { EXPECT_EQ(u32_at(frame0(p), 8), 0xFFFFFFFFu); }},
        FitCase{
            "info_position_beyond_16_bits",
            {{"CAN_Rec_Frames.xml", gs::test::rec_frames(rec_row("1", "2.0A (11 bits)", "1", "0"))},
             {"CAN_Rec_Info.xml", gs::test::info("Receive_Frames_Info", gs::test::info_row(70000))}},
            "CAN_Rec_Info.xml, row 1, attribute B1 \"70000\" is outside the range of its field (0 to 65535): the bank holds 4464.",
            [](const ImageProject& p) { EXPECT_EQ(u16_at(frame0(p), 16), 4464u); }},
        FitCase{
            "snmp_position_with_trailing_text",
            {{"SNMP_Trap.xml", gs::test::snmp_trap(read_row(kSnmpRowStart + R"(Position="12abc" Bit="0")"), "")}},
            "SNMP_Trap.xml, SNMP_Trap_Read row 1, attribute Position \"12abc\" is not a number: its default, 0, is used.",
            [](const ImageProject& p) { EXPECT_EQ(u16_at(read0(p), 0), 0u); }},
        FitCase{
            "snmp_position_beyond_the_exchange_area",
            {{"SNMP_Trap.xml",
              gs::test::snmp_trap("", read_row(R"(Enable="Y" Type="Int" NumBits="8" Position="1024" Bit="0")"))}},
            "SNMP_Trap_Write row 1, attribute Position \"1024\" is outside the range of its field (0 to 1023)",
            [](const ImageProject& p) { EXPECT_EQ(u16_at(p.bank(BufferId::A).subspan(2048 + 12288, 48), 0), 1024u); }},
        FitCase{
            "snmp_time_minus_one",
            {{"SNMP_Trap.xml", gs::test::snmp_trap(read_row(kSnmpRowStart + R"(Position="1" Bit="0" Time="-1")"), "")}},
            "attribute Time \"-1\" is outside",
            [](const ImageProject& p) { EXPECT_EQ(u32_at(read0(p), 8), 0xFFFFFFFFu); }},
        FitCase{
            "snmp_ip_part_300",
            {{"SNMP_Trap.xml",
              gs::test::snmp_trap(
                  read_row(R"(Enable="Y" Type="Int" NumBits="8" Position="1" Bit="0" IP_Address="300.1.2.3")"), "")}},
            "attribute IP_Address \"300.1.2.3\" is not an IPv4 address: the bank holds 0.1.2.3.",
            [](const ImageProject& p) { EXPECT_EQ(u32_at(read0(p), 44), 0x00010203u); }},
        FitCase{"snmp_string_bytes_beyond_the_field",
                {{"SNMP_Trap.xml",
                  gs::test::snmp_trap(
                      read_row(R"(Enable="Y" Type="String" NumBits="9000" Position="1" Bit="0" IP_Address="10.0.0.1")"),
                      "")}},
                "attribute NumBits 72000 is outside the range of its field (0 to 65535): the bank holds 6464.",
                [](const ImageProject& p) { EXPECT_EQ(u16_at(read0(p), 4), 6464u); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A pass phrase never appears in a message: a phrase longer than its field is named by its key.
TEST(ImageFit, LongPassPhrasesAreNamedNeverShown) {
  // Both phrases are 20 characters, four more than the 16-byte field. The check below searches for
  // their first 10 characters, so even a partial echo fails.
  ImageProject p;
  const std::string auth = "authPhraseSecret-123", priv = "privPhraseSecret-456";
  p.write("ParGen.xml", pargen(key("SNMP_VERSION3", "1") + key("SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV") +
                               key("SNMP_VER3_AUTHORITY", auth) + key("SNMP_VER3_PRIVACY", priv)));
  const auto out = p.build(34);
  ASSERT_TRUE(out.built());
  std::string all;
  for (const auto& w : out.warnings) all += w.text + "\n";
  EXPECT_NE(all.find("ParGen.xml: SNMP_VER3_AUTHORITY is longer than its field of 16 characters"), std::string::npos)
      << all;
  EXPECT_NE(all.find("ParGen.xml: SNMP_VER3_PRIVACY is longer than its field of 16 characters"), std::string::npos)
      << all;
  for (const auto& phrase : {auth, priv}) EXPECT_EQ(all.find(phrase.substr(0, 10)), std::string::npos) << all;
  // Only the first 16 characters are stored, and the field holds no terminator.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&p.image->general[508]), 16), auth.substr(0, 16));
}
