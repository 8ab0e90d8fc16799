#pragma once
// The shared application state: one instance for the program's whole run, owned by the shell.
// Windows read it; the writers of each field are the operations named beside it.
#include <filesystem>
#include <string>

#include "core/app/catalog.h"
#include "core/app/lang_table.h"
#include "core/app/project_files.h"
#include "core/app/settings.h"
#include "core/util/grid_model.h"

namespace gs::update {
struct UpdateOptions;
struct UpdateRequest;
}  // namespace gs::update

namespace gs::project {

struct AppState {
  const app::CatalogEntry* product = nullptr;  // the product this run serves

  std::filesystem::path Exe_Dir;
  std::filesystem::path Master_Dir;
  std::filesystem::path Projects_Dir;
  std::filesystem::path Language_Dir;

  std::string Project_Name;           // as remembered, even when its folder is gone
  std::filesystem::path Project_Dir;  // empty while no configuration is active

  std::string SW_Title, SW_Code, SW_Desc;
  app::Settings settings;   // Last_IP, Language_Name and the four option flags
  app::ProjectFiles files;  // File_ParGen .. File_SNMP_Trap
  app::LangTable Lang_Table;
  util::RowClipboard Row_Clipboard;

  bool project_active() const { return !Project_Dir.empty(); }
  int device_type() const { return product->device_type; }
  std::filesystem::path settings_file() const { return Exe_Dir / "Gatesmith.xml"; }

  // Makes `name` the active configuration (its folder under PROJECTS) and runs Set_Files.
  void activate_project(const std::string& name);
  // Rebuilds the language table for a language name; returns the name actually used
  // ("English" when the language's file is missing).
  std::string rebuild_language(const std::string& language_name);
  // Settings as they will be written: the remembered project is the current Project_Name.
  app::Settings settings_to_save() const;
};

// Start-up: the three folders in `exe_dir` (created when missing; core/project/folders.h says
// which folder that is), Gatesmith.xml, the product's texts, the language table, the remembered
// configuration when its folder still exists, Set_Files.
AppState start_up(const app::CatalogEntry& product, const std::filesystem::path& exe_dir);

// The update request of the running program (core/update/flasher.h): its product and folders,
// the active project, the device address exactly as typed and the options page.
update::UpdateRequest request_from_state(const AppState& state, std::string address, update::UpdateOptions options);

}  // namespace gs::project
