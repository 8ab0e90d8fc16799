#include "core/image/profinet_slave_family.h"

#include <algorithm>

#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/image/general_block.h"
#include "core/image/pargen_source.h"
#include "core/image/snmp_tables.h"

namespace gs::image {

namespace {

namespace key = params::key;

constexpr AddressDefaults kProfinetDefaults{{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}};
// The second interface (EtherNet/IP, SNMP agent) of these gateways.
constexpr AddressDefaults kSecondInterfaceDefaults{{192, 168, 0, 10}, {255, 255, 255, 0}, {192, 168, 0, 1}};

constexpr std::uint8_t kSerialMode = 8;      // offset 97 of the serial gateway
constexpr std::uint8_t kSerialModeZero = 9;  // ... with SERIAL_SERIAL "0"
constexpr std::uint32_t kSnmpExchangeSize = 1024;
constexpr std::uint16_t kSnmpAgentPort = 44818;

void put_mode_bytes(Block& block, std::uint8_t b96, std::uint8_t b97) {
  put_number(block, gb::Word_58, 0);
  put_number(block, gb::Mode_96, b96);
  put_number(block, gb::Mode_97, b97);
  put_number(block, gb::Mode_98, 0);
  put_number(block, gb::Mode_99, 0);
}

void put_ports(Block& block, std::uint16_t first, std::uint16_t second_and_third) {
  put_number(block, gb::Service_Port_1, first);
  put_number(block, gb::Service_Port_2, second_and_third);
  put_number(block, gb::Service_Port_3, second_and_third);
}

// The Ethernet side every one of these products reads first: the PROFINET address group and the
// station name, into the general record (and `second`, which may be the general record itself).
void read_profinet_side(BuildContext& ctx, const ParGenSource& pargen, Block& second) {
  Block& g = ctx.image.general;
  RecordWriter records{g, second};
  put_address_group(ctx, pargen, records, params::address_group::PROFINET, kProfinetDefaults);
  put_pargen_text(ctx, pargen, g, gb::Station_Name, key::PROFINET_NAME_STA, "devicename1");
  if (&second != &g) put_text(second, gb::Station_Name, get_text(g, gb::Station_Name));
}

}  // namespace

std::uint32_t serial_baud_rate(std::int32_t index) {
  switch (index) {
    case 0: return 1200;
    case 1: return 2400;
    case 2: return 4800;
    case 4: return 19200;
    case 5: return 38400;
    case 6: return 57600;
    case 7: return 115200;
    default: return 9600;
  }
}

void build_serial_family(BuildContext& ctx) {
  auto& im = ctx.image;
  Block& g = im.general;

  // 1. Reset; 2. the mode fields.
  reset_general_block(g);
  put_mode_bytes(g, 2, kSerialMode);

  // 3. ParGen.xml, when it exists.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    read_profinet_side(ctx, pargen, g);
    put_pargen_number(ctx, pargen, g, gb::Input_Size, key::PROFINET_NB_IN, 500);
    put_pargen_number(ctx, pargen, g, gb::Output_Size, key::PROFINET_NB_OUT, 500);
    put_number(g, gb::Mode_97, pargen.text(key::SERIAL_SERIAL) == "0" ? kSerialModeZero : kSerialMode);
    const auto baud = serial_baud_rate(pargen.number(key::SERIAL_BAUDRATE, 7));
    put_number(g, gb::Serial_Baud, baud);
    put_number(g, gb::Serial_Baud_Copy, baud);
    put_pargen_number(ctx, pargen, g, gb::Serial_Parity, key::SERIAL_PARITY, 0);
    put_number(g, gb::Serial_Parity_Copy, get_number(g, gb::Serial_Parity));
    const std::uint16_t data_bits = pargen.number(key::SERIAL_DATABITS, 0) == 1 ? 7 : 8;
    put_number(g, gb::Serial_Data_Bits, data_bits);
    put_number(g, gb::Serial_Data_Bits_Copy, data_bits);
  }

  // 4. Seal and serialize.
  seal_block(g);
  im.Bank_Buffer_A.put(0, g);
}

