// The M-Bus family's banks byte for byte: the network image in both banks, the exchange-area
// addresses, the two blocks from ParGen.xml, the SNMP objects of the M-Bus / SNMP product and the
// values read strictly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "core/image/general_block.h"
#include "core/image/mbus_family.h"
#include "image_support.h"

using namespace gs::image;
using gs::test::ImageProject;
using gs::test::key;
using gs::test::pargen;
using gs::test::u16_at;
using gs::test::u32_at;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Copy of n bytes at off. An out-of-range request records a failure and returns an empty vector
// instead of forming iterators past the span's end.
Bytes slice(std::span<const std::uint8_t> b, std::size_t off, std::size_t n) {
  EXPECT_LE(off + n, b.size());
  if (off + n > b.size()) return {};
  return Bytes(b.begin() + static_cast<std::ptrdiff_t>(off), b.begin() + static_cast<std::ptrdiff_t>(off + n));
}

std::string network(const std::string& nodes) { return "<M-Bus_Network>" + nodes + "</M-Bus_Network>"; }

// A node element holding its attributes and its variable children.
std::string node(const std::string& attrs, const std::string& vars) {
  return "<Nodo " + attrs + ">" + vars + "</Nodo>";
}

// An enabled 16-bit instantaneous value; `attrs` adds attributes or replaces these.
std::string var(const std::string& attrs) {
  // The leading space lets the search for ` Name="` match the first attribute too. It also keeps
  // an attribute whose name merely ends with a default's name from counting as that default.
  std::string all = " " + attrs;
  using Default = std::pair<const char*, const char*>;
  for (const auto& [name, value] :
       std::array<Default, 4>{Default{"Enable", "1"}, {"Type", "0"}, {"Fun_Field", "0"}, {"Dim", "1"}})
    if (all.find(std::string(" ") + name + "=\"") == std::string::npos)
      all += std::string(" ") + name + "=\"" + value + "\"";
  return "<Variabile" + all + "/>";
}

// The worked example: one node with primary address 5, SND_NKE, node state, cut after 10 frames,
// and one 32-bit value with a scale byte.
std::string worked_example() {
  return network(node("ID_Primary=\"5\" Node_ID_Type=\"0\" Send_SND_NKE=\"1\" Node_State=\"1\" Cut_After=\"9\"",
                      "<Variabile Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"2\" Unit=\"3\" Scale=\"1\" "
                      "Position=\"1\" StoNumber=\"0\" Tariff=\"0\" VIFE=\"0\" Length=\"0\"/>"));
}

std::string mbus_pargen(const std::string& keys = "") {
  // Valid Meter_Baud, Meter_Par and Meter_Req_Delay values, with any further keys appended after
  // them.
  return pargen(key("Meter_Baud", "5") + key("Meter_Par", "1") + key("Meter_Req_Delay", "100") + keys);
}

}  // namespace

