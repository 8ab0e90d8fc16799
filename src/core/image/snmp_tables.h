#pragma once
// SNMP_Read_Table and SNMP_Write_Table: the agent's object tables (256 records of 48 bytes each)
// that every SNMP product appends to its first bank. The reader fills them from SNMP_Trap.xml and
// sets the counts and table addresses of the general block; the serializer appends both tables in
// full.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "core/image/layout.h"
#include "core/image/param_image.h"

namespace gs::image {

class BuildContext;

namespace snmp_rec {
using K = FieldKind;
// A byte of the 1024-byte exchange area, and a bit of that byte.
inline constexpr FieldDef Position{0, 2, K::Number, "position", 0, 1, 1023};
inline constexpr FieldDef Bit{2, 2, K::Number, "start bit", 0, 1, 7};
inline constexpr FieldDef NumBits{4, 2, K::Number, "bits"};
inline constexpr FieldDef Conversion{6, 1, K::Number, "conversion"};
inline constexpr FieldDef Flags{7, 1, K::Number, "flags"};
inline constexpr FieldDef Time{8, 4, K::Number, "time (ms)"};
inline constexpr FieldDef Community_Name{12, 16, K::Text, "community"};
inline constexpr FieldDef Description{28, 16, K::Text, "description"};
inline constexpr FieldDef IP_Address{44, 4, K::Number, "IP address"};  // a.b.c.d as a*2^24 + b*2^16 + c*2^8 + d

inline constexpr std::uint8_t On_Change = 0x01;
inline constexpr std::uint8_t On_Command = 0x02;
inline constexpr std::uint8_t On_Timer = 0x04;
inline constexpr std::uint8_t Type_Int = 0x08;
}  // namespace snmp_rec

// Addresses of the two tables in the gateway's memory for a product.
struct SnmpTableAddresses {
  std::uint32_t read;
  std::uint32_t write;
};
SnmpTableAddresses snmp_table_addresses(int device_type);

// The code of a Conversion text (blanks trimmed, upper case): "FLOAT" 1 .. "INT * 10" 10, else 0.
std::uint8_t snmp_conversion_code(std::string_view text);
// Whether the product stores the conversion code (17, 18, 19, 30, 33, 1018).
bool snmp_conversion_stored(int device_type);

// The number a·2^24 + b·2^16 + c·2^8 + d of an object's address a.b.c.d; a part that is not 0 to
// 255 gives 0, and an empty address is 0.0.0.0 (never the previous object's address). `valid`
// tells whether the text was an address.
std::uint32_t snmp_ip_number(std::string_view text, bool& valid);

// Both tables to their empty records (all zero).
void reset_snmp_tables(ParameterImage& image);

// Reads SNMP_Trap.xml (when it exists) into the two tables: every enabled row of SNMP_Trap_Read
// becomes the next read record, every enabled row of SNMP_Trap_Write the next write record.
// Sets the counts (416, 420) and the table addresses (424, 428) of the general block. Numbers
// take their defaults (Position 0, Bit 0, NumBits 1, Time 0); nothing here stops the build
// except a file that is not a readable XML document. Rows beyond 256 enabled rows and texts
// longer than their 16-byte fields are cut and reported as warnings.
void read_snmp_trap(BuildContext& ctx, const std::filesystem::path& file);

// Appends the SNMP_Read_Table and then the SNMP_Write_Table, 256 records each, at `pos`; returns
// the position after them.
std::size_t serialize_snmp_tables(const ParameterImage& image, BankBuffer& buffer, std::size_t pos);

constexpr std::size_t SNMP_Tables_Size = 2 * SNMP_Table_Capacity * SNMP_Record_Size;  // 24576 bytes

}  // namespace gs::image
