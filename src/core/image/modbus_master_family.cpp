/*
 * Builds the bank images of the Modbus master family from ParGen.xml and the access table file.
 * build_modbus_master_family runs numbered steps in a fixed order: it resets the blocks, sets the
 * mode bytes, and lets read_pargen fill the general block and the second general block through a
 * RecordWriter. It then has fill_second_record add the second processor's own fields from the
 * SerialSettings read_pargen returns, converts the access rows to records, and lays out bank.bin,
 * plus bank1.bin and bank2.bin on second-processor products. modbus_master_bank_sections describes
 * that same layout, and modbus_master_field_name labels general-block offsets.
 */
#include "core/image/modbus_master_family.h"

#include <algorithm>

#include "core/app/catalog.h"
#include "core/app/projects.h"
#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/image/modbus_records.h"
#include "core/image/pargen_source.h"
#include "core/image/snmp_tables.h"
#include "core/tables/modbus_master_access.h"
#include "core/tables/table_file.h"

namespace gs::image {

namespace {

namespace key = params::key;

// The second general block's own fields (the second processor's record of 4 and 2004).
namespace second_rec {
using K = FieldKind;
inline constexpr FieldDef Access_Table_Address{196, 4, K::Number, "address of the access table"};
inline constexpr FieldDef Diagnostic_Address{384, 4, K::Number, "diagnostic address + 1"};
// fill_second_record writes the same baud rate into each of these three offsets; the parity and
// stop-bit arrays below are filled the same way.
inline constexpr FieldDef Baud_Rates[] = {{400, 4, K::Number, "serial baud rate"},
                                          {412, 4, K::Number, "serial baud rate"},
                                          {416, 4, K::Number, "serial baud rate"}};
inline constexpr FieldDef Parity_Bytes[] = {
    {424, 1, K::Number, "parity"}, {427, 1, K::Number, "parity"}, {428, 1, K::Number, "parity"}};
inline constexpr FieldDef Stop_Bit_Bytes[] = {
    {430, 1, K::Number, "stop bits"}, {433, 1, K::Number, "stop bits"}, {434, 1, K::Number, "stop bits"}};
inline constexpr FieldDef Serial_Mode{1520, 4, K::Number, "serial mode"};
inline constexpr FieldDef Polls_Address{1696, 4, K::Number, "polls address + 1"};
}  // namespace second_rec

constexpr std::uint32_t kSecondAccessTableAddress = 0x80000;

// General-block fields of this family that the shared layout leaves unnamed.
inline constexpr FieldDef Access_Count = gb::Word_72;
inline constexpr FieldDef Diagnostic_Address = gb::Words_260.element(10);  // offset 300
// Set, to 2, only on the SNMP products.
inline constexpr FieldDef Word_356 = gb::Words_320.element(9);
inline constexpr FieldDef Polls_Address = gb::Word_436;

// A device type the catalog does not know counts as having no second processor.
bool has_second_processor(int device_type) {
  const auto* product = app::find_product(device_type);
  return product && product->has_second_processor();
}

// What ParGen.xml gives beyond the general block: the values the second record repeats.
struct SerialSettings {
  std::uint32_t baud = 0;
  std::int32_t parity = 0;
  std::int32_t stop_bits = 0;
  bool serial_zero = false;  // MODBUS_MASTER_SERIAL is "0"
  bool enable_poll = false;
  bool clear_data = false;
  // What enabled_address gives for the enable key and the address key; fill_second_record copies
  // it unchanged into the second record.
  std::int64_t diagnostic = 0;
  std::int64_t polls = 0;
};

// Build step 3: ParGen.xml, key by key.
SerialSettings read_pargen(BuildContext& ctx, const ParGenSource& pargen) {
  const int dt = ctx.device_type;
  const bool snmp = is_snmp_agent(dt);
  auto& im = ctx.image;
  // The second general block is filled here on every product, but it is serialized only on
  // products with a second processor.
  RecordWriter both{im.general, im.second_general};
  SerialSettings s;

  put_address_group(ctx, pargen, both, params::address_group::PROFINET,
                    {{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}});
  // SNMP products get no PROFINET port field; 10001 is the value passed for the others.
  if (!snmp) put_profinet_port(ctx, pargen, both, 10001);
  const auto name_text = pargen.text(key::PROFINET_NAME_STA);
  // When the key is absent, the name falls back to "devicename1". SNMP products keep it only in
  // the general block's Text_440; the others write Station_Name to both blocks, with the origin
  // recorded only for the general copy.
  const std::string name = name_text.value_or("devicename1");
  const auto name_origin = pargen_origin(key::PROFINET_NAME_STA, name_text);
  if (snmp) {
    ctx.put_text(im.general, gb::Text_440, name, name_origin);
    read_snmp_keys(ctx, pargen);
  } else {
    ctx.put_text(im.general, gb::Station_Name, name, name_origin);
    put_text(im.second_general, gb::Station_Name, name);
  }

  // True only for the exact text "0"; a missing key gives nullopt, which leaves Mode_97 at 0.
  s.serial_zero = pargen.text(key::MODBUS_MASTER_SERIAL) == "0";
  put_number(im.general, gb::Mode_97, s.serial_zero ? 1 : 0);

  // When the key gives no value, index 7 is used, which maps to 115200.
  s.baud = modbus_master_baud_rate(pargen.number(key::MODBUS_MASTER_BAUDRATE, 7));
  put_number(im.general, gb::Serial_Baud, s.baud);
  put_number(im.general, gb::Serial_Baud_Copy, s.baud);

  const auto parity_text = pargen.text(key::MODBUS_MASTER_PARITY);
  s.parity = pargen.number(key::MODBUS_MASTER_PARITY, 0);
  const auto parity_origin = pargen_origin(key::MODBUS_MASTER_PARITY, parity_text);
  ctx.put_number(im.general, gb::Serial_Parity, s.parity, parity_origin);
  put_number(im.general, gb::Serial_Parity_Copy, static_cast<std::uint64_t>(s.parity));

  if (!snmp) {
    const auto stop_text = pargen.text(key::MODBUS_MASTER_STOPBITS);
    s.stop_bits = pargen.number(key::MODBUS_MASTER_STOPBITS, 0);
    // A stop-bit value of 1 is stored as 2; 0 and every other value pass through unchanged.
    if (s.stop_bits == 1) s.stop_bits = 2;
    ctx.put_number(im.general, gb::Serial_Stop_Bits, s.stop_bits,
                   pargen_origin(key::MODBUS_MASTER_STOPBITS, stop_text));
    put_number(im.general, gb::Serial_Stop_Bits_Copy, static_cast<std::uint64_t>(s.stop_bits));
  }

  const auto timeout_text = pargen.text(key::MODBUS_MASTER_TIMEOUT);
  // Time-out and poll delay go to both blocks, with 1000 and 100 as the values used when a key is
  // absent.
  both.put(ctx, gb::Modbus_Timeout, pargen.number(key::MODBUS_MASTER_TIMEOUT, 1000),
           pargen_origin(key::MODBUS_MASTER_TIMEOUT, timeout_text));
  const auto delay_text = pargen.text(key::MODBUS_MASTER_CYCLICDELAY);
  both.put(ctx, gb::Modbus_Poll_Delay, pargen.number(key::MODBUS_MASTER_CYCLICDELAY, 100),
           pargen_origin(key::MODBUS_MASTER_CYCLICDELAY, delay_text));

  // SNMP products stop here with fixed 1024-byte data areas and a diagnostic address of 0;
  // enable_poll, clear_data, diagnostic and polls stay at their defaults.
  if (snmp) {
    put_number(im.general, gb::Input_Size, 1024);
    put_number(im.general, gb::Output_Size, 1024);
    put_number(im.general, Diagnostic_Address, 0);
    put_number(im.general, Word_356, 2);
    return s;
  }
  const auto in_text = pargen.text(key::MODBUS_MASTER_NB_IN);
  both.put(ctx, gb::Input_Size, pargen.number(key::MODBUS_MASTER_NB_IN, 512),
           pargen_origin(key::MODBUS_MASTER_NB_IN, in_text));
  const auto out_text = pargen.text(key::MODBUS_MASTER_NB_OUT);
  both.put(ctx, gb::Output_Size, pargen.number(key::MODBUS_MASTER_NB_OUT, 512),
           pargen_origin(key::MODBUS_MASTER_NB_OUT, out_text));
  s.enable_poll = pargen.flag(key::MODBUS_MASTER_ENABLE_POLL);
  s.clear_data = pargen.flag(key::MODBUS_MASTER_CLEAR_DATA);
  // Enable poll sets 0x0008 and clear data sets 0x0400, so both flags together give 0x0408.
  put_number(im.general, gb::Word_58, (s.enable_poll ? 0x0008u : 0u) | (s.clear_data ? 0x0400u : 0u));
  s.diagnostic = enabled_address(pargen, key::PROFINET_ENABLE_DIAGNOSTIC, key::PROFINET_DIAGNOSTIC_ADDRESS);
  const auto diagnostic_text = pargen.text(key::PROFINET_DIAGNOSTIC_ADDRESS);
  ctx.put_number(im.general, Diagnostic_Address, s.diagnostic,
                 pargen_origin(key::PROFINET_DIAGNOSTIC_ADDRESS, diagnostic_text));
  s.polls = enabled_address(pargen, key::PROFINET_ENABLE_MODBUS_POLLS, key::PROFINET_MODBUS_POLLS_ADDRESS);
  const auto polls_text = pargen.text(key::PROFINET_MODBUS_POLLS_ADDRESS);
  ctx.put_number(im.general, Polls_Address, s.polls, pargen_origin(key::PROFINET_MODBUS_POLLS_ADDRESS, polls_text));
  return s;
}

// The second processor's own fields (4 and 2004); the shared ones went in with the general
// record's through RecordWriter.
void fill_second_record(Block& second, const SerialSettings& s) {
  // Overwrites the 0x10 that step 2 wrote: 0x10 always, plus 0x80 with enable_poll, which gives
  // 0x90. The second record carries its serial mode in Serial_Mode rather than here.
  put_number(second, gb::Mode_97, 0x10u | (s.enable_poll ? 0x80u : 0u));
  put_number(second, second_rec::Diagnostic_Address, static_cast<std::uint64_t>(s.diagnostic));
  for (const auto& f : second_rec::Baud_Rates) put_number(second, f, s.baud);
  for (const auto& f : second_rec::Parity_Bytes) put_number(second, f, static_cast<std::uint64_t>(s.parity));
  for (const auto& f : second_rec::Stop_Bit_Bytes) put_number(second, f, static_cast<std::uint64_t>(s.stop_bits));
  // Bit 0 comes from serial_zero and 0x20 from clear data, so both together give 0x21.
  put_number(second, second_rec::Serial_Mode, (s.serial_zero ? 1u : 0u) | (s.clear_data ? 0x20u : 0u));
  put_number(second, second_rec::Polls_Address, static_cast<std::uint64_t>(s.polls));
}

// Build step 4: every row of Modbus_Read, then of Modbus_Write, becomes the next access record.
void read_access_table(BuildContext& ctx, bool store_format) {
  const auto& schema = tables::modbus_master_access_schema();
  const auto content = ctx.read_table(schema, ctx.files.File_ModbusM_SetAccess);
  // A missing or unreadable table leaves the access table empty.
  if (!content) return;
  const std::string file = file_label(ctx.files.File_ModbusM_SetAccess);
  auto& table = ctx.image.Modbus_Access_Table;
  std::size_t left_out = 0;
  for (int s : {tables::kModbusRead, tables::kModbusWrite}) {
    const auto& rows = content->section(s).rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // Only the inner loop breaks, so once the table is full every row of the write section is
      // counted too. With capacity N, N + 3 read rows and 5 write rows, left_out is 8.
      if (table.full()) {
        left_out += rows.size() - i;
        break;
      }
      // The row number is 1-based, and the last member marks rows from the write section.
      const AccessRowPlace place{file, schema.sections[static_cast<std::size_t>(s)].name, i + 1,
                                 s == tables::kModbusWrite};
      // The record is taken only once the row converted: a row that stops the build leaves none.
      ModbusTable::Record record{};
      put_modbus_access_record(ctx, record, rows[i], place, store_format);
      auto target = table.append();
      std::copy(record.begin(), record.end(), target.begin());
    }
  }
  if (left_out)
    ctx.warn(file + ": " + std::to_string(left_out) + " accesses beyond the " + std::to_string(Modbus_Table_Capacity) +
             " records of the access table (read and write rows together) were left out");
}

}  // namespace

