// The M-Bus network model: M_Bus.xml read and written by its rules, the byte count and the
// address map, and the network editor's checks (node, variable, OK, the SNMP presentation).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/app/lang_table.h"
#include "core/mbus/network.h"
#include "core/tables/mbus_network_check.h"
#include "core/util/xml.h"
#include "test_support.h"

using namespace gs::mbus;

namespace {

// Builds one LangTable on first call and shares it with every check below, so the message texts
// the tests compare come from the same table the checks read.
const gs::app::LangTable& texts() {
  static const gs::app::LangTable t;
  return t;
}

// A parse failure is recorded as a non-fatal expectation showing the XML, and read_network still
// runs on the document; snmp selects whether the SNMP attributes are read.
NetworkLoad read_text(const std::string& xml, bool snmp = false) {
  gs::util::XmlDocument doc;
  EXPECT_TRUE(doc.load_string(xml).ok()) << xml;
  return read_network(doc, snmp);
}

std::string document_text(const Network& net, bool snmp) { return network_xml(net, snmp); }

// Sets only Dimension and Scale; the OK-limit test relies on variable(0) counting as one byte, and
// the address-map test shows variable(0, true) adding a separate Scale entry.
TVariabile variable(std::int32_t dim, bool scale = false) {
  TVariabile v;
  v.Dimension = dim;
  v.Scale = scale;
  return v;
}

// A network exercising every field, SNMP presentation included.
Network full_network() {
  // Every field is moved off its default, so the round trip catches a lost attribute.
  // Storage_Number 0xFFFFFFFF and Tariff 0xFFFFF are the highest values check_variable_fields
  // accepts (4294967295 and 1048575), and Length 191 is the highest accepted when the length is
  // variable. The description carries <, &, and quotes, so it only survives if the writer escapes
  // it.
  Network net;
  TNodo a;
  a.Description = "Heat meter";
  a.Node_ID_Primary = 5;
  a.Node_ID_Secondary = 12345678;
  a.Node_ID_Type = 1;
  a.Send_SNK = 1;
  a.Reset_App = 1;
  a.Node_State = 1;
  a.Ident_Num = 1;
  a.BCDtoINT_IN = 1;
  a.Swap_Ident = 1;
  a.Var_List_Type = 1;
  a.Cut_After = 249;
  a.NS = {"Vandor", true, true, 1000, "heatState", "192.168.1.10", "ns"};
  a.IN = {"Meltory", false, false, 0, "", "", ""};
  TVariabile v;
  v.Description = "Energy <total> & \"more\"";
  v.Type_Of_Data = 21;
  v.Function_Field = 3;
  v.Dimension = 7;
  v.Unita = 10;
  v.Scale = true;
  v.Storage_Number = 0xFFFFFFFFu;
  v.Tariff = 0xFFFFF;
  v.VIFE = 125;
  v.BCDtoINT = true;
  v.SWAP = 1;
  v.Length = 191;
  v.VIF_ASCII = "kWh";
  v.TP_Mod_Regs = true;
  v.Position = 100;
  v.ForceInteger32 = true;
  v.Post_Operation = 12;
  v.Var = {"Vandor", false, true, 5, "energy", "10.0.0.1", "e"};
  a.Var_List = {v, TVariabile{}};
  // The second variable is disabled and the second node is disabled, so a disabled flag must also
  // be written and read back.
  a.Var_List[1].Enable = false;
  TNodo b;
  b.Enable = false;
  net.Nodi_List = {a, b};
  return net;
}

}  // namespace

