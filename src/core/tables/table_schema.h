#pragma once
// A table file described once, as data: its file name, root and sections, the columns of each
// section with their attribute names, cell kinds, limits, defaults and visibility per product,
// the row count per product and the version comment per product. The generic reader, writer and
// grid model (table_file.h, table_model.h) serve every table from this description; what is left
// per table is its check pass and its special behaviour.
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/message.h"
#include "core/util/grid_model.h"

namespace gs::app {
class LangTable;
}

namespace gs::tables {

// A value that depends on the product: the first case whose list holds the DeviceType wins,
// else `otherwise`.
template <class T>
struct PerProduct {
  T otherwise{};
  std::vector<std::pair<std::vector<int>, T>> cases{};

  T at(int device_type) const {
    for (const auto& [products, value] : cases)
      for (int p : products)
        if (p == device_type) return value;
    return otherwise;
  }
};

// What a table's layout may depend on besides the product: values the editors read from
// ParGen.xml when they are shown.
struct TableEnv {
  int device_type = 34;
  int snmp_map_type = 0;  // SNMP_MapType as the SNMP editors read it (1: dynamic map)
  // The exchange area as the access editors read it: the Modbus master's NByte_IN bytes for the
  // read positions, NByte_OUT for the write positions; on the CANopen products PROFINET_NB_OUT
  // and PROFINET_NB_IN.
  int nbyte_in = 1024;
  int nbyte_out = 1024;
  // The DMX products' channel count (PROFINET_NB_IN), which is the DMX default-value table's rows.
  int dmx_channels = 512;
};

// Visibility and width rules are plain functions of the environment; no rule means "always shown"
// and "the column's own width".
using ShownRule = bool (*)(const TableEnv&);
using WidthRule = int (*)(const TableEnv&);
// The number of data rows of a section when it follows the environment (the DMX channels).
using RowsRule = int (*)(const TableEnv&);
// Whether a product's file has the column's attribute at all (nullptr: every product). A column a
// product does not have is never shown and never written for it.
using PresentRule = bool (*)(int device_type);

// The entries of a combo column in list order, shared by every copy of a description. A list of
// numbers is made only when it is first asked for: reading and checking a table never need it,
// and a position column lists 1024 of them.
class ItemList;
// Combo entries that follow the environment (a position list as long as the exchange area).
using ItemsRule = ItemList (*)(const TableEnv&);

class ItemList {
 public:
  ItemList() = default;
  ItemList(std::vector<std::string> items);  // NOLINT(google-explicit-constructor): written as a list
  ItemList(std::initializer_list<const char*> items) : ItemList(std::vector<std::string>(items.begin(), items.end())) {}
  // The decimal texts "first" .. "last".
  static ItemList numbers(int first, int last);

  std::size_t size() const { return list().size(); }
  bool empty() const { return size() == 0; }
  const std::string& operator[](std::size_t i) const { return list().at(i); }
  std::vector<std::string>::const_iterator begin() const { return list().begin(); }
  std::vector<std::string>::const_iterator end() const { return list().end(); }

 private:
  struct Shared;
  const std::vector<std::string>& list() const;
  std::shared_ptr<Shared> shared_;
};

struct ColumnSchema {
  std::string_view attribute;  // XML attribute of the column
  int header = -1;             // language-table index of the column title
  int hint = -1;               // language-table index of the header hint, -1: none
  util::ColumnKind kind = util::ColumnKind::Text;
  int max_length = 0;              // edit length in characters, 0: unlimited
  ItemList items{};                // combo entries, in list order
  std::string_view if_missing{};   // cell text when the attribute is missing from a row
  std::string_view new_row{};      // cell text of a cleared row ("Y" for an enable box)
  int width = 80;                  // default width in pixels
  ShownRule shown = nullptr;       // nullptr: shown for every product
  WidthRule width_rule = nullptr;  // nullptr: `width`
  PresentRule present = nullptr;   // nullptr: every product's file has the attribute
  ItemsRule items_rule = nullptr;  // nullptr: `items`
};

// The combo entries of a column in an environment.
ItemList column_items(const ColumnSchema& column, const TableEnv& env);
// Whether the product's file has the column's attribute.
bool column_present(const ColumnSchema& column, int device_type);

struct SectionSchema {
  std::string_view name;                 // section element under the root; empty: rows under the root
  std::string_view row_element = "row";  // name of the element written per content row
  int caption = -1;                      // language-table index of the grid's page title, -1: none
  int number_header = -1;                // language-table index of the title of column 0
  PerProduct<int> rows{500};             // R: the number of data rows
  RowsRule rows_rule = nullptr;          // nullptr: `rows`; else R follows the environment
  int key_column = 1;                    // the column whose empty cell ends the content
  // A table without a key column whose rows are positions (one row per DMX channel): every row
  // of the grid is content and is saved. key_column is then 0.
  bool every_row_saved = false;
  bool trim_key = false;                // true: a key holding only blanks is empty as well
  std::vector<ColumnSchema> columns{};  // data columns 1.. in file order
};

// The check pass of a table: the first failing rule as the message to show, or nothing.
class TableModel;
using CheckPass = std::optional<Message> (*)(const TableModel&, const app::LangTable&);

// What a table does to its grids after the file's rows were placed (an older file form turned
// into the current one); it sees the rows as read, with the attributes that are missing.
struct TableFileContent;
using AfterLoad = void (*)(TableModel&, const TableFileContent&);

struct TableSchema {
  std::string_view file_name;              // project file, e.g. "CAN_Rec_Frames.xml"
  std::string_view root;                   // root element name
  std::vector<SectionSchema> sections{};   // in file order
  PerProduct<std::string_view> version{};  // the comment after the root, e.g. "SW_VERSION = 1.000"
  CheckPass check = nullptr;               // nullptr: the table has no check
  AfterLoad after_load = nullptr;          // nullptr: the rows load as the file holds them
};

// Whether TableModel (and so the generic grid editor) can hold the table: every section has a key
// column or saves every row. CAN frame info has no key (its rows pair by position with the frame
// file's rows) and is held by its own model (can_frame_info.h).
bool fits_table_model(const TableSchema& schema);

// R, the number of data rows of a section laid out for an environment.
int section_rows(const SectionSchema& section, const TableEnv& env);

// Whether a key cell's text is empty, which ends a section's content (after trimming, for sections
// whose key is compared trimmed). A section that saves every row has no key and never ends early.
bool key_text_empty(const SectionSchema& section, std::string_view key);

// Index of a section by name; -1 when the table has no such section.
int section_index(const TableSchema& schema, std::string_view name);
// Index (1-based column number) of an attribute in a section; 0 when the section has none.
int column_of(const SectionSchema& section, std::string_view attribute);

// A composed row message: the editor's "Error row " text, the row number in decimal and the
// rule text, joined without separators. The message carries the rule's index.
Message row_error(const app::LangTable& texts, int error_row_index, int row, int rule_index);

}  // namespace gs::tables
