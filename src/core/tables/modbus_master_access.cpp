/*
 * Describes the Modbus master access table and checks its filled rows. The table has a read page
 * and a write page, each of 512 rows keyed by a trimmed slave ID. check_page tests each row's
 * slave address, then hands the row to the shared check_modbus_poll with the page's PageRules.
 * PageRules binds that page's message numbers and column indices. The read page is measured
 * against env.nbyte_in and the write page against env.nbyte_out. Format_SNMP exists only for
 * device types 18, 30 and 1018, and is shown and checked only when the SNMP map type is not 1.
 */
#include "core/tables/modbus_master_access.h"

#include "core/app/lang_table.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::tables {

namespace {

// The choices of the Format_SNMP combo, shared by both pages.
const std::vector<std::string> kFormats{
    "Byte",         "Int 1 byte",          "Int 2 bytes",          "Int 4 bytes",
    "Octet String", "Float to Int 1 byte", "Float to Int 2 bytes", "Float to Int 4 bytes"};

// These adapters give the public predicates the rule signatures that modbus_column::format expects
// for its shown and present rules.
bool format_present_rule(int device_type) { return modbus_format_snmp_present(device_type); }
bool format_shown_rule(const TableEnv& env) { return modbus_format_snmp_shown(env); }
ColumnSchema format_column(int header) {
  return modbus_column::format(header, kFormats, &format_shown_rule, &format_present_rule);
}

// The texts and columns of one page's rules, from the slave address on.
struct PageRules {
  // slave_id is the message number for an out-of-range slave address. min_slave_id is the lowest
  // address the page accepts, with 247 as the upper bound for both pages.
  int slave_id, min_slave_id;
  ModbusPollRules poll;
};

// Read page: slave address 1 to 247, poll time at least 1, and at most 2000 bits or 125 registers
// per poll. The column indices come from ModbusReadColumn.
constexpr PageRules kReadRules{.slave_id = 277,
                               .min_slave_id = 1,
                               .poll = {.read = true,
                                        .type = 278,
                                        .address = 279,
                                        .npoint = 280,
                                        .poll_time = 281,
                                        .max_error = 282,
                                        .position = 283,
                                        .bit = 284,
                                        .too_many = 285,
                                        .format = 909,
                                        .min_poll_time = 1,
                                        .bit_npoint_limit = 2000,
                                        .register_npoint_limit = 125,
                                        .c_type = kMRType,
                                        .c_address = kMRAddress,
                                        .c_npoint = kMRNPoint,
                                        .c_poll_time = kMRPollTime,
                                        .c_max_error = kMRMaxError,
                                        .c_position = kMRPosition,
                                        .c_bit = kMRBit,
                                        .c_format = kMRFormatSnmp}};
// Write page: slave address 0 is accepted, poll time may be 0, and the limits are 1968 bits or 123
// registers. The column indices come from ModbusWriteColumn, which is shifted by one after
// PollTime because of OnChange.
constexpr PageRules kWriteRules{.slave_id = 286,
                                .min_slave_id = 0,
                                .poll = {.read = false,
                                         .type = 287,
                                         .address = 288,
                                         .npoint = 289,
                                         .poll_time = 290,
                                         .max_error = 291,
                                         .position = 292,
                                         .bit = 293,
                                         .too_many = 294,
                                         .format = 910,
                                         .min_poll_time = 0,
                                         .bit_npoint_limit = 1968,
                                         .register_npoint_limit = 123,
                                         .c_type = kMWType,
                                         .c_address = kMWAddress,
                                         .c_npoint = kMWNPoint,
                                         .c_poll_time = kMWPollTime,
                                         .c_max_error = kMWMaxError,
                                         .c_position = kMWPosition,
                                         .c_bit = kMWBit,
                                         .c_format = kMWFormatSnmp}};

constexpr int kErrorRow = 276;

std::optional<Message> check_page(const TableModel& model, const app::LangTable& texts, int s, int exchange_size,
                                  const PageRules& p) {
  const int n = model.content_rows(s);
  // Decided once per page from the environment, so every row of a page is treated alike.
  const bool format_checked = modbus_format_snmp_shown(model.env());
  for (int r = 1; r <= n; ++r) {
    // An empty or non-numeric slave ID reads as -1 and fails the lower bound, and "248" fails the
    // upper one. kMRSlaveId is 1, the same as kMWSlaveId, so it serves both pages.
    const auto slave_id = util::int_text_or(model.cell(s, r, kMRSlaveId), -1);
    if (slave_id < p.min_slave_id || slave_id > 247) return row_error(texts, kErrorRow, r, p.slave_id);
    // The poll rules run only once the slave address has passed, and their first failure is
    // returned unchanged.
    if (auto m = check_modbus_poll(model, texts, kErrorRow, s, r, exchange_size, format_checked, p.poll)) return m;
  }
  return std::nullopt;
}

}  // namespace

bool modbus_format_snmp_present(int device_type) {
  return device_type == 18 || device_type == 30 || device_type == 1018;
}

bool modbus_format_snmp_shown(const TableEnv& env) {
  return modbus_format_snmp_present(env.device_type) && env.snmp_map_type != 1;
}

std::optional<Message> Controllo_dati_Modbus_Master(const TableModel& model, const app::LangTable& texts) {
  // The read page is checked first and its first failure ends the check, so write-page errors
  // appear only once the read page passes.
  if (auto m = check_page(model, texts, kModbusRead, model.env().nbyte_in, kReadRules)) return m;
  return check_page(model, texts, kModbusWrite, model.env().nbyte_out, kWriteRules);
}

const TableSchema& modbus_master_access_schema() {
  // Built on the first call. The version lines give a default plus lines for device types 18 and
  // 1018 (shared), 25 and 30.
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
                       modbus_column::text("Slave_ID", 256),
                       modbus_column::type(257, true),
                       modbus_column::text("Address", 258),
                       modbus_column::text("NPoint", 259),
                       modbus_column::text("PollTime", 260),
                       modbus_column::text("MaxError", 261),
                       modbus_column::position(262, true),
                       modbus_column::bit(263),
                       modbus_column::box("Swap", 812),
                       modbus_column::box("Swap_Word", 951),
                       format_column(907),
                       modbus_column::text("Mnemonic", 264, 230),
                   }},
              {.name = "Modbus_Write",
               .caption = 254,
               .number_header = 265,
               .rows = {512},
               .key_column = kMWSlaveId,
               .trim_key = true,
               .columns =
                   {
                       modbus_column::text("Slave_ID", 266),
                       modbus_column::type(267, false),
                       modbus_column::text("Address", 268),
                       modbus_column::text("NPoint", 269),
                       modbus_column::text("PollTime", 270),
                       modbus_column::box("OnChange", 271, {}),
                       modbus_column::text("MaxError", 272),
                       modbus_column::position(273, false),
                       modbus_column::bit(274),
                       modbus_column::box("Swap", 813),
                       modbus_column::box("Swap_Word", 952),
                       format_column(908),
                       modbus_column::box("Force_F16", 1827),
                       modbus_column::text("Mnemonic", 275, 230),
                   }},
          },
      .version = {"SW_VERSION = 1.811",
                  {{{18, 1018}, "SW_VERSION = 1.609"}, {{25}, "SW_VERSION = 1.000"}, {{30}, "SW_VERSION = 1.001"}}},
      .check = &Controllo_dati_Modbus_Master,
  };
  return schema;
}

}  // namespace gs::tables