TEST(MBusNetworkFile, RoundTripKeepsEveryField) {
  // Runs once per mode. Without SNMP, the SNMP blocks are cleared first, because the equality
  // below then expects them back as empty values.
  for (const bool snmp : {false, true}) {
    SCOPED_TRACE(snmp ? "with SNMP" : "without SNMP");
    gs::test::TempDir dir;
    Network net = full_network();
    if (!snmp)
      for (auto& n : net.Nodi_List) {
        n.NS = n.IN = {};
        for (auto& v : n.Var_List) v.Var = {};
      }
    // save_network gives an empty string on success and error text otherwise.
    ASSERT_EQ(save_network(net, dir / "M_Bus.xml", snmp), "");
    const auto back = load_network(dir / "M_Bus.xml", snmp);
    ASSERT_TRUE(back.ok()) << back.error;
    EXPECT_EQ(back.network, net);
  }
}

// The exact text fixes each attribute's name and order. It also shows the defaults a fresh node
// and variable write: Enable 1, both IDs 1 and Position 1. StoNumber 4294967295 comes out as an
// unsigned decimal.
TEST(MBusNetworkFile, WrittenFormAndAttributeOrder) {
  Network net;
  TNodo n;
  n.Var_List = {TVariabile{}};
  n.Var_List[0].Storage_Number = 4294967295u;
  net.Nodi_List = {n};
  EXPECT_EQ(document_text(net, false),
            "<M-Bus_Network><Nodo Enable_Node=\"1\" ID_Primary=\"1\" ID_Secondary=\"1\" Descrizione=\"\" "
            "Send_SND_NKE=\"0\" Reset_App=\"0\" Node_State=\"0\" Ident_Num=\"0\" BCDtoINT_IN=\"0\" Swap_IN=\"0\" "
            "Node_ID_Type=\"0\" Var_List_Type=\"0\" Cut_After=\"0\"><Variabile Enable=\"1\" Desc=\"\" Type=\"0\" "
            "Fun_Field=\"0\" Dim=\"0\" Unit=\"0\" Scale=\"0\" StoNumber=\"4294967295\" Tariff=\"0\" VIFE=\"0\" "
            "BCDtoINT=\"0\" SWAP=\"0\" VIF_ASCII=\"\" Length=\"0\" TP_Mod_Regs=\"0\" ForceInteger32=\"0\" "
            "Position=\"1\" Post_Operation=\"0\"/></Nodo></M-Bus_Network><!--SW_VERSION = 1.308-->");
  // With SNMP, the node's NS_ attributes and then its IN_ attributes follow Cut_After. The
  // variable's Var_ attributes follow Post_Operation. Only these substrings are checked.
  const std::string snmp = document_text(net, true);
  EXPECT_NE(snmp.find("Cut_After=\"0\" NS_Community_Name=\"\" NS_OnChange=\"0\" NS_OnTimer=\"0\" NS_Timer=\"0\" "
                      "NS_Desc=\"\" NS_IP_Add=\"\" NS_Mnemonic=\"\" IN_Community_Name=\"\""),
            std::string::npos)
      << snmp;
  EXPECT_NE(snmp.find("Post_Operation=\"0\" Var_Community_Name=\"\" Var_OnChange=\"0\" Var_OnTimer=\"0\" "
                      "Var_Timer=\"0\" Var_Desc=\"\" Var_IP_Add=\"\" Var_Mnemonic=\"\"/>"),
            std::string::npos)
      << snmp;
}

