// Screenshots of the M-Bus network window (and, on the M-Bus / SNMP product, its SNMP access
// window) over a district heating substation: twelve meters of heat, water, gas and electricity
// read by the gateway.
#include <QTabWidget>

#include "core/mbus/network.h"
#include "core/project/app_state.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/tables/mbus_network_window.h"
#include "gui/tables/mbus_snmp_window.h"

namespace gs::gui {

namespace {

// One meter of the demonstration network. A non-zero secondary makes the meter addressed by
// secondary address; list_type is copied into Var_List_Type.
struct Meter {
  const char* description;
  int primary;
  long secondary;  // 0: addressed by its primary address
  bool node_state, ident_num;
  int list_type;
};

// A variable of the meter whose kMeters index is `meter`; snmp_desc becomes the SNMP description
// of that variable.
struct Value {
  int meter;
  const char* description;
  int type, dimension;
  bool scale;
  const char* snmp_desc;
};

// The position in this array is the index that kValues refers to and the number in each meter's
// "meterNState" and "meterNIdent" names. The two gas boilers are the only meters with primary 0
// and a secondary address.
const Meter kMeters[] = {
    {"Heat main supply", 1, 0, true, true, 0},      {"Heat building A", 2, 0, true, false, 0},
    {"Heat building B", 3, 0, true, false, 0},      {"Heat building C", 4, 0, true, false, 0},
    {"Cold water inlet", 5, 0, true, true, 0},      {"Hot water loop", 6, 0, true, false, 0},
    {"Gas boiler 1", 0, 14052231, true, true, 0},   {"Gas boiler 2", 0, 14052232, true, true, 0},
    {"Electricity pumps", 9, 0, true, false, 1},    {"Electricity controls", 10, 0, false, false, 1},
    {"Solar thermal field", 11, 0, true, false, 0}, {"Storage tank", 12, 0, true, false, 0},
};

const Value kValues[] = {
    {0, "Energy", 0, 2, true, "heatMainEnergy"},
    {0, "Volume", 2, 2, false, "heatMainVolume"},
    {0, "Power", 6, 2, false, "heatMainPower"},
    {0, "Flow temperature", 12, 1, true, "heatMainFlowT"},
    {0, "Return temperature", 13, 1, true, "heatMainRetT"},
    {1, "Energy", 0, 2, true, "heatAEnergy"},
    {1, "Power", 6, 2, false, "heatAPower"},
    {2, "Energy", 0, 2, true, "heatBEnergy"},
    {2, "Power", 6, 2, false, "heatBPower"},
    {3, "Energy", 0, 2, true, "heatCEnergy"},
    {4, "Volume", 2, 2, false, "coldVolume"},
    {4, "Volume flow", 8, 1, false, "coldFlow"},
    {5, "Volume", 2, 2, false, "hotVolume"},
    {6, "Volume", 2, 2, false, "gas1Volume"},
    {7, "Volume", 2, 2, false, "gas2Volume"},
    {8, "Active energy", 0, 2, false, "pumpsEnergy"},
    {9, "Active energy", 0, 2, false, "controlsEnergy"},
    {10, "Energy", 0, 2, true, "solarEnergy"},
    {10, "Flow temperature", 12, 1, true, "solarFlowT"},
    {11, "Temperature top", 12, 1, true, "tankTopT"},
    {11, "Temperature bottom", 12, 1, true, "tankBottomT"},
};

// Builds one node per meter in kMeters order. It scans all of kValues for each meter, so each
// node's variables keep their order from kValues.
mbus::Network demo_network() {
  mbus::Network net;
  int index = 0;
  for (const auto& m : kMeters) {
    mbus::TNodo n;
    n.Description = m.description;
    // Both addresses always get a non-zero value. "Gas boiler 1" gets primary 1, secondary
    // 14052231 and type 1, while "Heat main supply" gets primary 1, secondary 1 and type 0.
    n.Node_ID_Primary = m.primary ? m.primary : 1;
    n.Node_ID_Secondary = m.secondary ? static_cast<std::int32_t>(m.secondary) : 1;
    n.Node_ID_Type = m.secondary ? 1 : 0;
    n.Send_SNK = 1;
    n.Node_State = m.node_state ? 1 : 0;
    n.Ident_Num = m.ident_num ? 1 : 0;
    n.Var_List_Type = m.list_type;
    n.Cut_After = 2;
    // NS is filled first and then copied into IN, so both share the community, flags and IP. Only
    // Desc, set after the copy, differs: for index 0 the names are "meter1State" and
    // "meter1Ident".
    n.NS = {"Vandor", true, false, 0, "", "192.168.10.20", ""};
    n.IN = n.NS;
    n.NS.Desc = "meter" + std::to_string(index + 1) + "State";
    n.IN.Desc = "meter" + std::to_string(index + 1) + "Ident";
    for (const auto& v : kValues) {
      if (v.meter != index) continue;
      mbus::TVariabile var;
      var.Description = v.description;
      var.Type_Of_Data = v.type;
      var.Dimension = v.dimension;
      var.Scale = v.scale;
      // The size is taken before the push, so positions count from 1 within each node; the heat
      // main's five values get positions 1 to 5.
      var.Position = static_cast<std::int32_t>(n.Var_List.size()) + 1;
      var.Var = {"Vandor", true, true, 60000, v.snmp_desc, "192.168.10.20", ""};
      n.Var_List.push_back(var);
    }
    net.Nodi_List.push_back(n);
    ++index;
  }
  return net;
}

}  // namespace

// Opens the demonstration project, writes the demo network in scratch sessions only, then takes
// the network shots and, on SNMP products, the SNMP access shot.
void mbus_window_scenes(ScreenshotContext& ctx) {
  ctx.open_project("District_Heating_3");
  auto& state = ctx.state();
  // This capability decides both how the network file is saved and whether the SNMP window is shot
  // at all.
  const bool snmp = state.product->caps.snmp_agent;
  // Demonstration files only go into a session of its own, never into a real PROJECTS folder.
  if (ctx.scratch()) mbus::save_network(demo_network(), state.files.File_M_Bus, snmp);

  auto* w = ctx.windows().find_as<TFMeter_Bus>("TFMeter_Bus");
  if (!w) return;
  ctx.shot(w, "mbus_network");
  // Each select comes before the shot named after what it shows, so the order of select and shot
  // calls sets the content of each picture.
  w->select(0);
  ctx.shot(w, "mbus_network_node");
  w->select(0, 3);
  ctx.shot(w, "mbus_network_variable");
  w->select(8, 0);
  // The network window is hidden before the SNMP window is shown; products without the SNMP agent
  // stop here.
  ctx.shot_and_hide(w, "mbus_network_variable_by_position");
  if (!snmp) return;
  if (auto* s = ctx.windows().find_as<TFSNMP_Trap_Access_MBus>("TFSNMP_Trap_Access_MBus")) {
    // The rows come from the network file as it stands, not from demo_network(), so outside
    // scratch sessions the shot shows the project's own network.
    const auto load = mbus::load_network(state.files.File_M_Bus, true);
    s->fill(mbus::snmp_object_rows(load.network));
    ctx.shot_and_hide(s, "mbus_snmp_access");
  }
}

}  // namespace gs::gui
