/*
 * Builds the parameter image of the Modbus TCP master gateways and describes its banks and field
 * names. The builder resets the general blocks, the access table and, on SNMP products, the SNMP
 * tables. It then writes the mode fields and the access table's address, applies ParGen.xml, and
 * turns the read rows and then the write rows of the access file into 32-byte records. The dynamic
 * SNMP map reads SNMP_Trap.xml, while the fixed map instead stores each record's SNMP format code.
 * SNMP products serialize everything into Bank_Buffer_A: the SNMP tables, then the general block,
 * then the access table. Other products put the general block in Bank_Buffer_A and the table in
 * Bank_Buffer_B, and modbus_tcp_master_bank_sections must match both layouts.
 */
#include "core/image/modbus_tcp_master_family.h"

#include <algorithm>

#include "core/app/catalog.h"
#include "core/app/projects.h"
#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/image/modbus_records.h"
#include "core/image/pargen_source.h"
#include "core/image/snmp_tables.h"
#include "core/tables/modbus_tcp_master_access.h"
#include "core/tables/table_file.h"

namespace gs::image {

namespace {

namespace key = params::key;

// General-block fields of this family that the shared layout leaves unnamed.
inline constexpr FieldDef Access_Count = gb::Word_72;
inline constexpr FieldDef Access_Table_Address = gb::Word_76;
// The table's address is written here as well as at offset 76, and both must hold the same value.
inline constexpr FieldDef Access_Table_Address_Copy = gb::Table_Addresses.element(0);  // offset 196
inline constexpr FieldDef Diagnostic_Address = gb::Words_260.element(10);              // offset 300
// Element 9 of the array at 320 is 320 + 9 × 4 = 356.
inline constexpr FieldDef Word_356 = gb::Words_320.element(9);

// Where the gateway keeps the access table: a bank of its own on 11, after the general block on 19.
constexpr std::uint32_t kAccessTableAt = 0x58000;
// The SNMP products use this address, and the choice is made from is_snmp_agent in
// build_modbus_tcp_master_family.
constexpr std::uint32_t kAccessTableAtSnmp = 0x68800;

// Build step 3: ParGen.xml, key by key.
void read_pargen(BuildContext& ctx, const ParGenSource& pargen, bool snmp) {
  auto& im = ctx.image;
  RecordWriter general{im.general, im.second_general};

  put_address_group(ctx, pargen, general, params::address_group::PROFINET,
                    {{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}});
  // The Ethernet port is always written as 0 when ParGen.xml exists.
  put_number(im.general, gb::Ethernet_Port, 0);
  const auto name_text = pargen.text(key::PROFINET_NAME_STA);
  ctx.put_text(im.general, snmp ? gb::Text_440 : gb::Station_Name, name_text.value_or("devicename1"),
               pargen_origin(key::PROFINET_NAME_STA, name_text));
  if (snmp) read_snmp_keys(ctx, pargen);

  const auto timeout_text = pargen.text(key::Modbus_TCP_Master_TimeOut);
  // The response time-out, at offset 32, defaults to 1000 ms.
  ctx.put_number(im.general, gb::Modbus_Timeout, pargen.number(key::Modbus_TCP_Master_TimeOut, 1000),
                 pargen_origin(key::Modbus_TCP_Master_TimeOut, timeout_text));
  const auto cyclic_text = pargen.text(key::Modbus_TCP_Master_Cyclic);
  // The delay between polls, at offset 36, defaults to 100 ms.
  ctx.put_number(im.general, gb::Modbus_Poll_Delay, pargen.number(key::Modbus_TCP_Master_Cyclic, 100),
                 pargen_origin(key::Modbus_TCP_Master_Cyclic, cyclic_text));

  if (snmp) {
    // The SNMP products fix both data areas at 1024 bytes and ignore the NB_IN and NB_OUT keys.
    put_number(im.general, gb::Input_Size, 1024);
    put_number(im.general, gb::Output_Size, 1024);
    put_number(im.general, Diagnostic_Address, 0);
    put_number(im.general, Word_356, 0);
  } else {
    const auto in_text = pargen.text(key::MODBUS_TCP_MASTER_NB_IN);
    ctx.put_number(im.general, gb::Input_Size, pargen.number(key::MODBUS_TCP_MASTER_NB_IN, 512),
                   pargen_origin(key::MODBUS_TCP_MASTER_NB_IN, in_text));
    const auto out_text = pargen.text(key::MODBUS_TCP_MASTER_NB_OUT);
    ctx.put_number(im.general, gb::Output_Size, pargen.number(key::MODBUS_TCP_MASTER_NB_OUT, 512),
                   pargen_origin(key::MODBUS_TCP_MASTER_NB_OUT, out_text));
  }

  // The second Ethernet interface, the one on the Modbus TCP network.
  put_address_group(ctx, pargen, general, params::address_group::Modbus_TCP_Master,
                    {{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}}, kSecondInterfaceFields);

  // enabled_address takes both the enable key and the address key. Offset 300 is labelled
  // "diagnostic address + 1" and is written only on non-SNMP products.
  if (!snmp) {
    const auto diagnostic_text = pargen.text(key::PROFINET_DIAGNOSTIC_ADDRESS);
    ctx.put_number(im.general, Diagnostic_Address,
                   enabled_address(pargen, key::PROFINET_ENABLE_DIAGNOSTIC, key::PROFINET_DIAGNOSTIC_ADDRESS),
                   pargen_origin(key::PROFINET_DIAGNOSTIC_ADDRESS, diagnostic_text));
  }
}

// Build step 4: every row of Modbus_Read, then of Modbus_Write, becomes the next access record.
void read_access_table(BuildContext& ctx, bool store_format) {
  const auto& schema = tables::modbus_tcp_master_access_schema();
  const auto content = ctx.read_table(schema, ctx.files.File_ModbusTCPM_SetAccess);
  // When the file gives no content, the table stays empty and the builder writes a count of 0.
  if (!content) return;
  const std::string file = file_label(ctx.files.File_ModbusTCPM_SetAccess);
  auto& table = ctx.image.Modbus_Access_Table;
  std::size_t left_out = 0;
  // Read rows come before write rows in one shared table, so the write records start right after
  // the last read record.
  for (int s : {tables::kModbusRead, tables::kModbusWrite}) {
    const auto& rows = content->section(s).rows;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // When the table is full, the rest of this section is counted and skipped. The write section
      // then meets a full table at i = 0, so all of its rows are counted. For example, with 960
      // records, 950 read rows and 30 write rows, 10 write rows fit and 20 are left out.
      if (table.count() == Modbus_Tcp_Table_Records) {
        left_out += rows.size() - i;
        break;
      }
      // Row numbers start at 1 within each section, and the section's name comes from the schema.
      const AccessRowPlace place{file, schema.sections[static_cast<std::size_t>(s)].name, i + 1,
                                 s == tables::kModbusWrite, ModbusMaster::Tcp};
      // The record is taken only once the row converted: a row that stops the build leaves none.
      ModbusTable::Record record{};
      put_modbus_access_record(ctx, record, rows[i], place, store_format);
      auto target = table.append();
      std::copy(record.begin(), record.end(), target.begin());
    }
  }
  // A single warning covers both sections together.
  if (left_out)
    ctx.warn(file + ": " + std::to_string(left_out) + " accesses beyond the " +
             std::to_string(Modbus_Tcp_Table_Records) +
             " records of the access table (read and write rows together) were left out");
}

}  // namespace

