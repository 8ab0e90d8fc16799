#pragma once
// The table model behind every grid editor: fixed-size tables of text cells with the row
// operations the editors share (shift on delete and insert, copy and paste of one row, the Enter
// jump). Indices follow the grid: row 0 is the title row, column 0 the row numbers; data rows
// are 1 .. row_count-1, visible data columns 1 .. visible_count-1, hidden columns follow them.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/message.h"
#include "core/util/texts.h"

namespace gs::util {

enum class ColumnKind { Text, ComboList, ComboEdit, CheckBox, ReadOnly };

struct GridColumn {
  ColumnKind kind = ColumnKind::Text;
  bool hidden = false;
};

class GridTable {
 public:
  // `row_count` counts the title row; `columns` are the data columns (without column 0), visible
  // ones first. Every cell starts empty.
  GridTable(int row_count, std::vector<GridColumn> columns);

  int row_count() const { return row_count_; }          // R: title row + data rows
  int visible_count() const { return visible_count_; }  // C: column 0 + visible data columns
  int hidden_count() const { return static_cast<int>(columns_.size()) + 1 - visible_count_; }
  int total_columns() const { return static_cast<int>(columns_.size()) + 1; }  // C + H
  const GridColumn& column(int col) const { return columns_.at(col - 1); }

  const std::string& cell(int row, int col) const;
  void set_cell(int row, int col, std::string text);
  void clear();

  // Del_Row_Shift: rows r+1.. move up by one over the visible columns; the last row ends empty.
  void Del_Row_Shift(int row);
  // Ins_Row_Shift: rows r.. move down by one over the visible columns; row r ends empty and the
  // old last row is lost.
  void Ins_Row_Shift(int row);

  // A row is in use when a cell other than a check box holds more than blanks.
  bool row_in_use(int row) const;

 private:
  int row_count_;
  int visible_count_;
  std::vector<GridColumn> columns_;
  std::vector<std::vector<std::string>> cells_;  // [row][col], col 0 unused
};

// A row operation an editor applied to a grid (Delete Row or Insert Row at a data row), kept so
// that what pairs with the rows by position (the CAN frame info) can follow them.
enum class RowEdit { Delete, Insert };
struct RowOperation {
  RowEdit edit;
  int row;  // the grid row it was applied at (1 .. R)
  friend bool operator==(const RowOperation&, const RowOperation&) = default;
};

// Where every row of a table of `data_rows` rows came from after the operations, applied in order
// with the shifts of Del_Row_Shift and Ins_Row_Shift: element r (1 .. data_rows) is the row that
// row r was before them, or 0 for a row opened by Insert Row or emptied at the end by Delete Row.
// Element 0 is unused (0). Operations outside 1 .. data_rows change nothing, as in the grid.
std::vector<int> row_origins(int data_rows, std::span<const RowOperation> operations);

// What pairs with a table's rows by position in another file (CAN frame info, DeviceNet offsets)
// after the table's rows moved: element r - 1 (r = 1 .. content_rows) is the paired entry
// (1-based) that belongs to row r now, 0 for none (a row Insert Row opened, or an entry the file
// does not have). `origins` is row_origins over the table; `paired` the entries the file holds.
// Nothing when no entry changes place, up to the last content row and the last entry: an entry
// left after the rows (the last row deleted) would pair with the next row typed there.
std::optional<std::vector<int>> paired_entry_sources(std::span<const int> origins, int content_rows, int paired);

// The one-row clipboard shared by every table editor.
using RowClipboard = std::vector<std::string>;

// Copy_Row: the clipboard takes every data cell of the row, hidden columns included.
void Copy_Row(const GridTable& table, int row, RowClipboard& clipboard);

// Paste_Row: 1102 when nothing of this table was copied, 1101 when the clipboard does not fit
// the table, question 1100 (answered by `confirm`) when the row is in use. Returns the error
// message to show, or nothing when the row was written or the user declined.
std::optional<Message> Paste_Row(GridTable& table, int row, bool copied, const RowClipboard& clipboard,
                                 const TextsByIndex& texts, const std::function<bool(const Message&)>& confirm);

// Grid_Key_Jump's move for Enter on a data cell: the next column of the same row, or column 1 of
// the next row (row 1 after the last). Nothing for a cell that is not a data cell.
struct CellPos {
  int row;
  int col;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};
std::optional<CellPos> enter_jump_target(int row, int col, int row_count, int visible_count);

}  // namespace gs::util
