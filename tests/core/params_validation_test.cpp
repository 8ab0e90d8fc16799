// Controllo_Dati: one table of (product, field values, expected message) covering each check
// family per product group, the order of the checks and the edge cases that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/params/pargen.h"
#include "core/params/products.h"
#include "core/params/validation.h"

namespace gs::params {
namespace {

// One table row: the product number, the field values to change, and the message expected from the
// first check that fails.
struct Case {
  int device_type;
  // Keys are field names; each value is written over the product's new-project values with
  // values.set, so a row lists only the fields it changes.
  std::map<std::string, std::string> values;  // over the new-project values
  // Message index expected from Controllo_Dati; any negative value means the result must be
  // std::nullopt.
  int message;                                // -1: every check passes
  // When left empty, the expected text is the LangTable text of `message`; rows set it to pin the
  // filled-in wording, such as a computed limit.
  std::string text = {};                      // expected text; empty: the language text of `message`
  // Passed as the fourth argument to Controllo_Dati; only the Modbus polls rows set it, with 3.
  int polls = 0;
};

// Found by argument lookup, so gtest prints a failing row as its product and overridden fields,
// not as raw bytes.
std::ostream& operator<<(std::ostream& out, const Case& c) {
  out << "product " << c.device_type << " {";
  for (const auto& [k, v] : c.values) out << k << "=\"" << v << "\" ";
  return out << "}";
}

// Holds no state of its own; each run gets one row of kCases through GetParam().
class ControlloDati : public ::testing::TestWithParam<Case> {};

TEST_P(ControlloDati, FirstFailingCheck) {
  const auto& c = GetParam();
  // A fresh default table per run, so expected texts come from the same source the checks read.
  const app::LangTable texts;
  const auto& product = params_of(c.device_type);
  // Start from the product's new-project values, which must pass on their own (see
  // EveryProductsNewProjectPasses), so the row's overrides are the only cause of a failure.
  auto values = new_project_values(product);
  for (const auto& [k, v] : c.values) values.set(k, v);
  const auto m = Controllo_Dati(product, values, texts, c.polls);
  if (c.message < 0) {
    // The streamed detail is built only when the expectation fails, that is, when m holds a
    // message, so dereferencing m here is reached only in that case.
    EXPECT_EQ(m, std::nullopt) << m->index << " " << m->text;
    return;
  }
  // ASSERT stops the run here, so the lines below never dereference an empty result.
  ASSERT_TRUE(m);
  EXPECT_EQ(m->index, c.message);
  // For example, the row {20, SM2 = "256", 157} has no text, so it is compared with
  // texts.text(157).
  EXPECT_EQ(m->text, c.text.empty() ? texts.text(c.message) : c.text);
}

// Field names used by many rows; the SNMPv3 ones build the security cascade (level, authority,
// privacy mode, Hex box, privacy phrase).
const std::string kGat = "PROFINET_EN_GAT";
const std::string kSec = "SNMP_VER3_SECURITY_LEVEL";
const std::string kAuth = "SNMP_VER3_AUTHORITY";
const std::string kPriv = "SNMP_VER3_PRIVACY";
const std::string kPrivMode = "SNMP_VER3_PRIVACY_MODE";
const std::string kHex = "SNMP_VER3_PRIVACY_HEX";
// Built from kSnmpVersion; setting it to "1" shows that the SNMPv3 checks are skipped outside
// version 3, as in the row where authority "1" still passes.
const std::string kVer(kSnmpVersion);

// Rows with two faulty fields fix the order of the checks. For example, product 34 with IP1 =
// "256" and port "0" must report 865, the address, not the port error. Rows expecting -1 next to a
// faulty field show a check that is switched off, such as a gateway without its EN_GAT tick.
const Case kCases[] = {
    // ---- Address group: PROFINET and SNMP texts, gateway only when ticked, order ----
    {34, {{"PROFINET_IP3", ""}}, 867, "Error SNMP!! IP Address 3 must be between 0 and 255"},
    {0, {{"PROFINET_IP3", ""}}, 154, "Error PROFINET!! IP Address 3 must be between 0 and 255"},
    {20, {{"PROFINET_SM2", "256"}}, 157},
    {34, {{"PROFINET_SM1", "-1"}}, 869},
    {34, {{"PROFINET_GAT4", "999"}}, -1},
    {34, {{"PROFINET_GAT4", "999"}, {kGat, "1"}}, 876},
    {12, {{"PROFINET_GAT1", "x"}, {kGat, "1"}}, 160},
    {34, {{"PROFINET_IP1", "256"}, {"PROFINET_PORT", "0"}}, 865},  // the address before the port

    // ---- SNMPv3 (version 3 only), before the port ----
    {34, {{kSec, "1"}, {kAuth, "1234567"}}, 1836, "Authority must have at least 8 characters"},
    {34, {{kSec, "1"}, {kAuth, "12345678"}}, -1},
    {34, {{kSec, "1"}, {kAuth, "  123456  "}}, 1836},
    {34, {{kVer, "1"}, {kSec, "2"}, {kAuth, "1"}, {kPriv, "way too long a privacy phrase"}}, -1},
    {34, {{kSec, "0"}, {kAuth, ""}, {kPriv, "way too long a privacy phrase"}}, -1},
    {34, {{kSec, "1"}, {kAuth, "short"}, {"PROFINET_PORT", "0"}}, 1836},
    {34, {{kSec, "2"}, {kAuth, "12345678"}, {kPrivMode, "1"}, {kHex, "1"}, {kPriv, "12345"}}, 1801},
    {34, {{kSec, "2"}, {kAuth, "12345678"}, {kPrivMode, "1"}, {kHex, "1"}, {kPriv, "12G4"}}, 1802},
    {34, {{kSec, "2"}, {kAuth, "12345678"}, {kPrivMode, "1"}, {kHex, "1"}, {kPriv, " 0a1B9f "}}, -1},
    {34,
     {{kSec, "2"}, {kAuth, "12345678"}, {kPrivMode, "1"}, {kHex, "1"}, {kPriv, "00112233445566778899aabbccddee"}},
     -1},
    {34, {{kSec, "2"}, {kAuth, "12345678"}, {kPrivMode, "1"}, {kPriv, "12345678901234567"}}, 1803},
    // With "DES" the Hex box is hidden: its tick does not matter, 16 characters pass.
    {34, {{kSec, "2"}, {kAuth, "12345678"}, {kHex, "1"}, {kPriv, "G234567890123456"}}, -1},
    {15, {{kSec, "2"}, {kAuth, "12345678"}, {kHex, "1"}, {kPriv, "12345678901234567"}}, 1803},
    // Product 18 with "Fixed Map" hides the whole cascade, the Hex box too.
    {18, {{"SNMP_MapType", "0"}, {kSec, "2"}, {kAuth, "12345678"}, {kPrivMode, "1"}, {kHex, "1"}, {kPriv, "123"}}, -1},
    {18,
     {{"SNMP_MapType", "1"}, {kSec, "2"}, {kAuth, "12345678"}, {kPrivMode, "1"}, {kHex, "1"}, {kPriv, "123"}},
     1801},
    {21, {{kSec, "1"}, {kAuth, "1"}}, 1836},
    {23, {{kSec, "2"}, {kAuth, "12345678"}, {kPrivMode, "1"}, {kHex, "1"}, {kPriv, "zz"}}, 1802},
    {1018, {{kSec, "1"}, {kAuth, ""}}, 1836},

    // ---- Port of the address group per product group ----
    {34, {{"PROFINET_PORT", "2000"}}, -1},
    {34, {{"PROFINET_PORT", "10001"}}, 877},
    {34, {{"PROFINET_PORT", "34963"}}, 877},
    {15, {{"PROFINET_PORT", "65536"}}, 877},
    {0, {{"PROFINET_PORT", "5000"}}, 164},
    {4, {{"PROFINET_PORT", "34964"}}, 164},
    {24, {{"PROFINET_PORT", ""}}, 164},
    {2004, {{"PROFINET_PORT", "10000"}}, 164},
    {8, {{"PROFINET_PORT", "65535"}}, -1},
    {1, {{"PROFINET_PORT", "2000"}}, 165},
    {18, {{"PROFINET_PORT", "1"}}, -1},

    // ---- Name of station: letters, digits, "-" and "." only, after the address group's checks ----
    {8,
     {{"PROFINET_NAME_STA", "line&<\"'x1"}},
     1980,
     "Error PROFINET!! Name of Station must hold only letters, digits, \"-\" and \".\""},
    {0, {{"PROFINET_NAME_STA", "\xC3\x9C"}}, 1980},
    {2004, {{"PROFINET_NAME_STA", "line_1"}}, 1980},
    {24, {{"PROFINET_NAME_STA", "Plant-1.Hall2"}}, -1},
    {0, {{"PROFINET_NAME_STA", ""}}, -1},
    {34,
     {{"PROFINET_NAME_STA", "a b"}},
     1981,
     "Error SNMP!! Name of Station must hold only letters, digits, \"-\" and \".\""},
    {33, {{"PROFINET_NAME_STA", "x/y"}}, 1981},
    {0, {{"PROFINET_NAME_STA", "x&"}, {"PROFINET_PORT", "0"}}, 164},
    {34, {{"PROFINET_NAME_STA", "x&"}, {kSec, "1"}, {kAuth, "short"}}, 1836},
    {0, {{"PROFINET_NAME_STA", "x&"}, {"PROFINET_NB_IN", "0"}}, 1980},

    // ---- Exchange sizes and the computed limits ----
    {0, {{"PROFINET_NB_IN", "0"}}, 166},
    {27, {{"PROFINET_NB_OUT", "1440"}}, 167},
    {1,
     {{"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_NB_OUT", "10"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "3"}},
     712,
     "Error PROFINET!! Diagnosis Address must be between 0 and 2"},
    {1, {{"PROFINET_ENABLE_DIAGNOSTIC", "0"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "-5"}}, -1},
    {1, {{"DNETM_ID_DEV", "64"}}, 168},
    {8,
     {{"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_NB_OUT", "100"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "93"}},
     712,
     "Error PROFINET!! Diagnosis Address must be between 0 and 92"},
    {8, {{"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_NB_OUT", "100"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "92"}}, -1},
    {8,
     {{"PROFINET_ENABLE_CANOPEN_CMD", "1"}, {"PROFINET_NB_OUT", "100"}, {"PROFINET_CANOPEN_CMD_INDEX", "87"}},
     976,
     "Error PROFINET!! CANopen CMD Index must be between 0 and 86"},
    {4,
     {{"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"MODBUS_MASTER_NB_OUT", "100"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "100"}},
     712,
     "Error PROFINET!! Diagnosis Address must be between 0 and 99"},
    {4,
     {{"PROFINET_ENABLE_MODBUS_POLLS", "1"}, {"MODBUS_MASTER_NB_IN", "100"}, {"PROFINET_MODBUS_POLLS_ADDRESS", "98"}},
     958,
     "Error PROFINET!! Modbus Polls Address must be between 0 and 97",
     3},
    {4,
     {{"PROFINET_ENABLE_MODBUS_POLLS", "1"}, {"MODBUS_MASTER_NB_IN", "100"}, {"PROFINET_MODBUS_POLLS_ADDRESS", "97"}},
     -1,
     "",
     3},
    {4, {{"MODBUS_MASTER_NB_IN", "0"}}, 166},
    {25, {{"MODBUS_MASTER_NB_OUT", "abc"}}, 167},
    {2004, {{"MODBUS_MASTER_NB_IN", "0"}, {"MODBUS_MASTER_TIMEOUT", "x"}}, -1},  // only steps 1 and 3

    // ---- Serial lines ----
    {4, {{"MODBUS_MASTER_SERIAL", "0"}, {"MODBUS_MASTER_BAUDRATE", "9"}}, 967},
    {18, {{"MODBUS_MASTER_SERIAL", "0"}, {"MODBUS_MASTER_BAUDRATE", "10"}}, 967},
    {30, {{"MODBUS_MASTER_SERIAL", "1"}, {"MODBUS_MASTER_BAUDRATE", "10"}}, -1},
    {4, {{"MODBUS_MASTER_TIMEOUT", "100001"}, {"MODBUS_MASTER_NB_IN", "0"}}, 175},  // the line before the sizes
    {1018, {{"MODBUS_MASTER_CYCLICDELAY", ""}}, 176},
    {4, {{"MODBUS_MASTER_STOPBITS", "1"}, {"MODBUS_MASTER_PARITY", "2"}}, 960},
    {25, {{"MODBUS_MASTER_STOPBITS", "1"}, {"MODBUS_MASTER_PARITY", "0"}}, -1},
    {5, {{"MODBUS_SLAVE_STOPBITS", "1"}, {"MODBUS_SLAVE_PARITY", "1"}, {"MODBUS_SLAVE_IDDEVICE", "0"}}, 1830},
    {26, {{"MODBUS_SLAVE_IDDEVICE", "248"}}, 177},
    {5, {{"MODBUS_SLAVE_NB_OUT", "0"}}, 167},
    {16, {{"MODBUS_SLAVE_IDDEVICE", "0"}}, 177},
    {9, {{"PROFINET_NB_IN", "501"}}, 183},
    {9, {{"PROFINET_NB_OUT", "0"}}, 184},
    {9, {{"SERIAL_DATABITS", "1"}, {"SERIAL_PARITY", "0"}}, 1834},
    {9, {{"SERIAL_DATABITS", "1"}, {"SERIAL_PARITY", "2"}}, -1},

    // ---- DeviceNet, PROFIBUS ----
    {2, {{"DNETS_ID_DEV", "64"}}, 169},
    {2, {{"DNETS_NB_IN", "456"}}, 170},
    {2, {{"DNETS_NB_OUT", "0"}}, -1},
    {3, {{"PROFIBUS_SLAVE_ID_DEV", "0"}}, 172},
    {23, {{"PROFIBUS_SLAVE_NB_IN", "245"}}, 173},
    {3, {{"PROFIBUS_SLAVE_NB_OUT", "-1"}}, 174},

    // ---- J1939, NMEA 2000 ----
    {6, {{"J1939_TIMEOUT", ""}}, 178},
    {14, {{"J1939_ID", "256"}}, 998},
    {32, {{"J1939_EN_NOT_STANDARD_CANCEL_DATA", "1"}, {"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "256"}}, 999},
    {32, {{"J1939_EN_NOT_STANDARD_CANCEL_DATA", "0"}, {"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "256"}}, -1},
    {7, {{"NMEA2000_TIMEOUT", "100001"}}, 179},
    {28, {{"NMEA2000_TIMEOUT", "100000"}}, -1},

    // ---- CANopen ----
    {24, {{"CANopen_IDDev", "0"}}, 180},
    {33, {{"CANopen_Network_Start", "1"}, {"CANopen_Delay", "256"}}, 181},
    {8, {{"CANopen_SDO_TimeOut", "100001"}}, 182},
    {24, {{"CANopen_Sync_Enable", "1"}, {"CANopen_Sync_Time", "0"}}, 905},
    {24, {{"CANopen_Triggered_SDO_Enable", "1"}, {"PROFINET_NB_IN", "9"}}, 993},
    {24,
     {{"CANopen_Triggered_SDO_Enable", "1"}, {"PROFINET_NB_IN", "20"}, {"CANopen_Triggered_SDO_Address_Input", "11"}},
     994,
     "Error CANopen!! Triggered SDO Address Input must be between 0 and 10"},
    {33, {{"CANopen_Triggered_SDO_Enable", "1"}, {"PROFINET_NB_OUT", "4"}}, 995},
    {8,
     {{"CANopen_Triggered_SDO_Enable", "1"}, {"PROFINET_NB_OUT", "20"}, {"CANopen_Triggered_SDO_Address_Output", "16"}},
     996,
     "Error CANopen!! Triggered SDO Address Output must be between 0 and 15"},
    {33, {{"CANopen_HeartBeat_Time", "9"}}, 1832},
    {33, {{"CANopen_HeartBeat_Time", "30000"}}, -1},

    // ---- M-Bus ----
    {10, {{"PROFINET_NB_OUT", "1440"}}, 167},
    {21, {{"Meter_Req_Delay", "864001"}}, 185},
    {10, {{"Meter_NS_Error_Code", "256"}}, 186},

    // ---- Modbus TCP, EtherNet/IP, SNMP group, Ethernet: their own address groups ----
    {11, {{"Modbus_TCP_Master_TimeOut", "100001"}}, 651},
    {19, {{"Modbus_TCP_Master_Cyclic", "10001"}}, 652},
    {11, {{"MODBUS_TCP_MASTER_NB_IN", "1440"}}, 166},
    {11, {{"Modbus_TCP_Master_IP2", "300"}}, 720},
    {19, {{"Modbus_TCP_Master_GAT3", "300"}, {"Modbus_TCP_Master_EN_GAT", "1"}}, 729},
    {19, {{"Modbus_TCP_Master_GAT3", "300"}}, -1},
    {12,
     {{"Modbus_TCP_Slave_Port", "34964"}},
     653,
     "Error Modbus TCP Slave!! Port must be between 0 and 65535, and different from 10000 and "},
    {17, {{"Modbus_TCP_Slave_Port", "10000"}}, 653},
    {17, {{"Modbus_TCP_Slave_Port", "0"}}, -1},
    {12, {{"MODBUS_TCP_Slave_NB_OUT", "0"}}, 167},
    {12, {{"Modbus_TCP_Slave_SM4", "256"}}, 738},
    {13, {{"PROFINET_NB_IN", "497"}}, 885},
    {13, {{"PROFINET_NB_OUT", "0"}}, 886},
    {13, {{"EtherNetIP_GAT1", ""}, {"EtherNetIP_EN_GAT", "1"}}, 895},
    {20, {{"PROFINET_NB_IN", "1024"}}, 922},
    {20, {{"PROFINET_NB_OUT", "1023"}, {"SNMP_IP4", "256"}}, 927},
    {20, {{"SNMP_GAT2", "-1"}, {"SNMP_EN_GAT", "1"}}, 933},
    {20, {{kSec, "1"}, {kAuth, "1234567"}}, 1836},
    {20, {{kSec, "2"}, {kAuth, "12345678"}, {kPriv, "12345678901234567"}}, 1803},
    {20, {{kSec, "2"}, {kAuth, "12345678"}, {kPrivMode, "1"}, {kPriv, "G"}}, -1},  // no Hex on 20
    {31, {{"Ethernet_GAT4", "256"}, {"Ethernet_EN_GAT", "1"}}, 1822},
    {31, {{"Ethernet_TCP_Port", "36963"}}, 1823},
    {31, {{"Ethernet_UDP_Port", "49155"}}, 1824},
    {31, {{"Ethernet_TCP_Port", "0"}, {"Ethernet_UDP_Port", "65535"}}, -1},
    {22, {{"DMX_CHANNELS", "513"}}, 939},
    {29, {{"DMX_CHANNELS", "0"}}, 939},
    {29, {{"DMX_CHANNELS", "512"}, {"DMX_TYPE", "0"}}, -1},
};

// Case names: the product, the expected message (or "passes") and the place in the table.
INSTANTIATE_TEST_SUITE_P(Products, ControlloDati, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // Builds a unique readable name. For example, row 0, {34, …, 867},
                           // becomes "product34_message867_case0", and a row with message -1 gets
                           // "passes" instead.
                           const auto& c = info.param;
                           // The table index is appended because several rows share a product and
                           // a message, and gtest needs distinct names.
                           return "product" + std::to_string(c.device_type) + "_" +
                                  (c.message < 0 ? std::string("passes") : "message" + std::to_string(c.message)) +
                                  "_case" + std::to_string(info.index);
                         });

// Walks every product in app::catalog() and checks its untouched new-project values with the
// default polls argument; this is the baseline every table row builds on.
TEST(ControlloDatiDefaults, EveryProductsNewProjectPasses) {
  const app::LangTable texts;
  for (const auto& entry : app::catalog()) {
    const auto& product = params_of(entry.device_type);
    const auto m = Controllo_Dati(product, new_project_values(product), texts);
    // As at the table test, m->text is evaluated only on failure, when m holds a message.
    EXPECT_EQ(m, std::nullopt) << entry.device_type << ": " << m->text;
  }
}

// Every product whose window has the station name refuses one PROFINET would refuse; the others
// have no such field and no such check.
TEST(ControlloDatiStationName, EveryProductWithTheFieldChecksIt) {
  // Each product in the catalog gets the same non-ASCII station name; SCOPED_TRACE tags any
  // failure with its device type.
  const app::LangTable texts;
  for (const auto& entry : app::catalog()) {
    SCOPED_TRACE(entry.device_type);
    const auto& product = params_of(entry.device_type);
    // The field counts as shown only when the product's address_rows list RowId::StationName; that
    // list decides whether a check is expected at all.
    const bool shown = std::find(product.address_rows.begin(), product.address_rows.end(), RowId::StationName) !=
                       product.address_rows.end();
    // The defaults pass by the test above, so the station name is the only fault left in values.
    auto values = new_project_values(product);
    // A byte sequence outside ASCII, so it fails the rule of letters, digits, "-" and "." only.
    values.set("PROFINET_NAME_STA", "\xC3\x9C");
    const auto m = Controllo_Dati(product, values, texts);
    // Products without the row must still pass, even though the faulty value sits in their values.
    if (!shown) {
      EXPECT_EQ(m, std::nullopt);
      continue;
    }
    ASSERT_TRUE(m);
    // SNMP products report 1981 with the "Error SNMP!!" prefix, the others 1980 with "Error
    // PROFINET!!", matching table rows 34 and 8.
    EXPECT_EQ(m->index, product.snmp_product() ? 1981 : 1980);
  }
}

// Checks that message texts are read from the language table at check time, not fixed in the
// validation code.
TEST(ControlloDatiTexts, MessagesFollowTheLanguageTable) {
  app::LangTable texts;
  // Replaces the texts of 867 and 712; the expectations below show the new wording is returned in
  // place of the default, and that the marked spots in 712 are filled in.
  texts.apply_lng_text("STR867 = Errore SNMP!! Indirizzo IP 3\nSTR712 = \xC2\xB6Indirizzo diagnosi tra 0 e \xC2\xB6");
  auto v = new_project_values(params_of(34));
  // IP3 = "x" on product 34 fails the first address check, so 867 comes back with exactly the
  // replaced text.
  v.set("PROFINET_IP3", "x");
  EXPECT_EQ(Controllo_Dati(params_of(34), v, texts)->text, "Errore SNMP!! Indirizzo IP 3");
  auto v8 = new_project_values(params_of(8));
  v8.set("PROFINET_ENABLE_DIAGNOSTIC", "1");
  // 2000 lies above the diagnosis limit computed from product 8's new-project sizes. The expected
  // text shows the limit 1431 inserted where the replaced 712 text carried its trailing marker,
  // and the leading marker removed.
  v8.set("PROFINET_DIAGNOSTIC_ADDRESS", "2000");
  EXPECT_EQ(Controllo_Dati(params_of(8), v8, texts)->text, "Indirizzo diagnosi tra 0 e 1431");
}

}  // namespace
}  // namespace gs::params
