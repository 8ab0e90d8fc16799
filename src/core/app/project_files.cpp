/*
 * Maps each product number to the project files it has, using one table of rows that both
 * Set_Files and project_file_names walk in the same order. A row lists product numbers and pairs
 * each ProjectFiles member with its file name. A product takes every row that lists it or lists no
 * product. Product 15, for example, gets ParGen.xml, the four CAN files and SNMP_Trap.xml, in that
 * order.
 */
#include "core/app/project_files.h"

#include <algorithm>
#include <initializer_list>

namespace gs::app {

namespace {

using Member = std::filesystem::path ProjectFiles::*;

struct FileRow {
  // A member pointer lets one row both name a file and say which ProjectFiles field receives its
  // path.
  std::initializer_list<int> products;  // empty: every product
  std::initializer_list<std::pair<Member, std::string_view>> files;
};

const std::initializer_list<FileRow>& file_rows() {
  // Row order is the order in which names are listed and paths are set; ParGen.xml comes first for
  // every product.
  static const std::initializer_list<FileRow> rows = {
      {{}, {{&ProjectFiles::File_ParGen, "ParGen.xml"}}},
      {{0, 15, 27, 34},
       {{&ProjectFiles::File_CAN_Rec_Frames, "CAN_Rec_Frames.xml"},
        {&ProjectFiles::File_CAN_Send_Frames, "CAN_Send_Frames.xml"},
        {&ProjectFiles::File_CAN_Rec_Info, "CAN_Rec_Info.xml"},
        {&ProjectFiles::File_CAN_Send_Info, "CAN_Send_Info.xml"}}},
      {{1}, {{&ProjectFiles::File_DNETM_Net, "DNETM_Net.xml"}, {&ProjectFiles::File_DNETM_DefOff, "DNETM_DefOff.xml"}}},
      {{4, 18, 25, 1018, 30, 2004}, {{&ProjectFiles::File_ModbusM_SetAccess, "ModbusM_SetAccess.xml"}}},
      {{6, 14, 32},
       {{&ProjectFiles::File_J1939_Rec_Frames, "J1939_Rec_Frames.xml"},
        {&ProjectFiles::File_J1939_Send_Frames, "J1939_Send_Frames.xml"}}},
      {{7, 28},
       {{&ProjectFiles::File_NMEA_Rec_Frames, "NMEA_Rec_Frames.xml"},
        {&ProjectFiles::File_NMEA_Send_Frames, "NMEA_Send_Frames.xml"}}},
      {{8, 24, 33},
       {{&ProjectFiles::File_SDO_Server_CANopen, "SDO_Server_CANopen.xml"},
        {&ProjectFiles::File_SDO_Client_CANopen, "SDO_Client_CANopen.xml"},
        {&ProjectFiles::File_PDO_CANopen, "PDO_CANopen.xml"},
        {&ProjectFiles::File_ReStart_CANopen, "ReStart_CANopen.xml"},
        {&ProjectFiles::File_NodeGuard, "NodeGuard.xml"}}},
      {{10, 21}, {{&ProjectFiles::File_M_Bus, "M_Bus.xml"}}},
      {{11, 19}, {{&ProjectFiles::File_ModbusTCPM_SetAccess, "ModbusTCPM_SetAccess.xml"}}},
      {{22, 29}, {{&ProjectFiles::File_DMX_Default_Values, "DMX_Default_Values.xml"}}},
      {{}, {{&ProjectFiles::File_SNMP_Trap, "SNMP_Trap.xml"}}},
  };
  return rows;
}

bool row_applies(const FileRow& row, int device_type) {
  // A row with no products applies to every device type, including numbers no row lists.
  return row.products.size() == 0 ||
         std::find(row.products.begin(), row.products.end(), device_type) != row.products.end();
}

}  // namespace

ProjectFiles Set_Files(int device_type, const std::filesystem::path& project_dir) {
  ProjectFiles files;
  // An empty project folder leaves every path empty instead of producing bare file names.
  if (project_dir.empty()) return files;
  for (const auto& row : file_rows())
    if (row_applies(row, device_type))
      for (const auto& [member, name] : row.files) files.*member = project_dir / std::string(name);
  return files;
}

std::vector<std::string_view> project_file_names(int device_type) {
  std::vector<std::string_view> names;
  for (const auto& row : file_rows())
    if (row_applies(row, device_type))
      for (const auto& f : row.files) names.push_back(f.second);
  return names;
}

}  // namespace gs::app
