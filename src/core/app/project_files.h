#pragma once
// The project files of the active configuration (File_ParGen .. File_SNMP_Trap). Set_Files fills
// them from the registry of project files (core/tables/table_registry.h), which names each file once.
#include <filesystem>

namespace gs::app {

struct ProjectFiles {
  std::filesystem::path File_ParGen;
  std::filesystem::path File_CAN_Rec_Frames;
  std::filesystem::path File_CAN_Send_Frames;
  std::filesystem::path File_CAN_Rec_Info;
  std::filesystem::path File_CAN_Send_Info;
  std::filesystem::path File_DNETM_Net;
  std::filesystem::path File_DNETM_DefOff;
  std::filesystem::path File_ModbusM_SetAccess;
  std::filesystem::path File_J1939_Rec_Frames;
  std::filesystem::path File_J1939_Send_Frames;
  std::filesystem::path File_NMEA_Rec_Frames;
  std::filesystem::path File_NMEA_Send_Frames;
  std::filesystem::path File_SDO_Server_CANopen;
  std::filesystem::path File_SDO_Client_CANopen;
  std::filesystem::path File_PDO_CANopen;
  std::filesystem::path File_ReStart_CANopen;
  std::filesystem::path File_NodeGuard;
  std::filesystem::path File_M_Bus;
  std::filesystem::path File_ModbusTCPM_SetAccess;
  std::filesystem::path File_DMX_Default_Values;
  std::filesystem::path File_SNMP_Trap;
};

// A file's place in ProjectFiles.
using ProjectFilePath = std::filesystem::path ProjectFiles::*;

}  // namespace gs::app
