#pragma once
// The Modbus master access table (ModbusM_SetAccess.xml) of the Modbus master products
// (DeviceType 4, 25 and 2004: PROFINET / Modbus master; 18, 30 and 1018: Modbus master / SNMP):
// the polls of the Modbus RTU slaves on the pages "Modbus Read" and "Modbus Write", and the check
// pass of the editor TFSetAccess.
#include <optional>
#include <string_view>

#include "core/message.h"
#include "core/tables/modbus_poll_rules.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

enum ModbusSection { kModbusRead = 0, kModbusWrite = 1 };

// Columns of the read page (file order).
enum ModbusReadColumn {
  kMRSlaveId = 1,
  kMRType,
  kMRAddress,
  kMRNPoint,
  kMRPollTime,
  kMRMaxError,
  kMRPosition,
  kMRBit,
  kMRSwap,
  kMRSwapWord,
  kMRFormatSnmp,
  kMRMnemonic
};
// Columns of the write page.
enum ModbusWriteColumn {
  kMWSlaveId = 1,
  kMWType,
  kMWAddress,
  kMWNPoint,
  kMWPollTime,
  kMWOnChange,
  kMWMaxError,
  kMWPosition,
  kMWBit,
  kMWSwap,
  kMWSwapWord,
  kMWFormatSnmp,
  kMWForceF16,
  kMWMnemonic
};

const TableSchema& modbus_master_access_schema();

// Whether the product's file carries Format_SNMP (18, 30, 1018), and whether the editor shows and
// checks it (those products with the fixed map, map type other than 1).
bool modbus_format_snmp_present(int device_type);
bool modbus_format_snmp_shown(const TableEnv& env);

// Controllo_dati of TFSetAccess: the read rows, then the write rows, each rule in turn; the first
// failure as "Error row " (276) + row + the rule's text, the range texts followed by their limit.
std::optional<Message> Controllo_dati_Modbus_Master(const TableModel& model, const app::LangTable& texts);

}  // namespace gs::tables
