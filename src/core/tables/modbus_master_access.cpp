#include "core/tables/modbus_master_access.h"

#include "core/app/lang_table.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::tables {

namespace {

using util::ColumnKind;

const std::vector<std::string> kReadTypes{std::string(kCoilStatus), std::string(kInputStatus),
                                          std::string(kHoldingRegister), std::string(kInputRegister)};
const std::vector<std::string> kWriteTypes{std::string(kCoilStatus), std::string(kHoldingRegister)};
const std::vector<std::string> kFormats{
    "Byte",         "Int 1 byte",          "Int 2 bytes",          "Int 4 bytes",
    "Octet String", "Float to Int 1 byte", "Float to Int 2 bytes", "Float to Int 4 bytes"};

bool format_present_rule(int device_type) { return modbus_format_snmp_present(device_type); }
bool format_shown_rule(const TableEnv& env) { return modbus_format_snmp_shown(env); }
ItemList read_positions(const TableEnv& env) { return ItemList::numbers(0, env.nbyte_in - 1); }
ItemList write_positions(const TableEnv& env) { return ItemList::numbers(0, env.nbyte_out - 1); }

ColumnSchema number_column(std::string_view attribute, int header, int width = 62) {
  return {.attribute = attribute, .header = header, .width = width};
}
ColumnSchema type_column(int header, const std::vector<std::string>& types) {
  return {.attribute = "Type", .header = header, .kind = ColumnKind::ComboList, .items = types, .width = 115};
}
ColumnSchema position_column(int header, ItemsRule positions) {
  return {
      .attribute = "Position", .header = header, .kind = ColumnKind::ComboList, .width = 60, .items_rule = positions};
}
ColumnSchema bit_column(int header) {
  return {.attribute = "Bit",
          .header = header,
          .kind = ColumnKind::ComboList,
          .items = ItemList::numbers(0, 7),
          .width = 60};
}
// Swap, Swap_Word and Force_F16 read as "N" when a row lacks them.
ColumnSchema box_column(std::string_view attribute, int header, std::string_view if_missing = "N") {
  return {
      .attribute = attribute, .header = header, .kind = ColumnKind::CheckBox, .if_missing = if_missing, .width = 70};
}
ColumnSchema format_column(int header) {
  return {.attribute = "Format_SNMP",
          .header = header,
          .kind = ColumnKind::ComboList,
          .items = kFormats,
          .if_missing = "Byte",
          .width = 120,
          .shown = &format_shown_rule,
          .present = &format_present_rule};
}
ColumnSchema mnemonic_column(int header) { return {.attribute = "Mnemonic", .header = header, .width = 230}; }

// The texts and columns of one page's rules.
struct PageRules {
  bool read;
  int slave_id, type, address, npoint, poll_time, max_error, position, bit, too_many, format;
  int min_slave_id, min_poll_time;
  int bit_npoint_limit, register_npoint_limit;
  int c_poll_time, c_max_error, c_position, c_bit, c_format;
};

constexpr PageRules kReadRules{true, 277, 278, 279,  280, 281,         282,         283,         284,    285,
                               909,  1,   1,   2000, 125, kMRPollTime, kMRMaxError, kMRPosition, kMRBit, kMRFormatSnmp};
constexpr PageRules kWriteRules{false,  286,          287, 288, 289,  290, 291,         292,         293,
                                294,    910,          0,   0,   1968, 123, kMWPollTime, kMWMaxError, kMWPosition,
                                kMWBit, kMWFormatSnmp};

constexpr int kErrorRow = 276;
constexpr int kMaxTime = 100000000;

std::optional<Message> check_page(const TableModel& model, const app::LangTable& texts, int s, int exchange_size,
                                  const PageRules& p) {
  const int n = model.content_rows(s);
  const bool format_checked = modbus_format_snmp_shown(model.env());
  for (int r = 1; r <= n; ++r) {
    auto number = [&](int column) { return util::int_text_or(model.cell(s, r, column), -1); };
    auto fail = [&](int rule) { return row_error(texts, kErrorRow, r, rule); };
    auto fail_with_limit = [&](int rule, std::int64_t limit) {
      auto m = fail(rule);
      m.text += std::to_string(limit);
      return m;
    };
    const auto slave_id = number(1);
    if (slave_id < p.min_slave_id || slave_id > 247) return fail(p.slave_id);
    const auto& type = model.cell(s, r, 2);
    if (util::trim(type).empty()) return fail(p.type);
    const auto address = number(3);
    if (address < 0 || address > 65535) return fail(p.address);
    const bool bits = modbus_bit_type(type, p.read);
    const int npoint_limit = bits ? p.bit_npoint_limit : p.register_npoint_limit;
    const std::int64_t npoint = number(4);
    if (npoint < 1 || npoint > npoint_limit) return fail_with_limit(p.npoint, npoint_limit);
    const auto poll_time = number(p.c_poll_time);
    if (poll_time < p.min_poll_time || poll_time > kMaxTime) return fail(p.poll_time);
    const auto max_error = number(p.c_max_error);
    if (max_error < 0 || max_error > kMaxTime) return fail(p.max_error);
    const std::int64_t position = number(p.c_position);
    if (position < 0 || position > exchange_size - 1) return fail_with_limit(p.position, exchange_size - 1);
    std::int64_t last_byte = position + 2 * npoint - 1;
    if (bits) {
      // The start bit of coils and inputs places the first point inside its byte: 0 to 7.
      const std::int64_t bit = number(p.c_bit);
      if (bit < 0 || bit > 7) return fail(p.bit);
      last_byte = position + (npoint + bit - 1) / 8;
    }
    if (last_byte >= exchange_size) return fail(p.too_many);
    if (format_checked && util::trim(model.cell(s, r, p.c_format)).empty()) return fail(p.format);
  }
  return std::nullopt;
}

}  // namespace

