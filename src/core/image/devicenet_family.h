#pragma once
// The DeviceNet family. The master (DeviceType 1: PROFINET / DeviceNet master) writes bank.bin of
// 16384 bytes: the slave table, 1024 zero bytes, the input and the output offset table, then the
// general block; loaded at 0x64800 it puts the tables where the block's addresses (212 to 220)
// say. The slave (DeviceType 2) writes the general block alone.
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/image/families.h"
#include "core/image/layout.h"

namespace gs::image {

class BuildContext;

// Slave record (16 bytes), one per row of DNETM_Net.xml.
namespace dnet_slave {
using K = FieldKind;
inline constexpr FieldDef Id{0, 1, K::Number, "MAC ID"};
inline constexpr FieldDef Nb_In{4, 2, K::Number, "input bytes"};
inline constexpr FieldDef Nb_Out{6, 2, K::Number, "output bytes"};
inline constexpr FieldDef Flags{10, 2, K::Number, "flags (1 reset on DeviceNet, 2 reset on PROFINET)"};
inline constexpr FieldDef In_Before{12, 2, K::Number, "input bytes of the slaves before"};
inline constexpr FieldDef Out_Before{14, 2, K::Number, "output bytes of the slaves before"};
inline constexpr std::size_t Record_Size = 16;
inline constexpr std::size_t Capacity = 64;
}  // namespace dnet_slave

// Offset entry (4 bytes): one slave byte and the exchange-area offset it goes to.
namespace dnet_offset {
using K = FieldKind;
inline constexpr FieldDef Slave_Byte{0, 2, K::Number, "slave ID x 1024 + byte"};
inline constexpr FieldDef Offset{2, 2, K::Number, "exchange-area offset"};
inline constexpr std::size_t Record_Size = 4;
inline constexpr std::size_t Capacity = 1536;
inline constexpr std::uint16_t kUnused = 0xFFFF;  // both fields of an unused entry
}  // namespace dnet_offset

inline constexpr std::size_t Dnet_Slave_Table_Size = dnet_slave::Capacity * dnet_slave::Record_Size;     // 1024
inline constexpr std::size_t Dnet_Offset_Table_Size = dnet_offset::Capacity * dnet_offset::Record_Size;  // 6144
inline constexpr std::size_t Dnet_Input_Table_At = 2048;
inline constexpr std::size_t Dnet_Output_Table_At = Dnet_Input_Table_At + Dnet_Offset_Table_Size;
inline constexpr std::size_t Dnet_Master_Block_At = Dnet_Output_Table_At + Dnet_Offset_Table_Size;  // 14336

void build_devicenet_master_family(BuildContext& ctx);
void build_devicenet_slave_family(BuildContext& ctx);
std::vector<BankSection> devicenet_bank_sections(int device_type, std::string_view file_name);
std::string_view devicenet_field_name(int device_type, std::size_t offset);

}  // namespace gs::image
