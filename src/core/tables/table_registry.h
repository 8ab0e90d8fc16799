#pragma once
// The project files as one registry: every file a project can hold, in the order Set_Files gives
// them, with the products that have it, its table description, the environment its grids are laid
// out for and the check the project check puts it through. The project check, Set_Files, the fuzz
// targets, the table pattern tests and the table benchmarks all read this list, so a new table is
// a schema and one row here (plus its window).
//
// A table's file name is written once, in its schema; a row without a schema (ParGen.xml,
// M_Bus.xml, and the tables whose editor is not built yet) names its file itself.
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/app/catalog.h"
#include "core/app/file_check.h"
#include "core/app/project_files.h"
#include "core/message.h"
#include "core/tables/table_schema.h"

namespace gs::tables {

struct ProjectFileRow;

// How a table's grids are laid out in a project: the product, and for some tables values of the
// project's ParGen.xml.
using EnvRule = TableEnv (*)(int device_type, const app::ProjectFiles& files);
// The project check of one file: the message its editor would show on OK, or nothing.
using RowCheck = std::optional<Message> (*)(const ProjectFileRow& row, const app::FileCheckContext& context);

struct ProjectFileRow {
  app::ProjectFilePath member;                // the ProjectFiles member Set_Files fills
  const TableSchema& (*schema)() = nullptr;   // the table's description; nullptr: not a described table
  std::string_view file_name{};               // only for a row without schema
  std::span<const app::FamilyId> families{};  // the families whose products have the file; empty: all
  EnvRule env = nullptr;                      // nullptr: the product alone (TableEnv{device_type, 0})
  RowCheck check = nullptr;                   // nullptr: loaded and well-formed is all the check asks

  // The file name: the schema's, or the row's own.
  std::string_view name() const { return schema ? schema().file_name : file_name; }
  bool has(int device_type) const;
  TableEnv env_of(int device_type, const app::ProjectFiles& files) const;
};

// Every project file, in Set_Files order.
std::span<const ProjectFileRow> project_file_rows();
// The row of a file name; nullptr for a name no project has.
const ProjectFileRow* project_file_row(std::string_view file_name);

// Set_Files: the paths of the product's project files inside `project_dir`; paths the product
// does not have stay empty. An empty `project_dir` (no configuration active) gives all empty.
app::ProjectFiles Set_Files(int device_type, const std::filesystem::path& project_dir);

// The file names (without folder) the product has, in Set_Files order.
std::vector<std::string_view> project_file_names(int device_type);

// The environment every described table's grids take from the project's ParGen.xml
// (SNMP_MapType, the Modbus master's exchange sizes): what the editors read at every show.
TableEnv pargen_env(int device_type, const app::ProjectFiles& files);

}  // namespace gs::tables
