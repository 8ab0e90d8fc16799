// Table file reader: any bytes, read as each table file, loaded into the editor's grids and put
// through the check pass and the writer, must neither crash nor read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/app/lang_table.h"
#include "core/tables/can_frames.h"
#include "core/tables/snmp_trap.h"
#include "core/tables/table_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gs::tables;
  static const gs::app::LangTable texts;
  // The editors' models live as long as their windows: loading clears them each time.
  static TableModel models[] = {TableModel(can_rec_frames_schema(), TableEnv{34, 0}),
                                TableModel(can_send_frames_schema(), TableEnv{34, 0}),
                                TableModel(snmp_trap_schema(), TableEnv{30, 1})};
  if (size == 0) return 0;
  auto& model = models[data[0] % 3];
  const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  load_table_text(model, text);
  model.schema().check(model, texts);
  for (int s = 0; s < model.section_count(); ++s) model.first_dropped_row(s);
  (void)table_to_xml(model);
  return 0;
}
