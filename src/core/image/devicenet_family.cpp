/*
 * Builds bank.bin for the DeviceNet products: the master, which is DeviceType 1 by
 * devicenet_bank_sections, and the slave. The master build resets the blocks, writes mode fields
 * and fixed table addresses, and reads ParGen.xml. It then reads slave records from DNETM_Net.xml
 * and per-byte offsets from DNETM_DefOff.xml into a MasterTables set, and places the slave table,
 * the two offset tables and the general block at fixed offsets of one bank. read_offsets must run
 * after read_slaves: it pairs offset nodes with the taken slaves by position and caps each at its
 * declared byte counts. The slave build writes the general block alone.
 */
#include "core/image/devicenet_family.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/image/pargen_source.h"
#include "core/tables/devicenet_tables.h"
#include "core/tables/table_file.h"
#include "core/util/strings.h"

namespace gs::image {

namespace {

namespace key = params::key;

// General-block fields of this family.
inline constexpr FieldDef Slave_Count = gb::Word_124;
// One byte at 128, from DNETM_ID_DEV with default 0.
inline constexpr FieldDef Master_Id{128, 1, FieldKind::Number, "DeviceNet MAC ID of the master"};
// Used entries of the input and output offset tables, as read_offsets counts them.
inline constexpr FieldDef Input_Entries = gb::Words_132.element(1);               // 136
inline constexpr FieldDef Output_Entries = gb::Words_132.element(2);              // 140
// Load addresses of the three tables in bank.bin, set from the constants below.
inline constexpr FieldDef Input_Table_Address = gb::Table_Addresses.element(4);   // 212
inline constexpr FieldDef Output_Table_Address = gb::Table_Addresses.element(5);  // 216
inline constexpr FieldDef Slave_Table_Address = gb::Table_Addresses.element(6);   // 220
inline constexpr FieldDef Diagnostic_Address = gb::Words_260.element(10);         // 300

// Where bank.bin is loaded, and so where its tables land.
constexpr std::uint32_t kSlaveTableAddress = 0x64800;
// Each address is the load address plus the offset at which build_devicenet_master_family writes
// the table, so both must change together.
constexpr std::uint32_t kInputTableAddress = kSlaveTableAddress + Dnet_Input_Table_At;    // 0x65000
constexpr std::uint32_t kOutputTableAddress = kSlaveTableAddress + Dnet_Output_Table_At;  // 0x66800

// Index 0 gives 125000 bit/s and 1 gives 250000; any other index, the default 2 included, gives
// 500000.
std::uint32_t devicenet_bit_rate(std::int32_t index) {
  switch (index) {
    case 0: return 125000;
    case 1: return 250000;
    default: return 500000;
  }
}

// Writes the key's number, or fallback when the key is absent, into the first block with the key
// as origin.
void put_key_number(BuildContext& ctx, const ParGenSource& pargen, const FieldDef& field, params::Key k,
                    std::int32_t fallback) {
  const auto text = pargen.text(k);
  ctx.put_number(ctx.image.general, field, pargen.number(k, fallback), pargen_origin(k, text));
}

// The keys both products read first: the PROFINET address group and the station name.
void read_profinet_side(BuildContext& ctx, const ParGenSource& pargen) {
  // The address group goes into both blocks through the RecordWriter; the station name goes only
  // into the first.
  RecordWriter general{ctx.image.general, ctx.image.second_general};
  put_address_group(ctx, pargen, general, params::address_group::PROFINET,
                    {{192, 168, 0, 5}, {255, 255, 255, 0}, {192, 168, 0, 1}});
  const auto name_text = pargen.text(key::PROFINET_NAME_STA);
  ctx.put_text(ctx.image.general, gb::Station_Name, name_text.value_or("devicename1"),
               pargen_origin(key::PROFINET_NAME_STA, name_text));
}

// mode holds bytes 96 to 99 in that order. The service port 5000 and Word_58 = 0 are the same for
// master and slave.
void put_mode_fields(Block& general, const std::array<std::uint8_t, 4>& mode) {
  put_number(general, gb::Service_Port_1, 5000);
  put_number(general, gb::Word_58, 0);
  put_number(general, gb::Mode_96, mode[0]);
  put_number(general, gb::Mode_97, mode[1]);
  put_number(general, gb::Mode_98, mode[2]);
  put_number(general, gb::Mode_99, mode[3]);
}

// The master's tables as bank.bin holds them.
struct MasterTables {
  std::vector<std::uint8_t> slaves = std::vector<std::uint8_t>(Dnet_Slave_Table_Size);
  // The 0xFF fill marks every offset entry unused; entries are written from the front.
  std::array<std::vector<std::uint8_t>, 2> offsets{std::vector<std::uint8_t>(Dnet_Offset_Table_Size, 0xFF),
                                                   std::vector<std::uint8_t>(Dnet_Offset_Table_Size, 0xFF)};
  // Entries filled per table: index 0 for input, 1 for output.
  std::array<std::size_t, 2> entries{};
  // The byte counts of the slaves taken, for the offset file.
  struct Slave {
    std::uint8_t id;
    std::array<std::int32_t, 2> bytes;
  };
  // Slaves in file order. read_offsets pairs them with the offset file's nodes by position.
  std::vector<Slave> taken;
};

// Build step 4: the slave records from DNETM_Net.xml, ID and byte counts strictly.
void read_slaves(BuildContext& ctx, MasterTables& t) {
  const auto content = ctx.read_table(tables::devicenet_net_schema(), ctx.files.File_DNETM_Net);
  if (!content) return;
  const std::string file = file_label(ctx.files.File_DNETM_Net);
  const auto& rows = content->section(0).rows;
  std::array<std::uint32_t, 2> before{};
  for (const auto& row : rows) {
    const std::size_t n = t.taken.size();
    // Once Capacity slaves are taken, the warning reports rows.size() - Capacity rows dropped.
    if (n == dnet_slave::Capacity) {
      ctx.warn(file + ": " + std::to_string(rows.size() - n) + " rows beyond the " + std::to_string(n) +
               " slave records were left out");
      break;
    }
    std::array<std::uint8_t, dnet_slave::Record_Size> record{};
    auto take = [&](std::string_view attribute, const FieldDef& field) {
      const ValueOrigin origin{file, attribute, n + 1, {}, row.get(attribute)};
      const std::int32_t value = strict_int(ctx, origin);
      ctx.put_number(record, field, value, origin);
      return value;
    };
    // ID, NB_IN and NB_OUT are strict integers; the two reset flags are optional.
    const auto id = take("ID", dnet_slave::Id);
    const auto nb_in = take("NB_IN", dnet_slave::Nb_In);
    const auto nb_out = take("NB_OUT", dnet_slave::Nb_Out);
    auto flag = [&](std::string_view attribute) {
      const auto text = row.get(attribute);
      // Only Y or y sets a flag, with surrounding spaces ignored; a missing attribute leaves it
      // unset.
      return text && util::iequals_ascii(util::trim(*text), "Y");
    };
    std::uint16_t flags = 0;
    if (flag("Reset_DeviceNet")) flags |= 0x0001;
    if (flag("Reset_PROFINET")) flags |= 0x0002;
    put_number(record, dnet_slave::Flags, flags);
    // Each record holds the running totals of the slaves before it. Example: NB_IN 4 and then 10
    // give In_Before 0, 4 and 14 for the first three slaves.
    put_number(record, dnet_slave::In_Before, before[0]);
    put_number(record, dnet_slave::Out_Before, before[1]);
    before[0] += static_cast<std::uint32_t>(nb_in);
    before[1] += static_cast<std::uint32_t>(nb_out);
    // Record n goes at n * Record_Size, in file order.
    std::copy(record.begin(), record.end(), t.slaves.begin() + static_cast<std::ptrdiff_t>(n * record.size()));
    t.taken.push_back({static_cast<std::uint8_t>(id), {nb_in, nb_out}});
  }
}

// Build step 5: the offset entries from DNETM_DefOff.xml, packed slave by slave and byte by byte.
void read_offsets(BuildContext& ctx, MasterTables& t) {
  const auto& path = ctx.files.File_DNETM_DefOff;
  util::XmlDocument doc;
  // An empty path, or a file_present check that fails, leaves every offset entry unused.
  if (path.empty() || !file_present(ctx, doc.load_file(path), path)) return;
  const std::string file = file_label(path);
  const auto nodes = tables::devicenet_offset_nodes(doc);
  // Offset nodes beyond the taken slaves are skipped, as are taken slaves without a node.
  const std::size_t slaves = std::min(nodes.size(), t.taken.size());
  std::array<std::size_t, 2> left_out{};
  for (std::size_t i = 0; i < slaves; ++i) {
    const auto& slave = t.taken[i];
    for (std::size_t d = 0; d < 2; ++d) {
      const auto direction = d == 0 ? tables::ByteDirection::In : tables::ByteDirection::Out;
      const auto rows = tables::devicenet_byte_rows(nodes[i], direction);
      const std::string section = "Nodo_DNET " + std::to_string(i + 1) + (d == 0 ? " ByteIN" : " ByteOUT");
      // A slave contributes at most its declared byte count; a negative count gives none.
      const std::size_t count = std::min<std::size_t>(rows.size(),
                                                      static_cast<std::size_t>(std::max(0, slave.bytes[d])));
      for (std::size_t k = 0; k < count; ++k) {
        const auto text = util::attribute_text(rows[k], "Offset");
        const std::int32_t offset = text ? tables::parse_offset(*text) : tables::kNoOffset;
        // Bytes with no valid Offset are skipped, but k still advances, so each entry keeps its
        // byte's own index.
        if (offset == tables::kNoOffset) continue;
        // A full table does not stop the loop; the remaining bytes are only counted, for the
        // warning below.
        if (t.entries[d] == dnet_offset::Capacity) {
          ++left_out[d];
          continue;
        }
        auto entry = std::span(t.offsets[d]).subspan(t.entries[d] * dnet_offset::Record_Size, dnet_offset::Record_Size);
        // Packs the slave ID and the byte index. Example: ID 5, byte 3 gives 5 * 1024 + 3 = 5123.
        put_number(entry, dnet_offset::Slave_Byte, (std::uint32_t{slave.id} * 1024 + k) & 0xFFFF);
        ctx.put_number(entry, dnet_offset::Offset, offset,
                       ValueOrigin{file, "Offset", k + 1, section, std::string_view(*text)});
        ++t.entries[d];
      }
    }
  }
  // One warning per direction, only when bytes were left out.
  for (std::size_t d = 0; d < 2; ++d)
    if (left_out[d])
      ctx.warn(file + ": " + std::to_string(left_out[d]) + (d == 0 ? " input" : " output") + " bytes beyond the " +
               std::to_string(dnet_offset::Capacity) + " entries of the " + (d == 0 ? "input" : "output") +
               " offset table were left out");
}

}  // namespace

// The slave count is written before read_offsets, which relies on t.taken from read_slaves.
void build_devicenet_master_family(BuildContext& ctx) {
  auto& im = ctx.image;
  MasterTables t;

  // 1. Reset (the offset tables start all 0xFF: every entry unused).
  reset_general_block(im.general);
  reset_second_general_block(im.second_general);

  // 2. Mode fields and table addresses.
  put_mode_fields(im.general, {0, 0, 0, 0});
  put_number(im.general, Input_Table_Address, kInputTableAddress);
  put_number(im.general, Output_Table_Address, kOutputTableAddress);
  put_number(im.general, Slave_Table_Address, kSlaveTableAddress);

  // 3. ParGen.xml.
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    read_profinet_side(ctx, pargen);
    put_key_number(ctx, pargen, gb::Input_Size, key::PROFINET_NB_IN, 1438);
    put_key_number(ctx, pargen, gb::Output_Size, key::PROFINET_NB_OUT, 1438);
    // The diagnostic address reads its enable key and address key as one value, with the address
    // key as origin.
    ctx.put_number(im.general, Diagnostic_Address,
                   enabled_address(pargen, key::PROFINET_ENABLE_DIAGNOSTIC, key::PROFINET_DIAGNOSTIC_ADDRESS),
                   pargen_origin(key::PROFINET_DIAGNOSTIC_ADDRESS, pargen.text(key::PROFINET_DIAGNOSTIC_ADDRESS)));
    put_key_number(ctx, pargen, Master_Id, key::DNETM_ID_DEV, 0);
    // The bit rate index defaults to 2, which gives 500000 bit/s.
    put_number(im.general, gb::Fieldbus_Bitrate, devicenet_bit_rate(pargen.number(key::DNETM_BAUDRATE, 2)));
  }

