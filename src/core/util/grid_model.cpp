/*
 * Stores cells as one vector per row, each sized to total_columns. Row 0 and column 0 are kept but
 * never touched by row operations. The row shifts move only the visible columns, so hidden cells
 * stay at their row index. row_origins replays the same shifts on row numbers, and
 * paired_entry_sources turns those origins into the order of entries for a file that pairs with
 * the rows by position.
 */
#include "core/util/grid_model.h"

#include <algorithm>
#include <stdexcept>

#include "core/util/strings.h"

namespace gs::util {

GridTable::GridTable(int row_count, std::vector<GridColumn> columns)
    : row_count_(row_count), columns_(std::move(columns)) {
  // Starts at 1 so that column 0 is counted.
  visible_count_ = 1;
  for (const auto& c : columns_)
    if (!c.hidden) ++visible_count_;
  // Indices outside the grid make at() in cell and set_cell throw std::out_of_range.
  cells_.assign(static_cast<std::size_t>(row_count_), std::vector<std::string>(columns_.size() + 1));
}

const std::string& GridTable::cell(int row, int col) const { return cells_.at(row).at(col); }

void GridTable::set_cell(int row, int col, std::string text) { cells_.at(row).at(col) = std::move(text); }

// Row 0, the title row, is left as it is.
void GridTable::clear() {
  for (int r = 1; r < row_count_; ++r)
    for (auto& c : cells_[r]) c.clear();
}

void GridTable::Del_Row_Shift(int row) {
  if (row < 1 || row >= row_count_) return;
  // Example with R = 5 (data rows 1 to 4), deleting row 2: row 3 goes to 2, row 4 goes to 3, and
  // row 4 is cleared.
  for (int k = row; k <= row_count_ - 2; ++k)
    for (int c = 1; c < visible_count_; ++c) cells_[k][c] = cells_[k + 1][c];
  for (int c = 1; c < visible_count_; ++c) cells_[row_count_ - 1][c].clear();
}

void GridTable::Ins_Row_Shift(int row) {
  if (row < 1 || row >= row_count_) return;
  for (int k = row_count_ - 2; k >= row; --k)
    for (int c = 1; c < visible_count_; ++c) cells_[k + 1][c] = cells_[k][c];
  for (int c = 1; c < visible_count_; ++c) cells_[row][c].clear();
}

bool GridTable::row_in_use(int row) const {
  for (int c = 1; c < total_columns(); ++c) {
    if (column(c).kind == ColumnKind::CheckBox) continue;
    if (!trim(cells_.at(row)[c]).empty()) return true;
  }
  return false;
}

void Copy_Row(const GridTable& table, int row, RowClipboard& clipboard) {
  clipboard.clear();
  for (int c = 1; c < table.total_columns(); ++c) clipboard.push_back(table.cell(row, c));
}

std::optional<Message> Paste_Row(GridTable& table, int row, bool copied, const RowClipboard& clipboard,
                                 const TextsByIndex& texts, const std::function<bool(const Message&)>& confirm) {
  if (!copied) return Message{1102, texts.text(1102), MessageKind::Error};
  // A clipboard from Copy_Row holds total_columns - 1 cells, so any other size means it came from
  // a table of another shape.
  if (static_cast<int>(clipboard.size()) + 1 != table.total_columns())
    return Message{1101, texts.text(1101), MessageKind::Error};
  // confirm is asked only for a row in use. A false answer leaves the row unchanged and shows no
  // message.
  if (table.row_in_use(row) && !confirm(Message{1100, texts.text(1100), MessageKind::Question})) return std::nullopt;
  for (int c = 1; c < table.total_columns(); ++c) table.set_cell(row, c, clipboard[c - 1]);
  return std::nullopt;
}

std::vector<int> row_origins(int data_rows, std::span<const RowOperation> operations) {
  // The vector has data_rows + 1 elements, and a negative data_rows leaves only element 0.
  std::vector<int> origin(static_cast<std::size_t>(std::max(data_rows, 0)) + 1, 0);
  for (int r = 1; r <= data_rows; ++r) origin[static_cast<std::size_t>(r)] = r;
  for (const auto& op : operations) {
    if (op.row < 1 || op.row > data_rows) continue;
    // Example with 3 rows: Delete at 1 gives [0,2,3,0], then Insert at 2 gives [0,2,0,3].
    const auto first = origin.begin() + op.row;
    if (op.edit == RowEdit::Delete) {
      // Later rows move up; the last row ends empty.
      std::shift_left(first, origin.end(), 1);
      origin.back() = 0;
    } else {
      // The row and later ones move down; the old last row is lost.
      std::shift_right(first, origin.end(), 1);
      *first = 0;
    }
  }
  return origin;
}

std::optional<std::vector<int>> paired_entry_sources(std::span<const int> origins, int content_rows, int paired) {
  const int last_origin = static_cast<int>(origins.size()) - 1;
  // The entry that belongs at place r, and the one the file gives it now.
  const auto belongs = [&](int r) {
    // A row past the origins, or one whose origin has no entry in the file, gets 0.
    const int from = r <= last_origin ? origins[static_cast<std::size_t>(r)] : 0;
    return from >= 1 && from <= paired ? from : 0;
  };
  const auto stored = [&](int r) { return r <= paired ? r : 0; };
  bool moved = false;
  // Example with origins [0,2,3,0], content_rows 2 and paired 3: belongs(1) is 2 but stored(1) is
  // 1, so the result is [2,3] and entry 1 is dropped.
  for (int r = 1; r <= std::max(content_rows, paired) && !moved; ++r) moved = belongs(r) != stored(r);
  if (!moved) return std::nullopt;
  std::vector<int> sources;
  sources.reserve(static_cast<std::size_t>(std::max(content_rows, 0)));
  for (int r = 1; r <= content_rows; ++r) sources.push_back(belongs(r));
  return sources;
}

std::optional<CellPos> enter_jump_target(int row, int col, int row_count, int visible_count) {
  if (row < 1 || col < 1) return std::nullopt;
  // Example with visible_count 4 (data columns 1 to 3): (2,3) goes to (3,1), and the last data row
  // wraps to row 1.
  if (col < visible_count - 1) return CellPos{row, col + 1};
  return CellPos{row >= row_count - 1 ? 1 : row + 1, 1};
}

}  // namespace gs::util