void build_modbus_tcp_master_family(BuildContext& ctx) {
  auto& im = ctx.image;
  const int dt = ctx.device_type;
  const bool snmp = is_snmp_agent(dt);
  // The same address goes into both address fields below.
  const std::uint32_t table_at = snmp ? kAccessTableAtSnmp : kAccessTableAt;

  // 1. Reset.
  reset_general_block(im.general);
  reset_second_general_block(im.second_general);
  // The table must be empty before read_access_table appends to it.
  im.Modbus_Access_Table.reset({});
  if (snmp) reset_snmp_tables(im);

  // 2. Mode fields.
  put_number(im.general, gb::Service_Port_1, snmp ? 10000 : 5000);
  put_number(im.general, gb::Word_58, 0);
  // Mode_96 is 3 on SNMP products and 0 otherwise.
  put_number(im.general, gb::Mode_96, snmp ? 3 : 0);
  for (const auto& f : {gb::Mode_97, gb::Mode_98, gb::Mode_99}) put_number(im.general, f, 0);
  put_number(im.general, Access_Table_Address, table_at);
  put_number(im.general, Access_Table_Address_Copy, table_at);

  // 3. ParGen.xml, when it exists; the map type by the one rule the editors and the updater use,
  // so that a project without ParGen.xml keeps its SNMP objects (dynamic map).
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) read_pargen(ctx, pargen, snmp);
  const auto map_text = pargen.exists() ? pargen.text(key::SNMP_MapType) : std::nullopt;
  // Only SNMP products can have a dynamic map, so `dynamic_map` is always false for the other
  // products.
  const bool dynamic_map = snmp && app::snmp_map_type(dt, pargen.exists(), map_text) == 1;

  // 4. The access table.
  read_access_table(ctx, snmp && !dynamic_map);
  // The count is written after the table is filled, and it includes both read and write records.
  put_number(im.general, Access_Count, im.Modbus_Access_Table.count());

  // 5. The SNMP objects of the dynamic map; the fixed map publishes the access records instead.
  if (dynamic_map) {
    read_snmp_trap(ctx, ctx.files.File_SNMP_Trap);
  } else if (snmp) {
    put_number(im.general, gb::SNMP_Read_Count, 0);
    put_number(im.general, gb::SNMP_Write_Count, 0);
  }

  // 6. Serialize: the access table always in full.
  const auto access = im.Modbus_Access_Table.bytes(Modbus_Tcp_Table_Records);
  seal_block(im.general);
  if (snmp) {
    // The SNMP tables start at 0, and each put returns the next free position. This gives the
    // order listed in modbus_tcp_master_bank_sections.
    std::size_t pos = serialize_snmp_tables(im, im.Bank_Buffer_A, 0);
    pos = im.Bank_Buffer_A.put(pos, im.general);
    im.Bank_Buffer_A.put(pos, access);
  } else {
    im.Bank_Buffer_A.put(0, im.general);
    im.Bank_Buffer_B.put(0, access);
  }
}

