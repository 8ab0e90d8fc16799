#include "core/tables/modbus_tcp_master_access.h"

#include "core/app/lang_table.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::tables {

namespace {

using util::ColumnKind;

const std::vector<std::string> kReadTypes{std::string(kCoilStatus), std::string(kInputStatus),
                                          std::string(kHoldingRegister), std::string(kInputRegister)};
const std::vector<std::string> kWriteTypes{std::string(kCoilStatus), std::string(kHoldingRegister)};
// The TCP gateways also publish 8-byte integers.
const std::vector<std::string> kFormats{
    "Byte",         "Int 1 byte",          "Int 2 bytes",          "Int 4 bytes",          "Int 8 bytes",
    "Octet String", "Float to Int 1 byte", "Float to Int 2 bytes", "Float to Int 4 bytes", "Float to Int 8 bytes"};

bool format_present_rule(int device_type) { return modbus_tcp_format_snmp_present(device_type); }
bool format_shown_rule(const TableEnv& env) { return modbus_tcp_format_snmp_shown(env); }
ItemList read_positions(const TableEnv& env) { return ItemList::numbers(0, env.nbyte_in - 1); }
ItemList write_positions(const TableEnv& env) { return ItemList::numbers(0, env.nbyte_out - 1); }

ColumnSchema text_column(std::string_view attribute, int header, int width = 62) {
  return {.attribute = attribute, .header = header, .width = width};
}
ColumnSchema combo_column(std::string_view attribute, int header, ItemList items, int width) {
  return {.attribute = attribute,
          .header = header,
          .kind = ColumnKind::ComboList,
          .items = std::move(items),
          .width = width};
}
ColumnSchema position_column(int header, ItemsRule positions) {
  return {
      .attribute = "Position", .header = header, .kind = ColumnKind::ComboList, .width = 60, .items_rule = positions};
}
// Swap and Swap_Word read as "N" when a row lacks them; OnChange must be there.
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

// The texts and columns of one page's rules; the columns up to NPoint are the same on both pages.
struct PageRules {
  bool read;
  int address_text, port, slave_id, type, modbus_address, npoint, poll_time, max_error, position, bit, too_many, format;
  int min_poll_time;
  int bit_npoint_limit, register_npoint_limit;
  int c_max_error, c_position, c_bit, c_format;
};

constexpr PageRules kReadRules{true, 688, 689, 690, 691,  692, 693,         694,         695,    696,
                               697,  698, 915, 1,   2000, 125, kTRMaxError, kTRPosition, kTRBit, kTRFormatSnmp};
constexpr PageRules kWriteRules{false, 699, 700, 701, 702,  703, 704,         705,         706,    707,
                                708,   709, 916, 0,   1968, 123, kTWMaxError, kTWPosition, kTWBit, kTWFormatSnmp};

constexpr int kErrorRow = 687;
constexpr int kMaxTime = 100000000;

std::optional<Message> check_page(const TableModel& model, const app::LangTable& texts, int s, int exchange_size,
                                  const PageRules& p) {
  const int n = model.content_rows(s);
  const bool format_checked = modbus_tcp_format_snmp_shown(model.env());
  for (int r = 1; r <= n; ++r) {
    auto number = [&](int column) -> std::int64_t { return util::int_text_or(model.cell(s, r, column), -1); };
    auto fail = [&](int rule) { return row_error(texts, kErrorRow, r, rule); };
    auto fail_with_limit = [&](int rule, std::int64_t limit) {
      auto m = fail(rule);
      m.text += std::to_string(limit);
      return m;
    };
    if (!modbus_tcp_address_valid(model.cell(s, r, kTRIpAddress))) return fail(p.address_text);
    const auto port = number(kTRPort);
    if (port < 0 || port > 65535) return fail(p.port);
    const auto slave_id = number(kTRSlaveId);
    if (slave_id < 0 || slave_id > 255) return fail(p.slave_id);
    const auto& type = model.cell(s, r, kTRType);
    if (util::trim(type).empty()) return fail(p.type);
    const auto address = number(kTRAddress);
    if (address < 0 || address > 65535) return fail(p.modbus_address);
    const bool bits = modbus_bit_type(type, p.read);
    const int npoint_limit = bits ? p.bit_npoint_limit : p.register_npoint_limit;
    const auto npoint = number(kTRNPoint);
    if (npoint < 1 || npoint > npoint_limit) return fail_with_limit(p.npoint, npoint_limit);
    const auto poll_time = number(kTRPollTime);
    if (poll_time < p.min_poll_time || poll_time > kMaxTime) return fail(p.poll_time);
    const auto max_error = number(p.c_max_error);
    if (max_error < 0 || max_error > kMaxTime) return fail(p.max_error);
    const auto position = number(p.c_position);
    if (position < 0 || position > exchange_size - 1) return fail_with_limit(p.position, exchange_size - 1);
    std::int64_t last_byte = position + 2 * npoint - 1;
    if (bits) {
      // The start bit of coils and inputs places the first point inside its byte: 0 to 7.
      const auto bit = number(p.c_bit);
      if (bit < 0 || bit > 7) return fail(p.bit);
      last_byte = position + (npoint + bit - 1) / 8;
    }
    if (last_byte >= exchange_size) return fail(p.too_many);
    if (format_checked && util::trim(model.cell(s, r, p.c_format)).empty()) return fail(p.format);
  }
  return std::nullopt;
}

}  // namespace

