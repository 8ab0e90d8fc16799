#pragma once
// The DMX / PROFINET products (DeviceType 22 and 29) and the Ethernet / PROFINET product (31).
// Neither uses the general block: each fills a 2048-byte block of its own, sealed with the
// Block_Checksum in its last four bytes. Every setting has its default, so nothing in a project
// stops their build (a DMX_Default_Values.xml that is not a readable XML document aside).
//   22  bank.bin    DMX_Block (2048), then the 512 default levels: 2560 bytes
//   29  bank1.bin   DMX_Block (2048); bank2.bin the 512 default levels
//   31  bank.bin    Ethernet_Block (2048)
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/image/families.h"
#include "core/image/layout.h"

namespace gs::image {

class BuildContext;

// One default level per DMX channel: byte i is channel i + 1.
inline constexpr std::size_t Dmx_Channel_Count = 512;

// DMX_Block: the fields the build sets, with their reset values (ParGen.xml missing). Offsets 0
// to 127 follow the general block's layout.
namespace dmx_block {
using K = FieldKind;
inline constexpr FieldDef Bitrate{0, 4, K::Number, "field-bus bit rate (bit/s)", 125000};
inline constexpr FieldDef Baud{12, 4, K::Number, "serial baud rate", 9600};
inline constexpr FieldDef Data_Bits{16, 2, K::Number, "serial data bits", 8};
inline constexpr FieldDef IP_Address{40, 4, K::Ip, "IP address", 0xCD02A8C0};  // 192.168.2.205
inline constexpr FieldDef Subnet_Mask{44, 4, K::Ip, "subnet mask", 0x00FFFFFF};
inline constexpr FieldDef Default_Gateway{48, 4, K::Ip, "default gateway", 0xFFFFFFFF};
inline constexpr FieldDef Port_1{52, 2, K::Number, "first service port", 5000};
inline constexpr FieldDef Port_2{54, 2, K::Number, "second service port", 10001};
inline constexpr FieldDef Port_3{56, 2, K::Number, "third service port", 10001};
inline constexpr FieldDef Baud_Copy{60, 4, K::Number, "serial baud rate (copy)", 9600};
inline constexpr FieldDef Data_Bits_Copy{64, 2, K::Number, "serial data bits (copy)", 8};
inline constexpr FieldDef Station_Name{80, 16, K::Text, "station name"};
inline constexpr FieldDef Mode{96, 1, K::Number, "mode bytes", 0, 4};
inline constexpr FieldDef Input_Size{116, 4, K::Number, "input data area (bytes)"};
inline constexpr FieldDef Output_Size{120, 4, K::Number, "output data area (bytes)"};
inline constexpr FieldDef DMX_Baud{404, 4, K::Number, "DMX baud rate", 38400};
inline constexpr FieldDef Byte_431{431, 1, K::Number, "", 1};
inline constexpr FieldDef Eights{436, 1, K::Number, "", 8, 8};
inline constexpr FieldDef Word_460{460, 2, K::Number, "", 3671};
inline constexpr FieldDef Words_468{468, 2, K::Number, "", 0, 3};  // reset 50000, 50001, 50002; cleared by the build
inline constexpr FieldDef Input_Channels{476, 2, K::Number, "DMX input channels"};
inline constexpr FieldDef Output_Channels{478, 2, K::Number, "DMX output channels"};
inline constexpr FieldDef Levels_Address{480, 4, K::Number, "address of the default levels"};
inline constexpr std::uint32_t kLevelsAddress = 0x68800;
}  // namespace dmx_block

// Ethernet_Block (product 31): the fields, with their reset values (ParGen.xml missing).
namespace eth_block {
using K = FieldKind;
inline constexpr FieldDef Bitrate{0, 4, K::Number, "", 250000};
inline constexpr FieldDef Baud{12, 4, K::Number, "serial baud rate", 9600};
inline constexpr FieldDef IP_Address{40, 4, K::Ip, "IP address", 0xCD02A8C0};  // 192.168.2.205
inline constexpr FieldDef Subnet_Mask{44, 4, K::Ip, "subnet mask", 0x00FFFFFF};
inline constexpr FieldDef Default_Gateway{48, 4, K::Ip, "default gateway", 0xFFFFFFFF};
inline constexpr FieldDef Port_1{52, 2, K::Number, "first service port", 5000};
inline constexpr FieldDef TCP_Port{54, 2, K::Number, "Ethernet TCP port", 10001};
inline constexpr FieldDef Port_3{56, 2, K::Number, "third service port", 10001};
inline constexpr FieldDef Baud_Copy{60, 4, K::Number, "serial baud rate (copy)", 9600};
inline constexpr FieldDef Station_Name{80, 16, K::Text, "station name"};
inline constexpr FieldDef UDP_Port{104, 2, K::Number, "Ethernet UDP port"};
inline constexpr FieldDef Input_Size{116, 4, K::Number, "input data area (PROFINET_NB_OUT)", 1438};
inline constexpr FieldDef Output_Size{120, 4, K::Number, "output data area (PROFINET_NB_IN)", 1438};
inline constexpr FieldDef Ethernet_Address{304, 4, K::Ip, "Ethernet IP address", 0x0A00A8C0};  // 192.168.0.10
inline constexpr FieldDef Ethernet_Mask{308, 4, K::Ip, "Ethernet subnet mask", 0x00FFFFFF};
inline constexpr FieldDef Ethernet_Gateway{312, 4, K::Ip, "Ethernet default gateway", 0xFFFFFFFF};
}  // namespace eth_block

void build_dmx_family(BuildContext& ctx);
void build_ethernet_profinet_family(BuildContext& ctx);
std::vector<BankSection> dmx_ethernet_bank_sections(int device_type, std::string_view file_name);

}  // namespace gs::image
