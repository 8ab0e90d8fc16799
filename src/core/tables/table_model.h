#pragma once
// The table as an editor holds it: one grid of text cells per section, laid out for the product
// (hidden columns after the visible ones, as the grid helpers expect). Cells are addressed by the
// column number of the table's description (1-based, file order), whatever the product hides.
#include <optional>
#include <string>
#include <vector>

#include "core/tables/table_schema.h"
#include "core/util/grid_model.h"

namespace gs::tables {

class TableModel {
 public:
  // Lays the sections out for the environment and clears them (see `clear`).
  TableModel(const TableSchema& schema, const TableEnv& env);
  // A model of the rows a file holds rather than of the editor's grid, as the bank compiler reads
  // them: section s has room for file_rows[s] rows (and at least its R rows), and its content is
  // its first file_rows[s] rows (all of its rows, for a section that saves every row) whatever their
  // keys hold. The project check puts every row the build reads through the check pass with it.
  TableModel(const TableSchema& schema, const TableEnv& env, const std::vector<int>& file_rows);

  const TableSchema& schema() const { return *schema_; }
  const TableEnv& env() const { return env_; }
  int section_count() const { return static_cast<int>(sections_.size()); }
  const SectionSchema& section_schema(int s) const { return schema_->sections.at(s); }

  // The grid of a section, in the grid helpers' column order (for the grid widget and the row
  // operations). Row 0 is the title row; column 0 holds the row numbers.
  util::GridTable& grid(int s) { return sections_.at(s).grid; }
  const util::GridTable& grid(int s) const { return sections_.at(s).grid; }

  int rows(int s) const { return sections_.at(s).grid.row_count() - 1; }  // R
  int column_count(int s) const { return static_cast<int>(section_schema(s).columns.size()); }
  bool shown(int s, int column) const { return sections_.at(s).shown.at(column - 1); }
  int grid_column(int s, int column) const { return sections_.at(s).grid_column.at(column - 1); }
  // The column of the description shown in grid column `grid_col` (inverse of grid_column).
  int column_at(int s, int grid_col) const { return sections_.at(s).column_at.at(grid_col); }

  const std::string& cell(int s, int row, int column) const { return grid(s).cell(row, grid_column(s, column)); }
  void set_cell(int s, int row, int column, std::string text) {
    grid(s).set_cell(row, grid_column(s, column), std::move(text));
  }

  // Loading step 1: the row numbers 1 .. R into column 0, every other cell empty, and the
  // new-row value of each column (an enable box starts ticked) written into every row.
  void clear();

  // The content of a section: rows 1 .. n, n being the number of rows before the first row whose
  // key cell is empty (`key_text_empty`); for a model of a file's rows, every row the file holds.
  int content_rows(int s) const;
  bool key_empty(int s, int row) const;

  // The first row at or after the end of the content that still holds something (a cell other
  // than a check box with more than blanks): saving would drop it. Nothing when no data is lost.
  std::optional<int> first_dropped_row(int s) const;

 private:
  struct Section {
    util::GridTable grid;
    std::vector<bool> shown;       // by column - 1
    std::vector<int> grid_column;  // by column - 1
    std::vector<int> column_at;    // by grid column (0 unused)
    int file_rows = -1;            // a model of a file's rows: how many it holds; -1: the editor's grid
  };
  const TableSchema* schema_;
  TableEnv env_;
  std::vector<Section> sections_;
};

}  // namespace gs::tables