bool modbus_tcp_address_valid(std::string_view text) {
  const auto fields = util::split(text, '.');
  if (fields.size() != 4) return false;
  for (const auto& f : fields) {
    const auto octet = util::parse_int_text(f);
    if (!octet || *octet < 0 || *octet > 255) return false;
  }
  return true;
}

bool modbus_tcp_format_snmp_present(int device_type) { return device_type == 19; }

bool modbus_tcp_format_snmp_shown(const TableEnv& env) {
  return modbus_tcp_format_snmp_present(env.device_type) && env.snmp_map_type != 1;
}

std::optional<Message> Controllo_dati_Modbus_TCP_Master(const TableModel& model, const app::LangTable& texts) {
  if (auto m = check_page(model, texts, kModbusRead, model.env().nbyte_in, kReadRules)) return m;
  return check_page(model, texts, kModbusWrite, model.env().nbyte_out, kWriteRules);
}

const TableSchema& modbus_tcp_master_access_schema() {
  static const TableSchema schema{
      .file_name = "ModbusTCPM_SetAccess.xml",
      .root = "PROFINET_Master_to_Modbus_TCP_Master",
      .sections =
          {
              {.name = "Modbus_Read",
               .caption = 660,
               .number_header = 662,
               .rows = {480},
               .key_column = kTRIpAddress,
               .trim_key = true,
               .columns =
                   {
                       text_column("IP_Address", 663, 110),
                       text_column("Port", 664),
                       text_column("Slave_ID", 665),
                       combo_column("Type", 666, kReadTypes, 115),
                       text_column("Address", 667),
                       text_column("NPoint", 668),
                       text_column("PollTime", 669),
                       text_column("MaxError", 670),
                       position_column(671, &read_positions),
                       combo_column("Bit", 672, ItemList::numbers(0, 7), 60),
                       box_column("Swap", 911),
                       box_column("Swap_Word", 953),
                       format_column(913),
                       text_column("Mnemonic", 673, 230),
                   }},
              {.name = "Modbus_Write",
               .caption = 661,
               .number_header = 674,
               .rows = {480},
               .key_column = kTWIpAddress,
               .trim_key = true,
               .columns =
                   {
                       text_column("IP_Address", 675, 110),
                       text_column("Port", 676),
                       text_column("Slave_ID", 677),
                       combo_column("Type", 678, kWriteTypes, 115),
                       text_column("Address", 679),
                       text_column("NPoint", 680),
                       text_column("PollTime", 681),
                       box_column("OnChange", 682, {}),
                       text_column("MaxError", 683),
                       position_column(684, &write_positions),
                       combo_column("Bit", 685, ItemList::numbers(0, 7), 60),
                       box_column("Swap", 912),
                       box_column("Swap_Word", 954),
                       format_column(914),
                       text_column("Mnemonic", 686, 230),
                   }},
          },
      .version = {"SW_VERSION = 1.109", {{{19}, "SW_VERSION = 1.505"}}},
      .check = &Controllo_dati_Modbus_TCP_Master,
  };
  return schema;
}

}  // namespace gs::tables
