#include "gui/app/step_windows.h"

#include <algorithm>
#include <filesystem>

#include "gui/app/about_box.h"
#include "gui/app/message_helper.h"
#include "gui/app/new_conf_window.h"
#include "gui/app/open_conf_window.h"
#include "gui/app/soft_options_window.h"
#include "gui/descfiles/eds_step.h"
#include "gui/descfiles/gsd_step.h"
#include "gui/descfiles/gsdml_step.h"
#include "gui/descfiles/mib_step.h"
#include "gui/descfiles/profinet_file_name_window.h"
#include "gui/image/update_device.h"
#include "gui/mbus/scan_decode_window.h"
#include "gui/params/par_gen_window.h"
#include "gui/tables/can_frames_windows.h"
#include "gui/tables/canopen_windows.h"
#include "gui/tables/devicenet_windows.h"
#include "gui/tables/dmx_default_values_window.h"
#include "gui/tables/frame_info_window.h"
#include "gui/tables/mbus_network_window.h"
#include "gui/tables/mbus_snmp_window.h"
#include "gui/tables/modbus_master_access_window.h"
#include "gui/tables/modbus_tcp_master_access_window.h"
#include "gui/tables/pgn_frames_windows.h"
#include "gui/tables/snmp_trap_window.h"
#include "gui/update/advance_functions_window.h"
#include "gui/update/boot_tcp_window.h"

