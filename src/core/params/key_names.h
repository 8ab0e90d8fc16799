/*
 * Declares every ParGen.xml key as a typed constant, together with the address groups built from
 * those keys. One X-macro list of names is expanded twice: into one constant per name in namespace
 * key, whose text is the name itself, and into kAllKeyNames. The constants and the array therefore
 * hold the same names in the same order. Key wraps a view of that static text and converts
 * implicitly to std::string_view, so a key goes wherever a name is expected, while a plain string
 * becomes a Key only explicitly. The address groups are assembled by pasting a prefix onto the
 * octet suffixes.
 */
#pragma once
// The element names of ParGen.xml as constants, so that code names a key through the key table
// (keys.cpp) and a misspelled key does not compile. A test holds this list and the table to the
// same names.
#include <string>
#include <string_view>

namespace gs::params {

// A ParGen.xml key: one of the constants below.
class Key {
 public:
  // Explicit, so a bare string never turns into a Key by accident. The Key stores only a view, so
  // the text it is given must outlive it, as the string literals below do.
  explicit constexpr Key(std::string_view name) : name_(name) {}
  constexpr std::string_view name() const { return name_; }
  // The name as a C string (every constant is a string literal).
  constexpr const char* c_str() const { return name_.data(); }
  // Implicit, so a key fills a std::string_view parameter or field directly, as the Check builders
  // do with key::PROFINET_NAME_STA.
  constexpr operator std::string_view() const { return name_; }
  // Makes a new std::string holding a copy of the name, for interfaces that need an owning string.
  std::string str() const { return std::string(name_); }
  // Keys compare by their text, so two Key objects built from equal names are equal even when they
  // view different storage.
  friend constexpr bool operator==(Key a, Key b) { return a.name_ == b.name_; }
  // Compares with a plain name, so key::SNMP_VERSION1 == "SNMP_VERSION1" is true.
  friend constexpr bool operator==(Key a, std::string_view b) { return a.name_ == b; }

