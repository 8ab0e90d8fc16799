// Screenshots of the DeviceNet master's editors over a filled configuration: a packaging line
// with a valve island (MAC ID 3), a photo-eye block (7) and a drive (12).
#include <QTabWidget>
#include <filesystem>

#include "core/project/app_state.h"
#include "core/tables/devicenet_tables.h"
#include "core/tables/table_file.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/tables/devicenet_windows.h"

namespace gs::gui {

namespace {

using namespace gs::tables;

void write_demo_files(const project::AppState& state) {
  const auto& f = state.files;
  TableModel net(devicenet_net_schema(), TableEnv{state.device_type(), 0});
  const std::vector<std::vector<std::string>> rows{{"3", "4", "2", "Y", "N", "Valve island"},
                                                   {"7", "2", "0", "N", "N", "Photo-eye block"},
                                                   {"12", "6", "4", "Y", "Y", "Conveyor drive"}};
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      net.set_cell(0, static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]);
  save_table(net, f.File_DNETM_Net);

  auto offsets = load_devicenet_offsets(f.File_ParGen, f.File_DNETM_Net, {});
  auto& valves = offsets.slaves[0];
  valves.in.set(0, 0, "Valve feedback 1-8");
  valves.in.set(1, 1, "Valve feedback 9-16");
  valves.in.set(3, 2, "Air pressure");
  valves.out.set(0, 0, "Valves 1-8");
  valves.out.set(1, 1, "Valves 9-16");
  offsets.slaves[1].in.set(0, 3, "Photo eyes");
  auto& drive = offsets.slaves[2];
  for (std::size_t b = 0; b < 4; ++b)
    drive.out.set(b, static_cast<std::int32_t>(2 + b), b < 2 ? "Control word" : "Speed");
  save_devicenet_offsets(offsets, f.File_DNETM_DefOff);
}

}  // namespace

void devicenet_window_scenes(ScreenshotContext& ctx) {
  ctx.open_project("Packaging_Line");
  if (ctx.state().files.File_DNETM_Net.empty()) return;
  // Demonstration files only go into a session of its own, never into a real PROJECTS folder.
  if (ctx.scratch()) write_demo_files(ctx.state());
  if (auto* w = ctx.windows().find_as<TFDNet>("TFDNet")) ctx.shot_and_hide(w, "devicenet_network");
  if (auto* w = ctx.windows().find_as<TFDefOffset>("TFDefOffset")) {
    ctx.shot(w, "devicenet_offsets_in");
    w->PageControl1->setCurrentIndex(1);
    ctx.shot_and_hide(w, "devicenet_offsets_out");
  }
}

}  // namespace gs::gui
