/*
 * Fills the SNMP agent's two object tables from SNMP_Trap.xml and appends them to a bank.
 * read_snmp_trap writes the product's table addresses and zero counts into the general block. When
 * the file yields content, it runs fill_side once for the read section and once for the write
 * section. fill_side appends one 48-byte record per enabled row and then stores that table's
 * count. serialize_snmp_tables appends both tables at full capacity, so the bank's length never
 * depends on how many rows were enabled. The tables must be reset before reading, since append
 * continues from the current count.
 */
#include "core/image/snmp_tables.h"

#include <array>

#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_file.h"
#include "core/util/ip_address.h"
#include "core/util/strings.h"

namespace gs::image {

namespace {

// The Type cell is compared in upper case, so "int" and "Int" both mark an integer object; a
// missing cell or any other text makes the object a string.
bool is_int(tables::Cell v) { return v && util::to_upper_ascii(*v) == "INT"; }

// A missing cell is passed on as the empty text rather than failing.
std::uint32_t ip_number(tables::Cell text, bool& valid) {
  return snmp_ip_number(text.value_or(std::string_view{}), valid);
}

// Column indices of one side of the table file, so the read and write sections share the same
// filling code.
struct SideColumns {
  int enable, community, type, position, bit, num_bits, description, conversion;
};
constexpr SideColumns kReadColumns{tables::kReadEnable,      tables::kReadCommunity, tables::kReadType,
                                   tables::kReadPosition,    tables::kReadBit,       tables::kReadNumBits,
                                   tables::kReadDescription, tables::kReadConversion};
constexpr SideColumns kWriteColumns{tables::kWriteEnable,      tables::kWriteCommunity, tables::kWriteType,
                                    tables::kWritePosition,    tables::kWriteBit,       tables::kWriteNumBits,
                                    tables::kWriteDescription, tables::kWriteConversion};

// row_number counts disabled rows too, so messages name the row as it stands in the file.
void fill_side(BuildContext& ctx, const tables::TableSection& section, bool read_side, SnmpTable& table,
               const FieldDef& count_field, std::string_view file, std::string_view section_name) {
  const SideColumns& col = read_side ? kReadColumns : kWriteColumns;
  const bool conversion = snmp_conversion_stored(ctx.device_type);
  std::size_t left_out = 0;
  std::size_t row_number = 0;
  for (const auto& row : section.rows) {
    ++row_number;
    // Disabled rows are skipped before the capacity check, so only enabled rows count towards the
    // 256 records.
    if (!table_flag(row.at(col.enable))) continue;
    // Once the table is full, further enabled rows are only counted, then reported in one warning
    // at the end instead of letting append throw.
    if (table.full()) {
      ++left_out;
      continue;
    }
    auto rec = table.append();
    auto origin = [&](int column, std::string_view attribute) {
      return ValueOrigin{file, attribute, row_number, section_name, row.at(column)};
    };
    const bool integer = is_int(row.at(col.type));
    ctx.put_number(rec, snmp_rec::Position, ctx.number_or(origin(col.position, "Position"), 0),
                   origin(col.position, "Position"));
    ctx.put_number(rec, snmp_rec::Bit, ctx.number_or(origin(col.bit, "Bit"), 0), origin(col.bit, "Bit"));
    // A string's NumBits is a byte count: 2 in the file is stored as 16 bits.
    const std::int64_t num = ctx.number_or(origin(col.num_bits, "NumBits"), 1);
    // A string's count is in bytes and stored in bits: the message quotes the number stored.
    auto bits_origin = origin(col.num_bits, "NumBits");
    // For a string the quoted file text is dropped, so a message about the stored 16 does not cite
    // the 2 it came from.
    if (!integer) bits_origin.text.reset();
    ctx.put_number(rec, snmp_rec::NumBits, integer ? num : num * 8, bits_origin);
    put_number(rec, snmp_rec::Conversion,
               conversion && row.at(col.conversion) ? snmp_conversion_code(*row.at(col.conversion)) : 0);
    std::uint8_t flags = integer ? snmp_rec::Type_Int : 0;
    if (read_side) {
      if (table_flag(row.at(tables::kReadOnChange))) flags |= snmp_rec::On_Change;
      // DeviceType 20 never gets On_Command, whatever the cell holds.
      if (ctx.device_type != 20 && table_flag(row.at(tables::kReadOnCommand))) flags |= snmp_rec::On_Command;
      if (table_flag(row.at(tables::kReadOnTimer))) flags |= snmp_rec::On_Timer;
      ctx.put_number(rec, snmp_rec::Time, ctx.number_or(origin(tables::kReadTime, "Time"), 0),
                     origin(tables::kReadTime, "Time"));
      bool valid = true;
      put_number(rec, snmp_rec::IP_Address, ip_number(row.at(tables::kReadIp), valid));
      // The warning turns the stored number back into a.b.c.d, one byte per shift, so it names
      // exactly the address the bank holds.
      if (!valid) {
        const auto stored = get_number(rec, snmp_rec::IP_Address);
        ctx.warn(origin(tables::kReadIp, "IP_Address").describe() + " " +
                 util::quoted(row.at(tables::kReadIp).value_or("")) + " is not an IPv4 address: the bank holds " +
                 util::format_ip({static_cast<std::uint8_t>(stored >> 24), static_cast<std::uint8_t>(stored >> 16),
                                  static_cast<std::uint8_t>(stored >> 8), static_cast<std::uint8_t>(stored)}) +
                 ".");
      }
    }
    put_number(rec, snmp_rec::Flags, flags);
    auto text = [&](const FieldDef& field, int column, const char* attribute) {
      ctx.put_text(rec, field, row.at(column).value_or(std::string_view{}), origin(column, attribute));
    };
    text(snmp_rec::Community_Name, col.community, "Community_Name");
    text(snmp_rec::Description, col.description, "Description");
  }
  // Written for every side, even with no rows; with rows left out, the count stays at the
  // capacity, 256.
  put_number(ctx.image.general, count_field, table.count());
  if (left_out > 0)
    ctx.warn(std::string(file) + ": " + std::to_string(left_out) + " enabled rows of " + std::string(section_name) +
             " beyond the " + std::to_string(SNMP_Table_Capacity) + " that the table holds were left out");
}

}  // namespace

std::uint32_t snmp_ip_number(std::string_view text, bool& valid) {
  const auto parsed = util::Parse_IP(text, {});
  valid = !parsed.invalid;
  const auto& b = parsed.bytes;
  return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
}

// In each pair the write table starts 0x3000 bytes after the read table, which is 12288 = 256
// records × 48 bytes. Any product not listed gets the default pair.
SnmpTableAddresses snmp_table_addresses(int device_type) {
  switch (device_type) {
    case 18:
    case 19:
    case 30:
    case 1018: return {0x62000, 0x65000};
    case 33: return {0x68A00, 0x6BA00};
    default: return {0x68800, 0x6B800};
  }
}

// The code is the list index plus 1. " float * 10 " trims and upper-cases to "FLOAT * 10", code 2.
// Inner spacing must match exactly: "FLOAT*10" gives 0.
std::uint8_t snmp_conversion_code(std::string_view text) {
  static constexpr std::array<std::string_view, 10> kCodes = {
      "FLOAT",        "FLOAT * 10",   "FLOAT * 100", "FLOAT / 10", "FLOAT / 100",
      "FLOAT * 1000", "FLOAT / 1000", "INT * 1000",  "INT * 100",  "INT * 10"};
  const std::string key = util::to_upper_ascii(util::trim(text));
  for (std::size_t i = 0; i < kCodes.size(); ++i)
    if (key == kCodes[i]) return static_cast<std::uint8_t>(i + 1);
  return 0;
}

bool snmp_conversion_stored(int device_type) {
  switch (device_type) {
    case 17:
    case 18:
    case 19:
    case 30:
    case 33:
    case 1018: return true;
    default: return false;
  }
}

void reset_snmp_tables(ParameterImage& image) {
  image.SNMP_Read_Table.reset({});
  image.SNMP_Write_Table.reset({});
}

void read_snmp_trap(BuildContext& ctx, const std::filesystem::path& file) {
  auto& general = ctx.image.general;
  const auto addresses = snmp_table_addresses(ctx.device_type);
  put_number(general, gb::SNMP_Read_Address, addresses.read);
  put_number(general, gb::SNMP_Write_Address, addresses.write);
  // Counts are zeroed before the file is read. Without table content they stay 0, while the
  // addresses are still set.
  put_number(general, gb::SNMP_Read_Count, 0);
  put_number(general, gb::SNMP_Write_Count, 0);
  const auto content = ctx.read_table(tables::snmp_trap_schema(), file);
  if (!content) return;
  const std::string name = file_label(file);
  fill_side(ctx, content->section(tables::kSnmpRead), true, ctx.image.SNMP_Read_Table, gb::SNMP_Read_Count, name,
            "SNMP_Trap_Read");
  fill_side(ctx, content->section(tables::kSnmpWrite), false, ctx.image.SNMP_Write_Table, gb::SNMP_Write_Count, name,
            "SNMP_Trap_Write");
}

// Always 2 × 256 × 48 = 24576 bytes. Records past each count keep their reset contents.
std::size_t serialize_snmp_tables(const ParameterImage& image, BankBuffer& buffer, std::size_t pos) {
  pos = buffer.put(pos, image.SNMP_Read_Table.bytes(SNMP_Table_Capacity));
  return buffer.put(pos, image.SNMP_Write_Table.bytes(SNMP_Table_Capacity));
}

}  // namespace gs::image
