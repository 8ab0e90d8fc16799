// Table file reader: any bytes, read as each table file of the registry, loaded into the editor's
// grids and put through the check pass and the writer, must neither crash nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/app/lang_table.h"
#include "core/tables/table_file.h"
#include "core/tables/table_registry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs::tables;
  static const gs::app::LangTable texts;
  // Every table TableModel holds, laid out for a CAN product, for an SNMP product with a dynamic map
  // (the SNMP table's layout with the most columns) and for the Modbus master / SNMP product with
  // the fixed map (the access table's). The editors' models live as long as their windows:
  // loading clears them each time.
  static std::vector<TableModel> models = [] {
    std::vector<TableModel> m;
    for (const auto& row : project_file_rows())
      if (row.schema && fits_table_model(row.schema()))
        for (const TableEnv env : {TableEnv{34, 0}, TableEnv{30, 1}, TableEnv{18, 0}})
          m.emplace_back(row.schema(), env);
    return m;
  }();
  if (size == 0) return 0;
  auto& model = models[data[0] % models.size()];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  load_table_text(model, text);
  if (model.schema().check) model.schema().check(model, texts);
  for (int s = 0; s < model.section_count(); ++s) model.first_dropped_row(s);
  (void)table_to_xml(model);
  return 0;
}