TEST(ImageMBusFamily, WorkedExampleInBothBanks) {
  ImageProject p;
  p.write("ParGen.xml", mbus_pargen());
  p.write("M_Bus.xml", worked_example());
  const auto out = p.build(10);
  ASSERT_TRUE(out.built()) << out.error.text;
  EXPECT_TRUE(out.warnings.empty());

  const auto b2 = p.bank(BufferId::MBus2);
  // Bank 2 holds the network image, 58 bytes for one node and one variable, followed by the
  // 26-byte parameter section.
  ASSERT_EQ(b2.size(), 58u + 26u);
  // Header: the byte 0xC0, then the offset 9 of the first node record and 0x3A = 58, the image's
  // end: 1 + 8 + one 23-byte node + one 26-byte variable.
  EXPECT_EQ(slice(b2, 0, 9), (Bytes{0xC0, 0x09, 0, 0, 0, 0x3A, 0, 0, 0}));
  // Node record: primary address 5 at byte 4, variable count 1 at 5, the first variable's offset
  // 0x20 = 32 as a u32 at 7, the state address 0 at 14, and 0x0A at 22 for Cut_After 9.
  EXPECT_EQ(slice(b2, 9, 23), (Bytes{0x00, 0, 0, 0, 5, 1, 0, 0x20, 0, 0, 0, 1, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0, 0x0A}));
  // Variable record: exchange address 1 at byte 3, after the state byte at 0; end address 5 at
  // byte 6 for a four-byte value; and at 21 the text address 0x3A, which is the image's end
  // because there is no text.
  EXPECT_EQ(slice(b2, 32, 26),
            (Bytes{0, 0, 4, 1, 0, 1, 5, 0, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x3A, 0, 0, 0, 1}));
  // The parameter section: typed address defaults, port, output size, meter settings, node count.
  EXPECT_EQ(slice(b2, 58, 26), (Bytes{192,  168,  0,    5,    255, 255, 255, 0, 192, 168, 0, 1, 0,
                                      0x94, 0x88, 0x9F, 0x05, 5,   1,   100, 0, 0,   0,   1, 0, 0}));

  const auto b0 = p.bank(BufferId::MBus0);
  // Bank 0 is the general block followed by the same image and parameter section, so each offset
  // inside it is 2048 higher: 9 becomes 2057, 58 becomes 2106, and the variable offset 32 becomes
  // 2080.
  ASSERT_EQ(b0.size(), 2048u + 58u + 26u);
  EXPECT_EQ(b0[2048], 0xC0);
  EXPECT_EQ(u32_at(b0, 2049), 2057u);
  EXPECT_EQ(u32_at(b0, 2053), 2106u);
  EXPECT_EQ(u32_at(b0, 2057 + 7), 2080u);
  // Apart from the offsets the two images are the same bytes.
  EXPECT_EQ(slice(b0, 2057, 7), slice(b2, 9, 7));
  // These slices skip the four bytes of the variable offset at node byte 7 and stop before the
  // variable's text address at 21, the fields that move.
  EXPECT_EQ(slice(b0, 2057 + 11, 12 + 21), slice(b2, 9 + 11, 12 + 21));
  EXPECT_EQ(slice(b0, 2106, 26), slice(b2, 58, 26));

  // The blocks from ParGen.xml: baud 9600 (index 5), parity code 2 (index 1 plus 1).
  EXPECT_EQ(u32_at(b0, 12), 9600u);
  EXPECT_EQ(u16_at(b0, 18), 2u);
  EXPECT_EQ(u32_at(b0, 60), 9600u);
  EXPECT_EQ(u16_at(b0, 66), 2u);
  EXPECT_EQ(slice(b0, 40, 12), (Bytes{192, 168, 0, 5, 255, 255, 255, 0, 255, 255, 255, 255}));
  EXPECT_EQ(u16_at(b0, 52), 10000u);
  EXPECT_EQ(u16_at(b0, 54), 34964u);
  EXPECT_EQ(u16_at(b0, 58), 0xC0u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b0[80])), "devicename1");
  EXPECT_EQ(b0[96], 0xC0);
  EXPECT_EQ(u32_at(b0, 116), 4u);
  // 1439 is the output size product 10 takes without PROFINET_NB_OUT, the same value as the
  // parameter section's word.
  EXPECT_EQ(u32_at(b0, 120), 1439u);
  EXPECT_EQ(u32_at(b0, 2044), Block_Checksum(b0.first(2048)));

  const auto b1 = p.bank(BufferId::MBus1);
  ASSERT_EQ(b1.size(), 2048u);
  // Bank 1 is a second 2048-byte block with its own offsets: the station name at 344, the output
  // size at 364 and the meter rate 9600 at 508, sealed with its own checksum.
  EXPECT_EQ(u32_at(b1, 0), 250000u);
  EXPECT_EQ(u16_at(b1, 54), 502u);
  EXPECT_EQ(b1[59], 0xC0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b1[344])), "devicename1");
  EXPECT_EQ(u32_at(b1, 364), 1439u);
  EXPECT_EQ(u32_at(b1, 508), 9600u);
  EXPECT_EQ(b1[523], 2);
  EXPECT_EQ(u32_at(b1, 596), 0x68800u);
  EXPECT_EQ(u32_at(b1, 2044), Block_Checksum(b1));
  EXPECT_EQ(p.bank(BufferId::MBus3).size(), 0u);  // bank3.bin is written empty on 10
}

