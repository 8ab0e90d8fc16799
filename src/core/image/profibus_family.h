#pragma once
// The PROFIBUS slave products. Both have no mapping table: bank.bin is one 2048-byte block built
// from ParGen.xml alone, and every setting has its default, so nothing in a project stops the
// build.
//   DeviceType 3  (PROFINET / PROFIBUS slave): the PROFIBUS_Block, a layout of its own (below),
//                 written from the type-3 block buffer.
//   DeviceType 23 (PROFIBUS slave / SNMP agent): the general block with the PROFIBUS settings.
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/image/families.h"
#include "core/image/layout.h"

namespace gs::image {

class BuildContext;

// PROFIBUS_Block (product 3): the fields and their reset values (ParGen.xml missing); every other
// byte is 0.
namespace pb_block {
using K = FieldKind;
inline constexpr FieldDef Bitrate{0, 4, K::Number, "PROFIBUS bit rate (bit/s)", 125000};
inline constexpr FieldDef Bitrate_2{4, 4, K::Number, "PROFIBUS bit rate (copy)", 125000};
inline constexpr FieldDef Baud{8, 4, K::Number, "serial baud rate", 9600};
inline constexpr FieldDef IP_Address{40, 4, K::Ip, "IP address"};
inline constexpr FieldDef Subnet_Mask{44, 4, K::Ip, "subnet mask"};
inline constexpr FieldDef Default_Gateway{48, 4, K::Ip, "default gateway"};
inline constexpr FieldDef Port_1{52, 2, K::Number, "first service port", 10000};
inline constexpr FieldDef Port_2{54, 2, K::Number, "second service port", 10001};
inline constexpr FieldDef Port_3{56, 2, K::Number, "third service port", 10001};
inline constexpr FieldDef Address{58, 1, K::Number, "PROFIBUS address"};
inline constexpr FieldDef Mode{59, 1, K::Number, "mode byte", 0xC0};
inline constexpr FieldDef Baud_Copy{60, 4, K::Number, "serial baud rate (copy)", 9600};
inline constexpr FieldDef Word_64{64, 4, K::Number, "", 2};
inline constexpr FieldDef Flags{80, 4, K::Number, "flags (0x20; 0x40 reset data)", 0x20};
inline constexpr FieldDef Station_Name{344, 16, K::Text, "station name"};
inline constexpr FieldDef Input_Size{368, 4, K::Number, "PROFIBUS input bytes"};
inline constexpr FieldDef Output_Size{372, 4, K::Number, "PROFIBUS output bytes"};

inline constexpr std::uint32_t Flag_Always = 0x20;
inline constexpr std::uint32_t Flag_Reset_Data = 0x40;  // PROFIBUS_SLAVE_RESET_DATA "1"
}  // namespace pb_block

// Product 23's PROFIBUS address: byte 129 of the general block.
inline constexpr FieldDef PROFIBUS_Address_23{129, 1, FieldKind::Number, "PROFIBUS address"};

void build_profibus_slave_family(BuildContext& ctx);
void build_profibus_slave_snmp_family(BuildContext& ctx);
std::vector<BankSection> profibus_bank_sections(int device_type, std::string_view file_name);
std::string_view profibus_field_name(int device_type, std::size_t offset);

}  // namespace gs::image
