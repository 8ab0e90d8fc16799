#pragma once
// The communication window as data: its group boxes, the rows of fields inside them, and the
// stacking rule that places the groups and sizes the window. The window applies the result; the
// tests read it without a window.
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/params/keys.h"

namespace gs::params {

struct ProductParams;
class Values;

enum class GroupId {
  Address,  // GB_PROFINET, first on every product
  CAN,
  DNET_Master,
  DNET_Slave,
  PROFIBUS_Slave,
  Modbus_Master,
  Modbus_Slave,
  J1939,
  NMEA2000,
  CANopen,
  Serial,
  MBus,
  Modbus_TCP_Master,
  Modbus_TCP_Slave,
  EtherNetIP,
  SNMP,
  DMX,
  Ethernet,
  None,  // product 2004: only the address group
};

struct GroupDef {
  GroupId id;
  std::string_view name;  // control name, e.g. "GB_CAN"
  Caption title;
};
const GroupDef& group_def(GroupId id);
// Title of a group on a product: the address group is " SNMP " on the SNMP products.
Caption group_title(const ProductParams& product, GroupId id);

// The rows a group can hold. Each row is one line of the window.
enum class RowId {
  // Address group.
  Ip,
  Mask,
  Gateway,
  TunnelPort,
  FixedPort,
  SendBack,
  ReplyTunnel,
  StationName,
  Contact,
  Location,
  WorkingMode,
  AuxIntDim,
  NbIn,
  NbOut,
  NbInModbusMaster,
  NbOutModbusMaster,
  NbInModbusSlave,
  NbOutModbusSlave,
  NbInTcpMaster,
  NbOutTcpMaster,
  NbInTcpSlave,
  NbOutTcpSlave,
  AutoCalc,
  Diagnostic,
  ModbusPolls,
  CanopenCmd,
  MapType,
  SnmpVersion,
  SnmpUser,
  SnmpSecurity,
  SnmpAuthority,
  SnmpAuthMode,
  SnmpPrivacy,
  SnmpPrivMode,
  // Field-bus groups.
  CanBaud,
  DnetmId,
  DnetmBaud,
  DnetsId,
  DnetsBaud,
  DnetsNbIn,
  DnetsNbOut,
  PbId,
  PbBaud,
  PbNbIn,
  PbNbOut,
  PbReset,
  MmSerial,
  MmBaud,
  MmParity,
  MmStop,
  MmTimeout,
  MmIdle,
  MmEnPoll,
  MmClear,
  MsSerial,
  MsBaud,
  MsParity,
  MsStop,
  MsId,
  MsReadIr,
  MsSwap,
  JBaud,
  JTimeout,
  JPeer,
  JId,
  JNotStd,
  NBaud,
  NTimeout,
  NPeer,
  CoId,
  CoBaud,
  CoSetOp,
  CoNetStart,
  CoSdo,
  CoSync,
  CoRestart,
  CoResetData,
  CoTsdo,
  CoTsdoIn,
  CoTsdoOut,
  CoHeartbeat,
  SerSerial,
  SerBaud,
  SerParity,
  SerDataBits,
  MbBaud,
  MbParity,
  MbDelay,
  MbNodeState,
  TmIp,
  TmMask,
  TmGateway,
  TmTimeout,
  TmCyclic,
  TsPort,
  TsIp,
  TsMask,
  TsGateway,
  TsReadIr,
  TsSwap,
  EipIp,
  EipMask,
  EipGateway,
  EipPort,
  SnIp,
  SnMask,
  SnGateway,
  SnName,
  SnContact,
  SnLocation,
  SnVersion,
  SnUser,
  SnSecurity,
  SnAuthority,
  SnAuthMode,
  SnPrivacy,
  SnPrivMode,
  DmxType,
  DmxChannels,
  EthIp,
  EthMask,
  EthGateway,
  EthTcpPort,
  EthUdpPort,
};

enum class RowKind {
  Octets,       // label + four octet fields
  Gateway,      // "GATEWAY" tick box (keys[4]) + four octet fields (keys[0..3])
  Edit,         // label + edit field
  ReadOnly,     // label + a field showing a constant
  Combo,        // label + list
  Tick,         // tick box alone
  TickEdit,     // tick box (keys[0]) + edit field (keys[1])
  WorkingMode,  // label + the two mode buttons (keys[0]: "1" = Single Slave Mode)
  Privacy,      // label + pass-phrase field (keys[0]) + "Hex" tick box (keys[1], may be absent)
};

// Which SNMP choices a row of the version cascade needs.
enum class Cascade {
  None,      // not part of the cascade
  Version,   // "Version": the head of the cascade
  Version3,  // needs version "3"
  Auth,      // needs version "3" and a security level other than "NoAuth NoPriv"
  Priv,      // needs version "3" and "Auth Priv"
};

struct RowDef {
  RowId id;
  RowKind kind;
  Caption caption;                           // label or tick-box text
  Caption caption2;                          // second line of a two-line label; "Hex"; "Normal Mode"
  Caption caption3;                          // "Single Slave Mode"
  std::array<std::string_view, 5> keys;      // model keys of the row's fields
  std::array<std::string_view, 5> controls;  // the fields' control names, parallel to keys
  Cascade cascade = Cascade::None;
  bool dot_blocked = false;  // "." never entered (triggered-SDO addresses)
};
const RowDef& row_def(RowId id);
// The groups of a product, address group first.
std::vector<GroupId> product_groups(const ProductParams& product);
// Every row a group can show on a product, in order (the cascade rows included).
std::vector<RowId> group_rows(const ProductParams& product, GroupId id);
// Label of a row on a product: the station name is "SNMP Name of Station" on the SNMP products.
Caption row_caption(const ProductParams& product, RowId id);
// Whether the SNMP choices let a row of the version cascade show (always true for other rows).
bool row_allowed(const ProductParams& product, const Values& values, RowId id);

// Pixel rules of the window.
inline constexpr int kClientWidth = 312;
inline constexpr int kGroupX = 8;
inline constexpr int kGroupWidth = kClientWidth - 2 * kGroupX;
inline constexpr int kFirstGroupY = 70;
inline constexpr int kGroupGap = 6;
inline constexpr int kCollapsedHeight = 26;
inline constexpr int kGroupBottomMargin = 15;
inline constexpr int kButtonsGap = 13;
inline constexpr int kClientBelowLastGroup = 54;
inline constexpr int kToggleX = 280;  // Collapse / Expand buttons inside the group
inline constexpr int kToggleY = 10;
inline constexpr int kFirstRowY = 22;  // top of the first row inside an expanded group
inline constexpr int kRowPitch = 28;
inline constexpr int kCascadePitch = 34;
inline constexpr int kTwoLinePitch = 36;
inline constexpr int kFieldHeight = 21;
inline constexpr int kTwoLineHeight = 28;
inline constexpr int kModeRowPitch = 44;  // "Working Mode" over its two buttons
inline constexpr int kModeRowHeight = 38;

struct RowPlace {
  RowId row;
  int y;       // top, inside the group
  int bottom;  // bottom of its fields
};

struct GroupPlace {
  GroupId group;
  int x = kGroupX;
  int y = 0;
  int width = kGroupWidth;
  int height = 0;
  bool expanded = true;
  std::vector<RowPlace> rows;  // visible rows (also while collapsed: where they are when expanded)
};

struct WindowLayout {
  std::vector<GroupPlace> groups;  // address group first
  int buttons_y = 0;
  int client_width = kClientWidth;
  int client_height = 0;

  const GroupPlace* group(GroupId id) const;
  bool shows(RowId row) const;  // visible in an expanded group
};

// Which groups are expanded; every group starts expanded and stays as the user left it.
struct GroupState {
  bool address_expanded = true;
  bool second_expanded = true;
};

// The rows of the version cascade that the SNMP choices allow, and the rest of the stacking rule.
WindowLayout compute_layout(const ProductParams& product, const Values& values, const GroupState& state = {});

// Whether the "Hex" box is shown: a product whose privacy field has one, with "AES" chosen.
bool hex_shown(const ProductParams& product, const Values& values);
// Length limit of the privacy pass-phrase field for the current choices (0 on products without it).
int privacy_max_length(const ProductParams& product, const Values& values);

}  // namespace gs::params