TEST(ImageMBusFamily, WithoutParGenTheBlocksKeepTheirDefaults) {
  ImageProject p;
  p.write("M_Bus.xml", worked_example());
  ASSERT_TRUE(p.build(21).built());
  const auto b2 = p.bank(BufferId::MBus2);
  // The image alone: 1 + 8 + 23 + 26 = 58 bytes.
  ASSERT_EQ(b2.size(), 1u + 8u + 23u + 26u);  // no parameter section
  EXPECT_EQ(u32_at(b2, 5), 58u);              // the second header word is the image's end
  const auto b0 = p.bank(BufferId::MBus0);
  EXPECT_EQ(slice(b0, 40, 12), (Bytes{192, 168, 2, 205, 255, 255, 255, 0, 255, 255, 255, 255}));
  EXPECT_EQ(u32_at(b0, 12), 9600u);
  // Without ParGen.xml the family writes 2400 at 60, where reset_general_block alone gives 9600.
  EXPECT_EQ(u32_at(b0, 60), 2400u);
  EXPECT_EQ(u16_at(b0, 66), 2u);
  EXPECT_EQ(u16_at(b0, 56), 10001u);
  EXPECT_EQ(u16_at(b0, 58), 0xE0u);
  EXPECT_EQ(b0[80], 0);
  EXPECT_EQ(u32_at(b0, 116), 0u);
  const auto b1 = p.bank(BufferId::MBus1);
  EXPECT_EQ(slice(b1, 40, 4), (Bytes{192, 168, 0, 5}));
  EXPECT_EQ(u16_at(b1, 54), 0u);
  EXPECT_EQ(b1[59], 0xE0);
  EXPECT_EQ(u32_at(b1, 768), 0x80000u);
  EXPECT_EQ(u32_at(b1, 760), 2u);  // node state and the variable
}