  // 4. and 5. The slaves and their offsets.
  read_slaves(ctx, t);
  put_number(im.general, Slave_Count, t.taken.size());
  read_offsets(ctx, t);
  put_number(im.general, Input_Entries, t.entries[0]);
  put_number(im.general, Output_Entries, t.entries[1]);

  // 6. Serialize.
  seal_block(im.general);
  // bank.bin: the slave table at 0, the offset tables at Dnet_Input_Table_At and
  // Dnet_Output_Table_At, and the general block at Dnet_Master_Block_At, as
  // devicenet_bank_sections reports.
  im.Bank_Buffer_A.put(0, t.slaves);
  im.Bank_Buffer_A.put(Dnet_Input_Table_At, t.offsets[0]);
  im.Bank_Buffer_A.put(Dnet_Output_Table_At, t.offsets[1]);
  im.Bank_Buffer_A.put(Dnet_Master_Block_At, im.general);
}

// The slave build sets mode bytes 0xC0, 0, 0, 4, a MAC ID defaulting to 10 and data areas of 455
// bytes each. It writes the general block alone at offset 0.
void build_devicenet_slave_family(BuildContext& ctx) {
  auto& im = ctx.image;
  reset_general_block(im.general);
  reset_second_general_block(im.second_general);
  put_mode_fields(im.general, {0xC0, 0, 0, 4});
  const ParGenSource pargen(ctx, ctx.files.File_ParGen);
  if (pargen.exists()) {
    read_profinet_side(ctx, pargen);
    put_key_number(ctx, pargen, gb::Node_Address, key::DNETS_ID_DEV, 10);
    put_number(im.general, gb::Fieldbus_Bitrate, devicenet_bit_rate(pargen.number(key::DNETS_BAUDRATE, 2)));
    put_key_number(ctx, pargen, gb::Input_Size, key::DNETS_NB_IN, 455);
    put_key_number(ctx, pargen, gb::Output_Size, key::DNETS_NB_OUT, 455);
  }
  seal_block(im.general);
  im.Bank_Buffer_A.put(0, im.general);
}

