#include "core/tables/table_env.h"

#include "core/app/projects.h"

namespace gs::tables {

TableEnv read_table_env(int device_type, const std::filesystem::path& file_pargen) {
  TableEnv env;
  env.device_type = device_type;
  // The main window's Select_Type reads the same element by the same rule.
  env.snmp_map_type = app::Select_Type(file_pargen);
  return env;
}

}  // namespace gs::tables