// Elements are recognised by position, not name: Net/Meter/V are read as network/node/variable.
// Enable_Node "yes" still enables the node, because only "0" disables it. Swap_IN "x", Enable "Y"
// and Scale "true" all read as clear, because a flag is set only by "1". An empty Position gives
// 1. A StoNumber of 4294967296 gives 0.
TEST(MBusNetworkFile, ReadingRules) {
  // Any element names; defaults for what is missing; flags only by "1"; Enable_Node unless "0".
  const auto load = read_text(
      "<Net><Meter Enable_Node=\"yes\" Swap_IN=\"x\"><V Type=\"2\" Fun_Field=\"1\" Dim=\"$3\" Enable=\"Y\" "
      "Scale=\"true\" StoNumber=\"4294967296\" Position=\"\"/></Meter>"
      "<Nodo Enable_Node=\"0\" ID=\"7\" Node_ID_Type=\"1\" ID_Primary=\"9\" ID_Secondary=\"9\"/>"
      "<Nodo ID=\"abc\" ID_Primary=\"3\" ID_Secondary=\"4\"/></Net>",
      true);
  ASSERT_TRUE(load.ok()) << load.error;
  const auto& nodes = load.network.Nodi_List;
  // The third node has a non-numeric ID, so only its ID_Primary and ID_Secondary count.
  ASSERT_EQ(nodes.size(), 3u);
  EXPECT_TRUE(nodes[0].Enable);
  EXPECT_EQ(nodes[0].Node_ID_Primary, 1);
  EXPECT_EQ(nodes[0].Node_ID_Secondary, 1);
  EXPECT_EQ(nodes[0].Swap_Ident, 0);
  EXPECT_EQ(nodes[0].Cut_After, 0);
  // A network without SNMP attributes: OnChange set, OnTimer clear, timer 0.
  EXPECT_TRUE(nodes[0].NS.OnChange);
  EXPECT_FALSE(nodes[0].NS.OnTimer);
  EXPECT_EQ(nodes[0].NS.Timer, 0);
  ASSERT_EQ(nodes[0].Var_List.size(), 1u);
  const auto& v = nodes[0].Var_List[0];
  EXPECT_EQ(v.Type_Of_Data, 2);
  // Dim "$3" is expected to read as 3.
  EXPECT_EQ(v.Dimension, 3);
  EXPECT_FALSE(v.Enable);
  EXPECT_FALSE(v.Scale);
  EXPECT_EQ(v.Position, 1);
  EXPECT_EQ(v.Storage_Number, 0u);  // beyond 32 bits: not an unsigned 32-bit number
  // An older file: ID of the node's kind, the other address 1.
  EXPECT_FALSE(nodes[1].Enable);
  // Node_ID_Type 1 sends the old ID 7 to the secondary address, overriding ID_Secondary="9". The
  // primary address reads as 1, not the given 9. active_address then picks the secondary address
  // by the node's type.
  EXPECT_EQ(nodes[1].Node_ID_Secondary, 7);
  EXPECT_EQ(nodes[1].Node_ID_Primary, 1);
  EXPECT_EQ(nodes[1].active_address(), 7);
  // An ID that is not a number is passed over.
  EXPECT_EQ(nodes[2].Node_ID_Primary, 3);
  EXPECT_EQ(nodes[2].Node_ID_Secondary, 4);
}

TEST(MBusNetworkFile, VariableWithoutNumericTypeFunctionOrDimensionMakesTheFileUnreadable) {
  // Each case spoils one of Type, Fun_Field and Dim on the second variable of the second node. The
  // first node is empty and the first variable is valid, so the 1-based position "node 2, variable
  // 2" must appear in the error. The whole network is then dropped rather than loaded in part.
  for (const char* attrs :
       {"Fun_Field=\"0\" Dim=\"0\"", "Type=\"1\" Fun_Field=\"x\" Dim=\"0\"", "Type=\"1\" Fun_Field=\"0\" Dim=\"\""}) {
    SCOPED_TRACE(attrs);
    const auto load = read_text(std::string("<M-Bus_Network><Nodo/><Nodo><Variabile Type=\"1\" Fun_Field=\"0\" "
                                            "Dim=\"0\"/><Variabile ") +
                                attrs + "/></Nodo></M-Bus_Network>");
    EXPECT_EQ(load.status, NetworkLoad::Status::BadVariable);
    EXPECT_NE(load.error.find("node 2, variable 2"), std::string::npos) << load.error;
    EXPECT_TRUE(load.network.Nodi_List.empty());
  }
}

