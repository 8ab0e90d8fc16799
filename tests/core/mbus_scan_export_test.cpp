// The scan's meters written as M_Bus.xml: attributes, register numbering, tick states, adding to
// a file, and that the M-Bus network model reads back what the user chose.
#include <gtest/gtest.h>

#include "core/app/lang_table.h"
#include "core/mbus/network.h"
#include "core/mbus/scan_engine.h"
#include "core/mbus/scan_export.h"
#include "core/util/xml.h"
#include "test_support.h"

namespace gs::mbus {
namespace {

// Builds one record whose data field goes into `dimension`, the field the export reads for "Dim"
// and the register count; the type 3 and the description "Volume" are fixed, so every exported
// Desc and Type attribute in these tests is predictable.
TVariable_MBus record(std::uint8_t data_field, std::uint32_t nbyte = 0, std::uint16_t function_field = 0) {
  TVariable_MBus r;
  r.dimension = data_field;
  r.nbyte = nbyte;
  r.function_fild = function_field;
  r.type_data = 3;
  r.Desc_Type_Data = "Volume";
  return r;
}

// One meter with the fixed secondary address "12345678" and the manufacturer "ABB", so the network
// model's tree shows it as "ID <primary> - ABB" on a primary scan; the primary address is 5 unless
// given.
TSlave_MBus meter_with(std::vector<TVariable_MBus> records, std::uint16_t primary = 5) {
  TSlave_MBus m;
  m.Primary_Addresss = primary;
  m.Secondary_Addresss = "12345678";
  m.descManufacture = "ABB";
  m.List_Var = std::move(records);
  return m;
}

// Returns the Variabile elements of the node-th Nodo under the root; the index must be in range,
// because the vector is indexed without a check.
std::vector<pugi::xml_node> variables(const util::XmlDocument& doc, std::size_t node) {
  return util::child_elements(util::child_elements(doc.root())[node]);
}

// A missing attribute reads as an empty string in pugixml, so a check on an absent attribute fails
// by comparison rather than by crashing.
std::string attr(pugi::xml_node n, const char* name) { return n.attribute(name).value(); }

// Every record is saved in one meter, and the file is read back to check each record's register
// count, its first register, Dim, Length and 1-based Position.
TEST(MbusScanExport, RegistersDimensionsAndLengths) {
  // (data field, data bytes, registers it takes, "Dim", "Length")
  struct Case {
    std::uint8_t data_field;
    std::uint32_t nbyte;
    int registers;
    const char* dim;
    const char* length;
  };
  // Data field 13 is the only case with a non-zero Length, and its register count does not grow by
  // halves of the byte count: 1 byte takes 1 register, 2 and 4 bytes take 2, and 5 bytes take 3.
  // Data fields 0 and 15 take no register and get Dim 255.
  const Case cases[] = {
      {1, 1, 1, "0", "0"},  {9, 1, 1, "0", "0"},  {2, 2, 1, "1", "0"},   {4, 4, 2, "2", "0"},
      {12, 4, 2, "2", "0"}, {3, 3, 2, "4", "0"},  {6, 6, 3, "5", "0"},   {14, 6, 3, "5", "0"},
      {7, 8, 4, "3", "0"},  {5, 4, 2, "6", "0"},  {13, 5, 3, "7", "5"},  {13, 2, 2, "7", "2"},
      {13, 4, 2, "7", "4"}, {13, 1, 1, "7", "1"}, {0, 0, 0, "255", "0"}, {15, 0, 0, "255", "0"},
  };
  std::vector<TVariable_MBus> records;
  for (const Case& c : cases) records.push_back(record(c.data_field, c.nbyte));
  test::TempDir dir;
  TSaveConfXML options;
  options.File_Name = dir.path() / "M_Bus.xml";
  // Mod_Start is the ModReg of the first record. Later records follow on from it: 10, 11, 12, then
  // 13 for the first 4-byte case, which takes two registers, so the next record is at 15.
  options.Mod_Start = 10;
  ASSERT_TRUE(Save_XML_Conf_Wired({meter_with(records)}, options, false).saved);

  util::XmlDocument doc;
  ASSERT_TRUE(doc.load_file(options.File_Name).ok());
  const auto vars = variables(doc, 0);
  ASSERT_EQ(vars.size(), std::size(cases));
  // Running first register, advanced by the registers each case takes, so that a mistake in one
  // case's count shows up at every later record.
  int expected_reg = 10;
  for (std::size_t i = 0; i < vars.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(record_registers(records[i]), cases[i].registers);
    EXPECT_EQ(attr(vars[i], "ModReg"), std::to_string(expected_reg));
    EXPECT_EQ(attr(vars[i], "Dim"), cases[i].dim);
    EXPECT_EQ(attr(vars[i], "Length"), cases[i].length);
    EXPECT_EQ(attr(vars[i], "Position"), std::to_string(i + 1));
    expected_reg += cases[i].registers;
  }
}

// Checks the exact attribute text and order of one node and two records, including a plain-text
// unit, with the third save argument set to true.
TEST(MbusScanExport, NodeAndRecordAttributes) {
  TVariable_MBus r = record(4, 4, 2);
  r.device = 1;
  r.storage_number = 3;
  r.tarif = 2;
  r.Type_Data_Vife = 17;
  r.Is_BCD = true;
  TVariable_MBus text_unit = record(13, 3, 1);
  text_unit.type_data = 21;
  text_unit.VIF_ASCII = "kWh";
  test::TempDir dir;
  TSaveConfXML options;
  options.File_Name = dir.path() / "M_Bus.xml";
  options.Node_ID_Type = 1;
  options.SND_NKE = 1;
  options.Cut_After = 3;
  // Cut_After is given as 3 but written as "2", one less, which matches how the network model
  // reads it back in NetworkModelReadsBackTheTypedTelegramCount.
  ASSERT_TRUE(Save_XML_Conf_Wired({meter_with({r, text_unit})}, options, true).saved);

  const std::string text = test::read_bytes(options.File_Name);
  // rfind from position 0 is a starts-with check: the root element is the first text in the file.
  EXPECT_EQ(text.rfind("<M-Bus_Network>", 0), 0u) << text;
  EXPECT_NE(text.find("<Nodo Enable_Node=\"1\" ID_Primary=\"5\" ID_Secondary=\"12345678\" Node_ID_Type=\"1\" "
                      "Descrizione=\"ABB\" Send_SND_NKE=\"1\" Reset_App=\"0\" Cut_After=\"2\">"),
            std::string::npos)
      << text;
  // Device, storage number and tariff go into the description as "(U1S3T2)". The function field is
  // not copied as given: 2 is written as 1 here, and 1 is written as 2 in the next record.
  EXPECT_NE(text.find("<Variabile Enable=\"1\" Position=\"1\" Desc=\"Volume (U1S3T2)\" Type=\"3\" VIF_ASCII=\"\" "
                      "Fun_Field=\"1\" Length=\"0\" ModReg=\"1\" Dim=\"2\" Unit=\"1\" StoNumber=\"3\" Tariff=\"2\" "
                      "VIFE=\"17\" ModScale=\"0\" BCDtoINT=\"1\" SWAP=\"0\"/>"),
            std::string::npos)
      << text;
  // The text unit follows a record of two registers, so it starts at ModReg 3. Its VIF_ASCII is
  // written out and its Length is its byte count.
  EXPECT_NE(text.find("VIF_ASCII=\"kWh\" Fun_Field=\"2\" Length=\"3\" ModReg=\"3\" Dim=\"7\""), std::string::npos)
      << text;
}

// With StartModnode set, each meter's registers start at its own SMN_Array entry. Node_State takes
// that first number, Ident_Num the next, and the first record starts three registers later, at 103
// and 203.
TEST(MbusScanExport, TickedStatesAndPerMeterRegisters) {
  test::TempDir dir;
  TSaveConfXML options;
  options.File_Name = dir.path() / "M_Bus.xml";
  options.StartModnode = 1;
  options.SMN_Array = {100, 200};
  options.En_NodeState = true;
  options.En_IdeNum = true;
  ExportTicks ticks;
  // The first meter is ticked only in part and the second fully. The second meter's empty record
  // list still exports its only record, at 203.
  ticks.meters = {Tick::Partly, Tick::Ticked};
  ticks.records = {{Tick::Ticked, Tick::Unticked, Tick::Ticked}, {}};
  const Slave_List meters = {meter_with({record(4, 4), record(4, 4), record(2, 2)}), meter_with({record(2, 2)}, 7)};
  ASSERT_TRUE(Save_XML_Conf_Wired(meters, options, false, ticks).saved);

  util::XmlDocument doc;
  ASSERT_TRUE(doc.load_file(options.File_Name).ok());
  const auto nodes = util::child_elements(doc.root());
  ASSERT_EQ(nodes.size(), 2u);
  EXPECT_EQ(attr(nodes[0], "Enable_Node"), "0");
  EXPECT_EQ(attr(nodes[0], "Node_State"), "100");
  EXPECT_EQ(attr(nodes[0], "Ident_Num"), "101");
  const auto vars = variables(doc, 0);
  EXPECT_EQ(attr(vars[0], "ModReg"), "103");
  // An unticked record is still written, but disabled, and it sits at the register where the next
  // record starts.
  EXPECT_EQ(attr(vars[1], "Enable"), "0");
  EXPECT_EQ(attr(vars[1], "ModReg"), "105");
  EXPECT_EQ(attr(vars[2], "ModReg"), "105");  // the unticked record took no registers
  EXPECT_EQ(attr(nodes[1], "Enable_Node"), "1");
  EXPECT_EQ(attr(nodes[1], "Node_State"), "200");
  EXPECT_EQ(attr(variables(doc, 1)[0], "ModReg"), "203");
}

TEST(MbusScanExport, AppendReplaceAndNothingToWrite) {
  test::TempDir dir;
  TSaveConfXML options;
  options.File_Name = dir.path() / "M_Bus.xml";
  const Slave_List one = {meter_with({record(2, 2)}, 1)};
  Slave_List two = {meter_with({record(2, 2)}, 2)};
  two[0].Secondary_Addresss = "87654321";
  // Loads the file afresh and lists the ID_Primary of each node in file order, each followed by a
  // space.
  auto primaries = [&] {
    util::XmlDocument doc;
    EXPECT_TRUE(doc.load_file(options.File_Name).ok());
    std::string out;
    for (auto n : util::child_elements(doc.root())) out += attr(n, "ID_Primary") + " ";
    return out;
  };

  // An empty list writes nothing.
  EXPECT_FALSE(Save_XML_Conf_Wired({}, options, false).saved);
  // A save of no meters reports not saved and does not even create the file.
  EXPECT_FALSE(std::filesystem::exists(options.File_Name));
  // Adding to a file that is not there yet makes it.
  options.Append = 1;
  ASSERT_TRUE(Save_XML_Conf_Wired(one, options, false).saved);
  EXPECT_EQ(primaries(), "1 ");
  ASSERT_TRUE(Save_XML_Conf_Wired(two, options, false).saved);
  // Meter 2 has a different primary and secondary address from meter 1, so adding it is not
  // skipped as a duplicate.
  EXPECT_EQ(primaries(), "1 2 ");
  options.Append = 0;
  // With Append off, the file is replaced, so only the meters of this save remain.
  ASSERT_TRUE(Save_XML_Conf_Wired(two, options, false).saved);
  EXPECT_EQ(primaries(), "2 ");

  // A file to add to that is not well-formed stays as it was.
  test::write_bytes(options.File_Name, "<M-Bus_Network><Nodo");
  options.Append = 1;
  // The save refuses to add to a file that does not parse and leaves the file's bytes as they
  // were.
  const ExportResult broken = Save_XML_Conf_Wired(one, options, false);
  EXPECT_FALSE(broken.saved);
  EXPECT_FALSE(broken.error.empty());
  EXPECT_EQ(test::read_bytes(options.File_Name), "<M-Bus_Network><Nodo");
}

// Adding a scan to the file it was saved into adds only the meters the file does not have yet: a
// meter is there when a node has its secondary address (whichever address polls it) or, on a
// primary scan, when a node is polled by its primary address. The save says how many it left out.
TEST(MbusScanExport, AddingSkipsMetersAlreadyInTheFile) {
  // A meter with one 2-byte record at the given primary and secondary address.
  auto meter = [](std::uint16_t primary, const char* secondary) {
    TSlave_MBus m = meter_with({record(2, 2)}, primary);
    m.Secondary_Addresss = secondary;
    return m;
  };
  // Reads the file back through the network model and joins each node's tree text. The secondary
  // "00623702" shows as "ID 623702", without its leading zeros.
  auto nodes = [](const std::filesystem::path& file) {
    const auto load = load_network(file, false);
    EXPECT_TRUE(load.ok()) << load.error;
    std::string out;
    for (const auto& n : load.network.Nodi_List) out += n.tree_text() + "; ";
    return out;
  };
  const Slave_List line = {meter(1, "26718590"), meter(3, "00623702")};
  // Each case first saves `line` with first_scan's Node_ID_Type, then adds `second` with
  // second_scan's type, and checks the counts and the nodes that result.
  const struct {
    const char* name;
    int first_scan;  // Node_ID_Type of the scan that made the file
    int second_scan;
    Slave_List second;
    int skipped;
    const char* file_after;
  } cases[] = {
      {"the same primary scan again", 0, 0, line, 2, "ID 1 - ABB; ID 3 - ABB; "},
      {"a primary scan with one new meter",
       0,
       0,
       {meter(3, "00623702"), meter(4, "11")},
       1,
       "ID 1 - ABB; ID 3 - ABB; ID 4 - ABB; "},
      {"a new meter at a known primary address", 0, 0, {meter(3, "99")}, 1, "ID 1 - ABB; ID 3 - ABB; "},
      {"the same secondary scan again", 1, 1, line, 2, "ID 26718590 - ABB; ID 623702 - ABB; "},
      {"a secondary scan of meters saved from a primary scan", 0, 1, line, 2, "ID 1 - ABB; ID 3 - ABB; "},
      {"a primary scan of meters saved from a secondary scan", 1, 0, line, 2, "ID 26718590 - ABB; ID 623702 - ABB; "},
      {"a secondary scan: a shared primary address is no match",
       1,
       1,
       {meter(1, "5")},
       0,
       "ID 26718590 - ABB; ID 623702 - ABB; ID 5 - ABB; "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    TSaveConfXML options;
    options.File_Name = dir.path() / "M_Bus.xml";
    options.Node_ID_Type = c.first_scan;
    // The first save replaces the file; the case's TempDir is new on each pass, so cases do not
    // see each other's files.
    ASSERT_TRUE(Save_XML_Conf_Wired(line, options, false).saved);
    options.Append = 1;
    options.Node_ID_Type = c.second_scan;
    const ExportResult added = Save_XML_Conf_Wired(c.second, options, false);
    ASSERT_TRUE(added.saved) << added.error;
    EXPECT_EQ(added.skipped, c.skipped);
    // Every meter is either added or skipped, so added + skipped equals the size of the list.
    EXPECT_EQ(added.added, static_cast<int>(c.second.size()) - c.skipped);
    EXPECT_EQ(nodes(options.File_Name), c.file_after);
    // A default LangTable gives the English text. A note appears only when something was skipped,
    // with singular or plural wording picked from the count.
    const auto notes = export_notes(added, options, app::LangTable{});
    if (c.skipped == 0) {
      EXPECT_TRUE(notes.empty());
    } else {
      ASSERT_EQ(notes.size(), 1u);
      EXPECT_EQ(notes[0], std::to_string(c.skipped) + (c.skipped == 1 ? " meter was" : " meters were") +
                              " already in M_Bus.xml (a node with the same address) and " +
                              (c.skipped == 1 ? "was" : "were") + " not added again.");
    }
  }
  // Replacing the file takes every meter.
  test::TempDir dir;
  TSaveConfXML options;
  options.File_Name = dir.path() / "M_Bus.xml";
  // Saving twice without Append: the second save compares nothing with the file, so no meter is
  // skipped.
  ASSERT_TRUE(Save_XML_Conf_Wired(line, options, false).saved);
  const ExportResult replaced = Save_XML_Conf_Wired(line, options, false);
  EXPECT_EQ(replaced.added, 2);
  EXPECT_EQ(replaced.skipped, 0);
}

// A meter ticked only in part is saved disabled, as the file's layout has it, and the save names
// it and tells how to enable it; a meter unticked on purpose is not named.
TEST(MbusScanExport, PartlyTickedMetersAreNamed) {
  test::TempDir dir;
  TSaveConfXML options;
  options.File_Name = dir.path() / "M_Bus.xml";
  ExportTicks ticks;
  // Meter 3 has all its records unticked and meter 4 has a record ticked in part. Both are saved
  // disabled, but only meters 1 and 4 are named.
  ticks.meters = {Tick::Partly, Tick::Ticked, Tick::Unticked, Tick::Partly};
  ticks.records = {{Tick::Ticked, Tick::Unticked},
                   {Tick::Ticked, Tick::Ticked},
                   {Tick::Unticked, Tick::Unticked},
                   {Tick::Partly, Tick::Ticked}};
  const Slave_List meters = {meter_with({record(2, 2), record(2, 2)}, 1), meter_with({record(2, 2), record(2, 2)}, 2),
                             meter_with({record(2, 2), record(2, 2)}, 3), meter_with({record(2, 2), record(2, 2)}, 4)};
  const ExportResult saved = Save_XML_Conf_Wired(meters, options, false, ticks);
  ASSERT_TRUE(saved.saved);
  EXPECT_EQ(saved.disabled_partly, (std::vector<std::string>{"ID 1 - ABB", "ID 4 - ABB"}));
  const auto load = load_network(options.File_Name, false);
  ASSERT_TRUE(load.ok());
  std::vector<bool> enabled;
  for (const auto& n : load.network.Nodi_List) enabled.push_back(n.Enable);
  // Every meter is written as a node, including the fully unticked one, which is why four nodes
  // read back.
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, false, false}));
  const auto notes = export_notes(saved, options, app::LangTable{});
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0],
            "Saved disabled because only some of their records were ticked: \"ID 1 - ABB\", \"ID 4 - ABB\". The "
            "gateway does not poll a disabled node. To enable one, open the M-Bus network, select the node, tick "
            "\"Enable Node\" and press \"MODIFY NODE\".");

  // A secondary scan names them by the secondary address, as the editor's tree does.
  options.Node_ID_Type = 1;
  // meter_with gives every meter the same secondary address, so both named meters read "ID
  // 12345678 - ABB".
  EXPECT_EQ(Save_XML_Conf_Wired(meters, options, false, ticks).disabled_partly,
            (std::vector<std::string>{"ID 12345678 - ABB", "ID 12345678 - ABB"}));
}

