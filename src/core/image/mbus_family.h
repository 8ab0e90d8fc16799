#pragma once
// The M-Bus family (DeviceType 10: PROFINET / M-Bus; 21: M-Bus master / SNMP agent). These
// products have blocks of their own instead of the general block:
//   bank.bin   MBus_General_Block (2048), the byte 0xC0, the network image (offsets from bank.bin's start)
//   bank1.bin  MBus_Second_Block (2048)
//   bank2.bin  the byte 0xC0, the same network image (offsets from bank2.bin's start)
//   bank3.bin  21: the SNMP objects of the network, 48 bytes each; 10: empty
// The network image: header (offset of the node table, offset of the parameter section), one
// 23-byte record per node, one 26-byte record per variable, the VIF texts (last character first),
// and, when ParGen.xml exists, the 26-byte parameter section.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/image/families.h"
#include "core/image/layout.h"

namespace gs::image {

class BuildContext;

// Node record (23 bytes). The address is stored most significant byte first.
namespace mbus_node {
using K = FieldKind;
inline constexpr FieldDef ID_Type{0, 1, K::Number, "address kind (0 primary, 1 secondary)"};
inline constexpr std::size_t ID_Offset = 1;  // 4 bytes, big-endian
inline constexpr FieldDef Var_Count{5, 2, K::Number, "variable records"};
inline constexpr FieldDef Add{7, 4, K::Number, "offset of the first variable record"};
inline constexpr FieldDef SND_NKE{11, 1, K::Number, "send SND_NKE"};
inline constexpr FieldDef Reset_App{12, 1, K::Number, "send application reset"};
inline constexpr FieldDef Node_State{13, 1, K::Number, "node state"};
inline constexpr FieldDef Add_NS{14, 2, K::Number, "exchange address of the node state"};
inline constexpr FieldDef Ident_Num{16, 1, K::Number, "identification number"};
inline constexpr FieldDef Add_IN{17, 2, K::Number, "exchange address of the identification number"};
inline constexpr FieldDef BCDtoINT_IN{19, 1, K::Number, "identification number from BCD"};
inline constexpr FieldDef Swap_IN{20, 1, K::Number, "identification number swap"};
inline constexpr FieldDef Var_Type{21, 1, K::Number, "variable list type"};
inline constexpr FieldDef Cut_After{22, 1, K::Number, "frames read before the cut"};
inline constexpr std::size_t Size = 23;
}  // namespace mbus_node

// Variable record (26 bytes).
namespace mbus_var {
using K = FieldKind;
inline constexpr FieldDef Type_Of_Data{0, 1, K::Number, "type of data"};
inline constexpr FieldDef Function_Field{1, 1, K::Number, "function field code"};
inline constexpr FieldDef Data_Field{2, 1, K::Number, "data field code"};
inline constexpr FieldDef Address{3, 2, K::Number, "exchange address of the value"};
inline constexpr FieldDef Scale{5, 1, K::Number, "scale byte follows"};
inline constexpr FieldDef Address_After{6, 2, K::Number, "exchange address after the value"};
inline constexpr FieldDef Unita{8, 1, K::Number, "unit"};
inline constexpr FieldDef Storage_Num{9, 4, K::Number, "storage number"};
inline constexpr FieldDef Tarif{13, 4, K::Number, "tariff"};
inline constexpr FieldDef VIFE{17, 1, K::Number, "VIFE"};
inline constexpr FieldDef Options{18, 1, K::Number, "options"};
inline constexpr FieldDef Length{19, 1, K::Number, "length of a variable-length value"};
inline constexpr FieldDef Len_VIF_ASCII{20, 1, K::Number, "characters of the VIF text"};
inline constexpr FieldDef Address_VIF_ASCII{21, 4, K::Number, "offset of the VIF text"};
inline constexpr FieldDef Position{25, 1, K::Number, "record position"};
inline constexpr std::size_t Size = 26;

inline constexpr std::uint8_t Opt_BCDtoINT = 0x01;
inline constexpr std::uint8_t Opt_SWAP = 0x02;
inline constexpr std::uint8_t Opt_TP_Mod_Regs = 0x04;
inline constexpr std::uint8_t Opt_ForceInteger32 = 0x08;
}  // namespace mbus_var

inline constexpr std::size_t MBus_Header_Size = 8;
inline constexpr std::size_t MBus_Param_Section_Size = 26;
inline constexpr std::size_t MBus_SNMP_Table_Capacity = 2048;
inline constexpr std::uint8_t MBus_Image_Mark = 0xC0;

// M-Bus baud rate of a Meter_Baud index (0 .. 7; any other index is 2400).
std::uint32_t mbus_baud_rate(std::int32_t index);
// Data-field code of a Dimension index (0 .. 7; any other index is 2, 16 bit).
std::uint8_t mbus_data_field_code(std::int32_t dimension);

void build_mbus_family(BuildContext& ctx);
std::vector<BankSection> mbus_bank_sections(int device_type, std::string_view file_name);
std::string_view mbus_field_name(int device_type, std::size_t offset);
bool mbus_secret_field(int device_type, std::size_t offset);

}  // namespace gs::image