bool modbus_bit_type(std::string_view type, bool read_page) {
  const auto t = util::trim(type);
  return util::iequals_ascii(t, kCoilStatus) || (read_page && util::iequals_ascii(t, kInputStatus));
}

bool modbus_format_snmp_present(int device_type) {
  return device_type == 18 || device_type == 30 || device_type == 1018;
}

bool modbus_format_snmp_shown(const TableEnv& env) {
  return modbus_format_snmp_present(env.device_type) && env.snmp_map_type != 1;
}

std::optional<Message> Controllo_dati_Modbus_Master(const TableModel& model, const app::LangTable& texts) {
  if (auto m = check_page(model, texts, kModbusRead, model.env().nbyte_in, kReadRules)) return m;
  return check_page(model, texts, kModbusWrite, model.env().nbyte_out, kWriteRules);
}

const TableSchema& modbus_master_access_schema() {
  static const TableSchema schema{
      .file_name = "ModbusM_SetAccess.xml",
      .root = "EtherNetIP_to_Modbus",
      .sections =
          {
              {.name = "Modbus_Read",
               .caption = 253,
               .number_header = 255,
               .rows = {512},
               .key_column = kMRSlaveId,
               .trim_key = true,
               .columns =
                   {
                       number_column("Slave_ID", 256),
                       type_column(257, kReadTypes),
                       number_column("Address", 258),
                       number_column("NPoint", 259),
                       number_column("PollTime", 260),
                       number_column("MaxError", 261),
                       position_column(262, &read_positions),
                       bit_column(263),
                       box_column("Swap", 812),
                       box_column("Swap_Word", 951),
                       format_column(907),
                       mnemonic_column(264),
                   }},
              {.name = "Modbus_Write",
               .caption = 254,
               .number_header = 265,
               .rows = {512},
               .key_column = kMWSlaveId,
               .trim_key = true,
               .columns =
                   {
                       number_column("Slave_ID", 266),
                       type_column(267, kWriteTypes),
                       number_column("Address", 268),
                       number_column("NPoint", 269),
                       number_column("PollTime", 270),
                       box_column("OnChange", 271, {}),
                       number_column("MaxError", 272),
                       position_column(273, &write_positions),
                       bit_column(274),
                       box_column("Swap", 813),
                       box_column("Swap_Word", 952),
                       format_column(908),
                       box_column("Force_F16", 1827),
                       mnemonic_column(275),
                   }},
          },
      .version = {"SW_VERSION = 1.811",
                  {{{18, 1018}, "SW_VERSION = 1.609"}, {{25}, "SW_VERSION = 1.000"}, {{30}, "SW_VERSION = 1.001"}}},
      .check = &Controllo_dati_Modbus_Master,
  };
  return schema;
}

}  // namespace gs::tables
