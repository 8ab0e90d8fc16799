// Screenshots of DMX Default Value over a stage's lighting: 24 channels driven from PROFINET, the
// first ones named and given their levels.
#include <filesystem>

#include "core/project/app_state.h"
#include "core/tables/dmx_default_values.h"
#include "core/tables/table_env.h"
#include "core/tables/table_file.h"
#include "core/util/files.h"
#include "gui/app/screenshot_scenes.h"
#include "gui/tables/dmx_default_values_window.h"

namespace gs::gui {

namespace {

void write_demo_files(const project::AppState& state) {
  using namespace gs::tables;
  const auto& f = state.files;
  if (f.File_DMX_Default_Values.empty()) return;
  if (!std::filesystem::exists(f.File_ParGen))
    util::write_file_atomic(f.File_ParGen,
                            "<Par_Gen><DMX_TYPE>1</DMX_TYPE><PROFINET_NB_IN>24</PROFINET_NB_IN>"
                            "<PROFINET_NB_OUT>1</PROFINET_NB_OUT></Par_Gen>");
  TableModel model(dmx_default_values_schema(), read_table_env(state.device_type(), f.File_ParGen));
  const char* const names[] = {"Front wash dimmer", "Back light dimmer", "Spot 1 red",  "Spot 1 green",
                               "Spot 1 blue",       "Spot 1 pan",        "Spot 1 tilt", "Haze machine"};
  const char* const levels[] = {"128", "64", "255", "0", "0", "127", "127", "0"};
  for (int r = 1; r <= 8 && r <= model.rows(0); ++r) {
    model.set_cell(0, r, kDmxDefaultValue, levels[r - 1]);
    model.set_cell(0, r, kDmxMnemonic, names[r - 1]);
  }
  save_table(model, f.File_DMX_Default_Values);
}

}  // namespace

void dmx_window_scenes(ScreenshotContext& ctx) {
  ctx.open_project("Stage_Lights");
  if (ctx.state().files.File_DMX_Default_Values.empty()) return;
  // Demonstration files only go into a session of its own, never into a real PROJECTS folder.
  if (ctx.scratch()) write_demo_files(ctx.state());
  if (auto* w = ctx.windows().find_as<TFDMXDefVal>("TFDMXDefVal")) ctx.shot_and_hide(w, "dmx_default_values");
}

}  // namespace gs::gui