namespace gs::gui {

using app::Step;

namespace {

// "Set Access" opens the Modbus master access editor, or on the Modbus TCP master products the
// editor of their own table.
void open_modbus_access(StepRun& run) {
  AppWindow* window = run.window;
  if (run.context.state.product->set_access_is_modbus_tcp())
    window = run.context.windows.find("TFModbus_TCP_Master_Set_Access");
  if (!window) {
    show_message(run.parent(), step_not_available_message());
    return;
  }
  window->exec();
}

// "Scan & Decode": asks first when the project already has an M-Bus network, then shows the
// scan window for this product's M_Bus.xml.
void open_scan_decode(StepRun& run) {
  auto* window = dynamic_cast<TFScanDecode*>(run.window);
  if (!window) return show_message(run.parent(), step_not_available_message());
  const auto& state = run.context.state;
  if (std::filesystem::exists(state.files.File_M_Bus) &&
      !ask_question(run.parent(), Message{973, state.Lang_Table.text(973), MessageKind::Question}))
    return;
  const int device_type = state.product->device_type;
  window->XML_Code_Dev = device_type == 10 ? 11 : device_type == 21 ? 20 : 0;
  window->FileName_MBus = state.files.File_M_Bus;
  window->exec();
}

}  // namespace

const std::vector<StepWindowEntry>& step_windows() {
  // Creation order: New and Open Configuration, About, Set Communication, the update window, the
  // CAN, DeviceNet, PROFINET XML name, Modbus, NMEA 2000, J1939, CANopen and M-Bus windows,
  // Software Options, Modbus TCP, Advanced Functions, DMX, SNMP access, the scan windows and the
  // CANopen restart and node guarding windows. Add a window with one line at its place.
  static const std::vector<StepWindowEntry> list = {
      {"TFNewConf", create_window<TFNewConf>, {Step::New}, {}},
      {"TFOpenConf", create_window<TFOpenConf>, {Step::Open}, {}},
      {"TFAbout", create_window<TFAbout>, {}, {}},
      {"TFParGen", create_window<TFParGen>, {Step::Prm_Gen}, {}},
      {"TFBootTCP", create_window<TFBootTCP>, {}, {}},  // the update window, opened by Update Device
      {"TFCAN_Rec_Frames", create_window<TFCAN_Rec_Frames>, {Step::CAN_Rec_Frame}, {}},
      {"TFCAN_Send_Frame", create_window<TFCAN_Send_Frame>, {Step::CAN_Send_Frame}, {}},
      {"TF_Rec_Info", create_window<TF_Rec_Info>, {Step::CAN_Rec_Info}, {}},
      {"TF_Sen_Info", create_window<TF_Sen_Info>, {Step::CAN_Send_Info}, {}},
      {"TFProfinetFileName", create_window<TFProfinetFileName>, {Step::PROFINET_XML}, run_profinet_xml_step},
      {"TFDNet", create_window<TFDNet>, {Step::DNet_Net}, {}},
      {"TFDefOffset", create_window<TFDefOffset>, {Step::DNet_Offset}, {}},
      {"TFReceiveNMEA", create_window<TFReceiveNMEA>, {Step::NMEA_Rec_Frame}, {}},
      {"TFTransmitNMEA", create_window<TFTransmitNMEA>, {Step::NMEA_Send_Frame}, {}},
      {"TFReceiveJ1939", create_window<TFReceiveJ1939>, {Step::J1939_Rec_Frame}, {}},
      {"TFTransmitJ1939", create_window<TFTransmitJ1939>, {Step::J1939_Send_Frame}, {}},
      {"TFSetAccess", create_window<TFSetAccess>, {Step::ModM_SetAccess}, open_modbus_access},
      {"TFSet_SDO_Server_Access", create_window<TFSet_SDO_Server_Access>, {Step::SDO_Server_CANopen}, {}},
      {"TFSet_SDO_Client_Access", create_window<TFSet_SDO_Client_Access>, {Step::SDO_Client_CANopen}, {}},
      {"TFSet_PDO_Access", create_window<TFSet_PDO_Access>, {Step::PDO_CANopen}, {}},
      {"TFMeter_Bus", create_window<TFMeter_Bus>, {Step::MBus}, {}},
      {"TFSoftOptions", create_window<TFSoftOptions>, {}, {}},
      // Opened by "Set Access" on the Modbus TCP master products.
      {"TFModbus_TCP_Master_Set_Access", create_window<TFModbus_TCP_Master_Set_Access>, {}, {}},
      {"TFAdvanceFunctions", create_window<TFAdvanceFunctions>, {}, {}},  // opened from Software Options
      {"TFDMXDefVal", create_window<TFDMXDefVal>, {Step::DMX_Default}, {}},
      {"Update_Device", {}, {Step::CreateBin}, Update_Device},
      {"TFSNMP_Trap_Access", create_window<TFSNMP_Trap_Access>, {Step::SNMP_Trap}, {}},
      {"TFSNMP_Trap_Access_MBus", create_window<TFSNMP_Trap_Access_MBus>, {}, {}},  // from TFMeter_Bus
      {"SaveMIB", {}, {Step::SNMP_MIB}, run_snmp_mib_step},
      {"SaveEDS", {}, {Step::CANopen_EDS}, run_canopen_eds_step},
      {"PROFIBUS_GSD", {}, {Step::PROFIBUS_GSD}, run_profibus_gsd_step},
      {"TFScanDecode", create_window<TFScanDecode>, {Step::ScanDecode}, open_scan_decode},
      {"TFReStart_Devices", create_window<TFReStart_Devices>, {Step::ReStart_Devices_CANopen}, {}},
      {"TFNodeGuard", create_window<TFNodeGuard>, {Step::NodeGuard_CANopen}, {}},
  };
  return list;
}

const StepWindowEntry* step_window_entry(Step step) {
  for (const auto& e : step_windows())
    if (std::find(e.steps.begin(), e.steps.end(), step) != e.steps.end()) return &e;
  return nullptr;
}

void create_step_windows(WindowContext& context) {
  for (const auto& e : step_windows())
    if (e.create) context.windows.add(e.name, e.create(context));
}

void run_step(Step step, WindowContext& context) {
  const StepWindowEntry* entry = step_window_entry(step);
  if (!entry) {
    show_message(context.main_window, step_not_available_message());
    return;
  }
  StepRun run{step, context.windows.find(entry->name), context};
  if (entry->run) {
    entry->run(run);
  } else if (run.window) {
    run.window->exec();
  } else {
    show_message(context.main_window, step_not_available_message());
  }
}

}  // namespace gs::gui