TEST(ImageMBusFamily, NetworkRecordRules) {
  ImageProject p;
  p.write("ParGen.xml", mbus_pargen());
  p.write("M_Bus.xml",
          network(
              // Left out: disabled, not a number, no enabled variable.
              node("Enable_Node=\"0\" ID_Primary=\"1\"", var("")) + node("Enable_Node=\"on\"", var("")) +
              node("ID_Primary=\"2\"", var("Enable=\"0\"")) +
              // Secondary address, most significant byte first; older ID wins.
              node("Node_ID_Type=\"1\" ID_Secondary=\"12345678\" Cut_After=\"x\"",
                   "<Variabile Enable=\"1\" Type=\"21\" Fun_Field=\"1\" Dim=\"7\" Length=\"9\" VIF_ASCII=\"kWh\"/>" +
                       var("Fun_Field=\"2\" Length=\"9\" VIF_ASCII=\"no\" SWAP=\"1\" ForceInteger32=\"1\"") +
                       var("Fun_Field=\"3\" Type=\"20\" TP_Mod_Regs=\"1\" BCDtoINT=\"1\"")) +
              node("ID=\"300\" ID_Primary=\"4\"", var(""))));
  ASSERT_TRUE(p.build(10).built());
  const auto b2 = p.bank(BufferId::MBus2);
  // Only the secondary-address node and the ID 300 node are kept. Node records start at 9, the
  // variables follow the two 23-byte nodes at 55, and the text area follows four 26-byte
  // variables.
  const std::size_t nodes = 9, vars = nodes + 2 * 23, text = vars + 4 * 26;
  EXPECT_EQ(b2[text + 3 + 23], 2);  // node count in the parameter section
  // Type byte 1, then 12345678 = 0x00BC614E written byte by byte from the top.
  EXPECT_EQ(slice(b2, nodes, 5), (Bytes{1, 0x00, 0xBC, 0x61, 0x4E}));
  EXPECT_EQ(u16_at(b2, nodes + 5), 3u);
  EXPECT_EQ(b2[nodes + 22], 250);  // Cut_After not a number
  // ID 300 is 0x12C in the same byte order, used instead of ID_Primary 4; its first variable is
  // the fourth variable record.
  EXPECT_EQ(slice(b2, nodes + 23, 5), (Bytes{0, 0, 0, 0x01, 0x2C}));
  EXPECT_EQ(u32_at(b2, nodes + 23 + 7), vars + 3 * 26);

  // Variable 1: VIF text last character first, function 1 stored as 2, variable length 9.
  EXPECT_EQ(slice(b2, vars, 3), (Bytes{21, 2, 13}));
  EXPECT_EQ(b2[vars + 19], 9);
  EXPECT_EQ(b2[vars + 20], 3);
  EXPECT_EQ(u32_at(b2, vars + 21), text);
  EXPECT_EQ(slice(b2, text, 3), (Bytes{'h', 'W', 'k'}));
  // This node has no state byte, so the first variable starts at 0, and Length 9 makes it end at
  // 9.
  EXPECT_EQ(u16_at(b2, vars + 3), 0u);
  EXPECT_EQ(u16_at(b2, vars + 6), 9u);
  // Variable 2: function 2 stored as 1; Length cleared and no text for another dimension and
  // type; SWAP and ForceInteger32 make it 4 bytes.
  const std::size_t v2 = vars + 26;
  EXPECT_EQ(slice(b2, v2, 3), (Bytes{0, 1, 2}));
  EXPECT_EQ(b2[v2 + 18], mbus_var::Opt_SWAP | mbus_var::Opt_ForceInteger32);
  EXPECT_EQ(b2[v2 + 19], 0);
  EXPECT_EQ(b2[v2 + 20], 0);
  EXPECT_EQ(u32_at(b2, v2 + 21), text + 3);  // the end of the text area so far
  EXPECT_EQ(u16_at(b2, v2 + 3), 9u);
  // Four bytes, 9 to 13.
  EXPECT_EQ(u16_at(b2, v2 + 6), 13u);
  // Variable 3: a six-byte time point.
  const std::size_t v3 = v2 + 26;
  EXPECT_EQ(b2[v3 + 1], 3);
  EXPECT_EQ(b2[v3 + 18], mbus_var::Opt_TP_Mod_Regs | mbus_var::Opt_BCDtoINT);
  EXPECT_EQ(u16_at(b2, v3 + 3), 13u);
  // Six bytes, 13 to 19.
  EXPECT_EQ(u16_at(b2, v3 + 6), 19u);
  // The last node continues from there (working mode 0).
  EXPECT_EQ(u16_at(b2, nodes + 23 + 14), 19u);
  EXPECT_EQ(u16_at(b2, v3 + 26 + 3), 19u);
}