std::vector<BankSection> modbus_tcp_master_bank_sections(int device_type, std::string_view file_name) {
  // With 32-byte records this is 960 × 32 = 30720 bytes.
  constexpr std::size_t table_size = Modbus_Tcp_Table_Records * Modbus_Record_Size;
  if (is_snmp_agent(device_type)) {
    if (file_name != "bank.bin") return {};
    const std::size_t snmp = SNMP_Table_Capacity * SNMP_Record_Size;
    return {{SectionKind::SnmpReadTable, 0, snmp},
            {SectionKind::SnmpWriteTable, snmp, snmp},
            {SectionKind::GeneralBlock, 2 * snmp, General_Block_Size},
            {SectionKind::ModbusTcpAccessTable, 2 * snmp + General_Block_Size, table_size}};
  }
  // Non-SNMP products split the image across two files, one section each.
  if (file_name == "bank1.bin") return {{SectionKind::GeneralBlock, 0, General_Block_Size}};
  if (file_name == "bank2.bin") return {{SectionKind::ModbusTcpAccessTable, 0, table_size}};
  return {};
}

std::string_view modbus_tcp_master_field_name(int device_type, std::size_t offset) {
  const bool snmp = is_snmp_agent(device_type);
  switch (offset) {
    case 32: return "Modbus TCP response time-out (ms)";
    case 36: return "delay between polls (ms)";
    case 52: return "service port";
    case 72: return "number of access records";
    case 76: return "address of the access table";
    case 80: return snmp ? "" : "station name";
    case 96: return "mode byte";
    case 116: return "input data area (bytes)";
    case 120: return "output data area (bytes)";
    // Offsets 76 and 196 carry the same name because the builder writes the same address to both.
    case 196: return "address of the access table";
    case 300: return snmp ? "" : "diagnostic address + 1";
    case 304: return "Modbus TCP interface IP address";
    case 308: return "Modbus TCP interface subnet mask";
    case 312: return "Modbus TCP interface default gateway";
    default: break;
  }
  return snmp ? snmp_agent_field_name(offset) : "";
}

}  // namespace gs::image
