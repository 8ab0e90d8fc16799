/*
 * Turns one row of a Modbus master access table into a fixed-layout access record. The Modbus
 * function code comes from the row's Type and from whether the row is a read or a write, and the
 * data size is derived from that function and NPoint. Each value is written with its origin, so a
 * bad value is reported against the file, section, row and attribute. TCP rows also get a server
 * address and port, and they match Type without trimming, so an unknown type gives function 0;
 * other rows fall back to functions 4, 6 or 16.
 */
#include "core/image/modbus_records.h"

#include "core/image/build.h"
#include "core/image/builder_kit.h"
#include "core/util/codes.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::image {

namespace {

bool yes(const tables::TableRow& row, std::string_view attribute) { return table_flag(row.get(attribute)); }

// A missing Type gives an empty string, which makes a read use function 4 and a write use 6 or 16.
std::string upper_type(const tables::TableRow& row) {
  return util::to_upper_ascii(util::trim(row.get("Type").value_or("")));
}

constexpr std::int32_t kDefaultServerPort = 502;
constexpr std::int64_t kLastModbusAddress = 65535;

// The server address of a Modbus TCP master row, o1.o2.o3.o4 as the number o1 << 24 | .. | o4, so
// that the record holds the last octet first.
std::uint32_t server_address(const BuildContext& ctx, const tables::TableRow& row, const AccessRowPlace& place) {
  const auto text = row.get("IP_Address");
  const ValueOrigin origin{place.file, "IP_Address", place.row, place.section, text};
  if (!text) strict_int(ctx, origin);  // stops: the address is missing
  std::string_view rest = *text;
  std::uint32_t address = 0;
  for (int part = 0; part < 4; ++part) {
    std::string_view piece = rest;
    if (part < 3) {
      const auto dot = rest.find('.');
      if (dot == std::string_view::npos)
        ctx.stop(origin.describe() + ": " + util::quoted(*text) +
                 " is not an IP address of four dotted parts. No bank file was written.");
      piece = rest.substr(0, dot);
      rest = rest.substr(dot + 1);
    }
    const auto octet = util::parse_int_text(util::trim(piece));
    if (!octet)
      ctx.stop(origin.describe() + ": " + util::quoted(*text) + " has the part " + util::quoted(piece) +
               ", which is not a valid integer value. No bank file was written.");
    // The mask keeps each octet modulo 256, so a part of 300 contributes 44.
    address = (address << 8) | (static_cast<std::uint32_t>(*octet) & 0xFFu);
  }
  return address;
}

}  // namespace

// Matching is exact after uppercasing, with no trimming; input status and other types give 0.
std::uint8_t modbus_tcp_read_function(std::string_view type) {
  const auto t = util::to_upper_ascii(type);
  if (t == "COIL STATUS") return 1;
  if (t == "INPUT STATUS") return 2;
  if (t == "HOLDING REGISTER") return 3;
  if (t == "INPUT REGISTER") return 4;
  return 0;
}

// An NPoint of exactly 1 picks the single-object function (5 or 6), and any other NPoint picks 15
// or 16; types that cannot be written give 0.
std::uint8_t modbus_tcp_write_function(std::string_view type, std::int64_t npoint) {
  const auto t = util::to_upper_ascii(type);
  if (t == "COIL STATUS") return npoint == 1 ? 5 : 15;
  if (t == "HOLDING REGISTER") return npoint == 1 ? 6 : 16;
  return 0;
}

// The text is trimmed before matching; anything unmatched, including an empty text, reads input
// registers (4).
std::uint8_t modbus_read_function(std::string_view type) {
  const auto t = util::to_upper_ascii(util::trim(type));
  if (t == "COIL STATUS") return 1;
  if (t == "INPUT STATUS") return 2;
  if (t == "HOLDING REGISTER") return 3;
  return 4;
}

// Force_F16 forces the multiple-object function even for one object; for example, a holding
// register with NPoint 1 gives 16.
std::uint8_t modbus_write_function(std::string_view type, std::int64_t npoint, bool force_f16) {
  const bool coils = util::to_upper_ascii(util::trim(type)) == "COIL STATUS";
  const bool multiple = npoint != 1 || force_f16;
  if (coils) return multiple ? 15 : 5;
  return multiple ? 16 : 6;
}

bool modbus_bit_function(std::uint8_t function) {
  return function == 1 || function == 2 || function == 5 || function == 15;
}

