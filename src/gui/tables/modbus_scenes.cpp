// Screenshots of the Modbus master access editors over a filled configuration: a gateway polling
// the Modbus RTU devices of a pumping station (two pump drives, an energy meter, a level sensor
// and the valve controller), or on the Modbus TCP master products the same devices behind their
// Modbus TCP servers.
#include <QTabWidget>
#include <filesystem>

#include "core/project/app_state.h"
#include "core/tables/modbus_master_access.h"
#include "core/tables/modbus_tcp_master_access.h"
#include "core/tables/table_env.h"
#include "core/tables/table_file.h"
#include "core/util/files.h"
#include "core/util/int_text.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/tables/modbus_master_access_window.h"
#include "gui/tables/modbus_tcp_master_access_window.h"

namespace gs::gui {

namespace {

using namespace gs::tables;

struct Poll {
  const char* slave;
  std::string_view type;
  const char* address;
  const char* npoint;
  const char* poll_time;  // write rows: 0 with On Change
  const char* max_error;
  int position;
  int bit;
  bool swap;
  const char* format;
  const char* mnemonic;
};

const Poll kReads[] = {
    {"1", kHoldingRegister, "0x2000", "6", "200", "5", 0, 0, true, "Int 2 bytes",
     "Pump 1 drive: speed, current, power"},
    {"2", kHoldingRegister, "0x2000", "6", "200", "5", 12, 0, true, "Int 2 bytes",
     "Pump 2 drive: speed, current, power"},
    {"1", kCoilStatus, "0", "12", "500", "5", 24, 0, false, "Byte", "Pump 1 drive: status bits"},
    {"2", kCoilStatus, "0", "12", "500", "5", 26, 0, false, "Byte", "Pump 2 drive: status bits"},
    {"10", kInputRegister, "30001", "20", "1000", "10", 32, 0, true, "Int 4 bytes", "Energy meter: voltages, currents"},
    {"11", kInputRegister, "0", "2", "250", "3", 72, 0, false, "Int 2 bytes", "Level sensor: level and temperature"},
    {"12", kInputStatus, "0x10", "5", "250", "3", 76, 3, false, "Byte", "Valve controller: limit switches"},
};

const Poll kWrites[] = {
    {"1", kHoldingRegister, "0x2100", "2", "0", "5", 0, 0, true, "Int 2 bytes", "Pump 1 drive: speed set point"},
    {"2", kHoldingRegister, "0x2100", "2", "0", "5", 4, 0, true, "Int 2 bytes", "Pump 2 drive: speed set point"},
    {"1", kCoilStatus, "0", "1", "0", "5", 8, 0, false, "Byte", "Pump 1 drive: run command"},
    {"2", kCoilStatus, "0", "1", "0", "5", 8, 1, false, "Byte", "Pump 2 drive: run command"},
    {"12", kCoilStatus, "0x20", "4", "1000", "3", 9, 0, false, "Byte", "Valve controller: open commands"},
    {"0", kHoldingRegister, "100", "1", "60000", "0", 10, 0, false, "Int 2 bytes", "Broadcast: station clock"},
};

void write_demo_access(const project::AppState& state) {
  const auto& file = state.files.File_ModbusM_SetAccess;
  if (file.empty()) return;
  // Product 18 with the fixed map, so that its Format SNMP columns are seen.
  if (state.device_type() == 18 && !std::filesystem::exists(state.files.File_ParGen))
    util::write_file_atomic(state.files.File_ParGen, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
  TableModel model(modbus_master_access_schema(), read_table_env(state.device_type(), state.files.File_ParGen));
  int r = 1;
  for (const auto& p : kReads) {
    const std::string cells[] = {p.slave,
                                 std::string(p.type),
                                 p.address,
                                 p.npoint,
                                 p.poll_time,
                                 p.max_error,
                                 std::to_string(p.position),
                                 std::to_string(p.bit),
                                 p.swap ? "Y" : "N",
                                 "N",
                                 p.format,
                                 p.mnemonic};
    for (int c = 1; c <= kMRMnemonic; ++c) model.set_cell(kModbusRead, r, c, cells[c - 1]);
    ++r;
  }
  r = 1;
  for (const auto& p : kWrites) {
    const bool on_change = std::string_view(p.poll_time) == "0";
    const std::string cells[] = {p.slave,
                                 std::string(p.type),
                                 p.address,
                                 p.npoint,
                                 p.poll_time,
                                 on_change ? "Y" : "N",
                                 p.max_error,
                                 std::to_string(p.position),
                                 std::to_string(p.bit),
                                 p.swap ? "Y" : "N",
                                 "N",
                                 p.format,
                                 "N",
                                 p.mnemonic};
    for (int c = 1; c <= kMWMnemonic; ++c) model.set_cell(kModbusWrite, r, c, cells[c - 1]);
    ++r;
  }
  save_table(model, file);
}

// The server of a device of the station on the Modbus TCP network.
std::string server_of(const char* slave) {
  return "192.168.10." + std::to_string(20 + util::parse_int_text(slave).value_or(0));
}

void write_demo_tcp_access(const project::AppState& state) {
  const auto& file = state.files.File_ModbusTCPM_SetAccess;
  if (file.empty()) return;
  if (state.device_type() == 19 && !std::filesystem::exists(state.files.File_ParGen))
    util::write_file_atomic(state.files.File_ParGen, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
  TableModel model(modbus_tcp_master_access_schema(), read_table_env(state.device_type(), state.files.File_ParGen));
  int r = 1;
  for (const auto& p : kReads) {
    const std::string cells[] = {server_of(p.slave),
                                 "502",
                                 "1",
                                 std::string(p.type),
                                 p.address,
                                 p.npoint,
                                 p.poll_time,
                                 p.max_error,
                                 std::to_string(p.position),
                                 std::to_string(p.bit),
                                 p.swap ? "Y" : "N",
                                 "N",
                                 p.format,
                                 p.mnemonic};
    for (int c = 1; c <= kTRMnemonic; ++c) model.set_cell(kModbusRead, r, c, cells[c - 1]);
    ++r;
  }
  r = 1;
  for (const auto& p : kWrites) {
    if (std::string_view(p.slave) == "0") continue;  // no broadcast over TCP
    const bool on_change = std::string_view(p.poll_time) == "0";
    const std::string cells[] = {server_of(p.slave),
                                 "502",
                                 "1",
                                 std::string(p.type),
                                 p.address,
                                 p.npoint,
                                 p.poll_time,
                                 on_change ? "Y" : "N",
                                 p.max_error,
                                 std::to_string(p.position),
                                 std::to_string(p.bit),
                                 p.swap ? "Y" : "N",
                                 "N",
                                 p.format,
                                 p.mnemonic};
    for (int c = 1; c <= kTWMnemonic; ++c) model.set_cell(kModbusWrite, r, c, cells[c - 1]);
    ++r;
  }
  save_table(model, file);
}

}  // namespace

void modbus_window_scenes(ScreenshotContext& ctx) {
  ctx.open_project("Pumping_Station_3");
  // Demonstration files only go into a session of its own, never into a real PROJECTS folder.
  if (ctx.scratch()) {
    write_demo_access(ctx.state());
    write_demo_tcp_access(ctx.state());
  }
  if (auto* w = ctx.windows().find_as<TFModbus_TCP_Master_Set_Access>("TFModbus_TCP_Master_Set_Access");
      w && !ctx.state().files.File_ModbusTCPM_SetAccess.empty()) {
    ctx.shot(w, "modbus_tcp_access_read");
    w->PageControl1->setCurrentIndex(1);
    ctx.shot_and_hide(w, "modbus_tcp_access_write");
  }
  if (ctx.state().files.File_ModbusM_SetAccess.empty()) return;
  if (auto* w = ctx.windows().find_as<TFSetAccess>("TFSetAccess")) {
    ctx.shot(w, "modbus_access_read");
    w->PageControl1->setCurrentIndex(1);
    ctx.shot_and_hide(w, "modbus_access_write");
  }
}

}  // namespace gs::gui
