/*
 * Builds the bank images of the CANopen manager products from ParGen.xml and the CANopen table
 * files. build_canopen_family resets both general blocks and a CanopenTables buffer set, then
 * writes fixed mode fields. read_pargen, read_object_file, read_node_guarding and read_restart
 * then fill the blocks and tables, and the result is serialized into the bank buffers in the
 * layout canopen_bank_sections reports. Most values go to both general blocks, through put_both or
 * a RecordWriter, with the second block at its own offset where second_rec gives one. The
 * product's catalog entry decides whether the SNMP tables and the second processor's banks are
 * built; the device type alone decides the node table.
 */
#include "core/image/canopen_family.h"

#include <algorithm>
#include <string>

#include "core/app/catalog.h"
#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/image/j1939_nmea_family.h"
#include "core/image/pargen_source.h"
#include "core/image/snmp_tables.h"
#include "core/params/products.h"
#include "core/tables/canopen_tables.h"
#include "core/tables/table_file.h"

namespace gs::image {

namespace {

namespace key = params::key;
using K = FieldKind;

// General-block fields of this family (also in the second record at the same offset unless
// `second_rec` names another).
inline constexpr FieldDef Node_Id = gb::Words_132.element(6);      // 156
// Takes the bit set that read_pargen assembles; canopen_field_name spells out each bit.
inline constexpr FieldDef Flags = gb::Words_160.element(0);        // 160
inline constexpr FieldDef Start_Delay = gb::Words_160.element(1);  // 164
inline constexpr FieldDef Sdo_Timeout = gb::Words_160.element(2);  // 168
inline constexpr FieldDef Table_Counts = gb::Words_172;            // 172 .. 192 (first six)
// Six 4-byte words at 224, one per object table in kCanopenTableRecords order. The same offset is
// used in the second block, which step 7 fills from kSecondTableAddresses.
inline constexpr FieldDef Table_Addresses{224, 4, K::Number, "addresses of the six object tables", 0, 6};
inline constexpr FieldDef Diagnostic_Address = gb::Words_260.element(10);  // 300
inline constexpr FieldDef Sync_Time = gb::Words_320.element(10);           // 360
inline constexpr FieldDef Command_Index = gb::Word_436;
// Sixteen bytes, 128 bits. read_restart fills them by row order, so row k + 1 of the restart file
// sets bit k.
inline constexpr FieldDef Restart_Bitmap{540, 1, K::Number, "restart bitmap (bit k: node k + 1)", 0, 16};
inline constexpr FieldDef Node_Count = gb::Words_556.element(0);          // 556
inline constexpr FieldDef Node_Table_Address = gb::Words_556.element(1);  // 560
inline constexpr FieldDef Triggered_Input = gb::Words_556.element(6);     // 580
inline constexpr FieldDef Triggered_Output = gb::Words_556.element(7);    // 584
inline constexpr FieldDef Heartbeat_Time = gb::Word_668;

namespace second_rec {
// Offsets of the same values in the second processor's block, passed as the second field where
// they differ from the first block. Values not listed here share the first block's offset.
inline constexpr FieldDef Diagnostic_Address{384, 4, K::Number, "diagnostic address + 1"};
inline constexpr FieldDef Command_Index{1696, 4, K::Number, "CANopen command index + 1"};
inline constexpr FieldDef Sync_Time{1708, 4, K::Number, "sync time (us)"};
inline constexpr FieldDef Triggered_Input{1712, 4, K::Number, "triggered SDO input address"};
inline constexpr FieldDef Triggered_Output{1716, 4, K::Number, "triggered SDO output address"};
inline constexpr FieldDef Restart_Bitmap{1724, 1, K::Number, "restart bitmap", 0, 16};
inline constexpr FieldDef Node_Count{1740, 4, K::Number, "node-guarding entries"};
inline constexpr FieldDef Node_Table_Address{1744, 4, K::Number, "address of the node table"};
inline constexpr FieldDef Heartbeat_Time{1790, 2, K::Number, "heartbeat time (ms)"};
}  // namespace second_rec

// Written into the blocks only on products with a node table: the first address into the first
// block, the second into the second block.
constexpr std::uint32_t kNodeTableAddress = 0x68800;
constexpr std::uint32_t kSecondNodeTableAddress = 0x8E000;
// One address per object table, in kCanopenTableRecords order. The first set goes into the first
// block only on SNMP products; the second set goes into the second block only when there is a
// second processor.
constexpr std::array<std::uint32_t, 6> kTableAddresses = {0x56000, 0x5A000, 0x5E000, 0x60000, 0x62000, 0x63000};
constexpr std::array<std::uint32_t, 6> kSecondTableAddresses = {0x80000, 0x84000, 0x88000, 0x8A000, 0x8C000, 0x8D000};

// False when the device type has no catalog entry; the same holds for has_second_processor.
bool has_snmp(int device_type) {
  const auto* product = app::find_product(device_type);
  return product && product->caps.snmp_agent;
}
bool has_second_processor(int device_type) {
  const auto* product = app::find_product(device_type);
  return product && product->has_second_processor();
}
// 8 and 33 guard nodes and restart them; 24 does neither.
bool has_node_table(int device_type) { return device_type != 24; }

// The six tables and the node table as the banks hold them.
struct CanopenTables {
  // All six tables lie back to back in one buffer: 512 + 512 + 256 + 256 + 128 + 128 = 1792
  // records of 32 bytes = 57344 bytes.
  std::vector<std::uint8_t> objects = std::vector<std::uint8_t>(Canopen_Tables_Size);
  // Records taken per table, later written to Table_Counts. Records past a table's count keep
  // their reset contents.
  std::array<std::size_t, 6> counts{};
  std::vector<std::uint8_t> nodes = std::vector<std::uint8_t>(Canopen_Node_Table_Size);
  // Entries filled in nodes; read_node_guarding stops at node_rec::Capacity (128).
  std::size_t node_count = 0;
  std::array<std::uint8_t, 16> restart{};

