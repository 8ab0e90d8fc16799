#pragma once
// Helpers for the table tests: fill a model's section from rows of cells (file column order).
#include <string>
#include <vector>

#include "core/tables/table_model.h"

namespace gs::test {

using Rows = std::vector<std::vector<std::string>>;

inline void fill(tables::TableModel& model, int section, const Rows& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c)
      model.set_cell(section, static_cast<int>(r) + 1, static_cast<int>(c) + 1, rows[r][c]);
}

}  // namespace gs::test
