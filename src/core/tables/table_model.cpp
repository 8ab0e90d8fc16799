/*
 * Builds an editor's grids, one per section, from a table's description and an environment, then
 * answers which rows are content. The constructor works out which columns are visible. It orders
 * the grid columns with the visible ones first and records the mapping in both directions. It
 * sizes each grid and ends by calling clear. content_rows and first_dropped_row rest on key_empty,
 * except in the file-rows form, where a fixed row count replaces the key rule.
 */
#include "core/tables/table_model.h"

#include <algorithm>

namespace gs::tables {

// With no file row counts, every section gets file_rows -1, so its content is found from its keys
// and its grid holds its section_rows rows.
TableModel::TableModel(const TableSchema& schema, const TableEnv& env) : TableModel(schema, env, {}) {}

TableModel::TableModel(const TableSchema& schema, const TableEnv& env, const std::vector<int>& file_rows)
    : schema_(&schema), env_(env) {
  sections_.reserve(schema.sections.size());
  for (const auto& section : schema.sections) {
    const std::size_t s = sections_.size();
    // A section beyond the end of file_rows is treated as an editor's grid (-1), not as a model of
    // a file's rows.
    const int held = s < file_rows.size() ? file_rows[s] : -1;
    const auto n = section.columns.size();
    std::vector<bool> shown(n);
    for (std::size_t i = 0; i < n; ++i)
      shown[i] = column_present(section.columns[i], env.device_type) &&
                 (!section.columns[i].shown || section.columns[i].shown(env));

    // Visible columns first, in file order, then the hidden ones: the grid helpers' layout.
    std::vector<util::GridColumn> grid_columns;
    // grid_column maps column-1 to a grid column starting at 1, since grid column 0 holds the row
    // numbers; column_at is its inverse, indexed by grid column. Example with three columns and
    // column 2 hidden: pass 0 places columns 1 and 3 at grid columns 1 and 2, and pass 1 places
    // column 2 at grid column 3. That gives grid_column {1,3,2} and column_at {0,1,3,2}.
    std::vector<int> grid_column(n), column_at(n + 1, 0);
    grid_columns.reserve(n);
    for (int pass = 0; pass < 2; ++pass)
      for (std::size_t i = 0; i < n; ++i) {
        if (shown[i] != (pass == 0)) continue;
        grid_columns.push_back({section.columns[i].kind, !shown[i]});
        const int g = static_cast<int>(grid_columns.size());
        grid_column[i] = g;
        column_at[g] = static_cast<int>(i) + 1;
      }
    // A file holding more rows than section_rows makes the grid taller so every file row fits; the
    // extra row added here is the title row 0.
    const int rows = std::max(section_rows(section, env), held);
    sections_.push_back(Section{util::GridTable(rows + 1, std::move(grid_columns)), std::move(shown),
                                std::move(grid_column), std::move(column_at), held});
  }
  // Both constructors end cleared, so every cell starts with its row number or its column's
  // new-row text.
  clear();
}

void TableModel::clear() {
  for (int s = 0; s < section_count(); ++s) {
    auto& g = grid(s);
    const auto& columns = section_schema(s).columns;
    // What every cell of a cleared row holds, by grid column; cells already holding it are left
    // alone, so clearing a mostly empty table costs little.
    std::vector<std::string_view> fresh(static_cast<std::size_t>(g.total_columns()));
    // fresh[0] stays empty and is never used, because column 0 is written with the row number
    // instead.
    for (std::size_t i = 0; i < columns.size(); ++i)
      fresh[static_cast<std::size_t>(grid_column(s, static_cast<int>(i) + 1))] = columns[i].new_row;
    for (int r = 1; r <= rows(s); ++r) {
      auto number = std::to_string(r);
      if (g.cell(r, 0) != number) g.set_cell(r, 0, std::move(number));
      for (int c = 1; c < g.total_columns(); ++c)
        if (g.cell(r, c) != fresh[static_cast<std::size_t>(c)])
          g.set_cell(r, c, std::string(fresh[static_cast<std::size_t>(c)]));
    }
  }
}

bool TableModel::key_empty(int s, int row) const {
  const auto& section = section_schema(s);
  // A section that saves every row never reports an empty key, so its content never ends early.
  return !section.every_row_saved && key_text_empty(section, cell(s, row, section.key_column));
}

int TableModel::content_rows(int s) const {
  if (section_schema(s).every_row_saved) return rows(s);
  // A model of a file's rows takes the file's own count as its content, whatever the keys hold.
  if (sections_.at(s).file_rows >= 0) return sections_.at(s).file_rows;
  int n = 0;
  while (n < rows(s) && !key_empty(s, n + 1)) ++n;
  return n;
}

std::optional<int> TableModel::first_dropped_row(int s) const {
  // Scans from the row just after the content up to R; row_in_use decides whether a row still
  // holds something.
  for (int r = content_rows(s) + 1; r <= rows(s); ++r)
    if (grid(s).row_in_use(r)) return r;
  return std::nullopt;
}

}  // namespace gs::tables