// Index 3 is not listed and falls through to 9600, as does any unknown index; for example, 4 gives
// 19200.
std::uint32_t modbus_master_baud_rate(std::int32_t index) {
  switch (index) {
    case 0: return 1200;
    case 1: return 2400;
    case 2: return 4800;
    case 4: return 19200;
    case 5: return 38400;
    case 6: return 57600;
    case 7: return 115200;
    case 8: return 230400;
    case 9: return 500000;
    case 10: return 625000;
    default: return 9600;
  }
}

void build_modbus_master_family(BuildContext& ctx) {
  auto& im = ctx.image;
  const int dt = ctx.device_type;
  const bool snmp = is_snmp_agent(dt);
  const bool second = has_second_processor(dt);
  RecordWriter both{im.general, im.second_general};

  // 1. Reset.
  reset_general_block(im.general);
  reset_second_general_block(im.second_general);
  im.Modbus_Access_Table.reset({});
  if (snmp) reset_snmp_tables(im);

  // 2. Mode bytes.
  put_number(im.general, gb::Word_58, 0);
  put_number(im.general, gb::Mode_98, 0);
  // SNMP products set these fields only in the general block. In the others, Mode_97 in the
  // general block is later replaced by read_pargen's serial mode when ParGen.xml exists.
  if (snmp) {
    put_number(im.general, gb::Service_Port_1, 10000);
    put_number(im.general, gb::Mode_96, 0);
    put_number(im.general, gb::Mode_97, 0);
    put_number(im.general, gb::Mode_99, 0);
  } else {
    both.put(gb::Service_Port_1, 5000);
    both.put(gb::Mode_96, 2);
    both.put(gb::Mode_97, 0x10);
    both.put(gb::Mode_99, 0);
  }

  // 3. ParGen.xml, when it exists; the map type by the one rule the editors and the updater use.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    const SerialSettings serial = read_pargen(ctx, pargen);
    // Without ParGen.xml, the second record keeps only its reset state and the step-2 values.
    if (second) fill_second_record(im.second_general, serial);
  }
  // The map type is decided even without ParGen.xml, with the exists flag and an empty text passed
  // to the shared rule.
  const auto map_text = pargen.exists() ? pargen.text(key::SNMP_MapType) : std::nullopt;
  const bool dynamic_map = snmp && app::snmp_map_type(dt, pargen.exists(), map_text) == 1;

  // 4. The access table.
  read_access_table(ctx, snmp && !dynamic_map);
  // Written only after the table is filled, so the count matches the rows actually taken, in both
  // blocks.
  both.put(Access_Count, im.Modbus_Access_Table.count());

  // 5. The SNMP objects of the dynamic map.
  if (dynamic_map) read_snmp_trap(ctx, ctx.files.File_SNMP_Trap);

  // 6. Serialize.
  const auto access = im.Modbus_Access_Table.bytes(im.Modbus_Access_Table.count());
  std::size_t pos = 0;
  // SNMP tables start at offset 0, and the general block and access records follow at the returned
  // position, matching modbus_master_bank_sections.
  if (snmp) pos = serialize_snmp_tables(im, im.Bank_Buffer_A, pos);
  seal_block(im.general);
  pos = im.Bank_Buffer_A.put(pos, im.general);
  im.Bank_Buffer_A.put(pos, access);
  if (second) {
    // Written before seal_block, as every other field of a block is.
    put_number(im.second_general, second_rec::Access_Table_Address, kSecondAccessTableAddress);
    seal_block(im.second_general);
    im.Bank_Buffer_B.put(0, im.second_general);
    im.Bank_Buffer_C.put(0, access);
  }
}

