#pragma once
// The parameter-group families: J1939 (DeviceType 6 and 14: PROFINET / J1939; 32: J1939 / SNMP
// Agent) and NMEA 2000 (7 and 28: PROFINET / NMEA 2000). Both fill the same two tables, with one
// record layout:
//   bank1.bin: the general block, followed on 32 by the SNMP read and write tables (26624 bytes);
//   bank2.bin: PGN_Receive_Table then PGN_Send_Table, 512 records of 32 bytes each, always in full;
//   bank3.bin (6 only): the second general block for the product's second processor.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/image/families.h"
#include "core/image/layout.h"

namespace gs::image {

class BuildContext;

// A record of PGN_Receive_Table and PGN_Send_Table (32 bytes).
namespace pgn_rec {
using K = FieldKind;
// The 29-bit CAN identifier: priority in bits 26..28, data page in bit 24, the PGN in bits 8..24
// (a PGN above 0xFFFF holds the data-page bit itself), the source address in bits 0..7.
inline constexpr FieldDef Identifier{0, 4, K::Number, "CAN identifier"};
inline constexpr FieldDef Send_Period{4, 4, K::Number, "send period (ms)"};
inline constexpr FieldDef TimeOut{8, 4, K::Number, "time-out (ms)"};  // receive: data cleared after it
inline constexpr FieldDef Position{12, 2, K::Number, "position in the exchange area"};
inline constexpr FieldDef Start_Byte{14, 2, K::Number, "start byte"};
inline constexpr FieldDef Byte_Count{16, 2, K::Number, "data bytes"};
inline constexpr FieldDef Multi_Packet{28, 2, K::Number, "multi-packet message"};
inline constexpr FieldDef Flags{30, 1, K::Number, "flags"};

inline constexpr std::uint8_t Flag_Send = 0x01;  // every send record
inline constexpr std::uint8_t Flag_Transport_Protocol = 0x02;
inline constexpr std::uint8_t Flag_Fast_Packet = 0x04;
inline constexpr std::uint8_t Flag_On_Timer = 0x10;
inline constexpr std::uint8_t Flag_On_Data_Change = 0x20;
inline constexpr std::uint8_t Flag_On_Request = 0x40;

// Largest value of each part of the identifier.
inline constexpr std::uint32_t Max_Priority = 7;
inline constexpr std::uint32_t Max_Data_Page = 1;
inline constexpr std::uint32_t Max_PGN = 0x1FFFF;
inline constexpr std::uint32_t Max_Source_Address = 0xFF;
}  // namespace pgn_rec

// The 29-bit identifier of a parameter group, its parts combined bit by bit.
constexpr std::uint32_t pgn_identifier(std::uint32_t priority, std::uint32_t data_page, std::uint32_t pgn,
                                       std::uint32_t source_address) {
  return (priority << 26) | (data_page << 24) | (pgn << 8) | source_address;
}

// CAN bit rate of a J1939_BAUDRATE or NMEA2000_BAUDRATE index (0 .. 8; any other is 250000).
std::uint32_t pgn_bit_rate(std::int32_t index);

// Both tables in full, receive first, appended to `buffer` at `pos`; returns the position after.
std::size_t serialize_pgn_tables(const ParameterImage& image, BankBuffer& buffer, std::size_t pos);

void build_j1939_family(BuildContext& ctx);
void build_nmea2000_family(BuildContext& ctx);
std::vector<BankSection> pgn_bank_sections(int device_type, std::string_view file_name);
std::string_view pgn_field_name(int device_type, std::size_t offset);

}  // namespace gs::image
