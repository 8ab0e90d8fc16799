/*
 * Holds the parameter schema as constant data: the fixed combo-box lists and one KeyDef per stored
 * key, plus two Virtual keys that exist only in the model. Each key records its value form, window
 * field, fallback, optional fresh-project value, list and text limits. The caption arrays sit in
 * an unnamed namespace and are reached only through ListDef spans, which view static storage that
 * lasts for the whole run. Each address group comes from one macro that expands to thirteen keys.
 * find_key looks up a key by exact name, and all_keys iterates the same static array.
 */
#include "core/params/keys.h"

#include <array>

#include "core/app/lang_table.h"
#include "core/util/codes.h"

namespace gs::params {

// The sign of the index picks the source. Index 0 or above is looked up in the language table, and
// -1 (the default) returns a copy of the fixed text. For example, T(901) yields table text 901 in
// the loaded language, while F("MD5") yields "MD5" in every language.
std::string Caption::text(const app::LangTable& texts) const {
  return index >= 0 ? texts.text(index) : std::string(fixed);
}

namespace lists {
namespace {
// Fixed-text entry: index -1 makes Caption::text return the string itself, for words that do not
// change with the language, such as baud rates and protocol names.
constexpr Caption F(std::string_view t) { return Caption{-1, t}; }
// Translated entry: only the table index is kept and the fixed text stays empty, so the shown
// words follow the loaded language table.
constexpr Caption T(int i) { return Caption{i, {}}; }

// Index keys store a position in this list, so CAN_BAUDRATE's fallback "9" selects "1000K".
// Inserting an entry would shift the meaning of every saved position after it.
constexpr std::array kCanBaud = {F("10K"),  F("20K"),  F("50K"),  F("62.5K"), F("100K"),
                                 F("125K"), F("250K"), F("500K"), F("800K"),  F("1000K")};
// Same rates as kCanBaud without "62.5K", so positions differ from "100K" onward. The fallback "5"
// of the J1939, NMEA 2000 and CANopen baud keys selects "250K" here, but would select "125K" in
// kCanBaud.
constexpr std::array kFieldbusBaud = {F("10K"),  F("20K"),  F("50K"),  F("100K"), F("125K"),
                                      F("250K"), F("500K"), F("800K"), F("1000K")};
// Both DeviceNet baud keys fall back to "2", the last entry, "500K".
constexpr std::array kDnetBaud = {F("125K"), F("250K"), F("500K")};
// The single entry is shown by PROFIBUS_SLAVE_BAUDRATE, whose Fixed form ignores whatever text is
// stored.
constexpr std::array kProfibusBaud = {F("Auto Baudrate")};
// Position 7, the fallback of MODBUS_MASTER_BAUDRATE, is "115200". The master and slave lists
// agree up to "230400" and differ only in the entries after it.
constexpr std::array kModbusMasterBaud = {F("1200"),  F("2400"),   F("4800"),   F("9600"),   F("19200"), F("38400"),
                                          F("57600"), F("115200"), F("230400"), F("500000"), F("625000")};
// Ends at "460800". Positions 0 to 8 name the same rates as the master list, and the fallback "7"
// is again "115200".
constexpr std::array kModbusSlaveBaud = {F("1200"),  F("2400"),  F("4800"),   F("9600"),   F("19200"),
                                         F("38400"), F("57600"), F("115200"), F("230400"), F("460800")};
// SERIAL_BAUDRATE's fallback "7" is the last entry, "115200".
constexpr std::array kSerialBaud = {F("1200"),  F("2400"),  F("4800"),  F("9600"),
                                    F("19200"), F("38400"), F("57600"), F("115200")};
// Shared by the Modbus master, Modbus slave and serial-gateway parity keys. The order NONE, ODD,
// EVEN differs from kMbusParity, so the same stored position means a different parity in the two
// lists.
constexpr std::array kParity = {F("NONE"), F("ODD"), F("EVEN")};
// Position 0, the fallback of all three serial-line keys, is RS232.
constexpr std::array kSerialLine = {F("RS232"), F("RS485")};
constexpr std::array kStopBits = {F("1 Stop Bit"), F("2 Stop Bits")};
// Position 0 is 8 bits and position 1 is 7 bits, so SERIAL_DATABITS's fallback "0" selects 8 bits.
constexpr std::array kDataBits = {F("8 bits"), F("7 Bits")};
// Meter_Baud's fallback "0" selects 300.
constexpr std::array kMbusBaud = {F("300"),  F("600"),  F("1200"),  F("2400"),
                                  F("4800"), F("9600"), F("19200"), F("38400")};
// EVEN precedes ODD here, so Meter_Par's fallback "2" selects ODD.
constexpr std::array kMbusParity = {F("NONE"), F("EVEN"), F("ODD")};
constexpr std::array kAuxIntDim = {T(901), T(902), T(903)};
// Position 1 is the dynamic map. layout.cpp's cascade_enabled compares SNMP_MapType with that
// position for products whose SNMP rows follow the map type.
constexpr std::array kMapType = {F("Fixed Map"), F("Dynamic Map (Recommended)")};
// The Virtual SNMP_VERSION key stores a position in this list, and layout.cpp treats position 2 as
// version 3.
constexpr std::array kSnmpVersion = {T(981), T(982), T(983)};
// layout.cpp shows the authority rows for any level but 0 and the privacy rows only at level 2.
constexpr std::array kSecurityLevel = {F("NoAuth NoPriv"), F("Auth NoPriv"), F("Auth Priv")};
constexpr std::array kAuthMode = {F("MD5"), F("SHA")};
// Position 1, AES, is the choice that makes the hex option appear in layout.cpp's hex_shown.
constexpr std::array kPrivacyMode = {F("DES"), F("AES")};
// DMX_TYPE's fallback "1" selects OUT.
constexpr std::array kDmxType = {F("IN"), F("OUT")};
}  // namespace

// Views over the arrays above. A list without a code function is stored by position (Index or
// Fixed form).
const ListDef can_baud{kCanBaud};
const ListDef fieldbus_baud{kFieldbusBaud};
const ListDef dnet_baud{kDnetBaud};
const ListDef profibus_baud{kProfibusBaud};
const ListDef modbus_master_baud{kModbusMasterBaud};
const ListDef modbus_slave_baud{kModbusSlaveBaud};
const ListDef serial_baud{kSerialBaud};
const ListDef parity{kParity};
const ListDef serial_line{kSerialLine};
const ListDef stop_bits{kStopBits};
const ListDef data_bits{kDataBits};
const ListDef mbus_baud{kMbusBaud};
const ListDef mbus_parity{kMbusParity};
const ListDef aux_int_dim{kAuxIntDim};
const ListDef map_type{kMapType};
const ListDef snmp_version{kSnmpVersion};
// Only these three lists carry a code function, because their keys use the Name form: the entry's
// text is written, and the function turns the stored name back into a position when it is read.
const ListDef security_level{kSecurityLevel, &util::Sec_Level_Code};
const ListDef auth_mode{kAuthMode, &util::Auth_Proto_Code};
const ListDef privacy_mode{kPrivacyMode, &util::Priv_Proto_Code};
const ListDef dmx_type{kDmxType};
}  // namespace lists

namespace {

using F = Form;

// Builds the address rows (IP1..IP4, SM1..SM4, GAT1..GAT4, EN_GAT) of one address group.
#define GS_ADDRESS_KEYS(P, FIELD, GATE, IP4, IP4_FRESH)                                                    \
  KeyDef{P "IP1", F::Text, FIELD "IP1", "192"}, KeyDef{P "IP2", F::Text, FIELD "IP2", "168"},              \
      KeyDef{P "IP3", F::Text, FIELD "IP3", "0"}, KeyDef{P "IP4", F::Text, FIELD "IP4", IP4, IP4_FRESH},   \
      KeyDef{P "SM1", F::Text, FIELD "SM1", "255"}, KeyDef{P "SM2", F::Text, FIELD "SM2", "255"},          \
      KeyDef{P "SM3", F::Text, FIELD "SM3", "255"}, KeyDef{P "SM4", F::Text, FIELD "SM4", "0"},            \
      KeyDef{P "GAT1", F::Text, FIELD "GAT1", "192"}, KeyDef{P "GAT2", F::Text, FIELD "GAT2", "168"},      \
      KeyDef{P "GAT3", F::Text, FIELD "GAT3", "0"}, KeyDef{P "GAT4", F::Text, FIELD "GAT4", "1"}, KeyDef { \
    P "EN_GAT", F::Flag, GATE, "0"                                                                         \
  }

// find_key returns the first name match, so a later entry with the same name would never be
// reached. The exchange-size keys of several products share the edits E_NB_IN_PROFINET and
// E_NB_OUT_PROFINET. SNMP_VERSION1 to 3 and the Virtual SNMP_VERSION all bind one combo, and their
// fallbacks "0", "0", "1" and "2" all describe version 3. Only the EtherNetIP address group gets a
// different fresh IP4 ("10" instead of "5"). SNMP_VER3_PRIVACY has no max_length because
// privacy_max_length computes its limit.
const std::array kKeys = {
    // Address group of every product.
    GS_ADDRESS_KEYS("PROFINET_", "E_", "CB_EN_GAT", "5", std::nullopt),
    KeyDef{"PROFINET_PORT", F::Text, "E_PORT", "2000"},
    KeyDef{"PROFINET_NAME_STA", F::Text, "E_Profinet_Name_Station", "devicename1", {}, nullptr, 15, true},

    // SNMP agent group.
    KeyDef{"SNMP_VERSION1", F::Version, "CB_PROFI_SNMP_Version", "0"},
    KeyDef{"SNMP_VERSION2", F::Version, "CB_PROFI_SNMP_Version", "0"},
    KeyDef{"SNMP_VERSION3", F::Version, "CB_PROFI_SNMP_Version", "1"},
    KeyDef{kSnmpVersion, F::Virtual, "CB_PROFI_SNMP_Version", "2", {}, &lists::snmp_version},
    KeyDef{"SNMP_VER3_USER", F::Text, "E_PROFI_SNMP_User", "", {}, nullptr, 19},
    KeyDef{"SNMP_VER3_SECURITY_LEVEL", F::Name, "CB_PROFI_SNMP_Secure_Lev", "0", {}, &lists::security_level},
    KeyDef{"SNMP_VER3_AUTHORITY", F::Text, "E_PROFI_SNMP_Auth_Pass", "", {}, nullptr, 15},
    KeyDef{"SNMP_VER3_AUTHORITY_MODE", F::Name, "CB_PROFI_SNMP_Auth_Mode", "0", {}, &lists::auth_mode},
    // Its length limit depends on the product and on "Hex" (layout.h, privacy_max_length).
    KeyDef{"SNMP_VER3_PRIVACY", F::Text, "E_PROFI_SNMP_Priv_Pass", ""},
    KeyDef{"SNMP_VER3_PRIVACY_MODE", F::Name, "CB_PROFI_SNMP_Priv_Mode", "0", {}, &lists::privacy_mode},
    KeyDef{"SNMP_VER3_PRIVACY_HEX", F::Flag, "CB_PROFI_SNMP_Priv_Pass_Hex", "0"},

    // SNMP identity.
    KeyDef{"SNMP_Contact", F::Text, "E_SNMP_PROFINET_Contact", "", {}, nullptr, 16},
    KeyDef{"SNMP_Location", F::Text, "E_SNMP_PROFINET_Location", "", {}, nullptr, 16},
    KeyDef{"SNMP_MapType", F::Index, "CB_SNMP_PROFINET_Map_Type", "0", {}, &lists::map_type},
    KeyDef{"SNMP_AUX_INT_DIM", F::Index, "CB_Aux_Int_Dim", "0", {}, &lists::aux_int_dim},

    // CAN side.
    KeyDef{"PROFINET_SEND_BACK_CAN_MESS", F::Flag, "CB_SendBack_CAN_Mess", "0"},
    KeyDef{"PROFINET_SEND_REPLAY_TUNNEL_PORT", F::Flag, "CB_Reply_Tunnel_Port", "0"},
    KeyDef{"CAN_BAUDRATE", F::Index, "CAN_Baud", "9", {}, &lists::can_baud},

    // Exchange sizes and PROFINET services.
    KeyDef{"PROFINET_NB_IN", F::Text, "E_NB_IN_PROFINET", "1439"},
    KeyDef{"PROFINET_NB_OUT", F::Text, "E_NB_OUT_PROFINET", "1439"},
    KeyDef{"MODBUS_MASTER_NB_IN", F::Text, "E_NB_IN_PROFINET", "512"},
    KeyDef{"MODBUS_MASTER_NB_OUT", F::Text, "E_NB_OUT_PROFINET", "512"},
    KeyDef{"MODBUS_SLAVE_NB_IN", F::Text, "E_NB_IN_PROFINET", "512"},
    KeyDef{"MODBUS_SLAVE_NB_OUT", F::Text, "E_NB_OUT_PROFINET", "512"},
    KeyDef{"MODBUS_TCP_MASTER_NB_IN", F::Text, "E_NB_IN_PROFINET", "512"},
    KeyDef{"MODBUS_TCP_MASTER_NB_OUT", F::Text, "E_NB_OUT_PROFINET", "512"},
    KeyDef{"MODBUS_TCP_Slave_NB_IN", F::Text, "E_NB_IN_PROFINET", "512"},
    KeyDef{"MODBUS_TCP_Slave_NB_OUT", F::Text, "E_NB_OUT_PROFINET", "512"},
    KeyDef{"PROFINET_ENABLE_DIAGNOSTIC", F::Flag, "CB_PROFINET_En_Diagnostic", "0"},
    KeyDef{"PROFINET_DIAGNOSTIC_ADDRESS", F::Text, "E_PROFINET_Diagnostic_Address", "0"},
    KeyDef{"PROFINET_ENABLE_MODBUS_POLLS", F::Flag, "CB_PROFINET_En_Modbus_Poll", "0"},
    KeyDef{"PROFINET_MODBUS_POLLS_ADDRESS", F::Text, "E_PROFINET_ModPolls_Address", "0"},
    KeyDef{"PROFINET_ENABLE_CANOPEN_CMD", F::Flag, "CB_PROFINET_CANopen_CMD", "0"},
    KeyDef{"PROFINET_CANOPEN_CMD_INDEX", F::Text, "E_PROFINET_CANopen_CMD", "0"},
    KeyDef{"PROFINET_AUTO_CALC_BYTE", F::Flag, "CB_Auto_Calc_Bytes", "0"},

    // DeviceNet and PROFIBUS slave.
    KeyDef{"DNETM_ID_DEV", F::Text, "E_ID_DNET_Master", "0"},
    KeyDef{"DNETM_BAUDRATE", F::Index, "CB_Baud_DNET_Master", "2", {}, &lists::dnet_baud},
    KeyDef{"DNETS_ID_DEV", F::Text, "E_ID_DNET_Slave", "10"},
    KeyDef{"DNETS_BAUDRATE", F::Index, "CB_Baud_DNET_Slave", "2", {}, &lists::dnet_baud},
    KeyDef{"DNETS_NB_IN", F::Text, "E_NB_IN_DNET_Slave", "455"},
    KeyDef{"DNETS_NB_OUT", F::Text, "E_NB_OUT_DNET_Slave", "455"},
    KeyDef{"PROFIBUS_SLAVE_ID_DEV", F::Text, "E_ID_DEV_PROFI_Slave", "10"},
    KeyDef{"PROFIBUS_SLAVE_BAUDRATE", F::Fixed, "CB_Baud_PROFI_Slave", "0", {}, &lists::profibus_baud},
    KeyDef{"PROFIBUS_SLAVE_NB_IN", F::Text, "E_B_IN_PROFI_Slave", "244"},
    KeyDef{"PROFIBUS_SLAVE_NB_OUT", F::Text, "E_B_OUT_PROFI_Slave", "244"},
    KeyDef{"PROFIBUS_SLAVE_RESET_DATA", F::Flag, "CB_PROFI_Slave_Reset_Data", "0"},

    // Serial lines.
    KeyDef{"MODBUS_MASTER_SERIAL", F::Index, "CB_Serial_Modbus_Master", "0", {}, &lists::serial_line},
    KeyDef{"MODBUS_MASTER_BAUDRATE", F::Index, "CB_Baud_Modbus_Master", "7", {}, &lists::modbus_master_baud},
    KeyDef{"MODBUS_MASTER_PARITY", F::Index, "CB_Par_Modbus_Master", "0", {}, &lists::parity},
    KeyDef{"MODBUS_MASTER_STOPBITS", F::Index, "CB_Stop_Modbus_Master", "0", {}, &lists::stop_bits},
    KeyDef{"MODBUS_MASTER_TIMEOUT", F::Text, "E_TO_Modbus_Master", "1000"},
    KeyDef{"MODBUS_MASTER_CYCLICDELAY", F::Text, "E_CD_Modbus_Master", "100"},
    KeyDef{"MODBUS_MASTER_ENABLE_POLL", F::Flag, "CB_En_Poll_PROFI_OK_Modbus_Master", "0"},
    KeyDef{"MODBUS_MASTER_CLEAR_DATA", F::Flag, "CB_Clear_data_PROFI_Fault_Modbus_Master", "0"},
    KeyDef{"MODBUS_SLAVE_SERIAL", F::Index, "CB_Serial_Modbus_Slave", "0", {}, &lists::serial_line},
    KeyDef{"MODBUS_SLAVE_BAUDRATE", F::Index, "CB_Baud_Modbus_Slave", "7", {}, &lists::modbus_slave_baud},
    KeyDef{"MODBUS_SLAVE_PARITY", F::Index, "CB_Par_Modbus_Slave", "0", {}, &lists::parity},
    KeyDef{"MODBUS_SLAVE_STOPBITS", F::Index, "CB_Stop_Modbus_Slave", "0", {}, &lists::stop_bits},
    KeyDef{"MODBUS_SLAVE_IDDEVICE", F::Text, "E_ID_Modbus_Slave", "10"},
    KeyDef{"MODBUS_SLAVE_READ_INPUT_REG", F::Flag, "CB_Read_IR", "0", "1"},
    KeyDef{"MODBUS_SLAVE_SWAPBYTES", F::Flag, "CB_ModSlave_SwapBytes", "0"},
    KeyDef{"SERIAL_SERIAL", F::Index, "CB_Serial_Serial", "0", {}, &lists::serial_line},
    KeyDef{"SERIAL_BAUDRATE", F::Index, "CB_Baud_Serial", "7", {}, &lists::serial_baud},
    KeyDef{"SERIAL_PARITY", F::Index, "CB_Parity_Serial", "0", {}, &lists::parity},
    KeyDef{"SERIAL_DATABITS", F::Index, "CB_Ser_DataBits", "0", {}, &lists::data_bits},

    // J1939, NMEA 2000, CANopen.
    KeyDef{"J1939_BAUDRATE", F::Index, "CB_Baud_J1939", "5", {}, &lists::fieldbus_baud},
    KeyDef{"J1939_TIMEOUT", F::Text, "E_TO_J1939", "0"},
    KeyDef{"J1939_PEER_TO_PEER", F::Flag, "CB_En_Peer_J1939", "0"},
    KeyDef{"J1939_ID", F::Text, "E_J1939_DeviceID", "0"},
    KeyDef{"J1939_EN_NOT_STANDARD_CANCEL_DATA", F::Flag, "CB_J1939_En_Not_Std_Cancel_Data", "0"},
    KeyDef{"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", F::Text, "E_J1939_En_Not_Std_Cancel_Data", "255"},
    KeyDef{"NMEA2000_BAUDRATE", F::Index, "CB_Baud_NMEA2000", "5", {}, &lists::fieldbus_baud},
    KeyDef{"NMEA2000_TIMEOUT", F::Text, "E_TO_NMEA2000", "0"},
    KeyDef{"NMEA2000_PEER_TO_PEER", F::Flag, "CB_En_Peer_NMEA2000", "0"},
    KeyDef{"CANopen_IDDev", F::Text, "E_ID_CANopen", "1"},
    KeyDef{"CANopen_BAUDRATE", F::Index, "CB_Baud_CANopen", "5", {}, &lists::fieldbus_baud},
    KeyDef{"CANopen_Set_Operational", F::Flag, "CB_Set_Ope_CANopen", "0"},
    KeyDef{"CANopen_Network_Start", F::Flag, "CB_Net_Ope_CANopen", "0"},
    KeyDef{"CANopen_Delay", F::Text, "E_NO_Delay_CANopen", "0"},
    KeyDef{"CANopen_SDO_TimeOut", F::Text, "E_SDO_TO_CANopen", "10000"},
    KeyDef{"CANopen_Sync_Enable", F::Flag, "CB_CANopen_En_Sync", "0"},
    KeyDef{"CANopen_Sync_Time", F::Text, "E_CANopen_Sync_Time", "1000"},
    KeyDef{"CANopen_Enable_Restart", F::Flag, "CB_CANopen_En_Restart", "0"},
    KeyDef{"CANopen_Enable_Reset_Data", F::Flag, "CB_CANopen_En_Reset_Data", "0"},
    KeyDef{"CANopen_Triggered_SDO_Enable", F::Flag, "CB_CANopen_En_TSDO", "0"},
    KeyDef{"CANopen_Triggered_SDO_Address_Input", F::Text, "E_CANopen_TSDO_Add_In", "0"},
    KeyDef{"CANopen_Triggered_SDO_Address_Output", F::Text, "E_CANopen_TSDO_Add_Out", "0"},
    KeyDef{"CANopen_HeartBeat_Time", F::Text, "E_CANopen_HeartBeatTime", "1000"},

    // M-Bus line.
    KeyDef{"Working_mode", F::Flag, "RB_WM_Single_Slave_Mbus", "0"},
    KeyDef{"Meter_Baud", F::Index, "CB_Baud_Mbus", "0", {}, &lists::mbus_baud},
    KeyDef{"Meter_Par", F::Index, "CB_Parity_Mbus", "2", {}, &lists::mbus_parity},
    KeyDef{"Meter_Req_Delay", F::Text, "E_CD_Mbus", "100"},
    KeyDef{"Meter_NS_Error_Code", F::Text, "E_NSE_MBus", "0"},

    // TCP and Ethernet sides.
    KeyDef{"Modbus_TCP_Master_TimeOut", F::Text, "E_TO_Modbus_TCP_Master", "1000"},
    KeyDef{"Modbus_TCP_Master_Cyclic", F::Text, "E_CD_Modbus_TCP_Master", "100"},
    GS_ADDRESS_KEYS("Modbus_TCP_Master_", "E_Modbus_TCP_Master_", "CB_Modbus_TCP_Master_EN_GAT", "5", std::nullopt),
    KeyDef{"Modbus_TCP_Slave_Port", F::Text, "E_Port_Modbus_TCP_Slave", "502"},
    GS_ADDRESS_KEYS("Modbus_TCP_Slave_", "E_Modbus_TCP_Slave_", "CB_Modbus_TCP_Slave_EN_GAT", "5", std::nullopt),
    KeyDef{"Modbus_TCP_Slave_READ_INPUT_REG", F::Flag, "CB_Modbus_TCP_Slave_Read_IR", "0", "1"},
    KeyDef{"Modbus_TCP_Slave_SWAPBYTES", F::Flag, "CB_Modbus_TCP_SLave_SwapBytes", "0"},
    GS_ADDRESS_KEYS("EtherNetIP_", "E_EIP_", "CB_EIP_EN_GAT", "5", "10"),
    KeyDef{"EtherNetIP_PORT", F::Fixed, "E_EIP_PORT", "44818"},
    GS_ADDRESS_KEYS("SNMP_", "E_SNMP_", "CB_SNMP_EN_GAT", "11", std::nullopt),
    KeyDef{"SNMP_Name_of_Station", F::Text, "E_SNMP_Name_Of_Station", "snmpname1", {}, nullptr, 15, true},
    GS_ADDRESS_KEYS("Ethernet_", "E_Ethernet_", "CB_Ethernet_EN_GAT", "10", std::nullopt),
    KeyDef{"Ethernet_TCP_Port", F::Text, "E_Ethernet_TCP_Port", "2000"},
    KeyDef{"Ethernet_UDP_Port", F::Text, "E_Ethernet_UDP_Port", "2000"},

    // DMX: the direction, and the channel count kept in the exchange-size keys.
    KeyDef{"DMX_TYPE", F::Index, "CB_DMX_DMX", "1", {}, &lists::dmx_type},
    KeyDef{kDmxChannels, F::Virtual, "E_DMX_Num_Channel", "512"},
};

#undef GS_ADDRESS_KEYS

}  // namespace

// Scans the static table linearly for an exact, case-sensitive match. It returns a pointer into
// the table, valid for the whole run, or nullptr. For example, "snmp_contact" does not find
// "SNMP_Contact".
const KeyDef* find_key(std::string_view name) {
  for (const auto& k : kKeys)
    if (k.name == name) return &k;
  return nullptr;
}

// Returns a span over the same static array that find_key searches, so iteration follows the
// table's order and no key is copied.
std::span<const KeyDef> all_keys() { return kKeys; }

}  // namespace gs::params
