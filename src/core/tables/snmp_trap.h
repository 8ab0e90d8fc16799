#pragma once
// SNMP access tables (SNMP_Trap.xml): the objects the gateway's SNMP agent publishes for reading
// (with their trap rules) and accepts for writing, on two pages. The description, the product
// rules for the "On CMD" and "Conversion" columns, the enabled-row numbering and the check pass.
// The bank compiler and the MIB generator read the file with read_table_file(snmp_trap_schema(), ..).
#include <optional>
#include <string_view>

#include "core/message.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

// Sections of SNMP_Trap.xml.
enum SnmpSection { kSnmpRead = 0, kSnmpWrite = 1 };

// Columns of the read page (file order).
enum SnmpReadColumn {
  kReadEnable = 1,
  kReadCommunity,
  kReadType,
  kReadOnChange,
  kReadOnCommand,
  kReadOnTimer,
  kReadTime,
  kReadPosition,
  kReadBit,
  kReadNumBits,
  kReadDescription,
  kReadIp,
  kReadConversion,
  kReadMnemonic
};
// Columns of the write page.
enum SnmpWriteColumn {
  kWriteEnable = 1,
  kWriteCommunity,
  kWriteType,
  kWritePosition,
  kWriteBit,
  kWriteNumBits,
  kWriteDescription,
  kWriteConversion,
  kWriteMnemonic
};

const TableSchema& snmp_trap_schema();

// Per product: whether "On CMD" (read) and "Conversion" (both pages) are shown.
bool snmp_on_command_shown(const TableEnv& env);
bool snmp_conversion_shown(const TableEnv& env);

// A row is enabled when its Enable cell is "Y" in either letter case.
bool snmp_row_enabled(const TableModel& model, int section, int row);
// Column 0 of a page numbers its enabled rows from the top (1, 2, ..); disabled rows show nothing.
void number_enabled_rows(TableModel& model, int section);

// Name rules of the check: a community name holds only ASCII letters and digits; a description
// as well, and begins with a lowercase letter; the empty text passes both. An IP address is four
// dot-separated integers (integer-text rule) from 0 to 255.
bool snmp_community_ok(std::string_view text);
bool snmp_description_ok(std::string_view text);
bool snmp_ip_ok(std::string_view text);

// Controllo_dati: every enabled content row of the read page, then of the write page, rule by
// rule with "Error row " (1060); then the descriptions of all enabled rows must differ (1080).
std::optional<Message> Controllo_dati_SNMP(const TableModel& model, const app::LangTable& texts);

}  // namespace gs::tables
