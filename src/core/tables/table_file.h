#pragma once
// Reading and writing table files. Every table file has the same shape: a root element, the
// version comment right after it, section elements under the root (or the rows directly under the
// root for a table without sections), and one element per row whose attributes are the columns,
// cell text unchanged.
//
// Two ways to read: `read_table_file` gives every row of every section as named cells (what the
// bank compiler and the MIB generator need), `load_table` fills an editor's grids from it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/message.h"
#include "core/tables/table_model.h"
#include "core/tables/table_schema.h"
#include "core/util/xml.h"

namespace gs::tables {

// The cells of a table file as read: every attribute value of every row, kept in one block of
// text with a position per cell, so a table of thousands of rows costs two allocations rather than
// one string per cell. The text is the file's own text with each value ended by '\0' where the
// value is read in place, or the values alone one after the other.
struct CellStore {
  static constexpr std::uint32_t kMissing = 0xFFFFFFFFu;
  std::string text;                    // holds the values, each followed by '\0'
  std::vector<std::uint32_t> offsets;  // per cell, where its value starts in `text`; kMissing when absent
};

// Fills one row's cells from its attributes in document order. Attributes are matched to columns
// by name, searching from the column after the last match since rows are normally written in
// column order; the first attribute of a name wins, as a lookup by name would find it.
class RowCells {
 public:
  // Appends a row of missing cells to the store.
  RowCells(const SectionSchema& section, CellStore& store);
  // Where the attribute's value is to be placed: the cell's offset to set. Nothing for an
  // attribute of no column or one the row already has.
  std::uint32_t* cell(std::string_view attribute);

 private:
  const SectionSchema& section_;
  CellStore& store_;
  std::size_t first_;
  std::size_t next_ = 0;
};

// A cell as read: the attribute's text exactly as stored, or nothing when the row lacks it.
using Cell = std::optional<std::string_view>;

// One row element of a section: the attributes of the description, in column order.
class TableRow {
 public:
  TableRow(const SectionSchema& section, const CellStore& store, std::size_t first_cell)
      : section_(&section), store_(&store), first_(first_cell) {}

  // By attribute name; nothing when the row lacks it or the section has no such column.
  Cell get(std::string_view attribute) const;
  std::string value_or(std::string_view attribute, std::string_view fallback) const;
  // By column number (1-based).
  Cell at(int column) const;
  int column_count() const { return static_cast<int>(section_->columns.size()); }

 private:
  const SectionSchema* section_;
  const CellStore* store_;
  std::size_t first_;
};

// The rows of one section in document order; rows are made on access from the shared cells.
class TableRows {
 public:
  TableRows() = default;
  TableRows(const SectionSchema& section, std::shared_ptr<const CellStore> store, std::size_t first_cell,
            std::size_t count)
      : section_(&section), store_(std::move(store)), first_(first_cell), count_(count) {}

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  TableRow operator[](std::size_t i) const { return {*section_, *store_, first_ + i * section_->columns.size()}; }

  class iterator {
   public:
    using value_type = TableRow;
    using difference_type = std::ptrdiff_t;
    iterator(const TableRows* rows, std::size_t i) : rows_(rows), i_(i) {}
    TableRow operator*() const { return (*rows_)[i_]; }
    iterator& operator++() {
      ++i_;
      return *this;
    }
    bool operator==(const iterator& other) const { return i_ == other.i_; }

   private:
    const TableRows* rows_;
    std::size_t i_;
  };
  iterator begin() const { return {this, 0}; }
  iterator end() const { return {this, count_}; }

 private:
  const SectionSchema* section_ = nullptr;
  std::shared_ptr<const CellStore> store_;
  std::size_t first_ = 0;
  std::size_t count_ = 0;
};

struct TableSection {
  bool present = false;  // the section element exists (always true for rows under the root)
  TableRows rows;        // every child element, in document order
};

struct TableFileContent {
  util::XmlLoadResult status;          // Missing, Unreadable, Malformed or Ok
  std::vector<TableSection> sections;  // one per section of the description, in its order
  std::string root{};                  // the name of the file's root element, when it was read

  bool exists() const { return status.status != util::XmlLoadResult::Status::Missing; }
  const TableSection& section(int s) const { return sections.at(s); }
};

// Reads a table file as it stands: the first element is the root (a declaration, comments or
// blanks before it are skipped), sections are found by name among its children, the i-th child
// element of a section is row i. Never throws; a missing or unreadable file gives empty sections
// with the status saying why.
TableFileContent read_table_file(const TableSchema& schema, const std::filesystem::path& path);
TableFileContent parse_table_text(const TableSchema& schema, std::string_view xml_text);
// The same over a document already loaded (status Ok).
TableFileContent read_table_document(const TableSchema& schema, const util::XmlDocument& document);

// The warning for a file that exists but holds nothing an editor can show: not well-formed,
// unreadable, or none of the table's sections under its root element. Nothing for a missing file
// or a file with a section.
std::optional<Message> unreadable_notice(const TableSchema& schema, const TableFileContent& content);
// What a well-formed file that holds none of the table's sections is told, naming the root element
// the file has and, when it differs, the one the table's files have: "The file FILE does not hold
// this table: its root element is <FOUND>, where the table's is <ROOT>, and it holds no element
// <SECTION>."
std::string missing_table_text(const TableSchema& schema, const TableFileContent& content);

// Which rows of a file are the table's content, the one rule of the editors, the project check and
// the bank compiler's readers: the rows of a section from the first up to, not including, the first
// row whose key is empty (`key_text_empty`; a missing key attribute reads as the column's
// `if_missing`), and no more than the R rows of the editor's grid. Every row of a section that
// saves every row is content up to R.
int file_content_rows(const SectionSchema& section, const TableEnv& env, const TableRows& rows);
// The number of row elements of each section of a file, in the table's order.
std::vector<int> file_row_counts(const TableFileContent& content);
// The rows the build reads that its editor does not hold (beyond its grid, or from a row whose key
// is empty on), for the first section that has any: "Rows 513 to 600 of Modbus_Read lie beyond the
// 512 rows its editor holds: ...", "Row 4 of SNMP_Trap_Read has an empty Community_Name, which ends
// the table for its editor: ...". Nothing when every row of the file is content.
std::optional<Message> rows_beyond_content(const TableSchema& schema, const TableEnv& env,
                                           const TableFileContent& content);

// What loading an editor's grids met, beyond the rows it placed.
struct LoadResult {
  bool file_exists = false;
  // False when the file exists but holds nothing the editor can show: not well-formed,
  // unreadable, or none of the table's sections under its root element.
  bool table_found = false;
  int rows_beyond_capacity = 0;  // rows of the file that do not fit the grid (R rows), all sections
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
// element per row and every saved attribute of the description in column order. No declaration, no
// indentation.
util::XmlDocument build_table_document(const TableSchema& schema, int device_type,
                                       const std::vector<SectionRows>& rows);

// Saving: the content rows of every section of the model (rows before the first empty key),
// cells unchanged, hidden columns included.
std::vector<SectionRows> content_of(const TableModel& model);
std::string table_to_xml(const TableModel& model);
// Writes the file, replacing the old one atomically. Empty on success, else the system's reason.
std::string save_table(const TableModel& model, const std::filesystem::path& path);

}  // namespace gs::tables
