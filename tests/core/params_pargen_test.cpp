// ParGen.xml: reading with the rules of the value forms, writing whole, and the round trip of
// every product; the product 10 byte count and interlocks; Num_Modbus_Polls.
#include <gtest/gtest.h>

#include <set>

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/app/project_files.h"
#include "core/params/key_names.h"
#include "core/params/keys.h"
#include "core/params/pargen.h"
#include "core/params/products.h"
#include "core/tables/table_registry.h"
#include "test_support.h"

namespace gs::params {
namespace {

Values read_text(int device_type, std::string_view xml) {
  util::XmlDocument doc;
  EXPECT_TRUE(doc.load_string(xml).ok());
  return read_pargen(params_of(device_type), doc.root());
}

std::string written(int device_type, const Values& values) {
  const auto& p = params_of(device_type);
  return build_pargen(p, values, app::product(device_type).sw_version).to_string();
}

TEST(ParGenFile, Product34NewProjectIsTheCompleteFile) {
  const auto v = new_project_values(params_of(34));
  EXPECT_EQ(written(34, v),
            "<Par_Gen><PROFINET_IP1>192</PROFINET_IP1><PROFINET_IP2>168</PROFINET_IP2><PROFINET_IP3>0</PROFINET_IP3>"
            "<PROFINET_IP4>5</PROFINET_IP4><PROFINET_SM1>255</PROFINET_SM1><PROFINET_SM2>255</PROFINET_SM2>"
            "<PROFINET_SM3>255</PROFINET_SM3><PROFINET_SM4>0</PROFINET_SM4><PROFINET_GAT1>192</PROFINET_GAT1>"
            "<PROFINET_GAT2>168</PROFINET_GAT2><PROFINET_GAT3>0</PROFINET_GAT3><PROFINET_GAT4>1</PROFINET_GAT4>"
            "<PROFINET_EN_GAT>0</PROFINET_EN_GAT><PROFINET_PORT>2000</PROFINET_PORT>"
            "<PROFINET_NAME_STA>devicename1</PROFINET_NAME_STA><SNMP_VERSION1>0</SNMP_VERSION1>"
            "<SNMP_VERSION2>0</SNMP_VERSION2><SNMP_VERSION3>1</SNMP_VERSION3><SNMP_VER3_USER/>"
            "<SNMP_VER3_SECURITY_LEVEL>NoAuth NoPriv</SNMP_VER3_SECURITY_LEVEL><SNMP_VER3_AUTHORITY/>"
            "<SNMP_VER3_AUTHORITY_MODE>MD5</SNMP_VER3_AUTHORITY_MODE><SNMP_VER3_PRIVACY/>"
            "<SNMP_VER3_PRIVACY_MODE>DES</SNMP_VER3_PRIVACY_MODE><SNMP_VER3_PRIVACY_HEX>0</SNMP_VER3_PRIVACY_HEX>"
            "<PROFINET_SEND_BACK_CAN_MESS>0</PROFINET_SEND_BACK_CAN_MESS>"
            "<PROFINET_SEND_REPLAY_TUNNEL_PORT>0</PROFINET_SEND_REPLAY_TUNNEL_PORT>"
            "<SNMP_AUX_INT_DIM>0</SNMP_AUX_INT_DIM><SNMP_Contact/><SNMP_Location/>"
            "<CAN_BAUDRATE>9</CAN_BAUDRATE></Par_Gen><!--SW_VERSION = 1.000-->");
}

// Every product: new-project values written, read back and written again give the same values and
// the same bytes; the file holds the product's keys and nothing else.
TEST(ParGenFile, RoundTripOfEveryProduct) {
  test::TempDir dir;
  app::LangTable texts;
  for (const auto& entry : app::catalog()) {
    SCOPED_TRACE("DeviceType " + std::to_string(entry.device_type));
    const auto& p = params_of(entry.device_type);
    const auto files = tables::Set_Files(entry.device_type, dir.path());
    const auto fresh = new_project_values(p);
    ASSERT_EQ(save_pargen(files.File_ParGen, p, fresh, entry.sw_version), "");
    const auto first = test::read_bytes(files.File_ParGen);
    const auto load = Load_ParGen(p, files, texts);
    EXPECT_TRUE(load.file.ok());
    EXPECT_EQ(load.values, fresh);
    ASSERT_EQ(save_pargen(files.File_ParGen, p, load.values, entry.sw_version), "");
    EXPECT_EQ(test::read_bytes(files.File_ParGen), first);

    util::XmlDocument doc;
    ASSERT_TRUE(doc.load_string(first).ok());
    std::vector<std::string> names;
    for (auto child : doc.root().children()) names.emplace_back(child.name());
    std::vector<std::string> expected;
    for (const auto& k : key_set(p))
      if (k.form != Form::Virtual) expected.emplace_back(k.def->name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(std::string(doc.root().next_sibling().value()), "SW_VERSION = " + std::string(entry.sw_version));
  }
}

TEST(ParGenFile, KeysOfOtherProductsAreDroppedHiddenKeysOfTheProductKept) {
  // 34 keeps its hidden SNMP_AUX_INT_DIM and drops a Modbus key it does not have.
  auto v34 = read_text(34,
                       "<Par_Gen><SNMP_AUX_INT_DIM>2</SNMP_AUX_INT_DIM><MODBUS_MASTER_TIMEOUT>5</MODBUS_MASTER_TIMEOUT>"
                       "<CAN_BAUDRATE>3</CAN_BAUDRATE></Par_Gen>");
  const auto out34 = written(34, v34);
  EXPECT_NE(out34.find("<SNMP_AUX_INT_DIM>2</SNMP_AUX_INT_DIM>"), std::string::npos);
  EXPECT_NE(out34.find("<CAN_BAUDRATE>3</CAN_BAUDRATE>"), std::string::npos);
  EXPECT_EQ(out34.find("MODBUS_MASTER_TIMEOUT"), std::string::npos);
  // 2004 shows only its address but writes the Modbus master keys it loaded.
  const auto v2004 = read_text(
      2004,
      "<Par_Gen><MODBUS_MASTER_TIMEOUT>777</MODBUS_MASTER_TIMEOUT>"
      "<MODBUS_MASTER_BAUDRATE>3</MODBUS_MASTER_BAUDRATE><CAN_BAUDRATE>1</CAN_BAUDRATE></Par_Gen>");
  const auto out2004 = written(2004, v2004);
  EXPECT_NE(out2004.find("<MODBUS_MASTER_TIMEOUT>777</MODBUS_MASTER_TIMEOUT>"), std::string::npos);
  EXPECT_NE(out2004.find("<MODBUS_MASTER_BAUDRATE>3</MODBUS_MASTER_BAUDRATE>"), std::string::npos);
  EXPECT_EQ(out2004.find("CAN_BAUDRATE"), std::string::npos);
}

TEST(ParGenRead, ValueForms) {
  struct Case {
    int device_type;
    const char* xml;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      // Text exactly as stored, blanks and emptiness included.
      {34, "<Par_Gen><PROFINET_NAME_STA> Node A </PROFINET_NAME_STA></Par_Gen>", "PROFINET_NAME_STA", " Node A "},
      {34, "<Par_Gen><PROFINET_IP3></PROFINET_IP3></Par_Gen>", "PROFINET_IP3", ""},
      {34, "<Par_Gen></Par_Gen>", "PROFINET_IP3", "0"},
      // Flags: only exactly "1".
      {34, "<Par_Gen><PROFINET_EN_GAT>true</PROFINET_EN_GAT></Par_Gen>", "PROFINET_EN_GAT", "0"},
      {34, "<Par_Gen><PROFINET_EN_GAT>1</PROFINET_EN_GAT></Par_Gen>", "PROFINET_EN_GAT", "1"},
      // Index: not a number gives the default; outside the list nothing is chosen.
      {34, "<Par_Gen><CAN_BAUDRATE>abc</CAN_BAUDRATE></Par_Gen>", "CAN_BAUDRATE", "9"},
      {34, "<Par_Gen><CAN_BAUDRATE>42</CAN_BAUDRATE></Par_Gen>", "CAN_BAUDRATE", "-1"},
      {34, "<Par_Gen><SNMP_AUX_INT_DIM>5</SNMP_AUX_INT_DIM></Par_Gen>", "SNMP_AUX_INT_DIM", "-1"},
      // ... except the keys whose unreadable text always gives the default.
      {21, "<Par_Gen><SNMP_AUX_INT_DIM>5</SNMP_AUX_INT_DIM></Par_Gen>", "SNMP_AUX_INT_DIM", "0"},
      {10, "<Par_Gen><Meter_Baud>8</Meter_Baud></Par_Gen>", "Meter_Baud", "0"},
      {10, "<Par_Gen></Par_Gen>", "Meter_Par", "2"},
      {21, "<Par_Gen><Meter_Par>-1</Meter_Par></Par_Gen>", "Meter_Par", "2"},
      // Names, read with the SNMPv3 codes.
      {34, "<Par_Gen><SNMP_VER3_SECURITY_LEVEL> auth priv </SNMP_VER3_SECURITY_LEVEL></Par_Gen>",
       "SNMP_VER3_SECURITY_LEVEL", "2"},
      {34, "<Par_Gen><SNMP_VER3_AUTHORITY_MODE>sha</SNMP_VER3_AUTHORITY_MODE></Par_Gen>", "SNMP_VER3_AUTHORITY_MODE",
       "1"},
      {34, "<Par_Gen><SNMP_VER3_PRIVACY_MODE>Blowfish</SNMP_VER3_PRIVACY_MODE></Par_Gen>", "SNMP_VER3_PRIVACY_MODE",
       "0"},
      // The version: the list starts at "3", the last flag holding "1" wins.
      {34, "<Par_Gen><SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION3>1</SNMP_VERSION3></Par_Gen>", "SNMP_VERSION", "2"},
      {34, "<Par_Gen><SNMP_VERSION2>1</SNMP_VERSION2><SNMP_VERSION3>0</SNMP_VERSION3></Par_Gen>", "SNMP_VERSION", "1"},
      {34, "<Par_Gen><SNMP_VERSION1>0</SNMP_VERSION1><SNMP_VERSION3>0</SNMP_VERSION3></Par_Gen>", "SNMP_VERSION", "2"},
      // Fixed values ignore the file.
      {1, "<Par_Gen><PROFINET_PORT>2000</PROFINET_PORT></Par_Gen>", "PROFINET_PORT", "34964"},
      {30, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", "SNMP_MapType", "1"},
      {21, "<Par_Gen><PROFINET_NB_OUT>12</PROFINET_NB_OUT></Par_Gen>", "PROFINET_NB_OUT", "1024"},
      {13, "<Par_Gen><EtherNetIP_PORT>1</EtherNetIP_PORT></Par_Gen>", "EtherNetIP_PORT", "44818"},
      // The hidden port of 2004 keeps its loaded value.
      {2004, "<Par_Gen><PROFINET_PORT>5000</PROFINET_PORT></Par_Gen>", "PROFINET_PORT", "5000"},
      // Defaults when missing, which differ from a new project's for a few keys.
      {18, "<Par_Gen></Par_Gen>", "SNMP_MapType", "0"},
      {5, "<Par_Gen></Par_Gen>", "MODBUS_SLAVE_READ_INPUT_REG", "0"},
      {13, "<Par_Gen></Par_Gen>", "EtherNetIP_IP4", "5"},
      {9, "<Par_Gen></Par_Gen>", "PROFINET_NB_IN", "500"},
      // Product 13 keeps its own address keys apart from the address group's.
      {13, "<Par_Gen><EtherNetIP_SM4>128</EtherNetIP_SM4><PROFINET_SM4>7</PROFINET_SM4></Par_Gen>", "EtherNetIP_SM4",
       "128"},
      {13, "<Par_Gen><EtherNetIP_SM4>128</EtherNetIP_SM4><PROFINET_SM4>7</PROFINET_SM4></Par_Gen>", "PROFINET_SM4",
       "7"},
      // DMX: the count comes from NB IN with "OUT", from NB OUT with "IN"; "IN" only for exactly "0".
      {22,
       "<Par_Gen><PROFINET_NB_IN>1</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT><DMX_TYPE>0</DMX_TYPE></Par_Gen>",
       "DMX_CHANNELS", "100"},
      {29,
       "<Par_Gen><PROFINET_NB_IN>40</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT><DMX_TYPE>x</DMX_TYPE></Par_Gen>",
       "DMX_CHANNELS", "40"},
      // What precedes the root element is skipped.
      {18, "<!-- note --><Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>", "SNMP_MapType", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.device_type) + " " + c.xml);
    EXPECT_EQ(read_text(c.device_type, c.xml).text(c.key), c.expected);
  }
}

TEST(ParGenRead, NewProjectDefaults) {
  const auto v34 = new_project_values(params_of(34));
  EXPECT_EQ(v34.text("PROFINET_PORT"), "2000");
  EXPECT_EQ(v34.text(kSnmpVersion), "2");
  EXPECT_EQ(v34.text("SNMP_VER3_SECURITY_LEVEL"), "0");
  EXPECT_EQ(v34.text("CAN_BAUDRATE"), "9");
  EXPECT_EQ(new_project_values(params_of(18)).text("SNMP_MapType"), "1");
  EXPECT_EQ(new_project_values(params_of(16)).text("SNMP_MapType"), "0");
  EXPECT_EQ(new_project_values(params_of(5)).text("MODBUS_SLAVE_READ_INPUT_REG"), "1");
  EXPECT_EQ(new_project_values(params_of(12)).text("Modbus_TCP_Slave_READ_INPUT_REG"), "1");
  EXPECT_EQ(new_project_values(params_of(13)).text("EtherNetIP_IP4"), "10");
  EXPECT_EQ(new_project_values(params_of(13)).text("PROFINET_NB_IN"), "496");
  EXPECT_EQ(new_project_values(params_of(20)).text("SNMP_IP4"), "11");
  EXPECT_EQ(new_project_values(params_of(4)).text("MODBUS_MASTER_BAUDRATE"), "7");
}

TEST(ParGenWrite, VersionFlagsNamesAndDmx) {
  auto v = new_project_values(params_of(34));
  v.set(kSnmpVersion, "1");
  v.set("SNMP_VER3_SECURITY_LEVEL", "2");
  v.set("SNMP_VER3_PRIVACY_MODE", "1");
  const auto out = written(34, v);
  EXPECT_NE(
      out.find("<SNMP_VERSION1>0</SNMP_VERSION1><SNMP_VERSION2>1</SNMP_VERSION2><SNMP_VERSION3>0</SNMP_VERSION3>"),
      std::string::npos);
  EXPECT_NE(out.find("<SNMP_VER3_SECURITY_LEVEL>Auth Priv</SNMP_VER3_SECURITY_LEVEL>"), std::string::npos);
  EXPECT_NE(out.find("<SNMP_VER3_PRIVACY_MODE>AES</SNMP_VER3_PRIVACY_MODE>"), std::string::npos);

  auto dmx = new_project_values(params_of(22));
  dmx.set("DMX_TYPE", "0");
  dmx.set(kDmxChannels, "100");
  const auto out22 = written(22, dmx);
  EXPECT_NE(
      out22.find("<PROFINET_NB_IN>1</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT><DMX_TYPE>0</DMX_TYPE>"),
      std::string::npos);
  EXPECT_EQ(out22.find("DMX_CHANNELS"), std::string::npos);
}

TEST(ParGenLoad, MissingOrBrokenFileGivesNewProjectDefaults) {
  test::TempDir dir;
  app::LangTable texts;
  const auto files = tables::Set_Files(18, dir.path());
  auto load = Load_ParGen(params_of(18), files, texts);
  EXPECT_EQ(load.file.status, util::XmlLoadResult::Status::Missing);
  EXPECT_EQ(load.values.text("SNMP_MapType"), "1");
  test::write_bytes(files.File_ParGen, "<Par_Gen><SNMP_MapType>0</SNMP_MapType>");
  load = Load_ParGen(params_of(18), files, texts);
  EXPECT_EQ(load.file.status, util::XmlLoadResult::Status::Malformed);
  EXPECT_EQ(load.values, new_project_values(params_of(18)));
}

TEST(ParGenSave, FailureLeavesTheOldFile) {
  test::TempDir dir;
  const auto& p = params_of(34);
  const auto file = dir / "ParGen.xml";
  test::write_bytes(file, "old");
  // A folder in the way of the temporary file's rename target cannot be replaced by a file.
  EXPECT_NE(save_pargen(dir / "missing-folder" / "ParGen.xml", p, new_project_values(p), "1.000"), "");
  EXPECT_EQ(test::read_bytes(file), "old");
}

// ---- Product 10: the M-Bus byte count and its interlocks ----

long long count_of(std::string_view xml) {
  util::XmlDocument doc;
  EXPECT_TRUE(doc.load_string(xml).ok());
  return mbus_byte_count(doc.root());
}

TEST(MBusByteCount, Rules) {
  // One meter with node state and identification number, variables of dimension 0 and 3.
  EXPECT_EQ(
      count_of(
          R"(<M-Bus_Network><Nodo Enable_Node="1" Node_State="1" Ident_Num="1" Var_List_Type="0">)"
          R"(<Variabile Enable="1" Dim="0" Type="0" Fun_Field="0"/><Variabile Enable="1" Dim="3" Type="0" Fun_Field="0"/>)"
          R"(</Nodo></M-Bus_Network>)"),
      14);
  EXPECT_EQ(count_of("<M-Bus_Network/>"), 1);
  // A disabled meter and disabled variables count nothing; a missing Enable_Node counts as enabled.
  EXPECT_EQ(
      count_of(
          R"(<M-Bus_Network><Nodo Enable_Node="0" Node_State="1"><Variabile Enable="1" Dim="3"/></Nodo>)"
          R"(<Nodo Ident_Num="1"><Variabile Enable="0" Dim="3"/><Variabile Enable="true" Dim="3"/></Nodo></M-Bus_Network>)"),
      4);
  struct Case {
    const char* variable;
    const char* list_type;
    long long bytes;
  };
  const Case cases[] = {
      {R"(Dim="1")", "0", 2},
      {R"(Dim="2")", "0", 4},
      {R"(Dim="4")", "0", 3},
      {R"(Dim="5")", "0", 6},
      {R"(Dim="6")", "0", 4},
      {R"(Dim="9")", "0", 2},
      {R"(Dim="x")", "0", 2},
      {R"(Type="3")", "0", 2},
      {R"(Dim="7" Length="11")", "0", 11},
      {R"(Dim="7")", "0", 1},  // 0 bytes: the total of 0 gives 1
      {R"(Dim="3" Scale="1")", "0", 9},
      {R"(Dim="3" TP_Mod_Regs="1")", "1", 5},
      {R"(Dim="3" TP_Mod_Regs="1" Type="20")", "0", 5},
      {R"(Dim="3" TP_Mod_Regs="1" Type="4")", "0", 8},
      {R"(Dim="3" TP_Mod_Regs="1" Scale="1")", "2", 6},
  };
  for (const auto& c : cases) {
    const std::string xml = std::string(R"(<M-Bus_Network><Nodo Var_List_Type=")") + c.list_type +
                            R"("><Variabile Enable="1" )" + c.variable + "/></Nodo></M-Bus_Network>";
    EXPECT_EQ(count_of(xml), c.bytes) << xml;
  }
  test::TempDir dir;
  EXPECT_EQ(Calcolate_Byte_Used_in_MBus_Configuration(dir / "M_Bus.xml"), 1);
  test::write_bytes(dir / "M_Bus.xml", "<M-Bus_Network><Nodo Ident_Num=\"1\">");
  EXPECT_EQ(Calcolate_Byte_Used_in_MBus_Configuration(dir / "M_Bus.xml"), 1);
}

TEST(MBusInterlocks, ClicksAndLoading) {
  app::LangTable texts;
  const auto& p = params_of(10);
  auto v = new_project_values(p);
  // Ticking the automatic count in Single Slave Mode is refused and the tick removed.
  ASSERT_EQ(set_working_mode(v, true, texts), std::nullopt);
  auto m = set_auto_calc(v, true, 14, texts);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->index, 859);
  EXPECT_EQ(m->text, "Error!! The Auto Calculation of Bytes Used can be used only in Normal Mode");
  EXPECT_FALSE(v.flag("PROFINET_AUTO_CALC_BYTE"));
  // In Normal Mode NB OUT takes the count and is read-only; unticking keeps the count.
  ASSERT_EQ(set_working_mode(v, false, texts), std::nullopt);
  EXPECT_EQ(set_auto_calc(v, true, 14, texts), std::nullopt);
  EXPECT_EQ(v.text("PROFINET_NB_OUT"), "14");
  EXPECT_TRUE(nb_out_read_only(p, v));
  m = set_working_mode(v, true, texts);
  ASSERT_TRUE(m);
  EXPECT_EQ(m->index, 858);
  EXPECT_FALSE(v.flag("Working_mode"));
  EXPECT_EQ(set_auto_calc(v, false, 99, texts), std::nullopt);
  EXPECT_EQ(v.text("PROFINET_NB_OUT"), "14");
  EXPECT_FALSE(nb_out_read_only(p, v));

