#pragma once
// The Modbus TCP master family (DeviceType 11: PROFINET / Modbus TCP master; 19: Modbus TCP master
// / SNMP agent). The gateway polls Modbus TCP servers through its second Ethernet interface. Its
// access table is fixed: 960 records of 32 bytes (read rows, then write rows, the rest zero).
// 11: bank1.bin the general block, bank2.bin the access table. 19: bank.bin the SNMP read and
// write tables, the general block and the access table.
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/image/families.h"

namespace gs::image {

class BuildContext;

void build_modbus_tcp_master_family(BuildContext& ctx);
std::vector<BankSection> modbus_tcp_master_bank_sections(int device_type, std::string_view file_name);
std::string_view modbus_tcp_master_field_name(int device_type, std::size_t offset);

}  // namespace gs::image
