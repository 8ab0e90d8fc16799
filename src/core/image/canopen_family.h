#pragma once
// The CANopen manager family (DeviceType 8 and 24: PROFINET / CANopen, 8 with a second processor;
// 33: CANopen / SNMP agent). bank1.bin: the general block, then on 8 and 33 the node-guarding
// table, then on 33 the SNMP read and write tables; bank2.bin: the six object tables (SDO server
// read and write, SDO client read and write, receive and transmit PDO), always in full; on 8
// bank3.bin: the second general block and bank4.bin: the six tables, then the node table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/image/families.h"
#include "core/image/layout.h"

namespace gs::image {

class BuildContext;

// Object record (32 bytes) of the six tables.
namespace object_rec {
using K = FieldKind;
inline constexpr FieldDef Cob_Id{0, 4, K::Number, "COB-ID"};
inline constexpr FieldDef Index{4, 2, K::Number, "object index"};
inline constexpr FieldDef Sub_Index{6, 1, K::Number, "sub-index"};
inline constexpr FieldDef Device_Id{7, 1, K::Number, "remote node ID"};
inline constexpr FieldDef Time{8, 4, K::Number, "poll time, time-out or send time (ms)"};
inline constexpr FieldDef Positions{12, 2, K::Number, "positions of CAN bytes 1 to 8", 0xFFFF, 8};
inline constexpr FieldDef Size{28, 1, K::Number, "bytes (NByte or Dimension)"};
inline constexpr FieldDef Direction{29, 1, K::Number, "direction (0 read, 1 write, 3 write on change)"};
inline constexpr std::size_t Record_Size = 32;
}  // namespace object_rec

// Node-guarding entry (4 bytes).
namespace node_rec {
using K = FieldKind;
inline constexpr FieldDef Guard_Time{0, 2, K::Number, "guard time (ms)"};
inline constexpr FieldDef Node_Id{2, 1, K::Number, "node ID"};
inline constexpr FieldDef Life_Time_Factor{3, 1, K::Number, "life time factor"};
inline constexpr std::size_t Record_Size = 4;
inline constexpr std::size_t Capacity = 128;
}  // namespace node_rec

// The six object tables in bank order, with their record capacities.
inline constexpr std::array<std::size_t, 6> kCanopenTableRecords = {512, 512, 256, 256, 128, 128};
inline constexpr std::size_t Canopen_Tables_Size = 57344;
inline constexpr std::size_t Canopen_Node_Table_Size = node_rec::Capacity * node_rec::Record_Size;

void build_canopen_family(BuildContext& ctx);
std::vector<BankSection> canopen_bank_sections(int device_type, std::string_view file_name);
std::string_view canopen_field_name(int device_type, std::size_t offset);

}  // namespace gs::image
