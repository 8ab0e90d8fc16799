#pragma once
// Reading and writing table files. Every table file has the same shape: a root element, the
// version comment right after it, section elements under the root (or the rows directly under the
// root for a table without sections), and one element per row whose attributes are the columns,
// cell text unchanged.
//
// Two ways to read: `read_table_file` gives every row of every section as named cells (what the
// bank compiler and the MIB generator need), `load_table` fills an editor's grids from it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"
#include "core/util/xml.h"

namespace gs::tables {

// One row element of a section: the attributes of the description, in column order; an
// attribute the element does not carry is nothing.
class TableRow {
 public:
  TableRow(const SectionSchema& section, std::vector<std::optional<std::string>> cells)
      : section_(&section), cells_(std::move(cells)) {}

  // By attribute name; nothing when the row lacks it or the section has no such column.
  const std::optional<std::string>& get(std::string_view attribute) const;
  std::string value_or(std::string_view attribute, std::string_view fallback) const;
  // By column number (1-based).
  const std::optional<std::string>& at(int column) const { return cells_.at(column - 1); }
  int column_count() const { return static_cast<int>(cells_.size()); }

 private:
  const SectionSchema* section_;
  std::vector<std::optional<std::string>> cells_;
};

struct TableSection {
  bool present = false;         // the section element exists (always true for rows under the root)
  std::vector<TableRow> rows;   // every child element, in document order
};

struct TableFileContent {
  util::XmlLoadResult status;           // Missing, Unreadable, Malformed or Ok
  std::vector<TableSection> sections;   // one per section of the description, in its order

  bool exists() const { return status.status != util::XmlLoadResult::Status::Missing; }
  const TableSection& section(int s) const { return sections.at(s); }
};

// Reads a table file as it stands: the first top-level node is the root, sections are found by
// name among its children, the i-th child element of a section is row i. Never throws; a missing
// or unreadable file gives empty sections with the status saying why.
TableFileContent read_table_file(const TableSchema& schema, const std::filesystem::path& path);
TableFileContent parse_table_text(const TableSchema& schema, std::string_view xml_text);
// The same over a document already loaded (status Ok).
TableFileContent read_table_document(const TableSchema& schema, const util::XmlDocument& document);

// The warning for a file that exists but holds nothing an editor can show: not well-formed,
// unreadable, or none of the table's sections under its first node (an XML declaration or a
// comment first, for example). Nothing for a missing file or a file with a section.
std::optional<Message> unreadable_notice(const TableSchema& schema, const TableFileContent& content);

// What loading an editor's grids met, beyond the rows it placed.
struct LoadResult {
  bool file_exists = false;
  // False when the file exists but holds nothing the editor can show: not well-formed,
  // unreadable, or none of the table's sections under its first node.
  bool table_found = false;
  int rows_beyond_capacity = 0;   // rows of the file that do not fit the grid (R rows), all sections
  // A warning for the user when the file exists but the editor cannot show what it holds (not
  // well-formed, unreadable, no section of this table, more rows than the grid): OK would replace
  // it. Nothing when the file loaded cleanly or does not exist.
  std::optional<Message> notice;
};

// Loading steps 1, 3-5: clears the model, then, when the file exists, writes row i of each
// section into grid row i+1, each attribute into its column as text unchanged; a missing
// attribute gives the column's `if_missing` text. Rows beyond R are left out and counted.
LoadResult load_table(TableModel& model, const std::filesystem::path& path);
LoadResult load_table_text(TableModel& model, std::string_view xml_text);
LoadResult load_table_content(TableModel& model, const TableFileContent& content);

// The rows to write per section, each row the cells in column order.
using SectionRows = std::vector<std::vector<std::string>>;

// The written form: root, version comment for the product, the sections in order with one row
// element per row and every attribute of the description in column order. No declaration, no
// indentation.
util::XmlDocument build_table_document(const TableSchema& schema, int device_type, const std::vector<SectionRows>& rows);

// Saving: the content rows of every section of the model (rows before the first empty key),
// cells unchanged, hidden columns included.
std::vector<SectionRows> content_of(const TableModel& model);
std::string table_to_xml(const TableModel& model);
// Writes the file, replacing the old one atomically. Empty on success, else the system's reason.
std::string save_table(const TableModel& model, const std::filesystem::path& path);

}  // namespace gs::tables