TEST(ImageMBusFamily, ExchangeAddressesPerWorkingMode) {
  const std::string two_nodes = network(node("ID_Primary=\"1\" Node_State=\"1\"", var("")) +
                                        node("ID_Primary=\"2\" Node_State=\"1\"", var("")));
  struct Case {
    int device_type;
    const char* working_mode;
    std::array<std::uint32_t, 4> addresses;  // node 1 state and value, node 2 state and value
  };
  // On 10 in working mode 0 the addresses are packed in order: a one-byte state, then a two-byte
  // value, giving 0, 1, 3 and 4. On 21 a state takes 3 bytes and a value 20, so node 2 starts at
  // 23. In working mode 1 every node's state and value sit at the same pair, 4 and 5 on 10 and 4
  // and 7 on 21.
  for (const Case& c : {Case{10, "0", {0, 1, 3, 4}}, Case{10, "1", {4, 5, 4, 5}}, Case{21, "0", {0, 3, 23, 26}},
                        Case{21, "1", {4, 7, 4, 7}}}) {
    SCOPED_TRACE(std::to_string(c.device_type) + ", working mode " + c.working_mode);
    ImageProject p;
    p.write("ParGen.xml", mbus_pargen(key("Working_mode", c.working_mode)));
    p.write("M_Bus.xml", two_nodes);
    ASSERT_TRUE(p.build(c.device_type).built());
    const auto b2 = p.bank(BufferId::MBus2);
    const std::size_t vars = 9 + 2 * 23;
    EXPECT_EQ(u16_at(b2, 9 + 14), c.addresses[0]);
    EXPECT_EQ(u16_at(b2, vars + 3), c.addresses[1]);
    EXPECT_EQ(u16_at(b2, 9 + 23 + 14), c.addresses[2]);
    EXPECT_EQ(u16_at(b2, vars + 26 + 3), c.addresses[3]);
  }
}

TEST(ImageMBusFamily, SnmpObjectsOfTheNetwork) {
  ImageProject p;
  p.write("ParGen.xml",
          mbus_pargen(key("Working_mode", "1") + key("SNMP_AUX_INT_DIM", "2") + key("SNMP_VERSION1", "1") +
                      key("SNMP_VERSION3", "1") + key("SNMP_VER3_USER", "admin") +
                      key("SNMP_VER3_SECURITY_LEVEL", "AUTH NOPRIV") + key("SNMP_VER3_AUTHORITY", "secret12")));
  p.write("M_Bus.xml",
          network(node("ID_Primary=\"1\" Node_State=\"1\" NS_Community_Name=\"Vandor\" NS_OnTimer=\"1\" "
                       "NS_Timer=\"500\" NS_Desc=\"state\" NS_IP_Add=\"10.1.2.3\"",
                       var("Var_Desc=\"averyveryverylongname\" Var_OnTimer=\"Y\"")) +
                  node("ID_Primary=\"2\" Node_State=\"1\" NS_IP_Add=\"\"", var("Var_IP_Add=\"192.168.0.9\""))));
  const auto out = p.build(21);
  ASSERT_TRUE(out.built()) << out.error.text;
  ASSERT_EQ(out.warnings.size(), 1u);  // the description cut at 15 characters
  EXPECT_NE(out.warnings[0].text.find("Var_Desc"), std::string::npos) << out.warnings[0].text;

  const auto b3 = p.bank(BufferId::MBus3);
  // Four SNMP objects of 48 bytes: a state object and a variable object for each node.
  ASSERT_EQ(b3.size(), 4u * 48u);
  const std::array<std::uint32_t, 4> addresses{4, 7, 27, 30};
  // Bit widths follow the exchange widths on 21: a 3-byte state is 24 bits and a 20-byte value is
  // 160.
  const std::array<std::uint32_t, 4> bits{24, 160, 24, 160};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(u16_at(b3, i * 48), addresses[i]);
    EXPECT_EQ(u16_at(b3, i * 48 + 4), bits[i]);
  }
  // Byte 7 holds 0x04 from NS_OnTimer 1, with the timer 500 at 8, the community at 12 and the
  // description at 28.
  EXPECT_EQ(b3[7], 0x04);
  EXPECT_EQ(u32_at(b3, 8), 500u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b3[12])), "Vandor");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b3[28])), "state");
  EXPECT_EQ(u32_at(b3, 44), 0x0A010203u);
  EXPECT_EQ(b3[48 + 7], 0);  // OnTimer set only by "1"
  // The 21-character description keeps 15 characters and a terminating zero in its 16-byte field,
  // which is also what the one warning reports.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b3[48 + 28]), 16), std::string("averyveryverylo\0", 16));
  // An empty address is 0.0.0.0, not the previous object's.
  EXPECT_EQ(u32_at(b3, 96 + 44), 0u);
  EXPECT_EQ(u32_at(b3, 144 + 44), 0xC0A80009u);

  const auto b0 = p.bank(BufferId::MBus0);
  EXPECT_EQ(u32_at(b0, 324), 8u);
  // Product 21 writes an output size of 1024, whatever NB_OUT says (see ParGenKeysOfTheBlocks).
  EXPECT_EQ(u32_at(b0, 120), 1024u);
  const auto b1 = p.bank(BufferId::MBus1);
  EXPECT_EQ(u32_at(b1, 760), 4u);
  EXPECT_EQ(u32_at(b1, 776), 0x001u | 0x004u | 0x010u | 0x040u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b1[780])), "admin");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b1[800])), "secret12");
  // Variables of the SNMP product: 20 bytes each, no scale and no options.
  const auto b2 = p.bank(BufferId::MBus2);
  EXPECT_EQ(b2[9 + 2 * 23 + 18], 0);
}

