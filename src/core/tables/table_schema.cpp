#include "core/tables/table_schema.h"

#include "core/app/lang_table.h"

namespace gs::tables {

int section_index(const TableSchema& schema, std::string_view name) {
  for (std::size_t i = 0; i < schema.sections.size(); ++i)
    if (schema.sections[i].name == name) return static_cast<int>(i);
  return -1;
}

int column_of(const SectionSchema& section, std::string_view attribute) {
  for (std::size_t i = 0; i < section.columns.size(); ++i)
    if (section.columns[i].attribute == attribute) return static_cast<int>(i) + 1;
  return 0;
}

std::vector<std::string> number_items(int first, int last) {
  std::vector<std::string> items;
  if (last >= first) items.reserve(static_cast<std::size_t>(last - first + 1));
  for (int v = first; v <= last; ++v) items.push_back(std::to_string(v));
  return items;
}

Message row_error(const app::LangTable& texts, int error_row_index, int row, int rule_index) {
  return Message{rule_index, texts.text(error_row_index) + std::to_string(row) + texts.text(rule_index),
                 MessageKind::Error};
}

}  // namespace gs::tables
