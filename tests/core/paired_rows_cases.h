#pragma once
// The row moves of a table whose rows another file pairs with by position (CAN frames and their
// info, the DeviceNet network and its offsets): a table of four rows, the Delete Row and Insert
// Row steps a user takes, and which of the partner's four entries each row has after OK.
#include <optional>
#include <vector>

#include "core/util/grid_model.h"

namespace gs::test {

struct PairedRowsStep {
  util::RowEdit edit;
  int row;
  bool type_new = true;  // a row Insert Row opens gets a new entry typed into it
};

struct PairedRowsCase {
  const char* name;
  std::vector<PairedRowsStep> steps;
  // The partner's entries written, by the row they belonged to (0: a new row's); nothing: untouched.
  std::optional<std::vector<int>> paired;
};

// A step applied to the table's grid as the editor's button applies it, and recorded. True when it
// opened a row, for the caller to type a new entry into.
inline bool apply_row_step(util::GridTable& grid, std::vector<util::RowOperation>& operations, util::RowOperation op) {
  operations.push_back(op);
  if (op.edit == util::RowEdit::Delete) {
    grid.Del_Row_Shift(op.row);
    return false;
  }
  grid.Ins_Row_Shift(op.row);
  return true;
}

inline std::vector<PairedRowsCase> paired_rows_cases() {
  using util::RowEdit;
  return {
      {"no row moved", {}, std::nullopt},
      {"insert at the first row", {{RowEdit::Insert, 1}}, std::vector{0, 1, 2, 3, 4}},
      {"insert in the middle", {{RowEdit::Insert, 3}}, std::vector{1, 2, 0, 3, 4}},
      {"insert after the last row", {{RowEdit::Insert, 5}}, std::nullopt},
      {"insert left empty ends the table", {{RowEdit::Insert, 3, false}}, std::vector{1, 2}},
      {"delete the first row", {{RowEdit::Delete, 1}}, std::vector{2, 3, 4}},
      {"delete the second row", {{RowEdit::Delete, 2}}, std::vector{1, 3, 4}},
      {"delete the third row", {{RowEdit::Delete, 3}}, std::vector{1, 2, 4}},
      // The last row's entry goes with it: a row typed there later starts without one.
      {"delete the last row", {{RowEdit::Delete, 4}}, std::vector{1, 2, 3}},
      {"insert, then delete a later row", {{RowEdit::Insert, 2}, {RowEdit::Delete, 4}}, std::vector{1, 0, 2, 4}},
      {"delete, then insert at its place", {{RowEdit::Delete, 2}, {RowEdit::Insert, 2}}, std::vector{1, 0, 3, 4}},
      {"insert and delete the same row", {{RowEdit::Insert, 1}, {RowEdit::Delete, 1}}, std::nullopt},
      {"several",
       {{RowEdit::Delete, 1}, {RowEdit::Insert, 4}, {RowEdit::Insert, 1}, {RowEdit::Delete, 3}},
       std::vector{0, 2, 4, 0}},
  };
}

}  // namespace gs::test
