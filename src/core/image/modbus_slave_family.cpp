/*
 * Builds the parameter image of the Modbus slave gateways, serial and TCP, and describes that
 * image's layout and field names for display. Each builder first resets the general blocks, plus
 * the SNMP tables on SNMP products. It then writes the mode fields with their defaults, overwrites
 * settings from ParGen.xml when that file exists, and reads the SNMP objects on SNMP products.
 * Last, it serializes into Bank_Buffer_A. This order matters: a reset after any write would erase
 * that write, and the block is sealed only once every field is in place.
 * modbus_slave_bank_sections must match what serialize writes, and modbus_slave_field_name labels
 * the general-block offsets the builders fill.
 */
#include "core/image/modbus_slave_family.h"

#include "core/app/catalog.h"
#include "core/app/projects.h"
#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/image/pargen_source.h"
#include "core/image/snmp_tables.h"

namespace gs::image {

namespace {

namespace key = params::key;

// The words of this array lie four bytes apart, so element 10 is 260 + 10 × 4 = 300.
inline constexpr FieldDef Diagnostic_Address = gb::Words_260.element(10);  // offset 300
// Element 9 of the array at 320 is 320 + 9 × 4 = 356, as the name says.
inline constexpr FieldDef Word_356 = gb::Words_320.element(9);

constexpr std::uint16_t kReadInputRegisters = 0x0001;  // offset 58: reads served from input registers
constexpr std::uint8_t kSerialMode = 0x40;             // offset 97 of the serial slaves
constexpr std::uint8_t kSerialZero = 0x01;             // ... with MODBUS_SLAVE_SERIAL "0"
constexpr std::uint8_t kSwapBytes = 0x08;              // ... of the SNMP products: swap the register bytes

// The keys both builders read first: the Ethernet side's address group and the station name.
void read_ethernet_side(BuildContext& ctx, const ParGenSource& pargen, bool snmp) {
  auto& im = ctx.image;
  RecordWriter general{im.general, im.second_general};
  put_address_group(ctx, pargen, general, params::address_group::PROFINET,
                    {{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}});
  const auto name_text = pargen.text(key::PROFINET_NAME_STA);
  // The SNMP products keep the name at Text_440 instead of Station_Name, which is why
  // modbus_slave_field_name leaves offset 80 unnamed for them. A missing key gives "devicename1",
  // and the key's text travels with the value as its origin.
  ctx.put_text(im.general, snmp ? gb::Text_440 : gb::Station_Name, name_text.value_or("devicename1"),
               pargen_origin(key::PROFINET_NAME_STA, name_text));
}

// The fixed fields of the SNMP products: 1024 bytes each way, no diagnostic address.
void put_snmp_fixed_fields(Block& general, std::uint32_t word_356) {
  put_number(general, gb::Input_Size, 1024);
  put_number(general, gb::Output_Size, 1024);
  put_number(general, Diagnostic_Address, 0);
  put_number(general, Word_356, word_356);
}

// Writes the key's number, or `fallback` when the key gives none. The text is read separately only
// to record the value's origin.
void put_key_number(BuildContext& ctx, const ParGenSource& pargen, const FieldDef& field, params::Key k,
                    std::int32_t fallback) {
  const auto text = pargen.text(k);
  ctx.put_number(ctx.image.general, field, pargen.number(k, fallback), pargen_origin(k, text));
}

// The map type by the one rule the editors and the updater use: with the dynamic map the SNMP
// objects come from SNMP_Trap.xml, otherwise the agent publishes none.
void read_snmp_objects(BuildContext& ctx, const ParGenSource& pargen) {
  // Without ParGen.xml there is no map text, so snmp_map_type decides from the device type and the
  // file's absence alone.
  const auto map_text = pargen.exists() ? pargen.text(key::SNMP_MapType) : std::nullopt;
  if (app::snmp_map_type(ctx.device_type, pargen.exists(), map_text) == 1) {
    read_snmp_trap(ctx, ctx.files.File_SNMP_Trap);
  } else {
    put_number(ctx.image.general, gb::SNMP_Read_Count, 0);
    put_number(ctx.image.general, gb::SNMP_Write_Count, 0);
  }
}

// The general block into bank.bin, then on the SNMP products both SNMP tables in full.
void serialize(ParameterImage& im, bool snmp) {
  // Sealing comes before the copy, so the bytes put into the bank are final.
  seal_block(im.general);
  // put returns the position just after the general block. That position is where the SNMP tables
  // begin, which matches the General_Block_Size offset in modbus_slave_bank_sections.
  const std::size_t pos = im.Bank_Buffer_A.put(0, im.general);
  if (snmp) serialize_snmp_tables(im, im.Bank_Buffer_A, pos);
}

void reset(ParameterImage& im, bool snmp) {
  reset_general_block(im.general);
  reset_second_general_block(im.second_general);
  if (snmp) reset_snmp_tables(im);
}

}  // namespace

// Index 3 is not listed, so it takes the 9600 default, as do negative indexes and any index above
// 9. For example, 7 gives 115200, and 7 is also the index used when the key is missing.
std::uint32_t modbus_slave_baud_rate(std::int32_t index) {
  switch (index) {
    case 0: return 1200;
    case 1: return 2400;
    case 2: return 4800;
    case 4: return 19200;
    case 5: return 38400;
    case 6: return 57600;
    case 7: return 115200;
    case 8: return 230400;
    case 9: return 460800;
    default: return 9600;
  }
}

void build_modbus_slave_family(BuildContext& ctx) {
  auto& im = ctx.image;
  const bool snmp = is_snmp_agent(ctx.device_type);

  // 1. Reset.
  reset(im, snmp);

  // 2. Mode bytes.
  put_number(im.general, gb::Service_Port_1, snmp ? 10000 : 5000);
  // Zero here stands when ParGen.xml is absent. When the file exists, this field is overwritten
  // with the READ_INPUT_REG flag on the serial slaves that are not SNMP products.
  put_number(im.general, gb::Word_58, 0);
  put_number(im.general, gb::Mode_96, snmp ? 0 : 2);
  // On the SNMP products this 0 holds only without ParGen.xml. With the file, the final write of
  // `mode` below always sets 0x40.
  put_number(im.general, gb::Mode_97, snmp ? 0 : kSerialMode);
  put_number(im.general, gb::Mode_98, 0);
  put_number(im.general, gb::Mode_99, 0);

  // 3. ParGen.xml, when it exists.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  // Without ParGen.xml the defaults from step 2 stand, so a project missing the file still builds.
  if (pargen.exists()) {
    read_ethernet_side(ctx, pargen, snmp);
    if (snmp) read_snmp_keys(ctx, pargen);
    std::uint8_t mode = kSerialMode;
    // Only the exact text "0" sets the bit. A missing key gives no text and leaves the bit clear.
    // As a worked case, an SNMP product with "0" and swap bytes set ends with 0x40 | 0x01 | 0x08 =
    // 0x49.
    if (pargen.text(key::MODBUS_SLAVE_SERIAL) == "0") mode |= kSerialZero;
    const auto baud = modbus_slave_baud_rate(pargen.number(key::MODBUS_SLAVE_BAUDRATE, 7));
    put_number(im.general, gb::Serial_Baud, baud);
    // The baud rate is stored twice, in the field and in its copy, and both must agree.
    put_number(im.general, gb::Serial_Baud_Copy, baud);
    const auto parity_text = pargen.text(key::MODBUS_SLAVE_PARITY);
    const std::int32_t parity = pargen.number(key::MODBUS_SLAVE_PARITY, 0);
    ctx.put_number(im.general, gb::Serial_Parity, parity, pargen_origin(key::MODBUS_SLAVE_PARITY, parity_text));
    // The copy gets the same parity as the field written with its origin just above.
    put_number(im.general, gb::Serial_Parity_Copy, static_cast<std::uint64_t>(parity));
    // A missing slave address defaults to 1.
    put_key_number(ctx, pargen, gb::Modbus_Slave_Address, key::MODBUS_SLAVE_IDDEVICE, 1);
    if (snmp) {
      if (pargen.flag(key::MODBUS_SLAVE_SWAPBYTES)) mode |= kSwapBytes;
      put_snmp_fixed_fields(im.general, 0);
    } else {
      const auto stop_text = pargen.text(key::MODBUS_SLAVE_STOPBITS);
      std::int32_t stop_bits = pargen.number(key::MODBUS_SLAVE_STOPBITS, 0);
      // A stop-bits value of 1 is stored as 2, while 0 and every other value pass unchanged.
      if (stop_bits == 1) stop_bits = 2;
      ctx.put_number(im.general, gb::Serial_Stop_Bits, stop_bits, pargen_origin(key::MODBUS_SLAVE_STOPBITS, stop_text));
      put_number(im.general, gb::Serial_Stop_Bits_Copy, static_cast<std::uint64_t>(stop_bits));
      put_number(im.general, gb::Word_58, pargen.flag(key::MODBUS_SLAVE_READ_INPUT_REG) ? kReadInputRegisters : 0);
      // Without the key, both data areas default to 512 bytes.
      put_key_number(ctx, pargen, gb::Input_Size, key::MODBUS_SLAVE_NB_IN, 512);
      put_key_number(ctx, pargen, gb::Output_Size, key::MODBUS_SLAVE_NB_OUT, 512);
    }
    // Mode_97 is written once, after every bit of `mode` has been gathered, and this replaces the
    // value from step 2.
    put_number(im.general, gb::Mode_97, mode);
  }

  // 4. The SNMP objects.
  if (snmp) read_snmp_objects(ctx, pargen);

  // 5. Serialize.
  serialize(im, snmp);
}

void build_modbus_tcp_slave_family(BuildContext& ctx) {
  auto& im = ctx.image;
  const bool snmp = is_snmp_agent(ctx.device_type);

  // 1. Reset.
  reset(im, snmp);

  // 2. Mode bytes.
  put_number(im.general, gb::Service_Port_1, snmp ? 10000 : 5000);
  put_number(im.general, gb::Word_58, 0);
  // The non-SNMP TCP slaves use 0x42 here where the serial slaves use 2.
  put_number(im.general, gb::Mode_96, snmp ? 0 : 0x42);
  for (const auto& f : {gb::Mode_97, gb::Mode_98, gb::Mode_99}) put_number(im.general, f, 0);

  // 3. ParGen.xml, when it exists.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    read_ethernet_side(ctx, pargen, snmp);
    if (snmp) {
      // Unlike the serial builder, this one writes the fixed fields before the SNMP keys, with
      // word 356 set to 2.
      put_snmp_fixed_fields(im.general, 2);
      read_snmp_keys(ctx, pargen);
    } else {
      put_key_number(ctx, pargen, gb::Input_Size, key::MODBUS_TCP_Slave_NB_IN, 512);
      put_key_number(ctx, pargen, gb::Output_Size, key::MODBUS_TCP_Slave_NB_OUT, 512);
    }
    // The Modbus TCP interface: its address group and the port it serves on.
    RecordWriter general{im.general, im.second_general};
    // kSecondInterfaceFields sends this group to offsets 304, 308 and 312, which
    // modbus_slave_field_name names only for the TCP slaves.
    put_address_group(ctx, pargen, general, params::address_group::Modbus_TCP_Slave,
                      {{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}}, kSecondInterfaceFields);
    // The port that is served, at offset 54, defaults to 502 when the key is missing.
    put_key_number(ctx, pargen, gb::Service_Port_2, key::Modbus_TCP_Slave_Port, 502);
    put_number(im.general, gb::Word_58, pargen.flag(key::Modbus_TCP_Slave_READ_INPUT_REG) ? kReadInputRegisters : 0);
    // Mode_97 stays 0 unless this is an SNMP product with swap bytes set, and 0x08 is then the
    // only bit written.
    if (snmp && pargen.flag(key::Modbus_TCP_Slave_SWAPBYTES)) put_number(im.general, gb::Mode_97, kSwapBytes);
  }

