#pragma once
// Compares two readings of a table file cell by cell: the quick reader's against the XML parser's.
#include <string>

#include "core/tables/table_file.h"

namespace gs::test {

// The first difference between two readings, in words; empty when they agree.
inline std::string first_difference(const tables::TableFileContent& a, const tables::TableFileContent& b) {
  if (a.status.status != b.status.status) return "the status differs";
  if (a.root != b.root) return "the root element differs: <" + a.root + "> against <" + b.root + ">";
  if (a.sections.size() != b.sections.size()) return "the number of sections differs";
  for (std::size_t s = 0; s < a.sections.size(); ++s) {
    const auto& x = a.sections[s];
    const auto& y = b.sections[s];
    const std::string where = "section " + std::to_string(s);
    if (x.present != y.present) return where + ": present in one reading only";
    if (x.rows.size() != y.rows.size())
      return where + ": " + std::to_string(x.rows.size()) + " rows against " + std::to_string(y.rows.size());
    for (std::size_t r = 0; r < x.rows.size(); ++r) {
      const auto row_x = x.rows[r];
      const auto row_y = y.rows[r];
      if (row_x.column_count() != row_y.column_count()) return where + ": the columns differ";
      for (int c = 1; c <= row_x.column_count(); ++c)
        if (row_x.at(c) != row_y.at(c))
          return where + ", row " + std::to_string(r + 1) + ", column " + std::to_string(c) + ": \"" +
                 std::string(row_x.at(c).value_or("<missing>")) + "\" against \"" +
                 std::string(row_y.at(c).value_or("<missing>")) + "\"";
    }
  }
  return {};
}

}  // namespace gs::test
