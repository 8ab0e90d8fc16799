#include "core/image/modbus_records.h"

#include "core/image/build.h"
#include "core/util/codes.h"
#include "core/util/strings.h"

namespace gs::image {

namespace {

bool yes(const tables::TableRow& row, std::string_view attribute) {
  return util::to_upper_ascii(row.get(attribute).value_or("")) == "Y";
}

std::string upper_type(const tables::TableRow& row) {
  return util::to_upper_ascii(util::trim(row.get("Type").value_or("")));
}

}  // namespace

std::uint8_t modbus_read_function(std::string_view type) {
  const auto t = util::to_upper_ascii(util::trim(type));
  if (t == "COIL STATUS") return 1;
  if (t == "INPUT STATUS") return 2;
  if (t == "HOLDING REGISTER") return 3;
  return 4;
}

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
  if (modbus_bit_function(function)) return static_cast<std::uint8_t>((npoint + 7) / 8);
  return static_cast<std::uint8_t>(2 * (npoint & 0xFF));
}

void put_modbus_access_record(BuildContext& ctx, std::span<std::uint8_t> record, const tables::TableRow& row,
                              const AccessRowPlace& place, bool store_format) {
  auto origin = [&](std::string_view attribute) {
    return ValueOrigin{place.file, attribute, place.row, place.section, row.get(attribute)};
  };
  auto strict = [&](std::string_view attribute) { return strict_int(ctx, origin(attribute)); };

  const std::int64_t slave_id = strict("Slave_ID");
  const std::int64_t address = strict("Address");
  const std::int64_t npoint = strict("NPoint");
  const std::int64_t position = strict("Position");
  const std::int64_t poll_time = strict("PollTime");
  const std::int64_t max_error = strict("MaxError");
  const std::string type = upper_type(row);
  const std::uint8_t function = place.write ? modbus_write_function(type, npoint, yes(row, "Force_F16"))
                                            : modbus_read_function(type);

  ctx.put_number(record, modbus_rec::Position, position, origin("Position"));
  if (modbus_bit_function(function)) ctx.put_number(record, modbus_rec::Bit, strict("Bit"), origin("Bit"));
  ctx.put_number(record, modbus_rec::PollTime, poll_time, origin("PollTime"));
  ctx.put_number(record, modbus_rec::Slave_ID, slave_id, origin("Slave_ID"));
  put_number(record, modbus_rec::Function, function);
  ctx.put_number(record, modbus_rec::Address, address, origin("Address"));
  ctx.put_number(record, modbus_rec::NPoint, npoint, origin("NPoint"));
  ctx.put_number(record, modbus_rec::MaxError, max_error, origin("MaxError"));
  if (store_format)
    put_number(record, modbus_rec::Format_SNMP,
               static_cast<std::uint8_t>(util::Type_Code_Of(row.get("Format_SNMP").value_or(""))));
  put_number(record, modbus_rec::Data_Size, modbus_data_size(function, npoint));

  std::uint8_t flags = 0;
  if (place.write && yes(row, "OnChange")) flags |= modbus_rec::On_Change;
  if (yes(row, "Swap")) flags |= modbus_rec::Swap;
  if (yes(row, "Swap_Word")) flags |= modbus_rec::Swap_Word;
  put_number(record, modbus_rec::Flags, flags);
}

}  // namespace gs::image