 private:
  // A view of static text; copying a Key copies only the view.
  std::string_view name_;
};

// Every key element of ParGen.xml, in the order of the key table.
#define GS_PARGEN_KEYS(X)                 \
  X(PROFINET_IP1)                         \
  X(PROFINET_IP2)                         \
  X(PROFINET_IP3)                         \
  X(PROFINET_IP4)                         \
  X(PROFINET_SM1)                         \
  X(PROFINET_SM2)                         \
  X(PROFINET_SM3)                         \
  X(PROFINET_SM4)                         \
  X(PROFINET_GAT1)                        \
  X(PROFINET_GAT2)                        \
  X(PROFINET_GAT3)                        \
  X(PROFINET_GAT4)                        \
  X(PROFINET_EN_GAT)                      \
  X(PROFINET_PORT)                        \
  X(PROFINET_NAME_STA)                    \
  X(SNMP_VERSION1)                        \
  X(SNMP_VERSION2)                        \
  X(SNMP_VERSION3)                        \
  X(SNMP_VER3_USER)                       \
  X(SNMP_VER3_SECURITY_LEVEL)             \
  X(SNMP_VER3_AUTHORITY)                  \
  X(SNMP_VER3_AUTHORITY_MODE)             \
  X(SNMP_VER3_PRIVACY)                    \
  X(SNMP_VER3_PRIVACY_MODE)               \
  X(SNMP_VER3_PRIVACY_HEX)                \
  X(SNMP_Contact)                         \
  X(SNMP_Location)                        \
  X(SNMP_MapType)                         \
  X(SNMP_AUX_INT_DIM)                     \
  X(PROFINET_SEND_BACK_CAN_MESS)          \
  X(PROFINET_SEND_REPLAY_TUNNEL_PORT)     \
  X(CAN_BAUDRATE)                         \
  X(PROFINET_NB_IN)                       \
  X(PROFINET_NB_OUT)                      \
  X(MODBUS_MASTER_NB_IN)                  \
  X(MODBUS_MASTER_NB_OUT)                 \
  X(MODBUS_SLAVE_NB_IN)                   \
  X(MODBUS_SLAVE_NB_OUT)                  \
  X(MODBUS_TCP_MASTER_NB_IN)              \
  X(MODBUS_TCP_MASTER_NB_OUT)             \
  X(MODBUS_TCP_Slave_NB_IN)               \
  X(MODBUS_TCP_Slave_NB_OUT)              \
  X(PROFINET_ENABLE_DIAGNOSTIC)           \
  X(PROFINET_DIAGNOSTIC_ADDRESS)          \
  X(PROFINET_ENABLE_MODBUS_POLLS)         \
  X(PROFINET_MODBUS_POLLS_ADDRESS)        \
  X(PROFINET_ENABLE_CANOPEN_CMD)          \
  X(PROFINET_CANOPEN_CMD_INDEX)           \
  X(PROFINET_AUTO_CALC_BYTE)              \
  X(DNETM_ID_DEV)                         \
  X(DNETM_BAUDRATE)                       \
  X(DNETS_ID_DEV)                         \
  X(DNETS_BAUDRATE)                       \
  X(DNETS_NB_IN)                          \
  X(DNETS_NB_OUT)                         \
  X(PROFIBUS_SLAVE_ID_DEV)                \
  X(PROFIBUS_SLAVE_BAUDRATE)              \
  X(PROFIBUS_SLAVE_NB_IN)                 \
  X(PROFIBUS_SLAVE_NB_OUT)                \
  X(PROFIBUS_SLAVE_RESET_DATA)            \
  X(MODBUS_MASTER_SERIAL)                 \
  X(MODBUS_MASTER_BAUDRATE)               \
  X(MODBUS_MASTER_PARITY)                 \
  X(MODBUS_MASTER_STOPBITS)               \
  X(MODBUS_MASTER_TIMEOUT)                \
  X(MODBUS_MASTER_CYCLICDELAY)            \
  X(MODBUS_MASTER_ENABLE_POLL)            \
  X(MODBUS_MASTER_CLEAR_DATA)             \
  X(MODBUS_SLAVE_SERIAL)                  \
  X(MODBUS_SLAVE_BAUDRATE)                \
  X(MODBUS_SLAVE_PARITY)                  \
  X(MODBUS_SLAVE_STOPBITS)                \
  X(MODBUS_SLAVE_IDDEVICE)                \
  X(MODBUS_SLAVE_READ_INPUT_REG)          \
  X(MODBUS_SLAVE_SWAPBYTES)               \
  X(SERIAL_SERIAL)                        \
  X(SERIAL_BAUDRATE)                      \
  X(SERIAL_PARITY)                        \
  X(SERIAL_DATABITS)                      \
  X(J1939_BAUDRATE)                       \
  X(J1939_TIMEOUT)                        \
  X(J1939_PEER_TO_PEER)                   \
  X(J1939_ID)                             \
  X(J1939_EN_NOT_STANDARD_CANCEL_DATA)    \
  X(J1939_NOT_STANDARD_CANCEL_DATA_VALUE) \
  X(NMEA2000_BAUDRATE)                    \
  X(NMEA2000_TIMEOUT)                     \
  X(NMEA2000_PEER_TO_PEER)                \
  X(CANopen_IDDev)                        \
  X(CANopen_BAUDRATE)                     \
  X(CANopen_Set_Operational)              \
  X(CANopen_Network_Start)                \
  X(CANopen_Delay)                        \
  X(CANopen_SDO_TimeOut)                  \
  X(CANopen_Sync_Enable)                  \
  X(CANopen_Sync_Time)                    \
  X(CANopen_Enable_Restart)               \
  X(CANopen_Enable_Reset_Data)            \
  X(CANopen_Triggered_SDO_Enable)         \
  X(CANopen_Triggered_SDO_Address_Input)  \
  X(CANopen_Triggered_SDO_Address_Output) \
  X(CANopen_HeartBeat_Time)               \
  X(Working_mode)                         \
  X(Meter_Baud)                           \
  X(Meter_Par)                            \
  X(Meter_Req_Delay)                      \
  X(Meter_NS_Error_Code)                  \
  X(Modbus_TCP_Master_TimeOut)            \
  X(Modbus_TCP_Master_Cyclic)             \
  X(Modbus_TCP_Master_IP1)                \
  X(Modbus_TCP_Master_IP2)                \
  X(Modbus_TCP_Master_IP3)                \
  X(Modbus_TCP_Master_IP4)                \
  X(Modbus_TCP_Master_SM1)                \
  X(Modbus_TCP_Master_SM2)                \
  X(Modbus_TCP_Master_SM3)                \
  X(Modbus_TCP_Master_SM4)                \
  X(Modbus_TCP_Master_GAT1)               \
  X(Modbus_TCP_Master_GAT2)               \
  X(Modbus_TCP_Master_GAT3)               \
  X(Modbus_TCP_Master_GAT4)               \
  X(Modbus_TCP_Master_EN_GAT)             \
  X(Modbus_TCP_Slave_Port)                \
  X(Modbus_TCP_Slave_IP1)                 \
  X(Modbus_TCP_Slave_IP2)                 \
  X(Modbus_TCP_Slave_IP3)                 \
  X(Modbus_TCP_Slave_IP4)                 \
  X(Modbus_TCP_Slave_SM1)                 \
  X(Modbus_TCP_Slave_SM2)                 \
  X(Modbus_TCP_Slave_SM3)                 \
  X(Modbus_TCP_Slave_SM4)                 \
  X(Modbus_TCP_Slave_GAT1)                \
  X(Modbus_TCP_Slave_GAT2)                \
  X(Modbus_TCP_Slave_GAT3)                \
  X(Modbus_TCP_Slave_GAT4)                \
  X(Modbus_TCP_Slave_EN_GAT)              \
  X(Modbus_TCP_Slave_READ_INPUT_REG)      \
  X(Modbus_TCP_Slave_SWAPBYTES)           \
  X(EtherNetIP_IP1)                       \
  X(EtherNetIP_IP2)                       \
  X(EtherNetIP_IP3)                       \
  X(EtherNetIP_IP4)                       \
  X(EtherNetIP_SM1)                       \
  X(EtherNetIP_SM2)                       \
  X(EtherNetIP_SM3)                       \
  X(EtherNetIP_SM4)                       \
  X(EtherNetIP_GAT1)                      \
  X(EtherNetIP_GAT2)                      \
  X(EtherNetIP_GAT3)                      \
  X(EtherNetIP_GAT4)                      \
  X(EtherNetIP_EN_GAT)                    \
  X(EtherNetIP_PORT)                      \
  X(SNMP_IP1)                             \
  X(SNMP_IP2)                             \
  X(SNMP_IP3)                             \
  X(SNMP_IP4)                             \
  X(SNMP_SM1)                             \
  X(SNMP_SM2)                             \
  X(SNMP_SM3)                             \
  X(SNMP_SM4)                             \
  X(SNMP_GAT1)                            \
  X(SNMP_GAT2)                            \
  X(SNMP_GAT3)                            \
  X(SNMP_GAT4)                            \
  X(SNMP_EN_GAT)                          \
  X(SNMP_Name_of_Station)                 \
  X(Ethernet_IP1)                         \
  X(Ethernet_IP2)                         \
  X(Ethernet_IP3)                         \
  X(Ethernet_IP4)                         \
  X(Ethernet_SM1)                         \
  X(Ethernet_SM2)                         \
  X(Ethernet_SM3)                         \
  X(Ethernet_SM4)                         \
  X(Ethernet_GAT1)                        \
  X(Ethernet_GAT2)                        \
  X(Ethernet_GAT3)                        \
  X(Ethernet_GAT4)                        \
  X(Ethernet_EN_GAT)                      \
  X(Ethernet_TCP_Port)                    \
  X(Ethernet_UDP_Port)                    \
  X(DMX_TYPE)

namespace key {
// The # operator writes the macro argument as a string literal, so each constant's text is exactly
// its identifier: key::Meter_Baud holds "Meter_Baud".
#define GS_PARGEN_KEY_CONSTANT(NAME) inline constexpr Key NAME{#NAME};
// Expands into one inline constexpr constant per entry of the list, so every translation unit that
// includes this header sees the same objects.
GS_PARGEN_KEYS(GS_PARGEN_KEY_CONSTANT)
#undef GS_PARGEN_KEY_CONSTANT
}  // namespace key

// The constants above, for the test that holds them to the key table.
inline constexpr Key kAllKeyNames[] = {
#define GS_PARGEN_KEY_ENTRY(NAME) key::NAME,
    GS_PARGEN_KEYS(GS_PARGEN_KEY_ENTRY)
#undef GS_PARGEN_KEY_ENTRY
};

// An address group of ParGen.xml: four octet keys each for the address, the mask and the
// gateway, and the flag that enables the gateway.
struct AddressKeys {
  // The octet keys are in suffix order: ip[0] is the ...IP1 key through ip[3] for ...IP4, and mask
  // and gateway follow the same order with SM and GAT.
  Key ip[4];
  Key mask[4];
  Key gateway[4];
  // The tick box that enables the gateway octets, the ...EN_GAT key.
  Key enable_gateway;
};

// Pastes the prefix onto each suffix, so P must end with its underscore: PROFINET_ yields
// key::PROFINET_IP1 up to key::PROFINET_EN_GAT. A prefix whose thirteen names are not all in the
// key list fails to compile.
#define GS_ADDRESS_GROUP(P)                                                                                     \
  AddressKeys {                                                                                                 \
    {key::P##IP1, key::P##IP2, key::P##IP3, key::P##IP4}, {key::P##SM1, key::P##SM2, key::P##SM3, key::P##SM4}, \
        {key::P##GAT1, key::P##GAT2, key::P##GAT3, key::P##GAT4}, key::P##EN_GAT                                \
  }
namespace address_group {
// The PROFINET address group. Octets checks in checks.h point at groups like this one through
// Check::group.
inline constexpr AddressKeys PROFINET = GS_ADDRESS_GROUP(PROFINET_);
// Built from SNMP_IP1 up to SNMP_EN_GAT; SNMP_Name_of_Station and the other SNMP_ keys are not
// part of it.
inline constexpr AddressKeys SNMP = GS_ADDRESS_GROUP(SNMP_);
// Ethernet_ and EtherNetIP_ are distinct prefixes, each pasting into its own set of keys, such as
// key::Ethernet_IP1 and key::EtherNetIP_IP1.
inline constexpr AddressKeys Ethernet = GS_ADDRESS_GROUP(Ethernet_);
inline constexpr AddressKeys EtherNetIP = GS_ADDRESS_GROUP(EtherNetIP_);
// The Modbus TCP groups keep the mixed-case spelling of their ParGen.xml names, which the prefix
// must match exactly.
inline constexpr AddressKeys Modbus_TCP_Master = GS_ADDRESS_GROUP(Modbus_TCP_Master_);
inline constexpr AddressKeys Modbus_TCP_Slave = GS_ADDRESS_GROUP(Modbus_TCP_Slave_);
}  // namespace address_group
#undef GS_ADDRESS_GROUP

}  // namespace gs::params
