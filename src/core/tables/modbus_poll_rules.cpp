/*
 * Supplies the column builders shared by the Modbus access tables and the check of one poll row.
 * check_modbus_poll reads a row's cells through the column indices in ModbusPollRules. It tests
 * them in a fixed order: type, address, point count, poll time, max error, position, start bit,
 * fit in the exchange area, then format. The first failure comes back as a row error.
 * modbus_bit_type decides whether points are bits or registers, which sets both the point limit
 * and the byte span.
 */
#include "core/tables/modbus_poll_rules.h"

#include "core/app/lang_table.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::tables {

namespace {

using util::ColumnKind;

const std::vector<std::string> kReadTypes{std::string(kCoilStatus), std::string(kInputStatus),
                                          std::string(kHoldingRegister), std::string(kInputRegister)};
const std::vector<std::string> kWriteTypes{std::string(kCoilStatus), std::string(kHoldingRegister)};

// The position choices run from 0 to the exchange size minus one, read from the environment when
// the list is built: nbyte_in 64 gives 0 to 63.
ItemList read_positions(const TableEnv& env) { return ItemList::numbers(0, env.nbyte_in - 1); }
ItemList write_positions(const TableEnv& env) { return ItemList::numbers(0, env.nbyte_out - 1); }

constexpr int kMaxTime = 100000000;

}  // namespace

// The type text is trimmed and compared without case. Coil Status is always bits, and Input Status
// only on the read page.
bool modbus_bit_type(std::string_view type, bool read_page) {
  const auto t = util::trim(type);
  return util::iequals_ascii(t, kCoilStatus) || (read_page && util::iequals_ascii(t, kInputStatus));
}

namespace modbus_column {

ColumnSchema text(std::string_view attribute, int header, int width) {
  return {.attribute = attribute, .header = header, .width = width};
}

ColumnSchema type(int header, bool read_page) {
  return {.attribute = "Type",
          .header = header,
          .kind = ColumnKind::ComboList,
          .items = read_page ? kReadTypes : kWriteTypes,
          .width = 115};
}

ColumnSchema position(int header, bool read_page) {
  return {.attribute = "Position",
          .header = header,
          .kind = ColumnKind::ComboList,
          .width = 60,
          .items_rule = read_page ? &read_positions : &write_positions};
}

ColumnSchema bit(int header) {
  return {.attribute = "Bit",
          .header = header,
          .kind = ColumnKind::ComboList,
          .items = ItemList::numbers(0, 7),
          .width = 60};
}

ColumnSchema box(std::string_view attribute, int header, std::string_view if_missing) {
  return {
      .attribute = attribute, .header = header, .kind = ColumnKind::CheckBox, .if_missing = if_missing, .width = 70};
}

ColumnSchema format(int header, const std::vector<std::string>& formats, ShownRule shown, PresentRule present) {
  return {.attribute = "Format_SNMP",
          .header = header,
          .kind = ColumnKind::ComboList,
          .items = formats,
          .if_missing = "Byte",
          .width = 120,
          .shown = shown,
          .present = present};
}

}  // namespace modbus_column

std::optional<Message> check_modbus_poll(const TableModel& model, const app::LangTable& texts, int error_row, int s,
                                         int r, int exchange_size, bool format_checked, const ModbusPollRules& p) {
  // A missing or non-numeric cell reads as -1, which fails every lower bound below, since all of
  // them are 0 or more.
  auto number = [&](int column) -> std::int64_t { return util::int_text_or(model.cell(s, r, column), -1); };
  auto fail = [&](int rule) { return row_error(texts, error_row, r, rule); };
  // The limit is appended to the rule's text, so a register count of 130 on the read page reports
  // the text for rule 280 followed by "125".
  auto fail_with_limit = [&](int rule, std::int64_t limit) {
    auto m = fail(rule);
    m.text += std::to_string(limit);
    return m;
  };
  const auto& type = model.cell(s, r, p.c_type);
  if (util::trim(type).empty()) return fail(p.type);
  const auto address = number(p.c_address);
  if (address < 0 || address > 65535) return fail(p.address);
  const bool bits = modbus_bit_type(type, p.read);
  const int npoint_limit = bits ? p.bit_npoint_limit : p.register_npoint_limit;
  const auto npoint = number(p.c_npoint);
  if (npoint < 1 || npoint > npoint_limit) return fail_with_limit(p.npoint, npoint_limit);
  const auto poll_time = number(p.c_poll_time);
  if (poll_time < p.min_poll_time || poll_time > kMaxTime) return fail(p.poll_time);
  const auto max_error = number(p.c_max_error);
  if (max_error < 0 || max_error > kMaxTime) return fail(p.max_error);
  const auto position = number(p.c_position);
  if (position < 0 || position > exchange_size - 1) return fail_with_limit(p.position, exchange_size - 1);
  // Registers take two bytes each: position 10 with 3 points ends at byte 15.
  std::int64_t last_byte = position + 2 * npoint - 1;
  if (bits) {
    // The start bit of coils and inputs places the first point inside its byte: 0 to 7.
    const auto bit = number(p.c_bit);
    if (bit < 0 || bit > 7) return fail(p.bit);
    // Bits are packed from the start bit: position 10, bit 5 and 12 points give 10 + (12+5-1)/8 =
    // 12.
    last_byte = position + (npoint + bit - 1) / 8;
  }
  // The last byte must lie inside the exchange area: with 16 bytes, an end at 15 passes and an end
  // at 16 fails.
  if (last_byte >= exchange_size) return fail(p.too_many);
  // The format is required only when the column is shown, so hidden Format_SNMP cells may stay
  // empty.
  if (format_checked && util::trim(model.cell(s, r, p.c_format)).empty()) return fail(p.format);
  return std::nullopt;
}

}  // namespace gs::tables