// A missing file gives Missing. An unclosed element gives Malformed, with error text attached.
TEST(MBusNetworkFile, MissingAndMalformedFiles) {
  gs::test::TempDir dir;
  EXPECT_EQ(load_network(dir / "M_Bus.xml", false).status, NetworkLoad::Status::Missing);
  gs::test::write_bytes(dir / "M_Bus.xml", "<M-Bus_Network><Nodo>");
  const auto bad = load_network(dir / "M_Bus.xml", false);
  EXPECT_EQ(bad.status, NetworkLoad::Status::Malformed);
  EXPECT_FALSE(bad.error.empty());
}

TEST(MBusNetworkFile, HexadecimalSecondaryAddressIsKeptAndRefused) {
  // "1234ABCD" is not decimal. The load still succeeds: the address falls back to 1, and the raw
  // text is kept in Unread_ID_Secondary. check_readable_addresses reports index 788, naming node 2
  // and the raw text. OK refuses the network with the same index.
  const auto load = read_text(
      "<M-Bus_Network><Nodo ID_Primary=\"4\" ID_Secondary=\"4\"/>"
      "<Nodo ID_Primary=\"5\" ID_Secondary=\"1234ABCD\" Node_ID_Type=\"1\"/></M-Bus_Network>");
  ASSERT_TRUE(load.ok());
  const auto& n = load.network.Nodi_List[1];
  EXPECT_EQ(n.Node_ID_Secondary, 1);
  EXPECT_EQ(n.Unread_ID_Secondary, std::optional<std::string>("1234ABCD"));
  const auto m = check_readable_addresses(load.network, texts());
  ASSERT_TRUE(m);
  EXPECT_EQ(m->index, 788);
  EXPECT_NE(m->text.find("node 2"), std::string::npos) << m->text;
  EXPECT_NE(m->text.find("1234ABCD"), std::string::npos) << m->text;
  const auto ok = check_network_ok(load.network, false, default_network_settings(false), texts());
  ASSERT_TRUE(ok.error);
  EXPECT_EQ(ok.error->index, 788);
}

// Traced count: node state is 1 byte at 0, identification number is 4 bytes at 1–4, A is 1 byte at
// 5, B is 1 byte at 6, and B's Scale is 1 byte at 7, for a total of 8. The disabled variable
// (Dimension 3) and the whole disabled node add nothing, and neither appears in the map.
TEST(MBusNetworkByteCount, EditorCountAndAddressMap) {
  Network net;
  TNodo n;
  n.Description = "M1";
  n.Node_ID_Primary = 3;
  n.Node_State = 1;
  n.Ident_Num = 1;
  n.Var_List = {variable(0), variable(0, true), variable(3)};
  n.Var_List[0].Description = "A";
  n.Var_List[1].Description = "B";
  n.Var_List[2].Enable = false;
  TNodo off = n;
  off.Enable = false;
  net.Nodi_List = {n, off};
  EXPECT_EQ(Calcola_Byte_Usati(net), 8);
  EXPECT_EQ(address_map_lines(net),
            (std::vector<std::string>{"ID Node; Node Description; Variable Description; Position; Length;",
                                      "3; M1; Node State; 0; 1;", "3; M1; Identification Number; 1; 4;",
                                      "3; M1; A; 5; 1;", "3; M1; B; 6; 1;", "3; M1; Scale - B; 7; 1;"}));
  EXPECT_EQ(Calcola_Byte_Usati(Network{}), 1);  // nothing published counts as 1

  // A By Position time point with six bytes: 6 in the count, its Dimension's size in the map.
  Network pos;
  TNodo p;
  p.Var_List_Type = 1;
  p.Var_List = {variable(1)};
  p.Var_List[0].TP_Mod_Regs = true;
  pos.Nodi_List = {p};
  // Var_List_Type 1 with TP_Mod_Regs set counts six bytes, while the map line gives length 2 for
  // Dimension 1.
  EXPECT_EQ(Calcola_Byte_Usati(pos), 6);
  EXPECT_EQ(address_map_lines(pos)[1], "1; ; ; 0; 2;");
  pos.Nodi_List[0].Var_List[0].ForceInteger32 = true;
  pos.Nodi_List[0].Var_List[0].Type_Of_Data = 20;
  // With ForceInteger32 and Type 20, the map length also becomes 6.
  EXPECT_EQ(address_map_lines(pos)[1], "1; ; ; 0; 6;");
  pos.Nodi_List[0].Var_List[0].TP_Mod_Regs = false;
  // With TP_Mod_Regs cleared, the count falls to 4, with ForceInteger32 and Type 20 still set.
  EXPECT_EQ(Calcola_Byte_Usati(pos), 4);
}

