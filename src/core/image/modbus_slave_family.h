#pragma once
// The Modbus slave families: the serial slaves (DeviceType 5 and 26: PROFINET / Modbus slave; 16:
// Modbus slave / SNMP) and the Modbus TCP slaves (12: PROFINET / Modbus TCP slave; 17: Modbus TCP
// slave / SNMP). They have no mapping table of their own: bank.bin is the general block, followed
// on the SNMP products by the SNMP read and write tables. Every setting has its default, so
// nothing in a project stops their build.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/image/families.h"

namespace gs::image {

class BuildContext;

// Serial baud rate of a MODBUS_SLAVE_BAUDRATE index (0 1200 .. 9 460800; 3 and any other 9600).
std::uint32_t modbus_slave_baud_rate(std::int32_t index);

void build_modbus_slave_family(BuildContext& ctx);
void build_modbus_tcp_slave_family(BuildContext& ctx);
std::vector<BankSection> modbus_slave_bank_sections(int device_type, std::string_view file_name);
std::string_view modbus_slave_field_name(int device_type, std::size_t offset);

}  // namespace gs::image
