#pragma once
// The PROFINET slave products whose banks come from ParGen.xml alone: the serial gateway
// (DeviceType 9), the EtherNet/IP gateway (13: a second processor with a block of its own) and
// the PROFINET slave / SNMP agent (20: the SNMP agent's interface and object tables). Every
// setting has its default, so nothing in a project stops their build.
//   9   bank.bin   the general block (2048)
//   13  bank.bin   the general block (2048); bank1.bin the second processor's block (2048)
//   20  bank.bin   the general block, SNMP_Read_Table, SNMP_Write_Table (26624)
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/image/families.h"
#include "core/image/layout.h"

namespace gs::image {

class BuildContext;

// Where the second processor of the EtherNet/IP gateway takes the EtherNet/IP interface's address,
// mask and gateway (the general block has them at 304 to 315).
inline constexpr FieldDef EtherNetIP_Address_Second{388, 4, FieldKind::Ip, "EtherNet/IP IP address"};

// Serial baud rate of a SERIAL_BAUDRATE index (0 1200 .. 7 115200; 3 and any other 9600).
std::uint32_t serial_baud_rate(std::int32_t index);

void build_serial_family(BuildContext& ctx);
void build_ethernet_ip_family(BuildContext& ctx);
void build_profinet_slave_snmp_family(BuildContext& ctx);
std::vector<BankSection> profinet_slave_bank_sections(int device_type, std::string_view file_name);
std::string_view profinet_slave_field_name(int device_type, std::size_t offset);

}  // namespace gs::image
