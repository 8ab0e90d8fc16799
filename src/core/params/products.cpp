/*
 * Builds, once, a table that says for each device type which ParGen.xml keys it writes and in what
 * order, which rows its window shows in the address area and in its group, and which checks its
 * values must pass. build_table fills one ProductParams per device type. table() then inserts a
 * station-name check into each product that shows that row and sorts the list by device type.
 * find_params, params_of and all_params read that table. key_set turns a product into its full
 * ordered key list: the address keys first, then the SNMP agent keys for agent products, then the
 * product's own keys, each with the overrides its KeyUse carries.
 */
#include "core/params/products.h"

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <string>

#include "core/app/catalog.h"
#include "core/params/key_names.h"

namespace gs::params {

namespace {

using R = RowId;
using G = GroupId;
using namespace check;

// Joins the key lists in the order given, so the order of the parts becomes the order the keys are
// written in.
std::vector<KeyUse> keys(std::initializer_list<std::initializer_list<KeyUse>> parts) {
  std::vector<KeyUse> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Joins row lists in order; the order of the rows is the order the window shows them.
std::vector<RowId> rows(std::initializer_list<std::initializer_list<RowId>> parts) {
  std::vector<RowId> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
// Joins check lists in order; the order decides where add_station_name_check places the station
// name's check.
std::vector<Check> checks(std::initializer_list<std::initializer_list<Check>> parts) {
  std::vector<Check> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// ---- Key lists shared by several products (writing order) ----

const std::initializer_list<KeyUse> kCanKeys = {{key::PROFINET_SEND_BACK_CAN_MESS},
                                                {key::PROFINET_SEND_REPLAY_TUNNEL_PORT}};
// Written by every product with the SNMP agent except 21 and 23, which do not include it.
const std::initializer_list<KeyUse> kContactLocation = {{key::SNMP_Contact}, {key::SNMP_Location}};
const std::initializer_list<KeyUse> kNbProfinet = {{key::PROFINET_NB_IN}, {key::PROFINET_NB_OUT}};
const std::initializer_list<KeyUse> kDiagnostic = {{key::PROFINET_ENABLE_DIAGNOSTIC},
                                                   {key::PROFINET_DIAGNOSTIC_ADDRESS}};
// The Modbus master serial line without its stop bits, so product 18 can take it together with
// kModbusMasterTiming while leaving out the rest of kModbusMaster.
const std::initializer_list<KeyUse> kModbusMasterLine = {
    {key::MODBUS_MASTER_SERIAL}, {key::MODBUS_MASTER_BAUDRATE}, {key::MODBUS_MASTER_PARITY}};
const std::initializer_list<KeyUse> kModbusMasterTiming = {{key::MODBUS_MASTER_TIMEOUT},
                                                           {key::MODBUS_MASTER_CYCLICDELAY}};
// The full Modbus master key list, in writing order, for 4, 25 and 2004. It mixes in the PROFINET
// diagnostic and poll keys, so it must not be split for those products.
const std::initializer_list<KeyUse> kModbusMaster = {
    {key::MODBUS_MASTER_NB_IN},         {key::MODBUS_MASTER_NB_OUT},         {key::PROFINET_ENABLE_DIAGNOSTIC},
    {key::PROFINET_DIAGNOSTIC_ADDRESS}, {key::PROFINET_ENABLE_MODBUS_POLLS}, {key::PROFINET_MODBUS_POLLS_ADDRESS},
    {key::MODBUS_MASTER_SERIAL},        {key::MODBUS_MASTER_BAUDRATE},       {key::MODBUS_MASTER_PARITY},
    {key::MODBUS_MASTER_STOPBITS},      {key::MODBUS_MASTER_TIMEOUT},        {key::MODBUS_MASTER_CYCLICDELAY},
    {key::MODBUS_MASTER_ENABLE_POLL},   {key::MODBUS_MASTER_CLEAR_DATA}};
// Shared by 6, 14 and 32.
const std::initializer_list<KeyUse> kJ1939 = {{key::J1939_BAUDRATE},
                                              {key::J1939_TIMEOUT},
                                              {key::J1939_PEER_TO_PEER},
                                              {key::J1939_ID},
                                              {key::J1939_EN_NOT_STANDARD_CANCEL_DATA},
                                              {key::J1939_NOT_STANDARD_CANCEL_DATA_VALUE}};
// Written only by 7 and 28.
const std::initializer_list<KeyUse> kNmea = {
    {key::NMEA2000_BAUDRATE}, {key::NMEA2000_TIMEOUT}, {key::NMEA2000_PEER_TO_PEER}};
// Shared by 8, 24 and 33; 24 writes it directly before kCanopenTail, without kCanopenRestart in
// between.
const std::initializer_list<KeyUse> kCanopenHead = {
    {key::CANopen_IDDev}, {key::CANopen_BAUDRATE},    {key::CANopen_Set_Operational}, {key::CANopen_Network_Start},
    {key::CANopen_Delay}, {key::CANopen_SDO_TimeOut}, {key::CANopen_Sync_Enable},     {key::CANopen_Sync_Time}};
// Written by 8 and 33, not by 24.
const std::initializer_list<KeyUse> kCanopenRestart = {{key::CANopen_Enable_Restart}, {key::CANopen_Enable_Reset_Data}};
const std::initializer_list<KeyUse> kCanopenTail = {{key::CANopen_Triggered_SDO_Enable},
                                                    {key::CANopen_Triggered_SDO_Address_Input},
                                                    {key::CANopen_Triggered_SDO_Address_Output},
                                                    {key::CANopen_HeartBeat_Time}};
// Shared by 10 and 21. The baud rate and parity entries set the fifth field, which key_set copies
// into strict_list.
const std::initializer_list<KeyUse> kMbusLine = {{key::Working_mode},
                                                 {key::Meter_Baud, {}, {}, false, true},
                                                 {key::Meter_Par, {}, {}, false, true},
                                                 {key::Meter_Req_Delay},
                                                 {key::Meter_NS_Error_Code}};
// Shared by 11 and 19.
const std::initializer_list<KeyUse> kTcpMasterAddress = {
    {key::Modbus_TCP_Master_TimeOut}, {key::Modbus_TCP_Master_Cyclic}, {key::Modbus_TCP_Master_IP1},
    {key::Modbus_TCP_Master_IP2},     {key::Modbus_TCP_Master_IP3},    {key::Modbus_TCP_Master_IP4},
    {key::Modbus_TCP_Master_SM1},     {key::Modbus_TCP_Master_SM2},    {key::Modbus_TCP_Master_SM3},
    {key::Modbus_TCP_Master_SM4},     {key::Modbus_TCP_Master_GAT1},   {key::Modbus_TCP_Master_GAT2},
    {key::Modbus_TCP_Master_GAT3},    {key::Modbus_TCP_Master_GAT4},   {key::Modbus_TCP_Master_EN_GAT}};
// Product 12 writes these after its exchange sizes, and product 17 writes them before its contact
// and location keys.
const std::initializer_list<KeyUse> kTcpSlaveAddress = {
    {key::Modbus_TCP_Slave_Port}, {key::Modbus_TCP_Slave_IP1},    {key::Modbus_TCP_Slave_IP2},
    {key::Modbus_TCP_Slave_IP3},  {key::Modbus_TCP_Slave_IP4},    {key::Modbus_TCP_Slave_SM1},
    {key::Modbus_TCP_Slave_SM2},  {key::Modbus_TCP_Slave_SM3},    {key::Modbus_TCP_Slave_SM4},
    {key::Modbus_TCP_Slave_GAT1}, {key::Modbus_TCP_Slave_GAT2},   {key::Modbus_TCP_Slave_GAT3},
    {key::Modbus_TCP_Slave_GAT4}, {key::Modbus_TCP_Slave_EN_GAT}, {key::Modbus_TCP_Slave_READ_INPUT_REG}};
// Used only by 13.
const std::initializer_list<KeyUse> kEtherNetIP = {
    {key::EtherNetIP_IP1},    {key::EtherNetIP_IP2},  {key::EtherNetIP_IP3},  {key::EtherNetIP_IP4},
    {key::EtherNetIP_SM1},    {key::EtherNetIP_SM2},  {key::EtherNetIP_SM3},  {key::EtherNetIP_SM4},
    {key::EtherNetIP_GAT1},   {key::EtherNetIP_GAT2}, {key::EtherNetIP_GAT3}, {key::EtherNetIP_GAT4},
    {key::EtherNetIP_EN_GAT}, {key::EtherNetIP_PORT}};
// Product 20's own address block, written in place of the SNMP agent group rows.
const std::initializer_list<KeyUse> kSnmpOwnAddress = {
    {key::SNMP_IP1},  {key::SNMP_IP2},  {key::SNMP_IP3},   {key::SNMP_IP4},  {key::SNMP_SM1},
    {key::SNMP_SM2},  {key::SNMP_SM3},  {key::SNMP_SM4},   {key::SNMP_GAT1}, {key::SNMP_GAT2},
    {key::SNMP_GAT3}, {key::SNMP_GAT4}, {key::SNMP_EN_GAT}};
// Product 20's agent keys. Unlike kAgentKeys, it has no SNMP_VER3_PRIVACY_HEX entry.
const std::initializer_list<KeyUse> kSnmpOwnAgent = {{key::SNMP_VERSION1},       {key::SNMP_VERSION2},
                                                     {key::SNMP_VERSION3},       {kSnmpVersion},
                                                     {key::SNMP_VER3_USER},      {key::SNMP_VER3_SECURITY_LEVEL},
                                                     {key::SNMP_VER3_AUTHORITY}, {key::SNMP_VER3_AUTHORITY_MODE},
                                                     {key::SNMP_VER3_PRIVACY},   {key::SNMP_VER3_PRIVACY_MODE}};
// Used only by 31.
const std::initializer_list<KeyUse> kEthernet = {
    {key::Ethernet_IP1},    {key::Ethernet_IP2},      {key::Ethernet_IP3},     {key::Ethernet_IP4},
    {key::Ethernet_SM1},    {key::Ethernet_SM2},      {key::Ethernet_SM3},     {key::Ethernet_SM4},
    {key::Ethernet_GAT1},   {key::Ethernet_GAT2},     {key::Ethernet_GAT3},    {key::Ethernet_GAT4},
    {key::Ethernet_EN_GAT}, {key::Ethernet_TCP_Port}, {key::Ethernet_UDP_Port}};

// Map type: 0 when missing; "Fixed Map" (16, 17) or "Dynamic Map (Recommended)" (18, 19) for a
// new project; a constant "Dynamic Map (Recommended)" on 30, 32 and 1018.
const KeyUse kMapFixedNew{key::SNMP_MapType, "0", "0"};
// In key_set the fallback "0" first sets both values to "0", then the fresh "1" replaces the
// new-project value. A missing key therefore reads as 0, while a new project starts at 1.
const KeyUse kMapDynamicNew{key::SNMP_MapType, "0", "1"};
// The fourth field makes key_set give the key Form::Fixed, with "1" as both fallback and
// new-project value.
const KeyUse kMapConstant{key::SNMP_MapType, "1", {}, true};

// ---- Rows shared by several products ----

const std::initializer_list<RowId> kCascade = {R::SnmpVersion,  R::SnmpUser,    R::SnmpSecurity, R::SnmpAuthority,
                                               R::SnmpAuthMode, R::SnmpPrivacy, R::SnmpPrivMode};
// The three identity rows that every SNMP-agent product shows ahead of the cascade.
const std::initializer_list<RowId> kSnmpIdentity = {R::StationName, R::Contact, R::Location};
// The CANopen group rows from the device id to the sync settings; kCanopenRowsRestart and
// kCanopenRowsTail follow.
const std::initializer_list<RowId> kCanopenRowsHead = {R::CoId,       R::CoBaud, R::CoSetOp,
                                                       R::CoNetStart, R::CoSdo,  R::CoSync};
// Shown by 8 and 33; left out for 24, which also does not write these keys.
const std::initializer_list<RowId> kCanopenRowsRestart = {R::CoRestart, R::CoResetData};
const std::initializer_list<RowId> kCanopenRowsTail = {R::CoTsdo, R::CoTsdoIn, R::CoTsdoOut, R::CoHeartbeat};
// The M-Bus group rows of 10 and 21. The working mode row is not in this list; both products place
// it among their address rows.
const std::initializer_list<RowId> kMbusRows = {R::MbBaud, R::MbParity, R::MbDelay, R::MbNodeState};

// ---- Checks shared by several products ----

const Check kProfinetOctets = octets(address_group::PROFINET, 152);
// The same address group octet check as kProfinetOctets, reporting message 865 for SNMP-agent
// products instead of 152.
const Check kSnmpOctets = octets(address_group::PROFINET, 865);
const Check kSnmpAuthority = snmp_authority();
const Check kSnmpPrivacy = snmp_privacy();
// Accepts ports from 1 to 65535 except the six listed, reporting message 164. Because it checks
// PROFINET_PORT, address_group_check counts it as part of the address group.
const Check kTunnelProfinet = port(key::PROFINET_PORT, 1, 65535, {5000, 10000, 10001, 34962, 34963, 34964}, 164);
// The message names only some of the refused ports; all six are refused.
const Check kTunnelSnmp = port(key::PROFINET_PORT, 1, 65535, {5000, 10000, 10001, 34962, 34963, 34964}, 877);
// A range whose two bounds are both 34964, so only that one value passes, matching the value
// key_set fixes for PortRule::Fixed.
const Check kFixedPort = range(key::PROFINET_PORT, 34964, 34964, 165);
// Exchange sizes from 1 to 1439; messages 166 and 167 are also reused by the Modbus and TCP
// products' own exchange-size keys.
const Check kNbIn1439 = range(key::PROFINET_NB_IN, 1, 1439, 166);
const Check kNbOut1439 = range(key::PROFINET_NB_OUT, 1, 1439, 167);

// Shared by 4, 25 and the SNMP products 18, 30 and 1018. Timeout is allowed from 0 to 100000 and
// the cyclic delay from 0 to 10000.
const std::initializer_list<Check> kModbusMasterLineChecks = {
    refuse(key::MODBUS_MASTER_SERIAL, {0}, key::MODBUS_MASTER_BAUDRATE, {9, 10}, false, 967),  // RS232 / 500000, 625000
    range(key::MODBUS_MASTER_TIMEOUT, 0, 100000, 175), range(key::MODBUS_MASTER_CYCLICDELAY, 0, 10000, 176)};
// Shared by 6, 14 and 32. The third check constrains the cancel-data value to 0..255, keyed on the
// enable flag given first.
const std::initializer_list<Check> kJ1939Checks = {
    range(key::J1939_TIMEOUT, 0, 100000, 178), range(key::J1939_ID, 0, 255, 998),
    range_if(key::J1939_EN_NOT_STANDARD_CANCEL_DATA, key::J1939_NOT_STANDARD_CANCEL_DATA_VALUE, 0, {255}, 999)};
// Shared by 8, 24 and 33. The triggered-SDO address bounds are expressed against PROFINET_NB_IN
// and PROFINET_NB_OUT, so those exchange sizes take part even for 33, whose window does not show
// them.
const std::initializer_list<Check> kCanopenChecks = {
    range(key::CANopen_IDDev, 1, 127, 180),
    range_if(key::CANopen_Network_Start, key::CANopen_Delay, 0, {255}, 181),
    range(key::CANopen_SDO_TimeOut, 0, 100000, 182),
    range_if(key::CANopen_Sync_Enable, key::CANopen_Sync_Time, 1, {4000000}, 905),
    at_least_if(key::CANopen_Triggered_SDO_Enable, key::PROFINET_NB_IN, 10, 993),
    range_if(key::CANopen_Triggered_SDO_Enable, key::CANopen_Triggered_SDO_Address_Input, 0, {-10, key::PROFINET_NB_IN},
             994),
    at_least_if(key::CANopen_Triggered_SDO_Enable, key::PROFINET_NB_OUT, 5, 995),
    range_if(key::CANopen_Triggered_SDO_Enable, key::CANopen_Triggered_SDO_Address_Output, 0,
             {-5, key::PROFINET_NB_OUT}, 996),
    range(key::CANopen_HeartBeat_Time, 10, 30000, 1832)};
// Shared by 10 and 21.
const std::initializer_list<Check> kMbusChecks = {range(key::Meter_Req_Delay, 0, 864000, 185),
                                                  range(key::Meter_NS_Error_Code, 0, 255, 186)};
// Shared by 11 and 19.
const std::initializer_list<Check> kTcpMasterChecks = {range(key::Modbus_TCP_Master_TimeOut, 0, 100000, 651),
                                                       range(key::Modbus_TCP_Master_Cyclic, 0, 10000, 652)};
// The slave's port may not be 10000 nor the port of the address group.
const Check kTcpSlavePort = port(key::Modbus_TCP_Slave_Port, 0, 65535, {10000}, 653, key::PROFINET_PORT);
// Shared by 3 and 23, although 23 does not write PROFIBUS_SLAVE_RESET_DATA.
const std::initializer_list<Check> kProfibusChecks = {range(key::PROFIBUS_SLAVE_ID_DEV, 1, 125, 172),
                                                      range(key::PROFIBUS_SLAVE_NB_IN, 0, 244, 173),
                                                      range(key::PROFIBUS_SLAVE_NB_OUT, 0, 244, 174)};

// The order of push_back here does not matter, because table() sorts the result by device type.
// Fields left out of a designated initializer take ProductParams' defaults.
std::vector<ProductParams> build_table() {
  std::vector<ProductParams> t;

  // ---- CAN / PROFINET (0, 27) ----
  for (int dt : {0, 27})
    t.push_back({.device_type = dt,
                 .port = PortRule::TunnelProfinet,
                 .keys = keys({kCanKeys, kNbProfinet, {{key::CAN_BAUDRATE}}}),
                 .address_rows = {R::TunnelPort, R::SendBack, R::ReplyTunnel, R::StationName, R::NbIn, R::NbOut},
                 .group = G::CAN,
                 .group_rows = {R::CanBaud},
                 .checks = {kProfinetOctets, kTunnelProfinet, kNbIn1439, kNbOut1439}});

  // ---- CAN / SNMP (15, 34) ----
  for (int dt : {15, 34})
    t.push_back({.device_type = dt,
                 .port = PortRule::TunnelSnmp,
                 .keys = keys({kCanKeys, {{key::SNMP_AUX_INT_DIM}}, kContactLocation, {{key::CAN_BAUDRATE}}}),
                 .address_rows = rows({{R::TunnelPort, R::SendBack, R::ReplyTunnel}, kSnmpIdentity, kCascade}),
                 .group = G::CAN,
                 .group_rows = {R::CanBaud},
                 .checks = {kSnmpOctets, kSnmpAuthority, kSnmpPrivacy, kTunnelSnmp},
                 .privacy_limit = 15});

  // ---- DeviceNet master (1) ----
  t.push_back({.device_type = 1,
               .keys = keys({kNbProfinet, kDiagnostic, {{key::DNETM_ID_DEV}, {key::DNETM_BAUDRATE}}}),
               .address_rows = {R::FixedPort, R::StationName, R::NbIn, R::NbOut, R::Diagnostic},
               .group = G::DNET_Master,
               .group_rows = {R::DnetmId, R::DnetmBaud},
               .checks = {kProfinetOctets, kFixedPort, kNbIn1439, kNbOut1439,
                          range_if(key::PROFINET_ENABLE_DIAGNOSTIC, key::PROFINET_DIAGNOSTIC_ADDRESS, 0,
                                   {-8, key::PROFINET_NB_OUT}, 712),
                          range(key::DNETM_ID_DEV, 0, 63, 168)}});

  // ---- DeviceNet slave (2) ----
  t.push_back({.device_type = 2,
               .keys = {{key::DNETS_ID_DEV}, {key::DNETS_BAUDRATE}, {key::DNETS_NB_IN}, {key::DNETS_NB_OUT}},
               .address_rows = {R::FixedPort, R::StationName},
               .group = G::DNET_Slave,
               .group_rows = {R::DnetsId, R::DnetsBaud, R::DnetsNbIn, R::DnetsNbOut},
               .checks = {kProfinetOctets, kFixedPort, range(key::DNETS_ID_DEV, 0, 63, 169),
                          range(key::DNETS_NB_IN, 0, 455, 170), range(key::DNETS_NB_OUT, 0, 455, 171)}});

  // ---- PROFIBUS slave (3; 23 with the SNMP agent) ----
  t.push_back({.device_type = 3,
               .keys = {{key::PROFIBUS_SLAVE_ID_DEV},
                        {key::PROFIBUS_SLAVE_BAUDRATE},
                        {key::PROFIBUS_SLAVE_NB_IN},
                        {key::PROFIBUS_SLAVE_NB_OUT},
                        {key::PROFIBUS_SLAVE_RESET_DATA}},
               .address_rows = {R::FixedPort, R::StationName},
               .group = G::PROFIBUS_Slave,
               .group_rows = {R::PbId, R::PbBaud, R::PbNbIn, R::PbNbOut, R::PbReset},
               .checks = checks({{kProfinetOctets, kFixedPort}, kProfibusChecks})});
  // Product 23 keeps the SNMP agent keys; its window shows the version cascade like the other
  // SNMP-only products, so that what the checks examine can be seen and corrected.
  t.push_back({.device_type = 23,
               .keys = {{key::PROFIBUS_SLAVE_ID_DEV},
                        {key::PROFIBUS_SLAVE_BAUDRATE},
                        {key::PROFIBUS_SLAVE_NB_IN},
                        {key::PROFIBUS_SLAVE_NB_OUT}},
               .address_rows = rows({{R::StationName}, kCascade}),
               .group = G::PROFIBUS_Slave,
               .group_rows = {R::PbId, R::PbBaud, R::PbNbIn, R::PbNbOut},
               .checks = checks({{kSnmpOctets, kSnmpAuthority, kSnmpPrivacy}, kProfibusChecks}),
               .privacy_limit = 16});

  // ---- Modbus master (4, 25; 2004 shows only its address) ----
  for (int dt : {4, 25})
    t.push_back({.device_type = dt,
                 .port = PortRule::TunnelProfinet,
                 .keys = keys({kModbusMaster}),
                 .address_rows = {R::TunnelPort, R::StationName, R::NbInModbusMaster, R::NbOutModbusMaster,
                                  R::Diagnostic, R::ModbusPolls},
                 .group = G::Modbus_Master,
                 .group_rows = {R::MmSerial, R::MmBaud, R::MmParity, R::MmStop, R::MmTimeout, R::MmIdle, R::MmEnPoll,
                                R::MmClear},
                 .checks = checks(
                     {{kProfinetOctets, kTunnelProfinet},
                      kModbusMasterLineChecks,
                      {range(key::MODBUS_MASTER_NB_IN, 1, 1439, 166), range(key::MODBUS_MASTER_NB_OUT, 1, 1439, 167),
                       range_if(key::PROFINET_ENABLE_DIAGNOSTIC, key::PROFINET_DIAGNOSTIC_ADDRESS, 0,
                                {-1, key::MODBUS_MASTER_NB_OUT}, 712),
                       range_if(key::PROFINET_ENABLE_MODBUS_POLLS, key::PROFINET_MODBUS_POLLS_ADDRESS, 0,
                                {0, key::MODBUS_MASTER_NB_IN, kNumModbusPolls}, 958),
                       refuse(key::MODBUS_MASTER_STOPBITS, {1}, key::MODBUS_MASTER_PARITY, {0}, true, 960)}}),
                 .counts_modbus_polls = dt == 4});
  // Writes every Modbus master key but shows only the station name and has no group, so its values
  // can only come from the file or the defaults. Like 4, and unlike 25, it sets
  // counts_modbus_polls.
  t.push_back({.device_type = 2004,
               .port = PortRule::TunnelProfinet,
               .keys = keys({kModbusMaster}),
               .address_rows = {R::StationName},
               .group = G::None,
               .checks = {kProfinetOctets, kTunnelProfinet},
               .counts_modbus_polls = true});

  // ---- SNMP / Modbus master (18; 30 and 1018 with the map type fixed) ----
  for (int dt : {18, 30, 1018}) {
    // Products 30 and 1018 take the constant map type and no MapType row. Their cascade does not
    // follow the map type; only 18 lets it do so.
    const bool fixed_map = dt != 18;
    t.push_back(
        {.device_type = dt,
         .keys = keys(
             {kContactLocation, {fixed_map ? kMapConstant : kMapDynamicNew}, kModbusMasterLine, kModbusMasterTiming}),
         .address_rows = fixed_map ? rows({kSnmpIdentity, kCascade}) : rows({kSnmpIdentity, {R::MapType}, kCascade}),
         .group = G::Modbus_Master,
         .group_rows = {R::MmSerial, R::MmBaud, R::MmParity, R::MmTimeout, R::MmIdle},
         .checks = checks({{kSnmpOctets, kSnmpAuthority, kSnmpPrivacy}, kModbusMasterLineChecks}),
         .privacy_limit = 16,
         .cascade_follows_map_type = !fixed_map});
  }

  // ---- Modbus slave (5, 26; 16 with the SNMP agent) ----
  for (int dt : {5, 26})
    t.push_back(
        {.device_type = dt,
         .keys = {{key::MODBUS_SLAVE_NB_IN},
                  {key::MODBUS_SLAVE_NB_OUT},
                  {key::MODBUS_SLAVE_SERIAL},
                  {key::MODBUS_SLAVE_BAUDRATE},
                  {key::MODBUS_SLAVE_PARITY},
                  {key::MODBUS_SLAVE_STOPBITS},
                  {key::MODBUS_SLAVE_IDDEVICE},
                  {key::MODBUS_SLAVE_READ_INPUT_REG}},
         .address_rows = {R::FixedPort, R::StationName, R::NbInModbusSlave, R::NbOutModbusSlave},
         .group = G::Modbus_Slave,
         .group_rows = {R::MsSerial, R::MsBaud, R::MsParity, R::MsStop, R::MsId, R::MsReadIr},
         .checks = {kProfinetOctets, kFixedPort,
                    refuse(key::MODBUS_SLAVE_STOPBITS, {1}, key::MODBUS_SLAVE_PARITY, {0}, true, 1830),
                    range(key::MODBUS_SLAVE_IDDEVICE, 1, 247, 177), range(key::MODBUS_SLAVE_NB_IN, 1, 1439, 166),
                    range(key::MODBUS_SLAVE_NB_OUT, 1, 1439, 167)}});
  // Writes the map type with kMapFixedNew, so a new project starts at 0, and its cascade follows
  // that row.
  t.push_back({.device_type = 16,
               .keys = keys({{{key::MODBUS_SLAVE_SERIAL},
                              {key::MODBUS_SLAVE_BAUDRATE},
                              {key::MODBUS_SLAVE_PARITY},
                              {key::MODBUS_SLAVE_IDDEVICE},
                              {key::MODBUS_SLAVE_SWAPBYTES}},
                             kContactLocation,
                             {kMapFixedNew}}),
               .address_rows = rows({kSnmpIdentity, {R::MapType}, kCascade}),
               .group = G::Modbus_Slave,
               .group_rows = {R::MsSerial, R::MsBaud, R::MsParity, R::MsId, R::MsSwap},
               .checks = {kSnmpOctets, kSnmpAuthority, kSnmpPrivacy, range(key::MODBUS_SLAVE_IDDEVICE, 1, 247, 177)},
               .privacy_limit = 16,
               .cascade_follows_map_type = true});

  // ---- J1939 (6, 14; 32 with the SNMP agent) ----
  for (int dt : {6, 14})
    t.push_back({.device_type = dt,
                 .keys = keys({kJ1939}),
                 .address_rows = {R::FixedPort, R::StationName},
                 .group = G::J1939,
                 .group_rows = {R::JBaud, R::JTimeout, R::JPeer, R::JId, R::JNotStd},
                 .checks = checks({{kProfinetOctets, kFixedPort}, kJ1939Checks})});
  // Uses the constant map type, so the window has no MapType row and cascade_follows_map_type
  // stays at its default.
  t.push_back({.device_type = 32,
               .keys = keys({kContactLocation, {kMapConstant}, kJ1939}),
               .address_rows = rows({kSnmpIdentity, kCascade}),
               .group = G::J1939,
               .group_rows = {R::JBaud, R::JTimeout, R::JPeer, R::JId, R::JNotStd},
               .checks = checks({{kSnmpOctets, kSnmpAuthority, kSnmpPrivacy}, kJ1939Checks}),
               .privacy_limit = 16});

  // ---- NMEA 2000 (7, 28) ----
  for (int dt : {7, 28})
    t.push_back({.device_type = dt,
                 .keys = keys({kNmea}),
                 .address_rows = {R::FixedPort, R::StationName},
                 .group = G::NMEA2000,
                 .group_rows = {R::NBaud, R::NTimeout, R::NPeer},
                 .checks = {kProfinetOctets, kFixedPort, range(key::NMEA2000_TIMEOUT, 0, 100000, 179)}});

  // ---- CANopen (8, 24; 33 with the SNMP agent) ----
  t.push_back({.device_type = 8,
               .port = PortRule::TunnelProfinet,
               .keys = keys({kNbProfinet,
                             kDiagnostic,
                             {{key::PROFINET_ENABLE_CANOPEN_CMD}, {key::PROFINET_CANOPEN_CMD_INDEX}},
                             kCanopenHead,
                             kCanopenRestart,
                             kCanopenTail}),
               .address_rows = {R::TunnelPort, R::StationName, R::NbIn, R::NbOut, R::Diagnostic, R::CanopenCmd},
               .group = G::CANopen,
               .group_rows = rows({kCanopenRowsHead, kCanopenRowsRestart, kCanopenRowsTail}),
               .checks = checks({{kProfinetOctets, kTunnelProfinet, kNbIn1439, kNbOut1439,
                                  range_if(key::PROFINET_ENABLE_DIAGNOSTIC, key::PROFINET_DIAGNOSTIC_ADDRESS, 0,
                                           {-8, key::PROFINET_NB_OUT}, 712),
                                  range_if(key::PROFINET_ENABLE_CANOPEN_CMD, key::PROFINET_CANOPEN_CMD_INDEX, 0,
                                           {-14, key::PROFINET_NB_OUT}, 976)},
                                 kCanopenChecks})});
  // Leaves out the restart keys and rows, the diagnostic keys and the CANopen command keys that 8
  // has, yet runs all of kCanopenChecks.
  t.push_back({.device_type = 24,
               .port = PortRule::TunnelProfinet,
               .keys = keys({kNbProfinet, kCanopenHead, kCanopenTail}),
               .address_rows = {R::TunnelPort, R::StationName, R::NbIn, R::NbOut},
               .group = G::CANopen,
               .group_rows = rows({kCanopenRowsHead, kCanopenRowsTail}),
               .checks = checks({{kProfinetOctets, kTunnelProfinet, kNbIn1439, kNbOut1439}, kCanopenChecks})});
  // The exchange sizes of 33 are written and checked but not shown.
  t.push_back({.device_type = 33,
               .keys = keys({kContactLocation, kNbProfinet, kCanopenHead, kCanopenRestart, kCanopenTail}),
               .address_rows = rows({kSnmpIdentity, kCascade}),
               .group = G::CANopen,
               .group_rows = rows({kCanopenRowsHead, kCanopenRowsRestart, kCanopenRowsTail}),
               .checks = checks({{kSnmpOctets, kSnmpAuthority, kSnmpPrivacy, kNbIn1439, kNbOut1439}, kCanopenChecks}),
               .privacy_limit = 16});

  // ---- Serial gateway (9) ----
  t.push_back({.device_type = 9,
               .keys = {{key::PROFINET_NB_IN, "500"},
                        {key::PROFINET_NB_OUT, "500"},
                        {key::SERIAL_SERIAL},
                        {key::SERIAL_BAUDRATE},
                        {key::SERIAL_PARITY},
                        {key::SERIAL_DATABITS}},
               .address_rows = {R::FixedPort, R::StationName, R::NbIn, R::NbOut},
               .group = G::Serial,
               .group_rows = {R::SerSerial, R::SerBaud, R::SerParity, R::SerDataBits},
               .checks = {kProfinetOctets, kFixedPort, range(key::PROFINET_NB_IN, 1, 500, 183),
                          range(key::PROFINET_NB_OUT, 1, 500, 184),
                          refuse(key::SERIAL_DATABITS, {1}, key::SERIAL_PARITY, {0}, false, 1834)}});

  // ---- M-Bus (10; 21 with the SNMP agent) ----
  t.push_back({.device_type = 10,
               .keys = keys({{{key::PROFINET_NB_OUT}, {key::PROFINET_AUTO_CALC_BYTE}}, kMbusLine}),
               .address_rows = {R::FixedPort, R::StationName, R::WorkingMode, R::NbOut, R::AutoCalc},
               .group = G::MBus,
               .group_rows = kMbusRows,
               .checks = checks({{kProfinetOctets, kFixedPort, kNbOut1439}, kMbusChecks}),
               .mbus_byte_count = true});
  // NB OUT is fixed at "1024" and the auto-calculation flag at "0". Unlike 10, it does not set
  // mbus_byte_count, and it shows no NbOut or AutoCalc row.
  t.push_back({.device_type = 21,
               .keys = keys({{{key::PROFINET_NB_OUT, "1024", {}, true}, {key::PROFINET_AUTO_CALC_BYTE, "0", {}, true}},
                             kMbusLine,
                             {{key::SNMP_AUX_INT_DIM, {}, {}, false, true}}}),
               .address_rows = rows({{R::StationName, R::WorkingMode, R::AuxIntDim}, kCascade}),
               .group = G::MBus,
               .group_rows = kMbusRows,
               .checks = checks({{kSnmpOctets, kSnmpAuthority, kSnmpPrivacy}, kMbusChecks}),
               .privacy_limit = 15});

  // ---- Modbus TCP master (11; 19 with the SNMP agent) ----
  t.push_back({.device_type = 11,
               .keys = keys(
                   {{{key::MODBUS_TCP_MASTER_NB_IN}, {key::MODBUS_TCP_MASTER_NB_OUT}}, kDiagnostic, kTcpMasterAddress}),
               .address_rows = {R::FixedPort, R::StationName, R::NbInTcpMaster, R::NbOutTcpMaster, R::Diagnostic},
               .group = G::Modbus_TCP_Master,
               .group_rows = {R::TmIp, R::TmMask, R::TmGateway, R::TmTimeout, R::TmCyclic},
               .checks = checks({{kProfinetOctets, kFixedPort},
                                 kTcpMasterChecks,
                                 {range(key::MODBUS_TCP_MASTER_NB_IN, 1, 1439, 166),
                                  range(key::MODBUS_TCP_MASTER_NB_OUT, 1, 1439, 167),
                                  octets(address_group::Modbus_TCP_Master, 719)}})});
  // Writes no exchange-size keys and starts a new project with the dynamic map type.
  t.push_back({.device_type = 19,
               .keys = keys({kContactLocation, {kMapDynamicNew}, kTcpMasterAddress}),
               .address_rows = rows({kSnmpIdentity, {R::MapType}, kCascade}),
               .group = G::Modbus_TCP_Master,
               .group_rows = {R::TmIp, R::TmMask, R::TmGateway, R::TmTimeout, R::TmCyclic},
               .checks = checks({{kSnmpOctets, kSnmpAuthority, kSnmpPrivacy},
                                 kTcpMasterChecks,
                                 {octets(address_group::Modbus_TCP_Master, 719)}}),
               .privacy_limit = 16,
               .cascade_follows_map_type = true});

  // ---- Modbus TCP slave (12; 17 with the SNMP agent) ----
  t.push_back(
      {.device_type = 12,
       .keys = keys({{{key::MODBUS_TCP_Slave_NB_IN}, {key::MODBUS_TCP_Slave_NB_OUT}}, kTcpSlaveAddress}),
       .address_rows = {R::FixedPort, R::StationName, R::NbInTcpSlave, R::NbOutTcpSlave},
       .group = G::Modbus_TCP_Slave,
       .group_rows = {R::TsPort, R::TsIp, R::TsMask, R::TsGateway, R::TsReadIr},
       .checks = {kProfinetOctets, kFixedPort, kTcpSlavePort, range(key::MODBUS_TCP_Slave_NB_IN, 1, 1439, 166),
                  range(key::MODBUS_TCP_Slave_NB_OUT, 1, 1439, 167), octets(address_group::Modbus_TCP_Slave, 731)}});
  // The TCP slave keys come first here, before contact and location, the reverse of the order 16
  // uses for its own keys.
  t.push_back({.device_type = 17,
               .keys = keys({kTcpSlaveAddress, kContactLocation, {kMapFixedNew}, {{key::Modbus_TCP_Slave_SWAPBYTES}}}),
               .address_rows = rows({kSnmpIdentity, {R::MapType}, kCascade}),
               .group = G::Modbus_TCP_Slave,
               .group_rows = {R::TsPort, R::TsIp, R::TsMask, R::TsGateway, R::TsReadIr, R::TsSwap},
               .checks = {kSnmpOctets, kSnmpAuthority, kSnmpPrivacy, kTcpSlavePort,
                          octets(address_group::Modbus_TCP_Slave, 731)},
               .privacy_limit = 16,
               .cascade_follows_map_type = true});

  // ---- EtherNet/IP (13) ----
  t.push_back({.device_type = 13,
               .keys = keys({{{key::PROFINET_NB_IN, "496"}, {key::PROFINET_NB_OUT, "496"}}, kEtherNetIP}),
               .address_rows = {R::FixedPort, R::StationName, R::NbIn, R::NbOut},
               .group = G::EtherNetIP,
               .group_rows = {R::EipIp, R::EipMask, R::EipGateway, R::EipPort},
               .checks = {kProfinetOctets, kFixedPort, range(key::PROFINET_NB_IN, 1, 496, 885),
                          range(key::PROFINET_NB_OUT, 1, 496, 886), octets(address_group::EtherNetIP, 887)}});

  // ---- PROFINET / SNMP (20): its own SNMP group, no "Hex" ----
  // Like the SNMP products it refuses an authority pass phrase under 8 characters. Its exchange
  // sizes start at 1023, the most its checks allow, so that a new project can be saved as shown.
  t.push_back({.device_type = 20,
               .keys = keys({{{key::PROFINET_NB_IN, "1023"}, {key::PROFINET_NB_OUT, "1023"}},
                             kSnmpOwnAddress,
                             {{key::SNMP_Name_of_Station}},
                             kContactLocation,
                             kSnmpOwnAgent}),
               .address_rows = {R::FixedPort, R::StationName, R::NbIn, R::NbOut},
               .group = G::SNMP,
               .group_rows = {R::SnIp, R::SnMask, R::SnGateway, R::SnName, R::SnContact, R::SnLocation, R::SnVersion,
                              R::SnUser, R::SnSecurity, R::SnAuthority, R::SnAuthMode, R::SnPrivacy, R::SnPrivMode},
               .checks = {kProfinetOctets, kFixedPort, range(key::PROFINET_NB_IN, 1, 1023, 922),
                          range(key::PROFINET_NB_OUT, 1, 1023, 923), octets(address_group::SNMP, 924), kSnmpAuthority,
                          kSnmpPrivacy},
               .privacy_limit = 16});

  // ---- DMX (22, 29) ----
  for (int dt : {22, 29})
    t.push_back({.device_type = dt,
                 .keys = keys({kNbProfinet, {{key::DMX_TYPE}, {kDmxChannels}}}),
                 .address_rows = {R::FixedPort, R::StationName},
                 .group = G::DMX,
                 .group_rows = {R::DmxType, R::DmxChannels},
                 .checks = {kProfinetOctets, kFixedPort, range(kDmxChannels, 1, 512, 939)},
                 .dmx_channels = true});

  // ---- Ethernet (31) ----
  const std::vector<int> kEthernetReserved = {5000, 36962, 36963, 36964, 49154, 49155};
  // Its TCP and UDP ports are checked against kEthernetReserved rather than the tunnel port list,
  // and accept 0 as well.
  t.push_back({.device_type = 31,
               .keys = keys({kNbProfinet, kEthernet}),
               .address_rows = {R::FixedPort, R::StationName, R::NbIn, R::NbOut},
               .group = G::Ethernet,
               .group_rows = {R::EthIp, R::EthMask, R::EthGateway, R::EthTcpPort, R::EthUdpPort},
               .checks = {kProfinetOctets, kFixedPort, kNbIn1439, kNbOut1439, octets(address_group::Ethernet, 1811),
                          port(key::Ethernet_TCP_Port, 0, 65535, kEthernetReserved, 1823),
                          port(key::Ethernet_UDP_Port, 0, 65535, kEthernetReserved, 1824)}});

  // Returned unsorted and without station-name checks; table() adds both.
  return t;
}

// The checks of the address group (its octets, the SNMPv3 pass phrases, the port), which the
// station name's check follows, as its field follows them in the window.
bool address_group_check(const Check& c) {
  // The octet check counts only when its group is the PROFINET address group, compared by address.
  // Octet checks of the Modbus TCP, EtherNet/IP, SNMP or Ethernet groups therefore end the
  // address-group run.
  return (c.kind == CheckKind::Octets && c.group == &address_group::PROFINET) || c.kind == CheckKind::SnmpAuthority ||
         c.kind == CheckKind::SnmpPrivacy || c.key == key::PROFINET_PORT;
}

// Every product whose window has the station name checks it after the address group's checks.
void add_station_name_check(ProductParams& p) {
  // Products whose window has no station name row get no station-name check.
  if (std::find(p.address_rows.begin(), p.address_rows.end(), R::StationName) == p.address_rows.end()) return;
  // Finds the first check that is not an address-group check. For product 0, with kProfinetOctets,
  // kTunnelProfinet, kNbIn1439 and onward, that is index 2. For 20, whose authority and privacy
  // checks come after its exchange sizes, it is also index 2, so the name is checked before them.
  const auto at = std::find_if_not(p.checks.begin(), p.checks.end(), address_group_check);
  // Message 1981 for products the catalog marks as SNMP agents, 1980 for the rest.
  p.checks.insert(at, station_name(p.snmp_product() ? 1981 : 1980));
}

// The function-local static is built on the first call, and C++ guarantees that initialisation
// happens once even with concurrent callers. After that the vector never changes, so pointers and
// spans into it stay valid.
const std::vector<ProductParams>& table() {
  static const std::vector<ProductParams> t = [] {
    auto v = build_table();
    // Must run before sorting only because it works per product. The check order inside each
    // product is what it depends on.
    for (auto& p : v) add_station_name_check(p);
    // Every device type appears once in build_table, so the order after sorting is fully
    // determined even though std::sort is not stable.
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.device_type < b.device_type; });
    return v;
  }();
  return t;
}

// The address group and the SNMP agent group, as every product writes them first.
const std::initializer_list<std::string_view> kAddressKeys = {
    key::PROFINET_IP1,  key::PROFINET_IP2,  key::PROFINET_IP3,    key::PROFINET_IP4,  key::PROFINET_SM1,
    key::PROFINET_SM2,  key::PROFINET_SM3,  key::PROFINET_SM4,    key::PROFINET_GAT1, key::PROFINET_GAT2,
    key::PROFINET_GAT3, key::PROFINET_GAT4, key::PROFINET_EN_GAT, key::PROFINET_PORT, key::PROFINET_NAME_STA};
// The agent keys every SNMP-agent product writes after the address keys, ending with
// SNMP_VER3_PRIVACY_HEX.
const std::initializer_list<std::string_view> kAgentKeys = {key::SNMP_VERSION1,        key::SNMP_VERSION2,
                                                            key::SNMP_VERSION3,        kSnmpVersion,
                                                            key::SNMP_VER3_USER,       key::SNMP_VER3_SECURITY_LEVEL,
                                                            key::SNMP_VER3_AUTHORITY,  key::SNMP_VER3_AUTHORITY_MODE,
                                                            key::SNMP_VER3_PRIVACY,    key::SNMP_VER3_PRIVACY_MODE,
                                                            key::SNMP_VER3_PRIVACY_HEX};

// A table entry naming a key that find_key does not know throws logic_error. This happens on the
// first key_set or has_key for that product, not while the table is built.
const KeyDef& key_def(std::string_view name) {
  const KeyDef* def = find_key(name);
  if (!def) throw std::logic_error("unknown ParGen.xml key " + std::string(name));
  return *def;
}

// Form and fallback come from the key's definition. The new-project value is the definition's own
// fresh value, or the fallback when the definition has none. The last field starts false; only
// product keys have strict_list overwritten.
EffectiveKey effective(const KeyDef& def) {
  return {&def, def.form, def.fallback, def.fresh.value_or(def.fallback), false};
}

}  // namespace

// Relies on the app catalog, not on the table. A device type missing from the catalog counts as
// not an SNMP product.
bool ProductParams::snmp_product() const {
  const auto* entry = app::find_product(device_type);
  return entry && entry->caps.snmp_agent;
}

// A linear scan of the sorted table; returns nullptr for an unknown device type, which
// check_pargen_file treats as nothing to check.
const ProductParams* find_params(int device_type) {
  for (const auto& p : table())
    if (p.device_type == device_type) return &p;
  return nullptr;
}

// The throwing form of find_params, for callers that require the device type to have parameters.
const ProductParams& params_of(int device_type) {
  const auto* p = find_params(device_type);
  if (!p) throw std::invalid_argument("no communication parameters for DeviceType " + std::to_string(device_type));
  return *p;
}

// A view of the static table in ascending device-type order, valid for the rest of the program.
std::span<const ProductParams> all_params() { return table(); }

// Builds the list afresh on each call, in the order the document is written: address keys, agent
// keys if the product is an SNMP agent, then product.keys in table order.
std::vector<EffectiveKey> key_set(const ProductParams& product) {
  std::vector<EffectiveKey> out;
  for (auto name : kAddressKeys) {
    auto k = effective(key_def(name));
    // For PortRule::Fixed the port becomes a fixed field whose missing and new-project value are
    // both "34964", the only value kFixedPort accepts.
    if (name == key::PROFINET_PORT && product.port == PortRule::Fixed) {
      k.form = Form::Fixed;
      k.fallback = k.fresh = "34964";
    }
    out.push_back(k);
  }
  // Only catalog SNMP-agent products get kAgentKeys. Product keys that repeat an agent key are
  // still appended again from product.keys.
  if (product.snmp_product())
    for (auto name : kAgentKeys) out.push_back(effective(key_def(name)));
  for (const auto& use : product.keys) {
    auto k = effective(key_def(use.key));
    // A product fallback replaces both values, and a product fresh value is applied after it, so
    // it wins for new projects. kMapDynamicNew traces as fallback "0" giving fresh "0", then fresh
    // "1", leaving fallback "0" and fresh "1".
    if (use.fallback) k.fallback = k.fresh = *use.fallback;
    if (use.fresh) k.fresh = *use.fresh;
    // For product 21 this makes NB OUT a fixed field at "1024" and the auto-calculation flag fixed
    // at "0".
    if (use.fixed) k.form = Form::Fixed;
    // Copied for every product key, including false, so a product key never keeps a strict_list
    // value from elsewhere.
    k.strict_list = use.strict_list;
    out.push_back(k);
  }
  return out;
}

// Rebuilds the whole key set on every call, address and agent keys included. PROFINET_PORT
// therefore counts as present for every product.
bool has_key(const ProductParams& product, std::string_view key) {
  for (const auto& k : key_set(product))
    if (k.def->name == key) return true;
  return false;
}

}  // namespace gs::params