  // Loading a file that holds both choices: the count is recomputed, Single Slave Mode refused.
  test::TempDir dir;
  const auto files = tables::Set_Files(10, dir.path());
  test::write_bytes(files.File_ParGen,
                    "<Par_Gen><PROFINET_NB_OUT>3</PROFINET_NB_OUT><PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE>"
                    "<Working_mode>1</Working_mode></Par_Gen>");
  test::write_bytes(files.File_M_Bus,
                    R"(<M-Bus_Network><Nodo Ident_Num="1"><Variabile Enable="1" Dim="3"/></Nodo></M-Bus_Network>)");
  const auto load = Load_ParGen(p, files, texts);
  EXPECT_EQ(load.values.text("PROFINET_NB_OUT"), "12");
  EXPECT_TRUE(load.values.flag("PROFINET_AUTO_CALC_BYTE"));
  EXPECT_FALSE(load.values.flag("Working_mode"));
  ASSERT_EQ(load.notices.size(), 1u);
  EXPECT_EQ(load.notices[0].index, 858);
  // Without the automatic count NB OUT is the file's text and Single Slave Mode stays.
  test::write_bytes(files.File_ParGen,
                    "<Par_Gen><PROFINET_NB_OUT>3</PROFINET_NB_OUT><Working_mode>1</Working_mode></Par_Gen>");
  const auto plain = Load_ParGen(p, files, texts);
  EXPECT_EQ(plain.values.text("PROFINET_NB_OUT"), "3");
  EXPECT_TRUE(plain.values.flag("Working_mode"));
  EXPECT_TRUE(plain.notices.empty());
}

TEST(ModbusPolls, CountedFromTheAccessFileOnProduct4And2004) {
  test::TempDir dir;
  app::LangTable texts;
  EXPECT_EQ(count_modbus_polls(dir / "ModbusM_SetAccess.xml"), 0);
  std::string xml = "<Modbus_Access><Modbus_Read>";
  for (int i = 0; i < 9; ++i) xml += "<row/>";
  xml += "</Modbus_Read><Modbus_Write><row/></Modbus_Write></Modbus_Access>";
  test::write_bytes(dir / "ModbusM_SetAccess.xml", xml);
  EXPECT_EQ(count_modbus_polls(dir / "ModbusM_SetAccess.xml"), 2);  // (10 + 7) div 8
  test::write_bytes(dir / "ModbusM_SetAccess.xml",
                    "<Modbus_Access><Modbus_Write><row/></Modbus_Write></Modbus_Access>");
  EXPECT_EQ(count_modbus_polls(dir / "ModbusM_SetAccess.xml"), 1);
  for (int dt : {4, 2004, 25}) {
    const auto load = Load_ParGen(params_of(dt), tables::Set_Files(dt, dir.path()), texts);
    EXPECT_EQ(load.num_modbus_polls, dt == 25 ? 0 : 1) << dt;
  }
}

}  // namespace
}  // namespace gs::params

// Code names ParGen.xml's keys by the constants of key_names.h; each must be a key of the table,
// and every element of the table must have its constant.
TEST(KeyNames, ConstantsAndTheKeyTableNameTheSameKeys) {
  std::set<std::string_view> constants;
  for (const auto k : gs::params::kAllKeyNames) {
    EXPECT_TRUE(constants.insert(k.name()).second) << "named twice: " << k.name();
    const auto* def = gs::params::find_key(k.name());
    ASSERT_NE(def, nullptr) << k.name() << " is not a key of ParGen.xml";
    EXPECT_NE(def->form, gs::params::Form::Virtual) << k.name() << " has no element of its own";
  }
  for (const auto& def : gs::params::all_keys())
    if (def.form != gs::params::Form::Virtual) {
      EXPECT_TRUE(constants.count(def.name)) << def.name << " has no constant";
    }
}