// Node a is polled by primary address 5 and node b by secondary address 7. The cases show these
// rules. A primary address must be a decimal number from 0 to 255, or index 787 is returned. A
// secondary address must be decimal and at most 99999999, or index 788 is returned. Any clash with
// another node's active address returns 789. Only the field of the chosen kind is checked, so "x"
// passes as a secondary address on a primary node. exclude skips that node index, so re-entering
// node 0's own address passes, while excluding node 1 still clashes with node 0.
TEST(MBusNetworkChecks, NodeAddress) {
  Network net;
  TNodo a, b;
  a.Node_ID_Primary = 5;
  b.Node_ID_Secondary = 7;
  b.Node_ID_Type = 1;
  net.Nodi_List = {a, b};
  struct Case {
    int exclude;
    bool secondary;
    const char* primary;
    const char* second;
    int expected;  // 0: passes
  };
  for (const Case& c : std::vector<Case>{
           {-1, false, "255", "x", 0},
           {-1, false, "256", "1", 787},
           {-1, false, "-1", "1", 787},
           {-1, false, "abc", "1", 787},
           {-1, true, "999", "99999999", 0},
           {-1, true, "1", "100000000", 788},
           {-1, true, "1", "12AB", 788},
           {-1, true, "1", "5", 789},   // the other node's primary address 5 is its active address
           {-1, false, "7", "1", 789},  // a node's secondary 7 is active
           {0, false, "5", "1", 0},     // modifying a node without changing its address
           {1, false, "5", "1", 789},
       }) {
    SCOPED_TRACE(std::string(c.primary) + " / " + c.second);
    const auto m = check_node_address(net, c.exclude, c.secondary, c.primary, c.second, texts());
    EXPECT_EQ(m ? m->index : 0, c.expected);
  }
}

TEST(MBusNetworkChecks, VariableFields) {
  struct Case {
    VariableFieldTexts fields;
    int expected;
  };
  // From the cases: storage number up to 4294967295, with negative or larger values giving 783.
  // The second field goes up to 1048575, or 784. Length is limited to 191 only when the last flag
  // is set, or 785. Position runs from 1 to 100, or 786.
  for (const Case& c : std::vector<Case>{
           {{"4294967295", "1048575", "192", "1", false}, 0},  // Length unchecked without variable length
           {{"4294967296", "0", "0", "1", false}, 783},
           {{"-1", "0", "0", "1", false}, 783},
           {{"0", "1048576", "0", "1", false}, 784},
           {{"0", "0", "192", "1", true}, 785},
           {{"0", "0", "191", "1", true}, 0},
           {{"0", "0", "0", "0", false}, 786},
           {{"0", "0", "0", "101", false}, 786},
           {{"0", "0", "0", "100", false}, 0},
       }) {
    SCOPED_TRACE(std::string(c.fields.storage_number) + " " + std::string(c.fields.length));
    const auto m = check_variable_fields(c.fields, texts());
    EXPECT_EQ(m ? m->index : 0, c.expected);
  }
}

