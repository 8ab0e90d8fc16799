#pragma once
// The product catalogue: the 37 products one build of the program can serve, their identity
// texts and the choices the application shell makes from them. Constants only.
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace gs::app {

// The workflow steps of the main window (and the Scan & Decode button, which is not numbered).
enum class Step {
  New, Open, Prm_Gen, CAN_Rec_Frame, CAN_Rec_Info, CAN_Send_Frame, CAN_Send_Info, DNet_Net,
  DNet_Offset, ModM_SetAccess, J1939_Rec_Frame, J1939_Send_Frame, NMEA_Rec_Frame, NMEA_Send_Frame,
  SDO_Server_CANopen, SDO_Client_CANopen, PDO_CANopen, NodeGuard_CANopen, ReStart_Devices_CANopen,
  MBus, PROFIBUS_GSD, PROFINET_XML, CANopen_EDS, DMX_Default, SNMP_Trap, SNMP_MIB, CreateBin, ScanDecode
};

struct StepInfo {
  Step step;
  std::string_view button;         // control name, e.g. "Btn_Prm_Gen"
  int caption_index;               // language-table index of the caption, -1 for a fixed caption
  std::string_view fixed_caption;  // caption when it does not come from the language table
};
const StepInfo& step_info(Step step);
std::span<const StepInfo> all_steps();

// One row of step buttons: the left button and, where the row holds two, the right one.
struct StepRow {
  std::optional<Step> left;
  std::optional<Step> right;
};

enum class SoftwarePage { Language, ConnectionOptions, AdvancedFunctions, SoftwareSettings };

struct CatalogEntry {
  int device_type;
  std::string_view model;
  std::string_view sw_code;
  std::string_view sw_desc;
  std::string_view sw_title;
  std::string_view sw_version;
  std::string_view doc_code;  // empty for the customer editions
  std::string_view hw_code;   // empty for the customer editions
  std::vector<StepRow> rows;  // row 1 (New / Open) .. the row of Update Device

  // Customer editions (1018, 2004) hide the maker's web links and logo.
  bool is_customer_edition() const { return device_type == 1018 || device_type == 2004; }
  // Row number (1-based) of "Update Device".
  int update_row() const { return static_cast<int>(rows.size()); }
  bool has_step(Step step) const;
  bool has_scan_decode() const { return device_type == 10 || device_type == 21; }
  // Device code the scan window receives: 11 for product 10, 20 for product 21, 0 otherwise.
  int scan_device_code() const;
  // "Set Access" opens the Modbus TCP master editor for 11 and 19, the Modbus master one otherwise.
  bool set_access_is_modbus_tcp() const { return device_type == 11 || device_type == 19; }
  // 18 and 19 enable the SNMP steps from ParGen.xml's SNMP_MapType; 1018 and 30 always enable them.
  bool runs_select_type() const;
  bool snmp_steps_follow_map_type() const { return device_type == 18 || device_type == 19; }
  std::vector<SoftwarePage> software_pages() const;
  int title_point_size() const { return device_type == 2004 ? 18 : 24; }
  // The code, version and download anchor the version check uses (product 0's for the editions).
  const CatalogEntry& version_check_entry() const;
  // The updater program beside the executable, with its Windows name ("Net_Flasher.exe").
  std::string_view updater_program() const;
  bool updater_takes_parameter_file() const;
};

// Every product in DeviceType order (0..34, 1018, 2004).
std::span<const CatalogEntry> catalog();
// The entry of a product; nothing for a value that names no product.
const CatalogEntry* find_product(int device_type);
// The entry of a product that must exist (the build's own product); throws for an unknown value.
const CatalogEntry& product(int device_type);

}  // namespace gs::app