  // Finds record i by summing the capacities of the tables before it. Example: table 2, record 3
  // starts at (512 + 512 + 3) * 32 = 32864. i is not checked against the capacity, so callers stop
  // at it themselves.
  std::span<std::uint8_t> record(std::size_t table, std::size_t i) {
    std::size_t first = 0;
    for (std::size_t t = 0; t < table; ++t) first += kCanopenTableRecords[t];
    return std::span(objects).subspan((first + i) * object_rec::Record_Size, object_rec::Record_Size);
  }
};

// A value of ParGen.xml into the general record, and the same value into the second record at
// `second` (its own offset) when that is given.
void put_both(BuildContext& ctx, const FieldDef& field, std::int64_t value, params::Key k,
              const std::optional<std::string>& text, const FieldDef* second = nullptr) {
  // The first block is written through ctx with the value's origin. The second block takes the
  // plain value as an unsigned 64-bit number, with no origin.
  ctx.put_number(ctx.image.general, field, value, pargen_origin(k, text));
  put_number(ctx.image.second_general, second ? *second : field, static_cast<std::uint64_t>(value));
}

// Build step 3: ParGen.xml, key by key.
void read_pargen(BuildContext& ctx, const ParGenSource& pargen) {
  const int dt = ctx.device_type;
  auto& im = ctx.image;
  // both.put writes a field at the same offset into the two general blocks given here.
  RecordWriter both{im.general, im.second_general};
  put_address_group(ctx, pargen, both, params::address_group::PROFINET,
                    {{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}});
  put_profinet_port(ctx, pargen, both, 10002);

  const auto name_text = pargen.text(key::PROFINET_NAME_STA);
  // A missing station name falls back to "devicename1". The same text goes into both blocks, but
  // only the first records where it came from.
  const std::string name = name_text.value_or("devicename1");
  ctx.put_text(im.general, gb::Station_Name, name, pargen_origin(key::PROFINET_NAME_STA, name_text));
  put_text(im.second_general, gb::Station_Name, name);

  // Input and output data areas default to 1440 bytes each.
  put_both(ctx, gb::Input_Size, pargen.number(key::PROFINET_NB_IN, 1440), key::PROFINET_NB_IN,
           pargen.text(key::PROFINET_NB_IN));
  put_both(ctx, gb::Output_Size, pargen.number(key::PROFINET_NB_OUT, 1440), key::PROFINET_NB_OUT,
           pargen.text(key::PROFINET_NB_OUT));
  // Only DeviceType 8 gets the diagnostic address and the command index. enabled_address joins
  // each enable key with its address key into one value.
  if (dt == 8) {
    put_both(ctx, Diagnostic_Address,
             enabled_address(pargen, key::PROFINET_ENABLE_DIAGNOSTIC, key::PROFINET_DIAGNOSTIC_ADDRESS),
             key::PROFINET_DIAGNOSTIC_ADDRESS, pargen.text(key::PROFINET_DIAGNOSTIC_ADDRESS),
             &second_rec::Diagnostic_Address);
    put_both(ctx, Command_Index,
             enabled_address(pargen, key::PROFINET_ENABLE_CANOPEN_CMD, key::PROFINET_CANOPEN_CMD_INDEX),
             key::PROFINET_CANOPEN_CMD_INDEX, pargen.text(key::PROFINET_CANOPEN_CMD_INDEX), &second_rec::Command_Index);
  }
  // The gateway's own node ID, default 1, at offset 156 in both blocks.
  put_both(ctx, Node_Id, pargen.number(key::CANopen_IDDev, 1), key::CANopen_IDDev, pargen.text(key::CANopen_IDDev));

  // The bit rate index defaults to 5. The resulting rate goes to Fieldbus_Bitrate in both blocks
  // and also to Word_4 of the second block.
  const std::uint32_t bit_rate = pgn_bit_rate(pargen.number(key::CANopen_BAUDRATE, 5));
  both.put(gb::Fieldbus_Bitrate, bit_rate);
  put_number(im.second_general, gb::Word_4, bit_rate);

  // The restart and reset-data flags are set only on the products whose window has them (8 and
  // 33): 24 restarts no node, and its firmware takes those bits as 0 whatever a stray key says.
  // The heartbeat time is the project's on all three.
  const bool restart_keys = params::has_key(params::params_of(dt), key::CANopen_Enable_Restart);
  // Example: set operational, sync enabled and triggered SDO give 0x01 | 0x04 | 0x20 = 0x25.
  std::uint32_t flags = 0;
  if (pargen.flag(key::CANopen_Set_Operational)) flags |= 0x01;
  if (pargen.flag(key::CANopen_Network_Start)) flags |= 0x02;
  if (pargen.flag(key::CANopen_Sync_Enable)) flags |= 0x04;
  if (restart_keys && pargen.flag(key::CANopen_Enable_Restart)) flags |= 0x08;
  if (restart_keys && pargen.flag(key::CANopen_Enable_Reset_Data)) flags |= 0x10;
  if (pargen.flag(key::CANopen_Triggered_SDO_Enable)) flags |= 0x20;
  both.put(Flags, flags);

  // Milliseconds to microseconds in 64 bits: a sync time of up to 4000000 ms exceeds a signed
  // 32-bit product but fits the unsigned field.
  const std::int64_t delay = std::int64_t{pargen.number(key::CANopen_Delay, 0)} * 1000;
  // Start delay in microseconds, default 0, at offset 164 in both blocks.
  put_both(ctx, Start_Delay, delay, key::CANopen_Delay, pargen.text(key::CANopen_Delay));
  // The SDO time-out stays in milliseconds and defaults to 10000.
  put_both(ctx, Sdo_Timeout, pargen.number(key::CANopen_SDO_TimeOut, 10000), key::CANopen_SDO_TimeOut,
           pargen.text(key::CANopen_SDO_TimeOut));
  // The default sync time of 1000 ms becomes 1000000 us.
  const std::int64_t sync = std::int64_t{pargen.number(key::CANopen_Sync_Time, 1000)} * 1000;
  put_both(ctx, Sync_Time, sync, key::CANopen_Sync_Time, pargen.text(key::CANopen_Sync_Time), &second_rec::Sync_Time);
  put_both(ctx, Triggered_Input, pargen.number(key::CANopen_Triggered_SDO_Address_Input, 0),
           key::CANopen_Triggered_SDO_Address_Input, pargen.text(key::CANopen_Triggered_SDO_Address_Input),
           &second_rec::Triggered_Input);
  put_both(ctx, Triggered_Output, pargen.number(key::CANopen_Triggered_SDO_Address_Output, 0),
           key::CANopen_Triggered_SDO_Address_Output, pargen.text(key::CANopen_Triggered_SDO_Address_Output),
           &second_rec::Triggered_Output);
  // Heartbeat time, default 1000 ms. In the second block it is the 2-byte field at 1790.
  put_both(ctx, Heartbeat_Time, pargen.number(key::CANopen_HeartBeat_Time, 1000), key::CANopen_HeartBeat_Time,
           pargen.text(key::CANopen_HeartBeat_Time), &second_rec::Heartbeat_Time);
}

// Attribute names of CAN bytes 1 to 8. Entry k feeds Positions element k for a PDO and element 4 +
// k for an SDO.
constexpr std::string_view kAddresses[] = {"Address_B1", "Address_B2", "Address_B3", "Address_B4",
                                           "Address_B5", "Address_B6", "Address_B7", "Address_B8"};

// What one section of an object file becomes.
enum class RowKind { SdoServer, SdoClient, Pdo };
// Maps one section of a table file to a row kind and a target table. write marks the sending half,
// which sets the direction byte and, for PDOs, picks Send_Time over TimeOut.
struct SectionPlan {
  RowKind kind;
  int section;
  bool write;         // SDO_Write / Transmit_PDO
  std::size_t table;  // 0 .. 5
};

// Fills one table per plan, in the order the plans are given. When read_table yields nothing, the
// file's tables keep their reset contents and their counts stay 0.
void read_object_file(BuildContext& ctx, CanopenTables& out, const tables::TableSchema& schema,
                      const std::filesystem::path& path, std::initializer_list<SectionPlan> plans) {
  const auto content = ctx.read_table(schema, path);
  if (!content) return;
  const std::string file = file_label(path);
  for (const auto& plan : plans) {
    const auto section_name = schema.sections[static_cast<std::size_t>(plan.section)].name;
    const auto& rows = content->section(plan.section).rows;
    const std::size_t capacity = kCanopenTableRecords[plan.table];
    std::size_t n = 0;
    for (const auto& row : rows) {
      // Rows past capacity are dropped with one warning. Example: 600 rows in a 512-record section
      // report 88 left out.
      if (n == capacity) {
        ctx.warn(file + ": " + std::to_string(rows.size() - capacity) + " rows of " + std::string(section_name) +
                 " beyond its " + std::to_string(capacity) + " records were left out");
        break;
      }
      const std::size_t row_number = n + 1;
      // Each origin carries the file, the attribute, the 1-based row number, the section and the
      // row's raw text.
      auto origin = [&](std::string_view attribute) {
        return ValueOrigin{file, attribute, row_number, section_name, row.get(attribute)};
      };
      // The record is built apart and taken only once the whole row converted; the positions of
      // the CAN bytes a value does not use stay 0.
      std::array<std::uint8_t, object_rec::Record_Size> record{};
      // A strict value into its field, the attribute looked up once.
      auto take = [&](std::string_view attribute, const FieldDef& field) {
        const auto from = origin(attribute);
        // Object values go through strict_int, whereas node-guarding values fall back to 0.
        const std::int64_t value = strict_int(ctx, from);
        ctx.put_number(record, field, value, from);
        return value;
      };
      std::int64_t size = 0;
      if (plan.kind == RowKind::Pdo) {
        take("COB-ID", object_rec::Cob_Id);
        size = take("Dimension", object_rec::Size);
        // A PDO fills positions 0 up to Dimension - 1, at most 8. With Dimension 3, Address_B1 to
        // Address_B3 fill positions 0 to 2, and the other five stay 0 in this record.
        for (std::uint16_t k = 0; k < 8 && k < size; ++k) take(kAddresses[k], object_rec::Positions.element(k));
        take(plan.write ? "Send_Time" : "TimeOut", object_rec::Time);
      } else {
        if (plan.kind == RowKind::SdoClient) take("Device_ID", object_rec::Device_Id);
        take("Index", object_rec::Index);
        take("SubIndex", object_rec::Sub_Index);
        size = take("NByte", object_rec::Size);
        if (plan.kind == RowKind::SdoClient) take("Poll_Time", object_rec::Time);
        // An SDO value sits in CAN bytes 5 to 8, after the command byte, index and sub-index.
        const std::int64_t bytes = size >= 4 ? 4 : (size >= 2 ? 2 : 1);
        // Example: NByte 3 gives 2 value bytes, so Address_B1 and Address_B2 go to positions 4 and
        // 5. An NByte of 1 or less still takes one byte.
        for (std::uint16_t k = 0; k < bytes; ++k)
          take(kAddresses[k], object_rec::Positions.element(static_cast<std::uint16_t>(4 + k)));
      }
      std::uint8_t direction = 0;
      // Read sections get 0 and SDO server writes get 1. SDO client writes and transmit PDOs get
      // 1, or 3 when On_Change is set.
      if (plan.write) direction = plan.kind == RowKind::SdoServer || !table_flag(row.get("On_Change")) ? 1 : 3;
      put_number(record, object_rec::Direction, direction);
      // The whole 32-byte record replaces the target, so the 0xFFFF positions from step 1 survive
      // only in records past the count.
      auto target = out.record(plan.table, n);
      std::copy(record.begin(), record.end(), target.begin());
      ++n;
    }
    // Every planned table gets a count, 0 when its section has no rows.
    out.counts[plan.table] = n;
  }
}

// Fills node-guarding entries in file order, up to 128. GuardTime, NodeID and LifeTimeFactor go
// through number_or with fallback 0.
void read_node_guarding(BuildContext& ctx, CanopenTables& out) {
  const auto content = ctx.read_table(tables::node_guard_schema(), ctx.files.File_NodeGuard);
  if (!content) return;
  const std::string file = file_label(ctx.files.File_NodeGuard);
  const auto& rows = content->section(0).rows;
  for (const auto& row : rows) {
    if (out.node_count == node_rec::Capacity) {
      ctx.warn(file + ": " + std::to_string(rows.size() - node_rec::Capacity) + " rows beyond the " +
               std::to_string(node_rec::Capacity) + " node-guarding entries were left out");
      break;
    }
    const std::size_t row_number = out.node_count + 1;
    auto value = [&](std::string_view attribute) {
      const ValueOrigin origin{file, attribute, row_number, {}, row.get(attribute)};
      return std::pair{std::int64_t{ctx.number_or(origin, 0)}, origin};
    };
    // Entry n takes 4 bytes at n * 4: guard time (2 bytes), node ID, then life time factor.
    auto entry = std::span(out.nodes).subspan(out.node_count * node_rec::Record_Size, node_rec::Record_Size);
    const auto [guard, guard_origin] = value("GuardTime");
    ctx.put_number(entry, node_rec::Guard_Time, guard, guard_origin);
    const auto [node, node_origin] = value("NodeID");
    ctx.put_number(entry, node_rec::Node_Id, node, node_origin);
    const auto [factor, factor_origin] = value("LifeTimeFactor");
    ctx.put_number(entry, node_rec::Life_Time_Factor, factor, factor_origin);
    ++out.node_count;
  }
}

// Reads only Enable_ReStart. Rows map to bits by their position, and rows past the 128th are
// ignored without a warning.
void read_restart(BuildContext& ctx, CanopenTables& out) {
  const auto content = ctx.read_table(tables::restart_schema(), ctx.files.File_ReStart_CANopen);
  if (!content) return;
  const auto& rows = content->section(0).rows;
  std::size_t k = 0;
  for (const auto& row : rows) {
    if (k == 8 * out.restart.size()) break;
    // Example: the tenth row (k = 9) sets bit 1 of byte 1.
    if (table_flag(row.get("Enable_ReStart"))) out.restart[k / 8] |= static_cast<std::uint8_t>(1u << (k % 8));
    ++k;
  }
}

}  // namespace

// The steps run in numbered order. Table defaults come before the files so that untaken records
// keep them, and each block is sealed only after its fields are written.
void build_canopen_family(BuildContext& ctx) {
  auto& im = ctx.image;
  const int dt = ctx.device_type;
  const bool snmp = has_snmp(dt);
  const bool second = has_second_processor(dt);
  const bool nodes = has_node_table(dt);
  RecordWriter both{im.general, im.second_general};
  CanopenTables t;

  // 1. Reset: every object record has its eight positions unused.
  reset_general_block(im.general);
  reset_second_general_block(im.second_general);
  for (std::size_t table = 0; table < kCanopenTableRecords.size(); ++table)
    for (std::size_t i = 0; i < kCanopenTableRecords[table]; ++i)
      put_default(t.record(table, i), object_rec::Positions);
  // The SNMP tables are reset only on products whose catalog entry has an SNMP agent.
  if (snmp) reset_snmp_tables(im);

  // 2. Mode fields.
  put_number(im.general, gb::Word_58, 0);
  // Mode_96, Mode_97 and Mode_99 go to both blocks; Word_58 and Mode_98 go to the first block
  // only.
  both.put(gb::Mode_96, 2);
  both.put(gb::Mode_97, 0);
  put_number(im.general, gb::Mode_98, 0);
  both.put(gb::Mode_99, 2);
  // Copies the first block's port as it stands before ParGen.xml is read.
  put_number(im.second_general, gb::Service_Port_1, get_number(im.general, gb::Service_Port_1));
  if (nodes) {
    put_number(im.general, Node_Table_Address, kNodeTableAddress);
    put_number(im.second_general, second_rec::Node_Table_Address, kSecondNodeTableAddress);
  }

  // 3. ParGen.xml.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  // Without ParGen.xml, every field it would set keeps the value from steps 1 and 2.
  if (pargen.exists()) read_pargen(ctx, pargen);

  // 4. The object files.
  using tables::kReceivePdo, tables::kSdoRead, tables::kSdoWrite, tables::kTransmitPdo;
  read_object_file(ctx, t, tables::sdo_server_schema(), ctx.files.File_SDO_Server_CANopen,
                   {{RowKind::SdoServer, kSdoRead, false, 0}, {RowKind::SdoServer, kSdoWrite, true, 1}});
  read_object_file(ctx, t, tables::sdo_client_schema(), ctx.files.File_SDO_Client_CANopen,
                   {{RowKind::SdoClient, kSdoRead, false, 2}, {RowKind::SdoClient, kSdoWrite, true, 3}});
  read_object_file(ctx, t, tables::pdo_schema(), ctx.files.File_PDO_CANopen,
                   {{RowKind::Pdo, kReceivePdo, false, 4}, {RowKind::Pdo, kTransmitPdo, true, 5}});
  // The counts go to both blocks from offset 172, in table order: SDO server read and write, SDO
  // client read and write, receive PDO, transmit PDO.
  for (std::uint16_t i = 0; i < 6; ++i) both.put(Table_Counts.element(i), t.counts[i]);

  // 5. Node guarding and restart.
  if (nodes) {
    read_node_guarding(ctx, t);
    read_restart(ctx, t);
    // The second block holds the count at its own offset; its 556 keeps the reset value.
    put_number(im.general, Node_Count, t.node_count);
    put_number(im.second_general, second_rec::Node_Count, t.node_count);
    // All 16 bitmap bytes are written to both blocks, zero bytes included.
    for (std::uint16_t i = 0; i < 16; ++i) {
      put_number(im.general, Restart_Bitmap.element(i), t.restart[i]);
      put_number(im.second_general, second_rec::Restart_Bitmap.element(i), t.restart[i]);
    }
  }

  // 6. The SNMP objects and the table addresses of the SNMP agent.
  if (snmp) {
    read_snmp_trap(ctx, ctx.files.File_SNMP_Trap);
    // Only the first block gets table addresses here; the second block's are set in step 7.
    for (std::uint16_t i = 0; i < 6; ++i) put_number(im.general, Table_Addresses.element(i), kTableAddresses[i]);
  }

  // 7. Serialize.
  seal_block(im.general);
  // put returns the offset just past the data it wrote. bank1.bin is therefore the general block,
  // then the node table when present, then the SNMP tables, which is the layout
  // canopen_bank_sections reports.
  std::size_t pos = im.Bank_Buffer_A.put(0, im.general);
  if (nodes) pos = im.Bank_Buffer_A.put(pos, t.nodes);
  if (snmp) serialize_snmp_tables(im, im.Bank_Buffer_A, pos);
  // bank2.bin always holds all six tables in full, used records or not.
  im.Bank_Buffer_B.put(0, t.objects);
  if (second) {
    for (std::uint16_t i = 0; i < 6; ++i)
      put_number(im.second_general, Table_Addresses.element(i), kSecondTableAddresses[i]);
    seal_block(im.second_general);
    im.Bank_Buffer_C.put(0, im.second_general);
    // bank4.bin holds the object tables, then the node table at offset Canopen_Tables_Size.
    im.Bank_Buffer_D.put(im.Bank_Buffer_D.put(0, t.objects), t.nodes);
  }
}

// Reports the layout step 7 of build_canopen_family writes, so offsets and sizes must change
// together with it. Unknown file names, and bank3.bin or bank4.bin without a second processor,
// give no sections.
std::vector<BankSection> canopen_bank_sections(int device_type, std::string_view file_name) {
  const bool nodes = has_node_table(device_type);
  if (file_name == "bank1.bin") {
    std::vector<BankSection> s{{SectionKind::GeneralBlock, 0, General_Block_Size}};
    std::size_t at = General_Block_Size;
    if (nodes) {
      s.push_back({SectionKind::CanopenNodeTable, at, Canopen_Node_Table_Size});
      at += Canopen_Node_Table_Size;
    }
    if (has_snmp(device_type)) {
      // The read and write tables each take SNMP_Table_Capacity records, with the write table
      // right after the read table.
      const std::size_t table = SNMP_Table_Capacity * SNMP_Record_Size;
      s.push_back({SectionKind::SnmpReadTable, at, table});
      s.push_back({SectionKind::SnmpWriteTable, at + table, table});
    }
    return s;
  }
  if (file_name == "bank2.bin") return {{SectionKind::CanopenObjectTables, 0, Canopen_Tables_Size}};
  if (!has_second_processor(device_type)) return {};
  if (file_name == "bank3.bin") return {{SectionKind::SecondGeneralBlock, 0, General_Block_Size}};
  if (file_name == "bank4.bin")
    return {{SectionKind::CanopenObjectTables, 0, Canopen_Tables_Size},
            {SectionKind::CanopenNodeTable, Canopen_Tables_Size, Canopen_Node_Table_Size}};
  return {};
}

// Labels offsets of the first general block. 300 and 436 are named only for DeviceType 8, the only
// type read_pargen writes them for; any offset not listed gives an empty name.
std::string_view canopen_field_name(int device_type, std::size_t offset) {
  switch (offset) {
    case 0: return "CAN bit rate (bit/s)";
    case 104: return "port of the Ethernet side";
    case 116: return "input data area (bytes)";
    case 120: return "output data area (bytes)";
    case 156: return "CANopen node ID of the gateway";
    case 160:
      return "CANopen flags (1 operational, 2 network start, 4 sync, 8 restart, 0x10 reset data, 0x20 triggered SDO)";
    case 164: return "start delay (us)";
    case 168: return "SDO time-out (ms)";
    case 172: return "SDO server read objects";
    case 176: return "SDO server write objects";
    case 180: return "SDO client read objects";
    case 184: return "SDO client write objects";
    case 188: return "receive PDOs";
    case 192: return "transmit PDOs";
    case 300: return device_type == 8 ? "diagnostic address + 1" : "";
    case 360: return "sync time (us)";
    case 436: return device_type == 8 ? "CANopen command index + 1" : "";
    case 556: return "node-guarding entries";
    case 560: return "address of the node table";
    case 580: return "triggered SDO input address";
    case 584: return "triggered SDO output address";
    case 668: return "heartbeat time (ms)";
    default: return "";
  }
}

}  // namespace gs::image
