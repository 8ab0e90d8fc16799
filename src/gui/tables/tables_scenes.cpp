// Screenshots of the CAN frame, CAN frame info and SNMP access editors over a filled
// configuration: a battery storage cabinet whose battery management system and two inverters
// talk CAN, published to an SNMP manager.
#include <QListWidget>
#include <QTabWidget>

#include "core/project/app_state.h"
#include "core/tables/can_frame_info.h"
#include "core/tables/can_frames.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_file.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/tables/can_frames_windows.h"
#include "gui/tables/frame_info_window.h"
#include "gui/tables/snmp_trap_window.h"
#include "gui/widgets/grid_editor.h"

namespace gs::gui {

namespace {

using namespace gs::tables;

// One CAN frame row. extended chooses the 29-bit or 11-bit type, and dimension is both the data
// byte count and the number of positions given to its info entry.
struct Frame {
  const char* cob_id;
  bool extended;
  int dimension;
  int time;  // time-out or send timer
  const char* send_type;
  const char* mnemonic;
};

// Receive frames mix extended and standard identifiers, one identifier written with a "$" prefix
// and one with time-out 0. The fifth entry (index 4) has two data bytes, which the info scene
// selects.
const Frame kReceive[] = {
    {"0x18FF1001", true, 8, 1000, "", "BMS pack voltage, current, SOC, SOH"},
    {"0x18FF1002", true, 8, 1000, "", "BMS cell voltage min / max"},
    {"0x18FF1003", true, 8, 1000, "", "BMS cell temperature min / max"},
    {"0x18FF1004", true, 4, 2000, "", "BMS alarms and warnings"},
    {"0x18FF1005", true, 2, 5000, "", "BMS contactor state"},
    {"0x181", false, 8, 500, "", "Inverter 1 AC power and frequency"},
    {"0x281", false, 6, 500, "", "Inverter 1 DC bus voltage and current"},
    {"0x381", false, 2, 1000, "", "Inverter 1 state word"},
    {"0x182", false, 8, 500, "", "Inverter 2 AC power and frequency"},
    {"0x282", false, 6, 500, "", "Inverter 2 DC bus voltage and current"},
    {"0x382", false, 2, 1000, "", "Inverter 2 state word"},
    {"$701", false, 1, 3000, "", "Cabinet climate controller heartbeat"},
    {"0x18FEF100", true, 8, 0, "", "Cabinet temperatures (no time-out)"},
};

// Send frames cover both send types; the fifth entry has dimension 0, so its info entry gets no
// positions.
const Frame kSend[] = {
    {"0x201", false, 8, 0, "On Data Change", "Inverter 1 power set point"},
    {"0x202", false, 8, 0, "On Data Change", "Inverter 2 power set point"},
    {"0x18FF2001", true, 2, 1000, "On Timer", "BMS charge / discharge request"},
    {"0x000", false, 2, 0, "On Data Change", "NMT start all nodes"},
    {"0x080", false, 0, 100, "On Timer", "SYNC"},
};

// One row of the SNMP read section; enabled defaults to true, and only the last row of kRead turns
// it off.
struct ReadObject {
  const char* community;
  const char* type;
  bool on_change, on_timer;
  const char* time;
  int position, bit;
  const char* bits;
  const char* description;
  const char* ip;
  const char* mnemonic;
  bool enabled = true;
};

// The three alarm rows share position 24 with bits 0, 1 and 2. The last row is disabled, so column
// 0's numbering skips it.
const ReadObject kRead[] = {
    {"Vandor", "Int", true, false, "", 0, 0, "16", "packVoltage", "192.168.10.20", "Pack voltage, 0.1 V"},
    {"Vandor", "Int", true, false, "", 2, 0, "16", "packCurrent", "192.168.10.20", "Pack current, 0.1 A"},
    {"Vandor", "Int", true, true, "60000", 4, 0, "8", "stateOfCharge", "192.168.10.20", "SOC in %"},
    {"Vandor", "Int", false, true, "3600000", 5, 0, "8", "stateOfHealth", "192.168.10.20", "SOH in %"},
    {"Vandor", "Int", true, false, "", 8, 0, "16", "cellVoltMin", "192.168.10.20", "Lowest cell, mV"},
    {"Vandor", "Int", true, false, "", 10, 0, "16", "cellVoltMax", "192.168.10.20", "Highest cell, mV"},
    {"Vandor", "Int", true, false, "", 16, 0, "8", "cellTempMin", "192.168.10.20", "Coolest cell, degC"},
    {"Vandor", "Int", true, false, "", 17, 0, "8", "cellTempMax", "192.168.10.20", "Hottest cell, degC"},
    {"Meltory", "Int", true, false, "", 24, 0, "1", "alarmOverTemp", "192.168.10.21", "Alarm bit: over temperature"},
    {"Meltory", "Int", true, false, "", 24, 1, "1", "alarmUnderVolt", "192.168.10.21", "Alarm bit: under voltage"},
    {"Meltory", "Int", true, false, "", 24, 2, "1", "alarmIsolation", "192.168.10.21", "Alarm bit: isolation fault"},
    {"Vandor", "Int", true, false, "", 32, 0, "2", "contactorState", "192.168.10.20", "Main contactor state"},
    {"Vandor", "Int", false, true, "10000", 40, 0, "32", "inv1AcPower", "192.168.10.20", "Inverter 1 AC power, W"},
    {"Vandor", "Int", false, true, "10000", 64, 0, "32", "inv2AcPower", "192.168.10.20", "Inverter 2 AC power, W"},
    {"Meltory", "String", false, false, "", 100, 0, "8", "cabinetName", "192.168.10.21", "Cabinet name (not used)",
     false},
};

// One row of the SNMP write section; every write row is saved enabled with bit 0.
struct WriteObject {
  const char* community;
  const char* type;
  int position;
  const char* bits;
  const char* description;
  const char* mnemonic;
};

const WriteObject kWrite[] = {
    {"Vandor", "Int", 512, "32", "inv1PowerSet", "Inverter 1 power set point, W"},
    {"Vandor", "Int", 520, "32", "inv2PowerSet", "Inverter 2 power set point, W"},
    {"Meltory", "Int", 528, "8", "chargeRequest", "Charge / discharge request"},
    {"Meltory", "String", 540, "8", "operatorNote", "Operator note shown on the HMI"},
};

// Fills the demo tables through the core models and writes them to the project files without
// opening any window. The CAN frame tables and their info files are written only when the project
// has a CAN receive frames path; the SNMP table is always written. Rows are numbered from 1.
void write_demo_tables(const project::AppState& state) {
  const int dt = state.device_type();
  const auto& files = state.files;
  if (!files.File_CAN_Rec_Frames.empty()) {
    TableModel rec(can_rec_frames_schema(), TableEnv{dt, 0});
    FrameInfo info;
    int next = 0;
    int r = 1;
    for (const auto& f : kReceive) {
      rec.set_cell(0, r, kRecCobId, f.cob_id);
      rec.set_cell(0, r, kRecType, std::string(f.extended ? kCan29Bit : kCan11Bit));
      rec.set_cell(0, r, kRecDimension, std::to_string(f.dimension));
      rec.set_cell(0, r, kRecTimeOut, std::to_string(f.time));
      rec.set_cell(0, r, kRecMnemonic, f.mnemonic);
      // The entry's position list gets one 16-bit position per data byte, up to the dimension.
      FrameInfoEntry e{f.cob_id, static_cast<std::uint8_t>(f.dimension)};
      for (int k = 0; k < f.dimension; ++k) e.pos[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(next++);
      info.entries.push_back(e);
      // Positions run on from next, one per byte, and next is then rounded up to a multiple of 8.
      // For frames of 8, 8, 8, 4 and 2 bytes this gives 0-7, 8-15, 16-23, 24-27 (next 32) and
      // 32-33 (next 40).
      next = (next + 7) / 8 * 8;  // every frame starts on an 8-byte boundary
      ++r;
    }
    save_table(rec, files.File_CAN_Rec_Frames);
    save_frame_info(info, dt, files.File_CAN_Rec_Info);

    TableModel send(can_send_frames_schema(), TableEnv{dt, 0});
    FrameInfo send_info;
    send_info.side = InfoSide::Send;
    // Send positions start at 512, already a multiple of 8, and follow the same rounding. A frame
    // with no data bytes leaves next unchanged.
    next = 512;
    r = 1;
    for (const auto& f : kSend) {
      send.set_cell(0, r, kSendCobId, f.cob_id);
      send.set_cell(0, r, kSendType, std::string(f.extended ? kCan29Bit : kCan11Bit));
      send.set_cell(0, r, kSendDimension, std::to_string(f.dimension));
      send.set_cell(0, r, kSendSendType, f.send_type);
      send.set_cell(0, r, kSendTimer, std::to_string(f.time));
      send.set_cell(0, r, kSendMnemonic, f.mnemonic);
      FrameInfoEntry e{f.cob_id, static_cast<std::uint8_t>(f.dimension)};
      for (int k = 0; k < f.dimension; ++k) e.pos[static_cast<std::size_t>(k)] = static_cast<std::uint16_t>(next++);
      send_info.entries.push_back(e);
      next = (next + 7) / 8 * 8;
      ++r;
    }
    save_table(send, files.File_CAN_Send_Frames);
    save_frame_info(send_info, dt, files.File_CAN_Send_Info);
  }

  TableModel snmp(snmp_trap_schema(), TableEnv{dt, 1});
  int r = 1;
  for (const auto& o : kRead) {
    // Flags are stored as "Y" or "N". On Command is always "N" and conversion is always "None" in
    // the demo.
    snmp.set_cell(kSnmpRead, r, kReadEnable, o.enabled ? "Y" : "N");
    snmp.set_cell(kSnmpRead, r, kReadCommunity, o.community);
    snmp.set_cell(kSnmpRead, r, kReadType, o.type);
    snmp.set_cell(kSnmpRead, r, kReadOnChange, o.on_change ? "Y" : "N");
    snmp.set_cell(kSnmpRead, r, kReadOnCommand, "N");
    snmp.set_cell(kSnmpRead, r, kReadOnTimer, o.on_timer ? "Y" : "N");
    snmp.set_cell(kSnmpRead, r, kReadTime, o.time);
    snmp.set_cell(kSnmpRead, r, kReadPosition, std::to_string(o.position));
    snmp.set_cell(kSnmpRead, r, kReadBit, std::to_string(o.bit));
    snmp.set_cell(kSnmpRead, r, kReadNumBits, o.bits);
    snmp.set_cell(kSnmpRead, r, kReadDescription, o.description);
    snmp.set_cell(kSnmpRead, r, kReadIp, o.ip);
    snmp.set_cell(kSnmpRead, r, kReadConversion, "None");
    snmp.set_cell(kSnmpRead, r, kReadMnemonic, o.mnemonic);
    ++r;
  }
  // Write rows start again at row 1 because they are numbered within their own section.
  r = 1;
  for (const auto& o : kWrite) {
    snmp.set_cell(kSnmpWrite, r, kWriteEnable, "Y");
    snmp.set_cell(kSnmpWrite, r, kWriteCommunity, o.community);
    snmp.set_cell(kSnmpWrite, r, kWriteType, o.type);
    snmp.set_cell(kSnmpWrite, r, kWritePosition, std::to_string(o.position));
    snmp.set_cell(kSnmpWrite, r, kWriteBit, "0");
    snmp.set_cell(kSnmpWrite, r, kWriteNumBits, o.bits);
    snmp.set_cell(kSnmpWrite, r, kWriteDescription, o.description);
    snmp.set_cell(kSnmpWrite, r, kWriteConversion, "None");
    snmp.set_cell(kSnmpWrite, r, kWriteMnemonic, o.mnemonic);
    ++r;
  }
  save_table(snmp, files.File_SNMP_Trap);
}

}  // namespace

// Opens the demo project, writes the demo tables only in a scratch session, then photographs each
// editor it finds by name and type. A window that is not found is skipped. For each window, the
// last shot uses shot_and_hide.
void tables_window_scenes(ScreenshotContext& ctx) {
  ctx.open_project("Battery_Cabinet_7");
  // Demonstration files only go into a session of its own, never into a real PROJECTS folder.
  if (ctx.scratch()) write_demo_tables(ctx.state());

  if (auto* w = ctx.windows().find_as<TFCAN_Rec_Frames>("TFCAN_Rec_Frames")) {
    ctx.shot(w, "can_receive_frames");
    // With the demo data, row 6 is the first inverter frame, so the second shot shows a selected
    // row in the middle of the table.
    w->grid(0)->set_current_cell(6, 5);
    ctx.shot_and_hide(w, "can_receive_frames_selected");
  }
  if (auto* w = ctx.windows().find_as<TFCAN_Send_Frame>("TFCAN_Send_Frame")) ctx.shot_and_hide(w, "can_send_frames");
  if (auto* w = ctx.windows().find_as<TF_Rec_Info>("TF_Rec_Info")) {
    ctx.shot(w, "can_receive_info");
    // The count check makes sure row 4 exists before selecting it, so a project with fewer frames
    // still gets both shots.
    if (w->ListBox1->count() > 4) w->ListBox1->setCurrentRow(4);  // a frame of two bytes
    ctx.shot_and_hide(w, "can_receive_info_two_bytes");
  }
  if (auto* w = ctx.windows().find_as<TF_Sen_Info>("TF_Sen_Info")) {
    ctx.shot(w, "can_send_info");
    if (w->ListBox1->count() > 4) w->ListBox1->setCurrentRow(4);  // SYNC: no data bytes
    ctx.shot_and_hide(w, "can_send_info_no_bytes");
  }
  if (auto* w = ctx.windows().find_as<TFSNMP_Trap_Access>("TFSNMP_Trap_Access")) {
    ctx.shot(w, "snmp_access_read");
    // Index 1 is the write section's page, the second tab of the SNMP window.
    w->PageControl1->setCurrentIndex(1);
    ctx.shot_and_hide(w, "snmp_access_write");
  }
}

}  // namespace gs::gui