TEST(ImageMBusFamily, ParGenKeysOfTheBlocks) {
  struct Case {
    const char* name;
    std::string keys;
    int device_type;
    std::uint32_t output_size;
    std::array<std::uint8_t, 4> gateway;
  };
  const std::string gat = key("PROFINET_GAT1", "10") + key("PROFINET_GAT2", "0") + key("PROFINET_GAT3", "0") +
                          key("PROFINET_GAT4", "1");
  // On 10, NB_OUT 0 becomes 1, 5000 becomes 1439 and 200 stays 200; on 21 the size is 1024
  // whatever NB_OUT says. With PROFINET_EN_GAT 2 both blocks take the gateway from PROFINET_GAT1
  // to GAT4; with 0 they keep 255.255.255.255.
  for (const Case& c : std::vector<Case>{
           {"NB_OUT 0", key("PROFINET_NB_OUT", "0"), 10, 1, {255, 255, 255, 255}},
           {"NB_OUT 5000", key("PROFINET_NB_OUT", "5000"), 10, 1439, {255, 255, 255, 255}},
           {"NB_OUT 200", key("PROFINET_NB_OUT", "200"), 10, 200, {255, 255, 255, 255}},
           {"NB_OUT on 21", key("PROFINET_NB_OUT", "200"), 21, 1024, {255, 255, 255, 255}},
           {"gateway flag 2", gat + key("PROFINET_EN_GAT", "2"), 10, 1439, {10, 0, 0, 1}},
           {"gateway flag 0", gat + key("PROFINET_EN_GAT", "0"), 10, 1439, {255, 255, 255, 255}},
       }) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ParGen.xml", mbus_pargen(c.keys));
    ASSERT_TRUE(p.build(c.device_type).built());
    const auto b0 = p.bank(BufferId::MBus0);
    const auto b1 = p.bank(BufferId::MBus1);
    EXPECT_EQ(u32_at(b0, 120), c.output_size);
    EXPECT_EQ(u32_at(b1, 364), c.output_size);
    EXPECT_EQ(slice(b0, 48, 4), Bytes(c.gateway.begin(), c.gateway.end()));
    EXPECT_EQ(slice(b1, 48, 4), Bytes(c.gateway.begin(), c.gateway.end()));
    // An image without nodes: the parameter section follows the header, the typed gateway in it.
    ASSERT_EQ(b0.size(), 2049u + 8u + 26u);
    EXPECT_EQ(u16_at(b0, 2057 + 15), c.output_size);
    if (c.keys.find("PROFINET_EN_GAT") != std::string::npos) {
      EXPECT_EQ(slice(b0, 2057 + 8, 4), (Bytes{10, 0, 0, 1}));
    }
  }
}