TEST(MBusNetworkChecks, OkLimitsPerProduct) {
  // A network of n one-byte values.
  auto bytes = [](int n) {
    Network net;
    TNodo node;
    node.Var_List.assign(static_cast<std::size_t>(n), variable(0));
    net.Nodi_List = {node};
    return net;
  };
  struct Case {
    const char* name;
    int bytes;
    bool snmp;
    NetworkSettings settings;
    int error;    // 0: none
    int warning;  // 0: none
    bool write_nb_out;
  };
  // The cases show three regimes. Automatic count (first setting true) refuses 1440 bytes with 809
  // and sets write_nb_out only when it passes. Working mode 1 without it has no limit. Mode 0
  // warns with 860 above the third setting, 100, and puts " (100)" in the text. The SNMP defaults
  // accept 1024 bytes and refuse 1025 with 936, whose text is the message followed by the limit.
  for (const Case& c : std::vector<Case>{
           {"automatic count, 1439", 1439, false, {true, 0, 100}, 0, 0, true},
           {"automatic count, 1440", 1440, false, {true, 0, 100}, 809, 0, false},
           {"working mode without automatic count: no limit", 5000, false, {false, 1, 100}, 0, 0, false},
           {"above the communication window's size", 120, false, {false, 0, 100}, 0, 860, false},
           {"within the communication window's size", 100, false, {false, 0, 100}, 0, 0, false},
           {"M-Bus / SNMP, 1024", 1024, true, default_network_settings(true), 0, 0, false},
           {"M-Bus / SNMP, 1025", 1025, true, default_network_settings(true), 936, 0, false},
       }) {
    SCOPED_TRACE(c.name);
    const auto v = check_network_ok(bytes(c.bytes), c.snmp, c.settings, texts());
    EXPECT_EQ(v.bytes, c.bytes);
    EXPECT_EQ(v.error ? v.error->index : 0, c.error);
    EXPECT_EQ(v.warning ? v.warning->index : 0, c.warning);
    EXPECT_EQ(v.write_nb_out, c.write_nb_out);
    if (v.warning) {
      EXPECT_NE(v.warning->text.find(" (100)"), std::string::npos) << v.warning->text;
    }
    if (c.error == 936) {
      EXPECT_EQ(v.error->text, texts().text(936) + "1024");
    }
  }
}

