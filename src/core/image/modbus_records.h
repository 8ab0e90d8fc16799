#pragma once
// The Modbus access record (32 bytes) that the Modbus master gateways poll their slaves by, shared
// by the Modbus master builder and the Modbus TCP master builder: its layout, the function code a
// row's Type gives, and the writer of one record from a row of an access table.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "core/image/layout.h"
#include "core/image/param_image.h"
#include "core/tables/table_file.h"

namespace gs::image {

class BuildContext;

namespace modbus_rec {
using K = FieldKind;
inline constexpr FieldDef Position{0, 2, K::Number, "position"};  // first byte in the exchange area
inline constexpr FieldDef Bit{2, 2, K::Number, "start bit", 0, 1, 7};
inline constexpr FieldDef PollTime{4, 4, K::Number, "poll time (ms)"};
inline constexpr FieldDef Slave_ID{8, 1, K::Number, "slave ID"};
inline constexpr FieldDef Function{9, 1, K::Number, "Modbus function"};
inline constexpr FieldDef Address{10, 2, K::Number, "first Modbus address"};
inline constexpr FieldDef NPoint{12, 2, K::Number, "number of points"};
inline constexpr FieldDef Reserved_14{14, 10, K::Reserved, "reserved"};  // serial master
// The Modbus TCP master's record puts the server where the serial master's record is reserved.
inline constexpr FieldDef Server_Port{14, 2, K::Number, "TCP port of the server"};
inline constexpr FieldDef Server_Address{16, 4, K::Number, "IP address of the server (last octet first)"};
inline constexpr FieldDef Reserved_20{20, 4, K::Reserved, "reserved"};
inline constexpr FieldDef MaxError{24, 4, K::Number, "maximum errors"};
inline constexpr FieldDef Format_SNMP{28, 1, K::Number, "SNMP format code"};
inline constexpr FieldDef Byte_29{29, 1, K::Number, ""};
inline constexpr FieldDef Data_Size{30, 1, K::Number, "data size (bytes)"};
inline constexpr FieldDef Flags{31, 1, K::Number, "flags"};

inline constexpr std::uint8_t On_Change = 0x01;
inline constexpr std::uint8_t Swap = 0x04;
inline constexpr std::uint8_t Swap_Word = 0x08;
}  // namespace modbus_rec

// The Modbus function of a read row from its Type (trimmed, letter case ignored): "Coil Status" 1,
// "Input Status" 2, "Holding Register" 3, anything else 4.
std::uint8_t modbus_read_function(std::string_view type);
// The function of a write row: "Coil Status" 5 for one point, else 15; any other Type 6 for one
// point, else 16; Force_F16 "Y" (any case) turns 5 into 15 and 6 into 16.
std::uint8_t modbus_write_function(std::string_view type, std::int64_t npoint, bool force_f16);
// The Modbus TCP master's functions, from the Type in capitals and not trimmed. Read: "COIL STATUS"
// 1, "INPUT STATUS" 2, "HOLDING REGISTER" 3, "INPUT REGISTER" 4, any other text 0 (the gateway
// skips it). Write: "COIL STATUS" 5 for one point, else 15; "HOLDING REGISTER" 6 for one point,
// else 16; any other text 0.
std::uint8_t modbus_tcp_read_function(std::string_view type);
std::uint8_t modbus_tcp_write_function(std::string_view type, std::int64_t npoint);
// Functions that move bits (coils and inputs): the record's start bit and a size in bytes of bits.
bool modbus_bit_function(std::uint8_t function);
// The record's data size: (NPoint + 7) div 8 bytes of bits, else two bytes per register of the
// low 8 bits of NPoint, kept to 8 bits.
std::uint8_t modbus_data_size(std::uint8_t function, std::int64_t npoint);

// The two masters whose access tables give these records.
enum class ModbusMaster { Serial, Tcp };

// Which page of an access table a row comes from, for the record and the messages.
struct AccessRowPlace {
  std::string_view file;     // "ModbusM_SetAccess.xml"
  std::string_view section;  // "Modbus_Read", "Modbus_Write"
  std::size_t row;           // from 1 within the section
  bool write;                // a row of the write page
  ModbusMaster master = ModbusMaster::Serial;
};

// One access record from a row. Slave_ID, Address, NPoint, Position, PollTime, MaxError and, where
// the function uses it, Bit are converted strictly (a missing or non-numeric value stops the
// build); a register row's Bit is not read, since the editor does not check it there. Flags are
// set for "Y" in any case; `store_format` puts the Format_SNMP code at offset 28 (the fixed map).
// A Modbus TCP master row also gives the server: IP_Address strictly, each of its four dotted
// parts trimmed and an integer (fewer than three dots or an empty part stops the build; each octet
// keeps its low 8 bits), and Port, 502 when missing or not a number. Its record keeps a register
// row's Bit when that is an integer and 0 otherwise; it has no forced multiple write.
void put_modbus_access_record(BuildContext& ctx, std::span<std::uint8_t> record, const tables::TableRow& row,
                              const AccessRowPlace& place, bool store_format);

}  // namespace gs::image