std::vector<BankSection> modbus_master_bank_sections(int device_type, std::string_view file_name) {
  if (file_name == "bank.bin") {
    std::vector<BankSection> s;
    std::size_t at = 0;
    if (is_snmp_agent(device_type)) {
      // Each SNMP table spans capacity times record size, so the general block starts at twice
      // that size.
      const std::size_t table = SNMP_Table_Capacity * SNMP_Record_Size;
      s.push_back({SectionKind::SnmpReadTable, 0, table});
      s.push_back({SectionKind::SnmpWriteTable, table, table});
      at = 2 * table;
    }
    s.push_back({SectionKind::GeneralBlock, at, General_Block_Size});
    // The access table starts right after the general block and is given a length of 0 here.
    s.push_back({SectionKind::ModbusAccessTable, at + General_Block_Size, 0});
    return s;
  }
  // Products without a second processor have no sections in any file other than bank.bin.
  if (!has_second_processor(device_type)) return {};
  if (file_name == "bank1.bin") return {{SectionKind::SecondGeneralBlock, 0, General_Block_Size}};
  if (file_name == "bank2.bin") return {{SectionKind::ModbusAccessTable, 0, 0}};
  return {};
}

std::string_view modbus_master_field_name(int device_type, std::size_t offset) {
  const bool snmp = is_snmp_agent(device_type);
  switch (offset) {
    case 12: return "serial baud rate";
    case 18: return "serial parity";
    case 20: return "serial stop bits";
    case 32: return "Modbus response time-out (ms)";
    case 36: return "delay between polls (ms)";
    case 40: return "IP address";
    case 44: return "subnet mask";
    case 48: return "default gateway";
    case 52: return "service port";
    // On SNMP products these offsets return an empty name directly and are not passed to
    // snmp_agent_field_name.
    case 58: return snmp ? "" : "poll flags (0x008 enable poll, 0x400 clear data)";
    case 72: return "number of access records";
    case 80: return snmp ? "" : "station name";
    case 96: return "mode byte";
    case 97: return "serial mode (1: MODBUS_MASTER_SERIAL 0)";
    case 104: return snmp ? "" : "port of the Ethernet side";
    case 116: return "input data area (bytes)";
    case 120: return "output data area (bytes)";
    case 436: return snmp ? "" : "Modbus polls address + 1";
    default: break;
  }
  // Offsets outside the switch are named by the SNMP agent table on SNMP products and are left
  // unnamed otherwise.
  return snmp ? snmp_agent_field_name(offset) : "";
}

}  // namespace gs::image