TEST(MBusSnmpPresentation, RowsCopyBackAndCheck) {
  Network net = full_network();
  auto& node = net.Nodi_List[0];
  node.Var_List[1].Enable = true;
  node.Var_List[1].Description = "flow";
  node.Description = "heat";
  // Each enabled node gives a node-state row (variable -1), an identification-number row (-2) and
  // one row per enabled variable. The disabled second node gives no rows. The node text uses the
  // secondary address because Node_ID_Type is 1. An empty SNMP description gets a default made
  // from the node description plus the item, e.g. "heat" + "flow".
  const auto rows = snmp_object_rows(net);
  ASSERT_EQ(rows.size(), 4u);  // node state, identification number, two variables; the disabled node gives none
  EXPECT_EQ(rows[0].variable, -1);
  EXPECT_EQ(rows[0].node_text, "ID Sec : 12345678 - heat");
  EXPECT_EQ(rows[0].size_bytes, "3");
  EXPECT_EQ(rows[1].variable, -2);
  EXPECT_EQ(rows[1].values.Desc, "heatIdentNum");  // empty description: the default
  EXPECT_EQ(rows[3].variable, 1);
  EXPECT_EQ(rows[3].values.Desc, "heatflow");

  auto edited = rows;
  edited[3].values.CommName = "Meltory";
  edited[3].values.Timer = 42;
  edited.push_back({9, 0, "", "", "", {}});  // names no node: skipped
  // Rows are copied back by node and variable index, and a row naming a node that does not exist
  // is passed over. A default description shown in a row is stored once applied, as IN.Desc shows.
  apply_snmp_object_rows(net, edited);
  EXPECT_EQ(net.Nodi_List[0].Var_List[1].Var.CommName, "Meltory");
  EXPECT_EQ(net.Nodi_List[0].Var_List[1].Var.Timer, 42);
  EXPECT_EQ(net.Nodi_List[0].IN.Desc, "heatIdentNum");

  // Every row gets a valid address, and each case then breaks one row. The message must begin with
  // the 1-based "Error row N". For the duplicate-description case the prefix is empty, so any text
  // passes the prefix check.
  auto valid = rows;
  for (auto& r : valid) r.values.IP_Add = "192.168.1.1";
  struct Case {
    const char* name;
    void (*edit)(std::vector<SnmpObjectRow>&);
    int expected;
    const char* row;
  };
  for (const Case& c : std::vector<Case>{
           {"valid", [](std::vector<SnmpObjectRow>&) {}, 0, ""},
           {"community", [](std::vector<SnmpObjectRow>& r) { r[1].values.CommName = "a b"; }, 1934, "Error row 2"},
           {"timer 0 with On Timer", [](std::vector<SnmpObjectRow>& r) { r[2].values.Timer = 0; }, 1935, "Error row 3"},
           {"timer 0 without On Timer",
            [](std::vector<SnmpObjectRow>& r) {
              r[2].values.OnTimer = false;
              r[2].values.Timer = 0;
            },
            0, ""},
           {"description", [](std::vector<SnmpObjectRow>& r) { r[0].values.Desc = "Upper"; }, 1936, "Error row 1"},
           {"empty IP address: no address", [](std::vector<SnmpObjectRow>& r) { r[3].values.IP_Add = ""; }, 0, ""},
           {"blank IP address: no address", [](std::vector<SnmpObjectRow>& r) { r[3].values.IP_Add = "  "; }, 0, ""},
           {"IP address of three fields", [](std::vector<SnmpObjectRow>& r) { r[3].values.IP_Add = "10.0.1"; }, 1937,
            "Error row 4"},
           {"same descriptions", [](std::vector<SnmpObjectRow>& r) { r[3].values.Desc = r[0].values.Desc; }, 1938, ""},
       }) {
    SCOPED_TRACE(c.name);
    auto r = valid;
    c.edit(r);
    const auto m = gs::tables::check_snmp_object_rows(r, texts());
    EXPECT_EQ(m ? m->index : 0, c.expected);
    if (m) {
      EXPECT_EQ(m->text.rfind(c.row, 0), 0u) << m->text;
    }
  }
}

// The descriptions the program gives objects that have none pass the window's own check: only
// letters and digits, a lowercase first letter, at most 15 characters, no two alike, also next to
// descriptions the user gave. What a scan exports on the M-Bus / SNMP product (descriptions such as
// "Energy Wh (U0S0T0)", no SNMP attributes) is accepted as it is.
TEST(MBusSnmpPresentation, DefaultDescriptionsPassTheCheck) {
  auto node = [](std::string description, std::vector<std::string> variables) {
    TNodo n;
    n.Description = std::move(description);
    for (auto& d : variables) n.Var_List.emplace_back().Description = std::move(d);
    return n;
  };
  Network net;
  net.Nodi_List = {node("HYD", {"Energy Wh (U0S0T0)", "Energy Wh (U0S1T0)", "Energy Wh (U0S0T0)", "Volume m\xc2\xb3"}),
                   node("heat", {"flow", "flow"}), node("", {"", "Time Point"}), node("9 x", {"On Time"}),
                   node("HYD", {"Energy Wh (U0S0T0)"})};
  net.Nodi_List[0].Node_State = net.Nodi_List[0].Ident_Num = 1;
  net.Nodi_List[1].Var_List[1].Var.Desc = "heatflow";  // given by the user: it keeps it, the default moves
  const auto rows = snmp_object_rows(net);
  std::vector<std::string> descriptions;
  for (const auto& r : rows) descriptions.push_back(r.values.Desc);
  // Traced defaults: node "HYD" becomes "hyd", and characters that are not letters or digits are
  // dropped, so "Energy Wh (U0S0T0)" gives "hydEnergyWhU0S0", cut to 15 characters. A repeat takes
  // x2, x3 and so on, counted across nodes and shortened to stay within 15. The user-given
  // "heatflow" keeps its text, pushing the default to "heatflowx2". An empty node and variable
  // give "m". A leading digit gets an "m" prefix: "m9xOnTime".
  EXPECT_EQ(descriptions, (std::vector<std::string>{"hydNodeState", "hydIdentNum", "hydEnergyWhU0S0", "hydEnergyWhU0S1",
                                                    "hydEnergyWhU0x2", "hydVolumem", "heatflowx2", "heatflow", "m",
                                                    "timePoint", "m9xOnTime", "hydEnergyWhU0x3"}));
  EXPECT_EQ(gs::tables::check_snmp_object_rows(rows, texts()), std::nullopt);

  // Through the project check: the network file as a scan on the M-Bus / SNMP product writes it.
  gs::util::XmlDocument doc;
  // The file is written without SNMP attributes and read back as the SNMP product, so every row
  // starts from default descriptions.
  ASSERT_TRUE(doc.load_string(network_xml(net, false)).ok());
  const auto load = read_network(doc, true);
  ASSERT_TRUE(load.ok());
  EXPECT_EQ(gs::tables::check_snmp_object_rows(snmp_object_rows(load.network), texts()), std::nullopt);
}

