#pragma once
// The Modbus TCP master access table (ModbusTCPM_SetAccess.xml) of the Modbus TCP master products
// (DeviceType 11: PROFINET / Modbus TCP master; 19: Modbus TCP master / SNMP): the Modbus master
// polls with each server's IP address and TCP port, on the pages "Modbus Read" and "Modbus Write",
// and the check pass of the editor TFModbus_TCP_Master_Set_Access.
#include <optional>
#include <string_view>

#include "core/message.h"
#include "core/tables/modbus_master_access.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"

namespace gs::tables {

// Columns of the read page (file order).
enum ModbusTcpReadColumn {
  kTRIpAddress = 1,
  kTRPort,
  kTRSlaveId,
  kTRType,
  kTRAddress,
  kTRNPoint,
  kTRPollTime,
  kTRMaxError,
  kTRPosition,
  kTRBit,
  kTRSwap,
  kTRSwapWord,
  kTRFormatSnmp,
  kTRMnemonic
};
// Columns of the write page.
enum ModbusTcpWriteColumn {
  kTWIpAddress = 1,
  kTWPort,
  kTWSlaveId,
  kTWType,
  kTWAddress,
  kTWNPoint,
  kTWPollTime,
  kTWOnChange,
  kTWMaxError,
  kTWPosition,
  kTWBit,
  kTWSwap,
  kTWSwapWord,
  kTWFormatSnmp,
  kTWMnemonic
};

const TableSchema& modbus_tcp_master_access_schema();

// A server address as the editor accepts it: exactly four dot-separated integers, each 0 to 255.
bool modbus_tcp_address_valid(std::string_view text);

// Format_SNMP is in the file of 19 only, and shown and checked there with the fixed map.
bool modbus_tcp_format_snmp_present(int device_type);
bool modbus_tcp_format_snmp_shown(const TableEnv& env);

// Controllo_dati of TFModbus_TCP_Master_Set_Access: the read rows, then the write rows, each rule
// in turn; the first failure as "Error row " (687) + row + the rule's text.
std::optional<Message> Controllo_dati_Modbus_TCP_Master(const TableModel& model, const app::LangTable& texts);

}  // namespace gs::tables
