#pragma once
// The CAN frame family (DeviceType 0 and 27: PROFINET / CAN; 15: CAN / SNMP; 34: CAN / SNMP
// Agent). bank1.bin: the general block, followed on 15 and 34 by the SNMP read and write tables
// (26624 bytes); bank2.bin: the Frame_Table, 32 bytes per frame; bank3.bin (0 only): the second
// general block for the product's second processor.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/image/families.h"
#include "core/image/layout.h"

namespace gs::image {

class BuildContext;

// Frame_Table record (32 bytes).
namespace frame_rec {
using K = FieldKind;
inline constexpr FieldDef Cob_Id{0, 4, K::Number, "Cob-ID"};  // bit 31: 29-bit identifier
// The identifier as the frame's type allows it, before bit 31 marks a 29-bit one.
inline constexpr FieldDef Cob_Id_11_Bit{0, 4, K::Number, "Cob-ID", 0, 1, 0x7FF};
inline constexpr FieldDef Cob_Id_29_Bit{0, 4, K::Number, "Cob-ID", 0, 1, 0x1FFFFFFF};
inline constexpr FieldDef Timer_Send{4, 4, K::Number, "timer send (ms)"};
inline constexpr FieldDef TimeOut{8, 4, K::Number, "time-out (ms)"};
inline constexpr FieldDef Byte_12{12, 1, K::Number, ""};
inline constexpr FieldDef Direction{13, 1, K::Number, "direction"};           // 0 receive, 1 send
inline constexpr FieldDef Dimension{14, 1, K::Number, "dimension", 0, 1, 8};  // data bytes: 8 positions
inline constexpr FieldDef Byte_15{15, 1, K::Number, ""};
inline constexpr FieldDef Positions{16, 2, K::Number, "positions of data bytes 1 to 8", 0xFFFF, 8};

inline constexpr std::uint32_t Extended_Id_Bit = 0x80000000u;
inline constexpr std::uint16_t No_Position = 0xFFFF;
}  // namespace frame_rec

// CAN bit rate of a CAN_BAUDRATE index (0 .. 8; any other index is 1000000).
std::uint32_t can_bit_rate(std::int32_t index);

void build_can_family(BuildContext& ctx);
std::vector<BankSection> can_bank_sections(int device_type, std::string_view file_name);
std::string_view can_field_name(int device_type, std::size_t offset);

}  // namespace gs::image