// Only bank.bin has sections. DeviceType 1 gets the master layout; any other type gets the general
// block alone.
std::vector<BankSection> devicenet_bank_sections(int device_type, std::string_view file_name) {
  if (file_name != "bank.bin") return {};
  if (device_type != 1) return {{SectionKind::GeneralBlock, 0, General_Block_Size}};
  return {{SectionKind::DeviceNetSlaveTable, 0, Dnet_Slave_Table_Size},
          {SectionKind::DeviceNetInputOffsets, Dnet_Input_Table_At, Dnet_Offset_Table_Size},
          {SectionKind::DeviceNetOutputOffsets, Dnet_Output_Table_At, Dnet_Offset_Table_Size},
          {SectionKind::GeneralBlock, Dnet_Master_Block_At, General_Block_Size}};
}

// Master-only offsets give an empty name for the slave, and offset 28 is named only for the slave.
std::string_view devicenet_field_name(int device_type, std::size_t offset) {
  const bool master = device_type == 1;
  switch (offset) {
    case 0: return "DeviceNet bit rate (bit/s)";
    case 28: return master ? "" : "DeviceNet MAC ID of the gateway";
    case 116: return "input data area (bytes)";
    case 120: return "output data area (bytes)";
    case 124: return master ? "DeviceNet slaves" : "";
    case 128: return master ? "DeviceNet MAC ID of the master" : "";
    case 136: return master ? "used input offset entries" : "";
    case 140: return master ? "used output offset entries" : "";
    case 212: return master ? "address of the input offset table" : "";
    case 216: return master ? "address of the output offset table" : "";
    case 220: return master ? "address of the slave table" : "";
    case 300: return master ? "diagnostic address + 1" : "";
    default: return "";
  }
}

}  // namespace gs::image
