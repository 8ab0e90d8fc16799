/*
 * Defines the check and the file layout of the Modbus TCP master access table, whose two pages
 * differ only in rule texts, limits and column numbers, each page's set held in one PageRules.
 * Controllo_dati_Modbus_TCP_Master runs check_page on the read page against the input exchange
 * size, then on the write page against the output size. check_page tests the TCP columns of a row
 * (server address, port, unit) and passes the rest of the row to check_modbus_poll. The
 * Format_SNMP column is built from this file's ten formats and two rules that call the same
 * device-type tests the check uses, so the schema and the check agree on when that column exists
 * and is checked.
 */
#include "core/tables/modbus_tcp_master_access.h"

#include "core/app/lang_table.h"
#include "core/util/int_text.h"
#include "core/util/strings.h"

namespace gs::tables {

namespace {

// The TCP gateways also publish 8-byte integers.
const std::vector<std::string> kFormats{
    "Byte",         "Int 1 byte",          "Int 2 bytes",          "Int 4 bytes",          "Int 8 bytes",
    "Octet String", "Float to Int 1 byte", "Float to Int 2 bytes", "Float to Int 4 bytes", "Float to Int 8 bytes"};

// Adapters with the PresentRule and ShownRule shapes, so the schema asks the same questions that
// check_page asks through modbus_tcp_format_snmp_shown.
bool format_present_rule(int device_type) { return modbus_tcp_format_snmp_present(device_type); }
bool format_shown_rule(const TableEnv& env) { return modbus_tcp_format_snmp_shown(env); }
// One helper for both pages, so the read and write Format_SNMP columns get the same list and
// rules; only the header text differs (913 on read, 914 on write).
ColumnSchema format_column(int header) {
  return modbus_column::format(header, kFormats, &format_shown_rule, &format_present_rule);
}

// The texts of one page's rules for the slave's IP address, port and unit, then those of the poll.
// The columns up to NPoint are the same on both pages.
struct PageRules {
  // Language-table indexes of the rule texts for the first three columns, read only by check_page;
  // the shared poll rules carry their own texts in poll.
  int address_text, port, slave_id;
  ModbusPollRules poll;
};

// On the read page a poll time must be at least 1, and one poll reads up to 2000 bits or 125
// registers. The write page allows poll time 0 and up to 1968 bits or 123 registers.
constexpr PageRules kReadRules{.address_text = 688,
                               .port = 689,
                               .slave_id = 690,
                               .poll = {.read = true,
                                        .type = 691,
                                        .address = 692,
                                        .npoint = 693,
                                        .poll_time = 694,
                                        .max_error = 695,
                                        .position = 696,
                                        .bit = 697,
                                        .too_many = 698,
                                        .format = 915,
                                        .min_poll_time = 1,
                                        .bit_npoint_limit = 2000,
                                        .register_npoint_limit = 125,
                                        .c_type = kTRType,
                                        .c_address = kTRAddress,
                                        .c_npoint = kTRNPoint,
                                        .c_poll_time = kTRPollTime,
                                        .c_max_error = kTRMaxError,
                                        .c_position = kTRPosition,
                                        .c_bit = kTRBit,
                                        .c_format = kTRFormatSnmp}};
// From MaxError on, the write columns sit one place later than the read ones, because OnChange
// lies between PollTime and MaxError; the kTW constants carry that shift into check_modbus_poll.
constexpr PageRules kWriteRules{.address_text = 699,
                                .port = 700,
                                .slave_id = 701,
                                .poll = {.read = false,
                                         .type = 702,
                                         .address = 703,
                                         .npoint = 704,
                                         .poll_time = 705,
                                         .max_error = 706,
                                         .position = 707,
                                         .bit = 708,
                                         .too_many = 709,
                                         .format = 916,
                                         .min_poll_time = 0,
                                         .bit_npoint_limit = 1968,
                                         .register_npoint_limit = 123,
                                         .c_type = kTWType,
                                         .c_address = kTWAddress,
                                         .c_npoint = kTWNPoint,
                                         .c_poll_time = kTWPollTime,
                                         .c_max_error = kTWMaxError,
                                         .c_position = kTWPosition,
                                         .c_bit = kTWBit,
                                         .c_format = kTWFormatSnmp}};

// One "Error row" text for both pages; the row number and the rule's own text follow it.
constexpr int kErrorRow = 687;

// Walks the content rows of page s in order and returns at the first failing rule, so the whole
// table yields at most one message. Within a row the address, port and unit come before the poll
// columns: a row with a bad address reports the address text even when later cells are also wrong.
std::optional<Message> check_page(const TableModel& model, const app::LangTable& texts, int s, int exchange_size,
                                  const PageRules& p) {
  const int n = model.content_rows(s);
  // Read once per page rather than per row, because it depends only on the environment's device
  // type and map type.
  const bool format_checked = modbus_tcp_format_snmp_shown(model.env());
  for (int r = 1; r <= n; ++r) {
    // A cell that is not a number reads as -1, which is below every lower bound here, so an empty
    // or textual Port or Slave_ID fails its range test.
    auto number = [&](int column) { return util::int_text_or(model.cell(s, r, column), -1); };
    auto fail = [&](int rule) { return row_error(texts, kErrorRow, r, rule); };
    // The kTR numbers serve both pages: IP_Address, Port and Slave_ID are columns 1 to 3 in both
    // enums.
    if (!modbus_tcp_address_valid(model.cell(s, r, kTRIpAddress))) return fail(p.address_text);
    const auto port = number(kTRPort);
    if (port < 0 || port > 65535) return fail(p.port);
    const auto slave_id = number(kTRSlaveId);
    if (slave_id < 0 || slave_id > 255) return fail(p.slave_id);
    // exchange_size bounds the bytes the poll's points occupy in the exchange area; format_checked
    // decides whether Format_SNMP is validated at all.
    if (auto m = check_modbus_poll(model, texts, kErrorRow, s, r, exchange_size, format_checked, p.poll)) return m;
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

// Only device type 19 has the Format_SNMP attribute in its file.
bool modbus_tcp_format_snmp_present(int device_type) { return device_type == 19; }

bool modbus_tcp_format_snmp_shown(const TableEnv& env) {
  // On device 19 the column is present in every case, but it is hidden and unchecked when the SNMP
  // map type is 1.
  return modbus_tcp_format_snmp_present(env.device_type) && env.snmp_map_type != 1;
}

std::optional<Message> Controllo_dati_Modbus_TCP_Master(const TableModel& model, const app::LangTable& texts) {
  // The write page is checked only when the read page passes. Each page is measured against its
  // own area: nbyte_in for reads, nbyte_out for writes.
  if (auto m = check_page(model, texts, kModbusRead, model.env().nbyte_in, kReadRules)) return m;
  return check_page(model, texts, kModbusWrite, model.env().nbyte_out, kWriteRules);
}

const TableSchema& modbus_tcp_master_access_schema() {
  // Built on the first call and returned by reference afterwards. Each page has 480 rows keyed by
  // a trimmed IP_Address. The column order must follow the kTR and kTW enums, because the checks
  // address cells by those numbers. Device type 19 gets its own SW_VERSION line; every other type
  // gets the default.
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
                       modbus_column::text("IP_Address", 663, 110),
                       modbus_column::text("Port", 664),
                       modbus_column::text("Slave_ID", 665),
                       modbus_column::type(666, true),
                       modbus_column::text("Address", 667),
                       modbus_column::text("NPoint", 668),
                       modbus_column::text("PollTime", 669),
                       modbus_column::text("MaxError", 670),
                       modbus_column::position(671, true),
                       modbus_column::bit(672),
                       modbus_column::box("Swap", 911),
                       modbus_column::box("Swap_Word", 953),
                       format_column(913),
                       modbus_column::text("Mnemonic", 673, 230),
                   }},
              {.name = "Modbus_Write",
               .caption = 661,
               .number_header = 674,
               .rows = {480},
               .key_column = kTWIpAddress,
               .trim_key = true,
               .columns =
                   {
                       modbus_column::text("IP_Address", 675, 110),
                       modbus_column::text("Port", 676),
                       modbus_column::text("Slave_ID", 677),
                       modbus_column::type(678, false),
                       modbus_column::text("Address", 679),
                       modbus_column::text("NPoint", 680),
                       modbus_column::text("PollTime", 681),
                       modbus_column::box("OnChange", 682, {}),
                       modbus_column::text("MaxError", 683),
                       modbus_column::position(684, false),
                       modbus_column::bit(685),
                       modbus_column::box("Swap", 912),
                       modbus_column::box("Swap_Word", 954),
                       format_column(914),
                       modbus_column::text("Mnemonic", 686, 230),
                   }},
          },
      .version = {"SW_VERSION = 1.109", {{{19}, "SW_VERSION = 1.505"}}},
      .check = &Controllo_dati_Modbus_TCP_Master,
  };
  return schema;
}

}  // namespace gs::tables
