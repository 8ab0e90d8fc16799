// Screenshots of the CANopen editors over a filled configuration: a gateway managing a conveyor
// line of two drives (nodes 5 and 6) and an I/O module (node 10).
#include <QTabWidget>
#include <filesystem>

#include "core/project/app_state.h"
#include "core/tables/canopen_tables.h"
#include "core/tables/table_env.h"
#include "core/tables/table_file.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/tables/canopen_windows.h"

namespace gs::gui {

namespace {

using namespace gs::tables;
using Rows = std::vector<std::vector<std::string>>;

// Fills one table model and saves it. The outer vector indexes the model's sections, while rows
// and columns are stored from 1, so sections[1][0][2] goes to section 1, row 1, column 3. An empty
// path means the product has no such file, and nothing is written.
void write_demo(const TableSchema& schema, const project::AppState& state, const std::filesystem::path& file,
                const std::vector<Rows>& sections) {
  if (file.empty()) return;
  // The environment is built from the device type and ParGen.xml, the same inputs the editors
  // read, so the model has the same section layout they expect.
  TableModel model(schema, read_table_env(state.device_type(), state.files.File_ParGen));
  for (std::size_t s = 0; s < sections.size(); ++s)
    for (std::size_t r = 0; r < sections[s].size(); ++r)
      for (std::size_t c = 0; c < sections[s][r].size(); ++c)
        model.set_cell(static_cast<int>(s), static_cast<int>(r) + 1, static_cast<int>(c) + 1, sections[s][r][c]);
  save_table(model, file);
}

// Each write_demo call checks its own path, so a product lacking one of these files still gets the
// others.
void write_demo_files(const project::AppState& state) {
  const auto& f = state.files;
  write_demo(sdo_server_schema(), state, f.File_SDO_Server_CANopen,
             {{{"0x2000", "1", "2", "0", "1", "", "", "Line speed set point"},
               {"0x2000", "2", "4", "2", "3", "4", "5", "Line length counter"}},
              {{"0x2100", "1", "2", "0", "1", "", "", "Line speed actual"},
               {"0x2100", "2", "1", "2", "", "", "", "Line state"}}});
  write_demo(sdo_client_schema(), state, f.File_SDO_Client_CANopen,
             {{{"5", "0x6041", "0", "2", "100", "10", "11", "", "", "Drive 1 status word"},
               {"6", "0x6041", "0", "2", "100", "12", "13", "", "", "Drive 2 status word"},
               {"5", "0x606C", "0", "4", "200", "14", "15", "16", "17", "Drive 1 actual velocity"}},
              {{"5", "0x6040", "0", "2", "0", "Y", "10", "11", "", "", "Drive 1 control word"},
               {"6", "0x6040", "0", "2", "0", "Y", "12", "13", "", "", "Drive 2 control word"}}});
  write_demo(pdo_schema(), state, f.File_PDO_CANopen,
             {{{"0x18A", "2", "20", "21", "", "", "", "", "", "", "1000", "I/O module inputs"}},
              {{"0x20A", "2", "20", "21", "", "", "", "", "", "", "100", "Y", "I/O module outputs"}}});
  write_demo(node_guard_schema(), state, f.File_NodeGuard,
             {{{"5", "300", "3", "Drive 1"}, {"6", "300", "3", "Drive 2"}, {"10", "500", "2", "I/O module"}}});
  // The restart table is a fixed array indexed by node minus one, not a TableModel. So nodes[4] is
  // node 5 and nodes[9] is node 10, and the other entries are saved as RestartTable constructs
  // them.
  if (!f.File_ReStart_CANopen.empty()) {
    RestartTable nodes;
    nodes[4] = {"Y", "Drive 1"};
    nodes[5] = {"Y", "Drive 2"};
    nodes[9] = {"N", "I/O module"};
    save_restart_table(nodes, state.device_type(), f.File_ReStart_CANopen);
  }
}

// Shoots a two-page editor on its first page, switches to page index 1 and shoots again before
// hiding it. A window not found under the given name is skipped without error.
template <class W>
void two_pages(ScreenshotContext& ctx, const char* name, const char* first, const char* second) {
  if (auto* w = ctx.windows().find_as<W>(name)) {
    ctx.shot(w, first);
    w->PageControl1->setCurrentIndex(1);
    ctx.shot_and_hide(w, second);
  }
}

}  // namespace

// The SDO server path decides for all five editors: when it is empty, no shot runs.
void canopen_window_scenes(ScreenshotContext& ctx) {
  ctx.open_project("Conveyor_Line");
  if (ctx.state().files.File_SDO_Server_CANopen.empty()) return;
  // Demonstration files only go into a session of its own, never into a real PROJECTS folder.
  if (ctx.scratch()) write_demo_files(ctx.state());
  // The files are written before any editor is shown, because showing makes the editors load them.
  two_pages<TFSet_SDO_Server_Access>(ctx, "TFSet_SDO_Server_Access", "sdo_server_read", "sdo_server_write");
  two_pages<TFSet_SDO_Client_Access>(ctx, "TFSet_SDO_Client_Access", "sdo_client_read", "sdo_client_write");
  two_pages<TFSet_PDO_Access>(ctx, "TFSet_PDO_Access", "pdo_receive", "pdo_transmit");
  if (auto* w = ctx.windows().find_as<TFNodeGuard>("TFNodeGuard")) ctx.shot_and_hide(w, "node_guarding");
  if (auto* w = ctx.windows().find_as<TFReStart_Devices>("TFReStart_Devices")) ctx.shot_and_hide(w, "restart");
}

}  // namespace gs::gui
