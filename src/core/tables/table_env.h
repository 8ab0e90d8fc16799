#pragma once
// The environment a table editor lays its grids out for: the product and the ParGen.xml values
// that decide columns, read afresh at every show.
#include <filesystem>

#include "core/tables/table_schema.h"

namespace gs::tables {

// SNMP_MapType: 1 when ParGen.xml does not exist or cannot be read, 0 when the element is missing
// or not a number, else its value.
TableEnv read_table_env(int device_type, const std::filesystem::path& file_pargen);

}  // namespace gs::tables
