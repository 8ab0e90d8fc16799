#pragma once
// What the two Modbus master tables share, RTU (ModbusM_SetAccess.xml) and TCP
// (ModbusTCPM_SetAccess.xml): the object types, the columns of a poll, and the rules that check a
// poll's points against the exchange area.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

// The object types of the Type lists.
inline constexpr std::string_view kCoilStatus = "Coil Status";
inline constexpr std::string_view kInputStatus = "Input Status";
inline constexpr std::string_view kHoldingRegister = "Holding Register";
inline constexpr std::string_view kInputRegister = "Input Register";

// A bit type: the Type, trimmed and compared without regard to letter case, is "Coil Status" or,
// on the read page only, "Input Status". Every other Type is a register type.
bool modbus_bit_type(std::string_view type, bool read_page);

// The columns of a poll, as both tables show them.
namespace modbus_column {
ColumnSchema text(std::string_view attribute, int header, int width = 62);
// "Type": every object type on the read page; coils and holding registers on the write page.
ColumnSchema type(int header, bool read_page);
// "Position": a byte of the page's exchange area (input on the read page, output on the write page).
ColumnSchema position(int header, bool read_page);
ColumnSchema bit(int header);
// Swap and Swap_Word read as "N" when a row lacks them; OnChange (no `if_missing`) must be there.
ColumnSchema box(std::string_view attribute, int header, std::string_view if_missing = "N");
// "Format_SNMP", "Byte" when a row lacks it, on the products and maps the rules name.
ColumnSchema format(int header, const std::vector<std::string>& formats, ShownRule shown, PresentRule present);
}  // namespace modbus_column

// The rules of a poll from its Type on: the texts of one page and the columns they read.
struct ModbusPollRules {
  bool read;  // the read page, where Input Status is a bit type too
  int type, address, npoint, poll_time, max_error, position, bit, too_many, format;  // rule texts
  int min_poll_time;
  int bit_npoint_limit, register_npoint_limit;
  int c_type, c_address, c_npoint, c_poll_time, c_max_error, c_position, c_bit, c_format;  // columns
};

// Checks row `r` of section `s` from Type to Format_SNMP (the latter when `format_checked`), rule by
// rule: the first failure as "Error row" (`error_row`) + row + the rule's text, the range texts
// followed by their limit. The points must lie inside the `exchange_size` bytes of the page.
std::optional<Message> check_modbus_poll(const TableModel& model, const app::LangTable& texts, int error_row, int s,
                                         int r, int exchange_size, bool format_checked, const ModbusPollRules& p);

}  // namespace gs::tables
