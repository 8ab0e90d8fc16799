/*
 * Builds and updates the shared run state. start_up sets the folders under exe_dir, loads the
 * settings, the product's texts and the language table, and restores the remembered configuration
 * if its folder exists. activate_project and rebuild_language later change the active project and
 * language. request_from_state copies the product, folders and active project into an update
 * request. Set_Files runs after each change of Project_Dir shown here, so the file list follows
 * the active project.
 */
#include "core/project/app_state.h"

#include <system_error>

#include "core/app/projects.h"
#include "core/tables/table_registry.h"
#include "core/update/flasher.h"

namespace fs = std::filesystem;

namespace gs::project {

void AppState::activate_project(const std::string& name) {
  Project_Name = name;
  // Project_Dir is set whatever the name, so project_active() is true afterwards.
  Project_Dir = Projects_Dir / name;
  files = tables::Set_Files(device_type(), Project_Dir);
}

std::string AppState::rebuild_language(const std::string& language_name) {
  // The copy is handed on so build_lang_table can replace it with the name it actually used.
  std::string name = language_name;
  Lang_Table = app::build_lang_table(Language_Dir, name);
  return name;
}

app::Settings AppState::settings_to_save() const {
  // A copy: the state's own settings keep their earlier project_name.
  app::Settings s = settings;
  s.project_name = Project_Name;
  return s;
}

AppState start_up(const app::CatalogEntry& product, const fs::path& exe_dir) {
  AppState state;
  state.product = &product;
  state.Exe_Dir = exe_dir;
  state.Master_Dir = exe_dir / "MASTER";
  state.Projects_Dir = exe_dir / "PROJECTS";
  state.Language_Dir = exe_dir / "LANGUAGE";
  for (const auto* dir : {&state.Master_Dir, &state.Projects_Dir, &state.Language_Dir}) {
    std::error_code ec;  // a folder that cannot be created is not reported
    // create_directory makes only the last folder of each path, so exe_dir itself has to exist.
    fs::create_directory(*dir, ec);
  }
  state.settings = app::load_settings(state.settings_file());
  state.Project_Name = state.settings.project_name;
  state.SW_Title = product.sw_title;
  state.SW_Code = product.sw_code;
  state.SW_Desc = product.sw_desc;
  // The language settled on goes back into the settings, so it is the one saved.
  state.settings.language_name = state.rebuild_language(state.settings.language_name);
  std::error_code ec;
  // Project_Name keeps the remembered name either way; an invalid name or a vanished folder leaves
  // Project_Dir empty, and Set_Files then gets that empty folder.
  if (app::is_valid_project_name(state.Project_Name) && fs::is_directory(state.Projects_Dir / state.Project_Name, ec))
    state.Project_Dir = state.Projects_Dir / state.Project_Name;
  state.files = tables::Set_Files(product.device_type, state.Project_Dir);
  return state;
}

update::UpdateRequest request_from_state(const AppState& state, std::string address, update::UpdateOptions options) {
  update::UpdateRequest r;
  r.product = state.product;
  r.exe_dir = state.Exe_Dir;
  r.master_dir = state.Master_Dir;
  r.project_dir = state.Project_Dir;
  r.address = std::move(address);
  r.options = options;
  return r;
}

}  // namespace gs::project
