#pragma once
// The tables of the CANopen manager products (DeviceType 8 and 24: PROFINET / CANopen; 33:
// CANopen / SNMP agent): SDO server access (SDO_Server_CANopen.xml), SDO client access
// (SDO_Client_CANopen.xml), PDO access (PDO_CANopen.xml), node guarding (NodeGuard.xml) and the
// nodes that may be restarted (ReStart_CANopen.xml), with the check passes of their editors.
//
// Every SDO value (1, 2 or 4 bytes) and every PDO (up to 8 bytes) is spread over exchange-area
// bytes named one by one. The exchange sizes come from PROFINET_NB_OUT (TableEnv::nbyte_in) and
// PROFINET_NB_IN (TableEnv::nbyte_out).
#include <array>
#include <filesystem>
#include <optional>
#include <string>

#include "core/message.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"

namespace gs::tables {

// Sections of the two-page tables.
enum CanopenSdoSection { kSdoRead = 0, kSdoWrite = 1 };
enum CanopenPdoSection { kReceivePdo = 0, kTransmitPdo = 1 };

// SDO server columns (both pages).
enum SdoServerColumn { kSsIndex = 1, kSsSubIndex, kSsNByte, kSsAddressB1, kSsMnemonic = kSsAddressB1 + 4 };
// SDO client columns; the write page has On_Change after Poll_Time.
enum SdoClientColumn {
  kScDeviceId = 1,
  kScIndex,
  kScSubIndex,
  kScNByte,
  kScPollTime,
  kScReadAddressB1 = 6,
  kScWriteOnChange = 6,
  kScWriteAddressB1 = 7
};
// PDO columns; the transmit page has Send_Time and On_Change where the receive page has TimeOut.
enum PdoColumn {
  kPdoCobId = 1,
  kPdoDimension,
  kPdoAddressB1,
  kPdoTimeOut = kPdoAddressB1 + 8,
  kPdoSendTime = kPdoTimeOut
};
// Node guarding columns.
enum NodeGuardColumn { kNgNodeId = 1, kNgGuardTime, kNgLifeTimeFactor, kNgMnemonic };
// Restart columns: row n is node n.
enum RestartColumn { kRsEnable = 1, kRsMnemonic };

inline constexpr int kRestartNodes = 127;

const TableSchema& sdo_server_schema();
const TableSchema& sdo_client_schema();
const TableSchema& pdo_schema();
const TableSchema& node_guard_schema();
// No key column: all 127 rows are always written, so the generic grid model does not hold it.
const TableSchema& restart_schema();

// The restart table as its editor holds it: entry n - 1 for node n, with Enable_ReStart "Y" or
// "N" and the mnemonic.
struct RestartNode {
  std::string enable = "N";
  std::string mnemonic;
};
using RestartTable = std::array<RestartNode, kRestartNodes>;
// Every node "N" with no mnemonic, then the rows of the file in order, the i-th for node i; a
// missing Enable_ReStart gives "N". A missing or unreadable file leaves the defaults.
RestartTable load_restart_table(const std::filesystem::path& file);
// All 127 rows, replacing the file whole. Empty on success, else the system's reason.
std::string save_restart_table(const RestartTable& table, int device_type, const std::filesystem::path& file);

// The exchange-area size that limits the addresses of a page.
int sdo_server_address_limit(const TableEnv& env, int section);
int sdo_client_address_limit(const TableEnv& env, int section);
int pdo_address_limit(const TableEnv& env, int section);

// An object of the SDO server given the same sub-index by two rows of one page (`first` and
// `second` name them, e.g. "SDO_Read row 2"): two definitions of one value. (The same sub-index on
// SDO_Read and SDO_Write is one object the other nodes read and write.)
std::string repeated_sub_index_text(std::int64_t index, std::int64_t sub_index, std::string_view first,
                                    std::string_view second);

// Controllo_dati of the editors: the first page, then the second, each rule in turn; the first
// failure as the editor's "Error row " + row + the rule's text. The SDO server's last rule: no
// sub-index of an object twice within one page.
std::optional<Message> Controllo_dati_SDO_Server(const TableModel& model, const app::LangTable& texts);
std::optional<Message> Controllo_dati_SDO_Client(const TableModel& model, const app::LangTable& texts);
std::optional<Message> Controllo_dati_PDO(const TableModel& model, const app::LangTable& texts);
std::optional<Message> Controllo_dati_NodeGuard(const TableModel& model, const app::LangTable& texts);

}  // namespace gs::tables