// A plain-text unit with control bytes and a NUL, as a meter may send it, is exported whole as
// \xNN text: the file is XML 1.0 and the network reads it back.
TEST(MbusScanExport, ControlBytesOfAPlainTextUnit) {
  // Data field 13 with 6 bytes and type 21 carries a plain-text unit.
  TVariable_MBus r = record(13, 6);
  r.type_data = 21;
  // The length 7 keeps the embedded NUL and the "kWh" after it; building the string from the bare
  // literal would stop at the NUL.
  const std::string unit("m\x1f\x01\0kWh", 7);
  r.VIF_ASCII = unit;
  test::TempDir dir;
  TSaveConfXML options;
  options.File_Name = dir.path() / "M_Bus.xml";
  ASSERT_TRUE(Save_XML_Conf_Wired({meter_with({r})}, options, false).saved);
  const std::string text = test::read_bytes(options.File_Name);
  EXPECT_NE(text.find("VIF_ASCII=\"m\\x1F\\x01\\x00kWh\""), std::string::npos) << text;
  // The control bytes are written as the four-character text \xNN in uppercase hex, never as XML
  // character references.
  EXPECT_EQ(text.find("&#"), std::string::npos) << text;
  const auto load = load_network(options.File_Name, false);
  ASSERT_TRUE(load.ok()) << load.error;
  // The model reads back the escaped text itself, not the original bytes.
  EXPECT_EQ(load.network.Nodi_List[0].Var_List[0].VIF_ASCII, "m\\x1F\\x01\\x00kWh");
}

