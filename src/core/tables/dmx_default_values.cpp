/*
 * Describes the DMX default-value table as a schema with one unnamed section, and checks that each
 * channel's default value parses as an integer from 0 to 255.
 */
#include "core/tables/dmx_default_values.h"

#include "core/util/int_text.h"

namespace gs::tables {

namespace {

// The section's rows rule returns env.dmx_channels, so the table's row count follows the project's
// channel count rather than a fixed number.
int channel_rows(const TableEnv& env) { return env.dmx_channels; }

}  // namespace

const TableSchema& dmx_default_values_schema() {
  static const TableSchema schema{
      .file_name = "DMX_Default_Values.xml",
      .root = "DMX_Default_Values",
      .sections =
          {{.name = "",
            .row_element = "Row",
            .number_header = 945,
            .rows_rule = &channel_rows,
            .key_column = 0,
            .every_row_saved = true,
            .columns = {{.attribute = "Default_Value", .header = 946, .if_missing = "0", .new_row = "0", .width = 110},
                        {.attribute = "Mnemonic", .header = 947, .width = 300}}}},
      .version = {"SW_VERSION = 1.000", {{{22}, "SW_VERSION = 1.002"}}},
      .check = &Controllo_dati_DMX};
  return schema;
}

std::optional<Message> Controllo_dati_DMX(const TableModel& model, const app::LangTable& texts) {
  constexpr int kErrorRow = 948, kRangeRule = 949;
  for (int r = 1, n = model.content_rows(0); r <= n; ++r) {
    const auto value = util::parse_int_text(model.cell(0, r, kDmxDefaultValue));
    // A cell that does not parse, such as an empty one or "abc", fails just like 256 or -1. The
    // first bad row ends the check, and r is that row's number.
    if (!value || *value < 0 || *value > 255) return row_error(texts, kErrorRow, r, kRangeRule);
  }
  return std::nullopt;
}

}  // namespace gs::tables
