// Screenshots of the Modbus master access editors over a filled configuration: a gateway polling
// the Modbus RTU devices of a pumping station (two pump drives, an energy meter, a level sensor
// and the valve controller), or on the Modbus TCP master products the same devices behind their
// Modbus TCP servers.
#include <QTabWidget>
#include <filesystem>
#include <map>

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

// Fills row `r` of `section` with the poll, each column by its attribute, so that one list of
// cells serves both tables; `slave` gives the cells that name the device (its address on the RTU
// line, or its server, port and unit over TCP).
void put_poll(TableModel& model, int section, int r, const Poll& p,
              const std::map<std::string_view, std::string>& slave) {
  const bool on_change = std::string_view(p.poll_time) == "0";
  const std::map<std::string_view, std::string> poll{{"Type", std::string(p.type)},
                                                     {"Address", p.address},
                                                     {"NPoint", p.npoint},
                                                     {"PollTime", p.poll_time},
                                                     {"OnChange", on_change ? "Y" : "N"},
                                                     {"MaxError", p.max_error},
                                                     {"Position", std::to_string(p.position)},
                                                     {"Bit", std::to_string(p.bit)},
                                                     {"Swap", p.swap ? "Y" : "N"},
                                                     {"Swap_Word", "N"},
                                                     {"Format_SNMP", p.format},
                                                     {"Force_F16", "N"},
                                                     {"Mnemonic", p.mnemonic}};
  const auto& columns = model.schema().sections[static_cast<std::size_t>(section)].columns;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const auto& cells = slave.contains(columns[c].attribute) ? slave : poll;
    model.set_cell(section, r, static_cast<int>(c) + 1, cells.at(columns[c].attribute));
  }
}

// Product 18 or 19 with the fixed map, so that the Format SNMP columns are seen.
TableModel demo_model(const project::AppState& state, const TableSchema& schema, int snmp_product) {
  if (state.device_type() == snmp_product && !std::filesystem::exists(state.files.File_ParGen))
    util::write_file_atomic(state.files.File_ParGen, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
  return TableModel(schema, read_table_env(state.device_type(), state.files.File_ParGen));
}

void write_demo_access(const project::AppState& state) {
  const auto& file = state.files.File_ModbusM_SetAccess;
  if (file.empty()) return;
  auto model = demo_model(state, modbus_master_access_schema(), 18);
  int r = 1;
  for (const auto& p : kReads) put_poll(model, kModbusRead, r++, p, {{"Slave_ID", p.slave}});
  r = 1;
  for (const auto& p : kWrites) put_poll(model, kModbusWrite, r++, p, {{"Slave_ID", p.slave}});
  save_table(model, file);
}

// The device of the station on the Modbus TCP network: its server, the Modbus TCP port and unit 1.
std::map<std::string_view, std::string> server_of(const char* slave) {
  return {{"IP_Address", "192.168.10." + std::to_string(20 + util::parse_int_text(slave).value_or(0))},
          {"Port", "502"},
          {"Slave_ID", "1"}};
}

void write_demo_tcp_access(const project::AppState& state) {
  const auto& file = state.files.File_ModbusTCPM_SetAccess;
  if (file.empty()) return;
  auto model = demo_model(state, modbus_tcp_master_access_schema(), 19);
  int r = 1;
  for (const auto& p : kReads) put_poll(model, kModbusRead, r++, p, server_of(p.slave));
  r = 1;
  for (const auto& p : kWrites) {
    if (std::string_view(p.slave) == "0") continue;  // no broadcast over TCP
    put_poll(model, kModbusWrite, r++, p, server_of(p.slave));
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