TEST(ImageMBusFamily, ValuesBeyondTheirFieldAreWarningsNamingNodeAndVariable) {
  ImageProject p;
  p.write("ParGen.xml", mbus_pargen());
  p.write("M_Bus.xml", network(node("ID_Primary=\"1\"", var("")) +
                               node("ID_Primary=\"2\"", var("") + var("Position=\"300\" Unit=\"-1\""))));
  const auto out = p.build(10);
  ASSERT_TRUE(out.built()) << out.error.text;
  // Unit -1 is stored as 255 and Position 300 as 44, which is 300 - 256. Each warning names the
  // node, the variable row and the text as written, and the Unit warning comes first even though
  // Position is written first.
  ASSERT_EQ(out.warnings.size(), 2u);
  EXPECT_EQ(out.warnings[0].text,
            "M_Bus.xml, node 2, variable row 2, attribute Unit \"-1\" is outside the range of its field (0 to 255): "
            "the bank holds 255.");
  EXPECT_EQ(out.warnings[1].text,
            "M_Bus.xml, node 2, variable row 2, attribute Position \"300\" is outside the range of its field (0 to "
            "255): the bank holds 44.");
}

TEST(ImageMBusFamily, StrictValuesStopTheBuild) {
  struct Case {
    const char* name;
    std::string pargen_text;
    std::string network_text;
    const char* expected;  // in the message
  };
  const std::string ok = worked_example();
  // Each case makes one strictly read value fail: a variable field that is missing or not a
  // number, a secondary address with letters, or a malformed Meter key. The build stops, and the
  // loop below checks that no M-Bus bank keeps any bytes.
  for (const Case& c : std::vector<Case>{
           {"Type missing", mbus_pargen(), network(node("", "<Variabile Enable=\"1\" Fun_Field=\"0\" Dim=\"0\"/>")),
            "node 1, variable 1, attribute Type: the value is missing"},
           {"Dim not a number", mbus_pargen(),
            network(node("", var("") + "<Variabile Enable=\"1\" Type=\"0\" Fun_Field=\"0\" Dim=\"2x\"/>")),
            "node 1, variable 2, attribute Dim: \"2x\""},
           {"hexadecimal secondary address", mbus_pargen(),
            network(node("Node_ID_Type=\"1\" ID_Secondary=\"1234ABCD\"", var(""))), "ID_Secondary: \"1234ABCD\""},
           {"Meter_Baud", pargen(key("Meter_Baud", "fast")), ok, "Meter_Baud: \"fast\""},
           {"Meter_Par", pargen(key("Meter_Par", "")), ok, "Meter_Par"},
           {"Meter_Req_Delay", pargen(key("Meter_Req_Delay", "1s")), ok, "Meter_Req_Delay"},
       }) {
    SCOPED_TRACE(c.name);
    ImageProject p;
    p.write("ParGen.xml", c.pargen_text);
    p.write("M_Bus.xml", c.network_text);
    const auto out = p.build(10);
    ASSERT_EQ(out.status, BuildOutcome::Status::Stopped);
    EXPECT_NE(out.error.text.find(c.expected), std::string::npos) << out.error.text;
    for (const auto id : {BufferId::MBus0, BufferId::MBus1, BufferId::MBus2, BufferId::MBus3})
      EXPECT_EQ(p.bank(id).size(), 0u);
  }
  // A disabled variable, a node left out and an unused secondary address are not read strictly;
  // missing Meter keys take the communication window's defaults.
  ImageProject p;
  p.write("ParGen.xml", pargen(""));
  // ID_Secondary 12AB is never read because no Node_ID_Type selects it. The disabled variable's
  // bad Type and the disabled node's incomplete variable are skipped.
  p.write("M_Bus.xml", network(node("ID_Secondary=\"12AB\"", var("") + "<Variabile Enable=\"0\" Type=\"x\"/>") +
                               node("Enable_Node=\"0\"", "<Variabile Enable=\"1\"/>")));
  const auto out = p.build(10);
  ASSERT_TRUE(out.built()) << out.error.text;
  const auto b2 = p.bank(BufferId::MBus2);
  // Bytes 17 to 22 of the parameter section: Meter_Baud 0, Meter_Par 2 and the delay 100, taken
  // when no Meter key is given.
  EXPECT_EQ(slice(b2, b2.size() - 9, 6), (Bytes{0, 2, 100, 0, 0, 0}));
}

