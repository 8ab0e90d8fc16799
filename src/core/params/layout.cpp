/*
 * Turns a product's settings and the current values into the geometry of the communication window.
 * Static tables hold each group's box control and title, and each row's kind, captions, keys,
 * controls and cascade rule; the row table is built once and indexed by RowId. compute_layout
 * walks the product's groups in order. place_group stacks the rows that row_allowed admits,
 * spacing them by pitch and sizing them by field_height. Each group's height sets the next group's
 * top, and the last group sets the buttons and client height. The SNMP rows depend on map type,
 * version and security level, so one product gives different layouts for different values.
 */
#include "core/params/layout.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "core/params/key_names.h"
#include "core/params/pargen.h"
#include "core/params/products.h"

namespace gs::params {

namespace {

// Table-indexed caption, as in keys.cpp.
constexpr Caption C(int i) { return Caption{i, {}}; }
// Fixed-text caption, used where the window's text does not come from the language table.
constexpr Caption F(std::string_view t) { return Caption{-1, t}; }
// Has index -1, so pitch and field_height never treat it as a table-indexed second caption.
constexpr Caption kNone{};

using K = RowKind;
using A = Cascade;

// Holds each group's id, group-box control and title. group_def searches it linearly, so its order
// does not matter. On SNMP products group_title replaces the Address title.
const std::array kGroups = {
    GroupDef{GroupId::Address, "GB_PROFINET", C(88)},
    GroupDef{GroupId::CAN, "GB_CAN", C(99)},
    GroupDef{GroupId::DNET_Master, "GB_DNET_Master", C(101)},
    GroupDef{GroupId::DNET_Slave, "GB_DNET_Slave", C(104)},
    GroupDef{GroupId::PROFIBUS_Slave, "GB_PROFIBUS_Slave", C(109)},
    GroupDef{GroupId::Modbus_Master, "GB_Modbus_Master", C(114)},
    GroupDef{GroupId::Modbus_Slave, "GB_Modbus_Slave", C(120)},
    GroupDef{GroupId::J1939, "GB_J1939", C(129)},
    GroupDef{GroupId::NMEA2000, "GB_NMEA2000", C(125)},
    GroupDef{GroupId::CANopen, "GB_CANopen", C(133)},
    GroupDef{GroupId::Serial, "GB_Serial", C(139)},
    GroupDef{GroupId::MBus, "GB_MBus", C(143)},
    GroupDef{GroupId::Modbus_TCP_Master, "GB_Modbus_TCP_Master", C(646)},
    GroupDef{GroupId::Modbus_TCP_Slave, "GB_Modbus_TCP_Slave", C(649)},
    GroupDef{GroupId::EtherNetIP, "GB_EtherNetIP", C(880)},
    GroupDef{GroupId::SNMP, "GB_SNMP", C(917)},
    GroupDef{GroupId::DMX, "GB_DMX", C(937)},
    GroupDef{GroupId::Ethernet, "GB_Ethernet", C(1805)},
};

// An address row of four octets (and, for the gateway, its tick box last).
#define GS_OCTETS(ID, CAPTION, KEY, CONTROL)                                                             \
  RowDef {                                                                                               \
    RowId::ID, K::Octets, CAPTION, kNone, kNone, {key::KEY##1, key::KEY##2, key::KEY##3, key::KEY##4}, { \
      CONTROL "1", CONTROL "2", CONTROL "3", CONTROL "4"                                                 \
    }                                                                                                    \
  }
// Like the octet rows, but adds a fifth key and control, the enable tick, after the four octets,
// so the tick is always the last of five entries.
#define GS_GATEWAY(ID, CAPTION, KEY, CONTROL, TICK_KEY, TICK)                                                       \
  RowDef {                                                                                                          \
    RowId::ID, K::Gateway, CAPTION, kNone, kNone, {key::KEY##1, key::KEY##2, key::KEY##3, key::KEY##4, TICK_KEY}, { \
      CONTROL "1", CONTROL "2", CONTROL "3", CONTROL "4", TICK                                                      \
    }                                                                                                               \
  }

// Builds a row with one key and one control and no second or third caption. The cascade defaults
// to None, which row_allowed always admits.
RowDef one(RowId id, RowKind kind, Caption caption, std::string_view key, std::string_view control,
           Cascade cascade = A::None) {
  return RowDef{id, kind, caption, kNone, kNone, {key}, {control}, cascade};
}
// Builds TickEdit rows: the tick's key and control come first and the edit's key and control
// second. No cascade is passed.
RowDef two(RowId id, RowKind kind, Caption caption, std::string_view key1, std::string_view key2,
           std::string_view control1, std::string_view control2) {
  return RowDef{id, kind, caption, kNone, kNone, {key1, key2}, {control1, control2}};
}

// Rows must appear exactly in RowId order, or rows_table throws. Some rows share one control but
// bind different keys: the NbIn and NbOut variants all use E_NB_IN_PROFINET or E_NB_OUT_PROFINET,
// and the product chooses which row is listed.
std::vector<RowDef> build_rows() {
  return {
      // Address group.
      GS_OCTETS(Ip, C(89), PROFINET_IP, "E_IP"),
      GS_OCTETS(Mask, C(90), PROFINET_SM, "E_SM"),
      GS_GATEWAY(Gateway, C(91), PROFINET_GAT, "E_GAT", key::PROFINET_EN_GAT, "CB_EN_GAT"),
      one(RowId::TunnelPort, K::Edit, C(151), key::PROFINET_PORT, "E_PORT"),
      one(RowId::FixedPort, K::ReadOnly, C(92), key::PROFINET_PORT, "E_PORT"),
      one(RowId::SendBack, K::Tick, C(861), key::PROFINET_SEND_BACK_CAN_MESS, "CB_SendBack_CAN_Mess"),
      one(RowId::ReplyTunnel, K::Tick, C(862), key::PROFINET_SEND_REPLAY_TUNNEL_PORT, "CB_Reply_Tunnel_Port"),
      one(RowId::StationName, K::Edit, C(93), key::PROFINET_NAME_STA, "E_Profinet_Name_Station"),
      one(RowId::Contact, K::Edit, C(964), key::SNMP_Contact, "E_SNMP_PROFINET_Contact"),
      one(RowId::Location, K::Edit, C(965), key::SNMP_Location, "E_SNMP_PROFINET_Location"),
      RowDef{RowId::WorkingMode,
             K::WorkingMode,
             C(94),
             C(95),
             C(96),
             {key::Working_mode},
             {"RB_WM_Normal_Mbus", "RB_WM_Single_Slave_Mbus"}},
      one(RowId::AuxIntDim, K::Combo, C(900), key::SNMP_AUX_INT_DIM, "CB_Aux_Int_Dim"),
      one(RowId::NbIn, K::Edit, C(97), key::PROFINET_NB_IN, "E_NB_IN_PROFINET"),
      one(RowId::NbOut, K::Edit, C(98), key::PROFINET_NB_OUT, "E_NB_OUT_PROFINET"),
      one(RowId::NbInModbusMaster, K::Edit, C(97), key::MODBUS_MASTER_NB_IN, "E_NB_IN_PROFINET"),
      one(RowId::NbOutModbusMaster, K::Edit, C(98), key::MODBUS_MASTER_NB_OUT, "E_NB_OUT_PROFINET"),
      one(RowId::NbInModbusSlave, K::Edit, C(97), key::MODBUS_SLAVE_NB_IN, "E_NB_IN_PROFINET"),
      one(RowId::NbOutModbusSlave, K::Edit, C(98), key::MODBUS_SLAVE_NB_OUT, "E_NB_OUT_PROFINET"),
      one(RowId::NbInTcpMaster, K::Edit, C(97), key::MODBUS_TCP_MASTER_NB_IN, "E_NB_IN_PROFINET"),
      one(RowId::NbOutTcpMaster, K::Edit, C(98), key::MODBUS_TCP_MASTER_NB_OUT, "E_NB_OUT_PROFINET"),
      one(RowId::NbInTcpSlave, K::Edit, C(97), key::MODBUS_TCP_Slave_NB_IN, "E_NB_IN_PROFINET"),
      one(RowId::NbOutTcpSlave, K::Edit, C(98), key::MODBUS_TCP_Slave_NB_OUT, "E_NB_OUT_PROFINET"),
      one(RowId::AutoCalc, K::Tick, C(857), key::PROFINET_AUTO_CALC_BYTE, "CB_Auto_Calc_Bytes"),
      two(RowId::Diagnostic, K::TickEdit, C(711), key::PROFINET_ENABLE_DIAGNOSTIC, key::PROFINET_DIAGNOSTIC_ADDRESS,
          "CB_PROFINET_En_Diagnostic", "E_PROFINET_Diagnostic_Address"),
      two(RowId::ModbusPolls, K::TickEdit, C(957), key::PROFINET_ENABLE_MODBUS_POLLS,
          key::PROFINET_MODBUS_POLLS_ADDRESS, "CB_PROFINET_En_Modbus_Poll", "E_PROFINET_ModPolls_Address"),
      two(RowId::CanopenCmd, K::TickEdit, C(974), key::PROFINET_ENABLE_CANOPEN_CMD, key::PROFINET_CANOPEN_CMD_INDEX,
          "CB_PROFINET_CANopen_CMD", "E_PROFINET_CANopen_CMD"),
      one(RowId::MapType, K::Combo, F("Map Type"), key::SNMP_MapType, "CB_SNMP_PROFINET_Map_Type"),
      one(RowId::SnmpVersion, K::Combo, C(980), kSnmpVersion, "CB_PROFI_SNMP_Version", A::Version),
      one(RowId::SnmpUser, K::Edit, C(984), key::SNMP_VER3_USER, "E_PROFI_SNMP_User", A::Version3),
      one(RowId::SnmpSecurity, K::Combo, C(985), key::SNMP_VER3_SECURITY_LEVEL, "CB_PROFI_SNMP_Secure_Lev",
          A::Version3),
      one(RowId::SnmpAuthority, K::Edit, C(986), key::SNMP_VER3_AUTHORITY, "E_PROFI_SNMP_Auth_Pass", A::Auth),
      one(RowId::SnmpAuthMode, K::Combo, C(987), key::SNMP_VER3_AUTHORITY_MODE, "CB_PROFI_SNMP_Auth_Mode", A::Auth),
      RowDef{RowId::SnmpPrivacy,
             K::Privacy,
             C(988),
             C(1800),
             kNone,
             {key::SNMP_VER3_PRIVACY, key::SNMP_VER3_PRIVACY_HEX},
             {"E_PROFI_SNMP_Priv_Pass", "CB_PROFI_SNMP_Priv_Pass_Hex"},
             A::Priv},
      one(RowId::SnmpPrivMode, K::Combo, C(989), key::SNMP_VER3_PRIVACY_MODE, "CB_PROFI_SNMP_Priv_Mode", A::Priv),

      // CAN.
      one(RowId::CanBaud, K::Combo, C(100), key::CAN_BAUDRATE, "CAN_Baud"),
      // DeviceNet master and slave.
      one(RowId::DnetmId, K::Edit, C(102), key::DNETM_ID_DEV, "E_ID_DNET_Master"),
      one(RowId::DnetmBaud, K::Combo, C(103), key::DNETM_BAUDRATE, "CB_Baud_DNET_Master"),
      one(RowId::DnetsId, K::Edit, C(105), key::DNETS_ID_DEV, "E_ID_DNET_Slave"),
      one(RowId::DnetsBaud, K::Combo, C(106), key::DNETS_BAUDRATE, "CB_Baud_DNET_Slave"),
      one(RowId::DnetsNbIn, K::Edit, C(107), key::DNETS_NB_IN, "E_NB_IN_DNET_Slave"),
      one(RowId::DnetsNbOut, K::Edit, C(108), key::DNETS_NB_OUT, "E_NB_OUT_DNET_Slave"),
      // PROFIBUS slave.
      one(RowId::PbId, K::Edit, C(110), key::PROFIBUS_SLAVE_ID_DEV, "E_ID_DEV_PROFI_Slave"),
      one(RowId::PbBaud, K::Combo, C(111), key::PROFIBUS_SLAVE_BAUDRATE, "CB_Baud_PROFI_Slave"),
      one(RowId::PbNbIn, K::Edit, C(112), key::PROFIBUS_SLAVE_NB_IN, "E_B_IN_PROFI_Slave"),
      one(RowId::PbNbOut, K::Edit, C(113), key::PROFIBUS_SLAVE_NB_OUT, "E_B_OUT_PROFI_Slave"),
      one(RowId::PbReset, K::Tick, C(970), key::PROFIBUS_SLAVE_RESET_DATA, "CB_PROFI_Slave_Reset_Data"),
      // Modbus master.
      one(RowId::MmSerial, K::Combo, C(115), key::MODBUS_MASTER_SERIAL, "CB_Serial_Modbus_Master"),
      one(RowId::MmBaud, K::Combo, C(116), key::MODBUS_MASTER_BAUDRATE, "CB_Baud_Modbus_Master"),
      one(RowId::MmParity, K::Combo, C(117), key::MODBUS_MASTER_PARITY, "CB_Par_Modbus_Master"),
      one(RowId::MmStop, K::Combo, C(959), key::MODBUS_MASTER_STOPBITS, "CB_Stop_Modbus_Master"),
      one(RowId::MmTimeout, K::Edit, C(118), key::MODBUS_MASTER_TIMEOUT, "E_TO_Modbus_Master"),
      one(RowId::MmIdle, K::Edit, C(119), key::MODBUS_MASTER_CYCLICDELAY, "E_CD_Modbus_Master"),
      one(RowId::MmEnPoll, K::Tick, C(966), key::MODBUS_MASTER_ENABLE_POLL, "CB_En_Poll_PROFI_OK_Modbus_Master"),
      one(RowId::MmClear, K::Tick, C(1835), key::MODBUS_MASTER_CLEAR_DATA, "CB_Clear_data_PROFI_Fault_Modbus_Master"),
      // Modbus slave.
      one(RowId::MsSerial, K::Combo, C(121), key::MODBUS_SLAVE_SERIAL, "CB_Serial_Modbus_Slave"),
      one(RowId::MsBaud, K::Combo, C(122), key::MODBUS_SLAVE_BAUDRATE, "CB_Baud_Modbus_Slave"),
      one(RowId::MsParity, K::Combo, C(123), key::MODBUS_SLAVE_PARITY, "CB_Par_Modbus_Slave"),
      one(RowId::MsStop, K::Combo, C(1829), key::MODBUS_SLAVE_STOPBITS, "CB_Stop_Modbus_Slave"),
      one(RowId::MsId, K::Edit, C(124), key::MODBUS_SLAVE_IDDEVICE, "E_ID_Modbus_Slave"),
      one(RowId::MsReadIr, K::Tick, C(968), key::MODBUS_SLAVE_READ_INPUT_REG, "CB_Read_IR"),
      one(RowId::MsSwap, K::Tick, C(1804), key::MODBUS_SLAVE_SWAPBYTES, "CB_ModSlave_SwapBytes"),
      // J1939.
      one(RowId::JBaud, K::Combo, C(130), key::J1939_BAUDRATE, "CB_Baud_J1939"),
      one(RowId::JTimeout, K::Edit, C(131), key::J1939_TIMEOUT, "E_TO_J1939"),
      one(RowId::JPeer, K::Tick, C(132), key::J1939_PEER_TO_PEER, "CB_En_Peer_J1939"),
      one(RowId::JId, K::Edit, C(997), key::J1939_ID, "E_J1939_DeviceID"),
      two(RowId::JNotStd, K::TickEdit, F("Enable Not Standard Cancel Data"), key::J1939_EN_NOT_STANDARD_CANCEL_DATA,
          key::J1939_NOT_STANDARD_CANCEL_DATA_VALUE, "CB_J1939_En_Not_Std_Cancel_Data",
          "E_J1939_En_Not_Std_Cancel_Data"),
      // NMEA 2000.
      one(RowId::NBaud, K::Combo, C(126), key::NMEA2000_BAUDRATE, "CB_Baud_NMEA2000"),
      one(RowId::NTimeout, K::Edit, C(127), key::NMEA2000_TIMEOUT, "E_TO_NMEA2000"),
      one(RowId::NPeer, K::Tick, C(128), key::NMEA2000_PEER_TO_PEER, "CB_En_Peer_NMEA2000"),
      // CANopen.
      one(RowId::CoId, K::Edit, C(134), key::CANopen_IDDev, "E_ID_CANopen"),
      one(RowId::CoBaud, K::Combo, C(135), key::CANopen_BAUDRATE, "CB_Baud_CANopen"),
      one(RowId::CoSetOp, K::Tick, C(136), key::CANopen_Set_Operational, "CB_Set_Ope_CANopen"),
      two(RowId::CoNetStart, K::TickEdit, C(137), key::CANopen_Network_Start, key::CANopen_Delay, "CB_Net_Ope_CANopen",
          "E_NO_Delay_CANopen"),
      one(RowId::CoSdo, K::Edit, C(138), key::CANopen_SDO_TimeOut, "E_SDO_TO_CANopen"),
      two(RowId::CoSync, K::TickEdit, C(904), key::CANopen_Sync_Enable, key::CANopen_Sync_Time, "CB_CANopen_En_Sync",
          "E_CANopen_Sync_Time"),
      one(RowId::CoRestart, K::Tick, C(975), key::CANopen_Enable_Restart, "CB_CANopen_En_Restart"),
      one(RowId::CoResetData, K::Tick, C(977), key::CANopen_Enable_Reset_Data, "CB_CANopen_En_Reset_Data"),
      one(RowId::CoTsdo, K::Tick, C(990), key::CANopen_Triggered_SDO_Enable, "CB_CANopen_En_TSDO"),
      RowDef{RowId::CoTsdoIn,
             K::Edit,
             C(991),
             kNone,
             kNone,
             {key::CANopen_Triggered_SDO_Address_Input},
             {"E_CANopen_TSDO_Add_In"},
             A::None,
             true},
      RowDef{RowId::CoTsdoOut,
             K::Edit,
             C(992),
             kNone,
             kNone,
             {key::CANopen_Triggered_SDO_Address_Output},
             {"E_CANopen_TSDO_Add_Out"},
             A::None,
             true},
      one(RowId::CoHeartbeat, K::Edit, C(1831), key::CANopen_HeartBeat_Time, "E_CANopen_HeartBeatTime"),
      // Serial gateway.
      one(RowId::SerSerial, K::Combo, C(140), key::SERIAL_SERIAL, "CB_Serial_Serial"),
      one(RowId::SerBaud, K::Combo, C(141), key::SERIAL_BAUDRATE, "CB_Baud_Serial"),
      one(RowId::SerParity, K::Combo, C(142), key::SERIAL_PARITY, "CB_Parity_Serial"),
      one(RowId::SerDataBits, K::Combo, C(1833), key::SERIAL_DATABITS, "CB_Ser_DataBits"),
      // M-Bus line.
      one(RowId::MbBaud, K::Combo, C(144), key::Meter_Baud, "CB_Baud_Mbus"),
      one(RowId::MbParity, K::Combo, C(145), key::Meter_Par, "CB_Parity_Mbus"),
      one(RowId::MbDelay, K::Edit, C(146), key::Meter_Req_Delay, "E_CD_Mbus"),
      RowDef{RowId::MbNodeState, K::Edit, C(147), C(148), kNone, {key::Meter_NS_Error_Code}, {"E_NSE_MBus"}},
      // Modbus TCP master.
      GS_OCTETS(TmIp, C(713), Modbus_TCP_Master_IP, "E_Modbus_TCP_Master_IP"),
      GS_OCTETS(TmMask, C(714), Modbus_TCP_Master_SM, "E_Modbus_TCP_Master_SM"),
      GS_GATEWAY(TmGateway, C(715), Modbus_TCP_Master_GAT, "E_Modbus_TCP_Master_GAT", key::Modbus_TCP_Master_EN_GAT,
                 "CB_Modbus_TCP_Master_EN_GAT"),
      one(RowId::TmTimeout, K::Edit, C(647), key::Modbus_TCP_Master_TimeOut, "E_TO_Modbus_TCP_Master"),
      one(RowId::TmCyclic, K::Edit, C(648), key::Modbus_TCP_Master_Cyclic, "E_CD_Modbus_TCP_Master"),
      // Modbus TCP slave.
      one(RowId::TsPort, K::Edit, C(650), key::Modbus_TCP_Slave_Port, "E_Port_Modbus_TCP_Slave"),
      GS_OCTETS(TsIp, C(716), Modbus_TCP_Slave_IP, "E_Modbus_TCP_Slave_IP"),
      GS_OCTETS(TsMask, C(717), Modbus_TCP_Slave_SM, "E_Modbus_TCP_Slave_SM"),
      GS_GATEWAY(TsGateway, C(718), Modbus_TCP_Slave_GAT, "E_Modbus_TCP_Slave_GAT", key::Modbus_TCP_Slave_EN_GAT,
                 "CB_Modbus_TCP_Slave_EN_GAT"),
      one(RowId::TsReadIr, K::Tick, C(969), key::Modbus_TCP_Slave_READ_INPUT_REG, "CB_Modbus_TCP_Slave_Read_IR"),
      one(RowId::TsSwap, K::Tick, C(1828), key::Modbus_TCP_Slave_SWAPBYTES, "CB_Modbus_TCP_SLave_SwapBytes"),
      // EtherNet/IP.
      GS_OCTETS(EipIp, C(881), EtherNetIP_IP, "E_EIP_IP"),
      GS_OCTETS(EipMask, C(882), EtherNetIP_SM, "E_EIP_SM"),
      GS_GATEWAY(EipGateway, C(883), EtherNetIP_GAT, "E_EIP_GAT", key::EtherNetIP_EN_GAT, "CB_EIP_EN_GAT"),
      one(RowId::EipPort, K::ReadOnly, C(884), key::EtherNetIP_PORT, "E_EIP_PORT"),
      // SNMP group of product 20 (no "Hex").
      GS_OCTETS(SnIp, C(918), SNMP_IP, "E_SNMP_IP"),
      GS_OCTETS(SnMask, C(919), SNMP_SM, "E_SNMP_SM"),
      GS_GATEWAY(SnGateway, C(920), SNMP_GAT, "E_SNMP_GAT", key::SNMP_EN_GAT, "CB_SNMP_EN_GAT"),
      one(RowId::SnName, K::Edit, C(864), key::SNMP_Name_of_Station, "E_SNMP_Name_Of_Station"),
      one(RowId::SnContact, K::Edit, C(964), key::SNMP_Contact, "E_SNMP_Contact"),
      one(RowId::SnLocation, K::Edit, C(965), key::SNMP_Location, "E_SNMP_Location"),
      one(RowId::SnVersion, K::Combo, C(980), kSnmpVersion, "CB_SNMP_Version", A::Version),
      one(RowId::SnUser, K::Edit, C(984), key::SNMP_VER3_USER, "E_SNMP_User", A::Version3),
      one(RowId::SnSecurity, K::Combo, C(985), key::SNMP_VER3_SECURITY_LEVEL, "CB_SNMP_Secure_Lev", A::Version3),
      one(RowId::SnAuthority, K::Edit, C(986), key::SNMP_VER3_AUTHORITY, "E_SNMP_Auth_Pass", A::Auth),
      one(RowId::SnAuthMode, K::Combo, C(987), key::SNMP_VER3_AUTHORITY_MODE, "CB_SNMP_Auth_Mode", A::Auth),
      one(RowId::SnPrivacy, K::Privacy, C(988), key::SNMP_VER3_PRIVACY, "E_SNMP_Priv_Pass", A::Priv),
      one(RowId::SnPrivMode, K::Combo, C(989), key::SNMP_VER3_PRIVACY_MODE, "CB_SNMP_Priv_Mode", A::Priv),
      // DMX.
      one(RowId::DmxType, K::Combo, C(950), key::DMX_TYPE, "CB_DMX_DMX"),
      one(RowId::DmxChannels, K::Edit, C(938), kDmxChannels, "E_DMX_Num_Channel"),
      // Ethernet.
      GS_OCTETS(EthIp, C(1806), Ethernet_IP, "E_Ethernet_IP"),
      GS_OCTETS(EthMask, C(1807), Ethernet_SM, "E_Ethernet_SM"),
      GS_GATEWAY(EthGateway, C(1808), Ethernet_GAT, "E_Ethernet_GAT", key::Ethernet_EN_GAT, "CB_Ethernet_EN_GAT"),
      one(RowId::EthTcpPort, K::Edit, C(1809), key::Ethernet_TCP_Port, "E_Ethernet_TCP_Port"),
      one(RowId::EthUdpPort, K::Edit, C(1810), key::Ethernet_UDP_Port, "E_Ethernet_UDP_Port"),
  };
}

#undef GS_OCTETS
#undef GS_GATEWAY

const std::vector<RowDef>& rows_table() {
  // A function-local static, so the table is built and checked on the first call only. If the
  // check throws, the initialization is not completed, and the next call rebuilds the table and
  // throws again.
  static const std::vector<RowDef> rows = [] {
    // Row i must carry id i. If two rows were swapped, the check fails at the first of them. This
    // check also lets row_def index the vector directly by the enum value.
    auto r = build_rows();
    // Indexed by RowId: the table lists every row once, in the order of the enumeration.
    for (std::size_t i = 0; i < r.size(); ++i)
      if (static_cast<std::size_t>(r[i].id) != i) throw std::logic_error("row table out of order");
    return r;
  }();
  return rows;
}

// The checks run in order. Cascade comes first, so the SNMP Privacy row, despite its table caption
// 1800, uses kCascadePitch. The WorkingMode kind comes next. Last, an Edit whose second caption
// has a table index, such as MbNodeState with 147 and 148, takes the two-line pitch; a fixed-text
// second caption never does.
int pitch(const RowDef& row) {
  if (row.cascade != A::None) return kCascadePitch;
  if (row.kind == K::WorkingMode) return kModeRowPitch;
  return row.caption2.index >= 0 && row.kind == K::Edit ? kTwoLinePitch : kRowPitch;
}

// The height ignores the cascade, so a cascade row keeps the normal field height and differs from
// other rows only in its pitch.
int field_height(const RowDef& row) {
  if (row.kind == K::WorkingMode) return kModeRowHeight;
  return row.caption2.index >= 0 && row.kind == K::Edit ? kTwoLineHeight : kFieldHeight;
}

// For products without cascade_follows_map_type, cascade rows are always enabled. Otherwise they
// are enabled only while SNMP_MapType holds position 1, the dynamic map. Any other position, -1
// included, hides every cascade row, the version combo too.
bool cascade_enabled(const ProductParams& product, const Values& values) {
  return !product.cascade_follows_map_type || values.index(key::SNMP_MapType) == 1;
}

// Row tops start at kFirstRowY and never include y, so row positions are relative to the group.
// Each row gets top, bottom = top + field_height, and the next top is top + pitch. For example,
// two plain rows sit at kFirstRowY and kFirstRowY + kRowPitch, and the last bottom is kFirstRowY +
// kRowPitch + kFieldHeight.
GroupPlace place_group(const ProductParams& product, const Values& values, GroupId id, bool expanded, int y) {
  GroupPlace g;
  g.group = id;
  g.y = y;
  g.expanded = expanded;
  int row_y = kFirstRowY;
  // Stays kFirstRowY when no row is admitted, so an expanded empty group is kFirstRowY +
  // kGroupBottomMargin tall.
  int bottom = kFirstRowY;
  for (auto r : group_rows(product, id)) {
    if (!row_allowed(product, values, r)) continue;
    const auto& def = row_def(r);
    g.rows.push_back({r, row_y, row_y + field_height(def)});
    bottom = row_y + field_height(def);
    row_y += pitch(def);
  }
  // Rows are recorded even when the group is collapsed; only the height reflects the collapsed
  // state, and WindowLayout::shows skips such rows.
  g.height = expanded ? bottom + kGroupBottomMargin : kCollapsedHeight;
  return g;
}

}  // namespace

// Throws std::invalid_argument for an id absent from kGroups, such as GroupId::None.
const GroupDef& group_def(GroupId id) {
  for (const auto& g : kGroups)
    if (g.id == id) return g;
  throw std::invalid_argument("no such group");
}

Caption group_title(const ProductParams& product, GroupId id) {
  // The Address group of an SNMP product takes caption 863 instead of 88.
  if (id == GroupId::Address && product.snmp_product()) return C(863);
  return group_def(id).title;
}

// Address always comes first, followed by at most the product's own group. The result is never
// empty, which compute_layout relies on when it calls back().
std::vector<GroupId> product_groups(const ProductParams& product) {
  std::vector<GroupId> out{GroupId::Address};
  if (product.group != GroupId::None) out.push_back(product.group);
  return out;
}

// The Address group always starts with Ip, Mask and Gateway, then appends the product's
// address_rows. Any other group yields the product's group_rows only if it is the product's group,
// and an empty list otherwise.
std::vector<RowId> group_rows(const ProductParams& product, GroupId id) {
  if (id == GroupId::Address) {
    std::vector<RowId> out{RowId::Ip, RowId::Mask, RowId::Gateway};
    out.insert(out.end(), product.address_rows.begin(), product.address_rows.end());
    return out;
  }
  return id == product.group ? product.group_rows : std::vector<RowId>{};
}

// Indexes the checked table by enum value. at() throws std::out_of_range for an id past the
// table's end.
const RowDef& row_def(RowId id) { return rows_table().at(static_cast<std::size_t>(id)); }

Caption row_caption(const ProductParams& product, RowId id) {
  // On SNMP products the StationName row shows caption 864, the same caption as the SnName row.
  if (id == RowId::StationName && product.snmp_product()) return C(864);
  return row_def(id).caption;
}

// A row with no cascade is always allowed. Every other row first needs cascade_enabled. Version 3
// means SNMP_VERSION at position 2. For example, with version 3 and level 1, the user, security,
// authority and auth-mode rows appear, while the privacy rows need level 2. A level of -1 (nothing
// chosen) also passes the "not 0" test for Auth.
bool row_allowed(const ProductParams& product, const Values& values, RowId id) {
  const auto cascade = row_def(id).cascade;
  if (cascade == A::None) return true;
  if (!cascade_enabled(product, values)) return false;
  const bool v3 = values.index(kSnmpVersion) == 2;
  const int level = values.index(key::SNMP_VER3_SECURITY_LEVEL);
  switch (cascade) {
    case A::None:
    case A::Version: return true;
    case A::Version3: return v3;
    case A::Auth: return v3 && level != 0;
    case A::Priv: return v3 && level == 2;
  }
  // Reached only for a Cascade value outside the enumerators handled above.
  return false;
}

// Shown only on SNMP products, only while the Privacy row itself is allowed, and only when the
// privacy mode holds position 1, AES in lists::privacy_mode.
bool hex_shown(const ProductParams& product, const Values& values) {
  return product.snmp_product() && row_allowed(product, values, RowId::SnmpPrivacy) &&
         values.index(key::SNMP_VER3_PRIVACY_MODE) == 1;
}

int privacy_max_length(const ProductParams& product, const Values& values) {
  // The limit is doubled only while Hex is both shown and ticked. For example, a limit of 16
  // becomes 32. A tick left set after switching to DES no longer doubles it.
  const bool hex = hex_shown(product, values) && values.flag(key::SNMP_VER3_PRIVACY_HEX);
  return hex ? 2 * product.privacy_limit : product.privacy_limit;
}

// The first group starts at kFirstGroupY, and each later group starts at the previous y + height +
// kGroupGap. Address uses state.address_expanded, and the product's other group uses
// state.second_expanded.
WindowLayout compute_layout(const ProductParams& product, const Values& values, const GroupState& state) {
  WindowLayout layout;
  int y = kFirstGroupY;
  for (auto id : product_groups(product)) {
    const bool expanded = id == GroupId::Address ? state.address_expanded : state.second_expanded;
    layout.groups.push_back(place_group(product, values, id, expanded, y));
    y = layout.groups.back().y + layout.groups.back().height + kGroupGap;
  }
  // back() is valid because product_groups always contains Address.
  const auto& last = layout.groups.back();
  const int bottom = last.y + last.height;
  // The buttons and the client height are both measured from the last group's bottom, so
  // collapsing a group moves both.
  layout.buttons_y = bottom + kButtonsGap;
  layout.client_height = bottom + kClientBelowLastGroup;
  return layout;
}

// Returns a pointer into groups, which becomes invalid when the layout is destroyed or groups
// reallocates. Returns nullptr for a group the product does not have.
const GroupPlace* WindowLayout::group(GroupId id) const {
  for (const auto& g : groups)
    if (g.group == id) return &g;
  return nullptr;
}

// Only rows of expanded groups count. A collapsed group still lists its rows but is skipped here,
// and rows that row_allowed rejected are never listed.
bool WindowLayout::shows(RowId row) const {
  for (const auto& g : groups)
    if (g.expanded)
      for (const auto& r : g.rows)
        if (r.row == row) return true;
  return false;
}

}  // namespace gs::params