std::uint8_t modbus_data_size(std::uint8_t function, std::int64_t npoint) {
  // Bit functions take one byte per 8 points, so NPoint 10 gives 2 bytes. Register functions take
  // 2 bytes per point from the low byte of NPoint, so 10 gives 20 and 300 gives 88.
  if (modbus_bit_function(function)) return static_cast<std::uint8_t>((npoint + 7) / 8);
  return static_cast<std::uint8_t>(2 * (npoint & 0xFF));
}

void put_modbus_access_record(BuildContext& ctx, std::span<std::uint8_t> record, const tables::TableRow& row,
                              const AccessRowPlace& place, bool store_format) {
  auto origin = [&](std::string_view attribute) {
    return ValueOrigin{place.file, attribute, place.row, place.section, row.get(attribute)};
  };
  // Reads the attribute as an integer through strict_int, which stops the build when it cannot.
  auto strict = [&](std::string_view attribute) { return strict_int(ctx, origin(attribute)); };
  const bool tcp = place.master == ModbusMaster::Tcp;

  if (tcp) {
    put_number(record, modbus_rec::Server_Address, server_address(ctx, row, place));
    const auto port_text = row.get("Port");
    // A missing or non-numeric Port gives 502.
    const auto port = util::parse_int_text(port_text.value_or("")).value_or(kDefaultServerPort);
    ctx.put_number(record, modbus_rec::Server_Port, port, origin("Port"));
  }
  const std::int64_t slave_id = strict("Slave_ID");
  const std::int64_t address = strict("Address");
  const std::int64_t npoint = strict("NPoint");
  const std::int64_t position = strict("Position");
  const std::int64_t poll_time = strict("PollTime");
  const std::int64_t max_error = strict("MaxError");
  std::uint8_t function = 0;
  if (tcp) {
    const auto type = row.get("Type").value_or("");
    function = place.write ? modbus_tcp_write_function(type, npoint) : modbus_tcp_read_function(type);
  } else {
    const std::string type = upper_type(row);
    function = place.write ? modbus_write_function(type, npoint, yes(row, "Force_F16")) : modbus_read_function(type);
  }

  ctx.put_number(record, modbus_rec::Position, position, origin("Position"));
  // A bit function always needs an integer Bit; non-TCP register rows write no Bit at all.
  if (modbus_bit_function(function)) {
    ctx.put_number(record, modbus_rec::Bit, strict("Bit"), origin("Bit"));
  } else if (tcp) {
    // The TCP gateway takes a register row's Bit too; the editor leaves it unchecked there, so
    // a text that is not a number gives 0 rather than a project that cannot be built.
    if (const auto bit = util::parse_int_text(row.get("Bit").value_or("")))
      ctx.put_number(record, modbus_rec::Bit, *bit, origin("Bit"));
  }
  ctx.put_number(record, modbus_rec::PollTime, poll_time, origin("PollTime"));
  ctx.put_number(record, modbus_rec::Slave_ID, slave_id, origin("Slave_ID"));
  put_number(record, modbus_rec::Function, function);
  ctx.put_number(record, modbus_rec::Address, address, origin("Address"));
  ctx.put_number(record, modbus_rec::NPoint, npoint, origin("NPoint"));
  // A read asks for the objects Address to Address + NPoint - 1; past the last Modbus address no
  // slave has them, and the poll fails at every cycle. The editor checks each of the two alone.
  if (!place.write && address >= 0 && address <= kLastModbusAddress && npoint >= 1 &&
      address + npoint - 1 > kLastModbusAddress)
    ctx.warn(std::string(place.file) + ", " + std::string(place.section) + " row " + std::to_string(place.row) +
             ": Address " + std::to_string(address) + " plus NPoint " + std::to_string(npoint) + " runs past " +
             std::to_string(kLastModbusAddress) + ", the last Modbus address: the read asks for objects no slave has.");
  ctx.put_number(record, modbus_rec::MaxError, max_error, origin("MaxError"));
  if (store_format)
    put_number(record, modbus_rec::Format_SNMP,
               static_cast<std::uint8_t>(util::Type_Code_Of(row.get("Format_SNMP").value_or(""))));
  put_number(record, modbus_rec::Data_Size, modbus_data_size(function, npoint));

  std::uint8_t flags = 0;
  // OnChange counts only on write rows, while the two swap flags apply to both directions.
  if (place.write && yes(row, "OnChange")) flags |= modbus_rec::On_Change;
  if (yes(row, "Swap")) flags |= modbus_rec::Swap;
  if (yes(row, "Swap_Word")) flags |= modbus_rec::Swap_Word;
  put_number(record, modbus_rec::Flags, flags);
}

}  // namespace gs::image