void build_ethernet_ip_family(BuildContext& ctx) {
  auto& im = ctx.image;
  Block& g = im.general;
  Block& second = im.second_general;

  // 1. Reset both records; 2. the mode fields, the same ports on both processors.
  reset_general_block(g);
  reset_second_general_block(second);
  put_mode_bytes(g, 0, 0);
  for (Block* b : {&g, &second}) put_ports(*b, 5000, 0);

  // 3. ParGen.xml, when it exists: each setting into both records.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    read_profinet_side(ctx, pargen, second);
    put_pargen_number(ctx, pargen, g, gb::Input_Size, key::PROFINET_NB_OUT, 496);
    put_pargen_number(ctx, pargen, g, gb::Output_Size, key::PROFINET_NB_IN, 496);
    put_number(second, gb::Input_Size, get_number(g, gb::Input_Size));
    put_number(second, gb::Output_Size, get_number(g, gb::Output_Size));
    // The EtherNet/IP interface: 304 to 315 of the general block, 388 to 399 of the second.
    RecordWriter records{g, g};
    put_address_group(ctx, pargen, records, params::address_group::EtherNetIP, kSecondInterfaceDefaults,
                      kSecondInterfaceFields);
    constexpr std::size_t kGroupSize = 12;
    std::copy_n(g.begin() + gb::IP_Address_2.offset, kGroupSize, second.begin() + EtherNetIP_Address_Second.offset);
  }

  // 4. Seal and serialize: the general block into bank.bin, the second block into bank1.bin.
  seal_block(g);
  seal_block(second);
  im.Bank_Buffer_A.put(0, g);
  im.Bank_Buffer_B.put(0, second);
}

void build_profinet_slave_snmp_family(BuildContext& ctx) {
  auto& im = ctx.image;
  Block& g = im.general;

  // 1. Reset the record and the SNMP tables; 2. the mode fields.
  reset_general_block(g);
  reset_snmp_tables(im);
  put_mode_bytes(g, 0, 0);
  put_ports(g, 5000, kSnmpAgentPort);

  // 3. ParGen.xml, when it exists. The exchange sizes are fixed at 1024 bytes each way.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    read_profinet_side(ctx, pargen, g);
    RecordWriter records{g, g};
    put_address_group(ctx, pargen, records, params::address_group::SNMP, kSecondInterfaceDefaults,
                      kSecondInterfaceFields);
    put_pargen_text(ctx, pargen, g, gb::Text_440, key::SNMP_Name_of_Station, "snmpname1");
    read_snmp_keys(ctx, pargen);
    put_number(g, gb::Input_Size, kSnmpExchangeSize);
    put_number(g, gb::Output_Size, kSnmpExchangeSize);
  }

  // 4. The SNMP objects (this product always publishes those of SNMP_Trap.xml).
  read_snmp_trap(ctx, ctx.files.File_SNMP_Trap);

  // 5. The general block, then both SNMP tables in full.
  seal_block(g);
  const std::size_t pos = im.Bank_Buffer_A.put(0, g);
  serialize_snmp_tables(im, im.Bank_Buffer_A, pos);
}

std::vector<BankSection> profinet_slave_bank_sections(int device_type, std::string_view file_name) {
  if (file_name == "bank1.bin" && device_type == 13) return {{SectionKind::SecondGeneralBlock, 0, General_Block_Size}};
  if (file_name != "bank.bin") return {};
  std::vector<BankSection> s{{SectionKind::GeneralBlock, 0, General_Block_Size}};
  if (device_type == 20) {
    const std::size_t table = SNMP_Table_Capacity * SNMP_Record_Size;
    s.push_back({SectionKind::SnmpReadTable, General_Block_Size, table});
    s.push_back({SectionKind::SnmpWriteTable, General_Block_Size + table, table});
  }
  return s;
}

std::string_view profinet_slave_field_name(int device_type, std::size_t offset) {
  switch (device_type) {
    case 9:
      switch (offset) {
        case 97: return "serial mode (8; 9 with SERIAL_SERIAL 0)";
        case 116: return "input data area (PROFINET_NB_IN)";
        case 120: return "output data area (PROFINET_NB_OUT)";
        default: return "";
      }
    case 13:
      switch (offset) {
        case 116: return "input data area (PROFINET_NB_OUT)";
        case 120: return "output data area (PROFINET_NB_IN)";
        case 304: return "EtherNet/IP IP address";
        case 308: return "EtherNet/IP subnet mask";
        case 312: return "EtherNet/IP default gateway";
        default: return "";
      }
    case 20:
      switch (offset) {
        case 80: return "station name";
        case 304: return "SNMP agent IP address";
        case 308: return "SNMP agent subnet mask";
        case 312: return "SNMP agent default gateway";
        default: return snmp_agent_field_name(offset);
      }
    default: return "";
  }
}

}  // namespace gs::image
