#pragma once
// The Modbus master family (DeviceType 4, 25 and 2004: PROFINET / Modbus master, 4 and 2004 with a
// second processor; 18, 30 and 1018: Modbus master / SNMP agent). bank.bin: the general block and
// the access records (32 bytes each, read rows then write rows), preceded on the SNMP products by
// the SNMP read and write tables; on 4 and 2004 bank1.bin holds the second general block and
// bank2.bin the access records again, for the second processor.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/image/families.h"

namespace gs::image {

class BuildContext;

// Serial baud rate of a MODBUS_MASTER_BAUDRATE index (0 1200 .. 10 625000; 3 and any other 9600).
std::uint32_t modbus_master_baud_rate(std::int32_t index);

void build_modbus_master_family(BuildContext& ctx);
std::vector<BankSection> modbus_master_bank_sections(int device_type, std::string_view file_name);
std::string_view modbus_master_field_name(int device_type, std::size_t offset);

}  // namespace gs::image