// Two enabled nodes the gateway polls by the same address are one meter polled twice: OK and the
// project check refuse them and name both. Nodes polled by different kinds of address, or a
// disabled one, are no such pair.
TEST(MBusNetworkChecks, OneAddressPolledTwice) {
  // Each node has one one-byte variable, so size limits never interfere with the address check.
  auto node = [](const char* description, int type, int primary, int secondary, bool enable = true) {
    TNodo n;
    n.Description = description;
    n.Node_ID_Type = type;
    n.Node_ID_Primary = primary;
    n.Node_ID_Secondary = secondary;
    n.Enable = enable;
    n.Var_List = {variable(0)};
    return n;
  };
  // A refusal is the text of message 789 followed by a note naming both 1-based nodes as "ID
  // <active address> - <description>". Only the address of each node's own kind is compared, and
  // disabled nodes are left out.
  const struct {
    const char* name;
    std::vector<TNodo> nodes;
    const char* refusal;  // nullptr: accepted
  } cases[] = {
      {"same primary address",
       {node("ABB", 0, 5, 1), node("HYD", 0, 6, 1), node("ABB", 0, 5, 2)},
       "(node 1 \"ID 5 - ABB\" and node 3 \"ID 5 - ABB\" are both enabled and polled by primary address 5)"},
      {"same secondary address",
       {node("ABB", 1, 0, 12345678), node("HYD", 1, 0, 12345678)},
       "(node 1 \"ID 12345678 - ABB\" and node 2 \"ID 12345678 - HYD\" are both enabled and polled by secondary "
       "address 12345678)"},
      {"one of them disabled", {node("ABB", 0, 5, 1, false), node("ABB", 0, 5, 1)}, nullptr},
      {"primary and secondary of the same value", {node("ABB", 0, 5, 1), node("HYD", 1, 7, 5)}, nullptr},
      {"secondary nodes sharing a primary address", {node("ABB", 1, 0, 11), node("HYD", 1, 0, 12)}, nullptr},
      {"primary nodes sharing a secondary address", {node("ABB", 0, 1, 1), node("HYD", 0, 2, 1)}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Network net;
    net.Nodi_List = c.nodes;
    const auto v = check_network_ok(net, false, default_network_settings(false), texts());
    if (!c.refusal) {
      EXPECT_FALSE(v.error) << v.error->text;
      continue;
    }
    ASSERT_TRUE(v.error);
    EXPECT_EQ(v.error->index, 789);
    EXPECT_EQ(v.error->text, texts().text(789) + c.refusal);
    // The M-Bus / SNMP product refuses it too.
    EXPECT_TRUE(check_network_ok(net, true, default_network_settings(true), texts()).error);
  }
}
