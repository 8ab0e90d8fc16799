#pragma once
// General_Block: the 2048-byte block of general parameters that opens most banks, described field
// by field (offset, width, kind, shared use, reset default), and its Block_Checksum. The second
// general block of the PROFINET / CAN product shares the layout and has reset defaults of its own.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/image/layout.h"

namespace gs::image {

constexpr std::size_t General_Block_Size = 2048;
constexpr std::size_t Block_Checksum_Offset = 2044;

using Block = std::array<std::uint8_t, General_Block_Size>;

// The fields in serialized order. Unnamed runs hold zeros on every product described so far.
namespace gb {
using K = FieldKind;
inline constexpr FieldDef Fieldbus_Bitrate{0, 4, K::Number, "field-bus bit rate (bit/s)", 125000};
inline constexpr FieldDef Word_4{4, 4, K::Number, ""};
inline constexpr FieldDef Word_8{8, 4, K::Number, ""};
inline constexpr FieldDef Serial_Baud{12, 4, K::Number, "serial baud rate", 9600};
inline constexpr FieldDef Serial_Data_Bits{16, 2, K::Number, "serial data bits", 8};
inline constexpr FieldDef Serial_Parity{18, 2, K::Number, "serial parity code"};
inline constexpr FieldDef Serial_Stop_Bits{20, 4, K::Number, "serial stop bits"};
inline constexpr FieldDef Modbus_Slave_Address{24, 4, K::Number, "Modbus slave address"};
inline constexpr FieldDef Node_Address{28, 4, K::Number, "field-bus node address"};
inline constexpr FieldDef Modbus_Timeout{32, 4, K::Number, "Modbus master response time-out"};
inline constexpr FieldDef Modbus_Poll_Delay{36, 4, K::Number, "Modbus master delay between polls"};
inline constexpr FieldDef IP_Address{40, 4, K::Ip, "IP address"};
inline constexpr FieldDef Subnet_Mask{44, 4, K::Ip, "subnet mask"};
inline constexpr FieldDef Default_Gateway{48, 4, K::Ip, "default gateway"};
inline constexpr FieldDef Service_Port_1{52, 2, K::Number, "first service port", 10000};
inline constexpr FieldDef Service_Port_2{54, 2, K::Number, "second service port", 10001};
inline constexpr FieldDef Service_Port_3{56, 2, K::Number, "third service port", 10001};
inline constexpr FieldDef Word_58{58, 2, K::Number, ""};
inline constexpr FieldDef Serial_Baud_Copy{60, 4, K::Number, "serial baud rate (copy)", 9600};
inline constexpr FieldDef Serial_Data_Bits_Copy{64, 2, K::Number, "serial data bits (copy)", 8};
inline constexpr FieldDef Serial_Parity_Copy{66, 2, K::Number, "serial parity code (copy)"};
inline constexpr FieldDef Serial_Stop_Bits_Copy{68, 4, K::Number, "serial stop bits (copy)"};
inline constexpr FieldDef Word_72{72, 4, K::Number, ""};
inline constexpr FieldDef Word_76{76, 4, K::Number, ""};
inline constexpr FieldDef Station_Name{80, 16, K::Text, "station name"};
inline constexpr FieldDef Mode_96{96, 1, K::Number, "mode byte 96"};
inline constexpr FieldDef Mode_97{97, 1, K::Number, "mode byte 97"};
inline constexpr FieldDef Mode_98{98, 1, K::Number, "mode byte 98"};
inline constexpr FieldDef Mode_99{99, 1, K::Number, "mode byte 99"};
inline constexpr FieldDef Bytes_100{100, 4, K::Bytes, ""};
inline constexpr FieldDef Ethernet_Port{104, 2, K::Number, "port of the Ethernet side"};
inline constexpr FieldDef Word_106{106, 2, K::Number, ""};
inline constexpr FieldDef Word_108{108, 4, K::Number, ""};
inline constexpr FieldDef Frame_Count{112, 4, K::Number, "number of CAN frame records"};
inline constexpr FieldDef Input_Size{116, 4, K::Number, "input data area (bytes)"};
inline constexpr FieldDef Output_Size{120, 4, K::Number, "output data area (bytes)"};
inline constexpr FieldDef Word_124{124, 4, K::Number, ""};
inline constexpr FieldDef Bytes_128{128, 4, K::Bytes, "", 0xFF000000u};  // 0, 0, 0, 255
inline constexpr FieldDef Words_132{132, 4, K::Number, "", 0, 7};
inline constexpr FieldDef Words_160{160, 4, K::Number, "", 0, 3};
inline constexpr FieldDef Words_172{172, 4, K::Number, "", 0, 6};
inline constexpr FieldDef Table_Addresses{196, 4, K::Number, "addresses of the family's tables", 0, 15};
inline constexpr FieldDef Bytes_256{256, 4, K::Bytes, ""};
inline constexpr FieldDef Words_260{260, 4, K::Number, "", 0, 11};
inline constexpr FieldDef IP_Address_2{304, 4, K::Ip, "second IP address"};
inline constexpr FieldDef Subnet_Mask_2{308, 4, K::Ip, "second subnet mask"};
inline constexpr FieldDef Default_Gateway_2{312, 4, K::Ip, "second default gateway"};
inline constexpr FieldDef Word_316{316, 2, K::Number, ""};
inline constexpr FieldDef Word_318{318, 2, K::Number, ""};
inline constexpr FieldDef Words_320{320, 4, K::Number, "", 0, 24};
inline constexpr FieldDef SNMP_Read_Count{416, 4, K::Number, "number of SNMP read objects"};
inline constexpr FieldDef SNMP_Write_Count{420, 4, K::Number, "number of SNMP write objects"};
inline constexpr FieldDef SNMP_Read_Address{424, 4, K::Number, "address of SNMP_Read_Table"};
inline constexpr FieldDef SNMP_Write_Address{428, 4, K::Number, "address of SNMP_Write_Table"};
inline constexpr FieldDef SNMP_Flags{432, 4, K::Number, "SNMP agent flags"};
inline constexpr FieldDef Word_436{436, 4, K::Number, ""};
inline constexpr FieldDef Text_440{440, 16, K::Text, "text 440"};
inline constexpr FieldDef Text_456{456, 16, K::Text, "text 456"};
inline constexpr FieldDef Text_472{472, 16, K::Text, "text 472"};
inline constexpr FieldDef Text_488{488, 20, K::Text, "text 488"};
inline constexpr FieldDef Text_508{508, 16, K::Text, "text 508"};
inline constexpr FieldDef Text_524{524, 16, K::Text, "text or bytes 524"};
inline constexpr FieldDef Text_540{540, 16, K::Text, "text 540"};
inline constexpr FieldDef Words_556{556, 4, K::Number, "", 0, 14};
inline constexpr FieldDef Bytes_612{612, 4, K::Bytes, ""};
inline constexpr FieldDef Word_616{616, 2, K::Number, ""};
inline constexpr FieldDef Word_618{618, 2, K::Number, ""};
inline constexpr FieldDef Words_620{620, 4, K::Number, "", 0, 12};
inline constexpr FieldDef Word_668{668, 2, K::Number, ""};
inline constexpr FieldDef Word_670{670, 2, K::Number, ""};
inline constexpr FieldDef Reserved_672{672, 1240, K::Reserved, "reserved"};
inline constexpr FieldDef Bytes_1912{1912, 128, K::Bytes, ""};
inline constexpr FieldDef Word_2040{2040, 4, K::Number, ""};
inline constexpr FieldDef Checksum{2044, 4, K::Number, "Block_Checksum"};
}  // namespace gb

// Every field of the block in serialized order, the checksum last; the fields cover the 2048
// bytes without gap or overlap.
std::span<const FieldDef> general_block_layout();

// The field that starts at `offset`, or nullptr.
const FieldDef* general_block_field_at(std::size_t offset);

// Reset of every build: every field to its default of the table.
void reset_general_block(Block& block);

// Reset of the second general block (bank3.bin of the PROFINET / CAN product): bit rates at 0 and
// 4 = 250000, 12 = 9600, 40 = 192.168.2.205, 44 = 255.255.255.0, 48 = 255.255.255.255, ports
// 10000 / 10001 / 10001, bytes 436 to 443 = 8, everything else 0.
void reset_second_general_block(Block& block);

// The listing layout of a 2048-byte block of a product's own (PROFIBUS, DMX, Ethernet): the given
// fields in offset order, the runs between them as unnamed byte fields and the checksum last, so
// that the fields cover the block without gap. Throws std::logic_error for overlapping fields.
std::vector<FieldDef> complete_block_layout(std::vector<FieldDef> fields);

// Block_Checksum: the unsigned 32-bit sum of bytes 0 to 2043 of a 2048-byte block.
std::uint32_t Block_Checksum(std::span<const std::uint8_t> block);
// Stores the checksum of bytes 0 to 2043 at 2044, little-endian.
void seal_block(Block& block);

}  // namespace gs::image
