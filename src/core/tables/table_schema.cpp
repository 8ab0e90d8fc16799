/*
 * Answers questions about a table description: whether the grid model can hold it, row counts and
 * combo entries for an environment, whether a key cell ends the content, lookups of sections and
 * columns by name, and composed row messages. ItemList keeps its entries behind a shared pointer,
 * so copies of a description share one list. A range of numbers becomes decimal texts only on
 * first access, and a once flag makes the first reader build it while any others wait.
 */
#include "core/tables/table_schema.h"

#include <algorithm>
#include <mutex>

#include "core/app/lang_table.h"
#include "core/util/strings.h"

namespace gs::tables {

bool fits_table_model(const TableSchema& schema) {
  return std::all_of(schema.sections.begin(), schema.sections.end(),
                     [](const SectionSchema& section) { return section.key_column >= 1 || section.every_row_saved; });
}

// A rows_rule wins over the per-product count; without one, PerProduct::at gives the first case
// listing the device type, else the default.
int section_rows(const SectionSchema& section, const TableEnv& env) {
  return section.rows_rule ? section.rows_rule(env) : section.rows.at(env.device_type);
}

bool key_text_empty(const SectionSchema& section, std::string_view key) {
  if (section.every_row_saved) return false;
  return section.trim_key ? util::trim(key).empty() : key.empty();
}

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

struct ItemList::Shared {
  std::vector<std::string> items;
  // The default empty range (0 to -1) makes a list built from strings add no numbers.
  int first = 0, last = -1;  // a range of numbers still to be written out
  std::once_flag made;
};

ItemList::ItemList(std::vector<std::string> items) : shared_(std::make_shared<Shared>()) {
  shared_->items = std::move(items);
}

ItemList ItemList::numbers(int first, int last) {
  ItemList list;
  list.shared_ = std::make_shared<Shared>();
  list.shared_->first = first;
  list.shared_->last = last;
  return list;
}

const std::vector<std::string>& ItemList::list() const {
  static const std::vector<std::string> kNone;
  // A default-constructed list has no shared state and reads as empty.
  if (!shared_) return kNone;
  // For example, numbers(1, 3) fills "1", "2", "3"; a range with last below first adds nothing.
  std::call_once(shared_->made, [s = shared_.get()] {
    if (s->last >= s->first) s->items.reserve(static_cast<std::size_t>(s->last - s->first + 1));
    for (int v = s->first; v <= s->last; ++v) s->items.push_back(std::to_string(v));
  });
  return shared_->items;
}

ItemList column_items(const ColumnSchema& column, const TableEnv& env) {
  return column.items_rule ? column.items_rule(env) : column.items;
}

bool column_present(const ColumnSchema& column, int device_type) {
  return !column.present || column.present(device_type);
}

Message row_error(const app::LangTable& texts, int error_row_index, int row, int rule_index) {
  return Message{rule_index, texts.text(error_row_index) + std::to_string(row) + texts.text(rule_index),
                 MessageKind::Error};
}

}  // namespace gs::tables
