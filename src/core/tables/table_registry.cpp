/*
 * Keeps the single list of project files and answers questions about it: which products have each
 * file, what it is named, where Set_Files puts it and which environment its grids take. rows()
 * builds the list once, on first use, as a function-local static. project_file_rows,
 * project_file_row, Set_Files and project_file_names all walk it in that order. The
 * product-specific functions filter through ProjectFileRow::has, which matches the product's
 * family against the row's families.
 */
#include "core/tables/table_registry.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/app/catalog.h"
#include "core/params/pargen_check.h"
#include "core/tables/can_frame_info.h"
#include "core/tables/can_frames.h"
#include "core/tables/canopen_tables.h"
#include "core/tables/devicenet_tables.h"
#include "core/tables/dmx_default_values.h"
#include "core/tables/j1939_frames.h"
#include "core/tables/mbus_network_check.h"
#include "core/tables/modbus_master_access.h"
#include "core/tables/modbus_tcp_master_access.h"
#include "core/tables/nmea_frames.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_checks.h"
#include "core/tables/table_env.h"

namespace gs::tables {

namespace {

using app::ProjectFiles;

using F = app::FamilyId;

// The families that have a file group: every product of the family has its files.
constexpr std::array kCan{F::Can};
// Each array names one family; rows refer to them as spans, and the namespace-scope constexpr
// arrays outlive the list that points at them.
constexpr std::array kDeviceNetMaster{F::DeviceNetMaster};
constexpr std::array kModbusMaster{F::ModbusMaster};
constexpr std::array kJ1939{F::J1939};
constexpr std::array kNmea2000{F::Nmea2000};
constexpr std::array kCanopen{F::Canopen};
constexpr std::array kMBus{F::MBus};
constexpr std::array kModbusTcpMaster{F::ModbusTcpMaster};
constexpr std::array kDmx{F::Dmx};

// Adapts params::check_pargen_file to the RowCheck signature; the row argument is unused because
// the ParGen check works from the context alone.
std::optional<Message> check_pargen(const ProjectFileRow&, const app::FileCheckContext& context) {
  return params::check_pargen_file(context);
}

// The list is built on the first call and then kept. Its entry order is the order Set_Files,
// project_file_names and project_file_rows give. Rows with a schema take their file name from it,
// while the three rows without one carry file_name themselves. The ParGen row and the SNMP trap
// row have no families, so every product has them. Rows whose env is pargen_env lay out their
// grids from ParGen.xml values; the others use the product alone. The ReStart row has no check, so
// being loaded and well-formed is all it is checked for.
const std::vector<ProjectFileRow>& rows() {
  static const std::vector<ProjectFileRow> table{
      {.member = &ProjectFiles::File_ParGen, .file_name = "ParGen.xml", .check = &check_pargen},
      {.member = &ProjectFiles::File_CAN_Rec_Frames,
       .schema = &can_rec_frames_schema,
       .families = kCan,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_CAN_Send_Frames,
       .schema = &can_send_frames_schema,
       .families = kCan,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_CAN_Rec_Info,
       .schema = &can_rec_info_schema,
       .families = kCan,
       .check = &check_can_rec_info_file},
      {.member = &ProjectFiles::File_CAN_Send_Info,
       .schema = &can_send_info_schema,
       .families = kCan,
       .check = &check_can_send_info_file},
      {.member = &ProjectFiles::File_DNETM_Net,
       .schema = &devicenet_net_schema,
       .families = kDeviceNetMaster,
       .check = &check_grid_table_file},
      // Slaves, directions and bytes nested in one another: no grid table, so no schema.
      {.member = &ProjectFiles::File_DNETM_DefOff,
       .file_name = "DNETM_DefOff.xml",
       .families = kDeviceNetMaster,
       .check = &check_devicenet_offsets_file},
      {.member = &ProjectFiles::File_ModbusM_SetAccess,
       .schema = &modbus_master_access_schema,
       .families = kModbusMaster,
       .env = &pargen_env,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_J1939_Rec_Frames,
       .schema = &j1939_rec_frames_schema,
       .families = kJ1939,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_J1939_Send_Frames,
       .schema = &j1939_send_frames_schema,
       .families = kJ1939,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_NMEA_Rec_Frames,
       .schema = &nmea_rec_frames_schema,
       .families = kNmea2000,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_NMEA_Send_Frames,
       .schema = &nmea_send_frames_schema,
       .families = kNmea2000,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_SDO_Server_CANopen,
       .schema = &sdo_server_schema,
       .families = kCanopen,
       .env = &pargen_env,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_SDO_Client_CANopen,
       .schema = &sdo_client_schema,
       .families = kCanopen,
       .env = &pargen_env,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_PDO_CANopen,
       .schema = &pdo_schema,
       .families = kCanopen,
       .env = &pargen_env,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_ReStart_CANopen, .schema = &restart_schema, .families = kCanopen},
      {.member = &ProjectFiles::File_NodeGuard,
       .schema = &node_guard_schema,
       .families = kCanopen,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_M_Bus,
       .file_name = "M_Bus.xml",
       .families = kMBus,
       .check = &check_mbus_network_file},
      {.member = &ProjectFiles::File_ModbusTCPM_SetAccess,
       .schema = &modbus_tcp_master_access_schema,
       .families = kModbusTcpMaster,
       .env = &pargen_env,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_DMX_Default_Values,
       .schema = &dmx_default_values_schema,
       .families = kDmx,
       .env = &pargen_env,
       .check = &check_grid_table_file},
      {.member = &ProjectFiles::File_SNMP_Trap,
       .schema = &snmp_trap_schema,
       .env = &pargen_env,
       .check = &check_grid_table_file},
  };
  return table;
}

}  // namespace

bool ProjectFileRow::has(int device_type) const {
  // An empty family list means every product has the file, without looking the product up. When
  // find_product gives no product, the row does not apply.
  if (families.empty()) return true;
  const auto* product = app::find_product(device_type);
  return product && std::find(families.begin(), families.end(), product->caps.family) != families.end();
}

TableEnv ProjectFileRow::env_of(int device_type, const ProjectFiles& files) const {
  // Without an env rule, the grids depend on the product alone, with 0 as the second TableEnv
  // value.
  return env ? env(device_type, files) : TableEnv{device_type, 0};
}

std::span<const ProjectFileRow> project_file_rows() { return rows(); }

// A linear search over the list: the first row whose name matches wins, and a name no row has
// gives nullptr.
const ProjectFileRow* project_file_row(std::string_view file_name) {
  for (const auto& row : rows())
    if (row.name() == file_name) return &row;
  return nullptr;
}

ProjectFiles Set_Files(int device_type, const std::filesystem::path& project_dir) {
  ProjectFiles files;
  // Returns before any path is formed, so no member ever receives a bare file name without a
  // folder.
  if (project_dir.empty()) return files;
  for (const auto& row : rows())
    if (row.has(device_type)) files.*row.member = project_dir / std::string(row.name());
  return files;
}

// Uses the same filter and order as Set_Files but gives only the names.
std::vector<std::string_view> project_file_names(int device_type) {
  std::vector<std::string_view> names;
  for (const auto& row : rows())
    if (row.has(device_type)) names.push_back(row.name());
  return names;
}

// Every row whose env is pargen_env shares this rule, so those grids follow the ParGen.xml at the
// path Set_Files gave File_ParGen.
TableEnv pargen_env(int device_type, const ProjectFiles& files) {
  return read_table_env(device_type, files.File_ParGen);
}

}  // namespace gs::tables