  // 4. The SNMP objects.
  if (snmp) read_snmp_objects(ctx, pargen);

  // 5. Serialize.
  serialize(im, snmp);
}

std::vector<BankSection> modbus_slave_bank_sections(int device_type, std::string_view file_name) {
  // Only bank.bin exists for these families, so any other name yields no sections.
  if (file_name != "bank.bin") return {};
  std::vector<BankSection> s{{SectionKind::GeneralBlock, 0, General_Block_Size}};
  if (is_snmp_agent(device_type)) {
    // Each SNMP table is reserved at full capacity, and the write table follows the read table
    // directly.
    const std::size_t table = SNMP_Table_Capacity * SNMP_Record_Size;
    s.push_back({SectionKind::SnmpReadTable, General_Block_Size, table});
    s.push_back({SectionKind::SnmpWriteTable, General_Block_Size + table, table});
  }
  return s;
}

std::string_view modbus_slave_field_name(int device_type, std::size_t offset) {
  const bool snmp = is_snmp_agent(device_type);
  const auto* product = app::find_product(device_type);
  // A device type not found in the catalog is treated as serial.
  const bool tcp = product && product->caps.family == app::FamilyId::ModbusTcpSlave;
  switch (offset) {
    // An offset that belongs only to the other family returns an empty name rather than falling
    // through to the SNMP names.
    case 12: return tcp ? "" : "serial baud rate";
    case 18: return tcp ? "" : "serial parity";
    case 20: return tcp ? "" : "serial stop bits";
    case 24: return tcp ? "" : "Modbus slave address";
    case 52: return "service port";
    case 54: return tcp ? "Modbus TCP port" : "";
    case 58: return "flags (0x0001: reads from input registers)";
    case 80: return snmp ? "" : "station name";
    case 96: return "mode byte";
    case 97:
      return tcp ? (snmp ? "mode byte (0x08 swap bytes)" : "mode byte")
                 : "serial mode (0x40; 0x01 MODBUS_SLAVE_SERIAL 0; 0x08 swap bytes)";
    case 116: return "input data area (bytes)";
    case 120: return "output data area (bytes)";
    case 304: return tcp ? "Modbus TCP interface IP address" : "";
    case 308: return tcp ? "Modbus TCP interface subnet mask" : "";
    case 312: return tcp ? "Modbus TCP interface default gateway" : "";
    default: break;
  }
  // Offsets not listed take the SNMP agent's names on SNMP products and stay unnamed otherwise.
  return snmp ? snmp_agent_field_name(offset) : "";
}

}  // namespace gs::image