TEST(MbusScanExport, NetworkModelReadsBackTheTypedTelegramCount) {
  test::TempDir dir;
  // The TempDir is shared, and each pass replaces the same file.
  for (int typed : {0, 1, 2, 3, 250}) {
    SCOPED_TRACE(typed);
    TSaveConfXML options;
    options.File_Name = dir.path() / "M_Bus.xml";
    options.Cut_After = typed;
    ASSERT_TRUE(Save_XML_Conf_Wired({meter_with({record(4, 4)})}, options, false).saved);
    const NetworkLoad load = load_network(options.File_Name, false);
    ASSERT_TRUE(load.ok()) << load.error;
    ASSERT_EQ(load.network.Nodi_List.size(), 1u);
    // Index k of the list "1".."250" reads k + 1 telegrams; 0 and 1 both read one.
    EXPECT_EQ(load.network.Nodi_List[0].Cut_After + 1, std::max(typed, 1));
    // The secondary address reads back as a number.
    EXPECT_EQ(load.network.Nodi_List[0].Node_ID_Secondary, 12345678);
  }
}

// The scan window takes the gateway's address from ParGen.xml: the PROFINET keys on the M-Bus
// products, the plain IP keys on the others; what is missing stays unset.
TEST(MbusScanExport, GatewayAddressFromParGen) {
  // The ParGen.xml written below has the four PROFINET octets but only IP_1, IP_2 and IP_4 of the
  // plain address.
  test::TempDir dir;
  const auto pargen = dir / "ParGen.xml";
  test::write_bytes(
      pargen,
      "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP2>0</PROFINET_IP2><PROFINET_IP3>3</PROFINET_IP3>"
      "<PROFINET_IP4>7</PROFINET_IP4><IP_1>192</IP_1><IP_2>168</IP_2><IP_4>9</IP_4></Par_Gen>");
  using Octets = std::array<std::optional<std::string>, 4>;
  // Codes 11 and 20 both take the PROFINET keys.
  for (const int code : {11, 20})
    EXPECT_EQ(gateway_address_in_pargen(pargen, code), (Octets{"10", "0", "3", "7"})) << code;
  // Code 0 takes the plain IP keys, and the absent IP_3 stays unset instead of defaulting.
  EXPECT_EQ(gateway_address_in_pargen(pargen, 0), (Octets{"192", "168", std::nullopt, "9"}));
  // A missing file and a truncated file both give four unset octets, not a failure.
  EXPECT_EQ(gateway_address_in_pargen(dir / "missing.xml", 11), Octets{});
  test::write_bytes(pargen, "<Par_Gen><PROFINET_IP1>10");
  EXPECT_EQ(gateway_address_in_pargen(pargen, 11), Octets{});
}

}  // namespace
}  // namespace gs::mbus