// The quick reader and the XML parser give the same banks, warnings and errors: each network is
// built as written and again behind an XML declaration, which leaves it to the parser. A network
// whose later node holds a character reference makes the quick reader give up after it warned:
// the warnings are not doubled.
TEST(ImageMBusFamily, BothReadersBuildTheSame) {
  const std::string warn_node = node("ID_Primary=\"2\"", var("Position=\"300\""));
  // The cases cover the worked example, an empty network in both forms, comments, entities, a
  // nested child and disabled parts, warnings from two nodes, a character reference after a
  // warning, a strict error after a warning, and SNMP text with a bad address.
  const std::string networks[] = {
      worked_example(),
      network(""),
      "<M-Bus_Network/>",
      network(node("ID_Primary=\"1\"", "") + node("Enable_Node=\"0\"", var("")) +
              node("ID_Primary=\"3\" Descrizione=\"A &amp; B &lt;hall&gt;\"",
                   "<!-- a comment --><Variabile Enable=\"1\" Type=\"0\" Fun_Field=\"1\" Dim=\"7\" Length=\"3\" "
                   "Desc=\"x\"><Child Type=\"99\"/></Variabile>" +
                       var("Enable=\"0\" Type=\"bad\""))),
      network(node("ID_Primary=\"1\"", var("")) + warn_node + node("ID_Primary=\"4\"", var("Unit=\"-1\""))),
      network(node("ID_Primary=\"1\"", var("")) + warn_node + node("Descrizione=\"&#65;\"", var("Unit=\"-1\""))),
      network(warn_node + node("", var("Dim=\"2x\""))),
      network(node("ID_Primary=\"1\" Node_State=\"1\" NS_Community_Name=\"Vandor\" NS_OnTimer=\"1\" NS_Timer=\"500\"",
                   var("Var_Desc=\"averyveryverylongname\" Var_IP_Add=\"10.1.2.x\""))),
  };
  for (const auto& text : networks)
    for (const int device_type : {10, 21}) {
      SCOPED_TRACE(std::to_string(device_type) + ": " + text);
      ImageProject quick, parsed;
      for (auto* p : {&quick, &parsed}) p->write("ParGen.xml", mbus_pargen());
      quick.write("M_Bus.xml", text);
      // The XML declaration sends the file to the full parser, while the same text without it goes
      // to the quick reader.
      parsed.write("M_Bus.xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + text);
      const auto a = quick.build(device_type);
      const auto b = parsed.build(device_type);
      ASSERT_EQ(a.status, b.status);
      EXPECT_EQ(a.error.text, b.error.text);
      ASSERT_EQ(a.warnings.size(), b.warnings.size());
      // Warnings must match in count, in order and word for word.
      for (std::size_t i = 0; i < a.warnings.size(); ++i) EXPECT_EQ(a.warnings[i].text, b.warnings[i].text);
      for (const auto id : {BufferId::MBus0, BufferId::MBus1, BufferId::MBus2, BufferId::MBus3}) {
        const auto x = quick.bank(id), y = parsed.bank(id);
        // Each pair of banks must hold the same length and the same bytes.
        EXPECT_TRUE(std::equal(x.begin(), x.end(), y.begin(), y.end()));
      }
    }
}
